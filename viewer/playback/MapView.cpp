#include "MapView.h"

std::list<GPSData> MapView::gpsData;

MapView::MapView(QWidget* parent)
    : KivWidget(parent)
{
}
