// The surfaces, the chart and the map view around a real recording, played
// by the controller with real libvlc on a private X server and wired as
// the main window wires them.  The recording has three channels (the top
// third of channel 0, 1, 2 is red, lime, blue) and a telemetry track that
// drives once round a circle with known G values, so a screenshot tells
// which channel each surface shows, where the route and the marker must
// be, and what the chart must draw.  Mouse input goes through the X server
// (xdotool), as a user's would.  Screenshots are kept in $HMX_SHOT_DIR when
// it is set.

#include "ChartView.h"
#include "ControllerTestSupport.h"
#include "MapView.h"
#include "PlayScreenWindow.h"
#include "PlayerInterface.h"
#include "SettingInfo.h"
#include "SubPlayerWindow.h"
#include "SubSceneBackWidget.h"
#include "TelemetryFixture.h"
#include "VLCComponent.h"
#include "ViewerTestEnv.h"
#include "WaitPlayLogo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

namespace {

using ControllerTestSupport::waitUntil;

// ------------------------------------------------------------ the recording

constexpr int kFrames = 60;  // 12 s
constexpr double kCentreLat = 37.55;
constexpr double kCentreLng = 126.98;
constexpr double kRadius = 0.01;  // degrees of latitude

double angleOf(int k)
{
    return 2 * M_PI * k / kFrames;
}

// Frame k: on a circle, round on the map (the longitude step is widened by
// 1 / cos(latitude)), with G values that tell the frame.
std::pair<double, double> routePoint(int k)
{
    const double a = angleOf(k);
    return {kCentreLat + kRadius * std::sin(a),
            kCentreLng + kRadius * std::cos(a) / std::cos(kCentreLat * M_PI / 180)};
}

float nmea(double degrees)
{
    const double whole = std::floor(degrees);
    return float(whole * 100 + (degrees - whole) * 60);
}

telemetry::Sample circleSample(int k)
{
    telemetry::Sample s;
    const double a = angleOf(k);
    s.gx = float(1.5 * std::sin(a));
    s.gy = float(-1.5 * std::cos(a));
    s.gz = float(1.0 - k / double(kFrames));
    s.flags = 1u | 1u << 2;  // north, east
    s.speed = float(20 + k);
    const auto [lat, lng] = routePoint(k);
    s.lat = nmea(lat);
    s.lng = nmea(lng);
    return s;
}

QString circleRecording()
{
    static QString path;
    if (!path.isEmpty())
        return path;
    const QString file = QDir::tempPath() + QStringLiteral("/circle3.mp4");
    telemetry::Recipe recipe;
    recipe.videoTracks = 3;
    recipe.frames = kFrames;
    recipe.record = [](int k, std::size_t size) { return telemetry::RecordBytes(circleSample(k), size); };
    const std::string error = telemetry::MakeCameraMp4(file.toStdString(), recipe);
    if (!error.empty()) {
        ADD_FAILURE() << error;
        return QString();
    }
    path = file;
    return path;
}

// ------------------------------------------------------------ the screen

QImage screenshot(const QString& name)
{
    QCoreApplication::processEvents();
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage shot = screen ? screen->grabWindow(0).toImage() : QImage();
    const QString dir = qEnvironmentVariable("HMX_SHOT_DIR");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        shot.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    return shot;
}

enum class Colour { Red, Lime, Blue, Other };

const char* colourName(Colour c)
{
    static const char* names[] = {"red", "lime", "blue", "other"};
    return names[int(c)];
}

// What most of an area shows: one of the three channel colours or other.
Colour dominant(const QImage& shot, const QRect& area)
{
    int counts[4] = {};
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); y += 2)
        for (int x = inside.left(); x <= inside.right(); x += 2) {
            const QRgb p = shot.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            if (r > 170 && g < 90 && b < 90)
                ++counts[int(Colour::Red)];
            else if (g > 170 && r < 90 && b < 90)
                ++counts[int(Colour::Lime)];
            else if (b > 170 && r < 90 && g < 90)
                ++counts[int(Colour::Blue)];
            else
                ++counts[int(Colour::Other)];
        }
    const int total = counts[0] + counts[1] + counts[2] + counts[3];
    for (Colour c : {Colour::Red, Colour::Lime, Colour::Blue})
        if (total > 0 && counts[int(c)] * 10 >= total * 8)
            return c;
    return Colour::Other;
}

