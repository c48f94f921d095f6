/*
 * Checks the byte reader, which walks over a block of memory and reads numbers in either byte
 * order as well as raw bytes. Each read reports through an optional flag whether the data ran out,
 * and most of the tests follow that flag and the position together. Numbers are all or nothing,
 * while strings copy what is left; the cases keep these two behaviours apart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "hmx_byte.h"

namespace {

// Closes the reader at the end of the scope, also when a test returns early, and converts to the
// plain handle for the calls under test.
class ByteReader {
public:
    ByteReader(const void *data, uint32_t size) : r_(HMXByte_Open(data, size)) {}
    ~ByteReader() { HMXByte_Close(r_); }
    operator HMXByte *() const { return r_; }

private:
    HMXByte *r_;
};

// The first two bytes have their top bits set and differ, so sign and byte order both show: FF FE
// is 65534 or -2 big-endian, and 65279 or -257 little-endian.
const uint8_t kBytes[] = {0xFF, 0xFE, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};

TEST(ByteReader, NumbersInBothOrders)
{
    struct Case {
        const char *name;
        uint64_t (*read)(HMXByte *, int *);
        uint64_t expect;
        uint32_t width;
    };
// Wraps a getter in a lambda without captures, which converts to the plain function pointer in
// Case. The cast widens each result to 64 bits, and negative values extend their sign, so -2 is
// expected as (uint64_t)(int64_t)-2.
#define R(fn) [](HMXByte *r, int *e) { return (uint64_t)fn(r, e); }
    const Case cases[] = {
        {"be int16", R(HMXByte_Get_be_int16), (uint64_t)(int64_t)-2, 2},
        {"be uint16", R(HMXByte_Get_be_uint16), 65534, 2},
        {"le uint16", R(HMXByte_Get_le_uint16), 65279, 2},
        {"le int16", R(HMXByte_Get_le_int16), (uint64_t)(int64_t)-257, 2},
        {"be uint32", R(HMXByte_Get_be_uint32), 0xFFFE0102u, 4},
        {"be int32", R(HMXByte_Get_be_int32), (uint64_t)(int64_t)(int32_t)0xFFFE0102u, 4},
        {"le uint32", R(HMXByte_Get_le_uint32), 0x0201FEFFu, 4},
        {"le int32", R(HMXByte_Get_le_int32), 0x0201FEFFu, 4},
        {"be uint64", R(HMXByte_Get_be_uint64), 0xFFFE010203040506ull, 8},
        {"be int64", R(HMXByte_Get_be_int64), 0xFFFE010203040506ull, 8},
        {"le uint64", R(HMXByte_Get_le_uint64), 0x060504030201FEFFull, 8},
        {"le int64", R(HMXByte_Get_le_int64), 0x060504030201FEFFull, 8},
        {"3 bytes", R(HMXByte_Get_3char_be_uint32), 0xFFFE01u, 3},
    };
#undef R
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ByteReader r(kBytes, sizeof kBytes);
        // Starting at -1 proves that a successful read writes 0 to the flag rather than leaving it
        // alone.
        int eod = -1;
        EXPECT_EQ(c.read(r, &eod), c.expect);
        EXPECT_EQ(eod, 0);
        EXPECT_EQ(HMXByte_Pos(r), c.width);
    }
}

TEST(ByteReader, PeekLeavesThePosition)
{
    ByteReader r(kBytes, sizeof kBytes);
    int eod = -1;
    EXPECT_EQ(HMXByte_Peek_be_uint32(r, &eod), 0xFFFE0102u);
    EXPECT_EQ(HMXByte_Peek_le_int16(r, &eod), (int16_t)0xFEFF);
    EXPECT_EQ(HMXByte_Peek_be_uint64(r, &eod), 0xFFFE010203040506ull);
    EXPECT_EQ(HMXByte_Peek_char(r, &eod), 0xFF);
    EXPECT_EQ(HMXByte_Pos(r), 0u);
    uint8_t four[4];
    EXPECT_EQ(HMXByte_Peek_4char(r, four, &eod), four);
    EXPECT_EQ(HMXByte_Pos(r), 0u);
    uint8_t three[3];
    EXPECT_EQ(HMXByte_Peek_3char(r, three, &eod), three);
    EXPECT_EQ(HMXByte_Pos(r), 3u); // the 3-byte peek moves like its Get
    uint8_t s[5];
    // The position is 3 by now, so the five bytes are 02 to 06, and the peek leaves it there.
    EXPECT_EQ(HMXByte_Peek_string(r, s, 5, &eod), s);
    EXPECT_EQ(HMXByte_Pos(r), 3u);
    EXPECT_EQ(memcmp(s, kBytes + 3, 5), 0);
}

TEST(ByteReader, ShortDataSetsTheFlagAndKeepsThePosition)
{
    const uint8_t five[] = {1, 2, 3, 4, 5};
    ByteReader r(five, 5);
    int eod = 0;
    // Leaves one byte of five. The reads of 2, 4 and 8 bytes then return 0 without moving, so the
    // single byte 5 can still be read, and that success sets the flag back to 0.
    EXPECT_EQ(HMXByte_Skip(r, 4, &eod), 4u);
    EXPECT_EQ(eod, 0);
    EXPECT_EQ(HMXByte_Get_be_uint16(r, &eod), 0);
    EXPECT_EQ(eod, 1);
    EXPECT_EQ(HMXByte_Pos(r), 4u);
    EXPECT_EQ(HMXByte_Get_le_uint64(r, &eod), 0u);
    EXPECT_EQ(HMXByte_Get_be_uint32(r, nullptr), 0u); // a null flag is fine
    EXPECT_EQ(HMXByte_Get_char(r, &eod), 5);
    EXPECT_EQ(eod, 0);
    EXPECT_EQ(HMXByte_Remain(r), 0u);
    EXPECT_EQ(HMXByte_Get_char(r, &eod), 0);
    EXPECT_EQ(eod, 1);
    EXPECT_EQ(HMXByte_Peek_char(r, &eod), 0);
}

TEST(ByteReader, SkipReportsTheEndWithoutWrapping)
{
    const uint8_t data[10] = {};
    // The result is the new position, not the distance: 4 + 5 gives 9. Landing exactly on the end
    // already counts as the end, so 0 + 10 gives 0 with the flag set and the position at 10. The
    // huge counts would wrap in 32 bits, 4 + 0xFFFFFFFF to 3 and 9 + 0xFFFFFFF8 to 1, and pass for
    // small steps if the sum were compared.
    struct Case {
        uint32_t start, count, result, position;
        int eod; // -1: a skip that stays inside leaves the flag alone
    } cases[] = {
        {0, 9, 9, 9, -1},  {0, 10, 0, 10, 1},         {0, 11, 0, 10, 1},
        {4, 5, 9, 9, -1},  {4, 0xFFFFFFFFu, 0, 10, 1}, {9, 0xFFFFFFF8u, 0, 10, 1},
        {0, 0, 0, 0, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "+" + std::to_string(c.count));
        ByteReader r(data, sizeof data);
        int eod = -1;
        if (c.start)
            HMXByte_Skip(r, c.start, nullptr);
        EXPECT_EQ(HMXByte_Skip(r, c.count, &eod), c.result);
        EXPECT_EQ(HMXByte_Pos(r), c.position);
        EXPECT_EQ(eod, c.eod);
    }
}

TEST(ByteReader, StringsStopAtTheEnd)
{
    const uint8_t data[] = {'a', 'b', 'c', 'd', 'e'};
    ByteReader r(data, 5);
    uint8_t buf[8] = {};
    int eod = 0;
    // Eight bytes are asked for and five exist: those five are copied and the position moves to
    // the end, but the result is null. Callers must therefore not take null to mean an untouched
    // buffer.
    EXPECT_EQ(HMXByte_Get_string(r, buf, 8, &eod), nullptr);
    EXPECT_EQ(eod, 1);
    EXPECT_EQ(memcmp(buf, "abcde", 5), 0);
    EXPECT_EQ(HMXByte_Pos(r), 5u);
    eod = 7;
    EXPECT_EQ(HMXByte_Get_string(r, buf, 0, &eod), buf);
    EXPECT_EQ(eod, 7); // a count of 0 leaves the flag alone

    ByteReader r2(data, 5);
    uint8_t four[4];
    EXPECT_EQ(HMXByte_Get_4char(r2, four, &eod), four);
    EXPECT_EQ(memcmp(four, "abcd", 4), 0);
    // One byte is left, so only the first place is overwritten, with 'e'.
    EXPECT_EQ(HMXByte_Get_3char(r2, four, &eod), nullptr);
    EXPECT_EQ(four[0], 'e');
    EXPECT_EQ(HMXByte_Pos(r2), 5u);
}

TEST(ByteReader, SizesAndNullData)
{
    ByteReader r(kBytes, sizeof kBytes);
    EXPECT_EQ(HMXByte_Size(r), sizeof kBytes);
    HMXByte_Skip(r, 3, nullptr);
    EXPECT_EQ(HMXByte_Remain(r), sizeof kBytes - 3);

    // The claimed size of 100 is dropped along with the null data, which makes each read a read
    // past the end. A null reader gives 0 as well.
    ByteReader none(nullptr, 100); // no data: nothing to read
    int eod = 0;
    EXPECT_EQ(HMXByte_Size(none), 0u);
    EXPECT_EQ(HMXByte_Get_be_uint32(none, &eod), 0u);
    EXPECT_EQ(eod, 1);
    EXPECT_EQ(HMXByte_Remain(nullptr), 0u);
    EXPECT_EQ(HMXByte_Get_char(nullptr, &eod), 0);
    HMXByte_Close(nullptr);
}

} // namespace
