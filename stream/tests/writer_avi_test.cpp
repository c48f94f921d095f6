// The AVI writer's own layout: final rates from the time stamps or the
// fixed rate, the refused time stamp that writes nothing, pad bytes, the
// end of the file, chunk ids of twelve streams and the audio headers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "hmx_core.h"
#include "hmx_reader.h"
#include "writer_fixture.h"
#include "writer_walk.h"

using namespace writertest;

namespace {

// Each offset and chunk here is a position in `bytes`. A chunk's `at` is where its header begins,
// so its payload starts at `at + 8`; in a list the four-character list type comes first and the
// children start at `at + 12`.
struct AviFile {
    Bytes bytes;
    std::vector<size_t> strh; // payload offsets, in stream order
    size_t avih = 0;
    Chunk movi, idx1;
    std::vector<Chunk> top;
};

// Returns early with an empty `strh` when the file is shorter than the 12-byte RIFF header or has
// no header list, so a check of `strh.size()` has to come before a use of `strh[0]`.
AviFile ReadAvi(const std::string &path)
{
    AviFile a;
    a.bytes = hmxtest::ReadFileBytes(path);
    if (a.bytes.size() < 12)
        return a;
    // The first 12 bytes are "RIFF", the RIFF size and the form type; the top-level chunks follow
    // them.
    a.top = AviChunks(a.bytes, 12, a.bytes.size());
    Chunk hdrl = FindChunk(a.bytes, 12, a.bytes.size(), "hdrl");
    if (hdrl.id.empty())
        return a;
    // A list's size counts from `at + 8` and takes in its type, so the children run from `at + 12`
    // to `at + 8 + size`.
    size_t from = hdrl.at + 12, to = hdrl.at + 8 + hdrl.size;
    a.avih = FindChunk(a.bytes, from, to, "avih").at + 8;
    // One strl list stands for one stream, and its place among them is the stream number that the
    // chunk ids carry.
    for (const Chunk &c : AviChunks(a.bytes, from, to)) {
        if (c.id == "strl") {
            Chunk h = FindChunk(a.bytes, c.at + 12, c.at + 8 + c.size, "strh");
            a.strh.push_back(h.at + 8);
        }
    }
    a.movi = FindChunk(a.bytes, 12, a.bytes.size(), "movi");
    a.idx1 = FindChunk(a.bytes, 12, a.bytes.size(), "idx1");
    return a;
}

// idx1 entries: id, flags, offset, size.
struct Entry {
    std::string id;
    uint32_t flags, offset, size;
};

std::vector<Entry> Index(const AviFile &a)
{
    std::vector<Entry> out;
    // Stops before an entry that would run past the chunk: a size of 48 gives three entries, a
    // size of 50 gives three as well.
    for (size_t at = a.idx1.at + 8; at + 16 <= a.idx1.at + 8 + a.idx1.size; at += 16)
        out.push_back({std::string(reinterpret_cast<const char *>(a.bytes.data() + at), 4),
                       Le32(a.bytes, at + 4), Le32(a.bytes, at + 8), Le32(a.bytes, at + 12)});
    return out;
}

// Rates are in thousandths of a frame per second, so 30000 is 30 fps. With `fixed` left at 0 no
// fixed rate is asked for, and the time stamps can decide the final rate.
HMXMediaInfo VideoInfo(uint32_t rate, uint32_t fixed = 0)
{
    HMXMediaInfo info{};
    info.videoCount = 1;
    info.video[0].codec = HMX_MKTAG('H', '2', '6', '4');
    info.video[0].width = 64;
    info.video[0].height = 64;
    info.video[0].frameRate = rate;
    info.video[0].fixedFrameRate = fixed;
    info.video[0].bitCount = 24;
    return info;
}

// A file of one video frame of `size` bytes, read back.
void WriteOneFrame(const std::string &out, const HMXMediaInfo &info, size_t size, AviFile *a)
{
    // An ASSERT in a helper leaves only the helper, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE. `*a` is filled only after a successful close, once the headers and
    // the index are complete.
    Session s;
    ASSERT_EQ(s.open(out, HMX_WRITER_AVI), 0);
    ASSERT_EQ(s.setInfo(info), 0);
    ASSERT_EQ(s.write(HMX_MEDIA_VIDEO, 0, 0, 33, Bytes(size, 1)), 0);
    ASSERT_EQ(s.close(), 0);
    *a = ReadAvi(out);
}

struct RateCase {
    const char *name;
    uint32_t declared, fixed;
    int frames;
    uint32_t step;     // ms between frames; the first frame's dur too
    uint32_t wantRate; // with scale 1000
};

// 100 frames 33 ms apart measure 1000000 / 33 = 30303. Steps of 100 ms would measure 10000, a
// third of the declared 30000, and there the declared rate is expected. A single frame has no step
// to measure; its 40 ms would give 25000 too.
const RateCase kRates[] = {
    {"measured_from_steps", 30000, 0, 100, 33, 30303},
    {"fixed_29_97_kept_whole", 30000, 29970, 100, 33, 29970},
    {"no_frames_keeps_declared", 30000, 0, 0, 33, 30000},
    {"implausible_measure_keeps_declared", 30000, 0, 100, 100, 30000},
    {"one_frame", 25000, 0, 1, 40, 25000},
};

// GoogleTest finds this by argument-dependent lookup and shows the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const RateCase &c, std::ostream *os)
{
    *os << c.name;
}

class AviRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(AviRate, FinalRateOfTheVideoStream)
{
    const RateCase &c = GetParam();
    // The scratch folder is shared, so the case name in the file name keeps one case from
    // overwriting the file of another.
    std::string out = Scratch(std::string("rate_") + c.name + ".avi");
    Session s;
    ASSERT_EQ(s.open(out, HMX_WRITER_AVI), 0);
    ASSERT_EQ(s.setInfo(VideoInfo(c.declared, c.fixed)), 0);
    // Every tenth frame, from frame 0 on, is a key frame. With no frames the loop is skipped and
    // the file is closed with headers alone.
    for (int k = 0; k < c.frames; k++)
        ASSERT_EQ(s.write(HMX_MEDIA_VIDEO, 0, uint64_t(k) * c.step, c.step, Bytes(100, uint8_t(k)),
                          k % 10 ? HMX_FRAME_OTHER : HMX_FRAME_KEY),
                  0);
    ASSERT_EQ(s.close(), 0);
    AviFile a = ReadAvi(out);
    ASSERT_EQ(a.strh.size(), 1u);
    // In the stream header the scale is at 20, the rate at 24 and the length at 32. Frames per
    // second are rate / scale, so 29970 over 1000 is 29.97.
    EXPECT_EQ(Le32(a.bytes, a.strh[0] + 20), 1000u);
    EXPECT_EQ(Le32(a.bytes, a.strh[0] + 24), c.wantRate);
    EXPECT_EQ(Le32(a.bytes, a.strh[0] + 32), uint32_t(c.frames)); // length
    EXPECT_EQ(Le32(a.bytes, a.avih + 16), uint32_t(c.frames));    // total frames
    EXPECT_EQ(Index(a).size(), size_t(c.frames));
}

INSTANTIATE_TEST_SUITE_P(Cases, AviRate, ::testing::ValuesIn(kRates),
                         [](const ::testing::TestParamInfo<RateCase> &i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants them unique, which binds the names in the table.
                             return std::string(i.param.name);
                         });

TEST(AviWriter, EarlierTimeStampIsRefusedAndWritesNothing)
{
    std::string out = Scratch("backwards.avi");
    Session s;
    ASSERT_EQ(s.open(out, HMX_WRITER_AVI), 0);
    ASSERT_EQ(s.setInfo(VideoInfo(30000)), 0);
    ASSERT_EQ(s.write(HMX_MEDIA_VIDEO, 0, 0, 33, Bytes(50, 1)), 0);
    ASSERT_EQ(s.write(HMX_MEDIA_VIDEO, 0, 33, 33, Bytes(50, 2)), 0);
    uint64_t before = s.size();
    // 20 ms lies before the 33 ms of the last frame. The size must not move, and the write at 66
    // ms after it must still succeed: a refusal does not end the recording.
    EXPECT_EQ(s.write(HMX_MEDIA_VIDEO, 0, 20, 33, Bytes(50, 3)), HMX_ERR_FAIL);
    EXPECT_EQ(s.size(), before);
    ASSERT_EQ(s.write(HMX_MEDIA_VIDEO, 0, 66, 33, Bytes(50, 4)), 0);
    ASSERT_EQ(s.close(), 0);
    AviFile a = ReadAvi(out);
    std::vector<Entry> index = Index(a);
    ASSERT_EQ(index.size(), 3u);
    // A chunk here takes 8 header bytes and 50 payload bytes, 58 with no pad. The third one thus
    // starts 116 bytes after the first, and its payload 8 bytes later; the frames are filled with
    // their own number, so a 4 proves which frame it is.
    EXPECT_EQ(a.bytes[a.movi.at + 12 + 2 * 58 + 8], 4); // the third chunk is the fourth frame
}

TEST(AviWriter, OddPayloadsArePaddedAndTheIndexCountsThePad)
{
    std::string out = Scratch("odd.avi");
    HMXMediaInfo info{};
    info.textCount = 1;
    info.text[0].fourcc = HMX_MKTAG('G', 'P', 'S', ' ');
    info.text[0].frameRate = 10000;
    Session s;
    ASSERT_EQ(s.open(out, HMX_WRITER_AVI), 0);
    ASSERT_EQ(s.setInfo(info), 0);
    ASSERT_EQ(s.write(HMX_MEDIA_TEXT, 0, 0, 100, Bytes{7, 7, 7}), 0);
    ASSERT_EQ(s.write(HMX_MEDIA_TEXT, 0, 100, 100, Bytes{8, 8, 8, 8}), 0);
    ASSERT_EQ(s.close(), 0);
    AviFile a = ReadAvi(out);
    std::vector<Entry> index = Index(a);
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[0].id, "00tx");
    // Index offsets count from the list type "movi" at `movi.at + 8`, so the first chunk, right
    // after those four bytes, is at 4.
    EXPECT_EQ(index[0].offset, 4u);
    EXPECT_EQ(index[0].size, 3u);
    // 0x10 is AVI's key frame flag.
    EXPECT_EQ(index[0].flags, 0x10u);
    // The list type (4), a header (8) and three payload bytes with their pad (4) make 16. The size
    // in the index stays 3, without the pad, so a reader must round up to step to the next chunk.
    EXPECT_EQ(index[1].offset, 4u + 8 + 4);
    size_t chunk = a.movi.at + 8 + index[0].offset;
    EXPECT_EQ(std::memcmp(a.bytes.data() + chunk, "00tx", 4), 0);
    EXPECT_EQ(a.bytes[chunk + 8 + 3], 0); // the pad
    EXPECT_EQ(std::memcmp(a.bytes.data() + a.movi.at + 8 + index[1].offset, "00tx", 4), 0);
    EXPECT_EQ(a.movi.size, 4u + 8 + 4 + 8 + 4);
}

