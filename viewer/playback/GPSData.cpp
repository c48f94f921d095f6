/*
 * Stores one sample unchanged except for the hemisphere codes, which become flags.
 */
#include "GPSData.h"

GPSData::GPSData(int index, float lat, float lng, float speed, long latFlag, long lngFlag)
    : index(index)
    , position_lati(lat)
    , position_lngi(lng)
    , speed(speed)
    , direction_lati(latFlag == 1)
    , direction_lngi(lngFlag == 1)
{
}
