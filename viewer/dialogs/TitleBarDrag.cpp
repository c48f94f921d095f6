#include "TitleBarDrag.h"

#include "DBG.h"

#include <QMouseEvent>
#include <QWidget>

#include <cmath>

namespace {

// The global position in whole pixels, halves rounded upward.
QPoint wholePixels(const QMouseEvent* event)
{
    const QPointF p = event->screenPos();
    return QPoint(static_cast<int>(std::floor(p.x() + 0.5)), static_cast<int>(std::floor(p.y() + 0.5)));
}

}  // namespace

TitleBarDrag::TitleBarDrag(const char* className)
    : m_className(className)
{
}

void TitleBarDrag::press(QWidget* dialog, QMouseEvent* event, int stripHeight)
{
    const QPoint g = wholePixels(event);
    const QPoint at = dialog->pos();
    const bool inStrip = at.x() < g.x() && at.y() < g.y() && g.x() < at.x() + dialog->width()
        && g.y() < at.y() + stripHeight;
    if (!inStrip || event->button() != Qt::LeftButton)
        return;
    DBG::OutputDebug("%s::mousePressEvent", m_className.constData());
    m_offset = g - at;
    m_dragging = true;
}

void TitleBarDrag::move(QWidget* dialog, QMouseEvent* event)
{
    const QPoint to = wholePixels(event) - m_offset;
    if (!m_dragging || std::abs(to.x()) > kMaxOffset || std::abs(to.y()) > kMaxOffset)
        return;
    dialog->move(to);
}

void TitleBarDrag::release(QMouseEvent*)
{
    DBG::OutputDebug("%s::mouseReleaseEvent", m_className.constData());
    m_dragging = false;
}
