#pragma once

#include "GPSData.h"
#include "KivWidget.h"

#include <list>

// The GPS map panel in the right side panel.  Its web page, route and
// marker come with playback; the main window places it under the list.
class MapView : public KivWidget
{
    Q_OBJECT

public:
    explicit MapView(QWidget* parent = nullptr);

    // The GPS samples of the current recording in frame order; filled by
    // the controller on the GUI thread before it emits onSetTextData,
    // emptied when the play data is cleared.
    static std::list<GPSData> gpsData;

signals:
    // True on a mouse press, false on release or clear.
    void onSendBlockKeyboardEvent(bool flag);
};
