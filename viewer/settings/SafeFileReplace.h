#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/types.h>

// Replaces a file on a card so that a pulled card, a power cut or a full or
// read-only medium never leaves it half written: the new bytes go to a
// fresh file beside it, are flushed and synced, read back and compared, and
// only then renamed over the old one (and the folder synced).  On any
// failure the old file is untouched, the fresh one is removed and error
// says why.  A fresh file that an earlier run could not remove (the power
// went, the program died) is removed by the next replace of that file.
//
// Every step goes through a handle on the file's folder, opened once, never
// through the path again: a card pulled meanwhile (a lazy unmount leaves an
// empty folder on the system disk at its path) cannot make a step land on
// another medium.  Before each step the folder's path must still lead to
// that folder; once it does not, the card is taken as gone, the fresh file
// is removed from the card's folder and nothing more is done.
namespace SafeFileReplace {

// The steps, in order; the hook below runs after each one.
enum class Step { Created, Written, Synced, Checked, Renamed };

// device: the medium the folder must lie on (0: whichever it is on).
bool replace(const QString& path, const QByteArray& content, QString* error, quint64 device = 0);

// Runs after each step of every replace (tests pull a card there); none
// by default.
void setStepHook(std::function<void(Step)> hook);

// The calls of a replace that reach the medium.  The program always uses
// the system's; tests put their own in to fail or stop a replace at a
// chosen byte, sync or rename.
struct SystemCalls
{
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*renameat)(int fromFolder, const char* from, int toFolder, const char* to);
};

// nullptr puts the system's calls back.
void setSystemCalls(const SystemCalls* calls);

}  // namespace SafeFileReplace
