// Frame splitters over elementary-stream files made by ffmpeg, compared
// with ffprobe's packets of the same files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MediaTools.h"
#include "hmx_core.h"
#include "hmxutil_video.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Splitter = uint32_t (*)(HMXFile *, uint8_t *, uint32_t);

std::vector<Bytes> Split(const std::string &path, Splitter split, uint32_t bufferSize)
{
    std::vector<Bytes> frames;
    HMXFile *file = HMX_FileOpen(path.c_str(), HMX_FILE_READ);
    EXPECT_NE(file, nullptr);
    if (!file)
        return frames;
    Bytes buffer(bufferSize);
    for (int guard = 0; guard < 10000; guard++) {
        uint32_t n = split(file, buffer.data(), bufferSize);
        if (n == 0)
            break;
        frames.emplace_back(buffer.begin(), buffer.begin() + n);
    }
    HMX_FileClose(file);
    return frames;
}

bool HasType(const Bytes &frame, bool hevc, uint32_t type)
{
    for (size_t i = 0; i + 3 < frame.size(); i++)
        if (frame[i] == 0 && frame[i + 1] == 0 && frame[i + 2] == 1 &&
            (hevc ? (frame[i + 3] >> 1) & 0x3Fu : frame[i + 3] & 0x1Fu) == type)
            return true;
    return false;
}

struct SplitCase {
    const char *name;
    const char *file;
    Splitter split;
    bool hevc;
    std::vector<std::string> args;
};

TEST(UtilSplit, FramesMatchFfprobePackets)
{
    hmxtest::ScratchDir dir("utilsplit");
    const SplitCase cases[] = {
        {"h264", "a.h264", UtilVideo_H264_ReadOneFrame, false,
         {"-c:v", "libx264", "-preset", "ultrafast", "-f", "h264"}},
        {"h264 b-frames and four slices", "b.h264", UtilVideo_H264_ReadOneFrame, false,
         {"-c:v", "libx264", "-preset", "fast", "-x264-params", "slices=4:bframes=2", "-f", "h264"}},
        {"h265", "c.hevc", UtilVideo_H265_ReadOneFrame, true,
         {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error", "-f", "hevc"}},
        {"h265 without info", "d.hevc", UtilVideo_H265_ReadOneFrame, true,
         {"-c:v", "libx265", "-preset", "fast", "-x265-params", "log-level=error:info=0:bframes=3",
          "-f", "hevc"}},
    };
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(c.name);
        hmxtest::ClipRecipe clip;
        clip.frames = 12;
        clip.outputArgs = c.args;
        std::string path = dir.file(c.file);
        ASSERT_EQ(hmxtest::MakeClip(path, clip), "");
        hmxtest::ProbeInfo probe;
        hmxtest::ProbeOptions options;
        options.packets = true;
        ASSERT_EQ(hmxtest::Probe(path, options, &probe), "");
        ASSERT_EQ(probe.packets.size(), 12u);

        std::vector<Bytes> frames = Split(path, c.split, 1 << 20);
        ASSERT_EQ(frames.size(), probe.packets.size() + 1);
        // The parameter sets come alone first; then one frame per packet.
        EXPECT_TRUE(HasType(frames[0], c.hevc, c.hevc ? 34 : 8));
        EXPECT_FALSE(HasType(frames[0], c.hevc, c.hevc ? 19 : 5));
        Bytes file = hmxtest::ReadFileBytes(path);
        Bytes joined;
        for (const Bytes &f : frames)
            joined.insert(joined.end(), f.begin(), f.end());
        EXPECT_EQ(joined, file);
        // Frame ends where ffprobe's packets end, except that ffmpeg's HEVC
        // parser gives a 4-byte start code's leading zero to the packet
        // before it, while a frame here begins with its whole start code.
        int64_t end = static_cast<int64_t>(frames[0].size());
        int64_t packetEnd = 0;
        for (size_t i = 0; i < probe.packets.size(); i++) {
            end += static_cast<int64_t>(frames[i + 1].size());
            packetEnd += probe.packets[i].size;
            int64_t expect = packetEnd;
            if (c.hevc && expect + 3 <= static_cast<int64_t>(file.size()) && file[expect - 1] == 0 &&
                file[expect] == 0 && file[expect + 1] == 0 && file[expect + 2] == 1)
                expect--;
            EXPECT_EQ(end, expect) << "packet " << i;
            EXPECT_EQ(frames[i + 1][0] | frames[i + 1][1], 0);
        }

        // A second stream in the same process is split the same way.
        EXPECT_EQ(Split(path, c.split, 1 << 20), frames);
        // A buffer too small for a frame gives 0.
        EXPECT_TRUE(Split(path, c.split, 16).empty());
    }
}

} // namespace
