/*
 * Creates, places and tears down the viewer's main window. The constructor runs in a fixed order:
 * launcher link, agreement gate, panel creation, form setup, signal connections, placement and the
 * first layout of the video surfaces. onShowPlayWindow later rearranges those surfaces for the
 * number of channels, reading the channel order shared through PlayerInterface. The destructor
 * reverses the work: it stops the card thread, saves the settings, then removes the work folders
 * and finally the log.
 */
#include "MainWindow.h"

#include "AgreementView.h"
#include "AppWindowState.h"
#include "CheckSDThread.h"
#include "ConfigAccess.h"
#include "DBG.h"
#include "KivFileComboBox.h"
#include "KivFileListItem.h"
#include "KivShortcutTable.h"
#include "KivTypeButton.h"
#include "KivTypeList.h"
#include "LeftSideView.h"
#include "LocalNetwork.h"
#include "LocalSocket.h"
#include "MapView.h"
#include "PlayControlView.h"
#include "PlayScreenWindow.h"
#include "PlayerInterface.h"
#include "RightSideView.h"
#include "SettingInfo.h"
#include "SubPlayerWindow.h"
#include "SubSceneBackWidget.h"
#include "TopBar.h"
#include "WaitPlayLogo.h"
#include "updateNetwork.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>

#include <cstdio>
#include <cstdlib>

// std::_Exit() runs no static destructors and flushes no stdio buffers, so the flush must come
// first or buffered output would be lost.
std::function<void(int)> MainWindow::processExit = [](int code) {
    std::fflush(nullptr);
    std::_Exit(code);
};

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    DBG::OutputInfo("[MainWindow]: Enter MainWindow class.");
    hide();
    // deleteLogFile() removes the log at exit only if this flag is still true by then.
    DBG::NoFailEnd = true;

    // The launcher link: without a launcher it switches itself off.
    LocalNetwork::localSocket = new LocalSocket();
    LocalNetwork::localSocket->initialize();

    // Runs before any panel exists, so a refusal ends the process without building the form.
    runAgreementGate();

    DBG::OutputInfo("Start to set UI");
    alwaysOnTop = 0;
    layoutSwitchPending = false;
    saveOnExit = true;
    panelShown = false;
    eventsAllowed = true;

    setAcceptDrops(true);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Creates the widgets behind the ui pointers, so it has to precede the form setup and the
    // connections that use them.
    Initailize();
    ui.setupUi(this);
    ui.retranslateUi();
    connectEvent();

    placeWindow();
    onRaiseFilelist();
    emit onSendMapShow(true);
    onUpdateMonitorSize(true);
    shownViewCount = 0;
    onShowPlayWindow(0);
    PlayerInterface::playInfo.state = PlayState::Idle;
    emit onSendChangeLanguage();

    // Taken after the form and the first layout have run, so these record the laid-out positions.
    ui.subSceneOriginY = ui.subSceneBackWidget->y();
    ui.rightSideOrigin = ui.rightSideView->pos();
    waitDlg = nullptr;
    DBG::OutputDebug("create mainWindow success");
}

// Sets agreed either from the stored answer or from the dialog, and ends the process if it is
// still false.
void MainWindow::runAgreementGate()
{
    const QString stored = SettingInfo::programSetting
        ? SettingInfo::programSetting->value(QStringLiteral("agreement")).toString()
        : QString();
    agreed = false;
    if (stored == QLatin1String("1") || stored == QLatin1String("3") || stored == QLatin1String("5")
        || stored == QLatin1String("7")) {
        // The stored digit is a set of bits: 1 for agreed, 2 for automatic download, 4 for
        // automatic sending. "5" therefore gives alwaysDownload false and automaticSend true. Even
        // digits lack the agreement bit and never get here.
        const int n = stored.toInt();
        SettingInfo::SettingValue::alwaysDownload = (n & 2) != 0;
        SettingInfo::SettingValue::automaticSend = (n & 4) != 0;
        agreed = true;
    } else {
        // Empty, a refusal, or a value no agreement writes (a damaged or
        // hand-edited store): ask again rather than end without a window.
        agreementDlg = new AgreementView(this);
        // Must be connected before exec(), which blocks until the dialog closes;
        // onAgreeDlgFinished() has then already set agreed when the check below reads it.
        connect(agreementDlg, &QDialog::finished, this, &MainWindow::onAgreeDlgFinished);
        agreementDlg->exec();
    }
    if (!agreed) {
        DBG::OutputInfo("User disagree to use privacy information for program");
        // The process ends without the event loop or the store's destructor:
        // the refusal ("0") would otherwise never reach the disk.
        SettingInfo::syncStore();
        // If a replacement for processExit returns, the constructor carries on and builds the
        // window as usual.
        processExit(0);
    }
}

