#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>

// Where the time of a start or a move goes: debug lines in the status log
// that stamp what the engine, its worker and libvlc's callbacks did with
// the milliseconds since the recording was bound or the move was asked
// for.  Any thread may mark; the lines cost nothing below debug level.
class VLCComponentTimeline
{
public:
    // Starts counting again at 0 with the given event.
    void restart(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void mark(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    void write(const char* format, va_list args);

    std::atomic<std::int64_t> m_originNs{0};
};
