/*
 * Writes a file's new content beside the old one and renames it into place, with helpers for the
 * folder handle, the leftovers, the writing and the comparison. In replace, an ok flag and a
 * scratch text carry the outcome from step to step, so a failure after the fresh file was created
 * ends in one common cleanup. The system call table and the step hook are shared by all replaces
 * of the process; write, fsync and renameat go through that table.
 */
#include "SafeFileReplace.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeFileReplace {

namespace {

const SystemCalls kSystemCalls = {::write, ::fsync, ::renameat};
std::atomic<const SystemCalls*> calls{&kSystemCalls};

std::function<void(Step)>& stepHook()
{
    static std::function<void(Step)> hook;
    return hook;
}

void stepDone(Step step)
{
    if (stepHook())
        stepHook()(step);
}

QString systemError(const char* step)
{
    // Reads errno, so it has to run before another call can change it.
    return QString::fromLatin1(step) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

bool writeAll(int fd, const QByteArray& content)
{
    const char* at = content.constData();
    qint64 left = content.size();
    while (left > 0) {
        // A write may take only a part: if 4 of 10 bytes are taken, the next round starts at byte
        // 4 with 6 left.
        const ssize_t n = calls.load()->write(fd, at, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of 0 bytes sets no error. EIO gives systemError a cause to report, and
            // returning keeps the loop from spinning.
            if (n == 0)
                errno = EIO;
            return false;
        }
        at += n;
        left -= n;
    }
    return true;
}

bool readBackEquals(int folder, const QByteArray& name, const QByteArray& content, QString* error)
{
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *error = systemError("read back");
        return false;
    }
    // The extra byte reveals a file that is too long: for 5 expected bytes the buffer holds 6, and
    // a longer file gives got = 6, which fails the size test.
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

// The folder handle and the path it was opened from.
class Folder
{
public:
    Folder(const QByteArray& path, quint64 device)
        : path(path)
    {
        fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st;
        if (fd >= 0 && (::fstat(fd, &st) != 0 || (device != 0 && quint64(st.st_dev) != device))) {
            ::close(fd);
            fd = -1;
            // Set after close, which may change errno; replace reports this value through
            // systemError.
            errno = EXDEV;
        }
    }
    ~Folder()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    // Whether the path still leads to the folder that was opened: after an
    // unmount it leads to whatever lies beneath, or nowhere.
    bool stillThere() const
    {
        struct stat opened;
        struct stat named;
        return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev
            && opened.st_ino == named.st_ino;
    }

    const QByteArray path;
    int fd = -1;
};

const QString kGone = QStringLiteral("the card was removed");

// Fresh files of earlier replaces of name that never reached the rename
// (the power went, the program died).
void removeLeftovers(int folder, const QByteArray& name)
{
    // closedir also closes the handle it works on, so the listing gets a duplicate and the
    // caller's folder handle stays open.
    const int fd = ::dup(folder);
    if (fd < 0)
        return;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    ::rewinddir(dir);
    // For config.bin this matches config.bin.new-812-3, whatever the process id, but not
    // config.bin.new-812. The escape makes the dots of the name literal.
    const QRegularExpression fresh(QStringLiteral("^%1\\.new-[0-9]+-[0-9]+$")
                                       .arg(QRegularExpression::escape(QFile::decodeName(name))));
    QList<QByteArray> found;
    while (const dirent* entry = ::readdir(dir)) {
        if (fresh.match(QFile::decodeName(entry->d_name)).hasMatch())
            found.append(QByteArray(entry->d_name));
    }
    ::closedir(dir);
    for (const QByteArray& leftover : found) {
        struct stat st;
        // Never through a link, never a folder.
        if (::fstatat(folder, leftover.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            ::unlinkat(folder, leftover.constData(), 0);
    }
}

}  // namespace

void setSystemCalls(const SystemCalls* replacement)
{
    // Only the pointer is kept, so the table must live until it is replaced.
    calls = replacement ? replacement : &kSystemCalls;
}

void setStepHook(std::function<void(Step)> hook)
{
    stepHook() = std::move(hook);
}

bool replace(const QString& path, const QByteArray& content, QString* error, quint64 device)
{
    static std::atomic<unsigned> counter{0};
    const QFileInfo info(path);
    const Folder folder(QFile::encodeName(info.absolutePath()), device);
    if (folder.fd < 0) {
        *error = systemError("open the folder");
        return false;
    }
    const QByteArray target = QFile::encodeName(info.fileName());
    const QByteArray fresh = QFile::encodeName(info.fileName() + QStringLiteral(".new-%1-%2")
                                                   .arg(QCoreApplication::applicationPid())
                                                   .arg(counter++));
    // Has to run before the fresh file is created, because that file's own name matches the
    // pattern too.
    removeLeftovers(folder.fd, target);
    struct stat old;
    // The rename puts a new file in the old one's place, so the old permission bits are asked for
    // again; 0644 serves when there is no old file.
    const mode_t mode =
        ::fstatat(folder.fd, target.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 ? (old.st_mode & 07777) : 0644;

    const int fd = ::openat(folder.fd, fresh.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        *error = systemError("create");
        return false;
    }
    stepDone(Step::Created);
    QString scratch;
    // Each step only while the card is still where it was.
    auto present = [&folder, &scratch]() {
        if (folder.stillThere())
            return true;
        scratch = kGone;
        return false;
    };
    bool ok = present() && writeAll(fd, content);
    // present fills scratch itself; if scratch is still empty, the write failed and errno holds
    // the reason.
    if (!ok && scratch.isEmpty())
        scratch = systemError("write");
    if (ok)
        stepDone(Step::Written);
    if (ok && present() && calls.load()->fsync(fd) != 0) {
        ok = false;
        scratch = systemError("sync");
    }
    // A card found gone just before the sync has set only scratch; this turns it into a failure.
    ok = ok && scratch.isEmpty();
    // The handle is closed in either case, but an error here counts only if nothing failed before,
    // so the first cause is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        scratch = systemError("close");
    }
    if (ok) {
        stepDone(Step::Synced);
        ok = present() && readBackEquals(folder.fd, fresh, content, &scratch);
    }
    if (ok) {
        stepDone(Step::Checked);
        ok = present();
    }
    // Both names are relative to the same folder handle, so the rename stays on one file system
    // and swaps the entry in a single step.
    if (ok && calls.load()->renameat(folder.fd, fresh.constData(), folder.fd, target.constData()) != 0) {
        ok = false;
        scratch = systemError("rename");
    }
    if (!ok) {
        ::unlinkat(folder.fd, fresh.constData(), 0);
        *error = scratch;
        return false;
    }
    stepDone(Step::Renamed);
    // The rename itself reaches the medium with the folder.  Some file
    // systems cannot sync a folder (EINVAL); the file is in place already.
    calls.load()->fsync(folder.fd);
    return true;
}

}  // namespace SafeFileReplace
