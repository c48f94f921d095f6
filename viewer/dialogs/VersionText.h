#pragma once

#include <QString>

// Version texts as the update service and the launcher send them:
// dot-separated decimal numbers ("1.0.8").  A text of any other form is
// not a version and is never newer than one.
class VersionText
{
public:
    VersionText() = delete;

    // Two to four parts of one to nine digits each.
    static bool isVersion(const QString& text);
    // Compares part by part, the first part most significant; missing
    // parts count as 0.  Returns <0, 0 or >0.  Both must be versions.
    static int compare(const QString& a, const QString& b);
    // newest is a version and later than current (a current text that is
    // no version counts as older than any version).
    static bool isNewer(const QString& current, const QString& newest);
};
