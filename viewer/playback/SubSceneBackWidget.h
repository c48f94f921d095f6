#pragma once

#include "KivWidget.h"

// The dark area behind the two sub video surfaces.  Dragging it in full
// screen comes with playback; the main window lays out the grid on it.
class SubSceneBackWidget : public KivWidget
{
    Q_OBJECT

public:
    explicit SubSceneBackWidget(QWidget* parent = nullptr);

signals:
    // True while the mouse is pressed on it, false on release.
    void onSendBlockKeyboardEvent(bool flag);
};
