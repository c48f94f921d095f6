/*
 * Appends time-stamped, tagged lines to the player status log. The five levelled writers come from
 * one macro and compare DBG::state with their level first, while Output skips that test. All of
 * them end in writeLine, which asks for the path and opens the file anew each time, so no handle
 * is shared between threads.
 */
#include "DBG.h"

#include <QByteArray>
#include <QStandardPaths>
#include <QString>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

// At 0 only OutputError passes among the levelled writers; at 2 warnings and infos pass too, and a
// negative value silences all five.
int DBG::state = 0;
bool DBG::NoFailEnd = false;

namespace {

const char kTagError[] = ":: [e] ";
const char kTagWarning[] = ":: [w] ";
const char kTagInfo[] = ":: [i] ";
const char kTagLog[] = ":: [l] ";
const char kTagDebug[] = ":: [d] ";
const char kTagServer[] = ":: [SERVER] ";

// Formats, joins and appends one line.  The file is opened for appending
// (created when absent) and the whole line goes out in one write(), which
// O_APPEND places at the end even when another thread writes too.
void writeLine(const char* tag, const char* format, va_list args)
{
    char message[DBG::kMaxMessage + 1];
    // The result is the length the full text would have had, perhaps 5000 while message holds 1023
    // characters, so it only signals failure and the line is built with strlen. After a failure
    // the stamp and tag are still written.
    int n = std::vsnprintf(message, sizeof message, format, args);
    if (n < 0)
        message[0] = '\0';

    std::string line = DBG::getNowLocalTime();
    line += tag;
    line.append(message, std::strlen(message));
    line += '\n';

    const std::string path = DBG::getLogPath();
    // O_CREAT makes the file but not its folder, so the application-data folder must exist for a
    // line to be kept.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;  // the line is lost; the caller goes on
    ssize_t written = ::write(fd, line.data(), line.size());
    (void)written;
    ::close(fd);
}

}  // namespace

// The level is tested before any formatting, so a suppressed call costs little more than
// evaluating its arguments.
#define HMX_DBG_WRITER(name, level, tag)                \
    void DBG::name(const char* format, ...)             \
    {                                                   \
        if (DBG::state < (level))                       \
            return;                                     \
        va_list args;                                   \
        va_start(args, format);                         \
        writeLine(tag, format, args);                   \
        va_end(args);                                   \
    }

HMX_DBG_WRITER(OutputError, 0, kTagError)
HMX_DBG_WRITER(OutputWarning, 1, kTagWarning)
HMX_DBG_WRITER(OutputInfo, 2, kTagInfo)
HMX_DBG_WRITER(OutputLog, 3, kTagLog)
HMX_DBG_WRITER(OutputDebug, 4, kTagDebug)

void DBG::Output(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    writeLine(kTagServer, format, args);
    va_end(args);
}

std::string DBG::getLogPath()
{
    // Qt builds this folder from the organization and application names, so changing them moves
    // the log.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return (dir + QStringLiteral("/playerStatus.txt")).toUtf8().toStdString();
}

std::string DBG::getNowLocalTime()
{
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    return formatLocalTime(now.count());
}

std::string DBG::formatLocalTime(std::int64_t msSinceEpoch)
{
    // Seconds and milliseconds come from the same clock reading.
    std::int64_t seconds = msSinceEpoch / 1000;
    std::int64_t millis = msSinceEpoch % 1000;
    // Division rounds toward zero, so times before the epoch need a borrow: -1 ms gives 0 s and -1
    // ms, which becomes -1 s and 999 ms.
    if (millis < 0) {
        millis += 1000;
        seconds -= 1;
    }
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local {};
    // This text stays in place if the conversion to local time fails.
    char stamp[32] = "00:00:00";
    if (::localtime_r(&t, &local))
        std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03d", stamp, static_cast<int>(millis));
    return out;
}
