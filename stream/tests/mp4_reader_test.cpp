// The MP4 reader against ffprobe on files that ffmpeg makes in the same
// run: the description, then every frame of every stream (size, time
// stamp, duration, key flag and bytes, with each 4-byte length turned into
// a start code), then seeks whose landings come from ffprobe's key frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "MediaTools.h"
#include "hmx_error.h"
#include "mp4_fixtures.h"
#include "hmx_reader_slots.h"
#include "mp4_test_files.h"

using namespace mp4test;
using hmxtest::ProbeInfo;
using hmxtest::ProbePacket;
using hmxtest::ProbeStream;

namespace {

// The streams of a media as ffprobe lists them; the camera's text tracks
// are "data" streams to ffprobe.
std::vector<const ProbeStream *> StreamsOf(const ProbeInfo &p, uint32_t media)
{
    const char *type = media == HMX_MEDIA_VIDEO ? "video" : media == HMX_MEDIA_AUDIO ? "audio" : "data";
    std::vector<const ProbeStream *> out;
    for (const ProbeStream &s : p.streams)
        if (s.codecType == type)
            out.push_back(&s);
    return out;
}

int64_t Ms(int64_t value, const hmxtest::Rational &tb)
{
    return value * 1000 * tb.num / tb.den;
}

// What ffprobe's packets say our frames must be: times from the track's
// first decode time (the reader does not apply edit lists), durations the
// steps between decode times. ffprobe gives a fragment's last sample the
// default duration rather than the stored one, so that one is not known
// (-1).
struct Expected {
    int64_t cts, dur, size, pos;
    bool key;
};

std::vector<Expected> ExpectedFrames(const ProbeInfo &p, const ProbeStream &s,
                                     bool fragmented = false)
{
    std::vector<Expected> out;
    std::vector<ProbePacket> packets = p.packetsOf(s.index);
    std::sort(packets.begin(), packets.end(),
              [](const ProbePacket &a, const ProbePacket &b) { return a.dts < b.dts; });
    for (size_t i = 0; i < packets.size(); i++) {
        const ProbePacket &k = packets[i];
        int64_t dur = i + 1 < packets.size() ? Ms(packets[i + 1].dts - k.dts, s.timeBase)
                      : fragmented          ? -1
                                            : Ms(k.duration, s.timeBase);
        out.push_back({Ms(k.dts - packets[0].dts, s.timeBase), dur, k.size, k.pos, k.key});
    }
    return out;
}

bool IsNalVideo(uint32_t codec)
{
    std::string c = FourCC(codec);
    return c == "AVC1" || c == "H264" || c == "H265";
}

// Every frame of one stream against ffprobe's packets; the frames read.
size_t CompareStream(Reader &r, const std::string &path, uint32_t media, uint32_t index,
                     const ProbeStream &s, const ProbeInfo &probe, bool fragmented)
{
    SCOPED_TRACE("media " + std::to_string(media) + " stream " + std::to_string(index));
    std::vector<Expected> want = ExpectedFrames(probe, s, fragmented);
    Bytes file = hmxtest::ReadFileBytes(path);
    uint32_t codec = media == HMX_MEDIA_VIDEO ? r.info.video[index].codec : 0;
    HMXMediaFrame f;
    Bytes buf;
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(r.Read(media, index, &f, &buf), 0) << "frame " << i;
        if (::testing::Test::HasFailure())
            return i;
        EXPECT_EQ(f.size, want[i].size) << "frame " << i;
        EXPECT_EQ(static_cast<int64_t>(f.cts), want[i].cts) << "frame " << i;
        if (want[i].dur >= 0) {
            EXPECT_EQ(f.dur, want[i].dur) << "frame " << i;
        }
        EXPECT_EQ(f.keyFrame, want[i].key ? HMX_FRAME_KEY : HMX_FRAME_OTHER) << "frame " << i;
        EXPECT_GE(want[i].pos, 0);
        EXPECT_LE(static_cast<size_t>(want[i].pos + want[i].size), file.size());
        if (::testing::Test::HasFailure())
            return i;
        Bytes stored(file.begin() + want[i].pos, file.begin() + want[i].pos + want[i].size);
        Bytes expect = media == HMX_MEDIA_VIDEO && IsNalVideo(codec) ? ToStartCodes(stored) : stored;
        EXPECT_EQ(Bytes(buf.begin(), buf.begin() + f.size), expect) << "frame " << i;
    }
    size_t frames = want.size();
    // ffmpeg closes a text track with an empty sample of duration 0 at its
    // end, past the edit list, which ffprobe leaves out: read it too.
    int32_t ret;
    while (media == HMX_MEDIA_TEXT && (ret = r.Read(media, index, &f, &buf)) == 0) {
        EXPECT_EQ(f.dur, 0u);
        frames++;
    }
    EXPECT_EQ(r.Read(media, index, &f, &buf), HMX_ERR_EOD);
    return frames;
}

