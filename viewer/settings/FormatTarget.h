#pragma once

#include "ConfigBin.h"

#include <QString>

// The one card a format may wipe, and the check that finds it.  Only the
// card whose config.bin was read successfully qualifies: a mounted medium of
// its own directly at a canonical path below the volumes root, not the
// system volume nor a network share, still the medium that was read, and
// still holding CONFIG/config.bin with the header blocks that were read.
// Anything else is refused before a single file is touched.
struct FormatTarget
{
    enum Fault {
        None,
        NoCard,          // nothing was read, or no path was given
        Missing,         // the path leads nowhere
        NotTheOpenedCard,
        NotAbsolute,
        NotCanonical,    // a link, "." or ".." in the path
        OutsideVolumes,
        NotMountPoint,
        SystemVolume,
        NetworkShare,
        OtherMedium,     // a different medium sits there now
        NoConfigFile,
        ConfigChanged,   // config.bin's header is not the one read
        BadBackupFolder, // the application-data folder is missing or on the card
    };

    QString root;         // canonical card root
    quint64 device = 0;   // the card's medium
    configbin::Head head{};
    QString backup;       // application-data folder + "/CONFIG"

    // Checks that requested names the opened card (root, device and header
    // as read; an empty root for none) and that the copy of its CONFIG folder
    // can go to appData; fills out on success.
    static Fault check(const QString& requested, const FormatTarget& opened, const QString& appData,
                       FormatTarget* out);
    // Checks again that this target's card is still the one, unchanged.
    Fault recheck() const;

    // For the user, in the language of the program.
    static QString describe(Fault fault);
};
