// Edge resizing of a real frameless window on a private X server with a
// window manager: the pointer is moved, pressed and dragged by xdotool, and
// the window's geometry is read back from the server with xwininfo.

#include "AppWindowState.h"
#include "Frameless.h"
#include "X11Drive.h"

#include <QColor>
#include <QElapsedTimer>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Geometry in failure messages as x,y wxh.
void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace {

using X11Drive::run;

// Where on the window the pointer goes before the press.
enum class Spot { LeftMiddle, RightMiddle, TopMiddle, BottomMiddle, TopLeft, TopRight, BottomLeft, BottomRight,
                  Centre, LeftBelowTop };

QPoint pointAt(Spot spot, const QRect& r)
{
    // Two pixels inside the edge: the bands reach five pixels into the window.
    const int l = r.left() + 2, t = r.top() + 2, rr = r.right() - 2, b = r.bottom() - 2;
    const int mx = r.center().x(), my = r.center().y();
    switch (spot) {
    case Spot::LeftMiddle: return {l, my};
    case Spot::RightMiddle: return {rr, my};
    case Spot::TopMiddle: return {mx, t};
    case Spot::BottomMiddle: return {mx, b};
    case Spot::TopLeft: return {l, t};
    case Spot::TopRight: return {rr, t};
    case Spot::BottomLeft: return {l, b};
    case Spot::BottomRight: return {rr, b};
    case Spot::Centre: return {mx, my};
    case Spot::LeftBelowTop: return {l, r.top() + 15};
    }
    return {};
}

struct DragCase
{
    const char* name;
    Spot spot;
    QPoint drag;              // pointer travel while the button is down
    QMargins grow;            // how far each side of the window moves out
    Qt::CursorShape cursor;   // shown before the press; ArrowCursor: none set
    int state = AppWindowState::Normal;
};

void PrintTo(const DragCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr QSize kMinimum(400, 300);

// The grabbed edge goes to where the pointer ends, two pixels short of the
// travel since the press was two pixels inside.
const DragCase kCases[] = {
    {"left", Spot::LeftMiddle, {-50, 15}, {48, 0, 0, 0}, Qt::SizeHorCursor},
    {"right", Spot::RightMiddle, {60, -10}, {0, 0, 58, 0}, Qt::SizeHorCursor},
    {"right_shrinks", Spot::RightMiddle, {-150, 0}, {0, 0, -152, 0}, Qt::SizeHorCursor},
    // The top band is reachable: the window grows upwards.
    {"top", Spot::TopMiddle, {12, -40}, {0, 38, 0, 0}, Qt::SizeVerCursor},
    {"bottom", Spot::BottomMiddle, {0, 45}, {0, 0, 0, 43}, Qt::SizeVerCursor},
    {"top_left", Spot::TopLeft, {-30, -20}, {28, 18, 0, 0}, Qt::SizeFDiagCursor},
    {"top_right", Spot::TopRight, {30, -20}, {0, 18, 28, 0}, Qt::SizeBDiagCursor},
    {"bottom_left", Spot::BottomLeft, {-30, 20}, {28, 0, 0, 18}, Qt::SizeBDiagCursor},
    {"bottom_right", Spot::BottomRight, {30, 20}, {0, 0, 28, 18}, Qt::SizeFDiagCursor},
    {"inside", Spot::Centre, {50, 50}, {}, Qt::ArrowCursor},
    // The sides leave the title bar's height at the top alone.
    {"side_below_top", Spot::LeftBelowTop, {-50, 0}, {}, Qt::ArrowCursor},
    // Past the minimum width the left side goes back to where it was at the press.
    {"left_past_minimum", Spot::LeftMiddle, {300, 0}, {}, Qt::SizeHorCursor},
    {"bottom_past_minimum", Spot::BottomMiddle, {0, -200}, {0, 0, 0, -100}, Qt::SizeVerCursor},
    // Both limits at once: the bottom side does not move out.
    {"top_left_past_both_minimums", Spot::TopLeft, {300, 200}, {}, Qt::SizeFDiagCursor},
    {"full_screen_state", Spot::RightMiddle, {60, 0}, {}, Qt::ArrowCursor, AppWindowState::FullScreen},
};

bool waitUntil(const std::function<bool()>& done, int timeoutMs = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

void xdotool(const QStringList& args)
{
    run(QStringLiteral("xdotool"), args);
}

void movePointer(const QPoint& to)
{
    xdotool({QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
}

class FramelessX11Test : public ::testing::TestWithParam<DragCase>
{
protected:
    void SetUp() override
    {
        AppWindowState::currentState = AppWindowState::Normal;
        AppWindowState::preState = AppWindowState::Normal;
        window = std::make_unique<QWidget>();
        window->setMinimumSize(kMinimum);
        // A filled window, so that a screen grab shows where it ends.
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, QColor(0x3a, 0x6e, 0xa5));
        window->setPalette(palette);
        window->setAutoFillBackground(true);
        frameless = std::make_unique<Frameless>(window.get());
        window->setGeometry(500, 300, 600, 400);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        id = QString::number(window->winId());
        // The window manager may still place it: wait until it holds still.
        QRect last;
        ASSERT_TRUE(waitUntil([&] {
            const QRect now = onServer();
            const bool still = now == last && now.size() == QSize(600, 400);
            last = now;
            return still;
        }));
    }

    void TearDown() override
    {
        AppWindowState::currentState = AppWindowState::Normal;
        AppWindowState::preState = AppWindowState::Normal;
    }

    // The window's area as the X server has it.
    QRect onServer() const
    {
        QTest::qWait(50);
        return X11Drive::describe(id).client;
    }

    std::unique_ptr<QWidget> window;
    std::unique_ptr<Frameless> frameless;
    QString id;
};

TEST_P(FramelessX11Test, DragsTheEdgeUnderThePointer)
{
    const DragCase& c = GetParam();
    AppWindowState::currentState = c.state;
    const QRect before = onServer();
    ASSERT_FALSE(window->windowFlags() & Qt::WindowTitleHint);
    ASSERT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);

    const QPoint press = pointAt(c.spot, before);
    movePointer(press - QPoint(1, 1));
    movePointer(press);
    if (c.cursor == Qt::ArrowCursor) {
        QTest::qWait(200);
        EXPECT_FALSE(window->testAttribute(Qt::WA_SetCursor)) << "cursor " << window->cursor().shape();
    } else {
        EXPECT_TRUE(waitUntil([&] { return window->testAttribute(Qt::WA_SetCursor); }));
        EXPECT_EQ(window->cursor().shape(), c.cursor);
    }

    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    QTest::qWait(100);
    // Half way first, so that the drag is seen as a movement, not a jump.
    movePointer(press + c.drag / 2);
    QTest::qWait(100);
    movePointer(press + c.drag);
    QTest::qWait(100);
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});

    const QRect want = before.marginsAdded(c.grow);
    QRect after;
    waitUntil([&] {
        after = onServer();
        return after == want;
    });
    X11Drive::screenshot((QStringLiteral("frameless-") + QLatin1String(c.name) + QStringLiteral(".png")).toUtf8().constData());
    EXPECT_EQ(after, want);
    EXPECT_EQ(window->frameGeometry(), want);
    EXPECT_GE(after.width(), kMinimum.width());
    EXPECT_GE(after.height(), kMinimum.height());
    // The state record of the main window is not this window's to change.
    EXPECT_EQ(AppWindowState::currentState, c.state);

    // After the release the pointer moves freely again.
    const QRect settled = onServer();
    movePointer(settled.center() + QPoint(30, 30));
    QTest::qWait(200);
    EXPECT_EQ(onServer(), settled);
    // A top-level window keeps the attribute once set: the shape tells.
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

INSTANTIATE_TEST_SUITE_P(Edges, FramelessX11Test, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return info.param.name; });

}  // namespace
