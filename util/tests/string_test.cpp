// Numbers, case, copies and the line scanners.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "hmx_core.h"
#include "hmxutil_string.h"

namespace {

struct NumberCase {
    const char *text;
    uint32_t (*parse)(const char *);
    uint32_t expect;
};

TEST(UtilNumbers, Conversions)
{
    const NumberCase cases[] = {
        {"123", HMX_ATOI, 123},
        {"", HMX_ATOI, 0},
        {"4294967296", HMX_ATOI, 0}, // wraps
        {"1.5", HMX_ATOI_MS, 1500},
        {"2.25", HMX_ATOI_MS, 2250},
        {"3.1239", HMX_ATOI_MS, 3123},
        {"7", HMX_ATOI_MS, 7000},
        {"01:02:03.5", HMX_ATOI_TS, 3723500},
        {"00:00:10", HMX_ATOI_TS, 10000},
        {"01", HMX_ATOI_TS, 3600000}, // shorter than the form: what is there
        {"ff", HMX_ATOI_HEX, 255},
        {"1A", HMX_ATOI_HEX, 26},
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.parse(c.text), c.expect);
    }
    EXPECT_EQ(HMX_ATOI(nullptr), 0u);
}

TEST(UtilNumbers, ItoaAndReverse)
{
    char buffer[12];
    const std::pair<int, const char *> cases[] = {
        {-120, "-120"}, {0, "0"}, {7, "7"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto &c : cases)
        EXPECT_STREQ(HMX_ITOA(c.first, buffer), c.second);
    char text[] = "abc";
    EXPECT_STREQ(HMX_strrev(text), "cba");
    char empty[] = "";
    EXPECT_EQ(HMX_strrev(empty), empty);
    EXPECT_EQ(HMX_strrev(nullptr), nullptr);
}

TEST(UtilText, CaseCompareAndCopies)
{
    char fourcc[4] = {'a', 'V', 'c', '1'};
    HMXUtilStrntoupper(fourcc, 4);
    EXPECT_EQ(0, std::memcmp(fourcc, "AVC1", 4));
    char mixed[] = "MiXeD-9";
    EXPECT_STREQ(HMXUtilStrntolower(mixed, 3), "mixeD-9");
    EXPECT_EQ(HMXUtilStrntoupper(nullptr, 3), nullptr);
    EXPECT_EQ(HMXUtilStricmp("Video", "vIDEO"), 0);
    EXPECT_LT(HMXUtilStricmp("abc", "abd"), 0);
    EXPECT_GT(HMXUtilStricmp("abc", "ab"), 0);
    EXPECT_EQ(HMXUtilStrnicmp("abcX", "ABCy", 3), 0);
    EXPECT_EQ(HMXUtilStrnicmp("a", "b", 0), 0);

    char *s = HMXUtilStrdupn("abcdef", 3);
    EXPECT_STREQ(s, "abc");
    HMX_FREE(s);
    s = HMXUtilStrdupn("ab", 5);
    EXPECT_STREQ(s, "ab");
    HMX_FREE(s);
    s = HMXUtilStrdup("copy");
    EXPECT_STREQ(s, "copy");
    HMX_FREE(s);
    s = HMXUtilStrmcat("a", "bc");
    EXPECT_STREQ(s, "abc");
    HMX_FREE(s);
    s = HMXUtilStrmcat("a", nullptr);
    EXPECT_STREQ(s, "a");
    HMX_FREE(s);
    EXPECT_EQ(HMXUtilStrmcat(nullptr, "b"), nullptr);
    EXPECT_EQ(HMXUtilStrdup(nullptr), nullptr);
}

using NumberScanner = const char *(*)(const char *, const char *, int *);

struct ScanCase {
    const char *name;
    NumberScanner scan;
    const char *line;
    const char *key;
    int value;
    int end; // offset of the result in line, -1 for NULL
};

TEST(UtilScanners, NumbersOnOneLine)
{
    const ScanCase cases[] = {
        {"int with key", HMXUtilStrGetIntNumber, "x=-42;", "x=", -42, 5},
        {"key missing", HMXUtilStrGetIntNumber, "x=-42;", "y=", 0, -1},
        {"minus without digit", HMXUtilStrGetIntNumber, "a - 5", nullptr, 5, 5},
        {"dec skips letters", HMXUtilStrGetDecNumber, "port abc 554 x", nullptr, 554, 12},
        {"dec stops at line end", HMXUtilStrGetDecNumber, "abc\r\n12", nullptr, 0, -1},
        {"key on next line", HMXUtilStrGetDecNumber, "a=1\r\nx=5", "x=", 0, -1},
        {"hex", HMXUtilStrGetHexNumber, "id: 1aF0 ", "id:", 0x1AF0, 8},
        {"float ms", HMXUtilStrGetFloatNumber, "range=npt=2.25-", "npt=", 2250, 14},
        {"time ms", HMXUtilStrGetTimeNumber, "at 01:02:03.5 z", nullptr, 3723500, 13},
        // A token of 25 digits: the first 19 count, the whole token is passed.
        {"long token", HMXUtilStrGetDecNumber, "n=1234567890123456789012345!", "n=",
         static_cast<int>(1234567890123456789ull % 4294967296ull), 27},
    };
    for (const ScanCase &c : cases) {
        SCOPED_TRACE(c.name);
        int value = 0;
        const char *end = c.scan(c.line, c.key, &value);
        if (c.end < 0) {
            EXPECT_EQ(end, nullptr);
            continue;
        }
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end - c.line, c.end);
        EXPECT_EQ(value, c.value);
    }
    EXPECT_EQ(HMXUtilStrGetDecNumber(nullptr, nullptr, nullptr), nullptr);
}

