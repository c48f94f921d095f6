// Edge resizing of frameless windows: which band a point falls in, and what
// a drag does to a window that has no minimum size, or whose resizer is gone.
// The drags on a real X server are in FramelessX11Test.cpp.

#include "AppWindowState.h"
#include "Frameless.h"

#include <QApplication>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct BandCase
{
    const char* name;
    QPoint point;
    Frameless::Edge edge;
};

// A frame of 600 x 400 at (100, 200): left 100, top 200, right 699, bottom 599.
const QRect kFrame(100, 200, 600, 400);

// With this frame the left band runs from x 78 to 105, that is from 22 outside to 5 inside, and
// the right band from 695 to 722, since QRect::right() is 100 + 600 - 1 = 699. The top band spans
// y 163 to 205, the bottom band 595 to 622. Away from the corners a side counts only from y 230 to
// 593. Rows on both sides of a limit fix it to the pixel.
const BandCase kBands[] = {
    {"twenty left of the frame, level with the middle", {80, 400}, Frameless::Left},
    {"left band, outer limit", {78, 400}, Frameless::Left},
    {"beyond the left band", {77, 400}, Frameless::None},
    {"left band, inner limit", {105, 400}, Frameless::Left},
    {"past the left band, short of the middle", {106, 400}, Frameless::None},
    {"three inside the right side", {696, 400}, Frameless::Right},
    {"right band, inner limit", {695, 400}, Frameless::Right},
    {"short of the right band", {694, 400}, Frameless::None},
    {"right band, outer limit", {722, 400}, Frameless::Right},
    {"beyond the right band", {723, 400}, Frameless::None},
    {"left band, 29 below the top", {102, 229}, Frameless::None},
    {"right band, 29 below the top", {697, 229}, Frameless::None},
    {"left band, 30 below the top", {102, 230}, Frameless::Left},
    {"left band, lowest side pixel", {102, 593}, Frameless::Left},
    {"left band, between side and corner", {102, 594}, Frameless::None},
    {"bottom band, inner limit", {400, 595}, Frameless::Bottom},
    {"bottom band, outer limit", {400, 622}, Frameless::Bottom},
    {"beyond the bottom band", {400, 623}, Frameless::None},
    {"top band, on the top row", {400, 200}, Frameless::Top},
    {"top band, inner limit", {400, 205}, Frameless::Top},
    {"below the top band", {400, 206}, Frameless::None},
    {"top band, outer limit", {400, 163}, Frameless::Top},
    {"beyond the top band", {400, 162}, Frameless::None},
    {"top left corner", {102, 202}, Frameless::TopLeft},
    {"top left corner, outside", {90, 190}, Frameless::TopLeft},
    {"top right corner", {697, 202}, Frameless::TopRight},
    {"bottom left corner", {102, 597}, Frameless::BottomLeft},
    {"bottom right corner", {697, 597}, Frameless::BottomRight},
    {"bottom right corner, outside", {710, 610}, Frameless::BottomRight},
    {"inside", {400, 400}, Frameless::None},
    {"far away", {0, 0}, Frameless::None},
};

TEST(FramelessBands, OneEdgePerPoint)
{
    for (const BandCase& c : kBands) {
        SCOPED_TRACE(c.name);
        // Starts from a wrong value, so that a row expecting None fails unless the call clears
        // what was there.
        QFlags<Frameless::Edge> edges = Frameless::BottomRight;
        Frameless::calculateCursorPosition(c.point, kFrame, edges);
        EXPECT_EQ(int(edges), int(c.edge));
    }
}

TEST(FramelessBands, NarrowWindowTakesTheFirstEdgeInOrder)
{
    // Ten pixels wide: the left and right bands overlap, the left one wins;
    // and the bottom band of a short window wins over its top band.
    QFlags<Frameless::Edge> edges;
    // The right side is at 109, so its band starts at 105, which is also the last column of the
    // left band.
    Frameless::calculateCursorPosition({105, 300}, QRect(100, 200, 10, 400), edges);
    EXPECT_EQ(int(edges), int(Frameless::Left));
    // Top is 200 and bottom 207: y 204 lies in the top band, which reaches 205, and in the bottom
    // band, which starts at 203.
    Frameless::calculateCursorPosition({400, 204}, QRect(100, 200, 600, 8), edges);
    EXPECT_EQ(int(edges), int(Frameless::Bottom));
}

