// The window-state machine: normal, minimised, maximised and full screen,
// stay on top, the layout of the panels on every resize, the hover panels of
// full screen and the blocking of user input.

#include "MainWindow.h"

#include "AppWindowState.h"
#include "DBG.h"
#include "KivFileListItem.h"
#include "KivShortcutTable.h"
#include "LeftSideView.h"
#include "MapView.h"
#include "PlayControlView.h"
#include "PlayScreenWindow.h"
#include "PlayerInterface.h"
#include "RightSideView.h"
#include "SubSceneBackWidget.h"
#include "TopBar.h"
#include "WaitPlayLogo.h"

#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QHoverEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace {

// The position is the parent's for a child panel and the screen's for the window itself, whose
// size here is without its frame.
void setGeometryOf(QWidget* w, const QPoint& at, const QSize& size)
{
    w->move(at);
    w->resize(size);
}

// The window with its frame takes the area: the frame comes off the size.
void placeFramed(QWidget* window, const QPoint& at, const QSize& size)
{
    // move() places the frame's corner while resize() sets the inner area, so the frame's
    // thickness has to be subtracted. With a frame 2 wide and 30 high, an area of 1920x1040 gives
    // an inner size of 1918x1010.
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    window->move(at);
    window->resize(size - frame);
}

}  // namespace

void MainWindow::applyWindowFlags(Qt::WindowFlags flags)
{
    // The toolkit hides a window whose flags change: show it again.
    setWindowFlags(flags);
    show();
}

// Records the positions and sizes that the state changes below go back to. Nothing is recorded in
// full screen, because pos() would then give the full-screen corner and spoil the point the normal
// window returns to.
void MainWindow::onUpdateMonitorSize(bool isPrimaryScreen)
{
    DBG::OutputDebug("MainWindow::onUpdateMonitorSize");
    // A window that has no native handle yet cannot name its screen, so the primary one stands in.
    QScreen* screen = isPrimaryScreen || !windowHandle() ? QGuiApplication::primaryScreen() : windowHandle()->screen();
    if (!screen || AppWindowState::currentState == AppWindowState::FullScreen)
        return;
    normalScreenPoint = pos();
    if (fullScreenSize != screen->size()) {
        fullScreenPoint = screen->geometry().topLeft();
        fullScreenSize = screen->size();
    }
    // The available area leaves out what the desktop keeps for its own bars, so a maximised window
    // does not cover them.
    maximumScreenPoint = screen->availableGeometry().topLeft();
    maximumScreenSize = screen->availableGeometry().size();
}

// Works as a toggle: it enters full screen from another state, and from full screen goes back to
// the state kept in preState. Maximized to FullScreen and back therefore ends in Maximized.
void MainWindow::onRecvFullScreen()
{
    // The pending flag falls at the end of resizeEvent, so a second request is ignored until the
    // window has really changed its size.
    if (!eventsAllowed || layoutSwitchPending)
        return;
    // Must be set before the window changes: resizeEvent would otherwise see full screen with no
    // switch under way and might take it for a window already shrunk back.
    layoutSwitchPending = true;
    topBarShown = rightSideShown = controlBarShown = false;
    emit onSendZoomReset();
    if (AppWindowState::currentState != AppWindowState::FullScreen) {
        DBG::OutputInfo("[MainWindow]: set Full Screen PlayScreenWindow and hide other Windows.");
        AppWindowState::preState = AppWindowState::currentState;
        AppWindowState::currentState = AppWindowState::FullScreen;
#ifdef Q_OS_MACOS
        applyWindowFlags(windowFlags() ^ Qt::WindowFullscreenButtonHint);
#endif
        // Saved while the old layout still stands; both ways out of full screen, leaveFullScreen
        // and resizeEvent, read these values.
        stackPoint = ui.stackedWidget->pos();
        stackSize = ui.stackedWidget->size();
        ui.topBar->hide();
        ui.leftSideView->hide();
        ui.rightSideView->hide();
        ui.controlView->hide();
        // The floating area is of use only when the recording has a second channel to show.
        if (PlayerInterface::viewInfo.channelCount >= 2 && ui.subSceneBackWidget->isEnabled())
            ui.subSceneBackWidget->show();
        else
            ui.subSceneBackWidget->hide();
        showFullScreen();
        qDebug() << "[MainWindow::onRecvFullScreen] fullScreenPoint: " << fullScreenPoint;
        qDebug() << "[MainWindow::onRecvFullScreen] fullScreenSize: " << fullScreenSize;
        // In full screen resizeEvent leaves the stack and the main surface alone, so they are
        // given the whole screen here.
        setGeometryOf(ui.stackedWidget, QPoint(0, 0), fullScreenSize);
        setGeometryOf(ui.playScreenView, QPoint(0, 0), fullScreenSize);
        return;
    }
    leaveFullScreen(AppWindowState::preState);
}