class Mp4ProbeTest : public ::testing::TestWithParam<std::string> {};

TEST_P(Mp4ProbeTest, DescriptionAndEveryFrameMatchFfprobe)
{
    std::string path = Fixture(GetParam());
    ASSERT_FALSE(path.empty());
    const ProbeInfo &probe = ProbeOf(path);
    Reader r;
    ASSERT_EQ(r.Open(path), 0);
    const HMXMediaInfo &info = r.info;
    EXPECT_EQ(info.container, HMX_CONTAINER_MP4);
    auto video = StreamsOf(probe, HMX_MEDIA_VIDEO);
    auto audio = StreamsOf(probe, HMX_MEDIA_AUDIO);
    auto text = StreamsOf(probe, HMX_MEDIA_TEXT);
    ASSERT_EQ(info.videoCount, video.size());
    ASSERT_EQ(info.audioCount, audio.size());
    ASSERT_EQ(info.textCount, text.size());
    bool fragmented = GetParam().rfind("frag", 0) == 0;
    uint32_t longest = 0;
    for (uint32_t i = 0; i < info.videoCount; i++) {
        const HMXVideoStreamInfo &v = info.video[i];
        const ProbeStream &s = *video[i];
        EXPECT_EQ(v.width, static_cast<uint32_t>(s.width));
        EXPECT_EQ(v.height, static_cast<uint32_t>(s.height));
        std::string code = FourCC(v.codec);
        if (s.codecName == "h264")
            EXPECT_EQ(code, hmxtest::H264ProfileIdc(s.profile) == 77 ? "H264" : "AVC1");
        else
            EXPECT_EQ(code, "H265");
        size_t packets = probe.packetsOf(s.index).size();
        EXPECT_EQ(v.frameCount, packets);
        // frames x 1000000 / ms: the encoder's rate exactly
        EXPECT_EQ(v.frameRate, v.frameCount * 1000000ull / v.duration);
        EXPECT_EQ(v.frameRate, static_cast<uint32_t>(FindRecipe(GetParam())->rate * 1000));
        EXPECT_NEAR(v.duration, s.duration * 1000, 1);
        longest = std::max(longest, v.duration);
        EXPECT_EQ(CompareStream(r, path, HMX_MEDIA_VIDEO, i, s, probe, fragmented), packets);
    }
    if (info.audioCount) {
        const HMXAudioStreamInfo &a = info.audio;
        const ProbeStream &s = *audio[0];
        EXPECT_EQ(a.present, 1);
        EXPECT_EQ(a.codec, s.codecName == "aac" ? 0xFFu : 0x55u);
        EXPECT_EQ(a.sampleRate, static_cast<uint32_t>(s.sampleRate));
        EXPECT_EQ(a.channels, static_cast<uint32_t>(s.channels));
        EXPECT_EQ(a.frameCount, probe.packetsOf(s.index).size());
        longest = std::max(longest, a.duration);
        EXPECT_EQ(CompareStream(r, path, HMX_MEDIA_AUDIO, 0, s, probe, fragmented), a.frameCount);
    }
    for (uint32_t i = 0; i < info.textCount; i++) {
        const HMXTextStreamInfo &t = info.text[i];
        const ProbeStream &s = *text[i];
        auto packets = probe.packetsOf(s.index);
        EXPECT_EQ(t.fourcc, 0u); // "mp4s"
        int64_t largest = 0;
        for (const ProbePacket &p : packets)
            largest = std::max(largest, p.size);
        EXPECT_EQ(t.maxFrameSize, static_cast<uint32_t>(largest));
        longest = std::max(longest, t.duration);
        EXPECT_EQ(CompareStream(r, path, HMX_MEDIA_TEXT, i, s, probe, fragmented), t.frameCount);
    }
    EXPECT_EQ(info.duration, longest);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Mp4ProbeTest,
                         ::testing::Values("moov_end", "faststart", "frag", "frag_empty", "frag_dbm",
                                           "frag_omit", "hvc1", "hev1", "mp3", "slices",
                                           "video_only", "text_camera", "camera"),
                         [](const auto &info) { return info.param; });