// Mouse events as the window gets them, at global positions.
void send(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButton button, Qt::MouseButtons held)
{
    // Mapped anew for each event, because a resize can move the window's origin between two
    // events.
    const QPointF local = w->mapFromGlobal(global);
    QMouseEvent e(type, local, local, QPointF(global), button, held, Qt::NoModifier);
    // sendEvent returns after the event is handled, so a caller can check the geometry at once
    // without running the event loop.
    QApplication::sendEvent(w, &e);
}

// Sends a press, one move and a release. The last argument of send is the set of buttons down
// after the event: it contains the button on press and during the move, and is empty on release.
void drag(QWidget* w, const QPoint& from, const QPoint& to, Qt::MouseButton button = Qt::LeftButton)
{
    send(w, QEvent::MouseButtonPress, from, button, button);
    send(w, QEvent::MouseMove, to, Qt::NoButton, button);
    send(w, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

// Gives each test a shown window at kFrame with a Frameless attached. The screen points in the
// tests are worked out from that frame, so a window placed elsewhere stops the test in SetUp.
class FramelessDragTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This state is shared between tests, and a full-screen value left in it would switch
        // resizing off.
        AppWindowState::currentState = AppWindowState::Normal;
        window = std::make_unique<QWidget>();
        // Attached before show, because it changes the window flags, and doing that to a visible
        // widget hides it.
        frameless = std::make_unique<Frameless>(window.get());
        window->setGeometry(kFrame);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_EQ(window->frameGeometry(), kFrame);
    }

    // Runs after a failed test body too, so the full-screen test does not pass its state on to the
    // next one.
    void TearDown() override { AppWindowState::currentState = AppWindowState::Normal; }

    std::unique_ptr<QWidget> window;
    // Declared after the window and so destroyed before it, while its target still exists.
    std::unique_ptr<Frameless> frameless;
};

TEST_F(FramelessDragTest, WindowWithoutMinimumKeepsAPixelAndItsLeftSide)
{
    window->setMinimumSize(0, 0);
    // The right edge dragged far past the left one.
    drag(window.get(), {697, 400}, {20, 400});
    EXPECT_EQ(window->geometry().left(), kFrame.left());
    EXPECT_GE(window->width(), 1);
    // The bottom edge dragged far above the top.
    window->setGeometry(kFrame);
    drag(window.get(), {400, 597}, {400, 50});
    EXPECT_EQ(window->geometry().top(), kFrame.top());
    EXPECT_GE(window->height(), 1);
}

TEST_F(FramelessDragTest, OnlyTheLeftButtonResizes)
{
    // The grabbed edge goes to the pointer, not by the pointer's travel.
    drag(window.get(), {697, 400}, {760, 400}, Qt::RightButton);
    EXPECT_EQ(window->geometry(), kFrame);
    drag(window.get(), {697, 400}, {760, 400});
    // The pointer travels 63 pixels, but the right side goes from 699 to 760, which is 61.
    EXPECT_EQ(window->geometry(), kFrame.adjusted(0, 0, 61, 0));
}

