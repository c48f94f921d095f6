/*
 * Mounts tmpfs, bind and FAT file systems below a temporary directory by running the system's
 * mount tools, and redirects HMX_VOLUMES_ROOT to the media folder in it. Each successful mount is
 * appended to one list; unmounting and pulling take entries out, and the destructor walks what is
 * left. FAT mounts also keep their image path, which the power cut and the file system check look
 * up later.
 */
#include "TestVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>

#include <sys/types.h>

TestVolumes::TestVolumes()
    : dir(QDir::tempPath() + QStringLiteral("/volumes-XXXXXX"))
{
    // qgetenv() gives an empty array both for an unset and for an empty variable, so the flag is
    // what tells the destructor whether to restore or to unset.
    hadRoot = qEnvironmentVariableIsSet("HMX_VOLUMES_ROOT");
    savedRoot = qgetenv("HMX_VOLUMES_ROOT");
    QDir().mkpath(root());
    qputenv("HMX_VOLUMES_ROOT", QFile::encodeName(root()));
}

TestVolumes::~TestVolumes()
{
    // Newest first: a mount made inside another has to go before it, and the entry that unmount()
    // removes does not shift those still to be visited.
    for (int i = mounted.size() - 1; i >= 0; --i)
        unmount(mounted.at(i));
    if (hadRoot)
        qputenv("HMX_VOLUMES_ROOT", savedRoot);
    else
        qunsetenv("HMX_VOLUMES_ROOT");
}

QString TestVolumes::root() const
{
    return dir.path() + QStringLiteral("/media");
}

bool TestVolumes::run(const QString& program, const QStringList& args, QString* why)
{
    QProcess process;
    // Tools report errors on stderr; merged, that text is in readAll() and reaches *why.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    // fusefat stays in the foreground only with -f; without it, it forks
    // and its parent returns once the mount is up.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        if (why)
            *why = program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(": ")
                + QString::fromLocal8Bit(process.readAll()).trimmed() + process.errorString();
        return false;
    }
    return true;
}

QString TestVolumes::mountTmpfs(const QString& name, qint64 bytes, QString* why)
{
    return mountTmpfsAt(root() + QLatin1Char('/') + name, bytes, why);
}

QString TestVolumes::mountTmpfsAt(const QString& path, qint64 bytes, QString* why)
{
    QDir().mkpath(path);
    if (!run(QStringLiteral("mount"),
             {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
              QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), path},
             why))
        return QString();
    // Listed only after success, so teardown does not try to unmount a folder that was merely
    // created.
    mounted << path;
    return path;
}

QString TestVolumes::mountFat(const QString& name, QString* why)
{
    const QString path = root() + QLatin1Char('/') + name;
    // The image lies beside the media folder, so it does not show up in the volumes root.
    const QString image = dir.path() + QLatin1Char('/') + name + QStringLiteral(".img");
    QDir().mkpath(path);
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(16 * 1024 * 1024)) {
        *why = QStringLiteral("cannot make ") + image;
        return QString();
    }
    file.close();
    // A FAT label holds at most 11 characters: "dashcam-card1" becomes "DASHCAM-CAR". The || keeps
    // fusefat from starting on an image that could not be formatted.
    if (!run(QStringLiteral("mkfs.vfat"), {QStringLiteral("-n"), name.left(11).toUpper(), image}, why)
        || !run(QStringLiteral("fusefat"), {QStringLiteral("-o"), QStringLiteral("rw+"), image, path}, why))
        return QString();
    mounted << path;
    images.insert(path, image);
    return path;
}

QString TestVolumes::bindSystemFolder(const QString& name, QString* why)
{
    const QString source = dir.path() + QLatin1Char('/') + name + QStringLiteral("-source");
    const QString path = root() + QLatin1Char('/') + name;
    QDir().mkpath(source);
    QDir().mkpath(path);
    // A bind has a mount point of its own but still reports the device and storage figures of the
    // file system behind it.
    if (!run(QStringLiteral("mount"), {QStringLiteral("--bind"), source, path}, why))
        return QString();
    mounted << path;
    return path;
}

QString TestVolumes::mountPullable(const QString& name, qint64 bytes, QString* store, QString* why)
{
    *store = dir.path() + QLatin1Char('/') + name + QStringLiteral("-store");
    const QString path = root() + QLatin1Char('/') + name;
    QDir().mkpath(*store);
    QDir().mkpath(path);
    if (!run(QStringLiteral("mount"),
             {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
              QStringLiteral("size=%1").arg(bytes), QStringLiteral("tmpfs"), *store},
             why))
        return QString();
    // Listed before the bind is tried: if the bind fails, the destructor still releases the store,
    // and otherwise the bind goes first.
    mounted << *store;
    if (!run(QStringLiteral("mount"), {QStringLiteral("--bind"), *store, path}, why))
        return QString();
    mounted << path;
    return path;
}

