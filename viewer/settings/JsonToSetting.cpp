/*
 * Parses the settings JSON and turns one model's categories and rows into plain records, joining
 * each row with the value of the configuration field it links to. openFile fills document,
 * setModel moves the chosen model out of it into model, and getItem walks that tree with readRow.
 * They are called in this order, and after SettingInfo::configStructure is filled, because the
 * card's values are read while getItem runs. Until a model is selected, the category tests answer
 * false and getItem returns an empty list.
 */
#include "JsonToSetting.h"

#include "ConfigBin.h"
#include "DBG.h"
#include "SettingInfo.h"

#include <QFile>

#include <cstring>

namespace {

QString keyOf(const rapidjson::Value& name)
{
    // The length is passed along so that a key containing a NUL character is not cut there.
    return QString::fromUtf8(name.GetString(), int(name.GetStringLength()));
}

// The row's value for the key when it has the right type; else the default.
int intMember(const rapidjson::Value& row, const char* key, int fallback, const QString& rowName)
{
    const auto it = row.FindMember(key);
    if (it == row.MemberEnd())
        return fallback;
    // IsInt accepts only whole numbers that fit an int: 2.5, a quoted 2 or 3000000000 is logged
    // and replaced by the fallback.
    if (!it->value.IsInt()) {
        const QByteArray name = rowName.toUtf8();
        DBG::OutputWarning("[JsonToSetting]: \"%s\" of row %s is not an integer; ignored", key, name.constData());
        return fallback;
    }
    return it->value.GetInt();
}

QString textMember(const rapidjson::Value& object, const char* key)
{
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsString())
        return QString();
    return QString::fromUtf8(it->value.GetString(), int(it->value.GetStringLength()));
}

// The last field of that name in group and field order, cut towards zero.
int linkedValue(const QString& link)
{
    // 0 stands both for a row without a link and for a link that no field carries. With two fields
    // of that name holding 1 and then 3.7, the result is 3.
    int value = 0;
    if (link.isEmpty())
        return value;
    for (const ConfigStruct& group : SettingInfo::configStructure)
        for (const ConfigField& field : group.fields)
            if (field.name == link)
                value = configbin::toInt32(field.value);
    return value;
}

}  // namespace

JsonToSetting::JsonToSetting()
{
    model.SetObject();
}

bool JsonToSetting::openFile()
{
    DBG::OutputDebug("JsonToSetting::openFile");
    const QString path = SettingInfo::clientAppPath + QStringLiteral("/../Resources/json/Setting.json");
    QFile file(path);
    // A missing file fails without a log line, unlike the failures below. After each of them the
    // earlier document and model are still in place, since only a good parse reaches the Swap.
    if (!file.exists())
        return false;
    if (file.size() > kMaxFileSize || !file.open(QIODevice::ReadOnly)) {
        DBG::OutputError("[JsonToSetting]: Setting.json cannot be read");
        return false;
    }
    const QByteArray text = file.readAll();
    // The iterative parser keeps its nesting on the heap: a deeply nested
    // file cannot exhaust the stack.
    rapidjson::Document parsed;
    parsed.Parse<rapidjson::kParseIterativeFlag>(text.constData(), std::size_t(text.size()));
    if (parsed.HasParseError() || !parsed.IsObject()) {
        DBG::OutputError("[JsonToSetting]: Setting.json is not a JSON object (%s at %u)",
                         rapidjson::GetParseError_En(parsed.GetParseError()), unsigned(parsed.GetErrorOffset()));
        return false;
    }
    // A selected model's values live in the document being replaced.
    modelName.clear();
    model.SetObject();
    document.Swap(parsed);
    return true;
}

