#pragma once

#include "FileType.h"

#include <QString>
#include <QtGlobal>

// One recording as the viewer handles it: a row of the recording list, and
// the current recording inside the shared play record.  A plain value; a
// copy copies every field.
struct FileInfor
{
    int index = 0;            // row in the recording list
    QString fileName;         // without folder; the list's sort key
    QString filePath;         // full path as loaded
    QString thumbnailPath;
    qint64 fileSize = 0;      // bytes; 64-bit, cards hold files past 2 GiB
    QString suffixes[4];      // [0]: everything after the name's first dot
    int suffixCount = 0;
    int fileType = FileType::Infinity;
    QString playTime;         // "mm:ss", empty until read

    // Forgets which recording this is (index, names, path, size, suffixes,
    // kind None); the thumbnail path and play time stay.
    void clearIdentity();

    // Root of the card chosen in the card browser.
    static QString drivePath;
};

// The list's order: true when a's name sorts before b's (UTF-16 code units,
// case-sensitive).  Names begin with date and time, so this is the
// recording order.
bool compareData(const FileInfor& a, const FileInfor& b);