// Text payloads are the stored samples byte for byte, as ffprobe dumps them.
TEST(Mp4Text, CameraTextSamplesMatchFfprobeData)
{
    std::string path = Fixture("text_camera");
    ASSERT_FALSE(path.empty());
    const ProbeInfo &probe = ProbeOf(path, true);
    Reader r;
    ASSERT_EQ(r.Open(path), 0);
    ASSERT_EQ(r.info.textCount, 1u);
    auto packets = probe.packetsOf(StreamsOf(probe, HMX_MEDIA_TEXT)[0]->index);
    ASSERT_FALSE(packets.empty());
    HMXMediaFrame f;
    Bytes buf;
    for (const ProbePacket &p : packets) {
        ASSERT_EQ(r.Read(HMX_MEDIA_TEXT, 0, &f, &buf), 0);
        EXPECT_EQ(Bytes(buf.begin(), buf.begin() + f.size), p.data);
        EXPECT_EQ(f.keyFrame, HMX_FRAME_KEY); // no stss: every frame
    }
}

// ffmpeg's own text tracks ("sbtl" handler) are not telemetry: dropped.
TEST(Mp4Text, MovTextTrackIsDropped)
{
    std::string path = Fixture("text_mov");
    ASSERT_FALSE(path.empty());
    Reader r;
    ASSERT_EQ(r.Open(path), 0);
    EXPECT_EQ(r.info.textCount, 0u);
    EXPECT_EQ(r.info.videoCount, 1u);
    HMXMediaFrame f;
    Bytes buf;
    EXPECT_EQ(r.Read(HMX_MEDIA_TEXT, 0, &f, &buf), HMX_ERR_FAIL);
}

