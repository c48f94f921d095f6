// An OpenDML recording as ffmpeg writes it past 1 GiB: a second RIFF "AVIX"
// part, super indexes in the stream headers and standard index chunks in
// movi. 2 s of uncompressed 3840x2160 pictures (about 1.2 GB) are made in a
// temporary folder and removed afterwards; the suite carries the label
// "large" so that it can be left out or run alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MediaTools.h"
#include "hmx_avi_reader.h"
#include "hmx_core.h"
#include "hmx_stream_buf.h"

namespace {

TEST(AviOpenDml, LargeFileIsReadThroughItsStandardIndexes)
{
    hmxtest::ScratchDir dir("aviodml");
    std::string path = dir.file("odml.avi");
    ASSERT_EQ(hmxtest::RunFfmpeg({"-f", "lavfi", "-i", "color=c=gray:size=3840x2160:rate=25",
                                  "-t", "2", "-c:v", "rawvideo", "-pix_fmt", "bgr24", path}),
              "");
    hmxtest::ProbeInfo probe;
    hmxtest::ProbeOptions o;
    o.packets = true;
    ASSERT_EQ(hmxtest::Probe(path, o, &probe), "");
    auto packets = probe.packetsOf(0);
    ASSERT_EQ(packets.size(), 50u);

    HMXStreamBuf *stream = nullptr;
    ASSERT_EQ(HMXStreamBuf_Open(&stream, path.c_str(), 0, 0), 0);
    void *reader = nullptr;
    ASSERT_EQ(AVIReaderOpen(&reader, stream), 0);
    HMXMediaInfo info{};
    ASSERT_EQ(AVIReaderGetInfo(reader, &info, 1), 0);
    EXPECT_EQ(info.videoCount, 1u);
    EXPECT_EQ(info.video[0].width, 3840u);
    EXPECT_EQ(info.video[0].frameCount, 50u);
    EXPECT_EQ(info.duration, 2000u);
    EXPECT_EQ(info.video[0].maxFrameSize, 1048576u) << "capped";

    // Frames past the first RIFF part come from the standard indexes: check
    // every size, time and key flag, and the bytes of the first and last.
    const uint32_t frameSize = 3840 * 2160 * 3;
    std::vector<uint8_t> buf(frameSize);
    HMXMediaFrame f{};
    f.media = 1;
    f.buffer = buf.data();
    f.bufferSize = 16;
    EXPECT_EQ(AVIReaderReadFrame(reader, &f), HMX_ERR_OVERFLOW);
    EXPECT_EQ(f.bufferSize, frameSize);
    for (size_t i = 0; i < packets.size(); i++) {
        SCOPED_TRACE(i);
        f.bufferSize = frameSize;
        ASSERT_EQ(AVIReaderReadFrame(reader, &f), 0);
        ASSERT_EQ(f.size, uint32_t(packets[i].size));
        ASSERT_EQ(int64_t(f.cts), hmxtest::ToMs(packets[i].dts, probe.streams[0].timeBase));
        ASSERT_EQ(f.keyFrame, packets[i].key ? 1u : 2u);
        if (i == 0 || i + 1 == packets.size()) {
            std::vector<uint8_t> expect(frameSize);
            FILE *file = fopen(path.c_str(), "rb");
            ASSERT_NE(file, nullptr);
            fseek(file, long(packets[i].pos), SEEK_SET);
            ASSERT_EQ(fread(expect.data(), 1, frameSize, file), frameSize);
            fclose(file);
            EXPECT_TRUE(expect == buf);
        }
    }
    f.bufferSize = frameSize;
    EXPECT_EQ(AVIReaderReadFrame(reader, &f), HMX_ERR_EOD);
    // seeking uses the same index: frame 30 is a key frame like all of them
    uint32_t t = 1200;
    EXPECT_TRUE(AVIReaderSeekByTime(reader, &t, 0));
    EXPECT_EQ(t, 1200u);
    ASSERT_EQ(AVIReaderReadFrame(reader, &f), 0);
    EXPECT_EQ(f.cts, 1200u);
    AVIReaderClose(reader);

    // Described without indexes, the same file gives the same description.
    ASSERT_EQ(AVIReaderOpen(&reader, stream), 0);
    HMXMediaInfo plain{};
    ASSERT_EQ(AVIReaderGetInfo(reader, &plain, 0), 0);
    EXPECT_EQ(plain.videoCount, 1u);
    EXPECT_EQ(plain.video[0].frameCount, 50u);
    EXPECT_EQ(plain.duration, 2000u);
    AVIReaderClose(reader);
    HMXStreamBuf_Close(stream);
}

} // namespace