TEST_F(FramelessDragTest, OtherButtonsReleaseDoesNotEndTheResize)
{
    send(window.get(), QEvent::MouseButtonPress, {697, 400}, Qt::LeftButton, Qt::LeftButton);
    // The left button is still in the held set, so the grab stays active and the next move takes
    // the right side from 699 to 720, 21 pixels.
    send(window.get(), QEvent::MouseButtonRelease, {697, 400}, Qt::RightButton, Qt::LeftButton);
    send(window.get(), QEvent::MouseMove, {720, 400}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(window->geometry(), kFrame.adjusted(0, 0, 21, 0));
    send(window.get(), QEvent::MouseButtonRelease, {720, 400}, Qt::LeftButton, Qt::NoButton);
    send(window.get(), QEvent::MouseMove, {740, 400}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(window->geometry(), kFrame.adjusted(0, 0, 21, 0));
}

TEST_F(FramelessDragTest, FullScreenStateNeitherResizesNorSetsACursor)
{
    AppWindowState::currentState = AppWindowState::FullScreen;
    send(window.get(), QEvent::MouseMove, {697, 400}, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(window->testAttribute(Qt::WA_SetCursor));
    drag(window.get(), {697, 400}, {760, 400});
    EXPECT_EQ(window->geometry(), kFrame);
}

TEST_F(FramelessDragTest, GoneResizerTakesItsCursorAndStopsWatching)
{
    send(window.get(), QEvent::MouseMove, {697, 400}, Qt::NoButton, Qt::NoButton);
    // Makes sure there is a cursor to take away; otherwise the check after the reset would prove
    // nothing.
    ASSERT_TRUE(window->testAttribute(Qt::WA_SetCursor));
    ASSERT_EQ(window->cursor().shape(), Qt::SizeHorCursor);
    frameless.reset();
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    drag(window.get(), {697, 400}, {760, 400});
    EXPECT_EQ(window->geometry(), kFrame);
}

TEST_F(FramelessDragTest, HoverIsMeasuredOnTheScreen)
{
    // Hover positions are the window's own: (597, 200) is its right band.
    const QPoint local = window->mapFromGlobal(QPoint(697, 400));
    // Taken as a screen point, (597, 200) would lie on the top row of the frame and give the
    // vertical cursor, so the horizontal one shows that the position was mapped first.
    QHoverEvent hover(QEvent::HoverMove, local, local);
    QApplication::sendEvent(window.get(), &hover);
    EXPECT_EQ(window->cursor().shape(), Qt::SizeHorCursor);
    const QPoint inside = window->mapFromGlobal(QPoint(400, 400));
    QHoverEvent away(QEvent::HoverMove, inside, local);
    QApplication::sendEvent(window.get(), &away);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FramelessDragTest, MaximisedWindowShowsNoResizeCursor)
{
    send(window.get(), QEvent::MouseMove, {697, 400}, Qt::NoButton, Qt::NoButton);
    // The resize cursor has to be there first, so that the checks below show it being withdrawn
    // once the window is maximised.
    ASSERT_EQ(window->cursor().shape(), Qt::SizeHorCursor);
    window->showMaximized();
    ASSERT_TRUE(window->isMaximized());
    const QRect max = window->frameGeometry();
    send(window.get(), QEvent::MouseMove, {max.right() - 2, max.center().y()}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    send(window.get(), QEvent::MouseMove, {max.center().x(), max.bottom() - 2}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(FramelessDragTest, ACursorTheWindowSetItselfStays)
{
    // The pointer then moves over the middle and leaves, two moments at which a resize cursor has
    // no place. The cursor set here did not come from Frameless, so it must survive both.
    window->setCursor(Qt::CrossCursor);
    send(window.get(), QEvent::MouseMove, {400, 400}, Qt::NoButton, Qt::NoButton);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window.get(), &leave);
    EXPECT_EQ(window->cursor().shape(), Qt::CrossCursor);
}

TEST(FramelessTarget, WindowBecomesFramelessAndWatched)
{
    QWidget window;
    Frameless frameless(&window);
    // Compares the whole flag word, so an extra flag fails as well as a missing one.
    EXPECT_EQ(int(window.windowFlags()), 0xC801);
    EXPECT_TRUE(window.hasMouseTracking());
    EXPECT_TRUE(window.testAttribute(Qt::WA_Hover));
    EXPECT_FALSE(frameless.isVisible());
}

TEST(FramelessTarget, TargetMayGoFirst)
{
    auto window = std::make_unique<QWidget>();
    Frameless frameless(window.get());
    // Locals are destroyed in reverse order, which would end frameless first; the reset turns that
    // round. There is nothing to expect here: the test passes if frameless can be destroyed after
    // its target.
    window.reset();
}

}  // namespace