// The way out shared by the toggle, which passes the earlier state, and onUnsetFullScreen, which
// passes Normal.
void MainWindow::leaveFullScreen(int toState)
{
    DBG::OutputInfo("[MainWindow]: unset Full Screen and insert other Windows to main layout.");
    // Set before the window is resized, since resizeEvent picks its layout by currentState and
    // does not lay out the panels for FullScreen.
    AppWindowState::currentState = toState;
    AppWindowState::preState = AppWindowState::FullScreen;
#ifdef Q_OS_MACOS
    applyWindowFlags(windowFlags() | Qt::WindowFullscreenButtonHint);
#endif
    // Also needed on the way to Maximized: that state is the program's own, an ordinary toolkit
    // window sized to the available area.
    showNormal();
    setGeometryOf(ui.stackedWidget, stackPoint, stackSize);
    if (toState == AppWindowState::Maximized) {
        qDebug() << "[MainWindow::onRecvFullScreen] maximumScreenPoint: " << maximumScreenPoint;
        qDebug() << "[MainWindow::onRecvFullScreen] maximumScreenSize: " << maximumScreenSize;
        placeFramed(this, maximumScreenPoint, maximumScreenSize);
    } else {
        qDebug() << "[MainWindow::onRecvFullScreen] normalScreenPoint: " << normalScreenPoint;
        qDebug() << "[MainWindow::onRecvFullScreen] normalScreenSize: " << normalScreenSize;
        setGeometryOf(this, normalScreenPoint, normalScreenSize);
    }
    // A panel that has been disabled stays hidden.
    for (QWidget* w : {static_cast<QWidget*>(ui.topBar), static_cast<QWidget*>(ui.leftSideView),
                       static_cast<QWidget*>(ui.rightSideView), static_cast<QWidget*>(ui.controlView),
                       static_cast<QWidget*>(ui.subSceneBackWidget)})
        if (w->isEnabled())
            w->show();
}

// Ends in Normal even when full screen was entered from Maximized, unlike the toggle. Outside full
// screen it only resets the hover flags and the zoom.
void MainWindow::onUnsetFullScreen()
{
    if (!eventsAllowed)
        return;
    topBarShown = rightSideShown = controlBarShown = false;
    emit onSendZoomReset();
    if (AppWindowState::currentState == AppWindowState::FullScreen)
        leaveFullScreen(AppWindowState::Normal);
}

// Switches between Normal and Maximized; from full screen it leads to Normal, and while minimised
// it does nothing.
void MainWindow::onShowMaximized()
{
    if (!eventsAllowed)
        return;
    switch (AppWindowState::currentState) {
    case AppWindowState::Normal:
        AppWindowState::preState = AppWindowState::Normal;
        AppWindowState::currentState = AppWindowState::Maximized;
        placeFramed(this, maximumScreenPoint, maximumScreenSize);
        break;
    case AppWindowState::Maximized:
        AppWindowState::preState = AppWindowState::Maximized;
        AppWindowState::currentState = AppWindowState::Normal;
        setGeometryOf(this, normalScreenPoint, normalScreenSize);
        break;
    case AppWindowState::FullScreen:
        onUnsetFullScreen();
        break;
    default:
        break;
    }
    qDebug() << "AppWindowState::currentState: " << AppWindowState::currentState
             << " AppWindowState::preState: " << AppWindowState::preState;
}

