// MP3 frame headers and AAC configurations: the values of the standards'
// tables by hand, then files made by ffmpeg as a table against ffprobe.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MediaTools.h"
#include "hmxutil_audio.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Splits the word most significant byte first, the order a header has in a file: 0xFFFB9064
// becomes FF FB 90 64.
Bytes HeaderBytes(uint32_t word)
{
    return {uint8_t(word >> 24), uint8_t(word >> 16), uint8_t(word >> 8), uint8_t(word)};
}

// A Layer III frame: the header and zero bytes up to its length.
Bytes FrameBytes(uint32_t word)
{
    HMXMp3Header h;
    UtilDecode_mp3header(&h, word);
    Bytes b = HeaderBytes(word);
    // frameSize leaves out the four header bytes: 413 for 0xFFFB9064 makes a frame of 417 bytes.
    // The zero filling cannot be mistaken for a sync word.
    b.resize(4 + h.frameSize);
    return b;
}

// One header word and the values expected from it. For a rejected word only accepted is compared,
// so the other columns of such a row prove nothing.
struct HeaderCase {
    const char *name;
    uint32_t word;
    bool accepted;
    uint32_t frameSize;  // Layer III only
    uint32_t sideInfo;   // the decoder's result
    uint32_t sampleRate;
    uint32_t channels;
    uint32_t samples;
    uint32_t bitRate;
};

// frameSize is the whole frame less its header: 144 x 128000 / 44100 truncates to 417, less 4 is
// 413, and padding adds one byte. MPEG-2 and MPEG-2.5 use 72 for 144: 72 x 64000 / 22050 truncates
// to 208, less 4 is 204.
const HeaderCase kHeaders[] = {
    // MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, joint stereo, no CRC
    {"mpeg1_128k_44k", 0xFFFB9064, true, 413, 32, 44100, 2, 1152, 128000},
    {"mpeg1_padding", 0xFFFB9264, true, 414, 32, 44100, 2, 1152, 128000},
    // the same with CRC and single channel: 2 + 17 bytes of side information
    {"mpeg1_crc_mono", 0xFFFA90C4, true, 413, 19, 44100, 1, 1152, 128000},
    // MPEG-2, 64 kbit/s, 22.05 kHz
    {"mpeg2_64k_22k", 0xFFF38064, true, 204, 17, 22050, 2, 576, 64000},
    // MPEG-2.5, 32 kbit/s, 8 kHz, mono: 9 bytes of side information
    {"mpeg25_32k_8k", 0xFFE348C4, true, 284, 9, 8000, 1, 576, 32000},
    // Layer II, free format, bit rate 15, reserved frequency, no sync
    {"layer2", 0xFFFD9064, false, 0, 0, 0, 0, 0, 0},
    {"free_format", 0xFFFB0064, false, 0, 32, 0, 0, 0, 0},
    {"bitrate_15", 0xFFFBF064, false, 0, 32, 0, 0, 0, 0},
    {"reserved_frequency", 0xFFFB9C64, false, 0, 32, 0, 0, 0, 0},
    {"no_sync", 0x7FFB9064, false, 0, 32, 0, 0, 0, 0},
};

TEST(Mp3Header, DecodesTheStandardsTables)
{
    for (const HeaderCase &c : kHeaders) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UtilCheck_mp3header(c.word) != 0, c.accepted);
        HMXMp3Header h;
        // Rejected words are decoded as well, but their result is not compared.
        uint32_t side = UtilDecode_mp3header(&h, c.word);
        if (!c.accepted)
            continue;
        EXPECT_EQ(side, c.sideInfo);
        EXPECT_EQ(h.frameSize, c.frameSize);
        EXPECT_EQ(h.layer, 3u);
        Bytes frames;
        // Four equal frames back to back, so that a search following frame lengths meets a header
        // at the end of each of the first three.
        for (int k = 0; k < 4; k++) {
            Bytes f = FrameBytes(c.word);
            frames.insert(frames.end(), f.begin(), f.end());
        }
        HMXAudioStreamInfo info{};
        uint32_t samples = 0;
        ASSERT_NE(HMXUtil_GetMP3Info(frames.data(), uint32_t(frames.size()), &info, &samples),
                  nullptr);
        EXPECT_EQ(info.sampleRate, c.sampleRate);
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.bitRate, c.bitRate);
        EXPECT_EQ(info.codec, HMX_AUDIO_CODEC_MP3);
        EXPECT_EQ(samples, c.samples);
    }
}

TEST(Mp3Header, LayerTwoTracesAndReturnsTheCrcOnly)
{
    HMXMp3Header h;
    EXPECT_EQ(UtilDecode_mp3header(&h, 0xFFFD9064), 0u); // no CRC
    EXPECT_EQ(h.layer, 2u);
    EXPECT_EQ(h.frameSize, 0u);
    // FD to FC clears the protection bit, which announces a two-byte CRC after the header; those
    // two bytes are the whole result for Layer II.
    EXPECT_EQ(UtilDecode_mp3header(&h, 0xFFFC9064), 2u); // CRC
}

