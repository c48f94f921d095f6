// The connections between the panels, the playback controller and the update
// client, made once after the form is built, and the six keyboard shortcuts.
//
// A group is made only for panels that their description left enabled.  The
// receivers that the control bar, the kind filter indicator and the kind
// check list gain with their own work are named by text, so that the
// connection takes as soon as the slot exists; until then Qt refuses it with
// a warning and the sender's signal goes nowhere.

#include "MainWindow.h"

#include "DBG.h"
#include "KivFileComboBox.h"
#include "KivFileListItem.h"
#include "KivShortcutTable.h"
#include "KivTypeButton.h"
#include "KivTypeList.h"
#include "MapView.h"
#include "PlayControlView.h"
#include "PlayScreenWindow.h"
#include "PlayerInterface.h"
#include "SubPlayerWindow.h"
#include "SubSceneBackWidget.h"
#include "TopBar.h"
#include "updateNetwork.h"

#include <QPushButton>
#include <QShortcut>

namespace {

// The window passed as owner becomes the shortcut's parent: it deletes the shortcut with itself,
// and it is also the widget by which Qt::WindowShortcut decides whether the key applies.
QShortcut* makeShortcut(QWidget* owner, const QKeySequence& key)
{
    auto* shortcut = new QShortcut(key, owner);
    // Holding a key down gives one activation instead of a stream, so a held Right asks for one
    // step and a held Return for one full-screen request.
    shortcut->setAutoRepeat(false);
    // Only while the window itself is active: an application-wide key would
    // also fire behind a popup (a file dialog's completion list, a combo
    // box's list), which then never sees its Return or Escape.
    shortcut->setContext(Qt::WindowShortcut);
    return shortcut;
}

}  // namespace

