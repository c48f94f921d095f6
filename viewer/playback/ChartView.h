#pragma once

#include "ChartData.h"
#include "KivWidget.h"

#include <QList>
#include <QPointF>

#include <list>

class QLabel;

// The G-sensor chart of the control bar: the three axes of the whole
// recording as curves, a marker at the play position and the three values
// there as text.  The curves are painted on the view itself, beneath the
// transparent chart area and the grid picture (chartBar) that lie on it.
// GUI thread only.
class ChartView : public KivWidget
{
    Q_OBJECT

public:
    explicit ChartView(QWidget* parent = nullptr);

    // The samples of the current recording in frame order, shared by every
    // chart; filled by the controller on the GUI thread before it emits
    // onSetTextData, emptied when the play data is cleared.
    static std::list<ChartData> chartData;
    // One point per charted sample: x the point number, y the axis value.
    static QList<QPointF> ptfs_x;
    static QList<QPointF> ptfs_y;
    static QList<QPointF> ptfs_z;

    // Curve colours of the x, y and z axes, and the marker's.
    static constexpr const char* kColourX = "#ff3a00";
    static constexpr const char* kColourY = "#318dff";
    static constexpr const char* kColourZ = "#65ca26";

    // Points taken by the last onloadChart.
    int sampleCount = 0;
    bool chartLoaded = false;
    bool showMarker = false;

    QWidget* chartWidget = nullptr;
    QLabel* chartBar = nullptr;
    QLabel* gSensorLX = nullptr;
    QLabel* gSensorLXValue = nullptr;
    QLabel* gSensorLY = nullptr;
    QLabel* gSensorLYValue = nullptr;
    QLabel* gSensorLZ = nullptr;
    QLabel* gSensorLZValue = nullptr;

public slots:
    void onloadChart();
    void onUpdateChart();
    void onClearData();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setupUi();
    // x of the marker in chart coordinates, or -1 when there is no play
    // position to show.
    int markerX(int width) const;
};