TEST(Mp3Frame, JunkBeforeFourFramesIsSkipped)
{
    // The junk holds two false syncs. FF FB 00 55 has bit rate index 0, the free format refused in
    // kHeaders, and the last FF joins the first real header as FF FF FB 90, whose layer bits do
    // not say Layer III.
    Bytes buf = {0x12, 0xFF, 0xFB, 0x00, 0x55, 0xFF};
    size_t junk = buf.size();
    for (int k = 0; k < 4; k++) {
        Bytes f = FrameBytes(0xFFFB9064);
        buf.insert(buf.end(), f.begin(), f.end());
    }
    const uint8_t *p = buf.data();
    uint32_t left = uint32_t(buf.size());
    uint32_t length = 0, samples = 0;
    const uint8_t *frame = HMXUtil_GetMP3Frame(&p, &left, &length, &samples);
    ASSERT_EQ(frame, buf.data() + junk);
    // The call moves the caller's pointer and remaining size up to the frame found, not past it;
    // the caller has to step over it by length.
    EXPECT_EQ(p, frame);
    EXPECT_EQ(left, buf.size() - junk);
    // This length counts the header, unlike frameSize: 413 + 4.
    EXPECT_EQ(length, 417u);
    EXPECT_EQ(samples, 1152u);
}

TEST(Mp3Frame, ChainRunningPastTheBufferFindsNothing)
{
    // Two bytes in front of a single frame force a search, and the header that should confirm the
    // frame would lie just past the end of the buffer.
    Bytes buf = {0x00, 0x01};
    Bytes f = FrameBytes(0xFFFB9064);
    buf.insert(buf.end(), f.begin(), f.end());
    const uint8_t *p = buf.data();
    uint32_t left = uint32_t(buf.size());
    EXPECT_EQ(HMXUtil_GetMP3Frame(&p, &left, nullptr, nullptr), nullptr);
    // a header at the very start is taken without its chain
    p = buf.data() + 2;
    left = uint32_t(buf.size() - 2);
    EXPECT_EQ(HMXUtil_GetMP3Frame(&p, &left, nullptr, nullptr), buf.data() + 2);
    // four bytes or fewer are never a frame
    left = 4;
    EXPECT_EQ(HMXUtil_GetMP3Frame(&p, &left, nullptr, nullptr), nullptr);
    HMXAudioStreamInfo info{};
    EXPECT_EQ(HMXUtil_GetMP3Info(buf.data(), 2, &info, nullptr), nullptr);
}

TEST(AacConfig, SampleRateAndChannels)
{
    HMXAudioStreamInfo info{};
    // 0x12 0x10 reads as 00010 0100 0010 and three spare bits: object type 2, rate index 4 (44100
    // Hz), channel configuration 2.
    const uint8_t lc44k[] = {0x12, 0x10};
    HMXUtil_UtilGetLATMInfo(lc44k, 2, &info);
    EXPECT_EQ(info.sampleRate, 44100u);
    EXPECT_EQ(info.channels, 2u);
    // index 15 (an explicit rate) lies beyond the table: no rate
    const uint8_t explicitRate[] = {0x17, 0x80};
    // info still holds 44100 from the call before, so the 0 below shows that the rate is
    // overwritten and not merely left alone.
    HMXUtil_UtilGetLATMInfo(explicitRate, 2, &info);
    EXPECT_EQ(info.sampleRate, 0u);
    // one byte is not a configuration: nothing changes
    info.sampleRate = 7;
    HMXUtil_UtilGetLATMInfo(lc44k, 1, &info);
    EXPECT_EQ(info.sampleRate, 7u);
}

TEST(AudioSampleSize, PerCodec)
{
    // Pairs of codec code and samples per frame. The rows with 0 pin down that a code without a
    // known size gives 0 and not a default.
    const struct {
        uint32_t codec, samples;
    } kCases[] = {{2, 1024}, {17, 1024}, {255, 1024}, {253, 2048}, {254, 2048},
                  {1, 0},    {85, 0},    {0, 0},      {6, 0}};
    for (const auto &c : kCases)
        EXPECT_EQ(HMXUtil_GetAudioSampleSize(c.codec), c.samples) << c.codec;
}

// ffmpeg-made streams against ffprobe.

hmxtest::ScratchDir &Dir()
{
    // Created on first use and shared by the file tests; their names start with s or a, so they do
    // not overwrite each other's files.
    static hmxtest::ScratchDir dir("audio");
    return dir;
}

struct Mp3Case {
    int rate;
    int channels;
    const char *bitrate;
    bool id3; // an ID3v2 tag before the first frame
};

// Three rates for each MPEG version: 32000 to 48000 Hz is MPEG-1, 16000 to 24000 Hz MPEG-2 and
// 8000 to 12000 Hz MPEG-2.5.
const Mp3Case kMp3[] = {
    {44100, 2, "128k", false}, {48000, 1, "96k", true},  {32000, 2, "64k", false},
    {22050, 2, "64k", true},   {24000, 1, "32k", false}, {16000, 2, "48k", false},
    {11025, 1, "32k", false},  {12000, 2, "32k", true},  {8000, 1, "16k", false},
};

