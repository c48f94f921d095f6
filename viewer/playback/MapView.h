#pragma once

#include "KivWidget.h"

// The GPS map panel in the right side panel.  Its web page, route and
// marker come with playback; the main window places it under the list.
class MapView : public KivWidget
{
    Q_OBJECT

public:
    explicit MapView(QWidget* parent = nullptr);

signals:
    // True on a mouse press, false on release or clear.
    void onSendBlockKeyboardEvent(bool flag);
};
