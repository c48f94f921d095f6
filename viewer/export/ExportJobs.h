#pragma once

#include <QString>
#include <QStringList>

class QImage;

// Names, folders and ffmpeg argument lists of the export dialog's jobs, as
// plain functions.  Two kinds of recording: a per-camera one (its name ends
// in "_1.mp4", "_2.mp4" or "_3.mp4"; each camera is a file of its own beside
// it) and a multi-track one (channel k is video track k of one file).
class ExportJobs
{
public:
    ExportJobs() = delete;

    static const QStringList mp4Suffixes;  // "_1.mp4", "_2.mp4", "_3.mp4"
    static const QStringList aviSuffixes;  // "_1.avi", "_2.avi", "_3.avi"

    // The file name of path (folder left out) ends in one of mp4Suffixes,
    // compared case-sensitively.
    static bool isPerCameraName(const QString& path);

    // Appends the existing camera files of the per-camera recording at path,
    // in camera order, to sameFiles, and one target in videoFolder per file
    // to saveFiles; a target keeps its file's camera number and takes the
    // extension of fileType ("avi" or "mp4").
    static void appendSameFiles(const QString& path, const QString& videoFolder,
                                const QString& fileType, QStringList* sameFiles,
                                QStringList* saveFiles);

    // The play position as %g writes it, from its first "." on left out:
    // 0.5 -> "5", 0.123456789 -> "123457", 5e-05 -> "5e-05", 1 -> "1".
    static QString positionDigits(double position);

    // folder/base_<channel + 1>.<fileType>
    static QString multiTrackTarget(const QString& folder, const QString& base, int channel,
                                    const QString& fileType);
    // folder/base_<channel + 1>_<position digits>.jpg
    static QString snapshotTarget(const QString& folder, const QString& base, int channel,
                                  double position);

    // H.264 encoder of a per-camera export: the hardware one on macOS; on
    // Linux ffmpeg has none that is sure to work, so x264.
    static QString videoEncoder();

    // One camera file re-encoded at 5000 kbit/s; its sound as MP3 in AVI,
    // AAC in MP4.
    static QStringList perCameraArguments(const QString& source, const QString& target,
                                          const QString& fileType);
    // Video track `channel` copied as it is, the sound as AAC.
    static QStringList multiTrackArguments(const QString& source, int channel,
                                           const QString& target);

    // The hidden file beside target that a job writes before the file is
    // whole: ".NAME.part-PID.ext", keeping the suffix by which ffmpeg
    // chooses the container.
    static QString partFileFor(const QString& target);

    // Writes picture as a JPEG, whole or not at all, at target or, when a
    // file of that name is there, at the first free numbered form of it
    // (FreeFileName): an earlier snapshot is never replaced.  Returns where
    // it was stored; empty for an empty picture or a write that failed
    // (nothing is left behind).
    static QString saveSnapshot(const QImage& picture, const QString& target);
};
