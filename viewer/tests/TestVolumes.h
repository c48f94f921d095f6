#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A volumes root of a test's own, with real media mounted in it: while it
// lives, HMX_VOLUMES_ROOT points the viewer there.  Cards are tmpfs mounts
// (exact storage figures) or FAT images served by fusefat; every mount is
// undone when the object goes, also after a failed assertion.  A mount
// that cannot be made returns an empty path and the reason, so the test can
// skip.
class TestVolumes
{
public:
    TestVolumes();
    ~TestVolumes();

    TestVolumes(const TestVolumes&) = delete;
    TestVolumes& operator=(const TestVolumes&) = delete;

    QString root() const;

    // root/name as a tmpfs of the given size in bytes.
    QString mountTmpfs(const QString& name, qint64 bytes, QString* why);
    // Any folder (made when missing) as such a tmpfs: a small disk under
    // the user's own folders.
    QString mountTmpfsAt(const QString& folder, qint64 bytes, QString* why);
    // root/name as a FAT file system in an image outside the root.
    QString mountFat(const QString& name, QString* why);
    // root/name bound to a folder of the system volume.
    QString bindSystemFolder(const QString& name, QString* why);
    // root/name as a card that can be pulled out while files on it are open
    // and looked at afterwards: a tmpfs outside the root (its path in
    // *store) bound at root/name.  pull() undoes only the bind.
    QString mountPullable(const QString& name, qint64 bytes, QString* store, QString* why);
    // A lazy unmount, as the kernel sees a card pulled out under open files:
    // they stay usable, the path leads to the empty folder beneath.
    bool pull(const QString& path);
    // root/name as a plain folder, no medium of its own.
    QString plainFolder(const QString& name);

    bool remountReadOnly(const QString& path);
    // A FAT card loses power: its FUSE server is killed with whatever it
    // had not written to the image, and the image is mounted again.
    bool cutPower(const QString& path, QString* why);
    // fsck.vfat's findings on the image of a FAT card, beyond its summary;
    // empty when the file system is clean.
    QStringList fatFindings(const QString& path);
    bool unmount(const QString& path);

    // Writes a file below a card, making its folders.
    static bool writeFile(const QString& path, const QByteArray& bytes);
    // The fixture config.bin of a model as the model table made it.
    static QByteArray fixture(const QString& model);

private:
    bool run(const QString& program, const QStringList& args, QString* why = nullptr);

    QTemporaryDir dir;
    QStringList mounted;  // in mount order
    QMap<QString, QString> images;  // FAT mount -> its image
    QByteArray savedRoot;
    bool hadRoot = false;
};
