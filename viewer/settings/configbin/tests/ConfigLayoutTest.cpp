/*
 * Checks how the JSON layout description is turned into a LayoutFile, and which descriptions are
 * refused. In the JSON each model is an object of groups, each group an array of fields, and a
 * field's "type" is its size in bytes. Order matters because it alone fixes where a field lies in
 * the card image. The shipped description is read from the path in the environment; the other
 * texts are written here, the long ones with the fields helper.
 */
#include "ConfigLayout.h"
#include "ConfigTestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace configbin;

// Builds the JSON array of one group, with names numbered from f0. fields(2, 4) gives
// [{"name":"f0","type":4},{"name":"f1","type":4}], a group of 8 bytes.
std::string fields(int count, int size)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += (i ? "," : "") + std::string("{\"name\":\"f") + std::to_string(i) + "\",\"type\":"
            + std::to_string(size) + "}";
    return "[" + out + "]";
}

TEST(ConfigLayoutTest, ShippedDescriptionIsValidAndKeepsFileOrder)
{
    const std::string text = ConfigTestFiles::readAll(ConfigTestFiles::env("HMX_CONFIG_LAYOUT"));
    LayoutFile file;
    std::string error;
    ASSERT_TRUE(parseLayoutFile(text.data(), text.size(), file, &error)) << error;
    std::vector<std::string> names;
    for (const ModelLayout& model : file.models)
        names.push_back(model.model);
    EXPECT_EQ(names, (std::vector<std::string>{"KM47AV", "KM53AV", "KM391AV", "KMR6AV", "KR74AV"}));
    const Layout* r74 = file.find("KR74AV");
    ASSERT_TRUE(r74);
    // The sizes are asserted first because the subscripts below do not check their range.
    ASSERT_GT(r74->size(), 3u);
    ASSERT_GT((*r74)[3].fields.size(), 23u);
    EXPECT_EQ((*r74)[3].fields[23].name, "productVariant");
    // Names match exactly: neither another case nor a trailing space finds a model.
    EXPECT_EQ(file.find("km47av"), nullptr);
    EXPECT_EQ(file.find("KM47AV "), nullptr);
}

// The groups come as z, a, m and the fields as b, a, so a parser that sorted its keys would fail.
// The call also passes no error string, which must be allowed.
TEST(ConfigLayoutTest, OrderOfGroupsAndFieldsIsTheFileOrder)
{
    const std::string text = R"({"M": {"z": [{"name": "b", "type": 2}, {"name": "a", "type": 1}], "a": [], "m": [{"type": 4}]}})";
    LayoutFile file;
    ASSERT_TRUE(parseLayoutFile(text.data(), text.size(), file, nullptr));
    const Layout& layout = file.models.at(0).layout;
    ASSERT_EQ(layout.size(), 3u);
    EXPECT_EQ(layout[0].name, "z");
    EXPECT_EQ(layout[0].fields[0].name, "b");
    EXPECT_EQ(layout[0].fields[0].size, 2);
    EXPECT_EQ(layout[0].fields[1].name, "a");
    EXPECT_TRUE(layout[1].fields.empty()) << "an empty group is kept; its record still counts";
    EXPECT_EQ(layout[2].fields[0].name, "") << "a field without a name is allowed";
}

TEST(ConfigLayoutTest, BrokenDescriptionsAreRefusedAndLeaveTheOldOne)
{
    struct Case
    {
        const char* name;
        std::string text;
        const char* fault;  // part of the error text
    };
    // In the oversized case g holds 32 * 4 = 128 bytes and still fits, while h holds 33 * 4 = 132
    // and is the one refused. The NUL case gives its length of 10 explicitly, since a plain
    // literal would end before the NUL and be valid.
    const Case cases[] = {
        {"not JSON", "{\"M\": {", "not JSON"},
        {"top level array", "[]", "top level"},
        {"model not an object", R"({"M": []})", "is not an object"},
        {"group not an array", R"({"M": {"g": {}}})", "is not an array"},
        {"field not an object", R"({"M": {"g": [1]}})", "field is not an object"},
        {"name not a string", R"({"M": {"g": [{"name": 3, "type": 1}]}})", "\"name\""},
        {"type missing", R"({"M": {"g": [{"name": "a"}]}})", "\"type\""},
        {"type a string", R"({"M": {"g": [{"name": "a", "type": "1"}]}})", "\"type\""},
        {"type a fraction", R"({"M": {"g": [{"name": "a", "type": 1.5}]}})", "\"type\""},
        {"type 3", R"({"M": {"g": [{"name": "a", "type": 3}]}})", "size 3"},
        {"type 0", R"({"M": {"g": [{"name": "a", "type": 0}]}})", "size 0"},
        {"type 8", R"({"M": {"g": [{"name": "a", "type": 8}]}})", "size 8"},
        {"type -1", R"({"M": {"g": [{"name": "a", "type": -1}]}})", "size -1"},
        {"group over 128 bytes", "{\"M\": {\"g\": " + fields(32, 4) + ", \"h\": " + fields(33, 4) + "}}",
         "more than 128"},
        {"model named twice", R"({"M": {}, "M": {}})", "named twice"},
        {"NUL byte", std::string("{\"M\": {}}\0", 10), "NUL"},
        {"byte-order mark", "\xEF\xBB\xBF{}", "byte-order mark"},
        {"trailing garbage", R"({"M": {}} x)", "not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFile file;
        // A layout already in place must survive a failed parse, so the parser may not clear or
        // half fill its output before it knows the text is good.
        file.models.push_back({"old", {}});
        std::string error;
        EXPECT_FALSE(parseLayoutFile(c.text.data(), c.text.size(), file, &error));
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        ASSERT_EQ(file.models.size(), 1u);
        EXPECT_EQ(file.models[0].model, "old");
    }
}

// The upper limit itself is allowed, reached once with 32 fields of four bytes and once with 128
// of one byte.
TEST(ConfigLayoutTest, GroupOfExactly128BytesFits)
{
    const std::string text = "{\"M\": {\"g\": " + fields(32, 4) + ", \"h\": " + fields(128, 1) + "}}";
    LayoutFile file;
    std::string error;
    EXPECT_TRUE(parseLayoutFile(text.data(), text.size(), file, &error)) << error;
}

}  // namespace