// H.264 configuration in start-code form; H.265 keeps the parameter sets
// that fit 512 bytes (libx265's hvcC carries a 2 KB SEI as well).
TEST(Mp4CodecData, ParameterSetsInStartCodeForm)
{
    for (const char *name : {"moov_end", "hvc1", "hev1"}) {
        SCOPED_TRACE(name);
        std::string path = Fixture(name);
        ASSERT_FALSE(path.empty());
        hmxtest::ProbeInfo probe;
        hmxtest::ProbeOptions options;
        options.data = true;
        ASSERT_EQ(hmxtest::Probe(path, options, &probe), "");
        const Bytes &ex = probe.stream("video")->extradata;
        ASSERT_GT(ex.size(), 23u);
        // the units of the record, in order, with their types
        std::vector<std::pair<int, Bytes>> units;
        bool hevc = probe.stream("video")->codecName == "hevc";
        size_t p = hevc ? 23 : 6;
        int arrays = hevc ? ex[22] : 2;
        for (int a = 0; a < arrays && p < ex.size(); a++) {
            int count;
            if (hevc) {
                count = ex[p + 1] << 8 | ex[p + 2];
                p += 3;
            } else {
                count = a == 0 ? ex[5] & 0x1F : ex[p++];
            }
            for (int u = 0; u < count; u++) {
                size_t len = ex[p] << 8 | ex[p + 1];
                Bytes unit(ex.begin() + p + 2, ex.begin() + p + 2 + len);
                int type = hevc ? (unit[0] >> 1) & 0x3F : unit[0] & 0x1F;
                units.push_back({type, unit});
                p += 2 + len;
            }
        }
        Bytes want;
        for (auto &u : units) {
            if (want.size() + 4 + u.second.size() > HMX_CODEC_DATA_SIZE)
                continue;
            want.insert(want.end(), {0, 0, 0, 1});
            want.insert(want.end(), u.second.begin(), u.second.end());
        }
        if (hevc) {
            EXPECT_GT(ex.size(), static_cast<size_t>(HMX_CODEC_DATA_SIZE));
            std::vector<int> types;
            for (auto &u : units)
                if (u.second.size() + 4 <= HMX_CODEC_DATA_SIZE)
                    types.push_back(u.first);
            EXPECT_NE(std::find(types.begin(), types.end(), 32), types.end());
            EXPECT_NE(std::find(types.begin(), types.end(), 33), types.end());
            EXPECT_NE(std::find(types.begin(), types.end(), 34), types.end());
        }
        Reader r;
        ASSERT_EQ(r.Open(path), 0);
        const HMXVideoStreamInfo &v = r.info.video[0];
        ASSERT_LE(v.codecDataSize, static_cast<uint32_t>(HMX_CODEC_DATA_SIZE));
        EXPECT_EQ(Bytes(v.codecData, v.codecData + v.codecDataSize), want);
        if (hevc) {
            EXPECT_EQ(v.profile, 1u); // Main
        }
    }
}

// Describing twice gives the same record and opens nothing twice.
TEST(Mp4Describe, SecondDescriptionIsTheSame)
{
    std::string path = Fixture("camera");
    ASSERT_FALSE(path.empty());
    Reader r;
    ASSERT_EQ(r.Open(path), 0);
    HMXMediaInfo again{};
    ASSERT_EQ(MP4FReaderGetInfo(r.reader, &again, 1), 0);
    EXPECT_EQ(std::memcmp(&again, &r.info, sizeof(again)), 0);
    // the camera's shape: three channels, one audio, two telemetry tracks
    EXPECT_EQ(r.info.videoCount, 3u);
    EXPECT_EQ(r.info.audioCount, 1u);
    EXPECT_EQ(r.info.textCount, 2u);
}

TEST(Mp4Describe, SlotSignatures)
{
    HMXReaderSlots slots{};
    slots.open = MP4FReaderOpen;
    slots.close = MP4FReaderClose;
    slots.getInfo = MP4FReaderGetInfo;
    slots.readFrame = MP4FReaderReadFrame;
    slots.readFrameInfo = MP4FReaderReadFrameInfo;
    slots.seekByTime = MP4FReaderSeekByTime;
    slots.seekByKeyFrame = MP4FReaderSeekByKeyFrame;
    slots.seekBySubtitle = MP4FReaderSeekBySubtitle;
    slots.seekByMedia = MP4FReaderSeekByMedia;
    slots.changeTrack = MP4FReaderChangeTrack;
    EXPECT_EQ(slots.close(nullptr), 0);
}

