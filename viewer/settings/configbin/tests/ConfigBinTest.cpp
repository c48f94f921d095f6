/*
 * Checks the card image codec: single fields through readField and writeField, whole images
 * through encode and decode, and the texts held in the head. An image is the head, one fixed-size
 * record per group of the layout and a closing checksum byte, so a test needs a Layout before it
 * can read or write anything. Some tests build small layouts by hand, where the expected bytes can
 * be worked out on paper. Others take the shipped layouts and fixture files through
 * ConfigTestFiles, which finds them by environment variables.
 */
#include "ConfigBin.h"
#include "ConfigTestFiles.h"
#include "RapidJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace configbin;

// The top bit of the last byte is the sign, whatever the field size: the single byte 0xFF is -1,
// while FF 00 00 00 is 255 because its highest byte is clear.
TEST(ConfigBinTest, FieldsReadAsSignedLittleEndian)
{
    struct Case
    {
        std::vector<std::uint8_t> bytes;
        std::int32_t value;
    };
    const Case cases[] = {
        {{0x90, 0x01}, 400},
        {{0xFF, 0xFF}, -1},
        {{0x00, 0x80}, -32768},
        {{0xFF, 0x7F}, 32767},
        {{0xFF}, -1},
        {{0x7F}, 127},
        {{0x80}, -128},
        {{0x00, 0x00, 0x00, 0x80}, std::numeric_limits<std::int32_t>::min()},
        {{0xFF, 0xFF, 0xFF, 0x7F}, std::numeric_limits<std::int32_t>::max()},
        {{0xFF, 0x00, 0x00, 0x00}, 255},
        {{0xFF, 0xFF, 0xFF, 0xFF}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(readField(c.bytes.data(), int(c.bytes.size())), c.value);
    }
}

// Two steps are tested together. toInt32 drops the fraction and saturates at the 32-bit limits,
// with NaN giving 0, and writeField then keeps only the low bytes. So 300 = 0x12C in one byte
// leaves 0x2C, while 1e12 is first cut to 0x7FFFFFFF.
TEST(ConfigBinTest, ValuesAreCutTowardsZeroAndToTheFieldSize)
{
    struct Case
    {
        double value;
        int size;
        std::vector<std::uint8_t> bytes;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {400, 2, {0x90, 0x01}},
        {-1, 1, {0xFF}},
        {300, 1, {0x2C}},          // only the low byte
        {2.9, 1, {0x02}},
        {-2.9, 1, {0xFE}},
        {-32768, 2, {0x00, 0x80}},
        {70000, 2, {0x70, 0x11}},  // low two bytes of 0x11170
        {-2147483648.0, 4, {0x00, 0x00, 0x00, 0x80}},
        {1e12, 4, {0xFF, 0xFF, 0xFF, 0x7F}},   // saturates
        {-1e12, 4, {0x00, 0x00, 0x00, 0x80}},
        {nan, 4, {0x00, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // 0xAA marks bytes the field must not reach. No expected value in the table starts with
        // it, so a write that never happened shows as well.
        std::vector<std::uint8_t> out(4, 0xAA);
        writeField(out.data(), c.size, toInt32(c.value));
        EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + c.size), c.bytes);
        // The byte right behind the field must still be 0xAA. A four-byte field fills the buffer,
        // so there the check falls back to its own last byte.
        EXPECT_EQ(out[c.size < 4 ? c.size : 3], c.size < 4 ? 0xAA : c.bytes[3]) << "wrote past the field";
    }
}

// Values at the edges of every field size, for every shipped model.
TEST(ConfigBinTest, EveryModelRoundTripsEdgeValues)
{
    const LayoutFile file = ConfigTestFiles::shippedLayouts();
    // shippedLayouts returns an empty file when the description cannot be read, and the loop below
    // would then pass without testing anything.
    ASSERT_GE(file.models.size(), 5u);
    auto edge = [](int size, int pattern) -> std::int32_t {
        // Worked out in 64 bits because a four-byte field needs 1 << 31, which does not fit a
        // signed 32-bit int. Size 1 gives 127 and size 2 gives 32767; pattern 1 turns them into
        // -128 and -32768.
        const std::int64_t max = (std::int64_t(1) << (8 * size - 1)) - 1;
        switch (pattern) {
        case 0: return std::int32_t(max);
        case 1: return std::int32_t(-max - 1);
        case 2: return -1;
        case 3: return 0;
        default: return size == 1 ? 0x5A : size == 2 ? 0x1234 : 0x12345678;
        }
    };
    for (const ModelLayout& model : file.models) {
        for (int pattern = 0; pattern < 5; ++pattern) {
            SCOPED_TRACE(model.model + " pattern " + std::to_string(pattern));
            Head head{};
            for (int i = 0; i < kHeadSize; ++i)
                head[i] = std::uint8_t(i * 7 + pattern);
            Values values;
            // Values mirrors the layout: one inner list per group, one number per field, in the
            // same order. A group without fields still needs its empty list, or the later groups
            // would shift.
            for (const Group& group : model.layout) {
                values.emplace_back();
                for (const Field& field : group.fields)
                    values.back().push_back(edge(field.size, pattern));
            }
            const std::vector<std::uint8_t> image = encode(head, model.layout, values);
            ASSERT_EQ(image.size(), imageSize(model.layout));
            const Decoded read = decode(image.data(), image.size(), model.layout);
            EXPECT_TRUE(read.checksumOk);
            EXPECT_EQ(read.head, head);
            EXPECT_EQ(read.values, values);
            // Record bytes behind the last field are zero.
            for (std::size_t g = 0; g < model.layout.size(); ++g) {
                // The field sizes add up to the offset of the first unused byte, since fields are
                // packed without gaps.
                int used = 0;
                for (const Field& field : model.layout[g].fields)
                    used += field.size;
                for (int i = used; i < kRecordSize; ++i)
                    ASSERT_EQ(image[kHeadSize + g * kRecordSize + i], 0) << "group " << g << " byte " << i;
            }
        }
    }
}

// A layout of one group holding one field of each size, at fixed offsets.
TEST(ConfigBinTest, FieldsFollowEachOtherFromOffsetZero)
{
    // The fields take 1 + 2 + 4 + 1 = 8 bytes without alignment, so the 400 starts at the odd
    // offset 1. The ninth byte compared below is the first one behind the last field and must be
    // zero.
    const Layout layout = {{"g", {{"a", 1}, {"b", 2}, {"c", 4}, {"d", 1}}}, {"empty", {}}};
    const Head head{};
    const std::vector<std::uint8_t> image = encode(head, layout, {{-2, 400, 0x01020304, 7}, {}});
    const std::vector<std::uint8_t> record(image.begin() + kHeadSize, image.begin() + kHeadSize + 9);
    EXPECT_EQ(record, (std::vector<std::uint8_t>{0xFE, 0x90, 0x01, 0x04, 0x03, 0x02, 0x01, 0x07, 0x00}));
    EXPECT_EQ(image.size(), std::size_t(kHeadSize + 2 * kRecordSize + 1)) << "an empty group still takes its record";
}

// The checksum is the negated sum, modulo 256. For a sum of 0x1234 only 0x34 counts, and 0x100 -
// 0x34 = 0xCC; a sum of 0x100 already ends in zero and needs 0x00.
TEST(ConfigBinTest, ChecksumMakesTheCoveredBytesAddUpToZero)
{
    struct Case
    {
        unsigned coveredSum;
        std::uint8_t checksum;
    };
    // The sums are spread over block 3 and the record; blocks 1 and 2 are
    // filled too and must not count.
    const Case cases[] = {{0, 0x00}, {1, 0xFF}, {0xFF, 0x01}, {0x100, 0x00}, {0x1234, 0xCC}, {0x80, 0x80}};
    const Layout layout = {{"g", {{"v", 4}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coveredSum);
        Head head{};
        for (int i = 0; i < kChecksumFrom; ++i)
            head[i] = 0x5A;
        // Splits the wanted sum into bytes of at most 0xFF. 0x1234 is 4660, which becomes 18 bytes
        // of 0xFF and one of 0x46. The assertion behind the loop fails if the head has too little
        // room for the sum.
        unsigned left = c.coveredSum;
        for (int i = kChecksumFrom; i < kHeadSize && left; ++i) {
            head[i] = std::uint8_t(left > 0xFF ? 0xFF : left);
            left -= head[i];
        }
        ASSERT_EQ(left, 0u);
        const std::vector<std::uint8_t> image = encode(head, layout, {{0}});
        EXPECT_EQ(image.back(), c.checksum);
        EXPECT_TRUE(decode(image.data(), image.size(), layout).checksumOk);
    }
}

TEST(ConfigBinTest, OnlyBlocksThreeToFiveAndTheRecordsAreCovered)
{
    const LayoutFile file = ConfigTestFiles::shippedLayouts();
    const Layout* layout = file.find("KM47AV");
    ASSERT_TRUE(layout);
    const std::vector<std::uint8_t> good = ConfigTestFiles::fixture("KM47AV");
    ASSERT_EQ(good.size(), imageSize(*layout));
    // Flipping 0x10 moves the sum by 16 up or down, never by a multiple of 256, so a covered byte
    // cannot change unnoticed. The checksum byte is left out here and gets its own check below.
    for (std::size_t at = 0; at < good.size() - 1; at += 7) {
        SCOPED_TRACE(at);
        std::vector<std::uint8_t> bad = good;
        bad[at] ^= 0x10;
        EXPECT_EQ(decode(bad.data(), bad.size(), *layout).checksumOk, at < std::size_t(kChecksumFrom));
    }
    std::vector<std::uint8_t> bad = good;
    bad.back() ^= 1;
    EXPECT_FALSE(decode(bad.data(), bad.size(), *layout).checksumOk);
}

// A short image is still decoded, field by field, with zeros for what is not there. The low byte
// of -5 alone reads as 0x00FB = 251, because the missing high byte takes the sign with it. 99999
// is 0x1869F, so its first two bytes give 0x869F.
TEST(ConfigBinTest, MissingBytesReadAsZero)
{
    const Layout layout = {{"g", {{"a", 2}, {"b", 4}}}};
    const std::vector<std::uint8_t> good = encode(Head{}, layout, {{-5, 99999}});
    struct Case
    {
        std::size_t keep;
        Values values;
    };
    const Case cases[] = {{0, {{0, 0}}}, {100, {{0, 0}}}, {kHeadSize + 1, {{0x00FB, 0}}},
                          {kHeadSize + 4, {{-5, 0x869F}}}, {good.size() - 1, {{-5, 99999}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep);
        const Decoded read = decode(good.data(), c.keep, layout);
        EXPECT_EQ(read.values, c.values);
        EXPECT_EQ(read.checksum, 0) << "the missing checksum byte reads as zero";
    }
}

TEST(ConfigBinTest, BlockTextsEndAtTheFirstZero)
{
    Head head{};
    for (int i = 0; i < kBlockSize; ++i)
        head[i] = 'A' + i % 26;  // block 1 without a zero: all 32 bytes
    const char model[] = "KM47AV";
    // Only the six letters are copied, without the literal's zero; the text ends because the head
    // was zeroed first.
    std::copy(model, model + 6, head.begin() + kModelBlock * kBlockSize);
    head[kPasswordBlock * kBlockSize] = 0xE9;  // Latin-1, passed on as the byte
    head[kPasswordBlock * kBlockSize + 1] = 0;
    // Stands behind the zero, so it would show up in the password if reading went on to the end of
    // the block.
    head[kPasswordBlock * kBlockSize + 2] = 'x';
    EXPECT_EQ(blockText(head, kFirmwareBlock).size(), 32u);
    EXPECT_EQ(blockText(head, kModelBlock), "KM47AV");
    EXPECT_EQ(blockText(head, kPasswordBlock), "\xE9");
    // Blocks are counted from zero here, so this is the second one, which nothing above has
    // filled.
    EXPECT_EQ(blockText(head, 1), "");
}

// The fixtures the model table makes read back as the table says.
TEST(ConfigBinTest, FixturesHoldWhatTheTableGave)
{
    const LayoutFile file = ConfigTestFiles::shippedLayouts();
    const std::string text = ConfigTestFiles::readAll(ConfigTestFiles::env("HMX_CONFIG_FIXTURES") + "/fixtures.json");
    rapidjson::Document manifest;
    manifest.Parse(text.data(), text.size());
    ASSERT_TRUE(manifest.IsObject());
    // With equal counts and each layout model looked up below, the manifest cannot hold a model
    // that the layout lacks.
    ASSERT_EQ(manifest.MemberCount(), file.models.size());
    for (const ModelLayout& model : file.models) {
        SCOPED_TRACE(model.model);
        // Must come before the subscript, which requires the member to exist.
        ASSERT_TRUE(manifest.HasMember(model.model.c_str()));
        const rapidjson::Value& entry = manifest[model.model.c_str()];
        const std::vector<std::uint8_t> bytes = ConfigTestFiles::fixture(model.model);
        const Decoded read = decode(bytes.data(), bytes.size(), model.layout);
        EXPECT_TRUE(read.checksumOk);
        EXPECT_EQ(blockText(read.head, kModelBlock), model.model);
        EXPECT_EQ(blockText(read.head, kFirmwareBlock), entry["firmware"].GetString());
        EXPECT_EQ(blockText(read.head, kPasswordBlock), entry["password"].GetString());
        Values want;
        for (const rapidjson::Value& group : entry["values"].GetArray()) {
            want.emplace_back();
            for (const rapidjson::Value& v : group.GetArray())
                want.back().push_back(v.GetInt());
        }
        EXPECT_EQ(read.values, want);
        // Comparing the raw bytes also covers what decode does not report, such as the unused
        // record bytes and the checksum.
        EXPECT_EQ(encode(read.head, model.layout, read.values), bytes) << "a rewrite changes nothing";
    }
}

}  // namespace
