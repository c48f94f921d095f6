/*
 * Gives the viewer's shared static state its storage, with null, empty, zero or false as starting
 * values, and adds two helpers. syncStore needs programSetting to be set, and resourcePath needs
 * clientAppPath to be filled.
 */
#include "SettingInfo.h"

#include <QSettings>

#include <cstring>

QSettings* SettingInfo::programSetting = nullptr;
QTranslator* SettingInfo::translator = nullptr;
QString SettingInfo::serverAppPath;
QString SettingInfo::clientAppPath;
QString SettingInfo::appDataPath;
QString SettingInfo::savePathPic;
QString SettingInfo::savePathMov;

int SettingInfo::SettingValue::speedUnit = 0;
int SettingInfo::SettingValue::modelVariant = 0;
QString SettingInfo::SettingValue::wifiPassword;
QString SettingInfo::SettingValue::configHeader;
QString SettingInfo::SettingValue::firmwareVersion;
QString SettingInfo::SettingValue::modelName;
QString SettingInfo::SettingValue::sdCardPath;
QString SettingInfo::SettingValue::programVersion;
QString SettingInfo::SettingValue::programUuid;
int SettingInfo::SettingValue::language = 0;
bool SettingInfo::SettingValue::automaticSend = false;
bool SettingInfo::SettingValue::alwaysDownload = false;

unsigned char SettingInfo::strct_cfg[SettingInfo::kConfigHeadSize] = {};
QList<ConfigStruct> SettingInfo::configStructure;

SettingInfo::SettingInfo()
{
    // The array is static, so constructing another instance clears the head bytes for every user.
    std::memset(strct_cfg, 0, sizeof strct_cfg);
}

SettingInfo::~SettingInfo() = default;

bool SettingInfo::syncStore()
{
    if (!programSetting)
        return false;
    programSetting->sync();
    // sync() returns nothing, so the outcome is read from status(), which reports the first error
    // met: an earlier failure also gives false.
    return programSetting->status() == QSettings::NoError;
}

QString SettingInfo::resourcePath()
{
    return clientAppPath + QStringLiteral("/../Resources");
}