// Siblings created later are stacked above earlier ones, so the map view starts on top of the file
// list until onRaiseFilelist() changes that.
void MainWindow::Initailize()
{
    ui.centralWidget = new QWidget(this);
    setCentralWidget(ui.centralWidget);
    playerInterface = new PlayerInterface(this);
    sdCheckThread = new CheckSDThread(this);

    QWidget* central = ui.centralWidget;
    ui.topBar = new TopBar(central);
    ui.stackedWidget = new QStackedWidget(central);
    ui.leftSideView = new LeftSideView(central);
    ui.subSceneBackWidget = new SubSceneBackWidget(central);
    ui.rightSideView = new RightSideView(central);
    ui.controlView = new PlayControlView(central);
    ui.playScreenView = new PlayScreenWindow(ui.stackedWidget);
    ui.waitPlayLogo = new WaitPlayLogo(ui.stackedWidget);
    ui.shortcutTable = new KivShortcutTable(ui.leftSideView);
    ui.subPlayerWindow2 = new SubPlayerWindow(ui.subSceneBackWidget);
    ui.subPlayerWindow1 = new SubPlayerWindow(ui.subSceneBackWidget);
    ui.subInfo1 = new QLabel(ui.subSceneBackWidget);
    ui.subInfo2 = new QLabel(ui.subSceneBackWidget);

    QWidget* right = ui.rightSideView;
    ui.lFileType = new KivTypeList(right);
    ui.fileList = new KivFileListItem(right);
    ui.cbfileState = new KivFileComboBox(right);
    ui.bFilelist = new QPushButton(right);
    ui.bMap = new QPushButton(right);
    ui.bAllType = new KivTypeButton(right, 15);
    ui.bInfinity = new KivTypeButton(right, 1);
    ui.bParking = new KivTypeButton(right, 4);
    ui.bEvent = new KivTypeButton(right, 2);
    ui.mapView = new MapView(right);

    updateClient = new updateNetwork();

    sdCardDlg = nullptr;
    printDlg = nullptr;
    languageDlg = nullptr;
    settingDlg = nullptr;
    aboutDlg = nullptr;
    // 15 is the number given to bAllType and contains the 1, 2 and 4 of the other buttons, which
    // is why all four start checked.
    typeMask = 15;
    for (KivTypeButton* button : {ui.bAllType, ui.bInfinity, ui.bParking, ui.bEvent})
        button->setButtonChecked(true);
    DBG::OutputLog("UI Making Complete!");
}

// Caps the size at the available area, then splits the leftover space evenly. An area of 1920 by
// 1080 at the origin gives a 1366 by 768 window at (277, 156). One of 1280 by 720 is filled
// exactly, with no offset. Adding available.x() and y() keeps the result on the screen when the
// area does not start at zero.
QRect MainWindow::initialGeometry(const QRect& available)
{
    const int w = qMin(kWidth, available.width());
    const int h = qMin(kHeight, available.height());
    return QRect(available.x() + (available.width() - w) / 2, available.y() + (available.height() - h) / 2, w, h);
}

void MainWindow::placeWindow()
{
    // Holds the nominal size even when the window itself is made smaller to fit the screen.
    windowSize = QSize(kWidth, kHeight);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the nominal rectangle stands in, which puts the window at the
    // origin in full size.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, kWidth, kHeight);
    const QRect start = initialGeometry(available);
    // The agreement dialog made the hidden window's native window early; a
    // move would then place its client area, not its frame, at the point.
    // It is made again, placed by its frame, when main shows the window.
    if (testAttribute(Qt::WA_WState_Created) && isHidden())
        destroy(true, false);
    move(start.topLeft());
    resize(start.size());
}

// Gives up quietly when automatic download is off or connectCheck() fails; the setting is tested
// first so that no connection is tried against the user's choice.
void MainWindow::CheckClientVersion()
{
    DBG::OutputDebug("MainWindow::CheckClientVersion");
    if (!SettingInfo::SettingValue::alwaysDownload)
        return;
    if (!updateClient->connectCheck())
        return;
    updateClient->checkVersion();
}

// Only the stacking changes: the map view goes beneath its siblings in the right panel but is not
// hidden.
void MainWindow::onRaiseFilelist()
{
    DBG::OutputDebug("MainWindow::onShowFilelist");
    ui.bFilelist->setChecked(true);
    ui.fileList->raise();
    ui.mapView->lower();
}

