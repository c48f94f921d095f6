// The main window under the edge resizer: each drag step records the new
// position as the normal one, and a maximised window becomes normal.

#include "AppWindowState.h"
#include "Frameless.h"
#include "MainWindow.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace WindowTestSupport;

void send(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButtons held)
{
    const QPointF local = w->mapFromGlobal(global);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, local, local, QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void drag(QWidget* w, const QPoint& from, const QPoint& to)
{
    send(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(w, QEvent::MouseMove, to, Qt::LeftButton);
    send(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

// The main window, made frameless and shown.
class FramelessMainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        freshStart();
        window.reset(makeWindow());
        frameless = std::make_unique<Frameless>(window.get());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        frameless.reset();
        window.reset();
        resetShared();
    }

    ExitHook hook;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<Frameless> frameless;
};

TEST_F(FramelessMainWindowTest, DragRecordsTheNormalPlaceAndLeavesMaximised)
{
    // Normal: the left edge moves in, and the window's new place is recorded.
    const QRect normal = window->frameGeometry();
    ASSERT_LT(window->minimumWidth(), normal.width() - 40);
    drag(window.get(), {normal.left() + 2, normal.center().y()}, {normal.left() + 40, normal.center().y()});
    EXPECT_EQ(window->frameGeometry().left(), normal.left() + 40);
    EXPECT_EQ(window->normalScreenPoint, window->pos());
    EXPECT_EQ(AppWindowState::currentState, AppWindowState::Normal);
    EXPECT_EQ(AppWindowState::preState, AppWindowState::Normal);

    // Maximised: a drag of the bottom right corner makes it normal again.
    window->onShowMaximized();
    ASSERT_EQ(AppWindowState::currentState, AppWindowState::Maximized);
    const QRect maximised = window->frameGeometry();
    const QPoint to = maximised.bottomRight() - QPoint(30, 30);
    ASSERT_LT(window->minimumHeight(), maximised.height() - 30);
    drag(window.get(), maximised.bottomRight() - QPoint(2, 2), to);
    EXPECT_EQ(window->frameGeometry().bottomRight(), to);
    EXPECT_EQ(AppWindowState::currentState, AppWindowState::Normal);
    EXPECT_EQ(AppWindowState::preState, AppWindowState::Maximized);
    EXPECT_EQ(window->normalScreenPoint, window->pos());
}

}  // namespace