TEST(Mp3Files, HeadersAgreeWithFfprobe)
{
    for (const Mp3Case &c : kMp3) {
        std::string name = "s" + std::to_string(c.rate) + "_" + std::to_string(c.channels) +
                           (c.id3 ? "_id3" : "") + ".mp3";
        SCOPED_TRACE(name);
        std::string path = Dir().file(name);
        // write_xing 0 keeps the muxer's information frame out, so the first frame in the file is
        // also the first packet that ffprobe lists.
        std::vector<std::string> args = {"-f", "lavfi", "-i",
                                         "sine=frequency=440:sample_rate=" + std::to_string(c.rate),
                                         "-t", "0.5", "-ac", std::to_string(c.channels), "-c:a",
                                         "libmp3lame", "-b:a", c.bitrate, "-write_xing", "0"};
        // The muxer writes an ID3v2 tag unless the version is set to 0.
        if (!c.id3)
            args.insert(args.end(), {"-id3v2_version", "0"});
        args.push_back(path);
        ASSERT_EQ(hmxtest::RunFfmpeg(args), "");
        hmxtest::ProbeOptions options;
        options.packets = true;
        hmxtest::ProbeInfo probe;
        ASSERT_EQ(hmxtest::Probe(path, options, &probe), "");
        ASSERT_EQ(probe.streams.size(), 1u);
        ASSERT_FALSE(probe.packets.empty());
        Bytes bytes = hmxtest::ReadFileBytes(path);
        const uint8_t *p = bytes.data();
        uint32_t left = uint32_t(bytes.size());
        uint32_t length = 0, samples = 0;
        const uint8_t *frame = HMXUtil_GetMP3Frame(&p, &left, &length, &samples);
        ASSERT_NE(frame, nullptr);
        // With a tag in front the packet position is above 0, so this also checks that the search
        // passes over the tag's bytes.
        EXPECT_EQ(frame - bytes.data(), probe.packets[0].pos);
        EXPECT_EQ(int64_t(length), probe.packets[0].size);
        const hmxtest::ProbeStream &s = probe.streams[0];
        // Turns the packet's duration from time base ticks into samples. With a time base of
        // 1/14112000, 368640 ticks at 44100 Hz are 368640 x 44100 / 14112000 = 1152. Multiplying
        // before dividing keeps the integer result exact.
        EXPECT_EQ(int64_t(samples), probe.packets[0].duration * s.timeBase.num * c.rate /
                                        s.timeBase.den);
        HMXAudioStreamInfo info{};
        ASSERT_NE(HMXUtil_GetMP3Info(bytes.data(), uint32_t(bytes.size()), &info, nullptr),
                  nullptr);
        EXPECT_EQ(int(info.sampleRate), s.sampleRate);
        EXPECT_EQ(int(info.channels), s.channels);
        // Comparable because -b:a makes a constant bit rate stream, where the rate in the first
        // header holds for the whole file.
        EXPECT_EQ(int64_t(info.bitRate), s.bitRate);
    }
}

struct AacCase {
    int rate;
    int channels;
};

// Up to six channels the configuration value equals the channel count; value 7 would stand for
// eight, so the table ends at 6.
const AacCase kAac[] = {{96000, 2}, {48000, 2}, {44100, 1}, {32000, 2}, {24000, 1},
                        {22050, 2}, {16000, 1}, {11025, 2}, {8000, 1},  {48000, 6}};

TEST(AacFiles, ConfigurationAgreesWithFfprobe)
{
    for (const AacCase &c : kAac) {
        std::string name = "a" + std::to_string(c.rate) + "_" + std::to_string(c.channels) + ".m4a";
        SCOPED_TRACE(name);
        std::string path = Dir().file(name);
        ASSERT_EQ(hmxtest::RunFfmpeg({"-f", "lavfi", "-i",
                                      "sine=frequency=440:sample_rate=" + std::to_string(c.rate),
                                      "-t", "0.3", "-ac", std::to_string(c.channels), "-c:a",
                                      "aac", path}),
                  "");
        hmxtest::ProbeOptions options;
        options.data = true;
        hmxtest::ProbeInfo probe;
        ASSERT_EQ(hmxtest::Probe(path, options, &probe), "");
        ASSERT_EQ(probe.streams.size(), 1u);
        const hmxtest::ProbeStream &s = probe.streams[0];
        // With fewer than two bytes the call below would leave info at zero, as AacConfig shows,
        // so the test stops here instead.
        ASSERT_GE(s.extradata.size(), 2u);
        HMXAudioStreamInfo info{};
        // The encoder may append extension bytes; object type, rate index and channels take 5 + 4
        // + 4 = 13 bits and so lie in the first two.
        HMXUtil_UtilGetLATMInfo(s.extradata.data(), uint32_t(s.extradata.size()), &info);
        EXPECT_EQ(int(info.sampleRate), s.sampleRate);
        EXPECT_EQ(int(info.channels), s.channels);
    }
}

} // namespace
