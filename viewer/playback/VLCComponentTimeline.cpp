/*
 * Writes debug lines stamped with the time since the last restart(), which sets the origin before
 * it writes, so its own line reads about +0.0 ms.
 */
#include "VLCComponentTimeline.h"

#include "DBG.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>

namespace {

constexpr int kDebugLevel = 4;

std::int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void VLCComponentTimeline::restart(const char* format, ...)
{
    m_originNs = nowNs();
    va_list args;
    va_start(args, format);
    write(format, args);
    va_end(args);
}

void VLCComponentTimeline::mark(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    write(format, args);
    va_end(args);
}

void VLCComponentTimeline::write(const char* format, va_list args)
{
    // Leaves before the clock is read or the text formatted; restart() has moved the origin by
    // then at every level.
    if (DBG::state < kDebugLevel)
        return;
    const double ms = double(nowNs() - m_originNs.load()) / 1e6;
    // Text beyond 255 characters is cut off.
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    DBG::OutputDebug("[VLCComponent] +%.1f ms %s", ms, text);
}