// A frame that does not fit gives the size it needs and stays next; frame
// information passes over a frame without its bytes.
TEST(Mp4Frames, SmallBufferThenRetryThenInfo)
{
    std::string path = Fixture("moov_end");
    ASSERT_FALSE(path.empty());
    const ProbeInfo &probe = ProbeOf(path);
    auto want = ExpectedFrames(probe, *StreamsOf(probe, HMX_MEDIA_VIDEO)[0]);
    Reader r;
    ASSERT_EQ(r.Open(path), 0);
    Bytes buf(want[0].size);
    HMXMediaFrame f{};
    f.media = HMX_MEDIA_VIDEO;
    f.buffer = buf.data();
    f.bufferSize = static_cast<uint32_t>(want[0].size - 1);
    EXPECT_EQ(MP4FReaderReadFrame(r.reader, &f), HMX_ERR_BUFSIZE);
    EXPECT_EQ(f.bufferSize, want[0].size);
    f.bufferSize = static_cast<uint32_t>(buf.size());
    ASSERT_EQ(MP4FReaderReadFrame(r.reader, &f), 0);
    EXPECT_EQ(f.size, want[0].size);
    EXPECT_EQ(f.sampleNumber, 1u);
    HMXMediaFrame info{};
    info.media = HMX_MEDIA_VIDEO;
    ASSERT_EQ(MP4FReaderReadFrameInfo(r.reader, &info), 0);
    EXPECT_EQ(info.size, want[1].size);
    EXPECT_EQ(static_cast<int64_t>(info.cts), want[1].cts);
    ASSERT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &buf), 0);
    EXPECT_EQ(static_cast<int64_t>(f.cts), want[2].cts);
    EXPECT_EQ(r.Read(HMX_MEDIA_VIDEO, 1, &f, &buf), HMX_ERR_FAIL);
    EXPECT_EQ(r.Read(HMX_MEDIA_AUDIO, 1, &f, &buf), HMX_ERR_FAIL);
}

// Fragment frames carry their key flag and the number of the run ("the
// chunk") that holds them, continuing after the sample tables' chunks.
TEST(Mp4Frames, FragmentFramesCarryKeyAndRunNumbers)
{
    // with an empty moov every frame is a fragment's; with frag_keyframe
    // alone the moov's tables hold the first fragment, and their chunks
    // come first
    for (const char *name : {"frag_dbm", "frag_empty", "frag"}) {
        SCOPED_TRACE(name);
        bool tablesFirst = std::string(name) == "frag";
        std::string path = Fixture(name);
        ASSERT_FALSE(path.empty());
        const ProbeInfo &probe = ProbeOf(path);
        auto want = ExpectedFrames(probe, *StreamsOf(probe, HMX_MEDIA_VIDEO)[0]);
        Reader r;
        ASSERT_EQ(r.Open(path), 0);
        HMXMediaFrame f;
        Bytes buf;
        uint32_t last = 0;
        for (size_t i = 0; i < want.size(); i++) {
            ASSERT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &buf), 0);
            ASSERT_GE(f.sampleNumber, 1u);
            // frag_keyframe: a new run at every key frame, none in between
            if (i > 0 && !tablesFirst) {
                EXPECT_EQ(f.sampleNumber, want[i].key ? last + 1 : last) << i;
            }
            if (i > 0) {
                EXPECT_GE(f.sampleNumber, last) << i;
            }
            last = f.sampleNumber;
        }
    }
}

// --- seeks --------------------------------------------------------------------

// Landings computed from ffprobe's lists: the first frame at or after T,
// the key frame at or before T, the key frame nearest to the first frame
// at or after T (the earlier on a tie).
size_t FirstAtOrAfter(const std::vector<Expected> &f, int64_t T)
{
    for (size_t i = 0; i < f.size(); i++)
        if (f[i].cts >= T)
            return i;
    return f.size() - 1;
}

size_t KeyAtOrBefore(const std::vector<Expected> &f, int64_t T)
{
    size_t n = FirstAtOrAfter(f, T);
    for (size_t i = n + 1; i-- > 0;)
        if (f[i].key && f[i].cts <= T)
            return i;
    for (size_t i = 0; i < f.size(); i++)
        if (f[i].key)
            return i;
    return n;
}

size_t KeyNearest(const std::vector<Expected> &f, int64_t T)
{
    size_t n = FirstAtOrAfter(f, T);
    if (f[n].key)
        return n;
    long prev = -1, next = -1;
    for (size_t i = n; i-- > 0;)
        if (f[i].key) {
            prev = static_cast<long>(i);
            break;
        }
    for (size_t i = n + 1; i < f.size(); i++)
        if (f[i].key) {
            next = static_cast<long>(i);
            break;
        }
    if (prev < 0)
        return next < 0 ? n : static_cast<size_t>(next);
    if (next < 0 || static_cast<long>(n) - prev <= next - static_cast<long>(n))
        return static_cast<size_t>(prev);
    return static_cast<size_t>(next);
}