// A band of a widget, as fractions of its height, in screen coordinates.
QRect band(const QWidget* w, double top, double bottom)
{
    const QPoint origin = w->mapToGlobal(QPoint(0, 0));
    return QRect(origin.x() + w->width() / 4, origin.y() + int(w->height() * top), w->width() / 2,
                 std::max(2, int(w->height() * (bottom - top))));
}

// Pixels of `colour` (within a small tolerance) in a square around p.
int pixelsNear(const QImage& shot, QPoint p, int radius, QRgb colour)
{
    int n = 0;
    for (int y = p.y() - radius; y <= p.y() + radius; ++y)
        for (int x = p.x() - radius; x <= p.x() + radius; ++x) {
            if (!shot.rect().contains(x, y))
                continue;
            const QRgb q = shot.pixel(x, y);
            if (std::abs(qRed(q) - qRed(colour)) < 40 && std::abs(qGreen(q) - qGreen(colour)) < 40
                && std::abs(qBlue(q) - qBlue(colour)) < 40)
                ++n;
        }
    return n;
}

// Mouse input through the X server, as a user's.
void xdotool(const QStringList& args)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    waitUntil([&tool] { return tool.state() == QProcess::NotRunning; }, 5000);
    waitUntil([] { return false; }, 100);
}

void pointerTo(QPoint global)
{
    xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

// ------------------------------------------------------------ the fixture

// One window with one controller for the whole suite, as the program has:
// the engine is one per process and gives each player its X window once,
// so surfaces made again for a later test would never get a picture (the
// players would draw into the first test's windows, which are gone).  Each
// test starts with nothing playing and every scene widget back in its own
// surface.
class OnScreen : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ControllerTestSupport::resetShared();
        MapView::mapData.clear();
        SettingInfo::programSetting->setValue(QString::fromLatin1(MapView::kTileUrlSetting), QString());

        window = new QWidget;
        window->setWindowTitle(QStringLiteral("surfaces"));
        window->setGeometry(0, 0, 1180, 660);
        window->setStyleSheet(QStringLiteral("background: #303030;"));
        // The video stack: the logo page while nothing plays, the main
        // surface while a recording does.
        stack = new QStackedWidget(window);
        stack->setGeometry(10, 10, 480, 270);
        logo = new WaitPlayLogo(stack);
        surface = new PlayScreenWindow(stack);
        stack->addWidget(logo);
        stack->addWidget(surface);
        stack->setCurrentIndex(kLogoPage);
        back = new SubSceneBackWidget(window);
        back->setGeometry(500, 10, 220, 250);
        for (int i = 0; i < 2; ++i) {
            subs[i] = new SubPlayerWindow(back);
            subs[i]->setObjectName(QStringLiteral("subPlayerWindow%1").arg(i + 1));
            subs[i]->setMinimumSize(199, 112);
            subs[i]->setMaximumSize(199, 112);
            subs[i]->setGeometry(10, 10 + 122 * i, 199, 112);
        }
        chart = new ChartView(window);
        chart->setGeometry(10, 290, 480, 90);
        chart->setStyleSheet(QStringLiteral("background: #232427;"));
        map = new MapView(window);
        map->setGeometry(740, 10, 393, 296);
        window->show();
        windowId = window->winId();
        if (!QTest::qWaitForWindowExposed(window))
            ADD_FAILURE() << "the window was not shown";

        scenes[0] = surface->sceneWidget;
        sceneGeometry[0] = QRect(QPoint(0, 0), surface->size());
        for (int i = 0; i < 2; ++i) {
            scenes[i + 1] = subs[i]->sceneWidget;
            sceneGeometry[i + 1] = subs[i]->sceneWidget->geometry();
        }
        ctrl = new PlayerInterface(window);
        wire();
    }

    static void TearDownTestSuite()
    {
        delete ctrl;
        ctrl = nullptr;
        delete window;
        window = nullptr;
        SettingInfo::programSetting->remove(QString::fromLatin1(MapView::kTileUrlSetting));
        ControllerTestSupport::resetShared();
        MapView::mapData.clear();
    }

    void SetUp() override
    {
        ASSERT_NE(window, nullptr);
        ViewerTestEnv::clearLog();
        swaps = 0;
    }

    void TearDown() override
    {
        const int state = PlayerInterface::playInfo.state;
        if (state == PlayState::Playing || state == PlayState::Paused) {
            ctrl->onClickStop(true);
            VLCComponent::waitForStopped();
        }
        waitUntil([] { return false; }, 300);
        restoreScenes();
        ControllerTestSupport::resetShared();
        MapView::mapData.clear();
    }

    // Every scene widget back in the surface it was made in, at its first
    // geometry: the players keep drawing into the widgets they were given.
    static void restoreScenes()
    {
        QWidget* owners[] = {surface, subs[0]->centralWidget, subs[1]->centralWidget};
        for (int i = 0; i < 3; ++i) {
            scenes[i]->setParent(owners[i]);
            scenes[i]->setGeometry(sceneGeometry[i]);
            scenes[i]->show();
        }
        surface->sceneWidget = scenes[0];
        subs[0]->sceneWidget = scenes[1];
        subs[1]->sceneWidget = scenes[2];
        for (SubPlayerWindow* sub : subs)
            sub->bFlip->raise();
        surface->onResetZoom();
        surface->onSetZoom();
    }

    // The connections the main window makes between these panels.
    static void wire()
    {
        PlayerInterface* c = ctrl;
        QObject::connect(c, &PlayerInterface::onSendShowWindow, c, [](int) {
            const int* channel = PlayerInterface::viewInfo.screenChannel;
            surface->onSetId(channel[0]);
            subs[0]->onSetId(channel[1]);
            subs[1]->onSetId(channel[2]);
            surface->sceneWidget->resize(surface->initialSceneSize);
            surface->onResizeView();
            ctrl->setMainScreen(surface->sceneWidget);
            ctrl->setSub1Screen(subs[0]->sceneWidget);
            ctrl->setSub2Screen(subs[1]->sceneWidget);
        });
        // As MainWindow::onShowLogo: the page changes at once, inside the
        // engine's stop.
        QObject::connect(c, &PlayerInterface::onSendLogoSet, stack, [](bool showLogo) {
            stack->setCurrentIndex(showLogo ? kLogoPage : kVideoPage);
            QCoreApplication::processEvents();
        });
        QObject::connect(c, &PlayerInterface::onInitResizeView, surface, &PlayScreenWindow::onResetView);
        QObject::connect(c, &PlayerInterface::onTimeout_1s, surface, &PlayScreenWindow::onSetZoom);
        QObject::connect(c, &PlayerInterface::onSendZoomReset, surface, &PlayScreenWindow::onResetZoom);
        for (SubPlayerWindow* sub : subs) {
            QObject::connect(c, &PlayerInterface::onInitResizeView, sub, &SubPlayerWindow::onResetView);
            QObject::connect(sub, &SubPlayerWindow::onChangeView, c, [](int n) { swapWithMain(n); });
        }
        QObject::connect(c, &PlayerInterface::onSetTextData, chart, &ChartView::onloadChart);
        QObject::connect(c, &PlayerInterface::onSetTextData, map, &MapView::onLoadMap);
        QObject::connect(c, &PlayerInterface::onTimeout_500ms, map, &MapView::onUpdateMap);
        QObject::connect(c, &PlayerInterface::onTimeout_500ms, chart, &ChartView::onUpdateChart);
        QObject::connect(c, &PlayerInterface::onSendClear, map, &MapView::onClearData);
        QObject::connect(c, &PlayerInterface::onSendClear, chart, &ChartView::onClearData);
        QObject::connect(c, &PlayerInterface::onSendClear, back, &SubSceneBackWidget::ClearPosition);
    }

    // What the main window does on a floating window's swap request.
    static void swapWithMain(int n)
    {
        const int state = PlayerInterface::playInfo.state;
        if (state == PlayState::Ready || state == PlayState::Idle)
            return;
        ++swaps;
        SubPlayerWindow* sub = subs[n - 1];
        surface->onResetZoom();
        QWidget* mainScene = surface->sceneWidget;
        QWidget* subScene = sub->sceneWidget;
        const QRect mainGeometry = mainScene->geometry();
        const QRect subGeometry = subScene->geometry();
        mainScene->setParent(sub->centralWidget);
        subScene->setParent(surface);
        mainScene->setGeometry(subGeometry);
        subScene->setGeometry(mainGeometry);
        surface->sceneWidget = subScene;
        sub->sceneWidget = mainScene;
        int* channel = PlayerInterface::viewInfo.screenChannel;
        std::swap(channel[0], channel[n]);
        surface->onSetId(channel[0]);
        sub->onSetId(channel[n]);
        surface->onResizeView();
        sub->onResizeView(PlayerInterface::viewInfo.channelCount);
        mainScene->show();
        subScene->show();
        sub->bFlip->raise();
        surface->onSetZoom();
    }

    bool playCircle()
    {
        const QString path = circleRecording();
        if (path.isEmpty())
            return false;
        PlayerInterface::playInfo.fileInfo = ControllerTestSupport::recordFor(path);
        ctrl->checkFileReady();
        return waitUntil([] { return PlayerInterface::playInfo.state == PlayState::Playing; }, 15000);
    }

    // The surfaces' colours, asked for until they show `want`.
    std::vector<std::string> waitChannels(const std::vector<Colour>& want, const QString& name,
                                          int timeoutMs = 6000)
    {
        std::vector<std::string> got;
        std::vector<std::string> wanted;
        for (Colour c : want)
            wanted.push_back(colourName(c));
        QElapsedTimer clock;
        clock.start();
        do {
            waitUntil([] { return false; }, 150);
            const QImage shot = screenshot(name);
            const QWidget* widgets[] = {surface, subs[0]->sceneWidget, subs[1]->sceneWidget};
            got.clear();
            for (std::size_t i = 0; i < want.size(); ++i)
                got.push_back(colourName(dominant(shot, band(widgets[i], 1.0 / 12, 0.25))));
        } while (got != wanted && clock.elapsed() < timeoutMs);
        return got;
    }

    QVariant evalPage(const QString& script)
    {
        auto result = std::make_shared<QVariant>();
        auto done = std::make_shared<bool>(false);
        map->webEngineView->page()->runJavaScript(script, [result, done](const QVariant& v) {
            *result = v;
            *done = true;
        });
        waitUntil([done] { return *done; }, 5000);
        return *result;
    }

    static constexpr int kLogoPage = 0;
    static constexpr int kVideoPage = 1;

    static QWidget* window;
    static QStackedWidget* stack;
    static WaitPlayLogo* logo;
    static PlayScreenWindow* surface;
    static SubSceneBackWidget* back;
    static SubPlayerWindow* subs[2];
    static ChartView* chart;
    static MapView* map;
    static PlayerInterface* ctrl;
    // The scene widgets as the surfaces made them: main, first, second.
    static QWidget* scenes[3];
    static QRect sceneGeometry[3];
    static int swaps;
    // The window's X window when it was first shown.
    static WId windowId;
};

