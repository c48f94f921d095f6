#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Folder trees on a card, walked through open folder handles (openat and
// friends) so that a link swapped in while we work cannot lead us off the
// card: a symbolic link is only ever copied or removed as a link, a folder
// is entered only when it lies on the expected medium, and no path is
// resolved again below the folder we were handed.
namespace CardTree {

// Opens a folder for walking; the last path element must not be a link.
// -1 (and errno) on failure.
int openFolder(const QString& path);
// Opens a folder below an open one, on the given medium only; -1 otherwise.
int openChild(int parent, const QString& name, quint64 device);
// Closes a handle from openFolder or openChild; -1 does nothing.
void closeFolder(int fd);
// The medium an open folder lies on.
quint64 deviceOf(int fd);

// What a copy or a comparison walked.
struct Summary
{
    qint64 files = 0;
    qint64 folders = 0;
    qint64 links = 0;
    qint64 bytes = 0;  // in the files
};

// Copies everything below from into to: files with their bytes (flushed to
// the medium), folders, and links as links.  Folders on another medium than
// from's, sockets, pipes and devices are refused.  Existing entries of to
// with the same names are replaced.  False with error on the first fault.
bool copyTree(int from, int to, Summary* copied, QString* error);

// Whether the trees below a and b hold the same names, kinds, link texts and
// file bytes.  difference names the first mismatch.
bool sameTree(int a, int b, Summary* walked, QString* difference);

// Why a removal ended early.
enum class Stop { None, Interrupted, MediumGone };

struct Removal
{
    qint64 removed = 0;      // entries deleted
    qint64 failed = 0;       // entries left behind (a folder holding one counts too)
    QStringList failures;    // the first few of them, with the reason
    Stop stoppedBy = Stop::None;
};

// Deletes everything below folder, which stays.  Links are removed as links;
// a folder on another medium (something mounted inside) is left and counted.
// check runs before each folder is read; anything but Stop::None ends the
// removal there and leaves the rest.
Removal removeContents(int folder, const std::function<Stop()>& check);

}  // namespace CardTree
