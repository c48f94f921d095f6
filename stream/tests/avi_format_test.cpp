// AVI format blocks to and from the stream records: every field read within
// the block, codec data cut to its area, and the exact bytes the writers put.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "MediaTools.h"
#include "hmx_core.h"
#include "hmx_stream_format.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The bytes are appended low byte first, as AVI fields are stored. Bits above the sixteenth are
// dropped, so wave() can pass its int size field through a uint32_t.
void le16(Bytes &b, uint32_t v)
{
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void le32(Bytes &b, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b.push_back(uint8_t(v >> (8 * i)));
}

// Reads a little-endian word back out of a block. There is no range check, so the caller makes
// sure that at + 4 bytes exist. The top byte is widened to uint32_t before the shift so that a
// value of 0x80 or more does not land in the sign bit of an int.
uint32_t get32(const Bytes &b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

// Builds a wave format block: 16 fixed bytes, then an optional 16-bit size word, then the extra
// bytes. extraField is what the size word claims and extra is what really follows, so the two can
// disagree on purpose. A negative extraField leaves the word out, which gives the bare 16-byte
// form.
Bytes wave(uint16_t tag, int extraField, const Bytes &extra)
{
    Bytes b;
    le16(b, tag);
    le16(b, 2);
    le32(b, 48000);
    le32(b, 192000);
    le16(b, 4);
    le16(b, 16);
    if (extraField >= 0)
        le16(b, uint32_t(extraField));
    b.insert(b.end(), extra.begin(), extra.end());
    return b;
}

// Builds a 40-byte bitmap header followed by data. The codec tag lands at offset 16, which is
// where the tests read it back with get32. headerSize is written as given and is not worked out
// from data, so a case decides for itself what the field claims.
Bytes bitmap(uint32_t codec, uint32_t headerSize, const Bytes &data)
{
    Bytes b;
    le32(b, headerSize);
    le32(b, 1920);
    le32(b, 1080);
    le16(b, 1);
    le16(b, 24);
    le32(b, codec);
    // Five zero words fill bytes 20 to 39 and bring the header to its full 40 bytes; the first of
    // them is the image size field.
    for (int i = 0; i < 5; i++)
        le32(b, 0);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

struct AudioCase {
    const char *name;
    Bytes block;
    // A negative result means the block must be refused, and the loop then skips the field checks.
    int32_t result;
    uint32_t codecDataSize;
};

TEST(AudioFormat, FieldsAndCodecDataWithinTheBlock)
{
    const Bytes aac = {0x11, 0x90};
    const AudioCase cases[] = {
        {"PCM of exactly 16 bytes has no codec data", wave(1, -1, {}), 0, 0},
        {"AAC extra bytes are the codec data", wave(0xFF, 2, aac), 0, 2},
        {"extra size beyond the block is ignored", wave(0xFF, 9, aac), 0, 0},
        {"extra size 0", wave(0x55, 0, {1, 2, 3}), 0, 0},
        {"extra longer than the record's area is cut", wave(0xFF, 600, Bytes(600, 7)), 0, 512},
        {"block under 16 bytes is refused", Bytes(14, 1), HMX_ERR_FORMAT, 0},
    };
    for (const AudioCase &c : cases) {
        SCOPED_TRACE(c.name);
        HMXAudioStreamInfo a{};
        // This has to be an ASSERT: if the call gave another result than expected, the record's
        // fields would say nothing about the block.
        ASSERT_EQ(GetAudioFormatMem(c.block.data(), uint32_t(c.block.size()), &a), c.result);
        if (c.result < 0)
            continue;
        EXPECT_EQ(a.codec, uint32_t(c.block[0] | (c.block[1] << 8)));
        EXPECT_EQ(a.channels, 2u);
        EXPECT_EQ(a.sampleRate, 48000u);
        // The block holds bytes per second and the record holds bits per second: 192000 becomes
        // 1536000.
        EXPECT_EQ(a.bitRate, 192000u * 8);
        EXPECT_EQ(a.blockAlign, 4u);
        EXPECT_EQ(a.bitsPerSample, 16u);
        EXPECT_EQ(a.codecDataSize, c.codecDataSize);
        // Codec data starts at byte 18, after the 16 fixed bytes and the 2-byte size word. For the
        // 600-byte case this compares the first 512 bytes, so the cut must drop the tail and not
        // the start.
        EXPECT_EQ(0, memcmp(a.codecData, c.block.data() + 18, a.codecDataSize));
    }
}

TEST(VideoFormat, FieldsAndCodecData)
{
    // Codec data is what follows byte 40 of the block, up to 512 bytes: a 45-byte block gives 5,
    // and a 640-byte block has 600 but gives 512.
    struct Case {
        const char *name;
        Bytes block;
        int32_t result;
        uint32_t codecDataSize;
    } cases[] = {
        {"plain 40-byte block", bitmap(HMX_MKTAG('H', '2', '6', '4'), 40, {}), 0, 0},
        {"codec data after the header", bitmap(HMX_MKTAG('H', '2', '6', '5'), 45, {0, 0, 0, 1, 0x40}),
         0, 5},
        {"codec data cut to 512", bitmap(HMX_MKTAG('X', 'V', 'I', 'D'), 640, Bytes(600, 3)), 0, 512},
        {"block under 40 bytes is refused", Bytes(39, 0), HMX_ERR_FORMAT, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HMXVideoStreamInfo v{};
        ASSERT_EQ(GetVideoFormatMem(c.block.data(), uint32_t(c.block.size()), &v), c.result);
        if (c.result < 0)
            continue;
        EXPECT_EQ(v.width, 1920u);
        EXPECT_EQ(v.height, 1080u);
        EXPECT_EQ(v.bitCount, 24u);
        EXPECT_EQ(v.codec, get32(c.block, 16));
        EXPECT_EQ(v.codecDataSize, c.codecDataSize);
        EXPECT_EQ(0, memcmp(v.codecData, c.block.data() + 40, v.codecDataSize));
    }
}

// Gives each test its own scratch folder and, through written(), the exact bytes that one writer
// call leaves in a file.
class FormatStream : public ::testing::Test {
protected:
    hmxtest::ScratchDir dir{"aviformat"};

    // Writes through fn into a new file, closes, and returns the file's
    // bytes (writing keeps what an earlier call left in an existing file).
    template <typename F> Bytes written(F fn, int32_t *result)
    {
        std::string path = dir.file("block.bin");
        std::remove(path.c_str());
        HMXStreamBuf *s = nullptr;
        EXPECT_EQ(HMXStreamBuf_Open(&s, path.c_str(), 0, 1), 0);
        uint32_t c = 0;
        EXPECT_EQ(HMXStreamBuf_Index(s, &c, 0), 0);
        *result = fn(s, c);
        // The stream is closed before the file is read back, so that the bytes compared are what a
        // finished recording holds.
        HMXStreamBuf_Close(s);
        return hmxtest::ReadFileBytes(path);
    }
};

// The stream readers leave the cursor after the block whatever they used of
// it, so that the next chunk is read from the right place.
TEST_F(FormatStream, ReadersEndAfterTheBlock)
{
    Bytes file = wave(0xFF, 9, {0x11, 0x90});  // extra size beyond the block
    Bytes video = bitmap(HMX_MKTAG('H', '2', '6', '4'), 640, Bytes(600, 5));
    // The audio block is 20 bytes, 18 of header and 2 of extra data, so the video block starts at
    // offset 20. The 0xAB after it marks the place where the next chunk would begin.
    size_t videoAt = file.size();
    file.insert(file.end(), video.begin(), video.end());
    file.push_back(0xAB);
    std::string path = dir.file("blocks.bin");
    ASSERT_TRUE(hmxtest::WriteFileBytes(path, file));
    HMXStreamBuf *s = nullptr;
    ASSERT_EQ(HMXStreamBuf_Open(&s, path.c_str(), 0, 0), 0);
    uint32_t c = 0;
    ASSERT_EQ(HMXStreamBuf_Index(s, &c, 0), 0);
    HMXAudioStreamInfo a{};
    ASSERT_EQ(StreamGetAudioFormat(s, c, uint32_t(videoAt), &a), 0);
    EXPECT_EQ(a.codecDataSize, 0u);
    EXPECT_EQ(HMXStreamBuf_Pos(s, c), int64_t(videoAt));
    HMXVideoStreamInfo v{};
    ASSERT_EQ(StreamGetVideoFormat(s, c, uint32_t(video.size()), &v), 0);
    EXPECT_EQ(v.codecDataSize, 512u);
    // Only 512 of the 600 codec bytes fit the record, yet the next byte read is the marker. The
    // reader must therefore step over the 88 bytes it did not keep.
    EXPECT_EQ(HMXStreamBuf_ReadByte(s, c, nullptr), 0xAB);
    // a block that runs past the end of the file is an error, not zeros
    ASSERT_EQ(HMXStreamBuf_Seek(s, c, uint32_t(videoAt)), 0);
    // The cursor is back at byte 20 of a file of 661 bytes, so a block of 5000 cannot be read
    // whole.
    EXPECT_LT(StreamGetVideoFormat(s, c, 5000, &v), 0);
    HMXStreamBuf_Close(s);
}

TEST_F(FormatStream, AudioWritersPutTheWaveBlock)
{
    HMXAudioStreamInfo a{};
    a.codec = 0xFF;
    a.channels = 1;
    a.sampleRate = 44100;
    a.bitRate = 128000;
    a.blockAlign = 1;
    a.bitsPerSample = 16;
    // Both writers must put identical bytes for the same record, so one expectation serves the
    // two.
    for (auto put : {HMXStreamBuf_PutAudioFormat, StreamPutAudioFormat}) {
        for (uint32_t extra : {0u, 2u}) {
            SCOPED_TRACE(extra);
            a.codecDataSize = extra;
            // The bytes are set even when the size is 0. In that round they must not show up in
            // the file, since codecDataSize alone decides what is written.
            a.codecData[0] = 0x12;
            a.codecData[1] = 0x10;
            int32_t r;
            Bytes b = written([&](HMXStreamBuf *s, uint32_t c) { return put(s, c, &a); }, &r);
            // Without codec data the size word is left out as well, so the block is 16 bytes; with
            // 2 bytes of it the block is 18 + 2 = 20.
            Bytes expect = wave(0xFF, extra ? int(extra) : -1, extra ? Bytes{0x12, 0x10} : Bytes{});
            // fields of this record, not of the helper's
            expect[2] = 1, expect[3] = 0;
            Bytes rate;
            // The sample rate at offset 4 and the bytes per second at offset 8 replace the
            // helper's values: 128000 bits / 8 = 16000.
            le32(rate, 44100);
            le32(rate, 16000);
            std::copy(rate.begin(), rate.end(), expect.begin() + 4);
            expect[12] = 1;
            EXPECT_EQ(r, int32_t(expect.size()));
            EXPECT_EQ(b, expect);
        }
    }
}

TEST_F(FormatStream, WriterVideoBlockMakesHevcStartCodesFourBytes)
{
    struct Case {
        const char *name;
        uint32_t codec;
        Bytes data;
        // This counts the 40 header bytes and the codec data padded to an even length, but not the
        // zero pair added after a non-zero last byte. Six bytes ending in 0x01 give 46 here while
        // 48 bytes are written; five bytes ending in 0x40 are padded with a zero, so they give 46
        // and need no pair.
        uint32_t headerSize; // field at offset 0
        Bytes body;          // bytes after the 40-byte header
    } cases[] = {
        {"three-byte start code gets a leading zero", HMX_MKTAG('H', '2', '6', '5'),
         [] { Bytes d = {0, 0, 1}; d.resize(21, 0x42); d.back() = 0; return d; }(), 62,
         [] { Bytes d = {0, 0, 0, 1}; d.resize(22, 0x42); d.back() = 0; return d; }()},
        {"non-zero last byte adds a zero pair", HMX_MKTAG('h', 'v', 'c', '1'), {0, 0, 0, 1, 0x40, 0x01},
         46, {0, 0, 0, 1, 0x40, 0x01, 0, 0}},
        {"odd length is padded", HMX_MKTAG('H', 'E', 'V', 'C'), {0, 0, 0, 1, 0x40}, 46,
         {0, 0, 0, 1, 0x40, 0}},
        {"data without start code is left out", HMX_MKTAG('h', 'e', 'v', '1'), {1, 2, 3, 4}, 40, {}},
        {"other codecs keep their data", HMX_MKTAG('m', 'p', '4', 'v'), {0, 0, 1, 0xB0}, 44,
         {0, 0, 1, 0xB0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HMXVideoStreamInfo v{};
        v.codec = c.codec;
        v.width = 64;
        v.height = 32;
        memcpy(v.codecData, c.data.data(), c.data.size());
        v.codecDataSize = uint32_t(c.data.size());
        int32_t r;
        Bytes b = written([&](HMXStreamBuf *s, uint32_t cur) { return HMXStreamBuf_PutVideoFormat(s, cur, &v); },
                          &r);
        // The return value is the number of bytes written and includes the zero pair, so it can be
        // 2 more than the header's own size field.
        ASSERT_EQ(r, int32_t(40 + c.body.size()));
        ASSERT_EQ(b.size(), 40 + c.body.size());
        EXPECT_EQ(get32(b, 0), c.headerSize);
        EXPECT_EQ(b[12], 1);              // planes
        EXPECT_EQ(b[14], 24);             // bits per pixel when the record says 0
        EXPECT_EQ(get32(b, 16), c.codec);
        // The image size is worked out from the 24 bits used by default: 64 * 32 * 3 = 6144.
        EXPECT_EQ(get32(b, 20), 64u * 32 * 3);
        EXPECT_EQ(Bytes(b.begin() + 40, b.end()), c.body);
    }
}

TEST_F(FormatStream, TextRecordAndPlainVideoBlock)
{
    // A record of all zeros still gives a full header: size 40, one plane and 24 bits, with
    // everything else zero.
    HMXVideoStreamInfo text{};
    int32_t r;
    Bytes b = written([&](HMXStreamBuf *s, uint32_t c) { return HMXStreamBuf_PutVideoFormat(s, c, &text); },
                      &r);
    ASSERT_EQ(r, 40);
    Bytes expect(40, 0);
    expect[0] = 40;
    expect[12] = 1;
    expect[14] = 24;
    EXPECT_EQ(b, expect);

    HMXVideoStreamInfo v{};
    v.codec = HMX_MKTAG('H', '2', '6', '4');
    v.width = 320;
    v.height = 240;
    v.bitCount = 12;
    v.codecData[0] = 9;
    v.codecDataSize = 3;
    b = written([&](HMXStreamBuf *s, uint32_t c) { return StreamPutVideoFormat(s, c, &v); }, &r);
    // Three codec bytes are padded to four, so the block is 44 bytes. This writer differs from
    // HMXStreamBuf_PutVideoFormat: the size field stays 40, and planes and image size stay 0.
    ASSERT_EQ(r, 44);
    ASSERT_EQ(b.size(), 44u);
    EXPECT_EQ(get32(b, 0), 40u);
    EXPECT_EQ(b[12], 0);
    EXPECT_EQ(b[14], 12);
    EXPECT_EQ(get32(b, 20), 0u);
    EXPECT_EQ(b[40], 9);

    // what the writers put, the readers take back
    HMXVideoStreamInfo back{};
    ASSERT_EQ(GetVideoFormatMem(b.data(), uint32_t(b.size()), &back), 0);
    EXPECT_EQ(back.codec, v.codec);
    EXPECT_EQ(back.width, 320u);
    // The reader takes the codec data length from the block's length and not from the size field,
    // which says 40. The padding byte therefore comes back as data: 3 bytes went in, 4 come out.
    EXPECT_EQ(back.codecDataSize, 4u);
}

} // namespace
