#include "MapView.h"

MapView::MapView(QWidget* parent)
    : KivWidget(parent)
{
}
