#pragma once

#include <cstddef>
#include <cstdint>

// The telemetry sample in each text frame of a recording, as the viewer
// reads it: bytes 40 to 67 of the frame's payload, little-endian.  Bytes 0
// to 39 belong to the camera and are not read.
struct TextDataRecord
{
    static constexpr std::size_t kGSensorOffset = 40;
    static constexpr std::size_t kSize = 68;  // the shortest frame that holds a sample

    float gSensorX = 0;
    float gSensorY = 0;
    float gSensorZ = 0;
    std::uint32_t gpsFlags = 0;  // bits 0-1 latitude, 2-3 longitude hemisphere code
    float speed = 0;
    float latitude = 0;          // NMEA ddmm.mmmm, no sign
    float longitude = 0;         // NMEA dddmm.mmmm, no sign

    // Reads a record out of a frame's payload.  False for a frame shorter
    // than kSize: such frames are skipped, never read past their end.
    static bool fromFrame(const std::uint8_t* payload, std::size_t size, TextDataRecord* out);

    // Hemisphere codes; 1 means north (latitude) or east (longitude).
    long latitudeCode() const { return static_cast<long>(gpsFlags & 3u); }
    long longitudeCode() const { return static_cast<long>((gpsFlags >> 2) & 3u); }

    // The three G values, and position and speed, are all finite numbers:
    // a camera that lost its sensor or fix may write NaN, which must not
    // reach the chart or the map page.
    bool hasFiniteGSensor() const;
    bool hasFinitePosition() const;
};