// The first call minimises and the next one restores. From Maximized the pair (current, previous)
// becomes (Minimized, Maximized), then (Maximized, Minimized).
void MainWindow::onShowMinimized()
{
    if (AppWindowState::currentState == AppWindowState::Minimized) {
        // The record moves before the window does, so changeEvent finds the state already restored
        // and leaves it alone.
        AppWindowState::currentState = AppWindowState::preState;
        AppWindowState::preState = AppWindowState::Minimized;
        switch (AppWindowState::currentState) {
        case AppWindowState::FullScreen:
            showFullScreen();
            setGeometryOf(this, fullScreenPoint, fullScreenSize);
            break;
        case AppWindowState::Maximized:
            showNormal();
            placeFramed(this, maximumScreenPoint, maximumScreenSize);
            break;
        default:
            showNormal();
            setGeometryOf(this, normalScreenPoint, normalScreenSize);
            break;
        }
    } else {
        // Recorded before showMinimized() so that changeEvent does not record the same step a
        // second time.
        AppWindowState::preState = AppWindowState::currentState;
        AppWindowState::currentState = AppWindowState::Minimized;
        showMinimized();
    }
    qDebug() << "onShowMinimized: " << AppWindowState::currentState << AppWindowState::preState;
}

// Keeps the record in step when the desktop, rather than onShowMinimized, minimises or restores
// the window.
void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    if (windowState() & Qt::WindowMinimized) {
        // Without this test a minimise already recorded would put Minimized into preState too, and
        // the state to return to would be lost.
        if (AppWindowState::currentState != AppWindowState::Minimized) {
            AppWindowState::preState = AppWindowState::currentState;
            AppWindowState::currentState = AppWindowState::Minimized;
        }
    } else if (change->oldState() & Qt::WindowMinimized) {
        // Our own restore button has already moved the record on.
        if (AppWindowState::currentState == AppWindowState::Minimized) {
            AppWindowState::currentState = AppWindowState::preState;
            AppWindowState::preState = AppWindowState::Minimized;
        }
    }
}

// alwaysOnTop holds 0 or 1 and chooses the direction; the signal lets the interface follow before
// the flags are applied.
void MainWindow::onFixedTopScreen()
{
    Qt::WindowFlags flags = windowFlags();
    if (alwaysOnTop == 0) {
        alwaysOnTop = 1;
        emit onSendAlwaysTopUiChange(1);
        flags |= Qt::WindowStaysOnTopHint;
    } else {
        alwaysOnTop = 0;
        emit onSendAlwaysTopUiChange(0);
        flags ^= Qt::WindowStaysOnTopHint;
    }
    applyWindowFlags(flags);
}

