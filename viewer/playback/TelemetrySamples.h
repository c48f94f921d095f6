#pragma once

#include "ChartData.h"
#include "GPSData.h"

#include <list>

class HMXData;

// Turns the text frames that an HMXData read into one G-sensor sample for
// the chart and one GPS sample for the map per frame, indexed by the
// frame's place among the frames (its time stamp is not used).  A frame
// too short for a record gives neither; values that are not finite give no
// sample of their kind.
class TelemetrySamples
{
public:
    TelemetrySamples() = delete;

    struct Counts
    {
        int frames = 0;
        int chart = 0;    // samples appended to the chart's list
        int gps = 0;      // samples appended to the map's list
        int short_ = 0;   // frames shorter than a record
    };

    static Counts append(const HMXData& data, std::list<ChartData>* chart, std::list<GPSData>* gps);
};
