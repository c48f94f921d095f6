// Synthetic files for layouts that no encoder here writes: samples spread
// over chunks, short NAL lengths, key-frame tables chosen by hand, raw PCM,
// spherical boxes, deep nesting, many tracks, the meta value.
#include <gtest/gtest.h>

#include <numeric>

#include "MediaTools.h"
#include "hmx_error.h"
#include "mp4_fixtures.h"
#include "mp4_test_files.h"

using namespace mp4test;

namespace {

const Bytes kSps = {0x67, 0x42, 0xC0, 0x1E, 0xDA, 0x02, 0x80, 0xBF, 0xE5};
const Bytes kPps = {0x68, 0xCE, 0x3C, 0x80};

// A sample of units, each after a length of lengthSize bytes.
Bytes Units(const std::vector<Bytes> &units, int lengthSize = 4)
{
    Bytes s;
    for (const Bytes &u : units) {
        for (int i = lengthSize - 1; i >= 0; i--)
            s.push_back(static_cast<uint8_t>(u.size() >> (8 * i)));
        s.insert(s.end(), u.begin(), u.end());
    }
    return s;
}

Bytes StartCodes(const std::vector<Bytes> &units)
{
    Bytes s;
    for (const Bytes &u : units) {
        s.insert(s.end(), {0, 0, 0, 1});
        s.insert(s.end(), u.begin(), u.end());
    }
    return s;
}

Bytes Filled(size_t n, uint8_t first)
{
    Bytes b(n);
    for (size_t i = 0; i < n; i++)
        b[i] = static_cast<uint8_t>(first + i);
    return b;
}

// n video frames of two units each, sizes varying, 40 ms apart.
SynthTrack VideoTrack(uint32_t n, std::vector<uint32_t> chunks, int lengthSize = 4)
{
    SynthTrack t;
    t.entry = AvcEntry(320, 240, MakeAvcC(100, static_cast<uint8_t>(lengthSize), kSps, kPps));
    for (uint32_t i = 0; i < n; i++) {
        t.samples.push_back(Units({Filled(5 + i, 0x65), Filled(3 + 2 * i, 0x41)}, lengthSize));
        t.deltas.push_back(40);
    }
    t.chunkSamples = std::move(chunks);
    return t;
}

std::string WriteFile(const std::string &name, const Bytes &bytes)
{
    std::string path = ScratchPath(name);
    EXPECT_TRUE(hmxtest::WriteFileBytes(path, bytes));
    return path;
}

// Samples are found through stsc and the sizes before them in their chunk,
// whatever the chunk layout.
TEST(Mp4Layout, SamplesSpreadOverChunks)
{
    const std::vector<std::vector<uint32_t>> layouts = {
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {10}, {3, 3, 4}, {2, 2, 2, 1, 3}, {4, 1, 5}};
    for (const auto &layout : layouts) {
        SCOPED_TRACE(::testing::PrintToString(layout));
        SynthTrack video = VideoTrack(10, layout);
        SynthTrack text;
        text.handler = "tvxt";
        text.mediaHeader = "nmhd";
        text.entry = TextEntry();
        for (uint32_t i = 0; i < 4; i++) {
            text.samples.push_back(Filled(20 + 30 * (i % 3), static_cast<uint8_t>(i)));
            text.deltas.push_back(100);
        }
        text.chunkSamples = {2, 2};
        std::string path = WriteFile("chunks.mp4", BuildMp4({video, text}));
        Reader r;
        ASSERT_EQ(r.Open(path), 0);
        ASSERT_EQ(r.info.videoCount, 1u);
        ASSERT_EQ(r.info.textCount, 1u);
        EXPECT_EQ(r.info.video[0].frameCount, 10u);
        EXPECT_EQ(r.info.video[0].frameRate, 25000u);
        EXPECT_EQ(r.info.text[0].maxFrameSize, 80u); // the largest stsz entry
        EXPECT_EQ(r.info.text[0].fourcc, 0u);
        HMXMediaFrame f;
        Bytes buf;
        for (uint32_t i = 0; i < 10; i++) {
            ASSERT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &buf), 0) << i;
            Bytes want = StartCodes({Filled(5 + i, 0x65), Filled(3 + 2 * i, 0x41)});
            EXPECT_EQ(Bytes(buf.begin(), buf.begin() + f.size), want) << i;
            EXPECT_EQ(f.cts, 40u * i);
            EXPECT_EQ(f.dur, 40u);
        }
        EXPECT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &buf), HMX_ERR_EOD);
        for (uint32_t i = 0; i < 4; i++) {
            ASSERT_EQ(r.Read(HMX_MEDIA_TEXT, 0, &f, &buf), 0);
            EXPECT_EQ(Bytes(buf.begin(), buf.begin() + f.size),
                      Filled(20 + 30 * (i % 3), static_cast<uint8_t>(i)));
        }
        // seeking into the middle of a chunk lands on the right bytes
        uint32_t t = 200;
        ASSERT_TRUE(MP4FReaderSeekByMedia(r.reader, &t, HMX_MEDIA_VIDEO));
        EXPECT_EQ(t, 200u);
        ASSERT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &buf), 0);
        EXPECT_EQ(Bytes(buf.begin(), buf.begin() + f.size),
                  StartCodes({Filled(10, 0x65), Filled(13, 0x41)}));
    }
}

