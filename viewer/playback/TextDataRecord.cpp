/*
 * Decodes a telemetry sample byte by byte, so the result depends on neither the host's byte order
 * nor the payload's alignment.
 */
#include "TextDataRecord.h"

#include <cmath>
#include <cstring>

namespace {

std::uint32_t le32(const std::uint8_t* p)
{
    // Bytes 01 02 00 00 give 513. The casts come before the shifts because a byte shifted by 24 as
    // int could overflow.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
        | std::uint32_t(p[3]) << 24;
}

float leFloat(const std::uint8_t* p)
{
    const std::uint32_t bits = le32(p);
    float value;
    // Copies the bit pattern; a pointer cast would break the aliasing rules.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

}  // namespace

bool TextDataRecord::fromFrame(const std::uint8_t* payload, std::size_t size, TextDataRecord* out)
{
    // On false, out is left untouched.
    if (!payload || size < kSize)
        return false;
    const std::uint8_t* p = payload + kGSensorOffset;
    out->gSensorX = leFloat(p);
    out->gSensorY = leFloat(p + 4);
    out->gSensorZ = leFloat(p + 8);
    out->gpsFlags = le32(p + 12);
    out->speed = leFloat(p + 16);
    out->latitude = leFloat(p + 20);
    out->longitude = leFloat(p + 24);
    return true;
}

bool TextDataRecord::hasFiniteGSensor() const
{
    return std::isfinite(gSensorX) && std::isfinite(gSensorY) && std::isfinite(gSensorZ);
}

bool TextDataRecord::hasFinitePosition() const
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::isfinite(speed);
}
