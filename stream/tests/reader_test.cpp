// The reader front over both containers: recognition by the first bytes,
// every frame through HMXReaderOpen/GetInfo/ReadFrame against ffprobe, the
// defaults it completes, the read window, time deltas and the forwarding
// of seeks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MediaTools.h"
#include "avi_fixture.h"
#include "hmx_core.h"
#include "hmx_reader.h"
#include "mp4_fixtures.h"
#include "mp4_test_files.h"

namespace {

using avitest::Bytes;

// An opened reader together with the path text it was given. param.path points into the path
// member, so the string has to live as long as the reader. The reader pointer starts null, which
// lets the destructor call HMXReaderClose even when open failed, since closing null is accepted.
struct Front {
    HMXReader *reader = nullptr;
    HMXReaderParam param{};
    HMXMediaInfo info{};
    std::string path;
    // Returns the result of the step that failed, or 0. With describe false it stops after
    // HMXReaderOpen and leaves info zeroed, which a test needs to read a frame before
    // HMXReaderGetInfo has run.
    int32_t open(const std::string &p, bool describe = true)
    {
        path = p;
        param.path = path.c_str();
        int32_t r = HMXReaderOpen(&reader, &param);
        if (r < 0 || !describe)
            return r;
        return HMXReaderGetInfo(reader, &info);
    }
    // The returned function captures this, so it may be used only while this Front is alive.
    avitest::ReadFn fn()
    {
        return [this](HMXMediaFrame *f) { return HMXReaderReadFrame(reader, f); };
    }
    // Reading goes on from where the stream stands, so two calls in a row give successive frames
    // and not the same ones. The last entry may be the failed read that ended the run: its ret
    // then holds a code such as HMX_ERR_EOD, so callers check ret.
    std::vector<avitest::Frame> all(uint32_t media, uint32_t index, size_t max = 1000000)
    {
        return avitest::ReadAll(fn(), media, index, 4096, 0, max);
    }
    avitest::Frame next(uint32_t media, uint32_t index = 0) { return all(media, index, 1)[0]; }
    ~Front() { HMXReaderClose(reader); }
};

// The AVI recordings are made once and shared by the tests of the suite. A test that needs damaged
// or renamed bytes therefore edits its own copy and writes it to a new file.
class ReaderFront : public ::testing::Test {
protected:
    static hmxtest::ScratchDir *dir;
    static std::map<std::string, avitest::Fixture> *avi;

