/*
 * Turns recorded NMEA coordinates into signed degrees and tells which positions a map can show.
 */
#include "MapData.h"

#include <cmath>

MapData::MapData(int index, float lat, float lng, bool north, bool east, float speed)
    : index(index)
    , latitude(north ? toDegrees(lat) : -toDegrees(lat))
    , longitude(east ? toDegrees(lng) : -toDegrees(lng))
    , speed(speed)
{
}

float MapData::toDegrees(float nmea)
{
    // For example, 3733.99 gives 37 + 33.99 / 60 = 37.5665.
    return std::trunc(nmea / 100.0f) + std::fmod(nmea, 100.0f) / 60.0f;
}

bool MapData::isPlottable(float lat, float lng)
{
    return std::isfinite(lat) && std::isfinite(lng) && std::fabs(lat) <= 90.0f && std::fabs(lng) <= 180.0f;
}
