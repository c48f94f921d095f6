#include "SafeFileReplace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFileReplace {

namespace {

const SystemCalls kSystemCalls = {::write, ::fsync, ::rename};
std::atomic<const SystemCalls*> calls{&kSystemCalls};

QString systemError(const char* step)
{
    return QString::fromLatin1(step) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

bool writeAll(int fd, const QByteArray& content)
{
    const char* at = content.constData();
    qint64 left = content.size();
    while (left > 0) {
        const ssize_t n = calls.load()->write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        at += n;
        left -= n;
    }
    return true;
}

bool readBackEquals(const QByteArray& path, const QByteArray& content, QString* error)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = systemError("read back");
        return false;
    }
    QByteArray back(content.size() + 1, '\0');
    qint64 got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, back.data() + got, size_t(back.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = systemError("read back");
            ::close(fd);
            return false;
        }
        if (n == 0 || got + n == back.size()) {
            got += n;
            break;
        }
        got += n;
    }
    ::close(fd);
    if (got != content.size() || std::memcmp(back.constData(), content.constData(), size_t(got)) != 0) {
        *error = QStringLiteral("read back: the written file differs");
        return false;
    }
    return true;
}

// Fresh files of earlier replaces of path that never reached the rename.
void removeLeftovers(const QString& path)
{
    const QFileInfo target(path);
    const QRegularExpression fresh(QStringLiteral("^%1\\.new-[0-9]+-[0-9]+$")
                                       .arg(QRegularExpression::escape(target.fileName())));
    QDir folder = target.absoluteDir();
    const QStringList names = folder.entryList({target.fileName() + QStringLiteral(".new-*")},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QFileInfo leftover(folder.filePath(name));
        if (fresh.match(name).hasMatch() && !leftover.isSymLink())
            ::unlink(QFile::encodeName(leftover.filePath()).constData());
    }
}

}  // namespace

void setSystemCalls(const SystemCalls* replacement)
{
    calls = replacement ? replacement : &kSystemCalls;
}

bool replace(const QString& path, const QByteArray& content, QString* error)
{
    static std::atomic<unsigned> counter{0};
    QString scratch;
    const QByteArray target = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const QByteArray fresh = QFile::encodeName(path + QStringLiteral(".new-%1-%2")
                                                   .arg(QCoreApplication::applicationPid())
                                                   .arg(counter++));
    removeLeftovers(path);
    struct stat old;
    const mode_t mode = ::stat(target.constData(), &old) == 0 ? (old.st_mode & 07777) : 0644;

    const int fd = ::open(fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        *error = systemError("create");
        return false;
    }
    bool ok = writeAll(fd, content);
    if (!ok)
        scratch = systemError("write");
    if (ok && calls.load()->fsync(fd) != 0) {
        ok = false;
        scratch = systemError("sync");
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        scratch = systemError("close");
    }
    if (ok)
        ok = readBackEquals(fresh, content, &scratch);
    if (ok && calls.load()->rename(fresh.constData(), target.constData()) != 0) {
        ok = false;
        scratch = systemError("rename");
    }
    if (!ok) {
        ::unlink(fresh.constData());
        *error = scratch;
        return false;
    }
    // The rename itself reaches the medium with the folder.  Some file
    // systems cannot sync a folder (EINVAL); the file is in place already.
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        calls.load()->fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace SafeFileReplace