bool TestVolumes::pull(const QString& path)
{
    // Only the given path leaves the list. The store of a pullable card keeps its own entry and
    // stays mounted until teardown.
    if (!mounted.contains(path) || !run(QStringLiteral("umount"), {QStringLiteral("-l"), path}))
        return false;
    mounted.removeOne(path);
    return true;
}

QString TestVolumes::plainFolder(const QString& name)
{
    const QString path = root() + QLatin1Char('/') + name;
    QDir().mkpath(path);
    return path;
}

bool TestVolumes::remountReadOnly(const QString& path)
{
    // The kernel refuses this while a file on the mount is open for writing, and the result is
    // then false.
    return run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), path});
}

namespace {

// The process holding the image open: the FUSE server we started for it
// (it leaves its starter, so it is found by its open file).
pid_t serverOf(const QString& image)
{
    // The links under /proc/<pid>/fd show resolved paths, so a temporary directory reached through
    // a symlink would not match without this.
    const QString wanted = QFileInfo(image).canonicalFilePath();
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        // /proc also holds folders such as "sys"; toInt() makes them 0.
        if (pid.toInt() <= 0)
            continue;
        const QString fds = QStringLiteral("/proc/") + pid + QStringLiteral("/fd");
        for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System))
            if (QFile::symLinkTarget(fds + QLatin1Char('/') + fd) == wanted)
                return pid_t(pid.toInt());
    }
    return 0;
}

// Gone, or dead and waiting for a parent that does not reap it.
bool ended(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The command name stands in parentheses and may itself contain spaces or ')', so the state is
    // looked up after the last one. In "812 (fusefat) Z 1" that is index 12, and the state is at
    // 14.
    const int close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

}  // namespace

bool TestVolumes::cutPower(const QString& path, QString* why)
{
    const QString image = images.value(path);
    const pid_t server = image.isEmpty() ? 0 : serverOf(image);
    // Also taken when path is not a FAT mount. A 0 must not reach kill(), which would signal the
    // test's whole process group.
    if (server <= 0) {
        *why = QStringLiteral("no FUSE server for ") + path;
        return false;
    }
    ::kill(server, SIGKILL);
    // Waits up to 500 x 2 ms, about a second, so that the old server has let go of the image
    // before a new one opens it.
    for (int wait = 0; wait < 500 && !ended(server); ++wait)
        QThread::msleep(2);
    // The mount point outlives its server and answers with errors, so it is detached before the
    // same path is mounted again. The entries in mounted and images stay valid for the new mount.
    run(QStringLiteral("umount"), {QStringLiteral("-l"), path});
    return run(QStringLiteral("fusefat"), {QStringLiteral("-o"), QStringLiteral("rw+"), image, path}, why);
}

QStringList TestVolumes::fatFindings(const QString& path)
{
    QProcess fsck;
    fsck.setProcessChannelMode(QProcess::MergedChannels);
    fsck.start(QStringLiteral("fsck.vfat"), {QStringLiteral("-n"), images.value(path)});
    // Also false when fsck.vfat cannot be started; returning a finding keeps that from looking
    // like an empty result.
    if (!fsck.waitForFinished(20000))
        return {QStringLiteral("fsck.vfat did not end")};
    QStringList findings;
    for (const QString& line : QString::fromLocal8Bit(fsck.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The version line, the summary and the note that -n changed nothing.
        if (!line.startsWith(QLatin1String("fsck.fat ")) && !line.contains(QLatin1String(" files, "))
            && line != QLatin1String("Leaving filesystem unchanged."))
            findings << line;
    }
    return findings;
}

bool TestVolumes::unmount(const QString& path)
{
    if (!mounted.contains(path))
        return false;
    // A FUSE server may still be busy for a moment after the last write.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // Up to 20 tries 100 ms apart, about two seconds. The images entry is left in place, so
        // fatFindings() can still be asked after the unmount.
        if (run(QStringLiteral("umount"), {path})) {
            mounted.removeOne(path);
            return true;
        }
        QThread::msleep(100);
    }
    // The path is detached lazily and dropped from the list all the same, but false tells the
    // caller that it stayed busy.
    run(QStringLiteral("umount"), {QStringLiteral("-l"), path});
    mounted.removeOne(path);
    return false;
}

bool TestVolumes::writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // write() may only fill QFile's buffer, so a full card can show up as late as flush().
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

QByteArray TestVolumes::fixture(const QString& model)
{
    QFile file(qEnvironmentVariable("HMX_CONFIG_FIXTURES") + QLatin1Char('/') + model + QStringLiteral(".bin"));
    // A missing fixture gives an empty array, which callers have to check for.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
