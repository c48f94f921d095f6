// The video surfaces, the floating channel windows, the sub-scene
// background and the G-sensor chart, built from the shipped descriptions
// and driven with Qt's own events, offscreen.

#include "AppWindowState.h"
#include "ChartView.h"
#include "ControllerTestSupport.h"
#include "PlayScreenWindow.h"
#include "PlayerInterface.h"
#include "SubPlayerWindow.h"
#include "SubSceneBackWidget.h"
#include "ViewerTestEnv.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

void wheel(QWidget* w, QPoint at, int dy, int dx = 0)
{
    QWheelEvent event(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(dx, dy), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

void mouseMove(QWidget* w, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// ------------------------------------------------------------ main surface

class MainSurface : public ::testing::Test
{
protected:
    void SetUp() override
    {
        surface.resize(400, 300);
        surface.onSetId(2);
        surface.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&surface));
    }

    PlayScreenWindow surface;
};

TEST_F(MainSurface, BuiltFromItsDescription)
{
    EXPECT_EQ(surface.sceneWidget->objectName(), QStringLiteral("sceneWidget"));
    EXPECT_EQ(surface.initialSceneSize, QSize(945, 628));
    EXPECT_EQ(surface.zoomLevel, PlayScreenWindow::ZoomFit);
    EXPECT_TRUE(surface.zoomEnabled);
    EXPECT_FALSE(surface.dragging);
    EXPECT_EQ(surface.sceneWidget->geometry(), QRect(0, 0, 400, 300)) << "kept at the surface's size";
}

// Each wheel step moves one level, anchored at the cursor; the ends of the
// range, a horizontal-only wheel and a wheel right after a reset do nothing.
TEST_F(MainSurface, WheelZoomsInStepsAnchoredAtTheCursor)
{
    QSignalSpy resized(&surface, &PlayScreenWindow::sendVideoResize);
    const QPoint cursor(100, 60);
    const struct { const char* name; int dy; int dx; int level; QRect scene; bool announced; } steps[] = {
        {"down_at_fit", -120, 0, 3, QRect(0, 0, 400, 300), false},
        {"horizontal_only", 0, 120, 3, QRect(0, 0, 400, 300), false},
        {"up_to_2x", 120, 0, 4, QRect(-100, -60, 800, 600), true},
        {"up_to_4x", 15, 0, 5, QRect(-300, -180, 1600, 1200), true},
        {"up_at_4x", 960, 0, 5, QRect(-300, -180, 1600, 1200), false},
        {"down_to_2x", -120, 0, 4, QRect(-100, -60, 800, 600), true},
        {"down_to_fit", -1, 0, 3, QRect(0, 0, 400, 300), true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        resized.clear();
        wheel(&surface, cursor, s.dy, s.dx);
        EXPECT_EQ(surface.zoomLevel, s.level);
        EXPECT_EQ(surface.sceneWidget->geometry(), s.scene);
        ASSERT_EQ(resized.count(), s.announced ? 1 : 0);
        if (s.announced) {
            EXPECT_EQ(resized.at(0).at(0).toInt(), 2);
            EXPECT_EQ(resized.at(0).at(1).toSize(), s.scene.size());
        }
    }
    // The point under the cursor at fit stays under it at 2x and 4x.
    wheel(&surface, cursor, 120);
    EXPECT_EQ(surface.sceneWidget->mapFrom(&surface, cursor), cursor * 2);
    wheel(&surface, cursor, 120);
    EXPECT_EQ(surface.sceneWidget->mapFrom(&surface, cursor), cursor * 4);

    // A reset goes back to fit and blocks the wheel until the next second.
    resized.clear();
    surface.onResetZoom();
    EXPECT_EQ(surface.zoomLevel, 3);
    EXPECT_EQ(surface.sceneWidget->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(resized.count(), 1);
    wheel(&surface, cursor, 120);
    EXPECT_EQ(surface.zoomLevel, 3) << "wheel blocked after a reset";
    surface.onSetZoom();
    wheel(&surface, cursor, 120);
    EXPECT_EQ(surface.zoomLevel, 4);
}

// A drag pans the scene only while zoomed; a release always ends it.
TEST_F(MainSurface, DragPansOnlyWhileZoomed)
{
    QTest::mousePress(&surface, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_FALSE(surface.dragging) << "no pan at fit";
    QTest::mouseRelease(&surface, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));

    wheel(&surface, QPoint(200, 150), 120);
    ASSERT_EQ(surface.sceneWidget->pos(), QPoint(-200, -150));
    // Only the left button alone starts a pan.
    QMouseEvent both(QEvent::MouseButtonPress, QPointF(50, 50), QPointF(surface.mapToGlobal(QPoint(50, 50))),
                     Qt::RightButton, Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&surface, &both);
    EXPECT_FALSE(surface.dragging);

    QTest::mousePress(&surface, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_TRUE(surface.dragging);
    EXPECT_TRUE(surface.hasMouseTracking());
    mouseMove(&surface, QPoint(80, 30), Qt::LeftButton);
    EXPECT_EQ(surface.sceneWidget->pos(), QPoint(-170, -170));
    mouseMove(&surface, QPoint(500, 400), Qt::LeftButton);
    EXPECT_EQ(surface.sceneWidget->pos(), QPoint(250, 200)) << "no bound";
    QTest::mouseRelease(&surface, Qt::LeftButton, Qt::NoModifier, QPoint(500, 400));
    EXPECT_FALSE(surface.dragging);
    EXPECT_FALSE(surface.hasMouseTracking());
    mouseMove(&surface, QPoint(10, 10), Qt::NoButton);
    EXPECT_EQ(surface.sceneWidget->pos(), QPoint(250, 200));
}

// A resize gives the scene the surface's size where it stands; the level is
// kept.  onResetView resizes without a signal, onResizeView fits and tells.
TEST_F(MainSurface, ResizeAndResets)
{
    wheel(&surface, QPoint(40, 30), 120);
    QSignalSpy resized(&surface, &PlayScreenWindow::sendVideoResize);
    surface.resize(500, 320);
    EXPECT_EQ(surface.sceneWidget->geometry(), QRect(-40, -30, 500, 320));
    EXPECT_EQ(surface.zoomLevel, 4);
    ASSERT_GE(resized.count(), 1);
    EXPECT_EQ(resized.last().at(1).toSize(), QSize(500, 320));

    resized.clear();
    surface.sceneWidget->resize(10, 10);
    surface.onResetView();
    EXPECT_EQ(surface.sceneWidget->geometry(), QRect(-40, -30, 500, 320));
    EXPECT_EQ(resized.count(), 0);
    surface.onResizeView();
    EXPECT_EQ(surface.sceneWidget->geometry(), QRect(0, 0, 500, 320));
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(surface.zoomLevel, 4) << "onResizeView keeps the level";
}

// ------------------------------------------------------------ floating windows

class FloatingWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setObjectName(QStringLiteral("subPlayerWindow2"));
        window.setMinimumSize(199, 112);
        window.setMaximumSize(300, 170);
        window.resize(199, 112);
        window.onSetId(1);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void press(QPoint at) { QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, at); }
    void release(QPoint at) { QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, at); }

    SubPlayerWindow window;
};

TEST_F(FloatingWindow, BuiltFromItsDescription)
{
    EXPECT_EQ(window.centralWidget->objectName(), QStringLiteral("centralWidget"));
    EXPECT_EQ(window.sceneWidget->objectName(), QStringLiteral("sceneWidget"));
    EXPECT_EQ(window.sceneWidget->parentWidget(), window.centralWidget);
    EXPECT_EQ(window.bFlip->objectName(), QStringLiteral("bFlip"));
    EXPECT_TRUE(window.bFlip->isCheckable());
    EXPECT_TRUE(window.bFlip->isVisible());
    EXPECT_EQ(window.initialSceneSize, QSize(199, 112));
    EXPECT_FALSE(window.pressed);
    EXPECT_TRUE(window.bFlip->styleSheet().contains(QLatin1String("QPushButton:hover  {")));
    EXPECT_TRUE(window.bFlip->styleSheet().contains(QLatin1String("flip-sel.svg")));
}

// A click inside the picture asks for a swap carrying the window's number;
// a move between press and release does not cancel it; a release outside
// the scene, on its edge or with another button swaps nothing.
TEST_F(FloatingWindow, ClickOnThePictureAsksForASwap)
{
    QSignalSpy swap(&window, &SubPlayerWindow::onChangeView);
    press(QPoint(50, 50));
    EXPECT_TRUE(window.pressed);
    release(QPoint(50, 50));
    EXPECT_FALSE(window.pressed);
    ASSERT_EQ(swap.count(), 1);
    EXPECT_EQ(swap.takeFirst().at(0).toInt(), 2);

    press(QPoint(50, 50));
    mouseMove(&window, QPoint(60, 55), Qt::LeftButton);
    EXPECT_FALSE(window.pressed) << "the move only clears the press";
    release(QPoint(60, 55));
    EXPECT_EQ(swap.count(), 1);
    swap.clear();

    window.sceneWidget->setGeometry(10, 10, 100, 60);
    for (QPoint at : {QPoint(5, 30), QPoint(10, 30), QPoint(110, 30), QPoint(50, 70), QPoint(150, 100)}) {
        SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
        press(at);
        release(at);
    }
    EXPECT_EQ(swap.count(), 0);
    QTest::mouseClick(&window, Qt::RightButton, Qt::NoModifier, QPoint(50, 30));
    EXPECT_EQ(swap.count(), 0);

    // The flip button's click is its own: no swap, a flip request for the
    // channel shown (plus 1, as the control bar sends it).
    QSignalSpy flip(&window, &SubPlayerWindow::onClickedFlip);
    QTest::mouseClick(window.bFlip, Qt::LeftButton);
    EXPECT_EQ(swap.count(), 0);
    ASSERT_EQ(flip.count(), 1);
    EXPECT_EQ(flip.at(0).at(0).toInt(), 2);
}

// Two channels give the window its largest size; other counts the size
// its form gave the scene.  onResizeView only announces.
TEST_F(FloatingWindow, SizesFollowTheChannelCount)
{
    QSignalSpy resized(&window, &SubPlayerWindow::sendVideoResize);
    window.onResetView(2);
    EXPECT_EQ(window.sceneWidget->size(), QSize(300, 170));
    EXPECT_EQ(window.sceneWidget->minimumSize(), QSize(300, 170));
    EXPECT_EQ(window.centralWidget->size(), QSize(300, 170));
    for (int count : {1, 3}) {
        SCOPED_TRACE(count);
        window.onResetView(2);
        window.onResetView(count);
        EXPECT_EQ(window.sceneWidget->size(), QSize(199, 112));
        EXPECT_EQ(window.sceneWidget->minimumSize(), QSize(199, 112));
        EXPECT_EQ(window.centralWidget->size(), QSize(199, 112));
    }
    EXPECT_EQ(resized.count(), 0);
    window.onResizeView(2);
    window.onResizeView(3);
    ASSERT_EQ(resized.count(), 2);
    EXPECT_EQ(resized.at(0).at(0).toInt(), 1);
    EXPECT_EQ(resized.at(0).at(1).toSize(), QSize(300, 170));
    EXPECT_EQ(resized.at(1).at(1).toSize(), QSize(199, 112));
    EXPECT_EQ(window.sceneWidget->size(), QSize(199, 112)) << "nothing resized";
}

// Z moves the container right, X the scene left, 10 pixels each.
TEST_F(FloatingWindow, ShortcutsNudgeThePicture)
{
    window.activateWindow();
    const QPoint central = window.centralWidget->pos();
    const QPoint scene = window.sceneWidget->pos();
    QTest::keyClick(&window, Qt::Key_Z);
    EXPECT_EQ(window.centralWidget->pos(), central + QPoint(10, 0));
    QTest::keyClick(&window, Qt::Key_X);
    QTest::keyClick(&window, Qt::Key_X);
    EXPECT_EQ(window.sceneWidget->pos(), scene - QPoint(20, 0));
}

// ------------------------------------------------------------ background

TEST(SubSceneBackground, DragOnlyInFullScreenAndClearPosition)
{
    QWidget parent;
    parent.resize(800, 600);
    SubSceneBackWidget back(&parent);
    back.setGeometry(100, 80, 405, 232);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    EXPECT_EQ(back.background->size(), QSize(405, 232));
    EXPECT_TRUE(back.background->styleSheet().contains(QLatin1String("#151617")));
    QSignalSpy block(&back, &SubSceneBackWidget::onSendBlockKeyboardEvent);

    AppWindowState::currentState = AppWindowState::Normal;
    QTest::mousePress(&back, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_FALSE(back.dragging);
    EXPECT_EQ(block.count(), 0) << "no block outside full screen";
    QTest::mouseRelease(&back, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_EQ(block.count(), 1);
    EXPECT_FALSE(block.takeFirst().at(0).toBool());
    back.ClearPosition();
    EXPECT_EQ(back.pos(), QPoint(100, 80)) << "stays where it is outside full screen";
    block.clear();

    AppWindowState::currentState = AppWindowState::FullScreen;
    QTest::mousePress(&back, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_TRUE(back.dragging);
    ASSERT_EQ(block.count(), 1);
    EXPECT_TRUE(block.takeFirst().at(0).toBool());
    mouseMove(&back, QPoint(40, 30), Qt::LeftButton);
    EXPECT_EQ(back.pos(), QPoint(130, 100));
    back.ClearPosition();
    EXPECT_EQ(back.pos(), QPoint(0, 0));
    EXPECT_FALSE(back.dragging);
    ASSERT_EQ(block.count(), 1);
    EXPECT_FALSE(block.takeFirst().at(0).toBool());
    AppWindowState::currentState = AppWindowState::Normal;
}

// ------------------------------------------------------------ chart

class Chart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ControllerTestSupport::resetShared();
        chart.resize(400, 90);
        chart.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
    }

    void TearDown() override
    {
        ControllerTestSupport::resetShared();
        ChartView::ptfs_x.clear();
        ChartView::ptfs_y.clear();
        ChartView::ptfs_z.clear();
    }

    // Samples 0..n-1 with x = k / 4, y = -k / 8, z = 1.
    static void samples(int n)
    {
        for (int k = 0; k < n; ++k)
            ChartView::chartData.emplace_back(k, 0.25f * k, -0.125f * k, 1.0f);
    }

    static void playAt(double current, double total, int state = PlayState::Playing)
    {
        PlayInfo& play = PlayerInterface::playInfo;
        play.hasTelemetry = true;
        play.state = state;
        play.currentTime = current;
        play.totalTime = total;
    }

    QStringList values() const
    {
        return {chart.gSensorLXValue->text(), chart.gSensorLYValue->text(), chart.gSensorLZValue->text()};
    }

    ChartView chart;
};

TEST_F(Chart, BuiltFromItsDescription)
{
    EXPECT_FALSE(chart.chartLoaded);
    EXPECT_FALSE(chart.showMarker);
    EXPECT_EQ(chart.chartWidget->objectName(), QStringLiteral("chartWidget"));
    EXPECT_EQ(chart.chartBar->objectName(), QStringLiteral("chartBar"));
    EXPECT_EQ(chart.chartWidget->height(), 44);
    EXPECT_EQ(chart.gSensorLX->text(), QStringLiteral("X"));
    EXPECT_EQ(chart.gSensorLZ->text(), QStringLiteral("Z"));
    EXPECT_EQ(values(), (QStringList{"0.000", "0.000", "0.000"}));
    EXPECT_TRUE(chart.gSensorLZValue->isVisible());
}

// Every sample becomes a point, the last one included.
TEST_F(Chart, EverySampleIsCharted)
{
    for (int n : {0, 1, 2, 3, 25}) {
        SCOPED_TRACE(n);
        ChartView::chartData.clear();
        samples(n);
        chart.onloadChart();
        EXPECT_TRUE(chart.chartLoaded);
        EXPECT_EQ(chart.sampleCount, n);
        ASSERT_EQ(ChartView::ptfs_x.size(), n);
        ASSERT_EQ(ChartView::ptfs_y.size(), n);
        ASSERT_EQ(ChartView::ptfs_z.size(), n);
        if (n > 0) {
            EXPECT_EQ(ChartView::ptfs_x.last(), QPointF(n - 1, 0.25 * (n - 1)));
            EXPECT_EQ(ChartView::ptfs_y.last(), QPointF(n - 1, -0.125 * (n - 1)));
            EXPECT_EQ(ChartView::ptfs_z.first(), QPointF(0, 1.0));
        }
    }
}

// The values shown are those of point trunc(n x position); at the start
// and the end they stay; outside playing and paused nothing changes.
TEST_F(Chart, ValuesFollowThePlayPosition)
{
    samples(20);
    chart.onloadChart();
    const struct { double current; int state; QStringList want; bool marker; } cases[] = {
        {0, PlayState::Playing, {"0.000", "0.000", "0.000"}, true},        // k = 0 keeps the texts
        {2600, PlayState::Playing, {"1.250", "-0.625", "1.000"}, true},    // k = 5
        {9999, PlayState::Paused, {"4.750", "-2.375", "1.000"}, true},     // k = 19
        {10000, PlayState::Playing, {"4.750", "-2.375", "1.000"}, true},   // k = n
        {5000, PlayState::Ready, {"4.750", "-2.375", "1.000"}, true},
        {5000, PlayState::Idle, {"4.750", "-2.375", "1.000"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        playAt(c.current, 10000, c.state);
        chart.onUpdateChart();
        EXPECT_EQ(values(), c.want);
        EXPECT_EQ(chart.showMarker, c.marker);
    }
    EXPECT_EQ(PlayerInterface::playInfo.gSensorX, QStringLiteral("4.750"));
    EXPECT_EQ(PlayerInterface::playInfo.gSensorY, QStringLiteral("-2.375"));

    // No length, no telemetry: no division by zero, no change.
    for (double total : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
        playAt(3000, total);
        chart.onUpdateChart();
        chart.grab();
        EXPECT_EQ(values(), (QStringList{"4.750", "-2.375", "1.000"}));
    }
    playAt(2600, 10000);
    PlayerInterface::playInfo.hasTelemetry = false;
    chart.onUpdateChart();
    EXPECT_EQ(values(), (QStringList{"4.750", "-2.375", "1.000"}));

    chart.onClearData();
    EXPECT_EQ(values(), (QStringList{"0.000", "0.000", "0.000"}));
    EXPECT_FALSE(chart.chartLoaded);
    EXPECT_FALSE(chart.showMarker);
    EXPECT_TRUE(ChartView::chartData.empty());
    EXPECT_TRUE(ChartView::ptfs_x.isEmpty());
    EXPECT_EQ(chart.sampleCount, 20) << "kept until the next load";
    EXPECT_EQ(PlayerInterface::playInfo.gSensorX, QStringLiteral("4.750")) << "the shared texts stay";
}

int countColour(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                ++n;
    return n;
}

// The curves span the chart with +2 and -2 at its edges; the marker is a
// white line at the play position; an empty sample list clears both flags.
TEST_F(Chart, CurvesAndMarkerOnThePicture)
{
    // x rises from 0 to +2, y falls to -2, z stays at 0.
    const int n = 9;
    for (int k = 0; k < n; ++k)
        ChartView::chartData.emplace_back(k, 0.25f * k, -0.25f * k, 0.0f);
    chart.onloadChart();
    playAt(5000, 10000);
    chart.onUpdateChart();
    const QImage image = chart.grab().toImage();
    const QRect area = chart.chartWidget->geometry();
    const int w = area.width();
    const int h2 = area.height() / 2;
    const QRgb red = qRgb(0xff, 0x3a, 0x00), blue = qRgb(0x31, 0x8d, 0xff), green = qRgb(0x65, 0xca, 0x26);
    auto at = [&](int px, int py) { return QPoint(area.x() + px, area.y() + h2 + py); };
    auto near = [&](QPoint p, QRgb c) { return countColour(image, QRect(p - QPoint(1, 1), QSize(3, 3)), c) > 0; };
    // Point k sits at x = trunc(k * w / n); at 0 all three meet and z,
    // drawn last, covers the others.
    for (int k : {4, 8}) {
        SCOPED_TRACE(k);
        const int px = int(k * w / n);
        EXPECT_TRUE(near(at(px, int(std::trunc(-0.25 * k * h2 * 0.5))), red));
        EXPECT_TRUE(near(at(px, int(std::trunc(0.25 * k * h2 * 0.5))), blue));
    }
    EXPECT_TRUE(near(at(int(2 * w / n), 0), green));
    // +2 reaches the top edge, -2 the bottom.
    EXPECT_TRUE(near(at(int(8 * w / n), -h2), red));
    EXPECT_TRUE(near(at(int(8 * w / n), h2 - 1), blue));
    // The marker: white from top to bottom at half the width.
    const int m = area.x() + w / 2;
    EXPECT_GE(countColour(image, QRect(m, area.y(), 1, area.height()), qRgb(255, 255, 255)), area.height() - 2);

    // The marker moves with the play position.
    playAt(7500, 10000);
    chart.onUpdateChart();
    const QImage later = chart.grab().toImage();
    const int m2 = area.x() + int(w * 0.75);
    EXPECT_GE(countColour(later, QRect(m2, area.y(), 1, area.height()), qRgb(255, 255, 255)), area.height() - 2);
    EXPECT_LT(countColour(later, QRect(m, area.y(), 1, area.height()), qRgb(255, 255, 255)), 3);

    // An empty list: nothing drawn, both flags cleared.
    ChartView::chartData.clear();
    const QImage empty = chart.grab().toImage();
    EXPECT_FALSE(chart.chartLoaded);
    EXPECT_FALSE(chart.showMarker);
    EXPECT_EQ(countColour(empty, area, red) + countColour(empty, area, qRgb(255, 255, 255)), 0);
}

// One or two samples draw no curve and no division by zero; the marker
// still moves.  A resize rescales the curves at the next paint.
TEST_F(Chart, FewSamplesAndResize)
{
    const QRgb red = qRgb(0xff, 0x3a, 0x00);
    ChartView::chartData.emplace_back(0, 1.0f, 1.0f, 1.0f);
    chart.onloadChart();
    playAt(2500, 10000);
    chart.onUpdateChart();
    QImage image = chart.grab().toImage();
    QRect area = chart.chartWidget->geometry();
    EXPECT_EQ(countColour(image, area, red), 0);
    EXPECT_GE(countColour(image, QRect(area.x() + area.width() / 4, area.y(), 1, area.height()), qRgb(255, 255, 255)),
              area.height() - 2);

    ChartView::chartData.emplace_back(1, -1.0f, 1.0f, 1.0f);
    ChartView::chartData.emplace_back(2, 1.0f, 1.0f, 1.0f);
    chart.onloadChart();
    chart.resize(600, 90);
    image = chart.grab().toImage();
    area = chart.chartWidget->geometry();
    ASSERT_EQ(area.width(), 600);
    // The second point (x -1) lies at a third of the new width, below the middle.
    EXPECT_GT(countColour(image, QRect(area.x() + 200 - 1, area.y() + 22 + 11 - 1, 3, 3), red), 0);
}

}  // namespace