// 1-, 2- and 3-byte NAL lengths come back as 4-byte start codes; the
// larger size is what a too small buffer is told; a length past its sample
// fails that frame only.
TEST(Mp4Layout, ShortNalLengths)
{
    for (int lengthSize : {1, 2, 3}) {
        SCOPED_TRACE(lengthSize);
        SynthTrack video = VideoTrack(4, {2, 2}, lengthSize);
        video.samples[2].back() = 0; // keep the units as they are
        video.samples[2][0] = 0xFF;  // first length past the sample
        std::string path = WriteFile("short.mp4", BuildMp4({video}));
        Reader r;
        ASSERT_EQ(r.Open(path), 0);
        Bytes want = StartCodes({Filled(5, 0x65), Filled(3, 0x41)});
        Bytes buf(want.size() - 1);
        HMXMediaFrame f{};
        f.media = HMX_MEDIA_VIDEO;
        f.buffer = buf.data();
        f.bufferSize = static_cast<uint32_t>(buf.size());
        EXPECT_EQ(MP4FReaderReadFrame(r.reader, &f), HMX_ERR_BUFSIZE);
        EXPECT_EQ(f.bufferSize, want.size());
        EXPECT_EQ(buf, Bytes(want.size() - 1, 0)); // untouched
        Bytes out;
        ASSERT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &out), 0);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + f.size), want);
        HMXMediaFrame info{};
        info.media = HMX_MEDIA_VIDEO;
        ASSERT_EQ(MP4FReaderReadFrameInfo(r.reader, &info), 0);
        EXPECT_EQ(info.size, 6u + 5u + 8u); // 2 start codes, units of 6 and 5
        if (lengthSize > 1) {
            EXPECT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &out), HMX_ERR_STREAM);
            ASSERT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &out), 0);
            EXPECT_EQ(f.cts, 120u);
        }
    }
}

// Key frames chosen by hand: the modes land where they say.
TEST(Mp4Layout, SeekModesOnKeyFrameTable)
{
    SynthTrack video = VideoTrack(12, {12});
    video.keys = {1, 5, 9}; // frames 0, 4, 8 at 0, 160, 320 ms
    std::string path = WriteFile("keys.mp4", BuildMp4({video}));
    Reader r;
    ASSERT_EQ(r.Open(path), 0);
    struct Row {
        uint32_t T;
        uint32_t nearest, before, after; // landing times per mode
    };
    const Row rows[] = {
        {0, 0, 0, 0},         {40, 0, 0, 40},       {79, 0, 0, 80},
        {80, 0, 0, 80},       // frame 2: as far from 0 as from 4, the earlier
        {81, 160, 0, 120},    {160, 160, 160, 160}, {161, 160, 160, 200},
        {300, 320, 160, 320}, {440, 320, 320, 440}, {479, 320, 320, 440},
    };
    HMXMediaFrame f;
    Bytes buf;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.T);
        uint32_t t = row.T;
        ASSERT_TRUE(MP4FReaderSeekByTime(r.reader, &t, 0));
        EXPECT_EQ(t, row.nearest);
        ASSERT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &buf), 0);
        EXPECT_EQ(f.cts, row.nearest);
        EXPECT_EQ(f.keyFrame, HMX_FRAME_KEY);
        t = row.T;
        ASSERT_TRUE(MP4FReaderSeekByKeyFrame(r.reader, &t, 0));
        EXPECT_EQ(t, row.before);
        t = row.T;
        ASSERT_TRUE(MP4FReaderSeekByKeyFrame(r.reader, &t, 1));
        EXPECT_EQ(t, row.after);
        ASSERT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &buf), 0);
        EXPECT_EQ(f.cts, row.after);
        // key flags keep following stss after a seek
        if (row.after < 440) {
            ASSERT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &buf), 0);
            EXPECT_EQ(f.keyFrame, (f.cts / 40) % 4 == 0 ? HMX_FRAME_KEY : HMX_FRAME_OTHER);
        }
    }
    uint32_t t = 481;
    EXPECT_FALSE(MP4FReaderSeekByTime(r.reader, &t, 0));
}

