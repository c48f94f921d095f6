#include "PrintChannelSelectView.h"

#include "DBG.h"
#include "DialogFrame.h"
#include "PlayerInterface.h"
#include "PrintChannelSelectViewForm.h"
#include "PrintView.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

PrintChannelSelectView::PrintChannelSelectView(QWidget* parent)
    : QDialog(parent)
    , ui(new PrintChannelSelectViewForm)
{
    DBG::OutputDebug("[PrintChannelSelectView]: Enter PrintChannelSelectView class.");
    DialogFrame::setFrameless(this);
    ui->initialize(this);
    ui->setupUi(this);
    connect(ui->bClose, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->bCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->bOk, &QPushButton::clicked, this, &PrintChannelSelectView::onShowPrintView);
}

PrintChannelSelectView::~PrintChannelSelectView()
{
    // This dialog is released from the event loop after its run, so the
    // print dialog's handlers have all returned; deleteLater keeps that
    // true for an owner that releases it some other way.
    if (m_printView)
        m_printView->deleteLater();
    delete ui;
}

void PrintChannelSelectView::setImage(QImage* pictures)
{
    DBG::OutputDebug("PrintChannelSelectView::setImage");
    m_pictures = pictures;
    for (int k = 0; k < kChannels; ++k)
        ui->item[k]->setVisible(offered(k));
}

// A channel of the recording is offered when a picture of it was taken:
// tracks beyond the three the engine plays have none to print.
bool PrintChannelSelectView::offered(int channel) const
{
    return channel < PlayerInterface::viewInfo.channelCount && m_pictures && !m_pictures[channel + 1].isNull();
}

void PrintChannelSelectView::onShowPrintView()
{
    DBG::OutputDebug("PrintChannelSelectView::onShowPrintView");
    // A recording may have more tracks than there are boxes; those beyond
    // the fifth cannot be chosen.
    int chosen = 0;
    for (int k = 0; k < kChannels; ++k) {
        m_channelShow[k] = offered(k) && ui->item[k]->isChecked();
        chosen += m_channelShow[k] ? 1 : 0;
    }
    if (chosen == 0) {
        DBG::OutputError("There is not selected channel!");
        QMessageBox message;
        message.setText(tr("There is not selected channel!"));
        message.exec();
        return;
    }

    // A second OK (the dialog shown again) replaces the print dialog.
    if (m_printView)
        m_printView->deleteLater();
    m_printView = new PrintView(parentWidget());
    connect(m_printView, SIGNAL(finished(int)), this, SLOT(onFinishPrintView()));
    connect(m_printView, SIGNAL(finished(int)), this, SIGNAL(finishedPrintView(int)));
    m_printView->setChannelShow(m_channelShow);
    // A channel was offered, so the opener gave its pictures.
    m_printView->setMapImage(m_pictures[0]);
    m_printView->setSceneImage(m_pictures + 1);
    m_printView->exec();
    close();
}

void PrintChannelSelectView::onFinishPrintView()
{
    // The relay connected after this one is gone before its turn: the
    // opener learns of the end from this dialog's own finished(int).
    disconnect(m_printView, SIGNAL(finished(int)), this, SLOT(onFinishPrintView()));
    disconnect(m_printView, SIGNAL(finished(int)), this, SIGNAL(finishedPrintView(int)));
}

void PrintChannelSelectView::retranslateUi()
{
    ui->retranslateUi();
}

void PrintChannelSelectView::showEvent(QShowEvent*)
{
    retranslateUi();
}

void PrintChannelSelectView::mousePressEvent(QMouseEvent* event)
{
    m_drag.press(this, event, ui->DlgName->y() + ui->DlgName->height());
}

void PrintChannelSelectView::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release(event);
}

void PrintChannelSelectView::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.move(this, event);
}
