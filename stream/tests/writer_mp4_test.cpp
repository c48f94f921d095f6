// The MP4 writer's own layout: the recovery data a file holds before close
// (walked by an independent walker), table chunks when the buffers fill,
// time-to-sample runs from the time stamps, length-prefixed units, the
// telemetry boxes, and the profile the sample entries declare.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "hmx_core.h"
#include "hmx_mp4_writer.h"
#include "hmx_reader.h"
#include "hmxutil_userdata.h"
#include "writer_fixture.h"
#include "writer_walk.h"

using namespace writertest;

namespace {

// Every whole record of the scan equals the frame written in that place.
void ExpectRecordsArePrefix(const RecoveryScan &scan, const Recording &rec)
{
    ASSERT_LE(scan.records.size(), rec.frames.size());
    for (size_t i = 0; i < scan.records.size(); i++) {
        SCOPED_TRACE("record " + std::to_string(i));
        const RecoveryRecord &r = scan.records[i];
        const Frame &f = rec.frames[i];
        EXPECT_EQ(r.media, f.media);
        EXPECT_EQ(r.index, f.index);
        EXPECT_EQ(r.cts, uint32_t(f.cts));
        EXPECT_EQ(r.dur, f.dur);
        EXPECT_EQ(r.key, f.media == HMX_MEDIA_VIDEO && f.key == HMX_FRAME_KEY ? 1u : 0u);
        EXPECT_EQ(r.size, r.bytes.size());
        if (f.media == HMX_MEDIA_VIDEO)
            EXPECT_EQ(ToStartCodes(r.bytes), f.bytes); // our reader gives 4-byte start codes
        else
            EXPECT_EQ(r.bytes, f.bytes);
    }
}

Recording CameraRecording()
{
    Recording rec = SourceRecording("h264_aac");
    AddTextStream(&rec, 30, 96, HMX_MKTAG('G', 'P', 'S', ' '));
    std::snprintf(rec.info.software, sizeof(rec.info.software), "%s", "F1-test");
    return rec;
}

TEST(Mp4Writer, CopyBeforeCloseHoldsTheRecoveryLayout)
{
    Recording rec = CameraRecording();
    ASSERT_GT(rec.frames.size(), 100u);
    rec.info.video[0].codec = HMX_MKTAG('H', '2', '6', '4'); // as the cameras name it
    std::string out = Scratch("recovery.mp4");
    Bytes copy;
    WriteResult result;
    ASSERT_EQ(WriteRecording(out, HMX_WRITER_MP4, rec, &result, {},
                             [&] { copy = hmxtest::ReadFileBytes(out); }),
              "");
    ASSERT_EQ(result.written, rec.frames.size());
    ASSERT_EQ(result.closed, 0);

    // As after a power cut: the head says the file was never closed, and
    // the stream boxes and records describe what reached the disk.
    ASSERT_GE(copy.size(), 8u);
    EXPECT_EQ(Be32(copy, 0), 0u);
    EXPECT_EQ(std::memcmp(copy.data() + 4, "ftyp", 4), 0);
    RecoveryScan scan = WalkRecovery(copy);
    ASSERT_EQ(scan.error, "");
    EXPECT_EQ(scan.ftypSize, 0u);
    EXPECT_EQ(scan.mdatSize, 8u);
    ASSERT_EQ(scan.streams.size(), 3u);
    // audio, video, text
    const HMXAudioStreamInfo &a = rec.info.audio;
    EXPECT_EQ(scan.streams[0].fields[0], a.codec);
    EXPECT_EQ(scan.streams[0].fields[1], a.channels);
    EXPECT_EQ(scan.streams[0].fields[2], a.sampleRate);
    EXPECT_EQ(scan.streams[0].config, Bytes(a.codecData, a.codecData + a.codecDataSize));
    const HMXVideoStreamInfo &v = rec.info.video[0];
    EXPECT_EQ(scan.streams[1].fields[0], HMX_MKTAG('a', 'v', 'c', '1'));
    EXPECT_EQ(scan.streams[1].fields[1], v.width);
    EXPECT_EQ(scan.streams[1].fields[2], v.height);
    EXPECT_EQ(scan.streams[1].fields[3], v.frameRate);
    EXPECT_EQ(scan.streams[1].config, Bytes(v.codecData, v.codecData + v.codecDataSize));
    EXPECT_EQ(scan.streams[2].size, 24u);
    EXPECT_EQ(scan.streams[2].fields[0], HMX_MKTAG('G', 'P', 'S', ' '));
    EXPECT_FALSE(scan.build.empty());
    EXPECT_LE(scan.build.size(), 19u);
    // Only what the stdio buffer still held may be missing.
    EXPECT_GE(scan.records.size() + 20, rec.frames.size());
    ExpectRecordsArePrefix(scan, rec);

    // Closed, the same walk covers mdat exactly, and the head is final.
    Bytes closed = hmxtest::ReadFileBytes(out);
    const uint8_t head[8] = {0, 0, 0, 0x1C, 'f', 't', 'y', 'p'};
    EXPECT_EQ(std::memcmp(closed.data(), head, 8), 0);
    RecoveryScan full = WalkRecovery(closed);
    ASSERT_EQ(full.error, "");
    EXPECT_FALSE(full.truncated);
    ASSERT_EQ(full.records.size(), rec.frames.size());
    EXPECT_EQ(full.end, size_t(full.mdatAt) + full.mdatSize);
    ExpectRecordsArePrefix(full, rec);
    ExpectProbeClean(out);
}

TEST(Mp4Writer, HeadOfAFileCutAfterSetInfo)
{
    Recording rec = CameraRecording();
    rec.frames.clear();
    std::string out = Scratch("setinfo_only.mp4");
    Bytes copy;
    ASSERT_EQ(WriteRecording(out, HMX_WRITER_MP4, rec, nullptr, {},
                             [&] { copy = hmxtest::ReadFileBytes(out); }),
              "");
    // stdio may still hold the head: what reached the disk is a prefix of it
    Bytes closed = hmxtest::ReadFileBytes(out);
    ASSERT_GE(closed.size(), 8u);
    ASSERT_LE(copy.size(), closed.size());
    if (copy.size() >= 8) {
        const uint8_t open[8] = {0, 0, 0, 0, 'f', 't', 'y', 'p'};
        EXPECT_EQ(std::memcmp(copy.data(), open, 8), 0);
    }
    // No frame at all: closed with a moov of no tracks, still a clean file.
    EXPECT_EQ(Be32(closed, 0), 28u);
    EXPECT_FALSE(FindBox(closed, "moov/mvhd").type.empty());
    EXPECT_TRUE(FindBox(closed, "moov/trak").type.empty());
    EXPECT_TRUE(FindBox(closed, "GPSR").type.empty());
}

// 125 s at 30 fps with the default expiry (120 s): the 3601st frame finds
// the stsz and stco buffers (3600 entries, 14400 bytes) full.
TEST(Mp4Writer, FullTablesSpillIntoMdatAndComeBackAtClose)
{
    Recording rec = SourceRecording("long");
    ASSERT_GT(rec.frames.size(), 3700u);
    std::string out = Scratch("spill.mp4");
    WriteResult result;
    ASSERT_EQ(WriteRecording(out, HMX_WRITER_MP4, rec, &result), "");
    ASSERT_EQ(result.closed, 0);
    Bytes file = hmxtest::ReadFileBytes(out);
    RecoveryScan scan = WalkRecovery(file);
    ASSERT_EQ(scan.error, "");
    ASSERT_EQ(scan.records.size(), rec.frames.size());
    ASSERT_GE(scan.tablBytes.size(), 2u);
    EXPECT_EQ(scan.tablBytes[0], 14400u);
    EXPECT_EQ(scan.tablBytes[1], 14400u);
    EXPECT_EQ(scan.tablAfter[0], 3600u);
    EXPECT_EQ(scan.tablAfter[1], 3600u);
    // the tables in moov hold every entry, the spilled ones first
    std::vector<uint32_t> sizes = Stsz(file, 0);
    std::vector<uint32_t> offsets = Stco(file, 0);
    ASSERT_EQ(sizes.size(), rec.frames.size());
    ASSERT_EQ(offsets.size(), rec.frames.size());
    for (size_t i = 0; i < sizes.size(); i++) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(sizes[i], scan.records[i].size);
        // each offset points at the bytes right after the frame's record
        ASSERT_LE(size_t(offsets[i]) + sizes[i], file.size());
        EXPECT_EQ(std::memcmp(file.data() + offsets[i] - 28, "RECO", 4), 0);
    }
    ExpectProbeClean(out);
    ExpectPacketsMatch(out, rec, 0);
    ExpectReadBack(out, rec, 0);
}