void JsonToSetting::setModel(QString model)
{
    DBG::OutputDebug("JsonToSetting::setModel");
    // document is null until a parse succeeded, and walking its members requires an object.
    if (!document.IsObject())
        return;
    const QByteArray name = model.toUtf8();
    for (auto it = document.MemberBegin(); it != document.MemberEnd(); ++it) {
        // The lengths are compared first, so memcmp stays within both names and AB does not match
        // ABC.
        if (it->name.GetStringLength() != rapidjson::SizeType(name.size())
            || std::memcmp(it->name.GetString(), name.constData(), std::size_t(name.size())) != 0)
            continue;
        modelName = model;
        if (it->value.IsObject()) {
            // Moved, not copied: a copy recurses once per level of nesting.
            this->model.SetObject();
            // The cast picks the swap of plain values. The moved tree still lives in memory of
            // document's allocator, so document must not be replaced while model holds it.
            static_cast<rapidjson::Value&>(this->model).Swap(it->value);
        } else {
            DBG::OutputWarning("[JsonToSetting]: model %s is not an object", name.constData());
            this->model.SetObject();
        }
        // The model is taken out of the document: selecting it again needs a fresh openFile.
        it->value.SetObject();
        return;
    }
}

bool JsonToSetting::hasCategory(const char* name) const
{
    return !modelName.isEmpty() && model.IsObject() && model.HasMember(name);
}

bool JsonToSetting::isCameraTreeExist()
{
    DBG::OutputDebug("JsonToSetting::isCameraTreeExist");
    return hasCategory("Camera");
}

bool JsonToSetting::isVoltageTreeExist()
{
    DBG::OutputDebug("JsonToSetting::isVoltageTreeExist");
    return hasCategory("Battery Protection");
}

bool JsonToSetting::isMemoryTreeExist()
{
    DBG::OutputDebug("JsonToSetting::isMemoryTreeExist");
    return hasCategory("Memory");
}

bool JsonToSetting::isSensitiveTreeExist()
{
    DBG::OutputDebug("JsonToSetting::isSensitiveTreeExist");
    return hasCategory("Sensitive");
}

bool JsonToSetting::isSystemTreeExist()
{
    DBG::OutputDebug("JsonToSetting::isSystemTreeExist");
    return hasCategory("System");
}

JsonSettingData::RowStruct JsonToSetting::readRow(const QString& name, const rapidjson::Value& row) const
{
    // A row that is not an object still yields a record with its name and the defaults, so the
    // positions of the rows stay those of the file.
    JsonSettingData::RowStruct out;
    out.name = name;
    if (!row.IsObject()) {
        const QByteArray text = name.toUtf8();
        DBG::OutputWarning("[JsonToSetting]: row %s is not an object", text.constData());
    } else {
        out.type = intMember(row, "type", 0, name);
        out.row = intMember(row, "row", 0, name);
        out.initial = intMember(row, "initial", -1, name);
        const auto enable = row.FindMember("enable");
        // Only a literal true enables the row; the number 1 or a missing key leaves it disabled.
        out.enable = enable != row.MemberEnd() && enable->value.IsTrue();
        out.text = textMember(row, "text");
        out.link = textMember(row, "link");
        const auto items = row.FindMember("item");
        if (items != row.MemberEnd() && items->value.IsArray()) {
            for (const rapidjson::Value& element : items->value.GetArray()) {
                // An element that is not an object keeps its place with an empty text and value 0,
                // so the third choice in the file is still items.at(2).
                JsonSettingData::ItemStruct item;
                if (element.IsObject()) {
                    item.name = textMember(element, "name");
                    item.value = intMember(element, "value", 0, name);
                }
                out.items.append(item);
            }
        }
    }
    out.itemCount = out.items.size();
    out.value = linkedValue(out.link);
    out.pendingValue = -1;
    return out;
}

QList<JsonSettingData::PartStruct> JsonToSetting::getItem()
{
    DBG::OutputDebug("JsonToSetting::getItem");
    QList<JsonSettingData::PartStruct> parts;
    if (modelName.isEmpty() || !model.IsObject())
        return parts;
    // Members come in file order, and the parts and their rows keep it. A category that is not an
    // object stays in the list without rows.
    for (auto category = model.MemberBegin(); category != model.MemberEnd(); ++category) {
        JsonSettingData::PartStruct part;
        part.name = keyOf(category->name);
        if (category->value.IsObject()) {
            for (auto row = category->value.MemberBegin(); row != category->value.MemberEnd(); ++row)
                part.rows.append(readRow(keyOf(row->name), row->value));
        }
        part.rowCount = part.rows.size();
        parts.append(part);
    }
    return parts;
}
