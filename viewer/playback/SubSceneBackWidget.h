#pragma once

#include "KivWidget.h"

#include <QPoint>

// The dark area behind the two floating channel windows.  In full screen it
// floats over the video and can be dragged as a whole; clearing the play
// data puts it back.
class SubSceneBackWidget : public KivWidget
{
    Q_OBJECT

public:
    explicit SubSceneBackWidget(QWidget* parent = nullptr);

    // Carries the background colour over the whole widget.
    QWidget* background = nullptr;
    bool dragging = false;
    // Where ClearPosition puts the widget back in full screen.
    QPoint restPosition = QPoint(0, 0);

public slots:
    void ClearPosition();

signals:
    // True when a full-screen drag starts, false when it ends.
    void onSendBlockKeyboardEvent(bool flag);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPoint dragOffset;
};