// Nothing preallocated: the file ends with the path block either way, and
// the RIFF size covers it.
TEST(AviWriter, FileEndsWithThePathBlock)
{
    for (uint32_t meta : {0u, 1u}) {
        SCOPED_TRACE("metaValue " + std::to_string(meta));
        std::string out = Scratch("end" + std::to_string(meta) + ".avi");
        HMXMediaInfo info = VideoInfo(30000);
        info.metaValue = meta;
        AviFile a;
        // 51 is odd, so the frame needs a pad byte and the chunks after it must still be found in
        // their places.
        ASSERT_NO_FATAL_FAILURE(WriteOneFrame(out, info, 51, &a));
        ASSERT_GE(a.top.size(), 2u);
        const Chunk &last = a.top.back();
        EXPECT_EQ(last.id, "JUNK");
        EXPECT_EQ(last.size, 320u);
        EXPECT_EQ(last.at + 8 + 320, a.bytes.size());
        // This string is built up to the first zero byte, so the comparison holds only if the path
        // is ended by a zero inside the 320 bytes.
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(a.bytes.data() + last.at + 8)), out);
        // The RIFF size leaves out the "RIFF" id and the size field itself, 8 bytes together.
        EXPECT_EQ(Le32(a.bytes, 4), a.bytes.size() - 8);
    }
}

