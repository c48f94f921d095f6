// The main window's part in the recording list: a card's recordings and the
// watch that the card stays inserted, the four kind buttons, and small slots.

#include "MainWindow.h"

#include "AboutView.h"
#include "CheckSDThread.h"
#include "ConfigAccess.h"
#include "DBG.h"
#include "KivTypeButton.h"
#include "LanguageView.h"
#include "LocalNetwork.h"
#include "LocalSocket.h"
#include "PlayerInterface.h"
#include "PrintChannelSelectView.h"
#include "SDCardView.h"
#include "SettingInfo.h"
#include "SettingView.h"

#include <QMessageBox>
#include <QThread>
#include <cstdlib>

namespace {

bool playingOrPaused()
{
    const int state = PlayerInterface::playInfo.state;
    return state == PlayState::Playing || state == PlayState::Paused;
}

}  // namespace

void MainWindow::connectCardWatch()
{
    DBG::OutputDebug("[MainWindow] check start");
    if (!sdCheckThread)
        return;
    // One connection however often the watch starts: the card's removal is
    // handled once.
    connect(sdCheckThread, &CheckSDThread::onSendSDNotExist, this, &MainWindow::onRecvSDNotExist, Qt::UniqueConnection);
    sdCheckThread->start(QThread::InheritPriority);
}

void MainWindow::onReceiveSDCardData(const QStringList& list)
{
    DBG::OutputInfo("[MainWindow]: Send SDCard file list to ItemListView.");
    if (playingOrPaused())
        emit onSendStop(false);
    emit onSendClear();
    emit onSendFileList(list);
    connectCardWatch();
    PlayerInterface::playInfo.state = PlayState::Idle;
}

void MainWindow::onStartSDCheck(bool start)
{
    if (start) {
        connectCardWatch();
        return;
    }
    if (sdCheckThread && sdCheckThread->isRunning()) {
        sdCheckThread->breakThread();
        QThread::msleep(300);
        sdCheckThread->exit(0);
        // A start before the last run has ended would be lost, so the stop
        // waits for it.  A run that had not begun when it was asked to end
        // sets its flag again as it begins: it is asked again.
        while (!sdCheckThread->wait(300))
            sdCheckThread->breakThread();
    }
    if (sdCheckThread)
        disconnect(sdCheckThread, &CheckSDThread::onSendSDNotExist, this, &MainWindow::onRecvSDNotExist);
}

void MainWindow::onRecvSDNotExist()
{
    DBG::OutputDebug("[MainWindow] onRecvSDNotExist");
    if (sdCheckThread)
        sdCheckThread->exit(0);
    if (aboutDlg && aboutDlg->isVisible()) {
        aboutDlg->close();
    } else {
        QDialog* open = nullptr;
        QDialog* preview = printDlg ? printDlg->printView() : nullptr;
        for (QDialog* dialog : {preview, static_cast<QDialog*>(printDlg), static_cast<QDialog*>(sdCardDlg),
                                static_cast<QDialog*>(languageDlg), static_cast<QDialog*>(settingDlg)})
            if (dialog && dialog->isVisible())
                open = dialog;
        if (open)
            open->close();
    }
    if (playingOrPaused())
        emit onSendStop(false);
    emit onSendClear();
    onBlockEvent(false);
    PlayerInterface::playInfo.state = PlayState::Idle;
    SettingInfo::SettingValue::configHeader.clear();
    SettingInfo::SettingValue::firmwareVersion.clear();
    SettingInfo::SettingValue::modelName.clear();
    SettingInfo::SettingValue::sdCardPath.clear();
    // The card's settings must not be written to a card that is gone.
    ConfigAccess::closeCard();
    // Everything the card showed has gone: the user is told why.  Opened,
    // not run: a dialog closed above may still be on its way out of its own
    // modal run.
    auto* box = new QMessageBox(QMessageBox::Warning, QString(), tr("The SD card was removed."), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("cardRemovedMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void MainWindow::onTypeFilter(int value)
{
    DBG::OutputDebug("MainWindow::onTypeFilter");
    KivTypeButton* kinds[] = {ui.bInfinity, ui.bParking, ui.bEvent};
    if (value == -15 || value == 15) {
        typeMask = lastTypeMask = value == 15 ? 15 : 0;
        for (KivTypeButton* b : kinds)
            b->setButtonChecked(value == 15);
        ui.bAllType->setButtonChecked(value == 15);
    } else {
        const bool allOn = ui.bAllType->toggleState;
        ui.bAllType->setButtonChecked(false);
        const int m = (allOn ? lastTypeMask - 8 : lastTypeMask) + value;
        if (allOn) {
            typeMask = lastTypeMask = std::abs(value);
            ui.bInfinity->setButtonChecked((m & 1) == 0);
            ui.bParking->setButtonChecked((m & 4) == 0);
            ui.bEvent->setButtonChecked((m & 2) == 0);
        } else if ((m & ~8) == 7) {
            typeMask = lastTypeMask = 15;
            for (KivTypeButton* b : kinds)
                b->setButtonChecked(true);
            ui.bAllType->setButtonChecked(true);
        } else {
            typeMask = lastTypeMask = m;
            ui.bInfinity->setButtonChecked((m & 1) != 0);
            ui.bParking->setButtonChecked((m & 4) != 0);
            ui.bEvent->setButtonChecked((m & 2) != 0);
        }
    }
    emit onSendSelectType(typeMask);
}

void MainWindow::onSetTypeListState(bool open)
{
    DBG::OutputDebug("MainWindow::onSetTypeListState: %d", open ? 1 : 0);
}

void MainWindow::onRecvRefresh()
{
    update();
}

void MainWindow::onRecvMessage(const QString& message)
{
    if (LocalNetwork::localSocket)
        disconnect(LocalNetwork::localSocket, SIGNAL(onSendRecvMessage(QString)), this,
                   SLOT(onRecvMessage(QString)));
    DBG::OutputDebug("[MainWindow] RecvMessage: %s", message.toUtf8().constData());
}