// The order matters: the stack is sized first, and the logo page, the main surface and the control
// bar take their sizes from it. With a 1280x800 window, a left panel 300 wide, a top bar of 40 and
// a control bar of 60, the stack is 980x700 and the logo page 972x692.
void MainWindow::layoutPanels()
{
    const int W = width();
    const int H = height();
    ui.topBar->resize(W, ui.topBar->height());
    ui.stackedWidget->resize(W - ui.leftSideView->width(), H - ui.topBar->height() - ui.controlView->height());
    ui.waitPlayLogo->resize(ui.stackedWidget->width() - 8, ui.stackedWidget->height() - 8);
    ui.playScreenView->resize(ui.waitPlayLogo->size());
    // The floating area takes its largest allowed size and sits 4 pixels from the right edge.
    const QSize most = ui.subSceneBackWidget->maximumSize();
    ui.subSceneBackWidget->resize(most);
    ui.subSceneBackWidget->move(W - most.width() - 4, ui.subSceneOriginY);
    ui.controlView->move(0, H - ui.controlView->height());
    ui.controlView->resize(ui.stackedWidget->width(), ui.controlView->height());
    // Despite its name, this panel is placed against the window's right edge, as is rightSideView.
    ui.leftSideView->move(W - ui.leftSideView->width(), ui.leftSideView->y());
    ui.rightSideView->move(W - ui.rightSideView->width(), ui.rightSideOrigin.y());
    ui.rightSideView->resize(ui.rightSideView->width(), H - ui.topBar->height() - ui.leftSideView->height());
    ui.rightSideView->raise();
    // The list gets the height left over by the bars, the floating area and its own offset, less a
    // margin of 10.
    ui.fileList->resize(ui.fileList->width(), H - ui.topBar->height() - ui.shortcutTable->height()
                                                  - ui.subSceneBackWidget->height() - ui.fileList->y() - 10);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    const int W = width();
    const int H = height();
    // While the last recorded size has a zero side, nothing is laid out and the new size is just
    // stored.
    if (windowSize.width() != 0 && windowSize.height() != 0) {
        const int state = AppWindowState::currentState;
        const int pre = AppWindowState::preState;
        // Catches a window that has shrunk while the record still says full screen, with no switch
        // of our own under way.
        if (state == AppWindowState::FullScreen && (pre == AppWindowState::Normal || pre == AppWindowState::Maximized)
            && !layoutSwitchPending) {
            layoutSwitchPending = true;
            bool restored = false;
            // In full screen the bar was last given the window's full width, so a wider bar means
            // the window has narrowed. A bar of 1920 over a window of 1280 is taken as a return to
            // Normal.
            if (ui.topBar->width() > W) {
                AppWindowState::currentState = AppWindowState::Normal;
                setGeometryOf(ui.stackedWidget, stackPoint, stackSize);
                restored = true;
            } else if (H < maximumScreenSize.height()) {
                // The width has not shrunk but the height is below the available area, as with a
                // framed window: 1010 against 1040 is taken as Maximized.
                AppWindowState::currentState = AppWindowState::Maximized;
                setGeometryOf(ui.stackedWidget, maximumScreenPoint, maximumScreenSize);
                restored = true;
            }
            if (restored) {
                layoutPanels();
                for (QWidget* w : {static_cast<QWidget*>(ui.topBar), static_cast<QWidget*>(ui.leftSideView),
                                   static_cast<QWidget*>(ui.waitPlayLogo), static_cast<QWidget*>(ui.rightSideView),
                                   static_cast<QWidget*>(ui.subSceneBackWidget),
                                   static_cast<QWidget*>(ui.controlView)})
                    if (w->isEnabled())
                        w->show();
                topBarShown = rightSideShown = controlBarShown = false;
                emit onSendZoomReset();
            }
        }
        // Read again rather than taken from the local copy, because the block above may have
        // changed it.
        switch (AppWindowState::currentState) {
        case AppWindowState::FullScreen:
            ui.topBar->resize(W, ui.topBar->height());
            ui.subSceneBackWidget->move(10, 40);
            break;
        case AppWindowState::Normal:
            // Recorded in this state alone, so the larger sizes never replace the one a normal
            // window returns to.
            normalScreenSize = QSize(W, H);
            layoutPanels();
            break;
        case AppWindowState::Maximized:
            layoutPanels();
            break;
        default:
            break;
        }
        resizeMapView();
    }
    windowSize = QSize(W, H);
    // Cleared last, so a full-screen request arriving during the layout is still refused.
    layoutSwitchPending = false;
}

// In full screen the map may reach down to 10 pixels above the window's bottom; otherwise it also
// leaves room for the bars and the floating area. With a height of 1080 and the map at y 40, full
// screen gives 1030.
void MainWindow::resizeMapView()
{
    MapView* map = ui.mapView;
    const int H = height();
    const int h = AppWindowState::currentState == AppWindowState::FullScreen
        ? H - map->y() - 10
        : H - ui.topBar->height() - ui.shortcutTable->height() - ui.subSceneBackWidget->height() - map->y() - 10;
    map->resize(map->width(), h);
    map->resizeUi();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    setMouseTracking(true);
    // Hover events reach the filter only for a widget that asks for them.
    setAttribute(Qt::WA_Hover, true);
    // The window filters its own events. It can be shown many times, for instance after each
    // change of flags, and removing first leaves one registration.
    removeEventFilter(this);
    installEventFilter(this);
    DBG::OutputInfo("[MainWindow] Show Event call");
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove))
        mouseHover(static_cast<QHoverEvent*>(event));
    // Hover events are only observed here, not consumed; the base class decides the result.
    return QMainWindow::eventFilter(watched, event);
}

