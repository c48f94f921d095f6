// Recordings taken from ffmpeg files by our reader, written as AVI and MP4
// through the writer front: ffprobe and ffmpeg read them without a word,
// their packets are the frames written, and our readers read every frame
// back as it was written.
#include <gtest/gtest.h>

#include "writer_fixture.h"

using namespace writertest;

namespace {

struct RoundTripCase {
    const char *name;
    const char *source;
    uint32_t format;
    int textFrames; // a telemetry stream added to the source's streams
    const char *audioCodec = nullptr; // what ffprobe names the written audio, when checked
};

const RoundTripCase kCases[] = {
    {"h264_aac_mp4", "h264_aac", HMX_WRITER_MP4, 30},
    {"h264_aac_avi", "h264_aac", HMX_WRITER_AVI, 30},
    {"hevc_mp4", "hevc", HMX_WRITER_MP4, 0},
    {"hevc_avi", "hevc", HMX_WRITER_AVI, 0},
    {"h264_mp3_mp4", "h264_mp3", HMX_WRITER_MP4, 0},
    {"h264_mp3_avi", "h264_mp3", HMX_WRITER_AVI, 20},
    {"h264_pcm_avi", "h264_pcm", HMX_WRITER_AVI, 0},
    {"h264_pcm_mp4", "h264_pcm", HMX_WRITER_MP4, 0},
    {"h264_alaw_mp4", "h264_alaw", HMX_WRITER_MP4, 0, "pcm_alaw"},
    {"h264_mulaw_mp4", "h264_mulaw", HMX_WRITER_MP4, 0, "pcm_mulaw"},
};

void PrintTo(const RoundTripCase &c, std::ostream *os)
{
    *os << c.name;
}

class WriterRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(WriterRoundTrip, FfprobeAndOurReadersSeeWhatWasWritten)
{
    const RoundTripCase &c = GetParam();
    std::string source = Source(c.source);
    ASSERT_FALSE(source.empty());
    Recording rec;
    ASSERT_EQ(ReadRecording(source, &rec), "");
    ASSERT_GT(rec.frames.size(), 10u);
    if (c.textFrames)
        AddTextStream(&rec, c.textFrames, 96, HMX_MKTAG('G', 'P', 'S', ' '));
    std::string out = Scratch(std::string(c.name) + (c.format == HMX_WRITER_MP4 ? ".mp4" : ".avi"));
    WriteResult result;
    ASSERT_EQ(WriteRecording(out, c.format, rec, &result), "");
    EXPECT_EQ(result.firstFailure, 0);
    EXPECT_EQ(result.written, rec.frames.size());
    EXPECT_EQ(result.closed, 0);
    ExpectProbeClean(out);
    if (c.audioCodec) {
        hmxtest::ProbeInfo probe;
        ASSERT_EQ(hmxtest::Probe(out, {}, &probe), "");
        const hmxtest::ProbeStream *audio = probe.stream("audio");
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->codecName, c.audioCodec);
    }
    // MP4 keeps the millisecond time stamps; AVI keeps rates, so its times
    // are rebuilt from frame numbers.
    int64_t tolerance = c.format == HMX_WRITER_MP4 ? 0 : 1;
    bool repacked = c.format == HMX_WRITER_AVI && std::string(c.source) == "hevc";
    // MP4 stores one 4-byte length per unit: an AVI source's 3-byte start
    // codes come back as 4-byte ones
    if (c.format == HMX_WRITER_MP4)
        for (Frame &f : rec.frames)
            if (f.media == HMX_MEDIA_VIDEO)
                f.bytes = WithLongStartCodes(f.bytes);
    ExpectPacketsMatch(out, rec, tolerance, true, repacked);
    ExpectReadBack(out, rec, tolerance);
}

INSTANTIATE_TEST_SUITE_P(Sources, WriterRoundTrip, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RoundTripCase> &i) {
                             return std::string(i.param.name);
                         });

} // namespace