    static void SetUpTestSuite()
    {
        dir = new hmxtest::ScratchDir("reader");
        avi = new std::map<std::string, avitest::Fixture>();
        // MakeNamed returns an empty string on success, so a failure prints its text beside the
        // fixture's name. A name missing from this list cannot be used with file().
        for (const char *name : {"h264_mp3", "h264_pcm", "h265", "three_video", "text", "long"}) {
            avitest::Fixture f;
            ASSERT_EQ(avitest::MakeNamed(&f, *dir, name), "") << name;
            (*avi)[name] = f;
        }
    }
    static void TearDownTestSuite()
    {
        delete avi;
        delete dir;
    }
    // at() throws for an unknown name, where operator[] would quietly add an empty fixture.
    static const avitest::Fixture &file(const std::string &name) { return avi->at(name); }
};

hmxtest::ScratchDir *ReaderFront::dir = nullptr;
std::map<std::string, avitest::Fixture> *ReaderFront::avi = nullptr;

// ffprobe's streams of a media in file order: the camera's MP4 text
// tracks are data streams to it, an AVI text stream a subtitle stream.
std::vector<const hmxtest::ProbeStream *> streams_of(const hmxtest::ProbeInfo &p, uint32_t media)
{
    // The result points into p.streams, so p must outlive it. A stream's place in the result is
    // the index the reader uses, while its own index member is ffprobe's number in the file.
    std::vector<const hmxtest::ProbeStream *> out;
    for (const auto &s : p.streams) {
        bool match = media == 1 ? s.codecType == "video"
                     : media == 2 ? s.codecType == "audio"
                                  : s.codecType == "data" || s.codecType == "subtitle";
        if (match)
            out.push_back(&s);
    }
    return out;
}

// MP4 frames: decode order, times from the track's first decode time,
// length-prefixed video as start codes.
void expect_mp4_frames(const std::vector<avitest::Frame> &frames, const hmxtest::ProbeInfo &probe,
                       const hmxtest::ProbeStream &s, const Bytes &file, bool nal)
{
    auto packets = probe.packetsOf(s.index);
    // Sorting by decode time gives the order in which the reader delivers, and makes packets[0]
    // the origin of the times compared below.
    std::sort(packets.begin(), packets.end(),
              [](const hmxtest::ProbePacket &a, const hmxtest::ProbePacket &b) { return a.dts < b.dts; });
    // The frames also hold the closing end-of-data entry, so there may be more of them than
    // packets. This check also keeps frames[i] in range. A failed ASSERT leaves only this helper,
    // and the caller goes on to its next stream.
    ASSERT_GE(frames.size(), packets.size());
    for (size_t i = 0; i < packets.size(); i++) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const auto &p = packets[i];
        // The expected bytes are cut from the file itself at the position and size ffprobe
        // reports.
        Bytes stored(file.begin() + p.pos, file.begin() + p.pos + p.size);
        Bytes want = nal ? mp4test::ToStartCodes(stored) : stored;
        ASSERT_EQ(frames[i].ret, 0);
        ASSERT_EQ(frames[i].data, want);
        // Times count from the first decode time, which may be negative. With a time base of
        // 1/1024, a first dts of -1024 and a packet at -512 differ by 512 ticks, so the frame is
        // expected at 500 ms.
        ASSERT_EQ(int64_t(frames[i].cts), hmxtest::ToMs(p.dts - packets[0].dts, s.timeBase));
        // The key field is 1 for a key frame and 2 for any other, so 0 would fail here.
        ASSERT_EQ(frames[i].key, p.key ? 1u : 2u);
    }
}

// Every stream of both containers through the front, and the front's
// completion of the description.
TEST_F(ReaderFront, EveryFrameOfBothContainersMatchesFfprobe)
{
    struct Case {
        std::string path;
        hmxtest::ProbeInfo probe;
        bool isAvi;
    };
    std::vector<Case> cases;
    for (const char *name : {"h264_mp3", "h264_pcm", "h265", "three_video", "text"})
        cases.push_back({file(name).path, file(name).probe, true});
    for (const char *name : {"moov_end", "faststart", "frag", "hvc1", "camera", "text_camera"}) {
        std::string p = mp4test::Fixture(name);
        cases.push_back({p, mp4test::ProbeOf(p), false});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        Bytes bytes = hmxtest::ReadFileBytes(c.path);
        Front f;
        ASSERT_EQ(f.open(c.path), 0);
        // Opening by path also fills param.size with the file's size.
        EXPECT_EQ(f.param.size, bytes.size());
        EXPECT_EQ(f.info.container, c.isAvi ? 0u : 1u);
        EXPECT_EQ(f.info.timescale, 1000u);
        // Indexed by media number: 1 video, 2 audio, 3 text. Slot 0 is a filler.
        uint32_t counts[4] = {0, f.info.videoCount, f.info.audioCount, f.info.textCount};
        for (uint32_t media = 1; media <= 3; media++) {
            auto probed = streams_of(c.probe, media);
            // The counts must agree before probed[i] is used below, hence ASSERT.
            ASSERT_EQ(counts[media], probed.size()) << "media " << media;
            for (uint32_t i = 0; i < counts[media]; i++) {
                SCOPED_TRACE("media " + std::to_string(media) + " stream " + std::to_string(i));
                // The description holds arrays for video and text but a single audio entry, so
                // audio takes its values from there whatever i is.
                uint32_t duration = media == 1 ? f.info.video[i].duration
                                    : media == 2 ? f.info.audio.duration
                                                 : f.info.text[i].duration;
                uint32_t maxFrame = media == 1 ? f.info.video[i].maxFrameSize
                                    : media == 2 ? f.info.audio.maxFrameSize
                                                 : f.info.text[i].maxFrameSize;
                EXPECT_GT(duration, 0u);
                EXPECT_GT(maxFrame, 0u);
                // The streams are drained one after another through the same reader. Each has its
                // own position: reading one to its end must leave the next at its first frame.
                auto frames = f.all(media, i);
                if (c.isAvi) {
                    avitest::ExpectFramesMatch(frames, c.probe.packetsOf(probed[i]->index),
                                               probed[i]->timeBase, bytes,
                                               avitest::AviMatch(bytes, probed[i]->index, media));
                } else {
                    // Only video is stored as length-prefixed units; audio and text are compared
                    // as they stand in the file.
                    bool nal = media == 1;
                    expect_mp4_frames(frames, c.probe, *probed[i], bytes, nal);
                    EXPECT_EQ(frames.back().ret, HMX_ERR_EOD);
                }
            }
        }
    }
}

