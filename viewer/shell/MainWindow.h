#pragma once

#include "MainWindowForm.h"

#include <QMainWindow>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>

class AboutView;
class AgreementView;
class CheckSDThread;
class LanguageView;
class PlayerInterface;
class PrintChannelSelectView;
class QShortcut;
class SDCardView;
class SettingView;
class WaitAlertView;
class updateNetwork;

// The viewer's one main window.  It keeps the system's window frame and
// carries its own title bar at the top of its content.  Its constructor
// greets the launcher, applies the privacy-agreement gate, creates every
// panel, builds the form and sizes the window; its destructor is the exit
// save and clean-up.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int kWidth = 1366;
    static constexpr int kHeight = 768;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void Initailize();
    // Starts the update check when automatic download is on; called once by
    // main after the window is shown.
    void CheckClientVersion();
    // Closes an open About dialog (a download was accepted while it was
    // open); its release follows through onFinishedDlg, once.
    void closeAboutDlg();

    // Where the window starts on a screen with this available area: centred,
    // and kept inside areas smaller than the window.
    static QRect initialGeometry(const QRect& available);

    // Ends the process at once (refused agreement).  Tests replace it.
    static std::function<void(int)> processExit;

    MainWindowForm ui;

    int shownViewCount = 0;
    int alwaysOnTop = 0;
    bool agreed = false;
    bool panelShown = false;
    bool topBarShown = false;
    bool rightSideShown = false;
    bool controlBarShown = false;
    bool layoutSwitchPending = false;
    bool saveOnExit = true;
    QSize windowSize{kWidth, kHeight};
    int typeMask = 15;
    int lastTypeMask = 15;
    QShortcut* spaceShortcut = nullptr;
    QShortcut* returnShortcut = nullptr;
    QShortcut* enterShortcut = nullptr;
    QShortcut* leftShortcut = nullptr;
    QShortcut* rightShortcut = nullptr;
    QShortcut* escapeShortcut = nullptr;
    bool eventsAllowed = true;
    QPoint stackPoint{0, 0};
    QSize stackSize{-1, -1};
    QPoint normalScreenPoint{0, 0};
    QPoint maximumScreenPoint{0, 0};
    QPoint fullScreenPoint{0, 0};
    QSize normalScreenSize{-1, -1};
    QSize maximumScreenSize{-1, -1};
    QSize fullScreenSize{-1, -1};
    AgreementView* agreementDlg = nullptr;
    SDCardView* sdCardDlg = nullptr;
    PrintChannelSelectView* printDlg = nullptr;
    LanguageView* languageDlg = nullptr;
    SettingView* settingDlg = nullptr;
    AboutView* aboutDlg = nullptr;
    WaitAlertView* waitDlg = nullptr;
    PlayerInterface* playerInterface = nullptr;
    CheckSDThread* sdCheckThread = nullptr;  // owned; no QObject parent
    updateNetwork* updateClient = nullptr;    // lives until the process ends
    QString channelNames[3];                  // "Front", "CAM 1", "CAM 2" in the current language

signals:
    void onSendFileList(QStringList paths);
    void onSendSetPause();
    void onSendStop(bool isClick);
    void onSendAlwaysTopUiChange(int index);
    void onSendZoomReset();
    void onSendMapShow(bool show);
    void onSendChangeLanguage();
    void onSendHideTypeList();
    void onSendRefreshMapMark(bool refresh);
    void onSendBlockEvent(bool block);
    void onSendClear();
    void onSendStopItemThread();
    void onSendSelectType(int mask);

public slots:
    void onRaiseFilelist();
    // Lays out the video surfaces for the channel count of the opened recording.
    void onShowPlayWindow(int ableView);
    void onAgreeDlgFinished(int result);
    // After a program reset: nothing is saved at exit.
    void onSetNotSaveSetting();
    void openAboutDlg();
    void openLangaugeDlg();
    // Releases the main dialogs it holds once their modal run has ended.
    void onFinishedDlg();
    void onChangeTextByLanguage();
    void onChanageSubWidgetText();

private:
    void runAgreementGate();
    // The shortcut bar's About and language icons, and the relay of a
    // language change to every panel that shows translated texts.
    void connectDialogEvents();
    void placeWindow();
    void stopCardWatch();
    void saveSettings();
    void removeWorkFolders();
    void deleteLogFile();
};
