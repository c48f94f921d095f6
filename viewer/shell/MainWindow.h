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
class QHoverEvent;
class QShortcut;
class SDCardView;
class SettingView;
class UpdateView;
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
    // Whether newest names a later version than current, part by part in
    // order of significance; a text that is not a version is never newer.
    static bool checkNewVersion(const QString& current, const QString& newest);
    // The settings store's value for key as an int, or the default.
    static int getSavedOrDefaultValue(const QString& key, int defaultValue);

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
    UpdateView* updateDlg = nullptr;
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
    void onRaiseMap();
    // Canonical channel order on the surfaces and their hand-over to the engine.
    void onSetPlayWindow();
    void onChangeSceneView(int viewNum);
    void onShowLogo(bool fSetLogo);
    void onShowMaximized();
    void onShowMinimized();
    void onRecvFullScreen();
    void onUnsetFullScreen();
    void onFixedTopScreen();
    void onUpdateMonitorSize(bool isPrimaryScreen);
    void onBlockEvent(bool isBlock);
    void onBlockKeyboardEvent(bool isBlock);
    void openSDCardDlg();
    void openPrintDlg();
    void openSettingDlg();
    void onGetImage();
    void onTypeFilter(int value);
    void onSetTypeListState(bool open);
    void onRecvRefresh();
    void onReceiveSDCardData(const QStringList& list);
    void onStartSDCheck(bool start);
    void onRecvSDNotExist();
    void onRecvMessage(const QString& message);
    void onUpdateMsgShow(int statenum);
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void connectEvent();
    void mouseHover(QHoverEvent* event);
    void resizeMapView();
    void layoutPanels();
    void leaveFullScreen(int toState);
    void hideChannelWindows();
    void applyWindowFlags(Qt::WindowFlags flags);
    void connectCardWatch();
    void runAgreementGate();
    void placeWindow();
    void stopCardWatch();
    void saveSettings();
    void removeWorkFolders();
    void deleteLogFile();
};
