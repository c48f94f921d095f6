/*
 * Checks how JsonToUi turns a form's JSON description into UiItemStruct values, and what it does
 * with files it cannot use. The tests write a file through TestResources, open it by form name and
 * look up elements by name. Three outcomes are kept apart: a refused file leaves the reader as it
 * was, a file without a usable element of that name gives status -1 and defaults, and wrong or
 * missing values inside an element fall back key by key. openFile has to succeed before parseData
 * and the member queries can find anything.
 */
#include "DBG.h"
#include "JsonToUi.h"
#include "SettingInfo.h"
#include "TestResources.h"
#include "ViewerTestEnv.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Check = std::function<void(const UiItemStruct&)>;

// One file, the element looked up in it and the checks on the result. The file has to open even
// where the element is unusable; files that must be refused are in kBrokenCases.
struct ReadCase
{
    const char* name;
    QByteArray file;
    const char* element;
    Check check;
};

// The status is left to the caller, because two cases share these defaults: an element that is
// absent (-1) and one that is present but empty (0).
void expectDefaultsExceptStatus(const UiItemStruct& item)
{
    const UiItemStruct d;
    EXPECT_FALSE(item.show);
    EXPECT_TRUE(item.enable);
    EXPECT_EQ(item.position, QPoint(0, 0));
    EXPECT_EQ(item.size, QSize(0, 0));
    EXPECT_EQ(item.minimum, QSize(0, 0));
    EXPECT_EQ(item.maximum, QSize(7680, 4320));
    EXPECT_EQ(item.margin, QMargins(0, 0, 0, 0));
    EXPECT_EQ(item.font.family(), QStringLiteral("Noto Sans CJK KR"));
    EXPECT_EQ(item.font.weight(), 50);
    EXPECT_EQ(item.font.pixelSize(), 11);
    EXPECT_TRUE(item.text.isEmpty());
    // In an untouched item the text colour is a real colour, while the background colour is an
    // empty string and not the word none used for image and border.
    for (int s = 0; s < kUiItemStateCount; ++s) {
        EXPECT_EQ(item.textColor[s], QStringLiteral("#000000"));
        EXPECT_EQ(item.color[s], QString());
        EXPECT_EQ(item.image[s], QStringLiteral("none"));
        EXPECT_EQ(item.border[s], QStringLiteral("none"));
    }
}

const QByteArray kFull = R"({
  "panel": {
    "position": {"x": 12, "y": -3},
    "size": {"width": 300, "height": 200},
    "minimum": {"width": 10, "height": 20},
    "maximum": {"width": 400, "height": 500},
    "margin": {"left": 1, "top": 2, "right": 3, "bottom": 4},
    "font": {"family": "DejaVu Sans", "weight": "DemiBold", "size": 15},
    "color": {"Default": "#101010", "Normal": "#111111", "Select": "#121212", "Hover": "#131313", "Disable": "#141414"},
    "textColor": {"Default": "#202020", "Normal": "#212121", "Select": "#222222", "Hover": "#232323", "Disable": "#242424"},
    "image": {"Default": "a.svg", "Normal": "b.svg", "Select": "c.svg", "Hover": "d.svg", "Disable": "e.svg"},
    "border": {"Default": "1px solid #707070", "Normal": "none", "Select": "2px solid red", "Hover": "none", "Disable": "none"},
    "show": true,
    "enable": false,
    "text": "Save as \u00e9\ud55c",
    "unknownKey": [1, 2, 3]
  }
})";

// Wraps a body as the single member e of the root object, so the body has to be the JSON text of
// one value.
QByteArray element(const char* body)
{
    return QByteArray("{\"e\": ") + body + "}";
}

// The brackets balance, so this is well-formed JSON 200000 arrays deep, where a parser that
// recurses per level could run out of stack. The file must open, and e reads as absent since it is
// an array.
QByteArray deepNesting()
{
    return QByteArray("{\"e\": ") + QByteArray(200000, '[') + QByteArray(200000, ']') + "}";
}

