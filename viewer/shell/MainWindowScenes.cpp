// Which channel each video surface shows: the canonical order before a
// recording plays, the exchange of the main surface with a floating window,
// the logo page and the map tab.

#include "MainWindow.h"

#include "AppWindowState.h"
#include "DBG.h"
#include "KivFileListItem.h"
#include "MapView.h"
#include "PlayScreenWindow.h"
#include "PlayerInterface.h"
#include "SubPlayerWindow.h"
#include "SubSceneBackWidget.h"
#include "WaitPlayLogo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>

namespace {

const char* const kToolTipSheet
    = "QToolTip {max-width: 100px;border: 0px;font-size: 13px;background-color: rgb(255, 255, 255);}";
constexpr QSize kLargestScene(7680, 4320);

// The floating window whose entry of the channel table is channel, searched
// by name among the window's descendants.
SubPlayerWindow* subShowing(QWidget* window, int channel)
{
    const int* entry = PlayerInterface::viewInfo.screenChannel;
    for (int k : {1, 2})
        if (entry[k] == channel)
            return window->findChild<SubPlayerWindow*>(QStringLiteral("subPlayerWindow%1").arg(k));
    return nullptr;
}

int surfaceIndex(const SubPlayerWindow* sub)
{
    return sub->objectName().endsWith(QLatin1Char('2')) ? 2 : 1;
}

void setSceneTip(QWidget* scene, const char* name)
{
    scene->setToolTip(QCoreApplication::translate("MainWindow", name));
    scene->setToolTipDuration(3000);
    const QString sheet = scene->styleSheet();
    if (!sheet.contains(QLatin1String("QToolTip")))
        scene->setStyleSheet(sheet + QLatin1String(kToolTipSheet));
}

// Once the engine has made the scene widgets native, Qt has given every
// panel beside their ancestors an X window of its own, stacked in the order
// the windows were made rather than the panels' order: the strip of the
// shortcut bar then covers the floating windows and their pictures.  Raising
// each panel in its own order puts the X stacking back in line with it.
void restackPanels(QWidget* central)
{
    const QList<QWidget*> panels = central->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* panel : panels)
        panel->raise();
}

}  // namespace

namespace SceneSwap {

// The main surface and a floating window exchange their scene widgets (and
// with them the pictures the engine draws into them).
void withMain(PlayScreenWindow* main, SubPlayerWindow* sub, int subViewCount, bool hideWhileMoving)
{
    int* entry = PlayerInterface::viewInfo.screenChannel;
    const int k = surfaceIndex(sub);
    std::swap(entry[0], entry[k]);
    QWidget* mainScene = main->sceneWidget;
    QWidget* subScene = sub->sceneWidget;
    const QSize kept = subScene->size();
    mainScene->setMaximumSize(kLargestScene);
    subScene->setMaximumSize(kLargestScene);
    if (hideWhileMoving) {
        mainScene->hide();
        subScene->hide();
    }
    subScene->setParent(main);
    mainScene->setParent(sub->centralWidget);
    mainScene->setMaximumSize(kept);
    main->sceneWidget = subScene;
    sub->sceneWidget = mainScene;
    // The flip button stays above the picture.
    if (sub->bFlip)
        sub->bFlip->raise();
    main->onSetId(entry[0]);
    sub->onSetId(entry[k]);
    main->onResizeView();
    sub->onResizeView(subViewCount);
    mainScene->show();
    subScene->show();
}

void betweenSubs(SubPlayerWindow* a, SubPlayerWindow* b)
{
    int* entry = PlayerInterface::viewInfo.screenChannel;
    std::swap(entry[surfaceIndex(a)], entry[surfaceIndex(b)]);
    QWidget* aScene = a->sceneWidget;
    QWidget* bScene = b->sceneWidget;
    bScene->setParent(a->centralWidget);
    aScene->setParent(b->centralWidget);
    a->sceneWidget = bScene;
    b->sceneWidget = aScene;
    for (SubPlayerWindow* s : {a, b}) {
        if (s->bFlip)
            s->bFlip->raise();
        s->onSetId(entry[surfaceIndex(s)]);
        s->onResizeView(2);
    }
    aScene->show();
    bScene->show();
}

}  // namespace SceneSwap