using TokenScanner = const char *(*)(const char *, const char **, uint32_t *);

TEST(UtilScanners, Tokens)
{
    const struct {
        TokenScanner scan;
        const char *text;
        const char *token; // nullptr: none on the line
    } cases[] = {
        {HMXUtilStrGetString, "  host.name-1_x rest", "host.name-1_x"},
        {HMXUtilStrGetString, " \r\nword", nullptr},
        {HMXUtilStrGetHexString, "zz 0aFq", "0aF"},
        {HMXUtilStrGetAddress, "url rtsp://cam.local:554/live", "cam.local"},
        {HMXUtilStrGetAddress, "10.0.0.1:80", "10.0.0.1"},
        {HMXUtilStrGetSafeString, " a@b/c?d=1&e ", "a@b/c?d=1&e"},
        {HMXUtilBase64GetString, ": YWJj,YQ== end", "YWJj,YQ=="},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const char *start = nullptr;
        uint32_t length = 0;
        const char *end = c.scan(c.text, &start, &length);
        if (!c.token) {
            EXPECT_EQ(end, nullptr);
            continue;
        }
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(std::string(start, length), c.token);
        EXPECT_EQ(end, start + length);
    }
}

TEST(UtilScanners, LinesAndContext)
{
    char text[] = "a=1\r\n b=2\r\nx";
    uint32_t length = 0;
    char *next = HMXUtilStrGetLine(text, &length);
    EXPECT_EQ(length, 11u);
    EXPECT_EQ(next, text + 11);
    EXPECT_EQ(*next, 'x');
    EXPECT_EQ(std::string(text, 11), "a=1   b=2\r\n");
    next = HMXUtilStrGetLine(next, &length);
    EXPECT_EQ(length, 1u);
    EXPECT_EQ(*next, '\0');

    const char *start = nullptr;
    const char *line = "  s=Session name\r\nt=0";
    const char *end = HMXUtilStrGetContext(line, &start, &length);
    EXPECT_EQ(std::string(start, length), "s=Session name");
    EXPECT_EQ(*end, '\r');

    EXPECT_TRUE(HMXUtilStrIsDecNumber("  42"));
    EXPECT_FALSE(HMXUtilStrIsDecNumber(" x42"));
    EXPECT_FALSE(HMXUtilStrIsDecNumber(nullptr));
    const char *l2 = "ab\ncd";
    EXPECT_EQ(HMXUtilStrFindString(l2, "b"), l2 + 1);
    EXPECT_EQ(HMXUtilStrFindString(l2, "cd"), nullptr);
    EXPECT_EQ(HMXUtilStrFindString(l2, "b\nc"), nullptr);
}

TEST(UtilHex, RoundTrip)
{
    const uint8_t bytes[] = {0x00, 0x7f, 0x80, 0xff, 0x12};
    char *text = HMXUtil_ConvBinToStr(bytes, sizeof(bytes));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "007f80ff12");
    std::string upper = "007F80FF12";
    uint8_t back[5] = {};
    EXPECT_EQ(HMXUtil_ConvStrToBin(&upper[0], 10, back), 5u);
    EXPECT_EQ(0, std::memcmp(back, bytes, 5));
    EXPECT_EQ(upper, "007f80ff12"); // lower-cased in place
    uint8_t odd[3] = {0xAA, 0xAA, 0xAA};
    std::string oddText = "abc";
    EXPECT_EQ(HMXUtil_ConvStrToBin(&oddText[0], 3, odd), 1u);
    EXPECT_EQ(odd[0], 0xAB);
    EXPECT_EQ(odd[1], 0xAA); // nothing written for the lone digit
    HMX_FREE(text);
}

TEST(UtilStartCodes, Find)
{
    const uint8_t data[] = {9, 9, 0, 0, 1, 0xB3, 1, 2, 0, 0, 0, 1, 0x67, 5, 5};
    const uint8_t *p = data;
    uint32_t n = sizeof(data), code = 0;
    ASSERT_TRUE(HMXUtil_FindStartCode(&p, &n, &code));
    EXPECT_EQ(p, data + 2);
    EXPECT_EQ(n, sizeof(data) - 2);
    EXPECT_EQ(code, 0x1B3u);
    p = data;
    n = sizeof(data);
    ASSERT_TRUE(HMXUtil_FindStartCode2(&p, &n, 0x00000167));
    EXPECT_EQ(p, data + 9);
    p = data + 11;
    n = 4; // four bytes or fewer never match
    EXPECT_FALSE(HMXUtil_FindStartCode(&p, &n, &code));
}

} // namespace
