/*
 * Collects the chosen pictures, the map and the memo, and keeps them twice: in the preview widget
 * for the screen and in its own members for the printer. Both sides are fed by the same calls,
 * which keeps the paper in step with the preview. Printing reads only the members.
 */
#include "PrintView.h"

#include "DBG.h"
#include "DialogFrame.h"
#include "PreviewPrint.h"
#include "PrintViewForm.h"

#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>

PrintView::PrintView(QWidget* parent)
    : QDialog(parent)
    , ui(new PrintViewForm)
{
    DBG::OutputInfo("[PrintView]: Enter PrintView class.");
    DialogFrame::setFrameless(this);
    ui->initialize(this);
    ui->setupUi(this);
    ui->retranslateUi();
    sceneCount = 0;
    connect(ui->bClose, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->bCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->bInputMemo, &QPushButton::clicked, this, &PrintView::onWriteMemo);
    connect(ui->bPrint, &QPushButton::clicked, this, &PrintView::onPrint);
}

PrintView::~PrintView()
{
    delete ui;
}

void PrintView::setChannelShow(bool* flags)
{
    DBG::OutputDebug("PrintView::setChannelShow");
    // Restarts the packing, so the next setSceneImage fills from slot 0; null flags choose no
    // channel.
    sceneCount = 0;
    ui->tMemo->clear();
    memo.clear();
    for (int k = 0; k < kChannels; ++k)
        channelShow[k] = flags && flags[k];
}

void PrintView::setMapImage(QImage map)
{
    DBG::OutputDebug("PrintView::setMapImage");
    ui->Preview->setMapData(map);
    mapImage = map;
}

void PrintView::setSceneImage(QImage* frames)
{
    DBG::OutputDebug("PrintView::setSceneImage");
    QImage shown[kChannels];
    // Packs the chosen channels without gaps: flags 1,0,1,0,0 put frames[0] in slot 0 and
    // frames[2] in slot 1, and sceneCount ends at 2. With null frames a chosen channel still takes
    // a slot, holding a null image.
    for (int k = 0; k < kChannels; ++k) {
        // A second call without setChannelShow must not run past the slots.
        if (!channelShow[k] || sceneCount >= kChannels)
            continue;
        const QImage frame = frames ? frames[k] : QImage();
        sceneImage[sceneCount] = frame;
        shown[sceneCount] = frame;
        ++sceneCount;
    }
    ui->Preview->setSceneData(sceneCount, shown);
}

void PrintView::onWriteMemo()
{
    DBG::OutputDebug("PrintView::onWriteMemo");
    // Text typed but not applied through this slot reaches neither the preview nor the paper.
    const QString text = ui->tMemo->toPlainText();
    ui->Preview->setMemo(text);
    // The preview's setter only stores the memo, so the repaint is requested here.
    ui->Preview->update();
    memo = ReportPage::wrapMemo(text);
}

bool PrintView::printOn(QPrinter* printer)
{
    printer->setFullPage(true);
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    // Measured on the device after full page mode is set, so the size covers the whole sheet and
    // not just the printable area.
    const QSize page(painter.device()->width(), painter.device()->height());
    if (sceneCount > 0)
        ReportPage::paintPage(painter, page, sceneImage, sceneCount, mapImage, memo, ReportData::current());
    // The painter is ended first, so that the state read afterwards covers the finished page.
    return painter.end() && printer->printerState() != QPrinter::Error;
}

void PrintView::onPrint()
{
    DBG::OutputDebug("PrintView::onPrint");
    QPrinter printer(QPrinter::ScreenResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!printOn(&printer)) {
        // Nothing went to paper: the dialog stays open, with its memo, so
        // that the user can choose another printer or file.
        DBG::OutputError("PrintView::onPrint: the printer could not print the page");
        QMessageBox message;
        message.setText(tr("The report could not be printed.") + QLatin1Char('\n')
                        + tr("Please check the printer or the file name and try again."));
        message.exec();
        return;
    }
    close();
}

void PrintView::mousePressEvent(QMouseEvent* event)
{
    // The last argument is the lower edge of the title label: y 5 and height 30 give 35.
    m_drag.press(this, event, ui->DlgName->y() + ui->DlgName->height());
}

void PrintView::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release(event);
}

void PrintView::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.move(this, event);
}