QWidget* OnScreen::window = nullptr;
QStackedWidget* OnScreen::stack = nullptr;
WaitPlayLogo* OnScreen::logo = nullptr;
PlayScreenWindow* OnScreen::surface = nullptr;
SubSceneBackWidget* OnScreen::back = nullptr;
SubPlayerWindow* OnScreen::subs[2] = {};
ChartView* OnScreen::chart = nullptr;
MapView* OnScreen::map = nullptr;
PlayerInterface* OnScreen::ctrl = nullptr;
QWidget* OnScreen::scenes[3] = {};
QRect OnScreen::sceneGeometry[3];
int OnScreen::swaps = 0;
WId OnScreen::windowId = 0;

const std::vector<Colour> kInOrder = {Colour::Red, Colour::Lime, Colour::Blue};

std::vector<std::string> names(const std::vector<Colour>& colours)
{
    std::vector<std::string> out;
    for (Colour c : colours)
        out.push_back(colourName(c));
    return out;
}

// Pixels of `colour`, each component within `tolerance`, inside an area.
int pixelsIn(const QImage& shot, const QRect& area, QRgb colour, int tolerance)
{
    const QRect inside = area.intersected(shot.rect());
    int n = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb q = shot.pixel(x, y);
            if (std::abs(qRed(q) - qRed(colour)) <= tolerance && std::abs(qGreen(q) - qGreen(colour)) <= tolerance
                && std::abs(qBlue(q) - qBlue(colour)) <= tolerance)
                ++n;
        }
    return n;
}

