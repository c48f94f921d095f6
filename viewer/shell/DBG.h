#pragma once

#include <cstdint>
#include <string>

// The player status log "playerStatus.txt" in the application-data folder.
// Each call opens the file, appends one whole line in a single write and
// closes it again, so a line is on disk when the writer returns and lines
// from the card threads never tear.  Ready-made texts (file names, socket
// words, versions) must go through "%s", never as the format.
class DBG
{
public:
    DBG() = delete;

    // Level threshold: a levelled writer writes only when state >= its level.
    static int state;
    // Set by the main window; a normal exit then deletes the log file.
    static bool NoFailEnd;

    static void OutputError(const char* format, ...) __attribute__((format(printf, 1, 2)));    // >= 0
    static void OutputWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));  // >= 1
    static void OutputInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));     // >= 2
    static void OutputLog(const char* format, ...) __attribute__((format(printf, 1, 2)));      // >= 3
    static void OutputDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));    // >= 4
    // The launcher's writer: no level, always written.
    static void Output(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Application-data folder + "/playerStatus.txt", UTF-8, computed on every call.
    static std::string getLogPath();
    // "HH:MM:SS.mmm" of the local wall clock, now.
    static std::string getNowLocalTime();
    // The same stamp for a given count of milliseconds since the epoch.
    static std::string formatLocalTime(std::int64_t msSinceEpoch);

    // Longest message text of one line; longer output is cut.
    static constexpr int kMaxMessage = 1023;
};
