#include "FileInfor.h"

QString FileInfor::drivePath;

void FileInfor::clearIdentity()
{
    index = 0;
    fileName.clear();
    filePath.clear();
    fileSize = 0;
    for (QString& suffix : suffixes)
        suffix.clear();
    suffixCount = 0;
    fileType = FileType::None;
}

bool compareData(const FileInfor& a, const FileInfor& b)
{
    return a.fileName < b.fileName;
}
