#pragma once

#include "ConfigStruct.h"

#include <QList>
#include <QString>

class QSettings;
class QTranslator;

// The viewer's static application state.  Every member is a static that
// start-up fills and the owning subsystem updates; everyone reads it directly.
class SettingInfo
{
public:
    SettingInfo();
    ~SettingInfo();

    static QSettings* programSetting;  // store of "dorvu"/"trelvis"; lives until exit
    static QTranslator* translator;    // the one installed translator
    static QString serverAppPath;      // program folder (kept, not used further)
    static QString clientAppPath;      // program folder: base of every resource path
    static QString appDataPath;        // writable per-user application-data folder
    static QString savePathPic;        // snapshot folder, "snapshotPath"
    static QString savePathMov;        // video folder, "videoPath"

    // Shared card and program values.
    struct SettingValue
    {
        static int speedUnit;        // 1: miles per hour
        static int modelVariant;
        static QString wifiPassword;
        static QString configHeader; // not empty while a card's settings are loaded
        static QString firmwareVersion;
        static QString modelName;
        static QString sdCardPath;
        static QString programVersion;
        static QString programUuid;
        static int language;         // 0 English, 1 Korean, 2 Hebrew
        static bool automaticSend;   // agreement bit 4
        static bool alwaysDownload;  // agreement bit 2
    };

    // config.bin head: five 32-byte header blocks, then the checksum byte.
    static constexpr int kConfigHeadSize = 161;
    static unsigned char strct_cfg[kConfigHeadSize];
    static QList<ConfigStruct> configStructure;

    // QSettings writes from the event loop or its destructor; every exit that
    // bypasses both (the exit save, a refused agreement, the program reset)
    // calls this first.  Returns false when the store could not be written.
    static bool syncStore();

    // Resource folder: program folder + "/../Resources".
    static QString resourcePath();
};
