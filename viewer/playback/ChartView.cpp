#include "ChartView.h"

std::list<ChartData> ChartView::chartData;

ChartView::ChartView(QWidget* parent)
    : KivWidget(parent)
{
}
