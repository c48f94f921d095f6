// Integer readers and writers of the stream handles, in both byte orders.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MediaTools.h"
#include "hmx_core.h"
#include "hmx_stream_buf.h"

namespace {

// The first eight bytes all differ, so a swapped or skipped byte changes every multi-byte result.
// The ten bytes also leave room behind the widest read, which takes eight.
const std::vector<uint8_t> kBytes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xF9, 0xFA};

// The width serves twice: as the distance the cursor must move, and to place it one byte short of
// a full read.
struct ReadCase {
    const char *name;
    uint32_t width;
    uint64_t (*read)(HMXStreamBuf *, uint32_t, int32_t *);
    uint64_t expect; // read at offset 0 of kBytes
};

// Gives readers of different return types one signature, so that they fit in one table. The reader
// is a template argument, which makes each instance a plain function, and unsigned results widen
// without sign extension.
template <typename T, T (*F)(HMXStreamBuf *, uint32_t, int32_t *)>
uint64_t widen(HMXStreamBuf *s, uint32_t c, int32_t *e)
{
    return F(s, c, e);
}

// For the bytes 01 02 03, big-endian gives 1*65536 + 2*256 + 3 = 0x010203 and little-endian
// 3*65536 + 2*256 + 1 = 0x030201.
const ReadCase kReads[] = {
    {"Byte", 1, widen<uint8_t, HMXStreamBuf_ReadByte>, 0x01},
    {"WordBE", 2, widen<uint16_t, HMXStreamBuf_ReadWordBE>, 0x0102},
    {"WordLE", 2, widen<uint16_t, HMXStreamBuf_ReadWordLE>, 0x0201},
    {"3ByteBE", 3, widen<uint32_t, HMXStreamBuf_Read3ByteBE>, 0x010203},
    {"3ByteLE", 3, widen<uint32_t, HMXStreamBuf_Read3ByteLE>, 0x030201},
    {"DWordBE", 4, widen<uint32_t, HMXStreamBuf_ReadDWordBE>, 0x01020304},
    {"DWordLE", 4, widen<uint32_t, HMXStreamBuf_ReadDWordLE>, 0x04030201},
    {"QWordBE", 8, widen<uint64_t, HMXStreamBuf_ReadQWordBE>, 0x0102030405060708ull},
    {"QWordLE", 8, widen<uint64_t, HMXStreamBuf_ReadQWordLE>, 0x0807060504030201ull},
};

class StreamBufTest : public ::testing::Test {
protected:
    // A plain member, so each test gets its own directory object.
    hmxtest::ScratchDir dir{"streambuf"};
};

TEST_F(StreamBufTest, IntegerReadersOfEitherOrder)
{
    std::string path = dir.file("ints.bin");
    ASSERT_TRUE(hmxtest::WriteFileBytes(path, kBytes));
    HMXStreamBuf *s = nullptr;
    ASSERT_EQ(HMXStreamBuf_Open(&s, path.c_str(), 0, 0), 0);
    // No cache, one smaller than the four- and eight-byte reads, and one larger than the whole
    // file.
    for (uint32_t cache : {0u, 3u, 1024u}) {
        for (const ReadCase &rc : kReads) {
            SCOPED_TRACE(std::string(rc.name) + " cache " + std::to_string(cache));
            uint32_t c;
            ASSERT_EQ(HMXStreamBuf_Index(s, &c, cache), 0);
            int32_t error = 0;
            EXPECT_EQ(rc.read(s, c, &error), rc.expect);
            EXPECT_EQ(error, 0);
            // The position counts the bytes handed out, not those a cache has read ahead.
            EXPECT_EQ(HMXStreamBuf_Pos(s, c), rc.width);
            HMXStreamBuf_Release(s, c);
        }
    }
    HMXStreamBuf_Close(s);
}

// A short read is a failure whatever the cursor's cache, never a value made
// of the bytes that were there, and a good read leaves the error word alone.
TEST_F(StreamBufTest, ShortReadIsAnError)
{
    std::string path = dir.file("ints.bin");
    ASSERT_TRUE(hmxtest::WriteFileBytes(path, kBytes));
    HMXStreamBuf *s = nullptr;
    ASSERT_EQ(HMXStreamBuf_Open(&s, path.c_str(), 0, 0), 0);
    for (uint32_t cache : {0u, 1024u}) {
        for (const ReadCase &rc : kReads) {
            // A one-byte read has no short form: there is either a byte or nothing.
            if (rc.width < 2)
                continue;
            SCOPED_TRACE(std::string(rc.name) + " cache " + std::to_string(cache));
            uint32_t c;
            ASSERT_EQ(HMXStreamBuf_Index(s, &c, cache), 0);
            // Leaves width - 1 bytes. For the eight-byte readers the offset is -7, which is
            // position 3 of 10. The cast comes first because negating the unsigned width would
            // wrap.
            ASSERT_EQ(HMXStreamBuf_SeekEnd(s, c, -static_cast<int32_t>(rc.width) + 1), 0);
            int32_t error = 0;
            EXPECT_EQ(rc.read(s, c, &error), 0u);
            EXPECT_LT(error, 0);
            error = 0;
            EXPECT_EQ(rc.read(s, c, &error), 0u); // nothing left at all
            EXPECT_EQ(error, HMX_ERR_READ);
            // The error pointer may be null; the failed read still returns 0.
            EXPECT_EQ(rc.read(s, c, nullptr), 0u);
            ASSERT_EQ(HMXStreamBuf_Seek(s, c, 0), 0);
            // A marker that a good read must not overwrite, not even with 0. Callers can thus make
            // several reads and check one error word at the end.
            error = 0x1234;
            rc.read(s, c, &error);
            EXPECT_EQ(error, 0x1234);
            HMXStreamBuf_Release(s, c);
        }
    }
    HMXStreamBuf_Close(s);
}