// The video stack shows the logo page before anything plays and again once
// playback stops, and the main surface's picture while a recording plays.
TEST_F(OnScreen, LogoPageWhileNothingPlays)
{
    const QRgb logoColour = qRgb(0x4c, 0xde, 0xb2);
    const QRect stackArea(stack->mapToGlobal(QPoint(0, 0)), stack->size());
    auto logoPixels = [&](const QString& name) { return pixelsIn(screenshot(name), stackArea, logoColour, 8); };

    EXPECT_EQ(stack->currentIndex(), kLogoPage);
    const int before = logoPixels(QStringLiteral("logo_before"));
    EXPECT_GT(before, 500) << "the logo before anything plays";

    ASSERT_TRUE(playCircle());
    EXPECT_EQ(stack->currentIndex(), kVideoPage);
    EXPECT_EQ(waitChannels(kInOrder, QStringLiteral("logo_playing")), names(kInOrder));
    // The test picture has a few pixels of the logo's colour.
    EXPECT_LT(logoPixels(QStringLiteral("logo_playing")), before / 10) << "the picture, not the logo, while playing";

    ctrl->onClickStop(true);
    ASSERT_TRUE(VLCComponent::waitForStopped());
    EXPECT_TRUE(waitUntil([] { return stack->currentIndex() == kLogoPage; }, 3000));
    EXPECT_TRUE(waitUntil([&] { return logoPixels(QStringLiteral("logo_after")) > before * 9 / 10; }, 3000))
        << "the logo again once playback stopped";
}