TEST(AviWriter, TwelveStreamsGetTwoDigitChunkIds)
{
    std::string out = Scratch("twelve.avi");
    HMXMediaInfo info = VideoInfo(30000);
    info.videoCount = 9;
    for (int v = 1; v < 9; v++)
        info.video[v] = info.video[0];
    info.audioCount = 1;
    info.audio.codec = 1;
    info.audio.sampleRate = 8000;
    info.audio.channels = 1;
    info.audio.bitsPerSample = 16;
    info.textCount = 2;
    for (int t = 0; t < 2; t++) {
        info.text[t].fourcc = HMX_MKTAG('G', 'P', 'S', ' ');
        info.text[t].frameRate = 10000;
    }
    Session s;
    ASSERT_EQ(s.open(out, HMX_WRITER_AVI), 0);
    ASSERT_EQ(s.setInfo(info), 0);
    // made-up payloads: this is about the layout, not about decoding
    for (uint32_t v = 0; v < 9; v++)
        ASSERT_EQ(s.write(HMX_MEDIA_VIDEO, v, 0, 33, Bytes(10, uint8_t(v))), 0);
    ASSERT_EQ(s.write(HMX_MEDIA_AUDIO, 0, 0, 20, Bytes(320, 9)), 0);
    for (uint32_t t = 0; t < 2; t++)
        ASSERT_EQ(s.write(HMX_MEDIA_TEXT, t, 0, 100, Bytes(92, uint8_t(t))), 0);
    // a stream the file does not have
    EXPECT_EQ(s.write(HMX_MEDIA_AUDIO, 1, 0, 20, Bytes(320, 9)), -1);
    // A refused write must leave no trace: the id lists below have exactly twelve entries.
    EXPECT_EQ(s.write(HMX_MEDIA_TEXT, 2, 0, 100, Bytes(92, 9)), -1);
    ASSERT_EQ(s.close(), 0);
    AviFile a = ReadAvi(out);
    EXPECT_EQ(a.strh.size(), 12u);
    std::vector<std::string> ids;
    for (const Entry &e : Index(a))
        ids.push_back(e.id);
    // Numbers run on through video, audio and text and are decimal: audio after nine videos is 09,
    // the texts are 10 and 11.
    EXPECT_EQ(ids, (std::vector<std::string>{"00dc", "01dc", "02dc", "03dc", "04dc", "05dc", "06dc",
                                             "07dc", "08dc", "09wb", "10tx", "11tx"}));
    std::vector<std::string> chunks;
    // Walks the movi list itself, so the index is compared with the chunks really there, in the
    // order they were written.
    for (const Chunk &c : AviChunks(a.bytes, a.movi.at + 12, a.movi.at + 8 + a.movi.size))
        chunks.push_back(c.id);
    EXPECT_EQ(chunks, ids);
}

