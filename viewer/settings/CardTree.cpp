#include "CardTree.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CardTree {

namespace {

// A camera's CONFIG folder is one or two levels deep; a card's recordings a
// few more.  Anything deeper is left and counted rather than risking the stack.
constexpr int kMaxDepth = 128;
constexpr int kListedFailures = 10;
constexpr std::size_t kChunk = 64 * 1024;

QString shown(const QString& prefix, const QByteArray& name)
{
    const QString n = QFile::decodeName(name);
    return prefix.isEmpty() ? n : prefix + QLatin1Char('/') + n;
}

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool fail(QString* error, const QString& what, int code)
{
    if (error)
        *error = what + QStringLiteral(": ") + reason(code);
    return false;
}

// The names in an open folder, sorted, without "." and "..".
bool listNames(int fd, QList<QByteArray>* names, int* error)
{
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        *error = errno;
        return false;
    }
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        *error = errno;
        ::close(copy);
        return false;
    }
    // The copy shares its read position with fd: start from the top.
    ::rewinddir(dir);
    int readError = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            readError = errno;
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        names->append(QByteArray(entry->d_name));
    }
    ::closedir(dir);
    if (readError != 0) {
        *error = readError;
        return false;
    }
    std::sort(names->begin(), names->end());
    return true;
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Up to size bytes; fewer only at the end of the file.  -1 on error.
ssize_t readFull(int fd, char* data, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, data + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += std::size_t(n);
    }
    return ssize_t(got);
}

bool readLink(int fd, const QByteArray& name, QByteArray* text)
{
    QByteArray buffer(4096, '\0');
    const ssize_t n = ::readlinkat(fd, name.constData(), buffer.data(), std::size_t(buffer.size()));
    if (n < 0 || n >= buffer.size())
        return false;
    *text = buffer.left(int(n));
    return true;
}

bool copyFile(int from, int to, const QByteArray& name, const QString& path, qint64* bytes, QString* error)
{
    const int in = ::openat(from, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return fail(error, path, errno);
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return fail(error, path, EINVAL);
    }
    const int out = ::openat(to, name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out < 0) {
        const int code = errno;
        ::close(in);
        return fail(error, path, code);
    }
    std::vector<char> buffer(kChunk);
    bool ok = true;
    int code = 0;
    for (;;) {
        const ssize_t n = readFull(in, buffer.data(), buffer.size());
        if (n < 0 || (n > 0 && !writeAll(out, buffer.data(), std::size_t(n)))) {
            ok = false;
            code = errno;
            break;
        }
        *bytes += n;
        if (std::size_t(n) < buffer.size())
            break;
    }
    if (ok && ::fsync(out) != 0) {
        ok = false;
        code = errno;
    }
    if (::close(out) != 0 && ok) {
        ok = false;
        code = errno;
    }
    ::close(in);
    return ok || fail(error, path, code);
}