TEST_F(ReaderFront, RecognisesTheContainerByItsFirstBytes)
{
    std::string mp4 = mp4test::Fixture("moov_end");
    Bytes mp4Bytes = hmxtest::ReadFileBytes(mp4);
    Bytes aviBytes = file("h264_mp3").bytes;
    // The edits follow the headers. A RIFF file has its form type at byte 8, after the tag and the
    // size, while an MP4 box has its type at byte 4, after the size.
    struct Case {
        const char *name;
        Bytes bytes;
        int32_t result;
        uint32_t container;
    } cases[] = {
        {"AVI", aviBytes, 0, 0},
        {"RIFF AVIX", [&] { Bytes b = aviBytes; avitest::PutTag(b, 8, "AVIX"); return b; }(), 0, 0},
        {"RIFF WAVE", [&] { Bytes b = aviBytes; avitest::PutTag(b, 8, "WAVE"); return b; }(), HMX_ERR_FORMAT, 0},
        {"MP4", mp4Bytes, 0, 1},
        // a file whose first box is an mdat (here the ftyp renamed, so that
        // every offset stays right)
        {"mdat first", [&] { Bytes b = mp4Bytes; avitest::PutTag(b, 4, "mdat"); return b; }(), 0, 1},
        {"three bytes", {'R', 'I', 'F'}, HMX_ERR_FORMAT, 0},
        {"text file", avitest::Bytes(5000, 'a'), HMX_ERR_FORMAT, 0},
        {"empty file", {}, HMX_ERR_READ, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases write to one path in turn, so a reader that opened is closed before the next
        // round replaces the file.
        std::string path = dir->file("probe.bin");
        ASSERT_TRUE(hmxtest::WriteFileBytes(path, c.bytes));
        // Starts as a non-null marker that is never followed, so finding null after a failure
        // proves that HMXReaderOpen cleared it.
        HMXReader *r = reinterpret_cast<HMXReader *>(0x1);
        HMXReaderParam p{};
        p.path = path.c_str();
        int32_t ret = HMXReaderOpen(&r, &p);
        EXPECT_EQ(ret, c.result);
        if (ret < 0) {
            EXPECT_EQ(r, nullptr) << "nothing handed out on failure";
            continue;
        }
        HMXMediaInfo info{};
        EXPECT_EQ(HMXReaderGetInfo(r, &info), 0);
        EXPECT_EQ(info.container, c.container);
        HMXReaderClose(r);
    }
    HMXReader *r = nullptr;
    HMXReaderParam none{};
    // With neither path nor source set the open must fail. Only the sign is checked, as for the
    // path that does not exist.
    EXPECT_LT(HMXReaderOpen(&r, &none), 0);
    none.path = "/nonexistent/file.avi";
    EXPECT_LT(HMXReaderOpen(&r, &none), 0);
    // a source, when given, is opened instead of the path; size is left alone
    HMXReaderParam src{};
    // The path leads nowhere, so the open can succeed only by using source.
    src.path = "/nonexistent/file.avi";
    src.source = file("h264_mp3").path.c_str();
    ASSERT_EQ(HMXReaderOpen(&r, &src), 0);
    EXPECT_EQ(src.size, 0u);
    HMXReaderClose(r);
    HMXReaderClose(nullptr);
}

TEST_F(ReaderFront, MediaTheRecordingLacksOrDoesNotExist)
{
    for (std::string path : {file("h264_mp3").path, mp4test::Fixture("video_only")}) {
        SCOPED_TRACE(path);
        Front f;
        ASSERT_EQ(f.open(path, false), 0);
        uint8_t buf[64];
        HMXMediaFrame fr{};
        fr.buffer = buf;
        fr.bufferSize = sizeof(buf);
        fr.media = 1;
        // The file has video, yet the read fails: HMXReaderGetInfo has to run before frames can be
        // read.
        EXPECT_EQ(HMXReaderReadFrame(f.reader, &fr), HMX_ERR_FAIL) << "before the description";
        ASSERT_EQ(HMXReaderGetInfo(f.reader, &f.info), 0);
        fr.media = 3;
        EXPECT_EQ(HMXReaderReadFrame(f.reader, &fr), HMX_ERR_FAIL) << "no text stream";
        fr.media = 7;
        // A media number that does not exist counts as success and leaves the frame alone, unlike
        // a known media the file lacks. The 99 is there to show that cts was not written.
        fr.cts = 99;
        EXPECT_EQ(HMXReaderReadFrame(f.reader, &fr), 0);
        EXPECT_EQ(fr.cts, 99u);
        EXPECT_EQ(fr.size, 0u);
        fr.media = 2;
        EXPECT_EQ(ReaderReadThumb(f.reader, &fr), 0) << "thumbnails are video only";
        EXPECT_TRUE(HMXReaderChangeTrack(f.reader, 0, 4)) << "nothing to do";
        // Filled with 7 so that the 0 expected in the third word must have been written by the
        // call.
        uint32_t status[5] = {7, 7, 7, 7, 7};
        EXPECT_TRUE(HMXReaderGetStatus(f.reader, status));
        EXPECT_EQ(status[0], 100u);
        EXPECT_EQ(status[1], 100u);
        EXPECT_EQ(status[2], 0u);
        EXPECT_EQ(HMXReaderSetStatus(f.reader, 1), 0);
        EXPECT_EQ(HMXReaderOpenSubtitle(), 0);
    }
}

TEST_F(ReaderFront, InfoFileDescribesWithoutTheDefaults)
{
    for (std::string path : {file("text").path, mp4test::Fixture("text_camera")}) {
        SCOPED_TRACE(path);
        HMXReaderParam p{};
        p.path = path.c_str();
        HMXMediaInfo plain{};
        // This call takes only the parameters and the description, so there is no reader to close
        // afterwards.
        ASSERT_EQ(HMXReaderGetInfoFile(&p, &plain), 0);
        EXPECT_EQ(plain.timescale, 0u);
        if (plain.container == 0) {
            EXPECT_EQ(plain.text[0].duration, 0u) << "the AVI reader leaves it to the front";
        }
        EXPECT_EQ(p.size, 0u) << "the parameters are not written";
        Front f;
        ASSERT_EQ(f.open(path), 0);
        EXPECT_EQ(f.info.timescale, 1000u);
        EXPECT_EQ(f.info.videoCount, plain.videoCount);
        EXPECT_EQ(f.info.textCount, plain.textCount);
        EXPECT_EQ(f.info.text[0].frameCount, plain.text[0].frameCount);
        // The front fills only what the container left at 0. A text stream without a duration gets
        // that of the whole file, and a largest frame of 0 becomes 1024, while a value such as 300
        // stays 300.
        EXPECT_EQ(f.info.text[0].duration,
                  plain.text[0].duration ? plain.text[0].duration : f.info.duration);
        EXPECT_EQ(f.info.text[0].maxFrameSize, plain.text[0].maxFrameSize ? plain.text[0].maxFrameSize : 1024u);
    }
    HMXReaderParam wave{};
    std::string path = dir->file("wave.bin");
    Bytes b = file("h264_mp3").bytes;
    avitest::PutTag(b, 8, "WAVE");
    ASSERT_TRUE(hmxtest::WriteFileBytes(path, b));
    wave.path = path.c_str();
    HMXMediaInfo info{};
    // The one-call form recognises containers by the same rule, so the WAVE form type is refused
    // here too.
    EXPECT_EQ(HMXReaderGetInfoFile(&wave, &info), HMX_ERR_FORMAT);
}

// The window holds seeks inside it and ends reading at its stop: the first
// frame past the stop is delivered with the end code, after it nothing.
TEST_F(ReaderFront, ReadWindowBoundsSeeksAndFrames)
{
    struct Case {
        std::string path;
        uint32_t start, stop;
    } cases[] = {
        {file("long").path, 1000, 5000},
        {mp4test::Fixture("moov_end"), 500, 1500},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        Front f;
        ASSERT_EQ(f.open(c.path), 0);
        EXPECT_TRUE(HMXReaderSetSkip(f.reader, c.start, c.stop, 1, 0));
        // Half the start lies before the window: for a start of 1000 the seek asks for 500 and
        // must land at 900 or later. The 100 ms of slack allows for frames that do not fall
        // exactly on the start.
        uint32_t t = c.start / 2;
        EXPECT_TRUE(HMXReaderSeekByTime(f.reader, &t, 0));
        EXPECT_GE(t, c.start - 100) << "sought from the window's start";
        avitest::Frame first = f.next(1);
        ASSERT_EQ(first.ret, 0);
        EXPECT_GE(first.cts + 100, c.start);
        t = c.stop + 1000;
        // The refused seek must not stop the reading below, which still has to yield frames inside
        // the window.
        EXPECT_FALSE(HMXReaderSeekByTime(f.reader, &t, 0)) << "beyond the stop";
        auto frames = f.all(1, 0);
        // One frame inside the window and one past it are the least that give the checks below
        // something to test.
        ASSERT_GE(frames.size(), 2u);
        const avitest::Frame &past = frames.back();
        EXPECT_EQ(past.ret, HMX_ERR_EOD);
        EXPECT_GT(past.cts, c.stop);
        EXPECT_GT(past.size, 0u) << "the frame past the stop is still read";
        // The last entry is left out because it is the frame past the stop.
        for (size_t i = 0; i + 1 < frames.size(); i++)
            EXPECT_LE(frames[i].cts, c.stop);
        uint8_t buf[16];
        HMXMediaFrame fr{};
        fr.buffer = buf;
        fr.bufferSize = sizeof(buf);
        fr.media = 1;
        // The end lasts across calls. Sixteen bytes of buffer are enough because no frame data is
        // expected.
        EXPECT_EQ(HMXReaderReadFrame(f.reader, &fr), HMX_ERR_EOD);
        EXPECT_EQ(fr.size, 0u) << "nothing read once past the stop";
        // without the window the reader goes on
        EXPECT_TRUE(HMXReaderSetSkip(f.reader, 0, 0, 0, 0));
        // Reaching the stop is not final: once the window is off, the next frame reads normally.
        EXPECT_EQ(f.next(1).ret, 0);
    }
}

TEST_F(ReaderFront, TimeDeltasMoveOneMediaOnly)
{
    for (std::string path : {file("h264_mp3").path, mp4test::Fixture("moov_end")}) {
        SCOPED_TRACE(path);
        // Both readers advance in step, one call each, so every comparison is between the same
        // frame with and without the delta.
        Front plain, moved;
        ASSERT_EQ(plain.open(path), 0);
        ASSERT_EQ(moved.open(path), 0);
        // Deltas add up: two calls with 200 move the video by 400 ms. Audio must stay where it
        // was.
        EXPECT_TRUE(HMXReaderSetTimeDelta(moved.reader, 200, 1));
        EXPECT_TRUE(HMXReaderSetTimeDelta(moved.reader, 200, 1));
        EXPECT_TRUE(HMXReaderSetTimeDelta(moved.reader, 500, 9)) << "other media ignored";
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(moved.next(1).cts, plain.next(1).cts + 400);
            EXPECT_EQ(moved.next(2).cts, plain.next(2).cts);
        }
        // A delta of 0 does not add nothing; it clears the sum, and the times agree again.
        EXPECT_TRUE(HMXReaderSetTimeDelta(moved.reader, 0, 1));
        EXPECT_EQ(moved.next(1).cts, plain.next(1).cts);
        // a negative delta does not wrap below 0
        EXPECT_TRUE(HMXReaderSetTimeDelta(moved.reader, -100000, 1));
        // For a frame at 160 ms the sum would be -99840, which has to come out as 0.
        EXPECT_EQ(moved.next(1).cts, 0u);
    }
}

