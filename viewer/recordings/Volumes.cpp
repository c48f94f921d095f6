/*
 * Answers questions about mounted volumes from the kernel's mount table. roots lists the folders
 * where removable media appear for the account, and mountAt tells which mount, if any, sits
 * exactly at a path. Each query reads the table afresh and nothing is cached, so results follow
 * media as they come and go. Failures show as empty lists or empty optionals.
 */
#include "Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Volumes {

namespace {

// mountinfo writes blanks, tabs, new lines and backslashes as \ooo.
QString unescape(const QByteArray& field)
{
    QByteArray out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        // Needs three more characters after the backslash: "My\040Card" has octal 040, which is
        // 32, and becomes "My Card". A sequence that is no octal number, or exceeds a byte such as
        // \777, is kept as written.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && code < 256) {
                out.append(char(code));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    // Decoded after all bytes are restored, since one character may span several of them.
    return QFile::decodeName(out);
}

}  // namespace

QString accountName()
{
    const QByteArray user = qgetenv("USER");
    if (!user.isEmpty())
        return QFile::decodeName(user);
    // Some su and service starts leave USER unset; the account is still known.
    const struct passwd* account = ::getpwuid(::getuid());
    return account && account->pw_name ? QFile::decodeName(account->pw_name) : QString();
}

QStringList roots()
{
    const QByteArray forced = qgetenv("HMX_VOLUMES_ROOT");
    QStringList candidates;
    if (!forced.isEmpty()) {
        // A forced root replaces the account's folders instead of joining them.
        candidates << QFile::decodeName(forced);
    } else {
        const QString user = accountName();
        if (!user.isEmpty()) {
            candidates << QStringLiteral("/media/") + user;
            candidates << QStringLiteral("/run/media/") + user;
        }
    }
    QStringList existing;
    // Folders that do not exist are dropped, so the result can be empty.
    for (const QString& root : candidates)
        if (QFileInfo(root).isDir())
            existing << QDir::cleanPath(root);
    return existing;
}

QList<Mount> parseMountInfo(const QByteArray& text)
{
    QList<Mount> out;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        // id parent major:minor root mount-point options [optional...] - type source super
        const int dash = f.indexOf("-");
        if (f.size() < 7 || dash < 6 || dash + 1 >= f.size())
            continue;
        bool okId = false;
        Mount m;
        m.id = f[0].toInt(&okId);
        const QList<QByteArray> numbers = f[2].split(':');
        bool okMajor = false;
        bool okMinor = false;
        if (numbers.size() == 2) {
            const unsigned major = numbers[0].toUInt(&okMajor);
            const unsigned minor = numbers[1].toUInt(&okMinor);
            // Packed the way stat packs st_dev, so it can be compared with the result of deviceOf.
            m.device = quint64(makedev(major, minor));
        }
        if (!okId || !okMajor || !okMinor)
            continue;
        m.mountPoint = unescape(f[4]);
        m.fsType = unescape(f[dash + 1]);
        out.append(m);
    }
    return out;
}

QList<Mount> mounts()
{
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseMountInfo(file.readAll());
}

std::optional<Mount> mountAt(const QString& path)
{
    // The table holds resolved paths, so links must be resolved before comparing. A path that does
    // not exist gives an empty string.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return std::nullopt;
    std::optional<Mount> found;
    for (const Mount& m : mounts())
        if (m.mountPoint == canonical)
            found = m;
    return found;
}

std::optional<Mount> systemVolume()
{
    return mountAt(QStringLiteral("/"));
}

std::optional<quint64> deviceOf(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return quint64(st.st_dev);
}

bool isNetworkFileSystem(const QString& fsType)
{
    // Compared exactly and with case; FUSE file systems carry their subtype, as in "fuse.sshfs".
    static const QStringList kNetwork = {
        QStringLiteral("smbfs"), QStringLiteral("cifs"), QStringLiteral("smb3"), QStringLiteral("nfs"),
        QStringLiteral("nfs4"), QStringLiteral("afs"), QStringLiteral("ncpfs"), QStringLiteral("9p"),
        QStringLiteral("ceph"), QStringLiteral("glusterfs"), QStringLiteral("fuse.sshfs"),
        QStringLiteral("sshfs"), QStringLiteral("fuse.davfs2"), QStringLiteral("davfs"),
        QStringLiteral("fuse.glusterfs"), QStringLiteral("fuse.rclone")};
    return kNetwork.contains(fsType);
}

}  // namespace Volumes