struct AudioCase {
    const char *name;
    uint32_t codec, sampleRate, channels, bits, frameSamples;
    uint32_t frameBytes, frames;
    // PCM counts in sample blocks: 16-bit stereo has blocks of 4 bytes, so scale 4, rate 16000 * 4
    // = 64000 and length 5 * 640 / 4 = 800. Without bits, blocks of 1 byte are expected. For MP3
    // and AAC the scale is the samples in a frame (1152, 576 or 1024), the sample size is 0 and
    // the length counts frames.
    uint32_t scale, rate, sampleSize, length;
};

// No zero scale or rate reaches a reader, whatever the caller left out.
const AudioCase kAudio[] = {
    {"pcm_16_stereo", 1, 16000, 2, 16, 0, 640, 5, 4, 64000, 4, 800},
    {"pcm_8_mono", 1, 8000, 1, 8, 0, 160, 3, 1, 8000, 1, 480},
    {"pcm_without_bits", 1, 8000, 1, 0, 0, 160, 2, 1, 8000, 1, 320},
    {"mp3_without_frame_samples", 85, 44100, 2, 0, 0, 417, 4, 1152, 44100, 0, 4},
    {"mp3_lsf_without_frame_samples", 85, 22050, 2, 0, 0, 208, 4, 576, 22050, 0, 4},
    {"aac", 255, 48000, 2, 16, 0, 300, 4, 1024, 48000, 0, 4},
    {"aac_frame_samples_given", 255, 48000, 2, 16, 1024, 300, 0, 1024, 48000, 0, 0},
};

void PrintTo(const AudioCase &c, std::ostream *os)
{
    *os << c.name;
}

class AviAudio : public ::testing::TestWithParam<AudioCase> {};

TEST_P(AviAudio, StreamHeaderOfTheAudio)
{
    const AudioCase &c = GetParam();
    std::string out = Scratch(std::string("audio_") + c.name + ".avi");
    HMXMediaInfo info{};
    info.audioCount = 1;
    info.audio.codec = c.codec;
    info.audio.sampleRate = c.sampleRate;
    info.audio.channels = c.channels;
    info.audio.bitsPerSample = c.bits;
    info.audio.frameSamples = c.frameSamples;
    info.audio.bitRate = 128000;
    Session s;
    ASSERT_EQ(s.open(out, HMX_WRITER_AVI, HMXWriterParam{}), 0);
    ASSERT_EQ(s.setInfo(info), 0);
    for (uint32_t k = 0; k < c.frames; k++)
        ASSERT_EQ(s.write(HMX_MEDIA_AUDIO, 0, k * 20, 20, Bytes(c.frameBytes, uint8_t(k))), 0);
    ASSERT_EQ(s.close(), 0);
    AviFile a = ReadAvi(out);
    ASSERT_EQ(a.strh.size(), 1u);
    EXPECT_EQ(Le32(a.bytes, a.strh[0] + 20), c.scale);
    EXPECT_EQ(Le32(a.bytes, a.strh[0] + 24), c.rate);
    EXPECT_EQ(Le32(a.bytes, a.strh[0] + 32), c.length);
    EXPECT_EQ(Le32(a.bytes, a.strh[0] + 44), c.sampleSize);
    // The index has one entry per write even where the length counts sample blocks: pcm_16_stereo
    // has length 800 and 5 entries.
    EXPECT_EQ(Index(a).size(), size_t(c.frames));
}

