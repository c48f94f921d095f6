/*
 * Runs ffprobe and ffmpeg for the export tests, both to make a recording and to reduce an output
 * to values that can be compared. The hmxtest helpers report failure as a non-empty error text or
 * an exit code. The readers turn that into an empty or zero result instead of failing the test, so
 * two unreadable files compare as equal unless the caller also checks for content.
 */
#include "ExportFixtures.h"

#include "MediaTools.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace exporttest {

QStringList codecs(const QString& path, const std::string& kind)
{
    hmxtest::ProbeInfo info;
    if (!hmxtest::Probe(path.toStdString(), hmxtest::ProbeOptions(), &info).empty())
        return {};
    QStringList names;
    for (const hmxtest::ProbeStream& s : info.streams)
        if (s.codecType == kind)
            names << QString::fromStdString(s.codecName);
    return names;
}

double duration(const QString& path)
{
    hmxtest::ProbeInfo info;
    if (!hmxtest::Probe(path.toStdString(), hmxtest::ProbeOptions(), &info).empty())
        return 0;
    return info.duration;
}

QStringList packetHashes(const QString& path, int track)
{
    // 0:v:N counts among the video streams only, not all streams of the file. Stream copy hashes
    // the compressed packets without decoding them, so equal lists mean the same encoded data.
    const hmxtest::CommandResult r = hmxtest::RunCommand(
        {"ffmpeg", "-hide_banner", "-nostdin", "-v", "error", "-i", path.toStdString(), "-map",
         "0:v:" + std::to_string(track), "-c", "copy", "-f", "framemd5", "-"});
    if (r.exitCode != 0)
        return {};
    QStringList hashes;
    for (const QString& line : QString::fromStdString(r.out).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith('#'))
            continue;
        // The hash is the last comma-separated field. Dropping the timestamps and sizes before it
        // lets copies in containers with different time bases compare equal.
        hashes << line.section(',', -1).trimmed();
    }
    return hashes;
}

QImage firstPicture(const QString& path, int track)
{
    QTemporaryDir dir;
    const std::string png = dir.filePath("frame.png").toStdString();
    const std::string error = hmxtest::RunFfmpeg({"-i", path.toStdString(), "-map",
                                                  "0:v:" + std::to_string(track), "-frames:v", "1",
                                                  "-c:v", "png", "-f", "image2", png});
    if (!error.empty())
        return QImage();
    // QImage reads the whole file in its constructor, before dir goes out of scope and deletes the
    // picture.
    return QImage(QString::fromStdString(png));
}

QString fiveTrackMp4(const QString& path, QString* error)
{
    std::vector<std::string> args;
    for (int k = 0; k < 5; ++k) {
        // Widths run from 320 for k = 0 to 448 for k = 4. Inputs are numbered in the order they
        // are added, so input k becomes output track k below.
        args.insert(args.end(), {"-f", "lavfi", "-i",
                                 "testsrc2=size=" + std::to_string(320 + 32 * k) + "x180:rate=30"});
    }
    for (int k = 0; k < 5; ++k)
        args.insert(args.end(), {"-map", std::to_string(k) + ":v"});
    args.insert(args.end(), {"-t", "2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "30", "-f", "mp4",
                             path.toStdString()});
    const std::string made = hmxtest::RunFfmpeg(args);
    if (!made.empty()) {
        *error = QString::fromStdString(made);
        return QString();
    }
    return path;
}

SmallDisk::SmallDisk(int kib)
{
    // The reason for a failed mount is dropped; callers only see the path. The process id keeps
    // test programs running side by side in separate folders, and the cast widens kib before the
    // multiplication.
    QString why;
    m_path = volumes.mountTmpfsAt(QDir::tempPath() + QStringLiteral("/smalldisk-")
                                      + QString::number(QCoreApplication::applicationPid()),
                                  qint64(kib) * 1024, &why);
}

MessageCatcher::MessageCatcher()
{
    // A modal box blocks its caller in a nested event loop, but timers still fire there, which is
    // how the box gets answered. Modal widgets that are not message boxes are left alone.
    connect(&timer, &QTimer::timeout, this, [this] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            messages << box->text();
            box->accept();
        }
    });
    timer.start(10);
}

}  // namespace exporttest