// ableView is the number of views: 0 and 1 hide both sub surfaces, 2 shows the first, and 3 or
// more shows both with their captions. The channel ids are handed out again after
// onSetPlayWindow(), since that call may change the order. A negative count changes no visibility.
void MainWindow::onShowPlayWindow(int ableView)
{
    DBG::OutputDebug("MainWindow::onShowPlayWindow");
    shownViewCount = ableView;
    // Points into the shared view state instead of copying it, so the second assignChannels() call
    // sees whatever onSetPlayWindow() left there.
    const int* channel = PlayerInterface::viewInfo.screenChannel;
    auto assignChannels = [this, channel] {
        if (ui.playScreenView->isEnabled())
            ui.playScreenView->onSetId(channel[0]);
        // The sub surfaces follow the left side view's enabled state.
        if (ui.leftSideView->isEnabled()) {
            ui.subPlayerWindow1->onSetId(channel[1]);
            ui.subPlayerWindow2->onSetId(channel[2]);
        }
    };
    if (ableView == 0)
        assignChannels();
    onSetPlayWindow();
    assignChannels();

    // A surface or area that its description disabled stays hidden.
    auto showIfBuilt = [](QWidget* w) {
        if (w->isEnabled())
            w->show();
    };
    const bool fullScreen = AppWindowState::currentState == AppWindowState::FullScreen;
    if (ableView == 0 || ableView == 1) {
        qDebug() << "MainWindow::onShowPlayWindow ableView: " << ableView
                 << " currentState: " << AppWindowState::currentState;
        if (fullScreen)
            ui.subSceneBackWidget->hide();
        else
            showIfBuilt(ui.subSceneBackWidget);
        // With a count of 0 the captions keep whatever visibility they had; just the single-view
        // case hides them.
        if (ableView == 1) {
            ui.subInfo1->hide();
            ui.subInfo2->hide();
        }
        ui.subPlayerWindow1->hide();
        ui.subPlayerWindow2->hide();
    } else if (ableView >= 2) {
        if (fullScreen) {
            // In full screen the sub area floats at a fixed spot; outside it the position is left
            // alone.
            ui.subSceneBackWidget->move(10, 40);
            showIfBuilt(ui.subSceneBackWidget);
        }
        QGridLayout* grid = ui.subSceneLayout;
        if (ableView == 2) {
            // The same grid serves every recording, so the two-view case has to undo the 4 to 6
            // stretch and the left alignment that a three-view recording set. Both the layout and
            // the item at a position can be null.
            if (grid) {
                grid->setColumnStretch(0, 0);
                grid->setColumnStretch(1, 0);
                if (QLayoutItem* item = grid->itemAtPosition(0, 1))
                    item->setAlignment(Qt::Alignment());
                grid->invalidate();
            }
            ui.subInfo1->hide();
            ui.subInfo2->hide();
            showIfBuilt(ui.subPlayerWindow1);
            ui.subPlayerWindow2->hide();
        } else {
            if (grid) {
                // Shares the spare width four to six between the columns. The left alignment keeps
                // the items of column 1 against the first column instead of filling their cells.
                grid->setColumnStretch(0, 4);
                grid->setColumnStretch(1, 6);
                for (int row : {0, 1})
                    if (QLayoutItem* item = grid->itemAtPosition(row, 1))
                        item->setAlignment(Qt::AlignLeft);
                grid->invalidate();
            }
            qDebug() << "!!! on Chnage Num : " << channel[0] << channel[1] << channel[2];
            // channelNames has three entries, so an index such as -1 or 3 is skipped and the
            // caption keeps its previous text.
            if (channel[1] >= 0 && channel[1] <= 2)
                ui.subInfo1->setText(channelNames[channel[1]]);
            if (channel[2] >= 0 && channel[2] <= 2)
                ui.subInfo2->setText(channelNames[channel[2]]);
            for (QWidget* w : {static_cast<QWidget*>(ui.subInfo1), static_cast<QWidget*>(ui.subInfo2),
                               static_cast<QWidget*>(ui.subPlayerWindow1),
                               static_cast<QWidget*>(ui.subPlayerWindow2)})
                showIfBuilt(w);
        }
    }
    // Paints at once instead of queuing an update; on a hidden surface it has no effect.
    ui.subPlayerWindow1->repaint();
    ui.subPlayerWindow2->repaint();
}

// Accepts an answer only from the dialog named AgreementView. A direct call has no sender and
// leaves agreed unchanged. Any result other than 1, such as the 0 of a closed dialog, counts as a
// refusal.
void MainWindow::onAgreeDlgFinished(int result)
{
    DBG::OutputDebug("MainWindow::onAgreeDlgFinished");
    const auto* dialog = qobject_cast<const QDialog*>(sender());
    if (dialog && dialog->objectName() == QLatin1String("AgreementView"))
        agreed = result == 1;
}

