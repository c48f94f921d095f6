#include "FileInfor.h"

QString FileInfor::drivePath;