TEST_F(ReaderFront, SeeksAreForwardedToTheContainer)
{
    for (std::string path : {file("long").path, mp4test::Fixture("moov_end")}) {
        SCOPED_TRACE(path);
        Front f;
        ASSERT_EQ(f.open(path), 0);
        // t goes in as the wanted time and comes back as the time reached, which the next frame
        // must carry. The key frame seek lands at or before 1000, the seek by media at or after
        // it.
        uint32_t t = 1000;
        ASSERT_TRUE(HMXReaderSeekByKeyFrame(f.reader, &t, 0));
        avitest::Frame key = f.next(1);
        EXPECT_EQ(key.cts, t);
        EXPECT_EQ(key.key, 1u);
        EXPECT_LE(t, 1000u);
        t = 1000;
        ASSERT_TRUE(HMXReaderSeekByMedia(f.reader, &t, 1));
        EXPECT_EQ(f.next(1).cts, t);
        EXPECT_GE(t, 1000u);
        t = 0;
        // HMXReaderStart returns 0 or an error code, whereas the seeks return true or false.
        EXPECT_EQ(HMXReaderStart(f.reader, &t), 0);
        t = 1000;
        EXPECT_EQ(HMXReaderStart(f.reader, &t), 0);
        EXPECT_EQ(f.next(1).cts, t);
        t = 60000;
        EXPECT_EQ(HMXReaderStart(f.reader, &t), HMX_ERR_FAIL) << "no position there";
    }
    Front avi;
    ASSERT_EQ(avi.open(file("h264_mp3").path), 0);
    uint32_t t = 500;
    // A seek the container does not offer comes back as false.
    EXPECT_FALSE(HMXReaderSeekBySubtitle(avi.reader, &t, 0)) << "the AVI reader has none";
}

TEST_F(ReaderFront, TrackChangeUsesThatMediasPosition)
{
    for (std::string path : {file("three_video").path, mp4test::Fixture("camera")}) {
        SCOPED_TRACE(path);
        Front f;
        ASSERT_EQ(f.open(path), 0);
        ASSERT_EQ(f.info.videoCount, 3u);
        uint32_t t = 1000;
        ASSERT_TRUE(HMXReaderSeekByKeyFrame(f.reader, &t, 0));
        // The comparison is with the time reached, not the 1000 asked for. If the first video
        // landed on 960, the second must resume on a key frame at 960 or earlier, and one at 1000
        // would fail.
        uint32_t landed = t;
        EXPECT_TRUE(HMXReaderChangeTrack(f.reader, 1, 1));
        avitest::Frame fr = f.next(1, 1);
        ASSERT_EQ(fr.ret, 0);
        EXPECT_LE(fr.cts, landed) << "sought to the key frame at or before the video position";
        EXPECT_EQ(fr.key, 1u);
    }
}

} // namespace
