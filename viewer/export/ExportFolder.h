#pragma once

#include <QString>

// Where an export may write.  The folder field is typed by hand, so its text
// is made a folder before anything is written into it, and every target is
// checked against the recording it is made from.
class ExportFolder
{
public:
    ExportFolder() = delete;

    enum Problem {
        None = 0,
        Empty,        // nothing typed
        Relative,     // not a full path (relative to what the viewer runs in)
        NotCreated,   // it, or a parent, cannot be made a folder
    };

    // The folder text as the export uses it: a leading "~" stands for the
    // home folder, the path must be absolute, and it is cleaned ("//", "."
    // and ".." resolved).  The folder and missing parents are created.
    // Returns the cleaned path, or an empty text with *problem set.
    static QString prepare(const QString& text, Problem* problem);

    // Where exports go while no folder is chosen: the user's Movies and
    // Pictures folders followed by "/NEVKO".
    static QString defaultVideos();
    static QString defaultSnapshots();

    // Whether a and b name one file: the same canonical path, or, for files
    // that exist, the same device and inode (a hard link).  A path that does
    // not exist yet is compared through its folder's canonical path.
    static bool sameFile(const QString& a, const QString& b);
};
