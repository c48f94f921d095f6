#include "FreeFileName.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool failed(int code, int* error)
{
    if (error)
        *error = code;
    return false;
}

// What a file system says when it cannot do the operation at all, as
// opposed to a name that is taken or a folder that refuses.
bool notSupported(int code)
{
    return code == EINVAL || code == ENOSYS || code == ENOTSUP || code == EOPNOTSUPP || code == EPERM;
}

}  // namespace

QString FreeFileName::numbered(const QString& name, int number)
{
    if (number <= 0)
        return name;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString tag = QStringLiteral(" (%1)").arg(number);
    if (dot <= 0)
        return name + tag;
    return name.left(dot) + tag + name.mid(dot);
}

bool FreeFileName::renameNoReplace(const QString& from, const QString& to, int* error)
{
    const QByteArray src = QFile::encodeName(from);
    const QByteArray dst = QFile::encodeName(to);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EPERM here is a refusing folder, not a missing feature.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP)
        return failed(errno, error);
#endif
    if (::link(src.constData(), dst.constData()) == 0) {
        // Stored; a hidden name left beside it is only a leftover.
        ::unlink(src.constData());
        return true;
    }
    if (!notSupported(errno))
        return failed(errno, error);
    // No hard links (FAT): the exclusive create fails when the name is
    // taken, and the rename then replaces only the empty file just made.
    const int fd = ::open(dst.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return failed(errno, error);
    ::close(fd);
    if (std::rename(src.constData(), dst.constData()) == 0)
        return true;
    const int code = errno;
    ::unlink(dst.constData());
    return failed(code, error);
}

QString FreeFileName::store(const QString& from, const QString& folder, const QString& name)
{
    for (int n = 0; n < kTries; ++n) {
        const QString target = folder + QLatin1Char('/') + numbered(name, n);
        int error = 0;
        if (renameNoReplace(from, target, &error))
            return target;
        if (error != EEXIST)
            break;
    }
    return QString();
}