const ReadCase kReadCases[] = {
    {"every key", kFull, "panel", [](const UiItemStruct& i) {
         EXPECT_EQ(i.status, 0);
         EXPECT_EQ(i.position, QPoint(12, -3));
         EXPECT_EQ(i.size, QSize(300, 200));
         EXPECT_EQ(i.minimum, QSize(10, 20));
         EXPECT_EQ(i.maximum, QSize(400, 500));
         EXPECT_EQ(i.margin, QMargins(1, 2, 3, 4));
         EXPECT_EQ(i.font.family(), QStringLiteral("DejaVu Sans"));
         EXPECT_EQ(i.font.weight(), 63);
         EXPECT_EQ(i.font.pixelSize(), 15);
         const char* colors[] = {"#101010", "#111111", "#121212", "#131313", "#141414"};
         const char* texts[] = {"#202020", "#212121", "#222222", "#232323", "#242424"};
         const char* images[] = {"a.svg", "b.svg", "c.svg", "d.svg", "e.svg"};
         for (int s = 0; s < kUiItemStateCount; ++s) {
             EXPECT_EQ(i.color[s], QString::fromLatin1(colors[s]));
             EXPECT_EQ(i.textColor[s], QString::fromLatin1(texts[s]));
             EXPECT_EQ(i.image[s], QString::fromLatin1(images[s]));
         }
         EXPECT_EQ(i.border[UiItemState::Default], QStringLiteral("1px solid #707070"));
         EXPECT_EQ(i.border[UiItemState::Select], QStringLiteral("2px solid red"));
         EXPECT_TRUE(i.show);
         EXPECT_FALSE(i.enable);
         EXPECT_EQ(i.text, QString::fromUtf8("Save as \xc3\xa9\xed\x95\x9c"));
     }},
    {"absent element", kFull, "nothing", [](const UiItemStruct& i) {
         EXPECT_EQ(i.status, -1);
         expectDefaultsExceptStatus(i);
     }},
    {"names are case-sensitive", kFull, "Panel", [](const UiItemStruct& i) { EXPECT_EQ(i.status, -1); }},
    {"empty element", element("{}"), "e", [](const UiItemStruct& i) {
         EXPECT_EQ(i.status, 0);
         expectDefaultsExceptStatus(i);
     }},
    {"maximum -1 both", element(R"({"maximum": {"width": -1, "height": -1}})"), "e",
     [](const UiItemStruct& i) { EXPECT_EQ(i.maximum, QSize(7680, 4320)); }},
    {"maximum -1 width only", element(R"({"maximum": {"width": -1}})"), "e",
     [](const UiItemStruct& i) { EXPECT_EQ(i.maximum, QSize(7680, 0)); }},
    {"maximum 300 and -1", element(R"({"maximum": {"width": 300, "height": -1}})"), "e",
     [](const UiItemStruct& i) { EXPECT_EQ(i.maximum, QSize(300, 4320)); }},
    {"present group, missing members", element(R"({"size": {"width": 5}, "margin": {"top": 7}, "position": {}})"), "e",
     [](const UiItemStruct& i) {
         // A group that is present gives 0 for its missing members: with only a width, the size
         // becomes 5 by 0.
         EXPECT_EQ(i.size, QSize(5, 0));
         EXPECT_EQ(i.margin, QMargins(0, 7, 0, 0));
         EXPECT_EQ(i.position, QPoint(0, 0));
     }},
    {"font weight only", element(R"({"font": {"weight": "Bold"}})"), "e", [](const UiItemStruct& i) {
         EXPECT_EQ(i.font.weight(), 75);
         // With a font group present, a missing family comes out empty instead of as the default
         // family, while a missing size still keeps 11.
         EXPECT_EQ(i.font.family(), QString());
         EXPECT_EQ(i.font.pixelSize(), 11);
     }},
    {"font size 0 and negative keep 11",
     element(R"({"font": {"family": "Noto Sans CJK KR", "weight": "Normal", "size": 0}})"), "e",
     [](const UiItemStruct& i) {
         EXPECT_EQ(i.font.pixelSize(), 11);
         EXPECT_EQ(i.font.weight(), 50);
     }},
    {"font size negative", element(R"({"font": {"size": -4, "weight": "Thin"}})"), "e",
     [](const UiItemStruct& i) {
         EXPECT_EQ(i.font.pixelSize(), 11);
         EXPECT_EQ(i.font.weight(), 0);
     }},
    {"weight name differs in case", element(R"({"font": {"weight": "bold"}})"), "e",
     [](const UiItemStruct& i) { EXPECT_EQ(i.font.weight(), 50); }},
    {"weight not a string", element(R"({"font": {"weight": 75, "family": 3, "size": "12"}})"), "e",
     [](const UiItemStruct& i) {
         // The number 75 equals the weight of Bold, but only a weight name counts, so the result
         // is Normal, 50. The size is a string here and is ignored in the same way.
         EXPECT_EQ(i.font.weight(), 50);
         EXPECT_EQ(i.font.family(), QString());
         EXPECT_EQ(i.font.pixelSize(), 11);
     }},
    {"text colour of one state", element(R"({"textColor": {"Hover": "#4cdeb2"}})"), "e",
     [](const UiItemStruct& i) {
         EXPECT_EQ(i.textColor[UiItemState::Hover], QStringLiteral("#4cdeb2"));
         // Naming one state replaces the group as a whole: the other four lose the default #000000
         // and become empty.
         for (int s : {UiItemState::Default, UiItemState::Normal, UiItemState::Select, UiItemState::Disable})
             EXPECT_EQ(i.textColor[s], QString());
     }},
    {"show and enable only for literal true",
     element(R"({"show": 1, "enable": "true"})"), "e", [](const UiItemStruct& i) {
         EXPECT_FALSE(i.show);
         // An enable that is there but is not the literal true turns the element off, although
         // leaving the key out means on. The string here and the null in the next row both do so.
         EXPECT_FALSE(i.enable);
     }},
    {"show string, enable null", element(R"({"show": "true", "enable": null})"), "e",
     [](const UiItemStruct& i) {
         EXPECT_FALSE(i.show);
         EXPECT_FALSE(i.enable);
     }},
    {"enable absent is true", element(R"({"show": true})"), "e", [](const UiItemStruct& i) {
         EXPECT_TRUE(i.show);
         EXPECT_TRUE(i.enable);
     }},
    {"first of two elements", R"({"e": {"text": "first"}, "e": {"text": "second"}})", "e",
     [](const UiItemStruct& i) { EXPECT_EQ(i.text, QStringLiteral("first")); }},
    {"first of two keys", element(R"({"size": {"width": 1, "height": 2}, "size": {"width": 9, "height": 9}})"), "e",
     [](const UiItemStruct& i) { EXPECT_EQ(i.size, QSize(1, 2)); }},
    {"groups of the wrong type read as absent",
     element(R"({"size": 5, "position": [1, 2], "font": "Bold", "color": ["#fff"], "textColor": "#fff", "maximum": null})"),
     "e", [](const UiItemStruct& i) {
         EXPECT_EQ(i.status, 0);
         // A group of the wrong type is skipped as if the key were not there, so defaults such as
         // the maximum of 7680 by 4320 and the text colour #000000 survive, unlike with a group
         // that is present but incomplete.
         expectDefaultsExceptStatus(i);
     }},
    {"integers of the wrong kind read as 0",
     element(R"({"size": {"width": "12", "height": 1.5}, "margin": {"left": 4294967296, "top": 1e2, "right": true, "bottom": -2147483648}})"),
     "e", [](const UiItemStruct& i) {
         EXPECT_EQ(i.size, QSize(0, 0));
         // 4294967296 is beyond a 32-bit int, 1e2 is not written as an integer and true is no
         // number, so these give 0; the lowest int is still taken. It is spelled -2147483647 - 1
         // because 2147483648 by itself does not fit an int.
         EXPECT_EQ(i.margin, QMargins(0, 0, 0, -2147483647 - 1));
     }},
    {"state texts of the wrong kind read as empty",
     element(R"({"color": {"Default": {"a": 1}, "Hover": ["x"], "Select": 3, "Normal": "#123456"}, "text": 12})"),
     "e", [](const UiItemStruct& i) {
         EXPECT_EQ(i.color[UiItemState::Default], QString());
         EXPECT_EQ(i.color[UiItemState::Hover], QString());
         EXPECT_EQ(i.color[UiItemState::Select], QString());
         EXPECT_EQ(i.color[UiItemState::Normal], QStringLiteral("#123456"));
         EXPECT_TRUE(i.text.isEmpty());
     }},
    {"element that is not an object", R"({"e": [1, 2], "f": "text", "g": null})", "e",
     [](const UiItemStruct& i) {
         EXPECT_EQ(i.status, -1);
         expectDefaultsExceptStatus(i);
     }},
    {"invalid UTF-8 in a text", QByteArray("{\"e\": {\"text\": \"a\xff\xfe b\"}}"), "e",
     [](const UiItemStruct& i) {
         EXPECT_EQ(i.status, 0);
         // Only the two ends are checked, so what the invalid bytes turn into is left open; the
         // file must not be refused for them.
         EXPECT_TRUE(i.text.startsWith(QLatin1Char('a')));
         EXPECT_TRUE(i.text.endsWith(QLatin1Char('b')));
     }},
    {"deeply nested element", deepNesting(), "e", [](const UiItemStruct& i) { EXPECT_EQ(i.status, -1); }},
    {"escaped zero in a name", "{\"a\\u0000b\": {\"text\": \"x\"}, \"a\": {\"text\": \"y\"}}", "a",
     [](const UiItemStruct& i) { EXPECT_EQ(i.text, QStringLiteral("y")); }},
};

class JsonToUiTest : public ::testing::Test
{
protected:
    TestResources resources;
};

TEST_F(JsonToUiTest, ReadsElementsByTheFormatRules)
{
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.name);
        resources.writeJson(QStringLiteral("Form"), c.file);
        JsonToUi reader;
        ASSERT_TRUE(reader.openFile(QStringLiteral("Form")));
        c.check(reader.parseData(QString::fromLatin1(c.element)));
    }
}

struct BrokenCase
{
    const char* name;
    QByteArray file;
};

QByteArray oversized()
{
    // Blanks after the root are allowed in JSON, so only the size can be the reason to refuse this
    // file. The blanks alone already fill the limit, and the element puts the file over it.
    QByteArray data = element("{\"show\": true}");
    data.append(QByteArray(JsonToUi::kMaxFileSize, ' '));
    return data;
}

// Many rows hold a sound element with one flaw in or around it, so a lenient parser would find e
// and fail the test. Zero bytes are added as a QByteArray of length one, since a C string would
// end at them. A well-formed root that is not an object is refused as well.
const BrokenCase kBrokenCases[] = {
    {"byte-order mark", QByteArray("\xef\xbb\xbf") + element("{\"show\": true}")},
    {"comment", "// c\n" + element("{\"show\": true}")},
    {"block comment", element("{\"show\": true /* c */}")},
    {"trailing comma in object", element("{\"show\": true,}")},
    {"trailing comma in array", element("{\"show\": true, \"x\": [1,]}")},
    {"NaN", element("{\"show\": true, \"size\": {\"width\": NaN}}")},
    {"Infinity", element("{\"show\": true, \"size\": {\"width\": Infinity}}")},
    {"two roots", element("{\"show\": true}") + " {}"},
    {"garbage after root", element("{\"show\": true}") + " x"},
    {"zero byte after root", element("{\"show\": true}") + QByteArray(1, '\0') + "junk"},
    {"zero byte inside", QByteArray("{\"e\": {\"show\": tr") + QByteArray(1, '\0') + "ue}}"},
    {"cut short", "{\"e\": {\"show\": true, \"size\": {\"wid"},
    {"single quotes", "{'e': {'show': true}}"},
    {"unquoted key", "{e: {\"show\": true}}"},
    {"empty file", ""},
    {"only blanks", " \t\r\n"},
    {"root is an array", "[{\"e\": {\"show\": true}}]"},
    {"root is a string", "\"e\""},
    {"root is null", "null"},
    {"larger than the limit", oversized()},
    {"raw control character in a string", "{\"e\": {\"text\": \"a\tb\"}}"},
};

TEST_F(JsonToUiTest, BrokenFilesReadAsAbsentWithALogLine)
{
    for (const BrokenCase& c : kBrokenCases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, so that the last line read below comes from this file and not from
        // an earlier one.
        ViewerTestEnv::clearLog();
        resources.writeJson(QStringLiteral("Broken"), c.file);
        JsonToUi reader;
        EXPECT_FALSE(reader.openFile(QStringLiteral("Broken")));
        EXPECT_EQ(reader.parseData(QStringLiteral("e")).status, -1);
        EXPECT_EQ(reader.GetMemberCount(), 0);
        EXPECT_FALSE(reader.HasMember(QStringLiteral("e")));
        const QStringList log = ViewerTestEnv::logLines();
        ASSERT_FALSE(log.isEmpty());
        EXPECT_TRUE(log.last().contains(QStringLiteral(":: [e] [JsonToUi]: UI description")))
            << log.last().toStdString();
    }
}

TEST_F(JsonToUiTest, MissingFileOrFolderReadsAsAbsent)
{
    JsonToUi reader;
    EXPECT_FALSE(reader.openFile(QStringLiteral("NoSuchForm")));
    EXPECT_EQ(reader.parseData(QStringLiteral("centralWidget")).status, -1);

    // A folder that bears the name of a description: the path exists but cannot be read as a file.
    QDir().mkpath(resources.jsonPath() + QStringLiteral("Folder.json"));
    EXPECT_FALSE(reader.openFile(QStringLiteral("Folder")));
    EXPECT_EQ(reader.GetMemberCount(), 0);
}

TEST_F(JsonToUiTest, FailedOpenKeepsThePreviousDescription)
{
    resources.writeJson(QStringLiteral("Good"), element("{\"text\": \"kept\"}"));
    // Cut off after the colon, so this file is found but fails to parse, while Missing is not
    // there at all. Neither failure may replace the description loaded from Good.
    resources.writeJson(QStringLiteral("Bad"), "{\"e\": ");
    JsonToUi reader;
    ASSERT_TRUE(reader.openFile(QStringLiteral("Good")));
    EXPECT_FALSE(reader.openFile(QStringLiteral("Bad")));
    EXPECT_FALSE(reader.openFile(QStringLiteral("Missing")));
    EXPECT_EQ(reader.parseData(QStringLiteral("e")).text, QStringLiteral("kept"));
}

TEST_F(JsonToUiTest, PathsFollowTheProgramFolderAtConstruction)
{
    JsonToUi reader;
    EXPECT_EQ(reader.jsonPath, resources.programPath() + QStringLiteral("/../Resources/json/"));
    EXPECT_EQ(reader.imagePath, resources.programPath() + QStringLiteral("/../Resources/image/"));
    // canonicalPath resolves the /../ part, so this compares the actual folders rather than the
    // spelling of the paths.
    EXPECT_EQ(QDir(reader.jsonPath).canonicalPath(), QDir(resources.jsonPath()).canonicalPath());
}

TEST_F(JsonToUiTest, MemberQueries)
{
    // Four members of different kinds: an object with three keys, one with a single key, an empty
    // one and a plain number. The number still counts as a member, but has no items.
    resources.writeJson(QStringLiteral("Q"),
                        R"({"a": {"show": true, "enable": true, "text": "x"}, "b": {"show": false}, "c": {}, "d": 5})");
    JsonToUi reader;
    EXPECT_EQ(reader.GetMemberCount(), 0);
    EXPECT_FALSE(reader.HasMember(QStringLiteral("a")));
    ASSERT_TRUE(reader.openFile(QStringLiteral("Q")));

    struct Case
    {
        const char* name;
        bool has, show, enable;
        int items;
    };
    const Case cases[] = {
        {"a", true, true, true, 3},
        {"b", true, false, false, 1},
        // Unlike parseData, isEnable reads an absent "enable" as false.
        {"c", true, false, false, 0},
        {"d", true, false, false, 0},
        {"z", false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(reader.HasMember(name), c.has);
        EXPECT_EQ(reader.isShow(name), c.show);
        EXPECT_EQ(reader.isEnable(name), c.enable);
        EXPECT_EQ(reader.GetItemCount(name), c.items);
    }
    EXPECT_TRUE(reader.parseData(QStringLiteral("c")).enable);
    EXPECT_EQ(reader.GetMemberCount(), 4);
}

TEST_F(JsonToUiTest, WeightTableIsTheToolkitScale)
{
    const char* names[] = {"Thin", "ExtraLight", "Light", "Normal", "Medium", "DemiBold", "Bold", "ExtraBold", "Black"};
    const int weights[] = {QFont::Thin, QFont::ExtraLight, QFont::Light, QFont::Normal, QFont::Medium,
                           QFont::DemiBold, QFont::Bold, QFont::ExtraBold, QFont::Black};
    // kWeightCount bounds the loop, so both arrays need at least that many entries, with a name
    // and its weight at the same index.
    for (int i = 0; i < JsonToUi::kWeightCount; ++i) {
        SCOPED_TRACE(names[i]);
        resources.writeJson(QStringLiteral("W"), element((QByteArray("{\"font\": {\"weight\": \"") + names[i] + "\"}}").constData()));
        JsonToUi reader;
        ASSERT_TRUE(reader.openFile(QStringLiteral("W")));
        EXPECT_EQ(reader.parseData(QStringLiteral("e")).font.weight(), weights[i]);
    }
}

}  // namespace
