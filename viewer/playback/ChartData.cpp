/*
 * Stores the frame number and axis values exactly as given, without range checks.
 */
#include "ChartData.h"

ChartData::ChartData(int index, float x, float y, float z)
    : index(index)
    , x(x)
    , y(y)
    , z(z)
{
}
