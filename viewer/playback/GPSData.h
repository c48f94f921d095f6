#pragma once

// One raw GPS sample of the map: the number of its text frame, position in
// NMEA form (ddmm.mmmm, dddmm.mmmm, no sign), speed as recorded, and the
// hemispheres.  A plain value.
class GPSData
{
public:
    // Each direction is true exactly when its code is 1 (north, east);
    // codes 0, 2 and 3 give south and west.
    GPSData(int index, float lat, float lng, float speed, long latFlag, long lngFlag);

    int GetIndex() const { return index; }
    float GetPosition_lati() const { return position_lati; }
    float GetPosition_lngi() const { return position_lngi; }
    float GetSpeed() const { return speed; }
    bool GetDirection_lati() const { return direction_lati; }
    bool GetDirection_lngi() const { return direction_lngi; }

private:
    int index;
    float position_lati;
    float position_lngi;
    float speed;
    bool direction_lati;
    bool direction_lngi;
};
