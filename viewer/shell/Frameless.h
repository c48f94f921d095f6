#pragma once

#include <QFlags>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>

class QEvent;
class QHoverEvent;
class QMouseEvent;
class QRubberBand;

// Lets the user resize a frameless top-level window with the mouse at its
// edges and corners: it watches the window's mouse and hover events, shows
// the resize cursor near an edge and moves the grabbed edge while the left
// button drags it.  Written for the main window, which it keeps informed of
// the new geometry; any other frameless window works the same way.  Never
// shown itself.
class Frameless : public QWidget
{
    Q_OBJECT

public:
    enum Edge {
        None = 0,
        Left = 1,
        Top = 2,
        Right = 4,
        Bottom = 8,
        TopLeft = 16,
        TopRight = 32,
        BottomLeft = 64,
        BottomRight = 128,
    };
    Q_DECLARE_FLAGS(Edges, Edge)
    Q_FLAG(Edges)

    // Pixels of the band along each edge.
    static constexpr int borderWidth = 7;

    // Makes target frameless and watches it.  The toolkit hides a window
    // whose flags change, so the caller shows target afterwards.
    explicit Frameless(QWidget* target);
    ~Frameless() override;

    // The one edge or corner whose band holds point (global), measured
    // against rect, the target's frame geometry; None outside every band.
    static void calculateCursorPosition(const QPoint& point, const QRect& rect, QFlags<Edge>& edges);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void mousePress(QMouseEvent* event);
    void mouseMove(QMouseEvent* event);
    void mouseRealese(QMouseEvent* event);
    void mouseHover(QHoverEvent* event);
    void mouseLeave(QEvent* event);
    void updateCursorShape(const QPoint& point);
    void resetCursor();
    // After a drag step: the main window records its geometry and leaves
    // the maximised state.
    void tellMainWindow();

    QPointer<QWidget> target;
    std::unique_ptr<QRubberBand> rubberBand;  // holds the rectangle of the running resize
    bool m_resizing = false;
    bool m_cursorChanged = false;  // the cursor on target is ours
    Edges m_pressedEdges = None;
    Edges m_movedEdges = None;     // of the last cursor update
    QPoint m_pressPos;             // target's position at the press
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Frameless::Edges)
