#pragma once

// What the export tests read back from the files they made: ffprobe's view
// of an output, the packet hashes of one video track, the first picture of
// a track; a small file system that fills up, and the dialog's messages.

#include "TestVolumes.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <string>

namespace exporttest {

// Codec names of the streams of a file by kind ("video", "audio"), in
// order; an empty list when ffprobe cannot read it.
QStringList codecs(const QString& path, const std::string& kind);

// The format's duration in seconds as ffprobe reads it; 0 when it cannot.
double duration(const QString& path);

// The md5 of every packet of video track `track`, in order ("-f framemd5"
// with stream copy), so that the track a copy came from can be named.
QStringList packetHashes(const QString& path, int track);

// The first picture of video track `track`, decoded by ffmpeg.
QImage firstPicture(const QString& path, int track);

// A recording of five video tracks at `path`, made by ffmpeg: track k
// (0 to 4) is testsrc2 of (320 + 32 k) x 180, so each output names its
// track by its size; two seconds, no sound.  Empty with *error on failure.
QString fiveTrackMp4(const QString& path, QString* error);

// A tmpfs of `kib` KiB mounted at a fresh folder while the object lives;
// path() is empty when it cannot be mounted (not root).
class SmallDisk
{
public:
    explicit SmallDisk(int kib);
    const QString& path() const { return m_path; }

private:
    TestVolumes volumes;
    QString m_path;
};

// Answers every message box that opens while it lives and keeps its text.
class MessageCatcher : public QObject
{
public:
    MessageCatcher();
    QStringList messages;

private:
    QTimer timer;
};

}  // namespace exporttest
