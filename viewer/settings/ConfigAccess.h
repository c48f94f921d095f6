#pragma once

#include "ConfigBin.h"

#include <QDir>
#include <QObject>
#include <QString>

// The one reader and writer of a card's CONFIG/config.bin (format in
// configbin/ConfigBin.h).  A read fills the shared card state of
// SettingInfo (header copy, the model's groups with their values, the
// header texts) only when it succeeds: it parses into locals first, so a
// failed read leaves the previous card's state as it was.  The card read
// successfully is the only card ever written: the writer re-reads its
// header blocks and refuses when they changed, the card was removed or a
// different medium sits at its path.
class ConfigAccess : public QObject
{
    Q_OBJECT

public:
    ConfigAccess();

    // Results of readConfig.
    enum ReadResult : int {
        ReadOk = 0,
        ReadFailed = -1,      // the file exists but could not be read
        ModelUnknown = -2,    // no layout for the model text (or no usable description)
        ChecksumWrong = -3,
        FileMissing = -4,
    };

    // Reads card + "/CONFIG/config.bin".
    int readConfig(QDir card);
    // Replaces SettingInfo::configStructure by the groups of the model that
    // SettingValue::modelName names; false when the model has no layout.
    bool getModelConfigStruct();
    // Rewrites the open card's config.bin from SettingInfo::strct_cfg and
    // SettingInfo::configStructure: the header as read, fresh records and
    // checksum, every byte after the checksum as it was.  False (and
    // lastError) when nothing was written.
    bool writeMemory();

    // Why the last writeMemory failed, for the user.
    QString lastError;

    // The card the last successful read came from: the only write target.
    struct OpenedCard
    {
        bool open = false;
        QString root;              // the folder given to readConfig
        quint64 device = 0;        // the medium mounted there at the read
        configbin::Head head{};    // header blocks as read
    };
    static OpenedCard openedCard;

    // The card has gone or was closed: forgets it and empties the card
    // texts, the Wi-Fi password among them.
    static void closeCard();

    // Larger files are not a camera's settings file.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
};
