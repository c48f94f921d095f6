#pragma once

#include <QByteArray>
#include <QPoint>

class QMouseEvent;
class QWidget;

// Moves a frameless dialog by its title strip: a left press inside the strip
// starts a drag, moves follow the pointer while it lasts, any release ends it.
// The dialog's three mouse handlers hand their events here and pass nothing
// on to the base.
class TitleBarDrag
{
public:
    // className names the dialog in the log lines of press and release.
    explicit TitleBarDrag(const char* className);

    // stripHeight: from the dialog's top to the bottom of its title.
    void press(QWidget* dialog, QMouseEvent* event, int stripHeight);
    void move(QWidget* dialog, QMouseEvent* event);
    void release(QMouseEvent* event);

    bool dragging() const { return m_dragging; }

    // A move that would place the dialog beyond this in either direction
    // is not made.
    static constexpr int kMaxOffset = 10000;

private:
    QByteArray m_className;
    bool m_dragging = false;
    QPoint m_offset;  // press position less the dialog's position
};