struct SeekCase {
    const char *name;
    int kind; // 0 by time, 1 by key frame, 2 by media (audio)
    int flag;
};

class Mp4SeekTest : public ::testing::TestWithParam<std::string> {};

TEST_P(Mp4SeekTest, LandingsFollowFfprobeKeyFrames)
{
    std::string path = Fixture(GetParam());
    ASSERT_FALSE(path.empty());
    const ProbeInfo &probe = ProbeOf(path);
    auto vf = ExpectedFrames(probe, *StreamsOf(probe, HMX_MEDIA_VIDEO)[0]);
    auto af = ExpectedFrames(probe, *StreamsOf(probe, HMX_MEDIA_AUDIO)[0]);
    Reader r;
    ASSERT_EQ(r.Open(path), 0);
    const SeekCase cases[] = {
        {"time nearest", 0, 0}, {"time before", 0, 1}, {"key before", 1, 0},
        {"key after", 1, 1},    {"audio", 2, 0},
    };
    const int64_t times[] = {0, 1, 250, 399, 400, 401, 777, 1000, 1234, 1500, 1966};
    HMXMediaFrame f;
    Bytes buf;
    for (const SeekCase &c : cases) {
        for (int64_t T : times) {
            SCOPED_TRACE(std::string(c.name) + " T=" + std::to_string(T));
            // read a frame first (after the last landing the track may be
            // at its end) so that a seek has something to move from
            r.Read(HMX_MEDIA_VIDEO, 0, &f, &buf);
            uint32_t t = static_cast<uint32_t>(T);
            size_t v = 0, a = 0;
            int ok = 0;
            int64_t landed = 0;
            if (c.kind == 0 && c.flag == 0) {
                ok = MP4FReaderSeekByTime(r.reader, &t, 0);
                v = KeyNearest(vf, T);
                a = FirstAtOrAfter(af, vf[v].cts);
                landed = vf[v].cts;
            } else if (c.kind == 0) {
                ok = MP4FReaderSeekByTime(r.reader, &t, 1);
                a = FirstAtOrAfter(af, T);
                v = KeyAtOrBefore(vf, af[a].cts);
                landed = af[a].cts;
            } else if (c.kind == 1) {
                ok = MP4FReaderSeekByKeyFrame(r.reader, &t, c.flag);
                v = c.flag ? FirstAtOrAfter(vf, T) : KeyAtOrBefore(vf, T);
                a = FirstAtOrAfter(af, vf[v].cts);
                landed = vf[v].cts;
            } else {
                ok = MP4FReaderSeekByMedia(r.reader, &t, HMX_MEDIA_AUDIO);
                a = FirstAtOrAfter(af, T);
                landed = af[a].cts;
            }
            ASSERT_TRUE(ok);
            EXPECT_EQ(static_cast<int64_t>(t), landed);
            ASSERT_EQ(r.Read(HMX_MEDIA_AUDIO, 0, &f, &buf), 0);
            EXPECT_EQ(static_cast<int64_t>(f.cts), af[a].cts);
            EXPECT_EQ(f.size, af[a].size);
            if (c.kind != 2) {
                ASSERT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &buf), 0);
                EXPECT_EQ(static_cast<int64_t>(f.cts), vf[v].cts);
                EXPECT_EQ(f.size, vf[v].size);
            }
        }
    }
}

