/*
 * Turns a window frameless and lets its edges be dragged, all from an event filter on that window.
 * A left press picks the edge under the pointer, each move shifts that side of a stored rectangle
 * and applies the result to the window, and the release ends the drag. Between drags, moves and
 * hovers only choose the cursor. The rectangle is kept in the rubber band, so a step builds on the
 * previous step and not on a fresh reading of the window.
 */
#include "Frameless.h"

#include "AppWindowState.h"
#include "DBG.h"
#include "MainWindow.h"

#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QRubberBand>

Frameless::Frameless(QWidget* target)
    : target(target), rubberBand(std::make_unique<QRubberBand>(QRubberBand::Rectangle))
{
    DBG::OutputDebug("Frameless::Frameless");
    if (!target)
        return;
    // Without tracking, move events come only while a button is held, so the cursor could not
    // change before a press.
    target->setMouseTracking(true);
    target->setAttribute(Qt::WA_Hover, true);
    target->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowMaximizeButtonHint);
    target->installEventFilter(this);
}

Frameless::~Frameless()
{
    // target is a QPointer, so it is null here when the window was destroyed first.
    if (target) {
        target->removeEventFilter(this);
        resetCursor();
    }
}

// With a rect from (100, 100) to (899, 699) and b = 7, the left band is x 78 to 105, the right
// band 895 to 922 and the middle 107 to 893; the top band is y 63 to 105, the bottom band 695 to
// 722 and the side range 130 to 693. So (100, 300) gives Left and (100, 100) gives TopLeft, while
// (100, 110) lies between the two ranges and gives None.
void Frameless::calculateCursorPosition(const QPoint& point, const QRect& rect, QFlags<Edge>& edges)
{
    const int b = borderWidth;
    const int px = point.x();
    const int py = point.y();
    const int L = rect.left();
    const int T = rect.top();
    const int R = rect.right();
    const int B = rect.bottom();

    const bool leftBand = L - b - 15 <= px && px <= L + b - 2;
    const bool rightBand = R - b + 3 <= px && px <= R + b + 16;
    const bool middle = L + b <= px && px <= R - b + 1;
    // The sides start 30 pixels down, below where a window keeps its title bar.
    const bool sideRange = T + 30 <= py && py <= B - b + 1;
    const bool bottomBand = B - b + 3 <= py && py <= B + b + 16;
    // A few pixels inside the top and more outside it, as the other bands.
    const bool topBand = T - b - 30 <= py && py <= T + b - 2;

    // The first entry that holds wins, which matters when a rect is so small that opposite bands
    // overlap: Left then comes before Right.
    const struct { bool holds; Edge edge; } order[] = {
        {leftBand && sideRange, Left},
        {rightBand && sideRange, Right},
        {middle && bottomBand, Bottom},
        {middle && topBand, Top},
        {leftBand && bottomBand, BottomLeft},
        {rightBand && bottomBand, BottomRight},
        {leftBand && topBand, TopLeft},
        {rightBand && topBand, TopRight},
    };
    edges = None;
    for (const auto& o : order) {
        if (o.holds) {
            edges = o.edge;
            return;
        }
    }
}

