#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Where removable media appear, and what is mounted where.  Cards mount
// below /media/$USER or /run/media/$USER (udisks); a test points the viewer
// at its own folder with HMX_VOLUMES_ROOT.  Mounts come from
// /proc/self/mountinfo, so a folder that merely exists is never taken for
// a mounted medium.
namespace Volumes {

// One line of mountinfo.
struct Mount
{
    int id = 0;
    quint64 device = 0;   // makedev(major, minor), as stat's st_dev gives it
    QString mountPoint;   // escapes (\040 and the like) resolved
    QString fsType;       // "tmpfs", "vfat", "fuse.fusefat", "cifs", ...
};

// The user whose media count: $USER, else the account of the real user id.
QString accountName();
// The folders whose entries are the mounted volumes, existing ones only.
QStringList roots();

QList<Mount> parseMountInfo(const QByteArray& text);
QList<Mount> mounts();

// The medium mounted exactly at path (after resolving symbolic links in
// it); none when path is a plain folder.  The last of stacked mounts wins.
std::optional<Mount> mountAt(const QString& path);
// The mount that holds "/": the system volume, never a card.
std::optional<Mount> systemVolume();

// The medium a folder lies on (stat's st_dev); none when it is no folder.
std::optional<quint64> deviceOf(const QString& path);

// Network shares never count as cards.
bool isNetworkFileSystem(const QString& fsType);

}  // namespace Volumes