INSTANTIATE_TEST_SUITE_P(Cases, AviAudio, ::testing::ValuesIn(kAudio),
                         [](const ::testing::TestParamInfo<AudioCase> &i) {
                             return std::string(i.param.name);
                         });

} // namespace

namespace {

// The header extras: the first video stream's name, the software name in
// an INFO list after the header list, and the camera's ADAS block in the
// second JUNK chunk, where our reader finds it again.
TEST(AviWriter, NameSoftwareAndAdasBlockWhereReadersLookForThem)
{
    std::string out = Scratch("extras.avi");
    HMXMediaInfo info = VideoInfo(30000);
    info.streamName = "CH1";
    std::snprintf(info.software, sizeof(info.software), "%s", "F1-test");
    uint8_t adas[9] = {'A', 'D', 'A', 'S', 1, 2, 3, 4, 5}; // odd: padded
    // `info` carries only the pointer, so `adas` has to outlive the writing done in WriteOneFrame.
    info.adasBuffer = adas;
    info.adasSize = sizeof(adas);
    AviFile a;
    ASSERT_NO_FATAL_FAILURE(WriteOneFrame(out, info, 40, &a));
    std::vector<std::string> ids;
    for (const Chunk &c : a.top)
        ids.push_back(c.id);
    ASSERT_GE(ids.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 5),
              (std::vector<std::string>{"hdrl", "INFO", "JUNK", "JUNK", "movi"}));
    Chunk hdrl = a.top[0];
    // The first strl in the header list belongs to the first video stream, as video comes ahead of
    // the other kinds.
    Chunk strl = FindChunk(a.bytes, hdrl.at + 12, hdrl.at + 8 + hdrl.size, "strl");
    Chunk strn = FindChunk(a.bytes, strl.at + 12, strl.at + 8 + strl.size, "strn");
    ASSERT_EQ(strn.id, "strn");
    // Three letters and the ending zero; the software name likewise takes 7 + 1 = 8 bytes.
    EXPECT_EQ(strn.size, 4u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(a.bytes.data() + strn.at + 8)), "CH1");
    Chunk isft = FindChunk(a.bytes, a.top[1].at + 12, a.top[1].at + 8 + a.top[1].size, "ISFT");
    ASSERT_EQ(isft.id, "ISFT");
    EXPECT_EQ(isft.size, 8u);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(a.bytes.data() + isft.at + 8)), "F1-test");
    const Chunk &junk = a.top[2];
    EXPECT_EQ(junk.size % 2, 0u);
    EXPECT_GE(junk.size, 32u);
    EXPECT_LE(junk.size, 256u);
    // The size field keeps the true 9 bytes; the pad byte after them is not counted.
    EXPECT_EQ(a.top[3].size, sizeof(adas));
    EXPECT_EQ(Bytes(a.bytes.begin() + long(a.top[3].at + 8),
                    a.bytes.begin() + long(a.top[3].at + 8 + sizeof(adas))),
              Bytes(adas, adas + sizeof(adas)));

    HMXReaderParam param{};
    param.path = out.c_str();
    HMXReader *reader = nullptr;
    ASSERT_EQ(HMXReaderOpen(&reader, &param), 0);
    HMXMediaInfo back{};
    uint8_t got[16] = {};
    back.adasBuffer = got;
    back.adasSize = sizeof(got);
    // EXPECT and not ASSERT, so that the reader is still closed when this call fails.
    EXPECT_EQ(HMXReaderGetInfo(reader, &back), 0);
    HMXReaderClose(reader);
    // `got` has room for 16 bytes; only the 9 that were written are compared.
    EXPECT_EQ(Bytes(got, got + sizeof(adas)), Bytes(adas, adas + sizeof(adas)));
}

} // namespace