bool Frameless::eventFilter(QObject* watched, QEvent* event)
{
    if (!target || watched != target)
        return QWidget::eventFilter(watched, event);

    const QEvent::Type type = event->type();
    const bool ours = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                      type == QEvent::MouseMove || type == QEvent::Leave || type == QEvent::HoverMove;
    // Full screen has no edges to drag.
    if (ours && AppWindowState::currentState == AppWindowState::FullScreen)
        return QWidget::eventFilter(watched, event);

    switch (type) {
    case QEvent::MouseButtonPress:
        mousePress(static_cast<QMouseEvent*>(event));
        // Consumed whichever button it was, so the window's own press handler does not run.
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        mouseRealese(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        mouseMove(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::Leave:
        mouseLeave(event);
        return true;
    case QEvent::HoverMove:
        mouseHover(static_cast<QHoverEvent*>(event));
        return true;
    default:
        break;
    }
    // What is not consumed above goes to the window's own filter, whose answer decides whether the
    // event is delivered.
    return target->eventFilter(watched, event);
}

void Frameless::mousePress(QMouseEvent* event)
{
    DBG::OutputDebug("Frameless::mousePress");
    if (event->button() != Qt::LeftButton)
        return;
    // Set even when no edge is hit: a drag that began inside the window then neither resizes it
    // nor changes the cursor.
    m_resizing = true;
    calculateCursorPosition(event->globalPos(), target->frameGeometry(), m_pressedEdges);
    if (m_pressedEdges != None) {
        rubberBand->setGeometry(target->frameGeometry());
        m_pressPos = target->pos();
    }
}

void Frameless::mouseMove(QMouseEvent* event)
{
    if (!m_resizing) {
        updateCursorShape(event->globalPos());
        return;
    }
    if (m_pressedEdges == None)
        return;

    const QPoint p = event->globalPos();
    QRect rect = rubberBand->geometry();
    // A corner has a bit of its own and is not the sum of two sides, so each side must list its
    // corners.
    if (m_pressedEdges & (Left | TopLeft | BottomLeft))
        rect.setLeft(p.x());
    if (m_pressedEdges & (Top | TopLeft | TopRight))
        rect.setTop(p.y());
    if (m_pressedEdges & (Right | TopRight | BottomRight))
        rect.setRight(p.x());
    if (m_pressedEdges & (Bottom | BottomLeft | BottomRight))
        rect.setBottom(p.y());

    // Width and height are kept apart: a corner dragged past both limits
    // would otherwise push the opposite edge out when the toolkit enforces
    // the minimum height.  A window without limits keeps at least a pixel.
    if (rect.width() < qMax(1, target->minimumWidth()))
        rect.setLeft(m_pressPos.x());
    if (rect.height() < qMax(1, target->minimumHeight()))
        rect.setTop(m_pressPos.y());
    // setWidth keeps the left side and moves the right one. Take x 100, width 800 and a minimum of
    // 400: the right edge dragged to 300 gives width 201, which is raised to 400. The left edge
    // dragged to 600 gives width 300, so the left side has gone back to 100 and the width is 800
    // again.
    rect.setWidth(qMax(rect.width(), qMax(1, target->minimumWidth())));
    rect.setHeight(qMax(rect.height(), qMax(1, target->minimumHeight())));

    target->setGeometry(rect);
    rubberBand->setGeometry(rect);
    tellMainWindow();
}

void Frameless::mouseRealese(QMouseEvent* event)
{
    DBG::OutputDebug("Frameless::mouseRealese");
    if (event->button() == Qt::LeftButton)
        m_resizing = false;
}

void Frameless::mouseHover(QHoverEvent* event)
{
    // Hover positions are relative to the window, while the bands are measured in screen
    // coordinates.
    updateCursorShape(target->mapToGlobal(event->pos()));
}

void Frameless::mouseLeave(QEvent*)
{
    if (!m_resizing)
        resetCursor();
}

void Frameless::updateCursorShape(const QPoint& point)
{
    if (target->isFullScreen() || target->isMaximized()) {
        resetCursor();
        return;
    }
    if (m_resizing)
        return;

    calculateCursorPosition(point, target->frameGeometry(), m_movedEdges);
    Qt::CursorShape shape;
    switch (static_cast<int>(m_movedEdges)) {
    case TopLeft:
    case BottomRight:
        shape = Qt::SizeFDiagCursor;
        break;
    case TopRight:
    case BottomLeft:
        shape = Qt::SizeBDiagCursor;
        break;
    case Top:
    case Bottom:
        shape = Qt::SizeVerCursor;
        break;
    case Left:
    case Right:
        shape = Qt::SizeHorCursor;
        break;
    default:
        resetCursor();
        return;
    }
    target->setCursor(shape);
    m_cursorChanged = true;
}

void Frameless::resetCursor()
{
    // Only a cursor of ours: one the window set itself stays.
    if (!m_cursorChanged)
        return;
    target->unsetCursor();
    m_cursorChanged = false;
}

void Frameless::tellMainWindow()
{
    // Null for another kind of window, whose resize then leaves the application state alone.
    auto* window = qobject_cast<MainWindow*>(target.data());
    if (!window)
        return;
    window->onUpdateMonitorSize(false);
    if (AppWindowState::currentState == AppWindowState::Maximized) {
        AppWindowState::preState = AppWindowState::Maximized;
        AppWindowState::currentState = AppWindowState::Normal;
    }
}