// Fragments whose runs give only defaults: read, and sought with the runs
// passed whole; a run that claims two billion empty samples is passed in
// one step, not walked.
TEST(Mp4Layout, FragmentRunsOfDefaults)
{
    SynthTrack v = VideoTrack(0, {});
    std::string path = WriteFile("frag_defaults.mp4", BuildFragmentedMp4(v, {10, 10, 10}, 40, 24));
    Reader r;
    ASSERT_EQ(r.Open(path), 0);
    EXPECT_EQ(r.info.video[0].frameCount, 30u);
    EXPECT_EQ(r.info.video[0].duration, 1200u);
    HMXMediaFrame f;
    Bytes buf;
    for (uint32_t i = 0; i < 30; i++) {
        ASSERT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &buf), 0);
        EXPECT_EQ(f.cts, 40u * i);
        EXPECT_EQ(f.keyFrame, i % 10 == 0 ? HMX_FRAME_KEY : HMX_FRAME_OTHER);
        EXPECT_EQ(f.size, 24u);
        EXPECT_EQ(buf[4], static_cast<uint8_t>(i % 10));
        EXPECT_EQ(f.sampleNumber, 1 + i / 10);
    }
    EXPECT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &buf), HMX_ERR_EOD);
    struct Row {
        uint32_t T, nearest, before, after;
    };
    for (const Row &row : {Row{0, 0, 0, 0}, Row{150, 0, 0, 160}, Row{200, 0, 0, 200},
                           Row{201, 400, 0, 240}, Row{400, 400, 400, 400},
                           Row{1199, 800, 800, 1160}}) {
        SCOPED_TRACE(row.T);
        uint32_t t = row.T;
        ASSERT_TRUE(MP4FReaderSeekByTime(r.reader, &t, 0));
        EXPECT_EQ(t, row.nearest);
        ASSERT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &buf), 0);
        EXPECT_EQ(f.cts, row.nearest);
        t = row.T;
        ASSERT_TRUE(MP4FReaderSeekByKeyFrame(r.reader, &t, 0));
        EXPECT_EQ(t, row.before);
        t = row.T;
        ASSERT_TRUE(MP4FReaderSeekByKeyFrame(r.reader, &t, 1));
        EXPECT_EQ(t, row.after);
    }

    Mp4Edit e(hmxtest::ReadFileBytes(path));
    auto tfhd = e.All("tfhd");
    auto trun = e.All("trun");
    ASSERT_EQ(trun.size(), 3u);
    SetBe32(e.bytes, tfhd[1].payload() + 12, 0);         // size 0
    SetBe32(e.bytes, tfhd[1].payload() + 8, 0);          // duration 0
    SetBe32(e.bytes, trun[1].payload() + 4, 0x7FFFFFFF); // samples
    std::string huge = WriteFile("frag_huge.mp4", e.bytes);
    Reader h;
    ASSERT_EQ(h.Open(huge), 0);
    uint32_t t = 420;
    ASSERT_TRUE(MP4FReaderSeekByMedia(h.reader, &t, HMX_MEDIA_VIDEO));
    EXPECT_EQ(t, 440u); // in the third run, which starts at 400 after the empty ones
}

