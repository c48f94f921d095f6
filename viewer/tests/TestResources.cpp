/*
 * Lays out a temporary folder tree like an installed program and points the global
 * SettingInfo::clientAppPath at its bin folder until destruction. Descriptions must be written
 * before the view that reads them is built. Overlapping instances have to end in reverse order, as
 * each puts back the path it found.
 */
#include "TestResources.h"

#include "SettingInfo.h"
#include "ViewerTestEnv.h"

#include <QDir>
#include <QFile>

TestResources::TestResources()
    : savedClientAppPath(SettingInfo::clientAppPath)
{
    // bin has to exist on disk, since paths of the form clientAppPath + "/../Resources" are
    // resolved through it.
    QDir root(dir.path());
    root.mkpath(QStringLiteral("bin"));
    root.mkpath(QStringLiteral("Resources/json"));
    root.mkpath(QStringLiteral("Resources/image"));
    root.mkpath(QStringLiteral("Resources/translation"));
    SettingInfo::clientAppPath = programPath();
}

TestResources::~TestResources()
{
    SettingInfo::clientAppPath = savedClientAppPath;
}

void TestResources::writeJson(const QString& form, const QByteArray& content)
{
    QFile file(jsonPath() + form + QStringLiteral(".json"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

void TestResources::copyBuiltJson(const QString& form)
{
    const QString name = form + QStringLiteral(".json");
    // QFile::copy() refuses to overwrite an existing file.
    QFile::remove(jsonPath() + name);
    QFile::copy(ViewerTestEnv::builtResourcePath() + QStringLiteral("/json/") + name, jsonPath() + name);
}

QString TestResources::programPath() const
{
    return dir.path() + QStringLiteral("/bin");
}

QString TestResources::jsonPath() const
{
    return dir.path() + QStringLiteral("/Resources/json/");
}

QString TestResources::imagePath() const
{
    return dir.path() + QStringLiteral("/Resources/image/");
}