struct SttsCase {
    const char *name;
    std::vector<uint64_t> cts;
    std::vector<uint32_t> dur;
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    uint32_t duration; // mdhd, ms
};

// Deltas come from consecutive time stamps, the last frame lasts its own
// duration, gaps stay, and a track starting at 0 keeps its whole length.
const SttsCase kSttsCases[] = {
    {"steps_from_time_stamps", {0, 33, 67}, {33, 34, 33}, {{1, 33}, {1, 34}, {1, 33}}, 100},
    {"runs_of_equal_steps", {0, 34, 67}, {34, 33, 33}, {{1, 34}, {2, 33}}, 100},
    {"gap_kept", {0, 33, 66, 500, 533}, {33, 33, 33, 33, 40}, {{2, 33}, {1, 434}, {1, 33}, {1, 40}},
     573},
    {"late_start", {200, 300, 400}, {100, 100, 100}, {{3, 100}}, 300},
    {"single_frame", {0}, {50}, {{1, 50}}, 50},
};

void PrintTo(const SttsCase &c, std::ostream *os)
{
    *os << c.name;
}

class Mp4Stts : public ::testing::TestWithParam<SttsCase> {};

TEST_P(Mp4Stts, RunsFollowTheTimeStamps)
{
    const SttsCase &c = GetParam();
    Recording rec;
    AddTextStream(&rec, 0, 0, HMX_MKTAG('t', 'x', '3', 'g'));
    for (size_t i = 0; i < c.cts.size(); i++) {
        Frame f;
        f.media = HMX_MEDIA_TEXT;
        f.cts = c.cts[i];
        f.dur = c.dur[i];
        f.bytes = TextPayload(int(i), 16);
        rec.frames.push_back(f);
    }
    std::string out = Scratch(std::string("stts_") + c.name + ".mp4");
    WriteResult result;
    ASSERT_EQ(WriteRecording(out, HMX_WRITER_MP4, rec, &result), "");
    ASSERT_EQ(result.closed, 0);
    Bytes file = hmxtest::ReadFileBytes(out);
    EXPECT_EQ(SttsRuns(file, 0), c.runs);
    Box mdhd = FindBox(file, "moov/trak/mdia/mdhd");
    ASSERT_FALSE(mdhd.type.empty());
    EXPECT_EQ(Be32(file, mdhd.payload() + 12), 1000u); // time scale
    EXPECT_EQ(Be32(file, mdhd.payload() + 16), c.duration);
    ExpectReadBack(out, rec, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Mp4Stts, ::testing::ValuesIn(kSttsCases),
                         [](const ::testing::TestParamInfo<SttsCase> &i) {
                             return std::string(i.param.name);
                         });

Bytes Unit(uint8_t header, size_t size, int seed)
{
    Bytes b(size);
    b[0] = header;
    for (size_t i = 1; i < size; i++)
        b[i] = uint8_t(0x40 + (seed * 31 + i * 7) % 0x80); // never 0 or 1: no false start code
    return b;
}

// Frames in start-code form become one 4-byte length per unit, whatever
// the length of their start codes; bytes after emulation prevention stay.
TEST(Mp4Writer, EveryUnitOfAFrameGetsItsOwnLength)
{
    Recording src = SourceRecording("h264_aac");
    ASSERT_EQ(src.info.videoCount, 1u);
    Recording rec;
    rec.info.videoCount = 1;
    rec.info.video[0] = src.info.video[0];
    rec.info.video[0].codec = HMX_MKTAG('H', '2', '6', '4');

    Bytes single = {0, 0, 0, 1};
    Bytes u = Unit(0x65, 96, 1);
    single.insert(single.end(), u.begin(), u.end()); // 100 bytes
    Bytes multi;
    Bytes a = Unit(0x06, 9, 2), b = Unit(0x65, 20, 3), c = Unit(0x41, 30, 4);
    c[10] = 0, c[11] = 0, c[12] = 3, c[13] = 1; // emulation prevention: kept as is
    multi.insert(multi.end(), {0, 0, 0, 1});
    multi.insert(multi.end(), a.begin(), a.end());
    multi.insert(multi.end(), {0, 0, 1});
    multi.insert(multi.end(), b.begin(), b.end());
    multi.insert(multi.end(), {0, 0, 0, 1});
    multi.insert(multi.end(), c.begin(), c.end());
    Frame f1;
    f1.bytes = single;
    f1.dur = 33;
    Frame f2;
    f2.bytes = multi;
    f2.cts = 33;
    f2.dur = 33;
    f2.key = HMX_FRAME_OTHER;
    rec.frames = {f1, f2};

    std::string out = Scratch("units.mp4");
    WriteResult result;
    ASSERT_EQ(WriteRecording(out, HMX_WRITER_MP4, rec, &result), "");
    ASSERT_EQ(result.closed, 0);
    Bytes file = hmxtest::ReadFileBytes(out);
    std::vector<uint32_t> offsets = Stco(file, 0);
    std::vector<uint32_t> sizes = Stsz(file, 0);
    ASSERT_EQ(offsets.size(), 2u);
    ASSERT_EQ(sizes.size(), 2u);
    Bytes stored1(file.begin() + offsets[0], file.begin() + offsets[0] + sizes[0]);
    Bytes want1 = {0, 0, 0, 0x60};
    want1.insert(want1.end(), u.begin(), u.end());
    EXPECT_EQ(stored1, want1);
    Bytes stored2(file.begin() + offsets[1], file.begin() + offsets[1] + sizes[1]);
    Bytes want2;
    for (const Bytes *unit : {&a, &b, &c}) {
        want2.insert(want2.end(), {0, 0, 0, uint8_t(unit->size())});
        want2.insert(want2.end(), unit->begin(), unit->end());
    }
    EXPECT_EQ(stored2, want2);
    Box stss = FindBox(file, "moov/trak/mdia/minf/stbl/stss");
    ASSERT_FALSE(stss.type.empty());
    EXPECT_EQ(Be32(file, stss.payload() + 4), 1u);
    EXPECT_EQ(Be32(file, stss.payload() + 8), 1u);
}

// The key flags come back as they were written, whatever their pattern.
// A video track with no stss box would read as all sync samples, so a
// recording without a single key frame gets an empty one (a case a
// hostile file handed the writer).
TEST(Mp4Writer, KeyFlagsReadBackAsWritten)
{
    Recording src = SourceRecording("h264_aac");
    ASSERT_EQ(src.info.videoCount, 1u);
    const struct {
        const char *name;
        std::vector<uint32_t> keys;
        int stssEntries;
    } cases[] = {
        {"no key frame", {HMX_FRAME_OTHER, HMX_FRAME_OTHER, HMX_FRAME_OTHER}, 0},
        {"first only", {HMX_FRAME_KEY, HMX_FRAME_OTHER, HMX_FRAME_OTHER}, 1},
        {"every frame", {HMX_FRAME_KEY, HMX_FRAME_KEY, HMX_FRAME_KEY}, 3},
        {"last only", {HMX_FRAME_OTHER, HMX_FRAME_OTHER, HMX_FRAME_KEY}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Recording rec;
        rec.info.videoCount = 1;
        rec.info.video[0] = src.info.video[0];
        for (size_t i = 0; i < c.keys.size(); i++) {
            Frame f;
            f.bytes = {0, 0, 0, 1};
            Bytes u = Unit(c.keys[i] == HMX_FRAME_KEY ? 0x65 : 0x41, 40, int(i));
            f.bytes.insert(f.bytes.end(), u.begin(), u.end());
            f.cts = 40 * i;
            f.dur = 40;
            f.key = c.keys[i];
            rec.frames.push_back(f);
        }
        std::string out = Scratch(std::string("keys ") + c.name + ".mp4");
        WriteResult result;
        ASSERT_EQ(WriteRecording(out, HMX_WRITER_MP4, rec, &result), "");
        ASSERT_EQ(result.closed, 0);
        Bytes file = hmxtest::ReadFileBytes(out);
        Box stss = FindBox(file, "moov/trak/mdia/minf/stbl/stss");
        ASSERT_FALSE(stss.type.empty());
        EXPECT_EQ(Be32(file, stss.payload() + 4), uint32_t(c.stssEntries));
        ExpectReadBack(out, rec, 0);
    }
}

// Empty frames read back as empty: a constant size of 0 in stsz would say
// that a table follows, so a track of empty frames keeps its table.
TEST(Mp4Writer, EmptyFramesReadBackAsEmpty)
{
    Recording src = SourceRecording("h264_aac");
    ASSERT_EQ(src.info.audioCount, 1u);
    const struct {
        const char *name;
        std::vector<size_t> sizes;
    } cases[] = {
        {"one empty frame", {0}},
        {"all empty", {0, 0, 0}},
        {"empty between others", {7, 0, 7}},
        {"empty after equal ones", {7, 7, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Recording rec;
        rec.info.audioCount = 1;
        rec.info.audio = src.info.audio;
        for (size_t i = 0; i < c.sizes.size(); i++) {
            Frame f;
            f.media = HMX_MEDIA_AUDIO;
            f.bytes.assign(c.sizes[i], uint8_t(0x21 + i));
            f.cts = 64 * i;
            f.dur = 64;
            rec.frames.push_back(f);
        }
        std::string out = Scratch(std::string("empty ") + c.name + ".mp4");
        WriteResult result;
        ASSERT_EQ(WriteRecording(out, HMX_WRITER_MP4, rec, &result), "");
        ASSERT_EQ(result.closed, 0);
        ExpectReadBack(out, rec, 0);
    }
}

// The sample entries declare what the streams are: ffprobe sees the
// source's profile, level, picture format and size.
TEST(Mp4Writer, SampleEntriesDeclareTheStreamsProfile)
{
    for (const char *name : {"h264_aac", "hevc"}) {
        SCOPED_TRACE(name);
        std::string source = Source(name);
        ASSERT_FALSE(source.empty());
        Recording rec;
        ASSERT_EQ(ReadRecording(source, &rec), "");
        std::string out = Scratch(std::string("profile_") + name + ".mp4");
        ASSERT_EQ(WriteRecording(out, HMX_WRITER_MP4, rec), "");
        hmxtest::ProbeInfo want, got;
        hmxtest::ProbeOptions data;
        data.data = true;
        ASSERT_EQ(hmxtest::Probe(source, data, &want), "");
        ASSERT_EQ(hmxtest::Probe(out, data, &got), "");
        const hmxtest::ProbeStream *w = want.stream("video"), *g = got.stream("video");
        ASSERT_TRUE(w && g);
        EXPECT_EQ(g->codecName, w->codecName);
        EXPECT_EQ(g->codecTag, w->codecTag);
        EXPECT_EQ(g->profile, w->profile);
        EXPECT_EQ(g->level, w->level);
        EXPECT_EQ(g->pixFmt, w->pixFmt);
        EXPECT_EQ(g->width, w->width);
        EXPECT_EQ(g->height, w->height);
        if (std::string(name) == "h264_aac") {
            // x264's SPS carries emulation prevention (its timing info):
            // the record is ffmpeg's byte for byte, those bytes kept
            const Bytes epb = {0, 0, 3};
            ASSERT_NE(std::search(w->extradata.begin(), w->extradata.end(), epb.begin(), epb.end()),
                      w->extradata.end());
            EXPECT_EQ(g->extradata, w->extradata);
        }
        const hmxtest::ProbeStream *wa = want.stream("audio"), *ga = got.stream("audio");
        if (wa) {
            ASSERT_TRUE(ga);
            EXPECT_EQ(ga->codecName, wa->codecName);
            EXPECT_EQ(ga->profile, wa->profile);
            EXPECT_EQ(ga->sampleRate, wa->sampleRate);
            EXPECT_EQ(ga->channels, wa->channels);
        }
    }
}

// The description the reader front gives of a file.
void ReadInfo(const std::string &path, HMXMediaInfo *info)
{
    HMXReaderParam param{};
    param.path = path.c_str();
    HMXReader *reader = nullptr;
    ASSERT_EQ(HMXReaderOpen(&reader, &param), 0);
    EXPECT_EQ(HMXReaderGetInfo(reader, info), 0);
    HMXReaderClose(reader);
}

TEST(Mp4Writer, TelemetryBoxesHoldTheTextFramesRecords)
{
    Recording rec = CameraRecording();
    std::string out = Scratch("telemetry.mp4");
    WriteResult result;
    ASSERT_EQ(WriteRecording(out, HMX_WRITER_MP4, rec, &result), "");
    ASSERT_EQ(result.closed, 0);
    Bytes file = hmxtest::ReadFileBytes(out);
    std::vector<const Frame *> text = rec.stream(HMX_MEDIA_TEXT, 0);
    ASSERT_EQ(text.size(), 30u);
    Box gpsr = FindBox(file, "GPSR"), sens = FindBox(file, "SENS"), aidd = FindBox(file, "AIDD");
    ASSERT_FALSE(gpsr.type.empty());
    ASSERT_FALSE(sens.type.empty());
    ASSERT_FALSE(aidd.type.empty());
    ASSERT_EQ(gpsr.size, 8 + 80 * text.size());
    ASSERT_EQ(sens.size, 8 + 12 * text.size());
    EXPECT_EQ(aidd.size, 12u);
    EXPECT_EQ(Be32(file, aidd.payload()), 0u);
    for (size_t k = 0; k < text.size(); k++) {
        SCOPED_TRACE("record " + std::to_string(k));
        size_t g = gpsr.payload() + 80 * k;
        EXPECT_EQ(Le32(file, g), uint32_t(k));
        EXPECT_EQ(Le32(file, g + 4), 72u);
        const Bytes &p = text[k]->bytes;
        EXPECT_EQ(Bytes(file.begin() + long(g + 8), file.begin() + long(g + 80)),
                  Bytes(p.begin() + 8, p.begin() + 80));
        size_t s = sens.payload() + 12 * k;
        EXPECT_EQ(Bytes(file.begin() + long(s), file.begin() + long(s + 12)),
                  Bytes(p.begin() + 80, p.begin() + 92));
    }
    // the boxes lie between mdat and moov
    std::vector<Box> top = TopBoxes(file);
    std::vector<std::string> types;
    for (const Box &b : top)
        types.push_back(b.type);
    auto mdat = std::find(types.begin(), types.end(), "mdat");
    ASSERT_NE(mdat, types.end());
    ASSERT_GE(types.end() - mdat, 5);
    EXPECT_EQ(std::vector<std::string>(mdat + 1, mdat + 5),
              (std::vector<std::string>{"GPSR", "SENS", "AIDD", "moov"}));
    // our reader finds the meta value where the box holds it
    HMXMediaInfo info{};
    ASSERT_NO_FATAL_FAILURE(ReadInfo(out, &info));
    EXPECT_EQ(info.metaOffset, aidd.payload());
    ExpectProbeClean(out);
}

// The frames of rec other than its first `keep` text frames.
Recording WithTextFrames(const Recording &rec, size_t keep)
{
    Recording out;
    out.info = rec.info;
    size_t text = 0;
    for (const Frame &f : rec.frames)
        if (f.media != HMX_MEDIA_TEXT || text++ < keep)
            out.frames.push_back(f);
    return out;
}

// A recording without text frames never carries another one's records; a
// telemetry camera's recording still has its meta value.
TEST(Mp4Writer, NoTextFrameNoTelemetryRecords)
{
    Recording first = CameraRecording();
    ASSERT_EQ(WriteRecording(Scratch("telemetry_first.mp4"), HMX_WRITER_MP4, first), "");
    struct Case {
        const char *name;
        bool textFrames;
        const char *software;
        bool metaValue;
    };
    for (const Case &c : {Case{"no_text_frame", false, "F1-test", true},
                          Case{"not_a_telemetry_camera", true, "X1-test", false}}) {
        SCOPED_TRACE(c.name);
        Recording rec = CameraRecording();
        std::snprintf(rec.info.software, sizeof(rec.info.software), "%s", c.software);
        if (!c.textFrames)
            rec = WithTextFrames(rec, 0);
        std::string out = Scratch(std::string(c.name) + ".mp4");
        ASSERT_EQ(WriteRecording(out, HMX_WRITER_MP4, rec), "");
        Bytes file = hmxtest::ReadFileBytes(out);
        EXPECT_TRUE(FindBox(file, "GPSR").type.empty());
        EXPECT_TRUE(FindBox(file, "SENS").type.empty());
        Box aidd = FindBox(file, "AIDD");
        EXPECT_EQ(aidd.type.empty(), !c.metaValue);
        if (c.metaValue) {
            EXPECT_EQ(aidd.size, 12u);
            EXPECT_EQ(Be32(file, aidd.payload()), 0u);
        }
        ExpectProbeClean(out);
    }
}

// A telemetry camera's recording can take a new meta value after close,
// whether text frames came or not: the update lands where the reader
// front reads it.
TEST(Mp4Writer, MetaValueIsUpdatedInPlaceWithOrWithoutTextFrames)
{
    for (size_t textFrames : {size_t(3), size_t(0)}) {
        SCOPED_TRACE(std::to_string(textFrames) + " text frames");
        Recording rec = WithTextFrames(CameraRecording(), textFrames);
        std::string out = Scratch("meta_" + std::to_string(textFrames) + ".mp4");
        ASSERT_EQ(WriteRecording(out, HMX_WRITER_MP4, rec), "");
        Bytes before = hmxtest::ReadFileBytes(out);
        ASSERT_EQ(HMXUtil_MetaDataUpdate(out.c_str(), 0, 0x0102A5C3u), 1);
        Bytes after = hmxtest::ReadFileBytes(out);
        ASSERT_EQ(after.size(), before.size());
        Box aidd = FindBox(after, "AIDD");
        ASSERT_FALSE(aidd.type.empty());
        EXPECT_EQ(Be32(after, aidd.payload()), 0x0102A5C3u);
        for (size_t i = 0; i < after.size(); i++)
            if (i < aidd.payload() || i >= aidd.payload() + 4)
                ASSERT_EQ(after[i], before[i]) << "byte " << i;
        HMXMediaInfo info{};
        ASSERT_NO_FATAL_FAILURE(ReadInfo(out, &info));
        EXPECT_EQ(info.metaValue, 0x0102A5C3u);
        EXPECT_EQ(info.metaOffset, aidd.payload());
        EXPECT_EQ(info.text[0].frameCount, textFrames);
        ExpectProbeClean(out);
    }
}

} // namespace

namespace {

// H.264 without any parameter set, neither given nor in the frames: no
// sample entry can be made. Close says so, and the file keeps its
// recovery layout instead of claiming to be whole.
TEST(Mp4Writer, UndescribableStreamFailsTheCloseAndStaysRecoverable)
{
    Recording rec;
    rec.info.videoCount = 1;
    HMXVideoStreamInfo &v = rec.info.video[0];
    v.codec = HMX_MKTAG('H', '2', '6', '4');
    v.width = 64;
    v.height = 64;
    v.frameRate = 30000;
    for (int k = 0; k < 5; k++) {
        Frame f;
        f.cts = uint64_t(k) * 33;
        f.dur = 33;
        f.bytes = {0, 0, 0, 1};
        Bytes u = Unit(0x65, 40, k);
        f.bytes.insert(f.bytes.end(), u.begin(), u.end());
        rec.frames.push_back(f);
    }
    std::string out = Scratch("undescribable.mp4");
    WriteResult result;
    ASSERT_EQ(WriteRecording(out, HMX_WRITER_MP4, rec, &result), "");
    EXPECT_EQ(result.written, rec.frames.size());
    EXPECT_LT(result.closed, 0);
    Bytes file = hmxtest::ReadFileBytes(out);
    EXPECT_EQ(Be32(file, 0), 0u);
    RecoveryScan scan = WalkRecovery(file);
    EXPECT_EQ(scan.error, "");
    EXPECT_EQ(scan.records.size(), rec.frames.size());
}

} // namespace

namespace {

// The camera's spherical descriptions: kind 1 as the private "nt3d" and
// "nv3d" with its three "circ" values (our reader takes them back), kind
// 7 as the published "st3d" and "sv3d" with "equi" (ffprobe reads it).
TEST(Mp4Writer, SphericalDescriptionsOfTheVideo)
{
    Recording src = SourceRecording("h264_aac");
    ASSERT_EQ(src.info.videoCount, 1u);
    for (uint32_t kind : {1u, 7u}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        Recording rec = src;
        HMXVideoProjection &p = rec.info.video[0].projection;
        p.kind = kind;
        p.circ1 = 1111;
        p.circ2 = 2222;
        p.circ3 = 3333;
        std::string out = Scratch("spherical" + std::to_string(kind) + ".mp4");
        ASSERT_EQ(WriteRecording(out, HMX_WRITER_MP4, rec), "");
        Bytes file = hmxtest::ReadFileBytes(out);
        std::string entry = "moov/trak/mdia/minf/stbl/stsd/avc1/";
        EXPECT_FALSE(FindBox(file, entry + (kind == 1 ? "nt3d" : "st3d")).type.empty());
        Box sv3d = FindBox(file, entry + (kind == 1 ? "nv3d" : "sv3d"));
        ASSERT_FALSE(sv3d.type.empty());
        HMXReaderParam param{};
        param.path = out.c_str();
        HMXReader *reader = nullptr;
        ASSERT_EQ(HMXReaderOpen(&reader, &param), 0);
        HMXMediaInfo info{};
        EXPECT_EQ(HMXReaderGetInfo(reader, &info), 0);
        HMXReaderClose(reader);
        // the record is packed: its fields are copied out before comparing
        const HMXVideoProjection &back = info.video[0].projection;
        if (kind == 1) {
            std::vector<uint32_t> got = {back.present, back.kind, back.circ1, back.circ2,
                                         back.circ3};
            EXPECT_EQ(got, (std::vector<uint32_t>{1, 1, 1111, 2222, 3333}));
        } else {
            auto r = hmxtest::RunCommand({"ffprobe", "-v", "error", "-show_streams", out});
            EXPECT_NE(r.out.find("projection=equirectangular"), std::string::npos) << r.out;
        }
        ExpectProbeClean(out);
    }
}

} // namespace
