#include "UpdateView.h"

#include "DBG.h"
#include "DialogFrame.h"
#include "SettingInfo.h"
#include "UpdateViewForm.h"
#include "updateNetwork.h"

#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QUrl>

std::function<bool(const QString&)> UpdateView::openFolder = [](const QString& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
};

UpdateView::UpdateView(updateNetwork* network, QWidget* parent, bool download)
    : QDialog(parent)
    , ui(new UpdateViewForm)
{
    DBG::OutputInfo("[UpdateView]: Enter UpdateView class.");
    DialogFrame::setFrameless(this);
    ui->initialize(this);
    ui->setupUi(this);
    ui->retranslateUi();

    downloadFlag = download;
    ui->bOk->setText(tr("Confirm"));
    const bool always = SettingInfo::SettingValue::alwaysDownload;
    if (ui->cAlwaysDownload->isChecked() != always)
        ui->cAlwaysDownload->setChecked(always);
    connect(ui->bOk, &QPushButton::clicked, this, &UpdateView::checkUpdate);
    connect(ui->bClose, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->bCancel, &QPushButton::clicked, this, &QDialog::close);
    this->network = network;
    DBG::OutputInfo("[updateView] create class success");
}

UpdateView::~UpdateView()
{
    delete ui;
}

void UpdateView::setText(QString version)
{
    DBG::OutputDebug("UpdateView::setText");
    // After result 4 the archive lies under the download's own name, not
    // under the one made from the version.
    QString path = network ? network->archivePath : QString();
    if (path.isEmpty())
        path = updateNetwork::downloadsFolder() + QLatin1Char('/') + updateNetwork::archiveName(version);
    ui->cAlwaysDownload->show();
    ui->teUpdate->setPlainText(QStringLiteral("\n")
                               + tr("A new version of the program has been downloaded to the path below.")
                               + QStringLiteral("\n\n") + tr("Path: ") + path + QStringLiteral("\n")
                               + tr("New Version: ") + version + QStringLiteral("\n\n")
                               + tr("Close the program and run the installation file."));
    ui->teUpdate->repaint();
}

void UpdateView::checkUpdate()
{
    if (!network || !network->connectCheck()) {
        QMessageBox message;
        message.setText(tr("Network Communication is not working."));
        message.exec();
        return;
    }
    qDebug() << "UpdateView::checkUpdate" << ui->bOk->text();

    SettingInfo::SettingValue::alwaysDownload = ui->cAlwaysDownload->isChecked();
    const int value = 1 + 2 * int(SettingInfo::SettingValue::alwaysDownload)
        + 4 * int(SettingInfo::SettingValue::automaticSend);
    if (SettingInfo::programSetting)
        SettingInfo::programSetting->setValue(QStringLiteral("agreement"), QString::number(value));

    QMessageBox question(QMessageBox::Question, tr("Update Message"),
                         tr("Download is complete.") + QStringLiteral("\n") + tr("Would you like to install now?"),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setDefaultButton(QMessageBox::NoButton);
    if (question.exec() == QMessageBox::Yes) {
        openFolder(updateNetwork::downloadsFolder());
        QApplication::quit();
    }
    close();
}

void UpdateView::onRecvMessage(int)
{
}

void UpdateView::mousePressEvent(QMouseEvent* event)
{
    m_drag.press(this, event, ui->DlgName->y() + ui->DlgName->height());
}

void UpdateView::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release(event);
}

void UpdateView::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.move(this, event);
}
