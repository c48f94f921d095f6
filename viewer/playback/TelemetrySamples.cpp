/*
 * Walks the text frames in one pass and appends to the caller's lists without clearing them, while
 * the counts cover this call alone.
 */
#include "TelemetrySamples.h"

#include "HMXData.h"
#include "TextDataRecord.h"

TelemetrySamples::Counts TelemetrySamples::append(const HMXData& data, std::list<ChartData>* chart,
                                                  std::list<GPSData>* gps)
{
    Counts counts;
    counts.frames = data.frames.size();
    for (int i = 0; i < counts.frames; ++i) {
        const HMXMediaFrame& frame = data.frames.at(i);
        TextDataRecord record;
        if (!TextDataRecord::fromFrame(frame.buffer, frame.size, &record)) {
            ++counts.short_;
            continue;
        }
        // Each kind is tested by itself, and i stays the frame's index: if frame 3 has no finite G
        // values, the chart goes from 2 to 4.
        if (record.hasFiniteGSensor()) {
            chart->emplace_back(i, record.gSensorX, record.gSensorY, record.gSensorZ);
            ++counts.chart;
        }
        if (record.hasFinitePosition()) {
            gps->emplace_back(i, record.latitude, record.longitude, record.speed, record.latitudeCode(),
                              record.longitudeCode());
            ++counts.gps;
        }
    }
    return counts;
}
