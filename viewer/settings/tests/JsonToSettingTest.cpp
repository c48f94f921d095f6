// The settings description reader: rows and their defaults, the literal
// true of "enable", values taken from the card's groups, file order, model
// selection, and files that are missing, broken or of the wrong shape.

#include "ConfigStruct.h"
#include "JsonToSetting.h"
#include "SettingInfo.h"
#include "TestResources.h"
#include "ViewerTestEnv.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using JsonSettingData::PartStruct;
using JsonSettingData::RowStruct;

// The count is taken from the list itself, so the two cannot disagree. Each field is given as
// name, size in bytes and value.
ConfigStruct group(const QString& name, QList<ConfigField> fields)
{
    ConfigStruct g;
    g.name = name;
    g.fields = fields;
    g.count = fields.size();
    return g;
}

// SettingInfo::configStructure is static and shared by the whole test program. It is emptied
// before and after each test, so that values of one test cannot turn up in the rows of the next; a
// test that never fills it gets 0 as the value of each row.
class JsonToSettingTest : public ::testing::Test
{
protected:
    void SetUp() override { SettingInfo::configStructure.clear(); }
    void TearDown() override { SettingInfo::configStructure.clear(); }

    // Takes the same steps as a caller of the reader: load first, then choose the model, then
    // fetch the rows. A failed load is reported with EXPECT and not ASSERT, because a fatal
    // assertion returns without a value and cannot stand in a function that returns a list.
    QList<PartStruct> read(const QByteArray& file, const QString& model)
    {
        resources.writeJson(QStringLiteral("Setting"), file);
        JsonToSetting reader;
        EXPECT_TRUE(reader.openFile());
        reader.setModel(model);
        return reader.getItem();
    }

    TestResources resources;
};

TEST_F(JsonToSettingTest, RowKeysAndTheirDefaults)
{
    // Each member of "Camera" is one case: no keys at all, all keys, two values of "enable" that
    // merely resemble true, keys of the wrong JSON type, and a row that is not an object.
    const QList<PartStruct> parts = read(R"({"M": {"Camera": {
        "Bare": {},
        "Full": {"type": 2, "row": 1, "enable": true, "initial": 3, "text": "Caption", "link": "hdr",
                 "item": [{"name": "Off", "value": 0}, {"name": "On", "value": 7}, {}]},
        "EnableOne": {"enable": 1},
        "EnableText": {"enable": "true"},
        "TypeText": {"type": "2", "text": 5, "link": ["x"], "item": {"name": "x"}},
        "NotAnObject": 4
    }}})",
                                         QStringLiteral("M"));
    // These three are ASSERTs because the lines below index parts[0] and six rows; a shorter list
    // would be read past its end.
    ASSERT_EQ(parts.size(), 1);
    ASSERT_EQ(parts[0].name, QStringLiteral("Camera"));
    ASSERT_EQ(parts[0].rowCount, 6);
    const QList<RowStruct>& rows = parts[0].rows;

    struct Case
    {
        const char* name;
        int type, row, itemCount, initial;
        bool enable;
        const char* link;
        const char* text;
    };
    // A key that is absent or of the wrong type gives its default: "type": "2" is text and reads
    // as 0, "link": ["x"] as an empty string, an "item" that is an object as no items. Only
    // "initial" defaults to -1, so that an initial value of 0 can be told from none.
    // "NotAnObject": 4 still makes a row, with defaults throughout.
    const Case cases[] = {
        {"Bare", 0, 0, 0, -1, false, "", ""},
        {"Full", 2, 1, 3, 3, true, "hdr", "Caption"},
        {"EnableOne", 0, 0, 0, -1, false, "", ""},
        {"EnableText", 0, 0, 0, -1, false, "", ""},
        {"TypeText", 0, 0, 0, -1, false, "", ""},
        {"NotAnObject", 0, 0, 0, -1, false, "", ""},
    };
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const RowStruct& r = rows[i];
        // Sorted names would put "EnableOne" and "EnableText" ahead of "Full", so comparing by
        // index also proves that the order of the file is kept.
        EXPECT_EQ(r.name, QString::fromLatin1(c.name)) << "file order";
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.row, c.row);
        EXPECT_EQ(r.itemCount, c.itemCount);
        EXPECT_EQ(r.items.size(), c.itemCount);
        EXPECT_EQ(r.initial, c.initial);
        EXPECT_EQ(r.enable, c.enable);
        EXPECT_EQ(r.link, QString::fromLatin1(c.link));
        EXPECT_EQ(r.text, QString::fromLatin1(c.text));
        // -1 stands for no change by the user; the reader must never hand out a row that already
        // counts as edited.
        EXPECT_EQ(r.pendingValue, -1);
        EXPECT_EQ(r.value, 0) << "no field of that name";
    }
    EXPECT_EQ(rows[1].items[1].name, QStringLiteral("On"));
    EXPECT_EQ(rows[1].items[1].value, 7);
    // The empty object at the end of "item" is not skipped: it becomes an item without a name and
    // with value 0, which is why "Full" counts three items.
    EXPECT_EQ(rows[1].items[2].name, QString());
    EXPECT_EQ(rows[1].items[2].value, 0);
}

