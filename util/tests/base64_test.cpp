// Base64 encoding, decoding and the comma-separated group lists.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "hmx_core.h"
#include "hmxutil_string.h"

namespace {

std::string Encode(const std::vector<uint8_t> &bytes)
{
    uint32_t length = 0;
    char *text = HMXUtilBase64Encoding(bytes.data(), static_cast<uint32_t>(bytes.size()), &length);
    std::string out(text, length);
    EXPECT_EQ(std::strlen(text), length);
    HMX_FREE(text);
    return out;
}

std::vector<uint8_t> Decode(const std::string &text)
{
    uint32_t n = 0;
    uint8_t *bytes = HMXUtilBase64ConvToBin(text.c_str(), static_cast<uint32_t>(text.size()), &n);
    std::vector<uint8_t> out(bytes, bytes + n);
    HMX_FREE(bytes);
    return out;
}

TEST(UtilBase64, KnownTexts)
{
    const std::pair<const char *, const char *> cases[] = {
        {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"abcd", "YWJjZA=="},
        {"\xff\xfe\xfd", "//79"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        std::vector<uint8_t> bytes(c.first, c.first + std::strlen(c.first));
        EXPECT_EQ(Encode(bytes), c.second);
        EXPECT_EQ(Decode(c.second), bytes);
    }
    // The last character takes only the input's bits, whatever follows the
    // input in memory.
    const uint8_t memory[] = {'a', 0xFF, 0xFF};
    uint32_t length = 0;
    char *text = HMXUtilBase64Encoding(memory, 1, &length);
    EXPECT_STREQ(text, "YQ==");
    HMX_FREE(text);
}

TEST(UtilBase64, RoundTripOfEveryLength)
{
    std::mt19937 rng(5);
    for (size_t n = 0; n < 200; n++) {
        std::vector<uint8_t> bytes(n);
        for (auto &b : bytes)
            b = static_cast<uint8_t>(rng());
        ASSERT_EQ(Decode(Encode(bytes)), bytes) << n;
    }
}

TEST(UtilBase64, DecodingStops)
{
    struct Case {
        std::string text;
        const char *bytes;
        int consumed;
    } cases[] = {
        {"YWJj\r\nZA==", "abcd", 10}, // line breaks inside are skipped
        {"YQ==YWJj", "a", 4},          // padding ends the decoding
        {"YWJj,YQ==", "abc", 4},       // so does a comma after a group
        {"=YWJ", "", 0},
        {"YWJ", "", 0}, // fewer than four characters
        {std::string("YW\0Jj", 5), "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        uint8_t out[16];
        uint32_t n = 99;
        const char *end = HMXUtilBase64Decoding(c.text.data(), out,
                                                static_cast<uint32_t>(c.text.size()), &n);
        EXPECT_EQ(std::string(reinterpret_cast<char *>(out), n), c.bytes);
        EXPECT_EQ(end - c.text.data(), c.consumed);
    }
}

TEST(UtilBase64, GroupListsWithCounts)
{
    const std::string text = "YWJj,YQ==";
    uint8_t out[32];
    std::memset(out, 0xEE, sizeof(out));
    uint32_t n = HMXUtilBase64ConvToBinWLen(text.c_str(), static_cast<uint32_t>(text.size()), out,
                                            sizeof(out));
    const uint8_t expect[] = {3, 0, 'a', 'b', 'c', 1, 0, 'a'};
    ASSERT_EQ(n, sizeof(expect)); // 4 bytes more than the groups decode to
    EXPECT_EQ(0, std::memcmp(out, expect, n));

    // The size given is a hard limit: the second group does not fit.
    std::memset(out, 0xEE, sizeof(out));
    n = HMXUtilBase64ConvToBinWLen(text.c_str(), static_cast<uint32_t>(text.size()), out, 6);
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(out[5], 0xEE);
    n = HMXUtilBase64ConvToBinWLen(text.c_str(), static_cast<uint32_t>(text.size()), out, 4);
    EXPECT_EQ(n, 0u);

    // Input that never lets the remaining length reach 0 still ends.
    for (const char *junk : {",,,,,,,,", "====,====", "!!!!YWJj", "YWJj,\r\nYQ==", ""}) {
        SCOPED_TRACE(junk);
        n = HMXUtilBase64ConvToBinWLen(junk, static_cast<uint32_t>(std::strlen(junk)), out,
                                       sizeof(out));
        EXPECT_LE(n, sizeof(out));
    }
    n = HMXUtilBase64ConvToBinWLen("YWJj,\r\nYQ==", 11, out, sizeof(out));
    EXPECT_EQ(n, 5u); // the line ends after the first list
}

} // namespace
