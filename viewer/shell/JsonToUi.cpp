/*
 * Loads one JSON description and turns its elements into UiItemStruct values. The constructor
 * derives the folders, openFile checks and parses a file into the document, and the queries then
 * look elements up in it by name. A rejected file leaves the previous document in place, or the
 * initial null one, on which lookups find nothing. Problems inside an element are logged and cost
 * only the value concerned, so callers need to check just the status of the result, which is -1
 * for an element that is absent or not an object.
 */
#include "JsonToUi.h"

#include "DBG.h"
#include "SettingInfo.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

const char* const JsonToUi::weightNames[kWeightCount] = {
    "Thin", "ExtraLight", "Light", "Normal", "Medium", "DemiBold", "Bold", "ExtraBold", "Black"};
// Parallel to weightNames: entry i is the weight for name i, so both tables must keep the same
// order. "DemiBold" is at index 5 and gives 63.
const int JsonToUi::weights[kWeightCount] = {0, 12, 25, 50, 57, 63, 75, 81, 87};

// Empty unless someone sets it, hence the test before the call; being static, it serves all
// readers.
std::function<void(const QString&, const QString&)> JsonToUi::requestHook;

namespace {

using rapidjson::Value;

// Where a bad value sits, for the log: form, element and key.
struct Place
{
    // References, not copies: a Place must not outlive the strings it was made from.
    const QString& form;
    const QString& element;
};

void logBadType(const Place& at, const char* key, const char* member, const char* wanted)
{
    const QByteArray where = (at.form + QLatin1Char('.') + at.element).toUtf8();
    if (member)
        DBG::OutputWarning("[JsonToUi]: %s: \"%s\" member \"%s\" is not %s; read as absent",
                           where.constData(), key, member, wanted);
    else
        DBG::OutputWarning("[JsonToUi]: %s: \"%s\" is not %s; read as absent",
                           where.constData(), key, wanted);
}

const Value* findKey(const Value& object, const char* key)
{
    Value::ConstMemberIterator it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// A group key ("size", "font", "color", ...): present and an object, or nothing.
const Value* findGroup(const Value& element, const char* key, const Place& at)
{
    const Value* group = findKey(element, key);
    if (group && !group->IsObject()) {
        logBadType(at, key, nullptr, "an object");
        return nullptr;
    }
    return group;
}

// An integer member of a present group: absent or not a 32-bit integer gives 0.
int groupInt(const Value& group, const char* key, const char* member, const Place& at)
{
    const Value* v = findKey(group, member);
    if (!v)
        return 0;
    // A number written with a fraction, such as 12.0, is a double to the parser and fails this
    // test, as does 3000000000, which does not fit 32 bits.
    if (!v->IsInt()) {
        logBadType(at, key, member, "a 32-bit integer");
        return 0;
    }
    return v->GetInt();
}

QString toText(const Value& v)
{
    // The length is passed along so that a string holding an escaped zero character is not cut
    // short there.
    return QString::fromUtf8(v.GetString(), static_cast<int>(v.GetStringLength()));
}

// A string member of a present group: absent or not a string gives "".
QString groupText(const Value& group, const char* key, const char* member, const Place& at)
{
    const Value* v = findKey(group, member);
    if (!v)
        return QString();
    if (!v->IsString()) {
        logBadType(at, key, member, "a string");
        return QString();
    }
    return toText(*v);
}

void readStates(const Value& element, const char* key, QString (&states)[kUiItemStateCount],
                const Place& at)
{
    // The position of a name here is the index its text gets in states, so this order has to agree
    // with the UiItemState indices the forms use. A state missing from the group becomes an empty
    // string; it does not fall back to "Default".
    static const char* const names[kUiItemStateCount] = {"Default", "Normal", "Select", "Hover",
                                                         "Disable"};
    const Value* group = findGroup(element, key, at);
    if (!group)
        return;
    for (int i = 0; i < kUiItemStateCount; ++i)
        states[i] = groupText(*group, key, names[i], at);
}

bool readSize(const Value& element, const char* key, QSize& size, const Place& at)
{
    const Value* group = findGroup(element, key, at);
    if (!group)
        return false;
    // A present group overwrites both numbers: {"width": 40} gives 40 x 0, not 40 with the earlier
    // height. An absent group leaves size untouched, and the result tells the caller which case it
    // was.
    size = QSize(groupInt(*group, key, "width", at), groupInt(*group, key, "height", at));
    return true;
}

void readFont(const Value& element, QFont& font, const Place& at)
{
    const Value* group = findGroup(element, "font", at);
    if (!group)
        return;
    // Runs for every font group, so one without "family" sets an empty family name.
    font.setFamily(groupText(*group, "font", "family", at));

    const Value* weight = findKey(*group, "weight");
    if (weight && !weight->IsString()) {
        logBadType(at, "font", "weight", "a string");
    } else if (weight) {
        const QByteArray name(weight->GetString(), static_cast<int>(weight->GetStringLength()));
        int found = -1;
        // The match is exact and case-sensitive: "Bold" is found at index 6 and gives 75, while
        // "bold" is reported as unknown.
        for (int i = 0; i < JsonToUi::kWeightCount && found < 0; ++i)
            if (name == JsonToUi::weightNames[i])
                found = i;
        if (found >= 0) {
            font.setWeight(JsonToUi::weights[found]);
        } else {
            // An unknown name keeps the default weight.
            const QByteArray where = (at.form + QLatin1Char('.') + at.element).toUtf8();
            DBG::OutputWarning("[JsonToUi]: %s: unknown font weight \"%s\"", where.constData(),
                               name.constData());
        }
    }

    // QFont accepts only pixel sizes above zero, so an absent, zero or negative size keeps the
    // default one.
    const int pixels = groupInt(*group, "font", "size", at);
    if (pixels > 0)
        font.setPixelSize(pixels);
}

// "show" and "enable": true only for the JSON literal true.
bool readFlag(const Value& element, const char* key, bool whenAbsent)
{
    const Value* v = findKey(element, key);
    // A present key of another type, such as 1 or "true", reads as false without a log line;
    // whenAbsent counts only when the key is missing.
    return v ? v->IsTrue() : whenAbsent;
}

}  // namespace

JsonToUi::JsonToUi()
{
    setPath();
}

void JsonToUi::setPath()
{
    // Built from the program folder as it is now: clientAppPath must be set before a reader is
    // constructed, or setPath called again afterwards.
    jsonPath = SettingInfo::clientAppPath + QStringLiteral("/../Resources/json/");
    imagePath = SettingInfo::clientAppPath + QStringLiteral("/../Resources/image/");
}

bool JsonToUi::openFile(QString name)
{
    DBG::OutputDebug("JsonToUi::openFile");
    const QString path = jsonPath + name + QStringLiteral(".json");
    const QByteArray shown = path.toUtf8();
    if (!QFileInfo::exists(path)) {
        DBG::OutputWarning("[JsonToUi]: No UI description %s", shown.constData());
        return false;
    }

    QFile file(path);
    QByteArray data;
    // A file that exists but cannot be opened leaves data empty, and the parser then rejects it as
    // an empty document. Reading one byte past the limit is enough to tell a file that is too
    // large from one of exactly the allowed size, without loading the rest.
    if (file.open(QIODevice::ReadOnly))
        data = file.read(kMaxFileSize + 1);
    if (data.size() > kMaxFileSize) {
        DBG::OutputError("[JsonToUi]: UI description %s is larger than %lld bytes; ignored",
                         shown.constData(), static_cast<long long>(kMaxFileSize));
        return false;
    }
    // The parser's memory stream would skip a byte-order mark; a description
    // carries none, so one marks a file written by a wrong tool.
    if (data.startsWith("\xef\xbb\xbf")) {
        DBG::OutputError("[JsonToUi]: UI description %s starts with a byte-order mark; ignored",
                         shown.constData());
        return false;
    }
    // A zero byte is never valid JSON text, but the parser would take it for
    // the end of input and accept whatever came before it.
    if (data.contains('\0')) {
        DBG::OutputError("[JsonToUi]: UI description %s holds a zero byte; ignored",
                         shown.constData());
        return false;
    }

    // The iterative parser keeps its nesting on the heap, so a deeply nested
    // file cannot exhaust the stack; it accepts exactly the default grammar.
    rapidjson::Document parsed;
    parsed.Parse<rapidjson::kParseIterativeFlag>(data.constData(), static_cast<size_t>(data.size()));
    if (parsed.HasParseError()) {
        DBG::OutputError("[JsonToUi]: UI description %s does not parse: %s (offset %zu)",
                         shown.constData(), rapidjson::GetParseError_En(parsed.GetParseError()),
                         parsed.GetErrorOffset());
        return false;
    }
    if (!parsed.IsObject()) {
        DBG::OutputError("[JsonToUi]: UI description %s is not a JSON object", shown.constData());
        return false;
    }
    // Reached only after all checks passed, so document and formName change together, and a failed
    // open keeps the earlier pair. The swap invalidates element pointers obtained before it.
    document.Swap(parsed);
    formName = name;
    return true;
}

const rapidjson::Value* JsonToUi::findElement(const QString& name) const
{
    if (!document.IsObject())
        return nullptr;
    const QByteArray key = name.toUtf8();
    // StringRef does not copy the text, so key has to live as long as keyValue. Passing the size
    // spares a search for the terminator. The pointer returned below leads into document and is
    // not owned by the caller.
    const rapidjson::Value keyValue(rapidjson::StringRef(key.constData(),
                                                         static_cast<rapidjson::SizeType>(key.size())));
    rapidjson::Value::ConstMemberIterator it = document.FindMember(keyValue);
    return it == document.MemberEnd() ? nullptr : &it->value;
}

UiItemStruct JsonToUi::parseData(QString name)
{
    // Called before the lookup, so requests for elements that do not exist are reported too.
    if (requestHook)
        requestHook(formName, name);

    UiItemStruct item;
    const rapidjson::Value* element = findElement(name);
    if (!element) {
        item.status = -1;
        return item;
    }
    const Place at {formName, name};
    if (!element->IsObject()) {
        logBadType(at, "element", nullptr, "an object");
        item.status = -1;
        return item;
    }

    if (const rapidjson::Value* group = findGroup(*element, "position", at))
        item.position = QPoint(groupInt(*group, "position", "x", at), groupInt(*group, "position", "y", at));
    readSize(*element, "size", item.size, at);
    readSize(*element, "minimum", item.minimum, at);
    // In a maximum, -1 stands for no limit in that direction: {"width": -1, "height": 30} becomes
    // kMaxWidth x 30. The replacement is made only when the group is present; a member left out
    // reads as 0, not as -1.
    if (readSize(*element, "maximum", item.maximum, at)) {
        if (item.maximum.width() == -1)
            item.maximum.setWidth(UiItemStruct::kMaxWidth);
        if (item.maximum.height() == -1)
            item.maximum.setHeight(UiItemStruct::kMaxHeight);
    }
    if (const rapidjson::Value* group = findGroup(*element, "margin", at))
        item.margin = QMargins(groupInt(*group, "margin", "left", at), groupInt(*group, "margin", "top", at),
                               groupInt(*group, "margin", "right", at),
                               groupInt(*group, "margin", "bottom", at));
    readFont(*element, item.font, at);
    readStates(*element, "color", item.color, at);
    readStates(*element, "textColor", item.textColor, at);
    readStates(*element, "image", item.image, at);
    readStates(*element, "border", item.border, at);
    item.show = readFlag(*element, "show", false);
    item.enable = readFlag(*element, "enable", true);
    if (const rapidjson::Value* text = findKey(*element, "text")) {
        if (text->IsString())
            item.text = toText(*text);
        else
            logBadType(at, "text", nullptr, "a string");
    }
    return item;
}

bool JsonToUi::HasMember(QString name)
{
    // True also for an element that is not an object, which parseData reports with status -1.
    return findElement(name) != nullptr;
}

bool JsonToUi::isShow(QString name)
{
    const rapidjson::Value* element = findElement(name);
    return element && element->IsObject() && readFlag(*element, "show", false);
}

bool JsonToUi::isEnable(QString name)
{
    // Unlike parseData, an absent "enable" reads false here.
    const rapidjson::Value* element = findElement(name);
    return element && element->IsObject() && readFlag(*element, "enable", false);
}

int JsonToUi::GetMemberCount()
{
    return document.IsObject() ? static_cast<int>(document.MemberCount()) : 0;
}

int JsonToUi::GetItemCount(QString name)
{
    // Counts the keys as written in the file, including ones parseData does not read.
    const rapidjson::Value* element = findElement(name);
    return element && element->IsObject() ? static_cast<int>(element->MemberCount()) : 0;
}
