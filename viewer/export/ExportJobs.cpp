/*
 * Works out names and converter arguments for video exports, and writes snapshots itself. The
 * video functions only build strings and lists, while saveSnapshot writes a hidden part file
 * beside the target and lets FreeFileName::store give it its final name. Camera channels are
 * counted from 0 in the code and from 1 in file names.
 */
#include "ExportJobs.h"

#include "FreeFileName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#include <cstdio>

#include <unistd.h>

// Matched by index with aviSuffixes: appendSameFiles uses one position for both lists, so they
// must keep the same order and length.
const QStringList ExportJobs::mp4Suffixes = {QStringLiteral("_1.mp4"), QStringLiteral("_2.mp4"),
                                             QStringLiteral("_3.mp4")};
const QStringList ExportJobs::aviSuffixes = {QStringLiteral("_1.avi"), QStringLiteral("_2.avi"),
                                             QStringLiteral("_3.avi")};

bool ExportJobs::isPerCameraName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    for (const QString& suffix : mp4Suffixes)
        if (name.endsWith(suffix, Qt::CaseSensitive))
            return true;
    return false;
}

void ExportJobs::appendSameFiles(const QString& path, const QString& videoFolder,
                                 const QString& fileType, QStringList* sameFiles,
                                 QStringList* saveFiles)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    // Cuts the two characters of the camera number, so "trip_2.mp4" gives "trip" and the loop
    // looks for trip_1 to trip_3. qMin keeps the cut within names shorter than two characters.
    const QString stem = info.completeBaseName().chopped(qMin(2, info.completeBaseName().size()));
    const QStringList& targetSuffixes =
        fileType == QLatin1String("mp4") ? mp4Suffixes : aviSuffixes;
    for (int n = 0; n < mp4Suffixes.size(); ++n) {
        const QString candidate = folder + QDir::separator() + stem + mp4Suffixes.at(n);
        if (!QFileInfo(candidate).isFile())
            continue;
        // Source and target are appended together, so equal positions in the two lists belong to
        // one job. Cameras without a file are left out of both.
        sameFiles->append(QDir::toNativeSeparators(candidate));
        saveFiles->append(
            QDir::toNativeSeparators(videoFolder + QLatin1Char('/') + stem + targetSuffixes.at(n)));
    }
}

// Uses the digits after the dot, or the whole number if there is none: 0.25 gives "25" and 3 gives
// "3". %g keeps six significant digits, so 0.12345678 gives "123457".
QString ExportJobs::positionDigits(double position)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", position);
    const QString written = QString::fromLatin1(text);
    const int dot = written.indexOf(QLatin1Char('.'));
    return dot < 0 ? written : written.mid(dot + 1);
}

QString ExportJobs::multiTrackTarget(const QString& folder, const QString& base, int channel,
                                     const QString& fileType)
{
    return folder + QLatin1Char('/') + base + QLatin1Char('_') + QString::number(channel + 1)
        + QLatin1Char('.') + fileType;
}

QString ExportJobs::snapshotTarget(const QString& folder, const QString& base, int channel,
                                   double position)
{
    return folder + QLatin1Char('/') + base + QLatin1Char('_') + QString::number(channel + 1)
        + QLatin1Char('_') + positionDigits(position) + QStringLiteral(".jpg");
}

QString ExportJobs::videoEncoder()
{
#ifdef Q_OS_MACOS
    return QStringLiteral("h264_videotoolbox");
#else
    return QStringLiteral("libx264");
#endif
}

QStringList ExportJobs::perCameraArguments(const QString& source, const QString& target,
                                           const QString& fileType)
{
    const QString audio = fileType == QLatin1String("avi") ? QStringLiteral("mp3")
                                                           : QStringLiteral("aac");
    // The question mark in "0:a?" makes audio optional, so a recording without sound still
    // converts. "-y" overwrites the target without asking, so the choice of target must be settled
    // beforehand.
    return {QStringLiteral("-y"), QStringLiteral("-i"), source, QStringLiteral("-vcodec"),
            videoEncoder(), QStringLiteral("-b:v"), QStringLiteral("5000k"),
            QStringLiteral("-map"), QStringLiteral("0:v:0"), QStringLiteral("-acodec"), audio,
            QStringLiteral("-map"), QStringLiteral("0:a?"), QStringLiteral("-threads"),
            QStringLiteral("2"), target};
}

QStringList ExportJobs::multiTrackArguments(const QString& source, int channel,
                                            const QString& target)
{
    // The chosen video track is copied without re-encoding; only the audio is converted. Channel 1
    // selects "0:v:1", the second video track.
    return {QStringLiteral("-y"), QStringLiteral("-i"), source, QStringLiteral("-vcodec"),
            QStringLiteral("copy"), QStringLiteral("-map"),
            QStringLiteral("0:v:") + QString::number(channel), QStringLiteral("-acodec"),
            QStringLiteral("aac"), QStringLiteral("-map"), QStringLiteral("0:a?"),
            QStringLiteral("-threads"), QStringLiteral("1"), target};
}

// For /out/a_1.mp4 and process 77 this gives /out/.a_1.part-77.mp4. The same folder keeps the
// later rename on one volume, the process number separates two running viewers, and the suffix
// stays last for programs that choose a format by it.
QString ExportJobs::partFileFor(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.completeBaseName()
        + QStringLiteral(".part-%1.").arg(QCoreApplication::applicationPid()) + info.suffix();
}

QString ExportJobs::saveSnapshot(const QImage& picture, const QString& target)
{
    if (picture.isNull())
        return QString();
    const QString part = partFileFor(target);
    // NewOnly refuses an existing file, so a part left under this name must go first.
    QFile::remove(part);
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QString();
    QImageWriter writer(&file, "jpg");
    // Whole on the disk before it gets its name, as a saved file would be.
    const bool written = writer.write(picture) && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    // Checked again after close(), since an error may first appear there.
    if (!written || file.error() != QFileDevice::NoError) {
        QFile::remove(part);
        return QString();
    }
    const QFileInfo planned(target);
    // The caller gets the path that store() returns, which is the one to show or open, not the
    // planned target. An empty result means failure, and the part file is removed.
    const QString stored = FreeFileName::store(part, planned.absolutePath(), planned.fileName());
    if (stored.isEmpty())
        QFile::remove(part);
    return stored;
}
