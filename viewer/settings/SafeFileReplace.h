#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Replaces a file on a card so that a pulled card, a power cut or a full or
// read-only medium never leaves it half written: the new bytes go to a
// fresh file beside it, are flushed and synced, read back and compared, and
// only then renamed over the old one (and the folder synced).  On any
// failure the old file is untouched, the fresh one is removed and error
// says why.  A fresh file that an earlier run could not remove (the power
// went, the program died) is removed by the next replace of that file.
namespace SafeFileReplace {

bool replace(const QString& path, const QByteArray& content, QString* error);

// The calls of a replace that reach the medium.  The program always uses
// the system's; tests put their own in to fail or stop a replace at a
// chosen byte, sync or rename.
struct SystemCalls
{
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
};

// nullptr puts the system's calls back.
void setSystemCalls(const SystemCalls* calls);

}  // namespace SafeFileReplace
