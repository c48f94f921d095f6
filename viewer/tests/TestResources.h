#pragma once

#include <QString>
#include <QTemporaryDir>

// A scratch program folder with its own Resources beside it: while it lives,
// SettingInfo::clientAppPath points at it, so views read the descriptions
// and images a test writes there.
class TestResources
{
public:
    TestResources();
    ~TestResources();

    TestResources(const TestResources&) = delete;
    TestResources& operator=(const TestResources&) = delete;

    // Writes Resources/json/<form>.json with the given bytes.
    void writeJson(const QString& form, const QByteArray& content);
    // Copies a shipped description into the scratch folder.
    void copyBuiltJson(const QString& form);

    QString programPath() const;
    QString jsonPath() const;
    QString imagePath() const;

private:
    QTemporaryDir dir;
    QString savedClientAppPath;
};