void MainWindow::onSetPlayWindow()
{
    DBG::OutputDebug("MainWindow::onSetPlayWindow");
    const int* entry = PlayerInterface::viewInfo.screenChannel;
    if (shownViewCount > 0) {
        if (entry[0] != 0)
            if (SubPlayerWindow* sub = subShowing(this, 0))
                SceneSwap::withMain(ui.playScreenView, sub, 2, false);
        if (entry[1] != 1 && entry[2] == 1)
            SceneSwap::betweenSubs(ui.subPlayerWindow1, ui.subPlayerWindow2);
    }
    if (ui.playScreenView->isEnabled()) {
        QWidget* scene = ui.playScreenView->sceneWidget;
        if (ui.playScreenView->initialSceneSize.isValid())
            scene->resize(ui.playScreenView->initialSceneSize);
        playerInterface->setMainScreen(scene);
        setSceneTip(scene, "Front Scene");
    }
    const struct { SubPlayerWindow* sub; void (PlayerInterface::*hand)(QWidget*); const char* tip; } subs[] = {
        {ui.subPlayerWindow1, &PlayerInterface::setSub1Screen, "Rear Scene1"},
        {ui.subPlayerWindow2, &PlayerInterface::setSub2Screen, "Rear Scene2"},
    };
    for (const auto& s : subs) {
        QWidget* scene = s.sub->sceneWidget;
        if (s.sub->initialSceneSize.isValid())
            scene->resize(s.sub->initialSceneSize);
        (playerInterface->*s.hand)(scene);
        setSceneTip(scene, s.tip);
    }
}

void MainWindow::onChangeSceneView(int viewNum)
{
    DBG::OutputDebug("MainWindow::onChangeSceneView");
    onBlockEvent(true);
    const int state = PlayerInterface::playInfo.state;
    if (state == PlayState::Playing || state == PlayState::Paused) {
        emit onSendZoomReset();
        auto* sub = findChild<SubPlayerWindow*>(QStringLiteral("subPlayerWindow%1").arg(viewNum));
        if (sub && sub->sceneWidget && ui.playScreenView->sceneWidget) {
            for (QWidget* scene : {ui.playScreenView->sceneWidget, sub->sceneWidget})
                if (QWidget* parent = scene->parentWidget())
                    scene->setGeometry(0, 0, parent->width(), parent->height());
            SceneSwap::withMain(ui.playScreenView, sub, shownViewCount, true);
        }
        ui.playScreenView->onSetZoom();
        ui.fileList->setFocus();
        const int* entry = PlayerInterface::viewInfo.screenChannel;
        if (entry[1] >= 0 && entry[1] < 3)
            ui.subInfo1->setText(channelNames[entry[1]]);
        if (entry[2] >= 0 && entry[2] < 3)
            ui.subInfo2->setText(channelNames[entry[2]]);
        onBlockKeyboardEvent(false);
    }
    onBlockEvent(false);
}

void MainWindow::onShowLogo(bool fSetLogo)
{
    DBG::OutputDebug("MainWindow::onShowLogo");
    if (fSetLogo) {
        hideChannelWindows();
        ui.stackedWidget->setCurrentWidget(ui.waitPlayLogo);
        QCoreApplication::processEvents();
    } else {
        ui.stackedWidget->setCurrentWidget(ui.playScreenView);
        if (QWidget* central = ui.stackedWidget->parentWidget())
            restackPanels(central);
    }
    resize(windowSize);
}

// Nothing plays: the floating area goes back to what it shows before any
// recording, as onShowPlayWindow(0) left it.  The engine's views keep the
// last picture of a stopped player, so a channel window left shown would
// show the stopped recording.
void MainWindow::hideChannelWindows()
{
    for (QWidget* w : {static_cast<QWidget*>(ui.subPlayerWindow1), static_cast<QWidget*>(ui.subPlayerWindow2),
                       static_cast<QWidget*>(ui.subInfo1), static_cast<QWidget*>(ui.subInfo2)})
        w->hide();
    if (AppWindowState::currentState == AppWindowState::FullScreen)
        ui.subSceneBackWidget->hide();
}

void MainWindow::onRaiseMap()
{
    DBG::OutputDebug("MainWindow::onShowMap");
    ui.bMap->setChecked(true);
    ui.mapView->show();
    ui.mapView->raise();
}
