/*
 * Checks the bit reader and writer against small byte arrays whose fields can be worked out by
 * hand, and against random data. Both directions run through the same handle type, which starts at
 * the first bit of the buffer and moves on with each get, put or flush. Bits are taken from the
 * most significant end of each byte. Running past the end never fails a call outright: it gives
 * zeros and sets an error state that the tests query afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "hmx_bit.h"

namespace {

// Ties a handle to a scope, so it is closed even when an ASSERT leaves the test early. The
// conversion operator lets the object stand directly in the calls that take a handle.
class Bits {
public:
    Bits(void *data, uint32_t size) : b_(HMXBitOpen(data, size)) {}
    ~Bits() { HMXBitClose(b_); }
    operator HMXBit *() const { return b_; }

private:
    HMXBit *b_;
};

TEST(BitReader, ReadsFieldsAndAligns)
{
    // 0xB5 is 1011 0101: the first three bits are 101, which is 5, and the next is 1. Four bits
    // are then left in the byte, which is what the align skips and returns.
    uint8_t data[] = {0xB5, 0x00, 0x00, 0x00};
    Bits b(data, sizeof data);
    EXPECT_EQ(HMXBitGetBit(b, 3), 5u);
    EXPECT_EQ(HMXBitGet1Bit(b), 1u);
    EXPECT_EQ(HMXBitByteAlign(b), 4);
    EXPECT_EQ(HMXBitGetProcessed(b), 8);
    EXPECT_EQ(HMXBitByteAlign(b), 0);
    EXPECT_FALSE(HMXBitError(b));
}

TEST(BitReader, ShowDoesNotMoveAndFlushDoes)
{
    uint8_t data[] = {0xAB, 0xCD, 0xEF, 0x12, 0x34};
    Bits b(data, sizeof data);
    EXPECT_EQ(HMXBitShow(b, 12), 0xABCu);
    EXPECT_EQ(HMXBitShow(b, 12), 0xABCu);
    HMXBitFlush(b, 12);
    EXPECT_EQ(HMXBitGetProcessed(b), 12);
    EXPECT_EQ(HMXBitGetBit(b, 4), 0xDu);
    EXPECT_EQ(HMXBitGetFast(b, 8), 0xEFu);
}

// Fields that start and end anywhere in a byte, including 0 and 32 bits.
TEST(BitReader, FieldsAcrossByteBoundariesMatchAReference)
{
    // A fixed seed gives the same bytes on every run, so a failing offset and width can be
    // repeated.
    std::mt19937 rng(7);
    std::vector<uint8_t> data(64);
    for (auto &v : data)
        v = (uint8_t)rng();
    // Rebuilds a field bit by bit: bit p lies in byte p / 8 at shift 7 - p % 8, so bit 10 is bit 5
    // of byte 1. A width of 0 gives 0.
    auto reference = [&](uint64_t pos, int n) {
        uint64_t v = 0;
        for (int i = 0; i < n; i++) {
            uint64_t p = pos + i;
            v = (v << 1) | ((data[p / 8] >> (7 - p % 8)) & 1);
        }
        return (uint32_t)v;
    };
    for (int offset = 0; offset < 8; offset++) {
        for (int n = 0; n <= 32; n++) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << " n " << n);
            Bits b(data.data(), (uint32_t)data.size());
            HMXBitFlush(b, offset);
            EXPECT_EQ(HMXBitShow(b, n), reference(offset, n));
            EXPECT_EQ(HMXBitGetBit(b, n), reference(offset, n));
            EXPECT_EQ(HMXBitGetProcessed(b), offset + n);
            // Five more bits prove that the field before left the position right, not just the
            // count.
            EXPECT_EQ(HMXBitGetBit(b, 5), reference(offset + n, 5));
        }
    }
}

TEST(BitReader, ReadsPastTheEndGiveZerosAndAnError)
{
    uint8_t data[] = {0xFF, 0xFF, 0xEE}; // what lies after must never be read
    // The size given is 2 although the array has 3 bytes. After 12 bits four ones remain, so an
    // 8-bit read gives 1111 0000; taking bits from the 0xEE would give 0xFE.
    Bits b(data, 2);
    EXPECT_EQ(HMXBitGetBit(b, 12), 0xFFFu);
    EXPECT_EQ(HMXBitRemain(b), 4u);
    EXPECT_FALSE(HMXBitError(b));
    EXPECT_EQ(HMXBitGetBit(b, 8), 0xF0u); // 4 real bits, 4 zeros
    EXPECT_TRUE(HMXBitError(b));
    EXPECT_EQ(HMXBitRemain(b), 0u);
    EXPECT_EQ(HMXBitGetBit(b, 32), 0u);
    EXPECT_EQ(HMXBitGet1Bit(b), 0u);
    EXPECT_EQ(HMXBitByteAlign(b), 0);

    Bits empty(nullptr, 10);
    EXPECT_EQ(HMXBitGetBit(empty, 1), 0u);
    EXPECT_TRUE(HMXBitError(empty));
    EXPECT_TRUE(HMXBitError(nullptr));
}

TEST(BitReader, BookmarkRestoresThePosition)
{
    uint8_t data[] = {0x12, 0x34, 0x56, 0x78, 0x9A};
    Bits b(data, sizeof data);
    HMXBitFlush(b, 3);
    // 1 saves the position and 0 goes back to it. The 17 bits read in between cross byte
    // boundaries, and the five bits after bit 3 of 0x12 are 10010 again.
    HMXBitBookmark(b, 1);
    HMXBitGetBit(b, 7);
    HMXBitGetBit(b, 9);
    HMXBitGet1Bit(b);
    HMXBitBookmark(b, 0);
    EXPECT_EQ(HMXBitGetProcessed(b), 3);
    EXPECT_EQ(HMXBitGetBit(b, 5), (0x12u >> 0) & 0x1F);
}

TEST(BitWriter, WritesInOrderAndClearsTheWindow)
{
    uint8_t data[8];
    // Filling with ones shows which bytes a put touches: 101 and 00001 make 0xA1, bytes 1 to 3
    // come out as zeros, and byte 4 keeps its ones.
    memset(data, 0xFF, sizeof data);
    Bits b(data, sizeof data);
    HMXBitPutBit(b, 3, 5);
    HMXBitPutBit(b, 5, 1);
    EXPECT_EQ(data[0], 0xA1);
    EXPECT_EQ(data[1], 0x00);
    EXPECT_EQ(data[2], 0x00);
    EXPECT_EQ(data[3], 0x00);
    EXPECT_EQ(data[4], 0xFF);

    memset(data, 0xFF, sizeof data);
    Bits w(data, sizeof data);
    HMXBitPutBit(w, 32, 0x000001B0);
    const uint8_t startCode[] = {0x00, 0x00, 0x01, 0xB0};
    EXPECT_EQ(memcmp(data, startCode, 4), 0);
    EXPECT_EQ(data[4], 0xFF);
}

TEST(BitWriter, RoundTripsFieldsOfEveryWidth)
{
    std::mt19937 rng(11);
    std::vector<std::pair<int, uint32_t>> fields;
    for (int i = 0; i < 200; i++) {
        int n = (int)(rng() % 33);
        // The value must fit its width to compare equal later. Width 32 is taken apart because
        // shifting a 32-bit 1 by 32 is undefined.
        uint32_t v = n == 32 ? (uint32_t)rng() : (uint32_t)rng() & ((1u << n) - 1u);
        fields.emplace_back(n, v);
    }
    // 200 fields of at most 32 bits need 800 bytes, so 1024 are enough and no error may be set.
    std::vector<uint8_t> buf(1024, 0xAA);
    {
        Bits w(buf.data(), (uint32_t)buf.size());
        for (auto [n, v] : fields)
            HMXBitPutBit(w, n, v);
        EXPECT_FALSE(HMXBitError(w));
    }
    Bits r(buf.data(), (uint32_t)buf.size());
    for (auto [n, v] : fields)
        ASSERT_EQ(HMXBitGetBit(r, n), v) << n;
}

TEST(BitWriter, PutBytesAndWritesPastTheEnd)
{
    uint8_t data[3] = {0, 0, 0};
    uint8_t guard[2] = {0x55, 0x55};
    (void)guard;
    Bits w(data, 3);
    const uint8_t bytes[] = {0x11, 0x22};
    HMXBitPutByte(w, 2, bytes);
    EXPECT_EQ(data[0], 0x11);
    EXPECT_EQ(data[1], 0x22);
    EXPECT_FALSE(HMXBitError(w));
    HMXBitPutBit(w, 16, 0xBEEF); // only the first byte fits
    EXPECT_EQ(data[2], 0xBE);
    EXPECT_TRUE(HMXBitError(w));
}

TEST(BitCount, CountsOnes)
{
    EXPECT_EQ(HMXBitCount(0xF0F0), 8);
    EXPECT_EQ(HMXBitCount(0), 0);
    EXPECT_EQ(HMXBitCount(0xFFFFFFFF), 32);
}

} // namespace
