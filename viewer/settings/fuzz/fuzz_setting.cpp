// Reads every input as the settings description Setting.json through
// JsonToSetting, selects each model it names and takes its rows, as the
// settings dialog does.  The file is taken exactly when it is a JSON
// object; a model gives one part per category and one row per member of
// an object category, each with its choices, the value of its linked
// field (values beyond 32 bits and NaN among them) and nothing pending.
#include "DBG.h"
#include "JsonToSetting.h"
#include "RapidJson.h"
#include "SettingInfo.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace {

QString g_root;

bool categoryPresent(const rapidjson::Value& model, const char* name)
{
    return model.IsObject() && model.HasMember(name);
}

void checkModel(const QString& name, const rapidjson::Value& model)
{
    JsonToSetting setting;
    if (!setting.openFile())
        std::abort();
    setting.setModel(name);
    if (setting.isCameraTreeExist() != categoryPresent(model, "Camera")
        || setting.isVoltageTreeExist() != categoryPresent(model, "Battery Protection")
        || setting.isMemoryTreeExist() != categoryPresent(model, "Memory")
        || setting.isSensitiveTreeExist() != categoryPresent(model, "Sensitive")
        || setting.isSystemTreeExist() != categoryPresent(model, "System"))
        std::abort();
    const QList<JsonSettingData::PartStruct> parts = setting.getItem();
    if (parts.size() != (model.IsObject() ? int(model.MemberCount()) : 0))
        std::abort();
    if (!model.IsObject())
        return;
    int p = 0;
    for (auto category = model.MemberBegin(); category != model.MemberEnd(); ++category, ++p) {
        const JsonSettingData::PartStruct& part = parts.at(p);
        const int rows = category->value.IsObject() ? int(category->value.MemberCount()) : 0;
        if (part.rowCount != part.rows.size() || part.rows.size() != rows)
            std::abort();
        for (const JsonSettingData::RowStruct& row : part.rows) {
            if (row.itemCount != row.items.size() || row.pendingValue != -1
                || JsonSettingData::isUnsaved(row) || JsonSettingData::effectiveValue(row) != row.value)
                std::abort();
            if (row.link.isEmpty() && row.value != 0)
                std::abort();
        }
    }
    // The model was taken out of the document: selecting it again finds it empty.
    setting.setModel(name);
    if (!setting.getItem().isEmpty())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DBG::state = -1;  // the log would only grow
    const char* shm = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    g_root = QString::fromLatin1(shm) + QStringLiteral("/hmx_fuzz_setting_%1").arg(getpid());
    QDir().mkpath(g_root + QStringLiteral("/bin"));
    QDir().mkpath(g_root + QStringLiteral("/Resources/json"));
    std::atexit([] { QDir(g_root).removeRecursively(); });
    SettingInfo::clientAppPath = g_root + QStringLiteral("/bin");
    // The fields rows link to by name: ordinary, repeated, out of range, NaN.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    SettingInfo::configStructure = {
        ConfigStruct{QStringLiteral("g1"), 3, {{QStringLiteral("a"), 1, 3}, {QStringLiteral("b"), 4, 1e12},
                                               {QStringLiteral("c"), 2, nan}}},
        ConfigStruct{QStringLiteral("g2"), 2, {{QStringLiteral("a"), 1, -7}, {QString(), 0, 5}}},
    };
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        QFile file(g_root + QStringLiteral("/Resources/json/Setting.json"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    rapidjson::Document expected;
    expected.Parse<rapidjson::kParseIterativeFlag>(reinterpret_cast<const char*>(data), size);
    const bool valid = !expected.HasParseError() && expected.IsObject();

    JsonToSetting setting;
    if (setting.openFile() != valid)
        std::abort();
    if (!valid) {
        setting.setModel(QStringLiteral("KM47AV"));
        if (!setting.getItem().isEmpty() || setting.isCameraTreeExist())
            std::abort();
        return 0;
    }
    int models = 0;
    for (auto it = expected.MemberBegin(); it != expected.MemberEnd() && models < 8; ++it) {
        const QByteArray key(it->name.GetString(), int(it->name.GetStringLength()));
        const QString name = QString::fromUtf8(key);
        // Not UTF-8, or empty (the reader's "no model"): no card names it.
        if (name.isEmpty() || name.toUtf8() != key)
            continue;
        ++models;
        // setModel takes the first member of that name
        checkModel(name, expected.FindMember(it->name)->value);
    }
    return 0;
}