bool copyBelow(int from, int to, int depth, const QString& prefix, Summary* copied, QString* error)
{
    QList<QByteArray> names;
    int code = 0;
    if (!listNames(from, &names, &code))
        return fail(error, prefix.isEmpty() ? QStringLiteral(".") : prefix, code);
    const quint64 device = deviceOf(from);
    for (const QByteArray& name : std::as_const(names)) {
        const QString path = shown(prefix, name);
        struct stat st;
        if (::fstatat(from, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return fail(error, path, errno);
        struct stat there;
        const bool exists = ::fstatat(to, name.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0;
        if (S_ISDIR(st.st_mode)) {
            if (quint64(st.st_dev) != device || depth >= kMaxDepth)
                return fail(error, path, EXDEV);
            if (exists && !S_ISDIR(there.st_mode) && ::unlinkat(to, name.constData(), 0) != 0)
                return fail(error, path, errno);
            if ((!exists || !S_ISDIR(there.st_mode)) && ::mkdirat(to, name.constData(), 0755) != 0)
                return fail(error, path, errno);
            const int source = openChild(from, QFile::decodeName(name), device);
            const int target = openChild(to, QFile::decodeName(name), deviceOf(to));
            const bool ok = source >= 0 && target >= 0
                && copyBelow(source, target, depth + 1, path, copied, error);
            if (source < 0 || target < 0)
                fail(error, path, errno);
            closeFolder(source);
            closeFolder(target);
            if (!ok)
                return false;
            ++copied->folders;
        } else if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) {
            if (exists && S_ISDIR(there.st_mode))
                return fail(error, path, EISDIR);
            if (S_ISREG(st.st_mode)) {
                if (exists && S_ISLNK(there.st_mode) && ::unlinkat(to, name.constData(), 0) != 0)
                    return fail(error, path, errno);
                if (!copyFile(from, to, name, path, &copied->bytes, error))
                    return false;
                ++copied->files;
            } else {
                QByteArray text;
                if (!readLink(from, name, &text))
                    return fail(error, path, errno);
                if (exists && ::unlinkat(to, name.constData(), 0) != 0)
                    return fail(error, path, errno);
                if (::symlinkat(text.constData(), to, name.constData()) != 0)
                    return fail(error, path, errno);
                ++copied->links;
            }
        } else {
            // A pipe, socket or device node is no camera file; copying one
            // could block or read a device.
            return fail(error, path, EINVAL);
        }
    }
    return true;
}

bool sameFile(int a, int b, const QByteArray& name, const QString& path, qint64* bytes, QString* difference)
{
    const int fa = ::openat(a, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const int fb = ::openat(b, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    bool same = fa >= 0 && fb >= 0;
    if (!same)
        fail(difference, path, errno);
    std::vector<char> ba(kChunk);
    std::vector<char> bb(kChunk);
    while (same) {
        const ssize_t na = readFull(fa, ba.data(), ba.size());
        const ssize_t nb = readFull(fb, bb.data(), bb.size());
        if (na < 0 || nb < 0) {
            same = fail(difference, path, errno);
            break;
        }
        if (na != nb || std::memcmp(ba.data(), bb.data(), std::size_t(na)) != 0) {
            if (difference)
                *difference = path + QStringLiteral(": the bytes differ");
            same = false;
            break;
        }
        *bytes += na;
        if (std::size_t(na) < ba.size())
            break;
    }
    if (fa >= 0)
        ::close(fa);
    if (fb >= 0)
        ::close(fb);
    return same;
}

bool sameBelow(int a, int b, int depth, const QString& prefix, Summary* walked, QString* difference)
{
    QList<QByteArray> namesA;
    QList<QByteArray> namesB;
    int code = 0;
    if (!listNames(a, &namesA, &code) || !listNames(b, &namesB, &code))
        return fail(difference, prefix.isEmpty() ? QStringLiteral(".") : prefix, code);
    if (namesA != namesB) {
        if (difference)
            *difference = (prefix.isEmpty() ? QStringLiteral(".") : prefix)
                + QStringLiteral(": %1 entries against %2, or other names").arg(namesA.size()).arg(namesB.size());
        return false;
    }
    for (const QByteArray& name : std::as_const(namesA)) {
        const QString path = shown(prefix, name);
        struct stat sa;
        struct stat sb;
        if (::fstatat(a, name.constData(), &sa, AT_SYMLINK_NOFOLLOW) != 0
            || ::fstatat(b, name.constData(), &sb, AT_SYMLINK_NOFOLLOW) != 0)
            return fail(difference, path, errno);
        const auto kind = [](const struct stat& s) { return s.st_mode & S_IFMT; };
        if (kind(sa) != kind(sb)) {
            if (difference)
                *difference = path + QStringLiteral(": not the same kind of entry");
            return false;
        }
        if (S_ISDIR(sa.st_mode)) {
            if (depth >= kMaxDepth)
                return fail(difference, path, ELOOP);
            const int ca = openChild(a, QFile::decodeName(name), quint64(sa.st_dev));
            const int cb = openChild(b, QFile::decodeName(name), quint64(sb.st_dev));
            const bool same = ca >= 0 && cb >= 0 && sameBelow(ca, cb, depth + 1, path, walked, difference);
            if (ca < 0 || cb < 0)
                fail(difference, path, errno);
            closeFolder(ca);
            closeFolder(cb);
            if (!same)
                return false;
            ++walked->folders;
        } else if (S_ISLNK(sa.st_mode)) {
            QByteArray ta;
            QByteArray tb;
            if (!readLink(a, name, &ta) || !readLink(b, name, &tb) || ta != tb) {
                if (difference)
                    *difference = path + QStringLiteral(": the links differ");
                return false;
            }
            ++walked->links;
        } else if (S_ISREG(sa.st_mode)) {
            if (sa.st_size != sb.st_size) {
                if (difference)
                    *difference = path + QStringLiteral(": %1 bytes against %2").arg(sa.st_size).arg(sb.st_size);
                return false;
            }
            if (!sameFile(a, b, name, path, &walked->bytes, difference))
                return false;
            ++walked->files;
        } else {
            return fail(difference, path, EINVAL);
        }
    }
    return true;
}

void noteFailure(Removal* r, const QString& path, int code)
{
    ++r->failed;
    if (r->failures.size() < kListedFailures)
        r->failures << path + QStringLiteral(": ") + reason(code);
}

void removeBelow(int fd, quint64 device, int depth, const QString& prefix,
                 const std::function<Stop()>& check, Removal* r)
{
    const Stop stop = check ? check() : Stop::None;
    if (stop != Stop::None) {
        r->stoppedBy = stop;
        return;
    }
    QList<QByteArray> names;
    int code = 0;
    if (!listNames(fd, &names, &code)) {
        noteFailure(r, prefix.isEmpty() ? QStringLiteral(".") : prefix, code);
        return;
    }
    for (const QByteArray& name : std::as_const(names)) {
        const QString path = shown(prefix, name);
        struct stat st;
        if (::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                noteFailure(r, path, errno);
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            // Files, links (as links), pipes and the like.
            if (::unlinkat(fd, name.constData(), 0) == 0)
                ++r->removed;
            else if (errno != ENOENT)
                noteFailure(r, path, errno);
            continue;
        }
        if (quint64(st.st_dev) != device) {
            noteFailure(r, path, EXDEV);
            continue;
        }
        if (depth >= kMaxDepth) {
            noteFailure(r, path, ELOOP);
            continue;
        }
        const int child = openChild(fd, QFile::decodeName(name), device);
        if (child < 0) {
            noteFailure(r, path, errno);
            continue;
        }
        removeBelow(child, device, depth + 1, path, check, r);
        closeFolder(child);
        if (r->stoppedBy != Stop::None)
            return;
        if (::unlinkat(fd, name.constData(), AT_REMOVEDIR) == 0)
            ++r->removed;
        else
            noteFailure(r, path, errno);
    }
}

}  // namespace

int openFolder(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

int openChild(int parent, const QString& name, quint64 device)
{
    const int fd = ::openat(parent, QFile::encodeName(name).constData(),
                            O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (deviceOf(fd) != device) {
        ::close(fd);
        errno = EXDEV;
        return -1;
    }
    return fd;
}

void closeFolder(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

quint64 deviceOf(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 ? quint64(st.st_dev) : 0;
}

bool copyTree(int from, int to, Summary* copied, QString* error)
{
    Summary local;
    Summary* out = copied ? copied : &local;
    *out = Summary{};
    return copyBelow(from, to, 0, QString(), out, error);
}

bool sameTree(int a, int b, Summary* walked, QString* difference)
{
    Summary local;
    Summary* out = walked ? walked : &local;
    *out = Summary{};
    return sameBelow(a, b, 0, QString(), out, difference);
}

Removal removeContents(int folder, const std::function<Stop()>& check)
{
    Removal r;
    removeBelow(folder, deviceOf(folder), 0, QString(), check, &r);
    return r;
}

}  // namespace CardTree
