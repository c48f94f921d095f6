/*
 * Decides whether a folder may be emptied as the opened card, answering with the first fault
 * found. The requested path must match the card's root, be a mounted local volume apart from the
 * system's, and still carry the same device and config.bin header as when the card was opened. The
 * same pass settles where the copy of CONFIG goes. A target filled this way can later be tested
 * again against its own values, which is how a card swapped in between is noticed.
 */
#include "FormatTarget.h"

#include "Volumes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// lstat does not follow links, so a link to a folder is not a folder here. An entry of any other
// wrong kind also gives true.
bool isLinkOrMissing(const QString& path, bool wantFolder)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return true;
    return wantFolder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode);
}

// The header blocks of the card's config.bin as they are on the medium now.
bool readHeadNow(const QString& root, configbin::Head* head)
{
    const QString folder = root + QStringLiteral("/CONFIG");
    const QString file = folder + QStringLiteral("/config.bin");
    if (isLinkOrMissing(folder, true) || isLinkOrMissing(file, false))
        return false;
    // O_NOFOLLOW makes the open fail if the file was replaced by a link after the test above.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::uint8_t bytes[configbin::kHeadSize];
    std::size_t got = 0;
    // read may deliver less than asked for, so it repeats until the buffer is full, the file ends
    // or an error occurs. A short file is passed on with the count it gave.
    while (got < sizeof bytes) {
        const ssize_t n = ::read(fd, bytes + got, sizeof bytes - got);
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    ::close(fd);
    *head = configbin::readHead(bytes, got);
    return true;
}

bool belowVolumesRoot(const QString& canonical)
{
    for (const QString& root : Volumes::roots()) {
        const QString base = QFileInfo(root).canonicalFilePath();
        // The slash demands a folder beneath the root: with base /media, /media/CARD passes, while
        // /media itself and /media2/CARD do not.
        if (!base.isEmpty() && base != QLatin1String("/") && canonical.startsWith(base + QLatin1Char('/')))
            return true;
    }
    return false;
}

}  // namespace

// out is written only when the result is None and may be null. Of card, only root, device and head
// are read.
FormatTarget::Fault FormatTarget::check(const QString& requested, const FormatTarget& card, const QString& appData,
                                        FormatTarget* out)
{
    if (requested.isEmpty() || card.root.isEmpty())
        return NoCard;
    if (QDir::isRelativePath(requested))
        return NotAbsolute;
    const QString clean = QDir::cleanPath(requested);
    if (clean != QDir::cleanPath(card.root))
        return NotTheOpenedCard;
    const QString canonical = QFileInfo(clean).canonicalFilePath();
    if (canonical.isEmpty())
        return Missing;
    // A canonical path that differs from the cleaned one contains a symbolic link. The raw text is
    // searched for ".." because cleanPath has already folded it: /media/x/../CARD would otherwise
    // pass as /media/CARD.
    if (canonical != clean || requested.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return NotCanonical;
    if (canonical == QLatin1String("/"))
        return SystemVolume;
    if (!belowVolumesRoot(canonical))
        return OutsideVolumes;
    const std::optional<Volumes::Mount> mount = Volumes::mountAt(canonical);
    if (!mount)
        return NotMountPoint;
    const std::optional<Volumes::Mount> system = Volumes::systemVolume();
    if (system && system->device == mount->device)
        return SystemVolume;
    if (Volumes::isNetworkFileSystem(mount->fsType))
        return NetworkShare;
    const std::optional<quint64> device = Volumes::deviceOf(canonical);
    // The device must agree with both the mount entry and the card as it was opened.
    if (!device || *device != mount->device || *device != card.device)
        return OtherMedium;
    configbin::Head now;
    if (!readHeadNow(canonical, &now))
        return NoConfigFile;
    // A device number can be used again for another card at the same path, so the header must
    // match too.
    if (now != card.head)
        return ConfigChanged;

    if (appData.isEmpty() || QDir::isRelativePath(appData))
        return BadBackupFolder;
    const QString data = QFileInfo(appData).canonicalFilePath();
    // A copy on the card's own device, or below its root, would be deleted by the wipe it is meant
    // to survive.
    if (data.isEmpty() || !QFileInfo(data).isDir() || data == canonical
        || data.startsWith(canonical + QLatin1Char('/')) || Volumes::deviceOf(data) == card.device)
        return BadBackupFolder;

    if (out) {
        out->root = canonical;
        out->device = card.device;
        out->head = card.head;
        out->backup = data + QStringLiteral("/CONFIG");
    }
    return None;
}

FormatTarget::Fault FormatTarget::recheck() const
{
    // The target serves as both request and reference. Its backup path ends in /CONFIG, so the
    // parent gives back the data folder: /data/app/CONFIG becomes /data/app.
    return check(root, *this, QFileInfo(backup).path(), nullptr);
}

QString FormatTarget::describe(Fault fault)
{
    const char* text = nullptr;
    switch (fault) {
    case None:
        // Returns early, as there is no text to translate.
        return QString();
    case NoCard:
        text = QT_TRANSLATE_NOOP("ConfigAccess", "No card is open.");
        break;
    case Missing:
        text = QT_TRANSLATE_NOOP("ConfigAccess", "The card is not there any more.");
        break;
    case NotTheOpenedCard:
        text = QT_TRANSLATE_NOOP("ConfigAccess", "The folder is not the card that was opened.");
        break;
    case NotAbsolute:
    case NotCanonical:
        text = QT_TRANSLATE_NOOP("ConfigAccess", "The card's path is not a plain full path.");
        break;
    case OutsideVolumes:
    case NotMountPoint:
        text = QT_TRANSLATE_NOOP("ConfigAccess", "The folder is not a removable medium.");
        break;
    case SystemVolume:
        text = QT_TRANSLATE_NOOP("ConfigAccess", "The folder lies on the system volume.");
        break;
    case NetworkShare:
        text = QT_TRANSLATE_NOOP("ConfigAccess", "The folder is a network share.");
        break;
    case OtherMedium:
        text = QT_TRANSLATE_NOOP("ConfigAccess", "The card was removed or replaced.");
        break;
    case NoConfigFile:
    case ConfigChanged:
        text = QT_TRANSLATE_NOOP("ConfigAccess", "The card's settings file changed since it was read.");
        break;
    case BadBackupFolder:
        text = QT_TRANSLATE_NOOP("ConfigAccess", "There is no safe place for the copy of the card's settings.");
        break;
    }
    return QCoreApplication::translate("ConfigAccess", text);
}
