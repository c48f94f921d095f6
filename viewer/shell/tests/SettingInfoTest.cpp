/*
 * Checks the static state of SettingInfo: its starting values, the paths and store that follow
 * from the program identity, and the writing of that store. The fields belong to the process and
 * not to an object, so a value set by one test is seen by the next. The first test therefore
 * relies on nothing having filled the fields before it.
 */
#include "DBG.h"
#include "ProgramIdentity.h"
#include "SettingInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QString env(const char* name)
{
    // getenv returns null for an unset variable, which fromLocal8Bit turns into a null QString;
    // the expected path then begins at its slash.
    return QString::fromLocal8Bit(std::getenv(name));
}

TEST(SettingInfoTest, CardAndProgramValuesStartEmpty)
{
    using V = SettingInfo::SettingValue;
    EXPECT_EQ(V::speedUnit, 0);
    EXPECT_EQ(V::modelVariant, 0);
    EXPECT_EQ(V::language, 0);
    EXPECT_FALSE(V::automaticSend);
    EXPECT_FALSE(V::alwaysDownload);
    for (const QString* text : {&V::wifiPassword, &V::configHeader, &V::firmwareVersion, &V::modelName,
                                &V::sdCardPath, &V::programVersion, &V::programUuid,
                                &SettingInfo::savePathPic, &SettingInfo::savePathMov})
        EXPECT_TRUE(text->isEmpty());
    EXPECT_TRUE(SettingInfo::configStructure.isEmpty());
    for (unsigned char byte : SettingInfo::strct_cfg)
        ASSERT_EQ(byte, 0);

    // The ordinary constructor zeroes the config.bin head again.
    SettingInfo::strct_cfg[0] = 0x5a;
    // Marking the first and the last byte shows a reset that stops short at either end.
    SettingInfo::strct_cfg[SettingInfo::kConfigHeadSize - 1] = 0xa5;
    SettingInfo info;
    EXPECT_EQ(SettingInfo::strct_cfg[0], 0);
    EXPECT_EQ(SettingInfo::strct_cfg[SettingInfo::kConfigHeadSize - 1], 0);
}

// The launcher derives the same folders from the same names: the log, the
// store and the application data must land exactly here for both programs.
TEST(SettingInfoTest, IdentityGivesTheSharedFolders)
{
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("NEVKO DASHCAM VIEWER"));
    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("com.dorvu.orvilo3.trelvis"));
    EXPECT_EQ(QCoreApplication::organizationDomain(), QStringLiteral("com.dorvu.orvilo3.trelvis"));

    const QString appData = env("XDG_DATA_HOME") + QStringLiteral("/com.dorvu.orvilo3.trelvis/NEVKO DASHCAM VIEWER");
    EXPECT_EQ(SettingInfo::appDataPath, appData);
    EXPECT_TRUE(QDir(appData).exists());
    EXPECT_EQ(QString::fromStdString(DBG::getLogPath()), appData + QStringLiteral("/playerStatus.txt"));

    // A null store has to end the test here, because the next line dereferences it.
    ASSERT_NE(SettingInfo::programSetting, nullptr);
    // This path is spelled out on its own: unlike the data folder, it does not contain the
    // organization or application name checked above.
    EXPECT_EQ(SettingInfo::programSetting->fileName(), env("XDG_CONFIG_HOME") + QStringLiteral("/dorvu/trelvis.conf"));
    EXPECT_EQ(SettingInfo::resourcePath(), SettingInfo::clientAppPath + QStringLiteral("/../Resources"));
}

// An exit that bypasses the event loop and the store's destructor (refused
// agreement, program reset) must still find its values on disk.
TEST(SettingInfoTest, SyncStoreWritesWithoutTheEventLoop)
{
    QSettings* store = SettingInfo::programSetting;
    store->setValue(QStringLiteral("agreement"), QStringLiteral("0"));
    store->setValue(QStringLiteral("version"), QStringLiteral("1.0.8"));
    store->remove(QStringLiteral("volume"));
    ASSERT_TRUE(SettingInfo::syncStore());

    QSettings onDisk(store->fileName(), QSettings::IniFormat);
    EXPECT_EQ(onDisk.value(QStringLiteral("agreement")).toString(), QStringLiteral("0"));
    EXPECT_EQ(onDisk.value(QStringLiteral("version")).toString(), QStringLiteral("1.0.8"));
    EXPECT_FALSE(onDisk.contains(QStringLiteral("volume")));

    // The store pointer is shared, so it is put back after the null case. EXPECT rather than
    // ASSERT below lets the restoring line run even when the check fails.
    QSettings* saved = SettingInfo::programSetting;
    SettingInfo::programSetting = nullptr;
    EXPECT_FALSE(SettingInfo::syncStore());
    SettingInfo::programSetting = saved;
}

}  // namespace