// "mehd" gives the fragmented movie's duration to every track.
TEST(Mp4Layout, MehdDurationForEveryTrack)
{
    SynthTrack v = VideoTrack(0, {});
    Mp4Edit e(BuildFragmentedMp4(v, {10, 10}, 40, 24));
    BoxRef mvex;
    ASSERT_TRUE(e.Find("moov/mvex", &mvex));
    Bytes mehd;
    PutBe32(mehd, 5000); // movie time scale 1000: 5 s
    e.Append(mvex, MakeFullBox("mehd", 0, 0, mehd));
    std::string path = WriteFile("mehd.mp4", e.bytes);
    Reader r;
    ASSERT_EQ(r.Open(path), 0);
    EXPECT_EQ(r.info.video[0].duration, 5000u);
    EXPECT_EQ(r.info.duration, 5000u);
    HMXMediaFrame f;
    Bytes buf;
    for (uint32_t i = 0; i < 20; i++) {
        ASSERT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &buf), 0);
        EXPECT_EQ(f.cts, 40u * i);
    }
}

// Codec codes by sample entry and configuration.
TEST(Mp4Layout, VideoCodecCodes)
{
    struct Row {
        const char *entry;
        uint8_t profile;
        const char *code;
    };
    for (const Row &row : {Row{"avc1", 100, "AVC1"}, Row{"avc1", 77, "H264"},
                           Row{"mp4v", 100, "MP4V"}, Row{"s263", 100, "H263"},
                           Row{"xyz1", 100, ""}}) {
        SCOPED_TRACE(row.entry);
        SynthTrack v = VideoTrack(2, {2});
        v.entry = AvcEntry(64, 48, MakeAvcC(row.profile, 4, kSps, kPps));
        std::copy_n(row.entry, 4, &v.entry[4]);
        std::string path = WriteFile("codec.mp4", BuildMp4({v}));
        Reader r;
        ASSERT_EQ(r.Open(path), 0);
        ASSERT_EQ(r.info.videoCount, 1u);
        uint32_t codec = r.info.video[0].codec;
        EXPECT_EQ(codec ? FourCC(codec) : std::string(), row.code);
        // known entries keep their size; an unknown one is not described
        EXPECT_EQ(r.info.video[0].width, *row.code ? 64u : 0u);
    }
}

// Deltas of 0 with a target past the last time: the seek ends.
TEST(Mp4Layout, SeekOverZeroDeltasEnds)
{
    SynthTrack video = VideoTrack(6, {6});
    video.deltas = {40, 40, 0, 0, 0, 0};
    video.keys = {1, 4};
    Bytes file = BuildMp4({video});
    Mp4Edit e(file);
    BoxRef mdhd, mvhd;
    ASSERT_TRUE(e.Find("moov/trak/mdia/mdhd", &mdhd));
    ASSERT_TRUE(e.Find("moov/mvhd", &mvhd));
    SetBe32(e.bytes, mdhd.payload() + 16, 1000); // durations that say 1 s
    SetBe32(e.bytes, mvhd.payload() + 16, 1000);
    std::string path = WriteFile("zero.mp4", e.bytes);
    Reader r;
    ASSERT_EQ(r.Open(path), 0);
    for (uint32_t mode = 0; mode < 2; mode++) {
        uint32_t t = 900;
        ASSERT_TRUE(MP4FReaderSeekByTime(r.reader, &t, static_cast<int>(mode)));
        EXPECT_EQ(t, 80u);
    }
}

