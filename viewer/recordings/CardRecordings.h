#pragma once

#include <QString>
#include <QStringList>

// The recordings of an opened camera card: the recording files in its root
// folder and in its top-level folders other than CONFIG.  Only real
// entries are listed ("." and ".." never are, nor hidden files), and every
// path stays inside the card: a symbolic link whose target lies outside it
// is not followed.
namespace CardRecordings {

// Cards of these models keep one file per camera; only the first camera's
// .mp4 file stands for a recording.
bool usesChannelOneFiles(const QString& modelName);

// Paths of the recordings, root first, then folder by folder in name order
// (with case); inside a folder by name ignoring case.
QStringList collect(const QString& cardPath, bool channelOneFiles);

}  // namespace CardRecordings