// In full screen the panels are hidden, and a pointer in the strip along an edge brings up the
// panel belonging there.
void MainWindow::mouseHover(QHoverEvent* event)
{
    if (AppWindowState::currentState != AppWindowState::FullScreen)
        return;
    const int x = qRound(event->posF().x());
    const int y = qRound(event->posF().y());
    const int W = width();
    const int H = height();
    const int wR = ui.rightSideView->width();
    const int hT = ui.topBar->height();
    const int hC = ui.controlView->height();
    const bool top = -1 <= y && y < hT;
    // The strip is as wide as the panel and runs slightly past the edge: with a width of 1920 and
    // a panel of 300, x from 1621 to 1929 counts.
    const bool right = W - wR < x && x < W + 10;
    const bool bottom = H - hC < y && y < H + 10;
    QWidget* stack = ui.stackedWidget;
    // panelShown lets one panel open at a time. In a corner the top bar wins over the side panel,
    // and that over the control bar.
    if (top && !panelShown && !topBarShown) {
        panelShown = topBarShown = true;
        // The picture goes to the bottom of the stacking, so the panel appears over it and the
        // picture keeps its size.
        stack->lower();
        ui.topBar->show();
        ui.topBar->raise();
    } else if (right && !panelShown && !rightSideShown) {
        panelShown = rightSideShown = true;
        // The panel is placed against the stack just before it shows, as resizeEvent does not
        // place it in full screen.
        ui.rightSideView->move(stack->x() + stack->width() - wR, stack->y());
        ui.rightSideView->resize(wR, stack->height());
        ui.fileList->resize(ui.fileList->width(), stack->height() - ui.fileList->y());
        stack->lower();
        ui.rightSideView->show();
        ui.rightSideView->raise();
    } else if (bottom && !panelShown && !controlBarShown) {
        panelShown = controlBarShown = true;
        // Laid over the picture's lower edge: a stack 1080 high at y 0 and a bar of 60 put it at y
        // 1020.
        ui.controlView->move(stack->x(), stack->y() + stack->height() - hC);
        ui.controlView->resize(stack->width(), hC);
        stack->lower();
        ui.controlView->show();
        ui.controlView->raise();
    } else if (!top && !right && !bottom) {
        // Reached once the pointer is clear of all three strips. Moving straight from one strip
        // into another keeps the first panel open.
        panelShown = false;
        if (topBarShown)
            ui.topBar->hide();
        if (controlBarShown)
            ui.controlView->hide();
        if (rightSideShown)
            ui.rightSideView->hide();
        topBarShown = controlBarShown = rightSideShown = false;
    }
}

// The block is a flag, not a count: one release ends it however many blocks came before.
void MainWindow::onBlockEvent(bool isBlock)
{
    QShortcut* shortcuts[] = {spaceShortcut, returnShortcut, enterShortcut, leftShortcut, rightShortcut, escapeShortcut};
    if (isBlock) {
        DBG::OutputDebug("------------------------- block! -------------------------");
        qDebug() << "------------------------- block! -------------------------";
        emit onSendBlockEvent(true);
        // Full-screen and maximise requests check this flag and return while it is false.
        eventsAllowed = false;
    } else {
        emit onSendBlockEvent(false);
    }
    // The bar's own signals are silenced, so its buttons have no effect through them although the
    // bar does not look disabled.
    ui.topBar->blockSignals(isBlock);
    ui.shortcutTable->setEnabled(!isBlock);
    for (QShortcut* s : shortcuts)
        if (s)
            s->setEnabled(!isBlock);
    if (!isBlock) {
        // Raised last, so a request arriving while the controls are being enabled is still
        // refused.
        eventsAllowed = true;
        DBG::OutputDebug("------------------------- work! -------------------------");
    }
}

// Covers Return, Enter and Escape and leaves the space and arrow shortcuts as they are. A later
// onBlockEvent(false) enables these three again as well.
void MainWindow::onBlockKeyboardEvent(bool isBlock)
{
    DBG::OutputDebug("MainWindow::onBlockKeyboardEvent");
    for (QShortcut* s : {returnShortcut, enterShortcut, escapeShortcut})
        if (s)
            s->setEnabled(!isBlock);
}
