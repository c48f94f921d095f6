#include "FileInfor.h"

QString FileInfor::drivePath;

bool compareData(const FileInfor& a, const FileInfor& b)
{
    return a.fileName < b.fileName;
}