// Zoom and pan change what part of the main picture shows, a click on a
// floating window swaps its channel with the main surface's, and through
// all of it each surface keeps showing a whole channel of its own.
TEST_F(OnScreen, ZoomPanAndSwapKeepEachChannelsPicture)
{
    ASSERT_TRUE(playCircle());
    EXPECT_EQ(waitChannels(kInOrder, QStringLiteral("surfaces_start")), names(kInOrder));
    // At fit the middle of the main picture is not the red top third.
    const QImage fit = screenshot(QStringLiteral("surfaces_fit"));
    EXPECT_NE(dominant(fit, band(surface, 0.5, 0.6)), Colour::Red);

    // Two wheel steps up at the top middle: 2x, then 4x, anchored there.
    surface->onSetZoom();
    const QPoint topMiddle = surface->mapToGlobal(QPoint(surface->width() / 2, 0));
    pointerTo(topMiddle + QPoint(0, 1));
    xdotool({QStringLiteral("click"), QStringLiteral("4")});
    EXPECT_EQ(surface->zoomLevel, PlayScreenWindow::Zoom2x);
    EXPECT_EQ(surface->sceneWidget->geometry(), QRect(-240, -1, 960, 540));
    auto redAtMiddle = [this](const QString& name) {
        return waitUntil(
            [&] { return dominant(screenshot(name), band(surface, 0.5, 0.6)) == Colour::Red; }, 4000);
    };
    EXPECT_TRUE(redAtMiddle(QStringLiteral("surfaces_zoom2x"))) << "the top third fills two thirds of the surface";
    EXPECT_EQ(waitChannels(kInOrder, QStringLiteral("surfaces_zoom2x_channels")), names(kInOrder));

    // Pan: drag the picture up by a third of the surface.
    const QPoint from = surface->mapToGlobal(QPoint(240, 200));
    pointerTo(from);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    EXPECT_TRUE(surface->dragging);
    pointerTo(from - QPoint(0, 45));
    pointerTo(from - QPoint(0, 90));
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    EXPECT_FALSE(surface->dragging);
    EXPECT_EQ(surface->sceneWidget->pos(), QPoint(-240, -91));
    EXPECT_TRUE(waitUntil(
        [this] { return dominant(screenshot(QStringLiteral("surfaces_pan")), band(surface, 0.5, 0.6)) != Colour::Red; },
        4000))
        << "the picture moved up: its middle shows there now";
    EXPECT_EQ(waitChannels(kInOrder, QStringLiteral("surfaces_pan_channels")), names(kInOrder));

    // A click on the first floating window's picture swaps it with the
    // main surface (the zoom goes back to fit).
    const QPoint sub1 = subs[0]->mapToGlobal(QPoint(60, 60));
    pointerTo(sub1);
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    ASSERT_EQ(swaps, 1);
    EXPECT_EQ(surface->zoomLevel, PlayScreenWindow::ZoomFit);
    EXPECT_EQ(surface->channelId, 1);
    EXPECT_EQ(subs[0]->channelId, 0);
    EXPECT_EQ(surface->sceneWidget->geometry(), QRect(0, 0, 480, 270));
    const std::vector<Colour> swapped = {Colour::Lime, Colour::Red, Colour::Blue};
    EXPECT_EQ(waitChannels(swapped, QStringLiteral("surfaces_swapped")), names(swapped));

    // The second window, then the first again.
    pointerTo(subs[1]->mapToGlobal(QPoint(60, 60)));
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    const std::vector<Colour> again = {Colour::Blue, Colour::Red, Colour::Lime};
    EXPECT_EQ(waitChannels(again, QStringLiteral("surfaces_swapped_again")), names(again));
    EXPECT_EQ(PlayerInterface::viewInfo.screenChannel[0], 2);
    EXPECT_EQ(PlayerInterface::viewInfo.screenChannel[1], 0);
    EXPECT_EQ(PlayerInterface::viewInfo.screenChannel[2], 1);

    // Zoom on the swapped-in scene keeps its channel too.
    surface->onSetZoom();
    pointerTo(topMiddle + QPoint(0, 1));
    xdotool({QStringLiteral("click"), QStringLiteral("4")});
    EXPECT_EQ(surface->zoomLevel, PlayScreenWindow::Zoom2x);
    EXPECT_EQ(waitChannels(again, QStringLiteral("surfaces_swapped_zoom")), names(again));
}

