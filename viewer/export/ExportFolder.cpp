/*
 * Turns typed folder text into an existing folder and tells whether two paths lead to one file, so
 * that an export does not overwrite its own source. Nothing is kept between calls.
 */
#include "ExportFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

// The canonical form of a path that may not exist yet.
QString canonical(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    // Resolves links in the parent folder only, because a missing file has no canonical path of
    // its own.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                            : folder + QLatin1Char('/') + info.fileName();
}

}  // namespace

QString ExportFolder::prepare(const QString& text, Problem* problem)
{
    QString path = text.trimmed();
    if (path.isEmpty()) {
        *problem = Empty;
        return QString();
    }
    // "~/Clips" becomes the home folder plus "/Clips"; "~bob/Clips" is not expanded and is refused
    // below as Relative.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    if (!QDir::isAbsolutePath(path)) {
        *problem = Relative;
        return QString();
    }
    path = QDir::cleanPath(path);
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir()) {
        *problem = NotCreated;
        return QString();
    }
    *problem = None;
    return path;
}

QString ExportFolder::defaultVideos()
{
    return QStandardPaths::writableLocation(QStandardPaths::MoviesLocation) + QStringLiteral("/NEVKO");
}

QString ExportFolder::defaultSnapshots()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QStringLiteral("/NEVKO");
}

bool ExportFolder::sameFile(const QString& a, const QString& b)
{
    if (canonical(a) == canonical(b))
        return true;
    // Equal device and inode numbers also reveal hard links, whose canonical paths differ. If
    // either stat fails, the files count as different.
    struct stat sa;
    struct stat sb;
    const QByteArray pa = QFile::encodeName(a);
    const QByteArray pb = QFile::encodeName(b);
    return ::stat(pa.constData(), &sa) == 0 && ::stat(pb.constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}