TEST_F(StreamBufTest, IntegerWritersRoundTrip)
{
    std::string path = dir.file("out.bin");
    HMXStreamBuf *w = nullptr;
    ASSERT_EQ(HMXStreamBuf_Open(&w, path.c_str(), 0, 1), 0);
    uint32_t c;
    ASSERT_EQ(HMXStreamBuf_Index(w, &c, 64), 0);
    int32_t error = 0;
    // Values too wide for the field keep their low bits: 0x1AB is stored as AB, and 0x10203 below
    // as 02 03.
    EXPECT_EQ(HMXStreamBuf_WriteByte(w, c, 0x1AB, &error), 1);
    EXPECT_EQ(HMXStreamBuf_WriteWordBE(w, c, 0x10203, &error), 2);
    EXPECT_EQ(HMXStreamBuf_WriteWordLE(w, c, 0x0405, &error), 2);
    EXPECT_EQ(HMXStreamBuf_WriteDWordBE(w, c, 0x06070809, &error), 4);
    EXPECT_EQ(HMXStreamBuf_WriteDWordLE(w, c, 0x0A0B0C0D, &error), 4);
    EXPECT_EQ(error, 0);
    // Reading back what is still in the write cache.
    uint32_t r;
    // The 13 bytes written so far fit in the first cursor's cache of 64. This second cursor on the
    // same handle has to see them all the same.
    ASSERT_EQ(HMXStreamBuf_Index(w, &r, 0), 0);
    EXPECT_EQ(HMXStreamBuf_ReadByte(w, r, &error), 0xAB);
    EXPECT_EQ(HMXStreamBuf_ReadWordBE(w, r, &error), 0x0203);
    EXPECT_EQ(HMXStreamBuf_ReadWordLE(w, r, &error), 0x0405);
    EXPECT_EQ(HMXStreamBuf_ReadDWordBE(w, r, &error), 0x06070809u);
    EXPECT_EQ(HMXStreamBuf_ReadDWordLE(w, r, &error), 0x0A0B0C0Du);
    EXPECT_EQ(error, 0);
    // A writer on a cursor that may not write reports through error.
    EXPECT_EQ(HMXStreamBuf_WriteDWordBE(w, r, 1, &error), 0);
    // The refused write returns 0 bytes, so the reason is found only in the error word.
    EXPECT_EQ(error, HMX_ERR_NOTSUPPORTED);
    EXPECT_EQ(HMXStreamBuf_Close(w), 0);
    std::vector<uint8_t> expect = {0xAB, 0x02, 0x03, 0x05, 0x04, 0x06, 0x07,
                                   0x08, 0x09, 0x0D, 0x0C, 0x0B, 0x0A};
    // Compared after the close, which must have written out the cache. The refused write has added
    // nothing.
    EXPECT_EQ(hmxtest::ReadFileBytes(path), expect);
}

TEST_F(StreamBufTest, MissingHandleGivesNotSupported)
{
    uint32_t c;
    uint8_t b[2];
    int32_t error = 0;
    EXPECT_EQ(HMXStreamBuf_Index(nullptr, &c, 0), HMX_ERR_NOTSUPPORTED);
    EXPECT_EQ(HMXStreamBuf_ReadBuffer(nullptr, 0, b, 2), HMX_ERR_NOTSUPPORTED);
    EXPECT_EQ(HMXStreamBuf_Size(nullptr), HMX_ERR_NOTSUPPORTED);
    EXPECT_EQ(HMXStreamBuf_GetName(nullptr), nullptr);
    // A reader's result is the value itself, so a missing handle shows as 0 plus the error word.
    // The writer below returns the code directly, even with no error word given.
    EXPECT_EQ(HMXStreamBuf_ReadByte(nullptr, 0, &error), 0);
    EXPECT_EQ(error, HMX_ERR_NOTSUPPORTED);
    EXPECT_EQ(HMXStreamBuf_WriteByte(nullptr, 0, 1, nullptr), HMX_ERR_NOTSUPPORTED);
    HMXStreamBuf *d = nullptr;
    EXPECT_EQ(HMXStreamBuf_Dup(nullptr, &d), HMX_ERR_NOTSUPPORTED);
}

} // namespace
