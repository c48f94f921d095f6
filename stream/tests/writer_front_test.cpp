// The writer front: bad parameters and unwritable paths, the caller's
// limits, a volume that fills up (the file written before the refusal is
// closed whole and reads back), and write failures under the writers
// (reported by the write or by close, never taken for success).
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "hmx_core.h"
#include "hmx_stream_buf.h"
#include "writer_fixture.h"
#include "writer_walk.h"

using namespace writertest;

namespace {

const uint32_t kFormats[] = {HMX_WRITER_AVI, HMX_WRITER_MP4};

// The video alone loops without a seam, and leaves room for another
// thread's stream.
void DropAudio(Recording *rec)
{
    rec->info.audioCount = 0;
    rec->frames.erase(std::remove_if(rec->frames.begin(), rec->frames.end(),
                                     [](const Frame &f) { return f.media == HMX_MEDIA_AUDIO; }),
                      rec->frames.end());
}

// Bytes that no writer would produce, to tell a file apart from another.
Bytes Pattern(size_t size)
{
    Bytes out(size);
    for (size_t i = 0; i < size; i++)
        out[i] = uint8_t(i * 131 + (i >> 12));
    return out;
}

const char *Ext(uint32_t format)
{
    return format == HMX_WRITER_MP4 ? ".mp4" : ".avi";
}

TEST(WriterFront, BadParametersAreRefused)
{
    HMXWriter *w = reinterpret_cast<HMXWriter *>(1);
    HMXWriterParam param{};
    EXPECT_LT(HMXWriterOpen(nullptr, &param), 0);
    EXPECT_LT(HMXWriterOpen(&w, nullptr), 0);
    EXPECT_LT(HMXWriterOpen(&w, &param), 0); // neither path nor target
    EXPECT_EQ(w, nullptr);
    EXPECT_LT(HMXWriterSetInfo(nullptr, nullptr, 0), 0);
    HMXMediaFrame frame{};
    frame.size = 10;
    EXPECT_LT(HMXWriterWrite(nullptr, &frame), 0);
    EXPECT_EQ(frame.size, 0u);
    EXPECT_EQ(HMXWriterGetSize(nullptr), 0u);
    EXPECT_EQ(HMXWriterGetFilePath(nullptr), nullptr);
    HMXWriterSetSync(nullptr, 1);
    EXPECT_EQ(HMXWriterClose(nullptr), 0);
}

// A format no writer has must not empty a file that is already there.
TEST(WriterFront, UnknownFormatLeavesAnExistingFileAlone)
{
    std::string path = Scratch("keep.bin");
    Bytes old = {1, 2, 3, 4, 5};
    ASSERT_TRUE(hmxtest::WriteFileBytes(path, old));
    Session s;
    EXPECT_EQ(s.open(path, 2), HMX_ERR_FORMAT);
    EXPECT_EQ(hmxtest::ReadFileBytes(path), old);
}

TEST(WriterFront, UnwritablePathsFailTheOpen)
{
    std::string dir = Scratch("a_folder");
    std::filesystem::create_directories(dir);
    for (uint32_t format : kFormats) {
        for (const std::string &path : {Scratch("no/such/folder/f") + Ext(format), dir}) {
            SCOPED_TRACE(path);
            Session s;
            EXPECT_LT(s.open(path, format), 0);
            EXPECT_EQ(s.get(), nullptr);
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

TEST(WriterFront, CallsOutOfOrderAreRefused)
{
    for (uint32_t format : kFormats) {
        SCOPED_TRACE(format);
        std::string path = Scratch(std::string("order") + Ext(format));
        Session s;
        ASSERT_EQ(s.open(path, format), 0);
        EXPECT_STREQ(HMXWriterGetFilePath(s.get()), path.c_str());
        // a frame before the description has no stream to go to
        EXPECT_LT(s.write(HMX_MEDIA_TEXT, 0, 0, 100, Bytes(92, 1)), 0);
        HMXMediaInfo info{};
        info.textCount = 1;
        info.text[0].fourcc = HMX_MKTAG('G', 'P', 'S', ' ');
        info.text[0].frameRate = 10000;
        ASSERT_EQ(s.setInfo(info), 0);
        EXPECT_LT(s.setInfo(info), 0); // once only
        // a size without bytes
        HMXMediaFrame frame{};
        frame.media = HMX_MEDIA_TEXT;
        frame.size = 10;
        EXPECT_LT(HMXWriterWrite(s.get(), &frame), 0);
        EXPECT_EQ(frame.size, 0u);
        EXPECT_EQ(s.write(HMX_MEDIA_VIDEO, 0, 0, 33, Bytes(10, 1)), -1);
        EXPECT_EQ(s.write(HMX_MEDIA_TEXT, 0, 0, 100, Bytes(92, 1)), 0);
        EXPECT_EQ(s.close(), 0);
    }
}

struct LimitCase {
    const char *name;
    HMXWriterParam param;
    // frames: media, cts, dur, and whether the front takes it
    struct Step {
        uint32_t media;
        uint64_t cts;
        uint32_t dur;
        bool taken;
    };
    std::vector<Step> steps;
};

HMXWriterParam DurationLimit(uint32_t ms)
{
    HMXWriterParam p{};
    p.durationLimit = ms;
    return p;
}

HMXWriterParam FrameLimit(uint32_t n)
{
    HMXWriterParam p{};
    p.videoFrameLimit = n;
    return p;
}

// A limit of n lets video frame n + 1 through and refuses n + 2 and later;
// text goes on.
std::vector<LimitCase::Step> FrameLimitSteps(uint32_t n)
{
    std::vector<LimitCase::Step> steps;
    uint64_t t = 0;
    for (uint32_t k = 1; k <= n + 3; k++, t += 33) {
        steps.push_back({HMX_MEDIA_VIDEO, t, 33, k <= n + 1});
        if (k % 3 == 1)
            steps.push_back({HMX_MEDIA_TEXT, t, 33, true});
    }
    return steps;
}

const LimitCase kLimits[] = {
    {"duration_60000",
     DurationLimit(60000),
     {{HMX_MEDIA_VIDEO, 0, 33, true},
      {HMX_MEDIA_VIDEO, 60067, 33, true}, // ends at 60100
      {HMX_MEDIA_VIDEO, 60068, 33, false}, // ends at 60101
      {HMX_MEDIA_TEXT, 60001, 100, false}}},
    {"video_frames_3", FrameLimit(3), FrameLimitSteps(3)},
    {"video_frames_100", FrameLimit(100), FrameLimitSteps(100)},
};

void PrintTo(const LimitCase &c, std::ostream *os)
{
    *os << c.name;
}

class WriterLimits : public ::testing::TestWithParam<LimitCase> {};

HMXMediaInfo VideoAndText()
{
    HMXMediaInfo info{};
    info.videoCount = 1;
    info.video[0].codec = HMX_MKTAG('M', 'J', 'P', 'G');
    info.video[0].width = 64;
    info.video[0].height = 64;
    info.video[0].frameRate = 30000;
    info.textCount = 1;
    info.text[0].fourcc = HMX_MKTAG('G', 'P', 'S', ' ');
    info.text[0].frameRate = 10000;
    return info;
}

TEST_P(WriterLimits, FramesPastALimitAreRefused)
{
    const LimitCase &c = GetParam();
    for (uint32_t format : kFormats) {
        SCOPED_TRACE(format);
        Session s;
        ASSERT_EQ(s.open(Scratch(std::string("limit_") + c.name + Ext(format)), format, c.param),
                  0);
        ASSERT_EQ(s.setInfo(VideoAndText()), 0);
        for (size_t i = 0; i < c.steps.size(); i++) {
            SCOPED_TRACE("step " + std::to_string(i));
            const LimitCase::Step &st = c.steps[i];
            int32_t r = s.write(st.media, 0, st.cts, st.dur, Bytes(92, uint8_t(i)));
            EXPECT_EQ(r, st.taken ? 0 : HMX_ERR_WRITE);
        }
        EXPECT_EQ(s.close(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WriterLimits, ::testing::ValuesIn(kLimits),
                         [](const ::testing::TestParamInfo<LimitCase> &i) {
                             return std::string(i.param.name);
                         });

// A size limit refuses the frame that would take the closed file past it;
// what the writer estimated is what the file became.
TEST(WriterFront, SizeLimitHoldsForTheClosedFile)
{
    Recording rec = SourceRecording("h264_aac");
    ASSERT_FALSE(rec.frames.empty());
    for (uint32_t format : kFormats) {
        SCOPED_TRACE(format);
        std::string out = Scratch(std::string("sizelimit") + Ext(format));
        HMXWriterParam param{};
        param.sizeLimit = 100000;
        WriteResult result;
        ASSERT_EQ(WriteRecording(out, format, rec, &result, param), "");
        EXPECT_EQ(result.firstFailure, HMX_ERR_WRITE);
        EXPECT_GT(result.written, 10u);
        EXPECT_EQ(result.closed, 0);
        uint64_t size = std::filesystem::file_size(out);
        EXPECT_LE(size, 100000u);
        EXPECT_GT(size, 80000u);
        ExpectProbeClean(out);
        ExpectReadBack(out, Prefix(rec, result.written), format == HMX_WRITER_MP4 ? 0 : 1);
    }
}

// Video from one thread, telemetry from another, through one handle: the
// front serialises them, and every frame of both is in the file.
TEST(WriterFront, TwoThreadsWriteThroughOneHandle)
{
    Recording rec = SourceRecording("h264_aac");
    ASSERT_FALSE(rec.frames.empty());
    DropAudio(&rec);
    AddTextStream(&rec, 30, 96, HMX_MKTAG('G', 'P', 'S', ' '));
    for (uint32_t format : kFormats) {
        SCOPED_TRACE(format);
        std::string out = Scratch(std::string("threads") + Ext(format));
        Session s;
        ASSERT_EQ(s.open(out, format), 0);
        ASSERT_EQ(s.setInfo(rec.info), 0);
        auto writeAll = [&](uint32_t media, int *failures) {
            for (const Frame *f : rec.stream(media, 0))
                if (s.write(*f) != 0)
                    ++*failures;
        };
        int videoFailures = 0, textFailures = 0;
        std::thread video(writeAll, HMX_MEDIA_VIDEO, &videoFailures);
        std::thread text(writeAll, HMX_MEDIA_TEXT, &textFailures);
        video.join();
        text.join();
        EXPECT_EQ(videoFailures, 0);
        EXPECT_EQ(textFailures, 0);
        ASSERT_EQ(s.close(), 0);
        ExpectProbeClean(out);
        ExpectReadBack(out, rec, format == HMX_WRITER_MP4 ? 0 : 1);
    }
}

// A recording written into a file that is already there and longer (a
// camera's preallocated file, an old recording) starts at its first byte
// and is the same bytes as in a new file; what is left of the old file
// behind it becomes one JUNK chunk (AVI) or "free" box (MP4) to the last
// byte, or is cut off where that cannot be: a rest under 8 bytes, the odd
// byte an AVI chunk cannot end on, an AVI asked for no fill. With the
// write option the old file is truncated at open.
struct OldFileCase {
    const char *name;
    size_t extra; // bytes of the old file beyond the new recording
    uint32_t writeOption;
    uint32_t metaValue;
};

const OldFileCase kOldFiles[] = {
    {"five_mb_more", 5u << 20, 0, 0},
    {"five_mb_and_one_more", (5u << 20) + 1, 0, 0},
    {"eight_more", 8, 0, 0},
    {"seven_more", 7, 0, 0},
    {"one_more", 1, 0, 0},
    {"write_option", 5u << 20, 1, 0},
    {"no_junk_fill", 5u << 20, 0, 1},
};

void PrintTo(const OldFileCase &c, std::ostream *os)
{
    *os << c.name;
}

// Where a recording of n bytes ends in an old file that has c.extra more.
size_t ExpectedEnd(uint32_t format, const OldFileCase &c, size_t n)
{
    if (c.writeOption)
        return format == HMX_WRITER_MP4 ? n + 8 : n; // MP4 ends with an empty "free"
    if (format == HMX_WRITER_AVI && (c.metaValue & 1))
        return n;
    if (c.extra < 8)
        return n;
    return format == HMX_WRITER_MP4 ? n + c.extra : n + 8 + ((c.extra - 8) & ~size_t(1));
}

class WriterOldFile : public ::testing::TestWithParam<OldFileCase> {};

TEST_P(WriterOldFile, RecordingIntoALongerFileIsWellFormedToItsEnd)
{
    const OldFileCase &c = GetParam();
    // video, audio and telemetry: the MP4 has user boxes between mdat and moov
    Recording rec = Prefix(SourceRecording("h264_aac"), 60);
    ASSERT_EQ(rec.frames.size(), 60u);
    AddTextStream(&rec, 5, 96, HMX_MKTAG('G', 'P', 'S', ' '));
    std::snprintf(rec.info.software, sizeof(rec.info.software), "%s", "F1-test");
    rec.info.metaValue = c.metaValue;
    for (uint32_t format : kFormats) {
        SCOPED_TRACE(format);
        std::string out = Scratch(std::string("old_") + c.name + Ext(format));
        // the recording in a new file; the AVI's header JUNK size is random
        std::srand(1);
        ASSERT_EQ(WriteRecording(out, format, rec), "");
        Bytes alone = hmxtest::ReadFileBytes(out);
        ASSERT_GT(alone.size(), 1000u);
        Bytes old = Pattern(alone.size() + c.extra);
        ASSERT_TRUE(hmxtest::WriteFileBytes(out, old));
        HMXWriterParam param{};
        param.writeOption = c.writeOption;
        std::srand(1);
        WriteResult result;
        std::string written = WriteRecording(out, format, rec, &result, param);
        HMXStreamBuf_SetOption(0, nullptr);
        ASSERT_EQ(written, "");
        EXPECT_EQ(result.closed, 0);
        Bytes file = hmxtest::ReadFileBytes(out);
        size_t n = alone.size();
        ASSERT_EQ(file.size(), ExpectedEnd(format, c, n));
        EXPECT_TRUE(std::equal(alone.begin(), alone.end(), file.begin()));
        if (file.size() > n) {
            SCOPED_TRACE("the tail");
            ASSERT_GE(file.size() - n, 8u);
            if (format == HMX_WRITER_AVI) {
                EXPECT_EQ(std::string(file.begin() + long(n), file.begin() + long(n) + 4), "JUNK");
                EXPECT_EQ(Le32(file, n + 4), file.size() - n - 8);
            } else {
                std::vector<Box> top = TopBoxes(file);
                ASSERT_FALSE(top.empty());
                EXPECT_EQ(top.back().type, "free");
                EXPECT_EQ(top.back().at, n);
                EXPECT_EQ(top.back().at + top.back().size, file.size());
            }
        }
        ExpectProbeClean(out);
        ExpectReadBack(out, rec, format == HMX_WRITER_MP4 ? 0 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WriterOldFile, ::testing::ValuesIn(kOldFiles),
                         [](const ::testing::TestParamInfo<OldFileCase> &i) {
                             return std::string(i.param.name);
                         });

// A tmpfs of a known size as the volume: root only.
class SmallVolume {
public:
    explicit SmallVolume(const std::string &size)
    {
        m_dir = Scratch("volume_" + size);
        std::filesystem::create_directories(m_dir);
        std::string options = "size=" + size;
        m_mounted = ::mount("tmpfs", m_dir.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallVolume()
    {
        // detached: a file still open somewhere must not leave it mounted
        if (m_mounted)
            ::umount2(m_dir.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    std::string file(const std::string &name) const { return m_dir + "/" + name; }

private:
    std::string m_dir;
    bool m_mounted = false;
};

// 16 MB with 10 MB kept back and 1 MB taken: about 5 MB of recording. The budget counts
// only what is still to be written, so the whole 6 MB are used; the file is
// then closed in the reserve and reads back to the last frame taken.
TEST(WriterFront, FullVolumeStopsTheRecordingAndKeepsItReadable)
{
    SmallVolume volume("16m");
    if (!volume.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    Recording rec = SourceRecording("h264_aac");
    ASSERT_FALSE(rec.frames.empty());
    DropAudio(&rec);
    // An earlier recording on the card stays as it was.
    const std::string earlier = volume.file("earlier.bin");
    const Bytes earlierBytes = Pattern(1 << 20);
    ASSERT_TRUE(hmxtest::WriteFileBytes(earlier, earlierBytes));
    for (uint32_t format : kFormats) {
        SCOPED_TRACE(format);
        std::string out = volume.file(std::string("full") + Ext(format));
        Recording looped = Looped(rec, 60);
        WriteResult result;
        ASSERT_EQ(WriteRecording(out, format, looped, &result), "");
        EXPECT_EQ(result.firstFailure, HMX_ERR_DISKFULL);
        ASSERT_LT(result.written, looped.frames.size());
        EXPECT_EQ(result.closed, 0);
        uint64_t size = std::filesystem::file_size(out);
        EXPECT_GT(size, 4u << 20);
        // the volume counts whole pages
        EXPECT_LT(size, (5u << 20) + 65536);
        ExpectProbeClean(out);
        ExpectReadBack(out, Prefix(looped, result.written), format == HMX_WRITER_MP4 ? 0 : 1);
        EXPECT_TRUE(hmxtest::ReadFileBytes(earlier) == earlierBytes);
        std::filesystem::remove(out);
    }
}

// Another program fills the card while the writer records within a budget
// measured before: a write and the close fail and say so, the frames that
// reached the card stay readable (the file is kept: it is the user's
// footage) and the earlier file is whole.
TEST(WriterFront, VolumeFilledBehindTheBudgetFailsAndKeepsTheCard)
{
    Recording rec = SourceRecording("h264_aac");
    ASSERT_FALSE(rec.frames.empty());
    DropAudio(&rec);
    Recording looped = Looped(rec, 20);
    for (uint32_t format : kFormats) {
        SCOPED_TRACE(format);
        SmallVolume volume("16m");
        if (!volume.mounted())
            GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
        const std::string earlier = volume.file("earlier.bin");
        const Bytes earlierBytes = Pattern(1 << 20);
        ASSERT_TRUE(hmxtest::WriteFileBytes(earlier, earlierBytes));
        const std::string out = volume.file(std::string("filled") + Ext(format));
        Session s;
        ASSERT_EQ(s.open(out, format), 0);
        ASSERT_EQ(s.setInfo(looped.info), 0);
        size_t next = 0;
        for (; next < looped.frames.size() / 4; next++)
            ASSERT_EQ(s.write(looped.frames[next]), 0) << "frame " << next;
        // The rest of the card goes to another file.
        {
            FILE *filler = std::fopen(volume.file("filler").c_str(), "wb");
            ASSERT_NE(filler, nullptr);
            const Bytes block(4096, 0x5a);
            while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
            }
            std::fclose(filler);
        }
        int32_t failure = 0;
        for (; next < looped.frames.size() && failure == 0; next++)
            failure = s.write(looped.frames[next]);
        const int32_t closed = s.close();
        EXPECT_TRUE(failure < 0 || closed < 0) << "the full card went unnoticed";
        EXPECT_NE(failure, 0) << "frames went on being taken on a full card";
        EXPECT_TRUE(hmxtest::ReadFileBytes(earlier) == earlierBytes);
        // Frames the writer took; the last of them may not all be on the card.
        const size_t taken = next - 1;
        const Bytes file = hmxtest::ReadFileBytes(out);
        if (format == HMX_WRITER_MP4) {
            // never closed: the recovery layout holds what reached the card
            ASSERT_GE(file.size(), 8u);
            RecoveryScan scan = WalkRecovery(file);
            EXPECT_EQ(scan.error, "");
            EXPECT_GE(scan.records.size() + 8, taken);
            ASSERT_LE(scan.records.size(), taken);
            for (size_t i = 0; i < scan.records.size(); i++)
                EXPECT_EQ(scan.records[i].cts, uint32_t(looped.frames[i].cts)) << "record " << i;
        } else {
            // no index: the reader finds the frames in the movie list
            Recording back;
            ASSERT_EQ(ReadRecording(out, &back), "");
            EXPECT_GE(back.frames.size() + 2, taken);
            ASSERT_LE(back.frames.size(), taken);
            ExpectReadBack(out, Prefix(looped, back.frames.size()), 1);
        }
        std::printf("format %u: write 0x%x, close 0x%x after %zu of %zu frames, %zu bytes\n", format,
                    unsigned(failure), unsigned(closed), taken, looped.frames.size(), file.size());
    }
}

// The volume says it has room but writes fail (a file-size limit stands in
// for a disk that fills behind the budget's back).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit now = m_old;
        now.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &now);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
};

TEST(WriterFront, WriteFailuresAreReportedNotTakenForSuccess)
{
    Recording rec = SourceRecording("h264_aac");
    ASSERT_FALSE(rec.frames.empty());
    for (uint32_t format : kFormats) {
        SCOPED_TRACE(format);
        std::string out = Scratch(std::string("efbig") + Ext(format));
        WriteResult result;
        {
            FileSizeLimit limit(60000);
            ASSERT_EQ(WriteRecording(out, format, rec, &result), "");
        }
        // the failure shows at a write or, when stdio held the bytes, at
        // close; close reports it in both cases
        EXPECT_LT(result.closed, 0);
        if (result.firstFailure) {
            EXPECT_LT(result.firstFailure, 0);
        }
        Bytes file = hmxtest::ReadFileBytes(out);
        EXPECT_LE(file.size(), 60000u);
        if (format == HMX_WRITER_MP4) {
            // never closed: the recovery layout holds what reached the disk
            ASSERT_GE(file.size(), 8u);
            EXPECT_EQ(Be32(file, 0), 0u);
            RecoveryScan scan = WalkRecovery(file);
            EXPECT_EQ(scan.error, "");
            EXPECT_GT(scan.records.size(), 10u);
            ASSERT_LE(scan.records.size(), rec.frames.size());
            for (size_t i = 0; i < scan.records.size(); i++) {
                const Frame &f = rec.frames[i];
                EXPECT_EQ(scan.records[i].cts, uint32_t(f.cts));
                EXPECT_EQ(scan.records[i].media, f.media);
                Bytes got = f.media == HMX_MEDIA_VIDEO ? ToStartCodes(scan.records[i].bytes)
                                                       : scan.records[i].bytes;
                EXPECT_EQ(got, f.bytes) << "record " << i;
            }
        }
    }
}

} // namespace
