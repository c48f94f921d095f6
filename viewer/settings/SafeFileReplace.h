#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file on a card so that a pulled card or a full or read-only
// medium never leaves it half written: the new bytes go to a fresh file
// beside it, are flushed and synced, read back and compared, and only then
// renamed over the old one (and the folder synced).  On any failure the old
// file is untouched, the fresh one is removed and error says why.
namespace SafeFileReplace {

bool replace(const QString& path, const QByteArray& content, QString* error);

}  // namespace SafeFileReplace