// Raw PCM with a constant sample size reads one chunk per frame.
TEST(Mp4Layout, RawPcmChunkFrames)
{
    SynthTrack pcm;
    pcm.handler = "soun";
    pcm.mediaHeader = "smhd";
    Bytes entry = AudioEntry(2, 8000, 0, 0, 0, {});
    std::copy_n("sowt", 4, &entry[4]);
    pcm.entry = entry;
    pcm.timescale = 8000;
    pcm.constantSize = true;
    for (uint32_t i = 0; i < 2400; i++) {
        pcm.samples.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 0, 0});
        pcm.deltas.push_back(1);
    }
    pcm.chunkSamples = {800, 800, 800};
    std::string path = WriteFile("pcm.mp4", BuildMp4({pcm}));
    Reader r;
    ASSERT_EQ(r.Open(path), 0);
    ASSERT_EQ(r.info.audioCount, 1u);
    EXPECT_EQ(r.info.audio.codec, 1u);
    EXPECT_EQ(r.info.audio.frameCount, 3u);
    EXPECT_EQ(r.info.audio.duration, 300u);
    HMXMediaFrame f;
    Bytes buf;
    for (uint32_t c = 0; c < 3; c++) {
        ASSERT_EQ(r.Read(HMX_MEDIA_AUDIO, 0, &f, &buf), 0);
        EXPECT_EQ(f.size, 3200u);
        EXPECT_EQ(f.cts, 100u * c);
        EXPECT_EQ(f.dur, 100u);
        EXPECT_EQ(buf[0], static_cast<uint8_t>(800 * c));
    }
    EXPECT_EQ(r.Read(HMX_MEDIA_AUDIO, 0, &f, &buf), HMX_ERR_EOD);
    uint32_t t = 150;
    ASSERT_TRUE(MP4FReaderSeekByMedia(r.reader, &t, HMX_MEDIA_AUDIO));
    EXPECT_EQ(t, 200u); // the first chunk that starts at or after 150 ms
}

// The audio description: codec from the esds object type, its decoder
// configuration, the largest frame capped.
TEST(Mp4Layout, AudioDescription)
{
    struct Row {
        uint8_t objectType;
        uint32_t bufferSize;
        uint32_t codec;
        uint32_t maxFrame;
    };
    for (const Row &row : {Row{0x40, 600, 0xFF, 600}, Row{0x6B, 100000, 0x55, 8192},
                           Row{0x69, 0, 0x55, 0}}) {
        SynthTrack a;
        a.handler = "soun";
        a.mediaHeader = "smhd";
        a.entry = AudioEntry(2, 44100, row.objectType, row.bufferSize, 128000, {0x12, 0x10});
        a.timescale = 44100;
        for (int i = 0; i < 5; i++) {
            a.samples.push_back(Filled(100 + i, 0));
            a.deltas.push_back(1024);
        }
        a.chunkSamples = {3, 2};
        std::string path = WriteFile("audio.mp4", BuildMp4({a}));
        Reader r;
        ASSERT_EQ(r.Open(path), 0);
        const HMXAudioStreamInfo &info = r.info.audio;
        EXPECT_EQ(info.codec, row.codec);
        EXPECT_EQ(info.channels, 2u);
        EXPECT_EQ(info.sampleRate, 44100u);
        EXPECT_EQ(info.bitRate, 128000u);
        EXPECT_EQ(info.maxFrameSize, row.maxFrame);
        EXPECT_EQ(Bytes(info.codecData, info.codecData + info.codecDataSize), Bytes({0x12, 0x10}));
        EXPECT_EQ(info.frameCount, 5u);
        HMXMediaFrame f;
        Bytes buf;
        for (int i = 0; i < 5; i++) {
            ASSERT_EQ(r.Read(HMX_MEDIA_AUDIO, 0, &f, &buf), 0);
            EXPECT_EQ(f.size, 100u + i);
            EXPECT_EQ(f.cts, static_cast<uint64_t>(1024 * i * 1000 / 44100));
        }
    }
}

// Frame rate: frames x 1000000 / ms.
TEST(Mp4Layout, FrameRate)
{
    struct Row {
        uint32_t frames, delta, timescale, rate;
    };
    for (const Row &row : {Row{30, 1001, 30000, 29970}, Row{25, 40, 1000, 25000},
                           Row{60, 512, 15360, 30000}, Row{20, 0, 1000, 0}}) {
        SynthTrack v = VideoTrack(row.frames, {row.frames});
        v.timescale = row.timescale;
        v.deltas.assign(row.frames, row.delta);
        std::string path = WriteFile("rate.mp4", BuildMp4({v}));
        Reader r;
        ASSERT_EQ(r.Open(path), 0);
        EXPECT_EQ(r.info.video[0].frameRate, row.rate) << row.frames << " " << row.delta;
    }
}

