// What the user is told about the update client's results, and the
// comparison of the program's version with the newest one.

#include "MainWindow.h"

#include "AboutView.h"
#include "DBG.h"
#include "PlayerInterface.h"
#include "SettingInfo.h"
#include "UpdateView.h"
#include "VersionText.h"
#include "WaitAlertView.h"
#include "updateNetwork.h"

#include <QMessageBox>

bool MainWindow::checkNewVersion(const QString& current, const QString& newest)
{
    // In order of significance (0.9.9 is older than 1.0.8); a text that is
    // not a version is never newer.
    return VersionText::isNewer(newest, current);
}

namespace {

void showPlain(const QString& text)
{
    QMessageBox box;
    // The version and service texts come from the network: never rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.exec();
}

}  // namespace

void MainWindow::onUpdateMsgShow(int statenum)
{
    DBG::OutputDebug("MainWindow::onUpdateMsgShow %d", statenum);
    auto dropWaitDialog = [this] {
        if (waitDlg) {
            waitDlg->close();
            delete waitDlg;
            waitDlg = nullptr;
        }
    };
    switch (statenum) {
    case 0: {
        if (!checkNewVersion(SettingInfo::SettingValue::programVersion, updateClient->newestVersion)) {
            showPlain(tr("This is the latest version."));
            return;
        }
        onBlockEvent(true);
        QMessageBox question(QMessageBox::Question, QStringLiteral("update Message"),
                             tr("There is a newer version.") + QLatin1Char('\n') + tr("Would you like to download it?"),
                             QMessageBox::Yes | QMessageBox::No, this);
        question.setTextFormat(Qt::PlainText);
        question.setDefaultButton(QMessageBox::NoButton);
        if (question.exec() != QMessageBox::Yes) {
            onBlockEvent(false);
            return;
        }
        const int state = PlayerInterface::playInfo.state;
        if (state == PlayState::Playing || state == PlayState::Paused)
            emit onSendStop(true);
        waitDlg = new WaitAlertView(nullptr);
        waitDlg->setModal(true);
        waitDlg->show();
        // Every download ends in one result, which takes the wait dialog
        // down and gives the input back.
        updateClient->fileDowndload();
        // The About dialog goes through its own finish: released once.
        closeAboutDlg();
        return;
    }
    case 1:
    case 4:
        dropWaitDialog();
        updateDlg = new UpdateView(updateClient, this, false);
        updateDlg->setText(updateClient->newestVersion);
        updateDlg->exec();
        delete updateDlg;
        updateDlg = nullptr;
        onBlockEvent(false);
        return;
    case 2:
        dropWaitDialog();
        showPlain(tr("There is not enough space on your main drive.") + QLatin1Char('\n')
                  + tr("At least 350 MB is required."));
        onBlockEvent(false);
        return;
    case 3:
        dropWaitDialog();
        showPlain(tr("The internet is disconnected or slow.") + QLatin1Char('\n')
                  + tr("Please recheck the connection status."));
        onBlockEvent(false);
        return;
    default:
        return;
    }
}
