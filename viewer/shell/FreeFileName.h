#pragma once

#include <QString>

// Storing a finished file in a folder without ever replacing a file there:
// the export's videos and snapshots and the launcher's update download are
// all written whole under a hidden name first and then given the first of
// "name.ext", "name (1).ext", "name (2).ext", ... that no file has.  Each
// name is taken by a rename that fails when the name exists, so a file that
// appears between the look and the rename is never lost.
class FreeFileName
{
public:
    FreeFileName() = delete;

    // Names tried after the name itself: " (1)" to " (99)".
    static constexpr int kTries = 100;

    // number 0: name itself; else " (number)" before the last extension
    // ("u.zip" -> "u (2).zip", "update" -> "update (1)").
    static QString numbered(const QString& name, int number);

    // Renames from to to unless a file, folder or link (a dangling one too)
    // is at to.  Where the file system has no such rename, a hard link is
    // made and from removed; where it has no hard links either (FAT), the
    // name is first taken by an exclusive create and the file renamed over
    // that empty file.  On failure *error holds the errno (EEXIST: the name
    // is taken) and from is left where it was.
    static bool renameNoReplace(const QString& from, const QString& to, int* error = nullptr);

    // Moves the file at from into folder under name, or under the first
    // numbered form of it that is free.  Returns the path it was stored at;
    // empty when every name was taken or the rename failed otherwise (from
    // is then left where it was).
    static QString store(const QString& from, const QString& folder, const QString& name);
};