// The map shows the whole route as a line and the marker where the sample
// of the play position is; the chart draws the three curves and its marker
// and values follow the play position.
TEST_F(OnScreen, MapAndChartFollowThePlayPosition)
{
    ASSERT_TRUE(playCircle());
    ASSERT_TRUE(waitUntil([this] { return map->pageState() == MapView::PageState::Loaded; }, 20000));
    EXPECT_TRUE(map->mapLoaded);
    EXPECT_EQ(MapView::mapData.size(), std::size_t(kFrames));
    EXPECT_EQ(chart->sampleCount, kFrames);
    // The map's web view came after the show, and the window kept its X
    // window: it was not made anew (unmapped and mapped again) for it.
    EXPECT_EQ(window->winId(), windowId);

    const QSize mapSize = map->webEngineView->size();
    auto checkAt = [&](const char* name) {
        SCOPED_TRACE(name);
        // Paused, so the time stands still; the half-second tick's receivers
        // are called as the tick would.
        ctrl->onPause();
        ASSERT_EQ(PlayerInterface::playInfo.state, PlayState::Paused);
        map->onUpdateMap();
        chart->onUpdateChart();
        const double t = PlayerInterface::playInfo.currentTime;
        const double total = PlayerInterface::playInfo.totalTime;
        const int last = MapView::mapData.back().GetIndex();
        const int c = int(last * t / total);
        ASSERT_GT(c, 0);
        ASSERT_LT(c, last);
        evalPage(QStringLiteral("0"));
        waitUntil([] { return false; }, 300);

        // Where the page draws a latitude and longitude: Web Mercator at
        // the page's zoom, centred on the page's centre.
        const QVariantList view = evalPage(QStringLiteral("[map.getZoom(), map.getCenter().lat, map.getCenter().lng]")).toList();
        ASSERT_EQ(view.size(), 3);
        const double scale = 256 * std::pow(2.0, view.at(0).toDouble());
        auto project = [scale](double lat, double lng) {
            const double phi = lat * M_PI / 180;
            return QPointF(scale * (lng + 180) / 360, scale * (0.5 - std::log(std::tan(M_PI / 4 + phi / 2)) / (2 * M_PI)));
        };
        const QPointF centre = project(view.at(1).toDouble(), view.at(2).toDouble());
        const QPoint origin = map->webEngineView->mapToGlobal(QPoint(0, 0));
        auto onScreen = [&](double lat, double lng) {
            const QPointF p = project(lat, lng) - centre + QPointF(mapSize.width() / 2.0, mapSize.height() / 2.0);
            return origin + p.toPoint();
        };

        const QImage shot = screenshot(QStringLiteral("map_") + QLatin1String(name));
        const QRgb routeColour = qRgb(0x31, 0x8d, 0xff), markerColour = qRgb(0xff, 0x3a, 0x00);
        const QRgb background = qRgb(0x1d, 0x1f, 0x22);
        const auto [markLat, markLng] = routePoint(c);
        EXPECT_GE(pixelsNear(shot, onScreen(markLat, markLng), 3, markerColour), 25)
            << "the marker at sample " << c;
        // The route: every sample a quarter turn or more from the marker is
        // on the line, none under the marker.
        int onLine = 0, checked = 0;
        for (int k = 0; k < kFrames; k += 3) {
            const int apart = std::abs(k - c) % kFrames;
            if (std::min(apart, kFrames - apart) < kFrames / 4)
                continue;
            const auto [lat, lng] = routePoint(k);
            ++checked;
            if (pixelsNear(shot, onScreen(lat, lng), 2, routeColour) >= 3)
                ++onLine;
            EXPECT_EQ(pixelsNear(shot, onScreen(lat, lng), 2, markerColour), 0) << "sample " << k;
        }
        EXPECT_EQ(onLine, checked);
        // Inside the circle: the plain background, no tile, no line.
        EXPECT_GE(pixelsNear(shot, onScreen(kCentreLat, kCentreLng), 10, background), 400);
        // The route was fitted: the whole circle is inside the view.
        for (int k = 0; k < kFrames; k += 15) {
            const auto [lat, lng] = routePoint(k);
            EXPECT_TRUE(QRect(origin, mapSize).contains(onScreen(lat, lng))) << "sample " << k;
        }
        EXPECT_EQ(evalPage(QStringLiteral("speedText.textContent")).toString(),
                  QString::number(20.0 + c, 'f', 1));
        EXPECT_EQ(PlayerInterface::playInfo.speed, QString::number(20 + c));

        // The chart: value labels of point k, the marker at the play position
        // and each curve where its values put it.
        const int n = ChartView::ptfs_x.size();
        const int k = int(n * t / total);
        const telemetry::Sample s = circleSample(k);
        EXPECT_EQ(chart->gSensorLXValue->text(), QString::number(double(s.gx), 'f', 3));
        EXPECT_EQ(chart->gSensorLYValue->text(), QString::number(double(s.gy), 'f', 3));
        EXPECT_EQ(chart->gSensorLZValue->text(), QString::number(double(s.gz), 'f', 3));
        const QImage picture = chart->grab().toImage();
        const QRect area = chart->chartWidget->geometry();
        const int w = area.width(), h2 = area.height() / 2;
        const int m = area.x() + int(w * t / total);
        int white = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            white += picture.pixel(m, y) == qRgb(255, 255, 255) ? 1 : 0;
        EXPECT_GE(white, area.height() - 4) << "the marker line";
        const struct { QRgb colour; double (*value)(int); } curves[] = {
            {qRgb(0xff, 0x3a, 0x00), [](int j) { return double(circleSample(j).gx); }},
            {qRgb(0x31, 0x8d, 0xff), [](int j) { return double(circleSample(j).gy); }},
            {qRgb(0x65, 0xca, 0x26), [](int j) { return double(circleSample(j).gz); }},
        };
        for (const auto& curve : curves)
            for (int j : {10, 20, 45, 55}) {
                const QPoint p(area.x() + j * w / n, area.y() + h2 + int(-curve.value(j) * h2 * 0.5));
                EXPECT_GT(pixelsNear(picture, p, 1, curve.colour), 0) << "point " << j;
            }
        chart->grab().save(qEnvironmentVariable("HMX_SHOT_DIR", QDir::tempPath()) + QStringLiteral("/chart_")
                           + QLatin1String(name) + QStringLiteral(".png"));
        ctrl->onPlay();
    };

    waitUntil([] { return PlayerInterface::playInfo.currentTime > 2500; }, 8000);
    checkAt("early");
    const QString earlyLat = PlayerInterface::playInfo.latitude;
    const QString earlyX = chart->gSensorLXValue->text();
    waitUntil([] { return PlayerInterface::playInfo.currentTime > 7500; }, 10000);
    checkAt("late");
    EXPECT_NE(PlayerInterface::playInfo.latitude, earlyLat) << "the marker moved on";
    EXPECT_NE(chart->gSensorLXValue->text(), earlyX);

    // Stopping clears both.
    ctrl->onClickStop(true);
    ASSERT_TRUE(VLCComponent::waitForStopped());
    waitUntil([] { return MapView::mapData.empty(); }, 3000);
    EXPECT_TRUE(MapView::mapData.empty());
    EXPECT_FALSE(map->mapLoaded);
    EXPECT_TRUE(ChartView::ptfs_x.isEmpty());
    EXPECT_EQ(chart->gSensorLXValue->text(), QStringLiteral("0.000"));
}

}  // namespace
