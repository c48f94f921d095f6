// Reads every input as a form's UI description through JsonToUi, then asks
// for each of its elements and a few that are not there, as the form
// builders do.  A description is taken exactly when it is a JSON object
// with neither a byte-order mark nor a zero byte; an element reads as
// present exactly when it is an object, its gates follow its "show" and
// "enable" literals, and an open maximum reads as the largest screen.
#include "DBG.h"
#include "FormScheme.h"
#include "JsonToUi.h"
#include "RapidJson.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

QString g_dir;

bool literalTrue(const rapidjson::Value& element, const char* key, bool whenAbsent)
{
    const auto it = element.FindMember(key);
    return it == element.MemberEnd() ? whenAbsent : it->value.IsTrue();
}

void checkElement(JsonToUi& ui, const QString& name, const rapidjson::Value* element)
{
    const UiItemStruct item = ui.parseData(name);
    const bool object = element && element->IsObject();
    if ((item.status == -1) == object || ui.HasMember(name) != (element != nullptr))
        std::abort();
    if (ui.isShow(name) != (object && literalTrue(*element, "show", false))
        || ui.isEnable(name) != (object && literalTrue(*element, "enable", false))
        || ui.GetItemCount(name) != (object ? int(element->MemberCount()) : 0))
        std::abort();
    if (!object)
        return;
    if (item.show != literalTrue(*element, "show", false) || item.enable != literalTrue(*element, "enable", true)
        || FormScheme::passesEnable(item) != item.enable || FormScheme::passesShow(item) != item.show)
        std::abort();
    if (item.maximum.width() == -1 || item.maximum.height() == -1)
        std::abort();
    const auto max = element->FindMember("maximum");
    if (max == element->MemberEnd() || !max->value.IsObject()) {
        if (item.maximum != QSize(UiItemStruct::kMaxWidth, UiItemStruct::kMaxHeight))
            std::abort();
    }
    if (!FormScheme::textContext(name).startsWith(QLatin1String("ui_")))
        std::abort();
    FormScheme::translate(name, item.text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    DBG::state = -1;  // the log would only grow
    const char* shm = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    g_dir = QString::fromLatin1(shm) + QStringLiteral("/hmx_fuzz_ui_%1/").arg(getpid());
    QDir().mkpath(g_dir);
    std::atexit([] { QDir(g_dir).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        QFile file(g_dir + QStringLiteral("Form.json"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    rapidjson::Document expected;
    expected.Parse<rapidjson::kParseIterativeFlag>(reinterpret_cast<const char*>(data), size);
    const bool zero = std::memchr(data, 0, size) != nullptr;
    const bool mark = size >= 3 && std::memcmp(data, "\xef\xbb\xbf", 3) == 0;
    const bool valid = !expected.HasParseError() && expected.IsObject() && !zero && !mark;

    JsonToUi ui;
    ui.jsonPath = g_dir;
    if (ui.openFile(QStringLiteral("Form")) != valid)
        std::abort();
    if (!valid) {
        if (ui.GetMemberCount() != 0 || ui.parseData(QStringLiteral("Form")).status != -1)
            std::abort();
        return 0;
    }
    if (ui.GetMemberCount() != int(expected.MemberCount()))
        std::abort();
    for (auto it = expected.MemberBegin(); it != expected.MemberEnd(); ++it) {
        const QByteArray key(it->name.GetString(), int(it->name.GetStringLength()));
        const QString name = QString::fromUtf8(key);
        if (name.toUtf8() != key)
            continue;  // not UTF-8: no form can ask for it by name
        checkElement(ui, name, &expected.FindMember(it->name)->value);
    }
    for (const char* absent : {"", "no such element", "Form"})
        if (!expected.HasMember(absent))
            checkElement(ui, QString::fromLatin1(absent), nullptr);
    return 0;
}