// Spherical boxes: the private ones are reported; the standard "sv3d" with
// "equi" (what our own writer puts there) opens; a wrong box fails.
TEST(Mp4Layout, SphericalBoxes)
{
    auto circ = [](uint32_t type) {
        Bytes p;
        for (uint32_t v : {type, 11u, 22u, 33u, 0u})
            PutBe32(p, v);
        return MakeFullBox("circ", 0, 0, p);
    };
    Bytes svhd = MakeFullBox("svhd", 0, 0, Bytes{'Q', 'Z', 'N', 0});
    Bytes prhd = MakeFullBox("prhd", 0, 0, Bytes(12, 0));
    Bytes nt3d = MakeFullBox("nt3d", 0, 0, Bytes{0});
    struct Row {
        const char *name;
        Bytes children;
        int32_t open;
        uint8_t present;
        uint32_t kind;
    };
    const Row rows[] = {
        {"private circ type 0", Concat({nt3d, MakeBox("nv3d", Concat({svhd, MakeBox("proj", Concat({prhd, circ(0)}))}))}), 0, 1, 1},
        {"private circ type 2", MakeBox("nv3d", Concat({svhd, MakeBox("proj", Concat({prhd, circ(2)}))})), 0, 1, 0},
        {"private proj without circ", MakeBox("nv3d", Concat({svhd, MakeBox("proj", prhd)})), 0, 1, 0},
        {"standard equi", Concat({MakeFullBox("st3d", 0, 0, Bytes{0}), MakeBox("sv3d", Concat({svhd, MakeBox("proj", Concat({prhd, MakeFullBox("equi", 0, 0, Bytes(16, 0))}))}))}), 0, 0, 0},
        {"svhd missing", MakeBox("nv3d", MakeBox("proj", Concat({prhd, circ(0)}))), HMX_ERR_FAIL, 0, 0},
        {"prhd missing", MakeBox("nv3d", Concat({svhd, MakeBox("proj", circ(0))})), HMX_ERR_FAIL, 0, 0},
        {"wrong data box", MakeBox("nv3d", Concat({svhd, MakeBox("proj", Concat({prhd, MakeBox("cbmp", {})}))})), HMX_ERR_FAIL, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SynthTrack v = VideoTrack(3, {3});
        v.entry = AvcEntry(320, 240, MakeAvcC(100, 4, kSps, kPps), row.children);
        std::string path = WriteFile("sphere.mp4", BuildMp4({v}));
        Reader r;
        ASSERT_EQ(r.Open(path), row.open);
        if (row.open < 0)
            continue;
        // the record is packed: copy its fields out before comparing
        const HMXVideoProjection &p = r.info.video[0].projection;
        uint8_t present = p.present;
        uint32_t marker = p.marker, kind = p.kind, circ1 = p.circ1, circ3 = p.circ3;
        EXPECT_EQ(present, row.present);
        if (row.present) {
            EXPECT_EQ(marker, 1u);
            EXPECT_EQ(kind, row.kind);
            bool values = std::string(row.name).find("circ") != std::string::npos &&
                          std::string(row.name).find("without") == std::string::npos;
            EXPECT_EQ(circ1, values ? 11u : 0u);
            EXPECT_EQ(circ3, values ? 33u : 0u);
        }
    }
}

// Nesting deeper than any real file stops descending instead of recursing.
TEST(Mp4Layout, DeepNestingIsCapped)
{
    SynthTrack a;
    a.handler = "soun";
    a.mediaHeader = "smhd";
    Bytes inner = MakeFullBox("esds", 0, 0, Bytes(20, 0));
    for (int i = 0; i < 5000; i++)
        inner = MakeBox("wave", inner);
    Bytes entry = AudioEntry(1, 8000, 0x40, 0, 0, {});
    entry.insert(entry.end(), inner.begin(), inner.end());
    SetBe32(entry, 0, static_cast<uint32_t>(entry.size()));
    a.entry = entry;
    a.samples = {Filled(10, 0)};
    a.deltas = {1024};
    a.chunkSamples = {1};
    std::string path = WriteFile("deep.mp4", BuildMp4({a}));
    Reader r;
    ASSERT_EQ(r.Open(path), 0);
    EXPECT_EQ(r.info.audio.codec, 0xFFu);
}

// More tracks than the description holds: what fits is described and read.
TEST(Mp4Layout, MoreTracksThanTheDescriptionHolds)
{
    std::vector<SynthTrack> tracks;
    for (int i = 0; i < 14; i++)
        tracks.push_back(VideoTrack(2, {2}));
    std::string path = WriteFile("many.mp4", BuildMp4(tracks));
    Reader r;
    ASSERT_EQ(r.Open(path), 0);
    EXPECT_EQ(r.info.videoCount, static_cast<uint32_t>(HMX_MEDIA_MAX_VIDEO));
    HMXMediaFrame f;
    Bytes buf;
    EXPECT_EQ(r.Read(HMX_MEDIA_VIDEO, 8, &f, &buf), 0);
    EXPECT_EQ(r.Read(HMX_MEDIA_VIDEO, 9, &f, &buf), HMX_ERR_FAIL);
}

// The camera's meta value: the first word of a top-level "AIDD" and where
// it stands, so that it can be rewritten in place.
TEST(Mp4Layout, MetaValue)
{
    Bytes file = BuildMp4({VideoTrack(2, {2})});
    size_t at = file.size() + 8;
    Bytes aidd;
    PutBe32(aidd, 0x01020304);
    file = Concat({file, MakeBox("AIDD", aidd)});
    std::string path = WriteFile("meta.mp4", file);
    Reader r;
    ASSERT_EQ(r.Open(path), 0);
    EXPECT_EQ(r.info.metaValue, 0x01020304u);
    EXPECT_EQ(r.info.metaOffset, at);
}

// 64-bit chunk offsets are read like 32-bit ones.
TEST(Mp4Layout, Co64ChunkOffsets)
{
    Bytes file = BuildMp4({VideoTrack(4, {2, 2})});
    Mp4Edit e(file);
    BoxRef stco;
    ASSERT_TRUE(e.Find("moov/trak/mdia/minf/stbl/stco", &stco));
    Bytes p;
    PutBe32(p, 2);
    PutBe64(p, Be32(e.bytes, stco.payload() + 8));
    PutBe64(p, Be32(e.bytes, stco.payload() + 12));
    Bytes co64 = MakeFullBox("co64", 0, 0, p);
    e.Remove(stco);
    BoxRef stbl;
    ASSERT_TRUE(e.Find("moov/trak/mdia/minf/stbl", &stbl));
    e.Append(stbl, co64);
    std::string path = WriteFile("co64.mp4", e.bytes);
    Reader r;
    ASSERT_EQ(r.Open(path), 0);
    HMXMediaFrame f;
    Bytes buf;
    for (uint32_t i = 0; i < 4; i++) {
        ASSERT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &buf), 0);
        EXPECT_EQ(Bytes(buf.begin(), buf.begin() + f.size),
                  StartCodes({Filled(5 + i, 0x65), Filled(3 + 2 * i, 0x41)}));
    }
    // an offset past 4 GiB is the end of data, never its low 32 bits
    BoxRef box;
    ASSERT_TRUE(Mp4Edit(e.bytes).Find("moov/trak/mdia/minf/stbl/co64", &box));
    e.bytes[box.payload() + 8 + 3] = 1;
    path = WriteFile("co64_far.mp4", e.bytes);
    Reader far;
    ASSERT_EQ(far.Open(path), 0);
    EXPECT_EQ(far.Read(HMX_MEDIA_VIDEO, 0, &f, &buf), HMX_ERR_EOD);
}

// A complete "moov" inside the file is seen; a cut one is not.
TEST(Mp4Layout, IsValidInfo)
{
    Bytes file = BuildMp4({VideoTrack(2, {2})});
    std::string path = WriteFile("valid.mp4", file);
    Reader r;
    ASSERT_EQ(r.Open(path), 0);
    EXPECT_EQ(MP4FReaderIsValidInfo(r.reader), 1);
    std::string cut = WriteFile("valid_cut.mp4", Bytes(file.begin(), file.end() - 10));
    Reader c;
    ASSERT_EQ(c.Open(cut), 0);
    EXPECT_EQ(MP4FReaderIsValidInfo(c.reader), 0);
}

} // namespace