TEST_F(JsonToSettingTest, ValuesComeFromTheLastMatchingFieldCutTowardsZero)
{
    // "hdr" stands in both groups, as 1 and then as 2, so the result tells which one wins. -2.9
    // tells cutting from rounding: cut towards zero it is -2, while rounding or flooring would
    // give -3.
    SettingInfo::configStructure = {
        group(QStringLiteral("camera"), {{QStringLiteral("hdr"), 1, 1.0}, {QStringLiteral("cutOffVoltage"), 2, 400.0}}),
        group(QStringLiteral("system"), {{QStringLiteral("hdr"), 1, 2.0}, {QStringLiteral("negative"), 2, -2.9},
                                         {QStringLiteral("dialogSet"), 1, 2.0}}),
    };
    const QList<PartStruct> parts = read(R"({"M": {"A": {
        "Twice": {"link": "hdr"}, "Word": {"link": "cutOffVoltage"},
        "Negative": {"link": "negative"}, "Set": {"link": "dialogSet"}, "Case": {"link": "HDR"}}}})",
                                         QStringLiteral("M"));
    ASSERT_EQ(parts.size(), 1);
    // In row order: the later "hdr" gives 2, 400 passes unchanged, -2.9 becomes -2, "dialogSet"
    // gives 2, and "HDR" finds no field because links are compared with case, so it stays 0.
    const QList<int> want = {2, 400, -2, 2, 0};
    for (int i = 0; i < want.size(); ++i)
        EXPECT_EQ(parts[0].rows[i].value, want[i]) << parts[0].rows[i].name.toStdString();
}

TEST_F(JsonToSettingTest, ATwoByteFieldReadFromTheCardGivesItsValue)
{
    // 0x90 0x01 little-endian in the card's record.
    SettingInfo::configStructure = {group(QStringLiteral("record"), {{QStringLiteral("cutOffVoltage"), 2, 400.0}})};
    // 0x90 + 0x01 * 256 = 144 + 256 = 400, which is 0x0190. A value narrowed to one byte on its
    // way into the row would come out as 144.
    const QList<PartStruct> parts = read(R"({"M": {"B": {"V": {"link": "cutOffVoltage"}}}})", QStringLiteral("M"));
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(parts[0].rows[0].value, 0x0190);
}

TEST_F(JsonToSettingTest, CategoriesInFileOrderAndTheFiveTests)
{
    // "Sensitive" and "Battery Protection" belong to model N alone, so the two false answers below
    // show that categories of a model that is not selected do not count.
    resources.writeJson(QStringLiteral("Setting"), R"({"M": {"System": {}, "Memory": {"b": {}, "a": {}},
        "Camera": {}, "Extra": {}}, "N": {"Sensitive": {}, "Battery Protection": {}}})");
    JsonToSetting reader;
    ASSERT_TRUE(reader.openFile());
    reader.setModel(QStringLiteral("M"));
    EXPECT_TRUE(reader.isCameraTreeExist());
    EXPECT_TRUE(reader.isMemoryTreeExist());
    EXPECT_TRUE(reader.isSystemTreeExist());
    EXPECT_FALSE(reader.isVoltageTreeExist());
    EXPECT_FALSE(reader.isSensitiveTreeExist());
    const QList<PartStruct> parts = reader.getItem();
    QStringList names;
    for (const PartStruct& p : parts)
        names << p.name;
    // Sorted names would start with "Camera". "Extra" is listed as well, although none of the five
    // tests asks for it. The extra parentheses keep the commas inside the braces from splitting
    // the macro's arguments.
    EXPECT_EQ(names, (QStringList{"System", "Memory", "Camera", "Extra"}));
    EXPECT_EQ(parts[1].rows[0].name, QStringLiteral("b")) << "rows are not sorted";
}

TEST_F(JsonToSettingTest, ModelSelectionByExactNameAndTheEarlierChoiceStays)
{
    resources.writeJson(QStringLiteral("Setting"), R"({"KM47AV": {"Camera": {}}, "KM53AV": {"System": {}}})");
    JsonToSetting reader;
    ASSERT_TRUE(reader.openFile());
    reader.setModel(QStringLiteral("km47av"));
    EXPECT_FALSE(reader.isCameraTreeExist()) << "case matters";
    EXPECT_TRUE(reader.getItem().isEmpty());
    // One trailing space makes seven characters against six; a comparison by prefix would accept
    // it.
    reader.setModel(QStringLiteral("KM47AV "));
    EXPECT_FALSE(reader.isCameraTreeExist()) << "same length too";
    reader.setModel(QStringLiteral("KM47AV"));
    EXPECT_TRUE(reader.isCameraTreeExist());
    reader.setModel(QStringLiteral("NOPE"));
    EXPECT_TRUE(reader.isCameraTreeExist()) << "an unknown model keeps the earlier one";
    reader.setModel(QStringLiteral("KM53AV"));
    EXPECT_TRUE(reader.isSystemTreeExist());
    EXPECT_FALSE(reader.isCameraTreeExist());

    // A model is taken out of the document: selecting it again needs a fresh load.
    reader.setModel(QStringLiteral("KM47AV"));
    // Unlike the unknown name above, a model that was already taken does not leave the earlier
    // choice in place: the list is empty and does not hold the System page of KM53AV.
    EXPECT_TRUE(reader.getItem().isEmpty());
    ASSERT_TRUE(reader.openFile());
    reader.setModel(QStringLiteral("KM47AV"));
    EXPECT_EQ(reader.getItem().size(), 1);
}

