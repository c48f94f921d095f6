#pragma once

// One point of the map: the number of its text frame, position in signed
// degrees (north and east positive) and speed as recorded.  A plain value.
class MapData
{
public:
    // lat and lng in NMEA form (ddmm.mmmm, dddmm.mmmm): whole degrees times
    // 100 plus minutes; north and east keep the sign, the others negate it.
    MapData(int index, float lat, float lng, bool north, bool east, float speed);

    int GetIndex() const { return index; }
    float GetLatitude() const { return latitude; }
    float GetLongitude() const { return longitude; }
    float GetSpeed() const { return speed; }

    // NMEA ddmm.mmmm to degrees, in single precision as the cameras write it.
    static float toDegrees(float nmea);
    // A position that a map can show: finite, latitude within +-90 and
    // longitude within +-180 degrees.
    static bool isPlottable(float lat, float lng);
    bool isPlottable() const { return isPlottable(latitude, longitude); }

private:
    int index;
    float latitude;
    float longitude;
    float speed;
};