// Past the end nothing moves: the next read returns what it would have.
TEST_P(Mp4SeekTest, SeekPastTheEndFailsAndMovesNothing)
{
    std::string path = Fixture(GetParam());
    ASSERT_FALSE(path.empty());
    const ProbeInfo &probe = ProbeOf(path);
    auto vf = ExpectedFrames(probe, *StreamsOf(probe, HMX_MEDIA_VIDEO)[0]);
    Reader r;
    ASSERT_EQ(r.Open(path), 0);
    HMXMediaFrame f;
    Bytes buf;
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &buf), 0);
    uint32_t t = r.info.duration + 1;
    EXPECT_FALSE(MP4FReaderSeekByTime(r.reader, &t, 0));
    EXPECT_FALSE(MP4FReaderSeekByKeyFrame(r.reader, &t, 1));
    EXPECT_FALSE(MP4FReaderSeekBySubtitle(r.reader, &t, 0)); // no text track
    EXPECT_FALSE(MP4FReaderSeekByMedia(r.reader, &t, 7));
    ASSERT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &buf), 0);
    EXPECT_EQ(static_cast<int64_t>(f.cts), vf[3].cts);
    // the duration itself lands on the last frames
    t = r.info.duration;
    ASSERT_TRUE(MP4FReaderSeekByMedia(r.reader, &t, HMX_MEDIA_VIDEO));
    EXPECT_EQ(static_cast<int64_t>(t), vf.back().cts);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Mp4SeekTest,
                         ::testing::Values("moov_end", "faststart", "frag", "frag_dbm"),
                         [](const auto &info) { return info.param; });

// Another video channel becomes current at a time; the current one again
// is refused, as is a channel the file does not have.
TEST(Mp4Seek, ChangeTrackAndSubtitleSeek)
{
    std::string path = Fixture("camera");
    ASSERT_FALSE(path.empty());
    const ProbeInfo &probe = ProbeOf(path);
    auto v1 = ExpectedFrames(probe, *StreamsOf(probe, HMX_MEDIA_VIDEO)[1]);
    auto t0 = ExpectedFrames(probe, *StreamsOf(probe, HMX_MEDIA_TEXT)[0]);
    auto v0 = ExpectedFrames(probe, *StreamsOf(probe, HMX_MEDIA_VIDEO)[0]);
    Reader r;
    ASSERT_EQ(r.Open(path), 0);
    EXPECT_FALSE(MP4FReaderChangeTrack(r.reader, 0, 500, HMX_MEDIA_VIDEO));
    EXPECT_FALSE(MP4FReaderChangeTrack(r.reader, 3, 500, HMX_MEDIA_VIDEO));
    ASSERT_TRUE(MP4FReaderChangeTrack(r.reader, 1, 700, HMX_MEDIA_VIDEO));
    EXPECT_FALSE(MP4FReaderChangeTrack(r.reader, 1, 700, HMX_MEDIA_VIDEO));
    HMXMediaFrame f;
    Bytes buf;
    ASSERT_EQ(r.Read(HMX_MEDIA_VIDEO, 1, &f, &buf), 0);
    EXPECT_EQ(static_cast<int64_t>(f.cts), v1[KeyAtOrBefore(v1, 700)].cts);
    // by subtitle: the text frame first, the current video channel (now 1)
    // on the key frame at or before it
    uint32_t t = 900;
    ASSERT_TRUE(MP4FReaderSeekBySubtitle(r.reader, &t, 1));
    size_t x = FirstAtOrAfter(t0, 900);
    EXPECT_EQ(static_cast<int64_t>(t), t0[x].cts);
    ASSERT_EQ(r.Read(HMX_MEDIA_TEXT, 0, &f, &buf), 0);
    EXPECT_EQ(static_cast<int64_t>(f.cts), t0[x].cts);
    ASSERT_EQ(r.Read(HMX_MEDIA_VIDEO, 1, &f, &buf), 0);
    EXPECT_EQ(static_cast<int64_t>(f.cts), v1[KeyAtOrBefore(v1, t0[x].cts)].cts);
    // channel 0 was not sought
    ASSERT_EQ(r.Read(HMX_MEDIA_VIDEO, 0, &f, &buf), 0);
    EXPECT_EQ(static_cast<int64_t>(f.cts), v0[0].cts);
}

} // namespace
