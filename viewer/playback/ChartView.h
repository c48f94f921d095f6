#pragma once

#include "ChartData.h"
#include "KivWidget.h"

#include <list>

// The G-sensor chart of the control bar.  Its curves, marker and value
// labels come with the control bar; the sample list is here already,
// because the controller fills it when a recording opens.
class ChartView : public KivWidget
{
    Q_OBJECT

public:
    explicit ChartView(QWidget* parent = nullptr);

    // The samples of the current recording in frame order, shared by every
    // chart; filled by the controller on the GUI thread before it emits
    // onSetTextData, emptied when the play data is cleared.
    static std::list<ChartData> chartData;
};