// Must run once, after every ui panel, the controller and the update client exist: the pointers
// are used without a null test, and a second run would double the connections, so that one click
// would call its slot twice.
void MainWindow::connectEvent()
{
    DBG::OutputDebug("MainWindow::connectEvent");
    PlayerInterface* ctrl = playerInterface;
    TopBar* topBar = ui.topBar;
    KivShortcutTable* bar = ui.shortcutTable;
    KivFileListItem* list = ui.fileList;
    KivFileComboBox* filter = ui.cbfileState;
    KivTypeList* kinds = ui.lFileType;
    MapView* map = ui.mapView;
    PlayControlView* control = ui.controlView;
    PlayScreenWindow* screen = ui.playScreenView;
    SubSceneBackWidget* scene = ui.subSceneBackWidget;
    // The flags are read once, here. A panel enabled later gains none of the connections its flag
    // left out, and one disabled later keeps those it has. isEnabled() is also false when a parent
    // widget is disabled, so the panel's own flag is not the only thing that counts.
    const bool topBarOn = topBar->isEnabled();
    const bool barOn = bar->isEnabled();
    const bool listOn = list->isEnabled();
    const bool filterOn = filter->isEnabled();
    const bool kindsOn = kinds->isEnabled();
    const bool mapOn = map->isEnabled();
    const bool controlOn = control->isEnabled();
    const bool screenOn = screen->isEnabled();

    // These four run between the controller, the update client and the window itself, so they
    // depend on no panel flag.
    connect(ctrl, &PlayerInterface::onSendLogoSet, this, &MainWindow::onShowLogo);
    connect(ctrl, &PlayerInterface::onSetBlockEvent, this, &MainWindow::onBlockEvent);
    connect(ctrl, &PlayerInterface::onSendShowWindow, this, &MainWindow::onShowPlayWindow);
    connect(updateClient, &updateNetwork::onSendConnectResult, this, &MainWindow::onUpdateMsgShow);

    if (topBarOn) {
        connect(topBar, &TopBar::onClickMaximized, this, &MainWindow::onShowMaximized);
        connect(topBar, &TopBar::onClickMinimized, this, &MainWindow::onShowMinimized);
        connect(topBar, &TopBar::onClick_bFullScreen, this, &MainWindow::onRecvFullScreen);
        connect(topBar, &TopBar::onClickAlwaysViewTop, this, &MainWindow::onFixedTopScreen);
        connect(topBar, &TopBar::onSendUpdate, this, &MainWindow::onUpdateMonitorSize);
        // The return path of the always-on-top button: the click goes to the window above, and the
        // window answers with the index of the look that the bar has to show.
        connect(this, &MainWindow::onSendAlwaysTopUiChange, topBar, &TopBar::onChangeAlwaysTopUi);
    }
    if (barOn) {
        connect(bar, &KivShortcutTable::onSendSignalFolder, list, &KivFileListItem::onOpenFolderDlg);
        connect(bar, &KivShortcutTable::onSendSignalMemory, this, &MainWindow::openSDCardDlg);
        connect(bar, &KivShortcutTable::onSendSignalPrint, this, &MainWindow::openPrintDlg);
        connect(bar, &KivShortcutTable::onSendSignalLanguage, this, &MainWindow::openLangaugeDlg);
        // The text form is matched by signature at run time. A misspelt name or a changed
        // parameter list still compiles and shows only as a warning in the log, so rename such a
        // signal or slot here as well.
        connect(bar, SIGNAL(onSendCapture()), control, SLOT(onClick_bCapture()));
        connect(bar, &KivShortcutTable::onSendSignalSetting, this, &MainWindow::openSettingDlg);
        connect(bar, &KivShortcutTable::onSendSignalAbout, this, &MainWindow::openAboutDlg);
    }
    connect(ui.bFilelist, &QPushButton::clicked, this, &MainWindow::onRaiseFilelist);
    connect(ui.bMap, &QPushButton::clicked, this, &MainWindow::onRaiseMap);
    // All four kind buttons end in one slot, which can tell them apart only by what the signal
    // carries or by its sender.
    for (KivTypeButton* button : {ui.bAllType, ui.bInfinity, ui.bParking, ui.bEvent})
        connect(button, &KivTypeButton::onSendCheckedType, this, &MainWindow::onTypeFilter);
    // The filter takes its selection through onUpdateSetData from two sides: from the window here,
    // and from the kind check list further down.
    connect(this, SIGNAL(onSendSelectType(int)), filter, SLOT(onUpdateSetData(int)));
    if (mapOn) {
        connect(this, &MainWindow::onSendMapShow, map, &MapView::onMapShow);
        connect(map, &MapView::onSendBlockKeyboardEvent, this, &MainWindow::onBlockKeyboardEvent);
    }
    if (controlOn) {
        connect(control, &PlayControlView::onSendRefreshImage, this, &MainWindow::onGetImage);
        // The window does not pause the controller directly. Its request goes through the control
        // bar's onSetPause, the slot that the recording list uses too.
        connect(this, SIGNAL(onSendSetPause()), control, SLOT(onSetPause()));
        // The window's stop is treated like a press on the stop button: both reach onClickStop.
        connect(this, &MainWindow::onSendStop, ctrl, &PlayerInterface::onClickStop);
        connect(control, &PlayControlView::onSendOpenFile, ctrl, &PlayerInterface::checkFileReady);
        connect(control, &PlayControlView::onSendPlay, ctrl, &PlayerInterface::onPlay);
        connect(control, &PlayControlView::onClickedPause, ctrl, &PlayerInterface::onPause);
        connect(control, &PlayControlView::onClickedStop, ctrl, &PlayerInterface::onClickStop);
        // Not the same as the stop button: onSendStop of the control bar and of the list lead to
        // onStop, while a click leads to onClickStop. Keep the two routes apart when changing
        // either.
        connect(control, &PlayControlView::onSendStop, ctrl, &PlayerInterface::onStop);
        connect(control, &PlayControlView::onClicked5sMove, ctrl, &PlayerInterface::on5sMove);
        connect(control, &PlayControlView::onClickMoveFrame, ctrl, &PlayerInterface::onFrameMove);
        connect(control, &PlayControlView::onChangePlayPosition, ctrl, &PlayerInterface::onPlayPosMove);
        connect(control, &PlayControlView::onSendChangeSpeed, ctrl, &PlayerInterface::onControlSpeed);
        connect(control, &PlayControlView::onClickedMute, ctrl, &PlayerInterface::onSetMute);
        connect(control, &PlayControlView::onSendVolumeChange, ctrl, &PlayerInterface::onControlVolume);
        connect(control, &PlayControlView::onClickedFlip, ctrl, &PlayerInterface::onFlip);
        connect(control, &PlayControlView::onSendStopTimer, ctrl, &PlayerInterface::onStopTimer);
        connect(control, &PlayControlView::onSendRestartTimer, ctrl, &PlayerInterface::onRestartTimer);
        // Deleting goes to the list and not to the controller, since the list is what knows the
        // current recording.
        connect(control, SIGNAL(onClickedDelete()), list, SLOT(onDeleteCurrentFile()));
    }
    if (topBarOn)
        connect(ctrl, &PlayerInterface::onSetPlayData, topBar, &TopBar::setFileName);
    if (mapOn) {
        // onSetTextData and the half-second tick work as a pair, the first to load and the second
        // to update. The map takes both here, and the control bar takes both for its chart below.
        connect(ctrl, &PlayerInterface::onSetTextData, map, &MapView::onLoadMap);
        connect(ctrl, &PlayerInterface::onTimeout_500ms, map, &MapView::onUpdateMap);
    }
    if (controlOn) {
        connect(ctrl, SIGNAL(onSetPlayData()), control, SLOT(onSetPlayData()));
        connect(ctrl, SIGNAL(onTimeout_500ms()), control, SLOT(onUpdateSlider()));
        // The slider has two triggers: the regular half-second tick, and onUpdateTimeNow for a
        // change that should show without waiting for the next tick.
        connect(ctrl, SIGNAL(onUpdateTimeNow()), control, SLOT(onUpdateSlider()));
        connect(ctrl, &PlayerInterface::onSetTextData, control, &PlayControlView::onSendLoadChart);
        connect(ctrl, &PlayerInterface::onTimeout_500ms, control, &PlayControlView::onSendUpdateChart);
    }
    // Clearing looks at no flag, so disabled panels are cleared as well.
    connect(ctrl, &PlayerInterface::onSendClear, topBar, &TopBar::unsetFileName);
    connect(ctrl, &PlayerInterface::onSendClear, map, &MapView::onClearData);
    connect(ctrl, &PlayerInterface::onSendClear, control, &PlayControlView::onSendClear);
    connect(this, &MainWindow::onSendClear, topBar, &TopBar::unsetFileName);
    connect(this, &MainWindow::onSendClear, map, &MapView::onClearData);
    connect(this, &MainWindow::onSendClear, control, &PlayControlView::onSendClear);
    // Only the window's clear also empties the recording list. The controller's clear resets the
    // title, map and control bar and leaves the recordings listed.
    connect(this, &MainWindow::onSendClear, list, &KivFileListItem::onDeleteAllFileAtList);
    if (screenOn) {
        connect(ctrl, &PlayerInterface::onTimeout_1s, screen, &PlayScreenWindow::onSetZoom);
        connect(this, &MainWindow::onSendZoomReset, screen, &PlayScreenWindow::onResetZoom);
        connect(ctrl, &PlayerInterface::onSendZoomReset, screen, &PlayScreenWindow::onResetZoom);
    }
    if (barOn)
        connect(this, &MainWindow::onSendChangeLanguage, bar, &KivShortcutTable::onChangeToolTipLanguage);
    if (filterOn)
        connect(this, SIGNAL(onSendChangeLanguage()), filter, SLOT(onChangeLanguage()));
    if (kindsOn)
        connect(this, SIGNAL(onSendChangeLanguage()), kinds, SLOT(onChangeLanguage()));
    connect(this, &MainWindow::onSendChangeLanguage, this, &MainWindow::onChangeTextByLanguage);
    // The filter and the kind check list need each other: the filter asks for the list to be
    // controlled, and the chosen kind comes back through onSendTypeListSet below. Both halves are
    // therefore made only when both panels are enabled.
    if (kindsOn && filterOn)
        connect(filter, SIGNAL(onSendTypeListControl()), kinds, SLOT(onControlTypeList()));
    if (kindsOn && listOn) {
        connect(list, SIGNAL(onSendHideTypeList()), kinds, SLOT(onHideTypeList()));
        connect(this, SIGNAL(onSendHideTypeList()), kinds, SLOT(onHideTypeList()));
    }
    if (kindsOn)
        connect(kinds, &KivTypeList::onSendCurrentType, this, &MainWindow::onSetTypeListState);
    if (listOn) {
        connect(this, &MainWindow::onSendFileList, list, &KivFileListItem::onReceiveFileList);
        connect(this, &MainWindow::onSendStopItemThread, list, &KivFileListItem::onSendThreadStop);
        // The list is its own receiver. With the default connection type an emission from another
        // thread is queued to the list's thread, while one from its own thread calls the slot
        // directly.
        connect(list, &KivFileListItem::onSendFinishReadFileTime, list, &KivFileListItem::onFinishReadFileTime);
    }
    if (kindsOn && filterOn)
        connect(kinds, SIGNAL(onSendTypeListSet(int)), filter, SLOT(onUpdateSetData(int)));
    if (listOn && filterOn) {
        // A refresh travels from the list to the filter, and the filter hands its choice back to
        // onSortFile, so neither direction is made without the other.
        connect(list, SIGNAL(onSendRefreshFilter()), filter, SLOT(onUpdateList()));
        connect(filter, &KivFileComboBox::onSendFileTypeFilter, list, &KivFileListItem::onSortFile);
    }
    if (listOn && controlOn) {
        // A double click and the control bar's open request meet in checkFileReady, so a recording
        // is opened the same way from both. The whole group also requires the control bar.
        connect(list, &KivFileListItem::doubleClickedItem, ctrl, &PlayerInterface::checkFileReady);
        connect(list, SIGNAL(onSendPause()), control, SLOT(onSetPause()));
        connect(list, &KivFileListItem::onSendStop, ctrl, &PlayerInterface::onStop);
        connect(list, &KivFileListItem::onSendLogoSet, this, &MainWindow::onShowLogo);
        connect(list, &KivFileListItem::onSetBlockEvent, this, &MainWindow::onBlockEvent);
        connect(ctrl, &PlayerInterface::onSendFileAllDelete, list, &KivFileListItem::onDeleteAllFileAtList);
        // A recording the engine refused is passed over by next and previous.
        connect(ctrl, &PlayerInterface::onSendUnplayable, list, &KivFileListItem::onSetUnplayable);
    }
    // The opposite direction to onSetBlockEvent: there the controller and the list report to the
    // window, here the window tells the list and the control bar.
    if (listOn)
        connect(this, &MainWindow::onSendBlockEvent, list, &KivFileListItem::onBlockEvent);
    connect(this, SIGNAL(onSendBlockEvent(bool)), control, SLOT(onBlockEvent(bool)));
    if (controlOn && listOn) {
        connect(control, &PlayControlView::onCallNextFile, list, &KivFileListItem::onForwardItemSet);
        connect(control, &PlayControlView::onChangePlayFile, list, &KivFileListItem::onChangePlayItem);
    }
    if (controlOn) {
        // For the next or previous recording the controller turns to the control bar, not to the
        // list. The bar reaches the list through onCallNextFile and onChangePlayFile above.
        connect(ctrl, SIGNAL(onSendPlayNextFile()), control, SLOT(onRecvPlayNextFile()));
        connect(ctrl, SIGNAL(onSendPlayPreviusFile()), control, SLOT(onRecvPlayBackFile()));
        connect(ctrl, SIGNAL(onSendSetPlayButton()), control, SLOT(onSetPlayButton()));
    }
    // Qt calls the slots of one signal in the order of their connection, so the title and the
    // control bar have taken the new recording before the window refreshes.
    connect(ctrl, &PlayerInterface::onSetPlayData, this, &MainWindow::onRecvRefresh);
    if (screenOn) {
        connect(ctrl, &PlayerInterface::onInitResizeView, screen, &PlayScreenWindow::onResetView);
        connect(screen, &PlayScreenWindow::sendVideoResize, ctrl, &PlayerInterface::onResizeVideo);
    }
    // Each sub window is judged by its own flag. Those enabled share the controller's slots with
    // the main view and the control bar: sizes go to onResizeVideo and flips to onFlip.
    for (SubPlayerWindow* sub : {ui.subPlayerWindow1, ui.subPlayerWindow2}) {
        if (!sub->isEnabled())
            continue;
        connect(ctrl, &PlayerInterface::onInitResizeView, sub, &SubPlayerWindow::onResetView);
        connect(sub, &SubPlayerWindow::sendVideoResize, ctrl, &PlayerInterface::onResizeVideo);
        connect(sub, &SubPlayerWindow::onChangeView, this, &MainWindow::onChangeSceneView);
        connect(sub, &SubPlayerWindow::onClickedFlip, ctrl, &PlayerInterface::onFlip);
    }
    if (scene->isEnabled()) {
        connect(scene, &SubSceneBackWidget::onSendBlockKeyboardEvent, this, &MainWindow::onBlockKeyboardEvent);
        connect(ctrl, &PlayerInterface::onSendClear, scene, &SubSceneBackWidget::ClearPosition);
    }

    DBG::OutputInfo("[MainWindow]: connect ShortCut Event.");
    // The six shortcuts are created even without a control bar, so the members point to real
    // objects; Space, Left and Right then simply have no receiver.
    spaceShortcut = makeShortcut(this, QKeySequence(Qt::Key_Space));
    if (controlOn)
        connect(spaceShortcut, SIGNAL(activated()), control, SLOT(onClick_bPlay()));
    // Space, Left and Right start disabled and do nothing until they are enabled through their
    // members. Return, Enter and Escape work from the start.
    spaceShortcut->setEnabled(false);
    returnShortcut = makeShortcut(this, QKeySequence(Qt::Key_Return));
    connect(returnShortcut, &QShortcut::activated, this, &MainWindow::onRecvFullScreen);
    // Qt reports the keypad's key as Key_Enter and the main one as Key_Return, so full screen
    // needs a shortcut for each.
    enterShortcut = makeShortcut(this, QKeySequence(Qt::Key_Enter));
    connect(enterShortcut, &QShortcut::activated, this, &MainWindow::onRecvFullScreen);
    leftShortcut = makeShortcut(this, QKeySequence(Qt::Key_Left));
    if (controlOn)
        connect(leftShortcut, SIGNAL(activated()), control, SLOT(onClick_b5sReward()));
    leftShortcut->setEnabled(false);
    rightShortcut = makeShortcut(this, QKeySequence(Qt::Key_Right));
    if (controlOn)
        connect(rightShortcut, SIGNAL(activated()), control, SLOT(onClick_b5sForward()));
    rightShortcut->setEnabled(false);
    escapeShortcut = makeShortcut(this, QKeySequence(Qt::Key_Escape));
    connect(escapeShortcut, &QShortcut::activated, this, &MainWindow::onUnsetFullScreen);

    // As the last connection on this signal it runs after the tool tips, the filter, the kind list
    // and onChangeTextByLanguage have handled the new language.
    connect(this, &MainWindow::onSendChangeLanguage, this, &MainWindow::onChanageSubWidgetText);
}