void MainWindow::onSetNotSaveSetting()
{
    DBG::OutputDebug("MainWindow::onSetNotSaveSetting");
    // Skips just saveSettings(); the destructor still syncs the store, so the state after a reset
    // reaches the disk.
    saveOnExit = false;
}

// The log file goes last, because the steps before it still write to the log.
MainWindow::~MainWindow()
{
    DBG::OutputInfo("[MainWindow]: Close Application.");
    // The watch thread logs while it runs: it must be gone before the log is.
    stopCardWatch();
    if (saveOnExit)
        saveSettings();
    // The store is never destroyed; write it before the process ends.
    SettingInfo::syncStore();
    DBG::OutputInfo("[MainWindow]: Delete Thumbs...");
    removeWorkFolders();
    DBG::OutputInfo("Destruct complete!");
    DBG::OutputInfo("[MainWindow]: Delete log File...");
    deleteLogFile();
    for (QString& name : channelNames)
        name.clear();
}

// Asks the thread to stop and waits for it, because destroying a QThread that is still running
// aborts the program. Clearing the pointer makes a second call do nothing.
void MainWindow::stopCardWatch()
{
    if (!sdCheckThread)
        return;
    if (sdCheckThread->isRunning()) {
        sdCheckThread->breakThread();
        sdCheckThread->wait();
    }
    delete sdCheckThread;
    sdCheckThread = nullptr;
}

// Writes the current state into the store but does not force it to disk; the destructor does that
// right after.
void MainWindow::saveSettings()
{
    QSettings* store = SettingInfo::programSetting;
    if (!store)
        return;
    // geometry() leaves out the window frame, so the saved position is that of the client area and
    // differs from pos() by the frame's width.
    const QRect g = geometry();
    store->setValue(QStringLiteral("width"), g.width());
    store->setValue(QStringLiteral("height"), g.height());
    store->setValue(QStringLiteral("geoX"), g.x());
    store->setValue(QStringLiteral("geoY"), g.y());
    store->setValue(QStringLiteral("language"), SettingInfo::SettingValue::language);
    store->setValue(QStringLiteral("volume"), PlayerInterface::audioInfo.volume);
    store->setValue(QStringLiteral("mute"), PlayerInterface::audioInfo.mute);
    store->setValue(QStringLiteral("snapshotPath"), SettingInfo::savePathPic);
    store->setValue(QStringLiteral("videoPath"), SettingInfo::savePathMov);
    store->setValue(QStringLiteral("version"), SettingInfo::SettingValue::programVersion);
}

namespace {

// The application-data folder, when it is one the clean-up may work in:
// absolute, existing, and not the root.  Otherwise empty.
QString cleanableDataFolder()
{
    // A relative path would resolve against the current directory, and the recursive removal could
    // then empty folders wherever the program was started. Callers treat an empty result as an
    // order to delete nothing.
    const QString base = SettingInfo::appDataPath;
    if (base.isEmpty() || QDir::isRelativePath(base))
        return QString();
    const QFileInfo info(base);
    if (!info.isDir() || QDir(base).isRoot())
        return QString();
    return QDir::cleanPath(base);
}

}  // namespace

// Touches just three fixed names directly below the data folder, so anything else stored there
// survives.
void MainWindow::removeWorkFolders()
{
    const QString base = cleanableDataFolder();
    if (base.isEmpty()) {
        DBG::OutputError("[MainWindow]: No usable application data folder; nothing removed.");
        return;
    }
    for (const char* name : {"Thumbs", "Snapshot", "CONFIG"}) {
        const QString path = base + QLatin1Char('/') + QLatin1String(name);
        // A card's settings that a format could not put back stay.
        if (ConfigAccess::keepsBackup(path))
            continue;
        // The link test has to come before isDir(), which follows links and would report a linked
        // folder as a real one. A name that does not exist matches neither branch.
        const QFileInfo info(path);
        // A link is removed itself; what it points to is not ours.
        if (info.isSymLink())
            QFile::remove(path);
        else if (info.isDir())
            QDir(path).removeRecursively();
    }
}

void MainWindow::deleteLogFile()
{
    const QString base = cleanableDataFolder();
    if (base.isEmpty())
        return;
    const QString path = base + QStringLiteral("/playerStatus.txt");
    // The conditions run left to right, so removal is tried only for an existing file while
    // NoFailEnd holds, and the error is logged only when that attempt fails.
    if (QFileInfo::exists(path) && DBG::NoFailEnd && !QFile::remove(path))
        DBG::OutputError("[MainWindow]: Can not delete log File.");
}
