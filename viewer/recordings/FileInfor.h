#pragma once

#include "FileType.h"

#include <QString>

// One recording as the viewer handles it: a row of the recording list, and
// the current recording inside the shared play record.  A plain value; a
// copy copies every field.
struct FileInfor
{
    int index = 0;            // row in the recording list
    QString fileName;         // without folder; the list's sort key
    QString filePath;         // full path as loaded
    QString thumbnailPath;
    int fileSize = 0;         // bytes; only the low 32 bits of larger files
    QString suffixes[4];
    int suffixCount = 0;
    int fileType = FileType::Infinity;
    QString playTime;         // "mm:ss", empty until read

    // Root of the card chosen in the card browser.
    static QString drivePath;
};