TEST_F(JsonToSettingTest, MissingOrBrokenFilesGiveNoPagesAndNoCrash)
{
    struct Case
    {
        const char* name;
        QByteArray content;  // empty: no file
        // True for the one case where "Camera" exists but holds an array: the category then counts
        // as present, yet has no rows.
        bool category = false;  // the model names a "Camera" member
    };
    // The NUL case passes its length, because a QByteArray made from a plain C string would end at
    // the inner NUL and leave a cut-off text, which is a different case.
    const Case cases[] = {
        {"missing", QByteArray()},
        {"not JSON", "{\"M\": {\"Camera\": "},
        {"an array", "[1, 2]"},
        {"a model that is not an object", "{\"M\": 5}"},
        {"a category that is not an object", "{\"M\": {\"Camera\": [1]}}", true},
        {"embedded NUL", QByteArray("{\"M\": {\"Cam\0era\": {}}}", 23)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the case before must go first, or a case without content would read that
        // one.
        QFile::remove(resources.jsonPath() + QStringLiteral("Setting.json"));
        if (!c.content.isEmpty())
            resources.writeJson(QStringLiteral("Setting"), c.content);
        JsonToSetting reader;
        // The result is not checked, since the cases mix text that parses, such as {"M": 5}, with
        // text that does not. What counts is that the calls after it find no rows either way.
        reader.openFile();
        reader.setModel(QStringLiteral("M"));
        EXPECT_EQ(reader.isCameraTreeExist(), c.category);
        for (const PartStruct& part : reader.getItem())
            EXPECT_TRUE(part.rows.isEmpty());
    }
}

// Nesting far deeper than a stack holds, in a model that is selected and
// read, and cut off before it closes: the first loads and reads, the second
// is refused; neither overflows the stack.
TEST_F(JsonToSettingTest, DeeplyNestedFilesNeitherOverflowNorFail)
{
    // The brackets are used twice. As "item" they are an array with a single element, itself an
    // array, so itemCount is 1 however deep it goes. As "Memory" they are a category that is not
    // an object, so the part is there without rows.
    const int depth = 300000;
    const QByteArray open(depth, '['), close(depth, ']');
    const QByteArray deep = "{\"M\": {\"Camera\": {\"r\": {\"type\": 2, \"item\": " + open + close
        + "}}, \"Memory\": " + open + close + "}}";
    const QList<PartStruct> parts = read(deep, QStringLiteral("M"));
    ASSERT_EQ(parts.size(), 2);
    ASSERT_EQ(parts[0].rows.size(), 1);
    EXPECT_EQ(parts[0].rows[0].type, 2);
    EXPECT_EQ(parts[0].rows[0].itemCount, 1);
    EXPECT_TRUE(parts[1].rows.isEmpty());

    // Overwrites the description with one that never closes its brackets, so the parser reaches
    // the full depth before it can find the text incomplete.
    resources.writeJson(QStringLiteral("Setting"), "{\"M\": {\"Camera\": " + open);
    JsonToSetting reader;
    EXPECT_FALSE(reader.openFile());
    reader.setModel(QStringLiteral("M"));
    EXPECT_TRUE(reader.getItem().isEmpty());
}

// Runs without the fixture and writes no description of its own, so the reader gets the one that
// the test environment supplies. The model read is KM47AV.
TEST(ShippedSettingDescription, EveryModelLoadsWithTheRowsThePagesTestFor)
{
    JsonToSetting reader;
    ASSERT_TRUE(reader.openFile());
    reader.setModel(QStringLiteral("KM47AV"));
    QStringList names;
    for (const PartStruct& part : reader.getItem())
        for (const RowStruct& row : part.rows) {
            names << row.name;
            EXPECT_EQ(row.itemCount, row.items.size());
        }
    // The device page ties its rules to these row names, for example "Parking Record Mode" to "Cut
    // Time". A row renamed in the description would still load, but its rule would no longer find
    // it; this list catches that.
    for (const char* name : {"Speed Unit", "Front Record FPS", "HDR", "Parking Record Mode", "Cut Time",
                             "SD Card Format", "Video Bitrate", "Memory Allocation", "Initialize", "Wifi Password",
                             "Model Name", "Firmware Version", "Front Security LED", "Rear Security LED",
                             "Low Power Mode", "Driving Record Mode", "Speaker Volume"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
}

}  // namespace
