// The AVI reader against ffmpeg's files and ffprobe's view of them: the
// description, every frame (size, time stamp, key flag, bytes) through the
// index and by the chunk scan, seeks, track changes, and byte patches for
// what ffmpeg does not write.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MediaTools.h"
#include "avi_fixture.h"
#include "hmx_avi_reader.h"
#include "hmx_core.h"
#include "hmx_stream_buf.h"

namespace {

using avitest::Bytes;
using avitest::Fixture;
using hmxtest::ProbeInfo;

// The AVI reader on one file, without the front.
struct Avi {
    // Both handles belong to this object and are closed by the destructor, so a test can leave
    // early through an ASSERT. Use it as a local and do not copy it.
    HMXStreamBuf *stream = nullptr;
    void *reader = nullptr;
    HMXMediaInfo info{};
    // Returns the first failure, or else the result of the description. With readIndex 0 the
    // description is made without reading the indexes. A test that must set fields of info
    // beforehand, such as the ADAS buffer, makes the three calls itself.
    int32_t open(const std::string &path, int readIndex = 1)
    {
        int32_t r = HMXStreamBuf_Open(&stream, path.c_str(), 0, 0);
        if (r < 0)
            return r;
        r = AVIReaderOpen(&reader, stream);
        if (r < 0)
            return r;
        return AVIReaderGetInfo(reader, &info, readIndex);
    }
    // The function holds this object's address and looks up reader at each call, so it must not
    // outlive the Avi.
    avitest::ReadFn reader_fn()
    {
        return [this](HMXMediaFrame *f) { return AVIReaderReadFrame(reader, f); };
    }
    // Reads one stream to its end. media is 1 for video, 2 for audio and 3 for text, and index
    // counts the streams of that kind. The closing read is part of the result, so its last element
    // carries the end code and a stream of n frames gives n + 1 elements. key is what keyFrame
    // holds before each read.
    std::vector<avitest::Frame> all(uint32_t media, uint32_t index, uint32_t key = 0)
    {
        return avitest::ReadAll(reader_fn(), media, index, 4096, key);
    }
    ~Avi()
    {
        // The reader was opened on the stream, so it is closed while the stream still exists.
        AVIReaderClose(reader);
        HMXStreamBuf_Close(stream);
    }
};

// nth counts streams of the given type, while packetsOf wants ffprobe's own stream index, hence
// the lookup. A missing stream gives an empty list and not an error.
std::vector<hmxtest::ProbePacket> packets(const ProbeInfo &p, const char *type, int nth = 0)
{
    const hmxtest::ProbeStream *s = p.stream(type, nth);
    return s ? p.packetsOf(s->index) : std::vector<hmxtest::ProbePacket>();
}

hmxtest::Rational time_base(const ProbeInfo &p, const char *type, int nth = 0)
{
    const hmxtest::ProbeStream *s = p.stream(type, nth);
    return s ? s->timeBase : hmxtest::Rational{};
}

// Every recording is made once for the whole suite.
class AviReader : public ::testing::Test {
protected:
    // These are pointers so that the recordings are made in SetUpTestSuite and removed in
    // TearDownTestSuite, not when the program starts and ends. The tests share them and must leave
    // them unchanged.
    static hmxtest::ScratchDir *dir;
    static std::map<std::string, Fixture> *files;

    static void SetUpTestSuite()
    {
        dir = new hmxtest::ScratchDir("avireader");
        files = new std::map<std::string, Fixture>();
        for (const char *name : {"h264_mp3", "h264_aac", "h264_pcm", "xvid", "h265", "three_video"}) {
            Fixture f;
            // MakeNamed returns an error text that is empty on success. A failed ASSERT leaves
            // this function at once, so the fixtures after it are not added to the map.
            ASSERT_EQ(avitest::MakeNamed(&f, *dir, name), "") << name;
            (*files)[name] = f;
        }
        Fixture text;
        ASSERT_EQ(avitest::MakeNamed(&text, *dir, "text"), "");
        (*files)["text"] = text;
    }

    static void TearDownTestSuite()
    {
        delete files;
        delete dir;
        files = nullptr;
        dir = nullptr;
    }

    // An unknown name makes at() throw instead of adding an empty fixture, as operator[] would.
    // The reference stays good until the suite is torn down.
    static const Fixture &file(const std::string &name) { return files->at(name); }

    // A patched copy of a fixture, written next to it.
    static std::string patched(const std::string &name, const std::string &tag,
                               const std::function<void(Bytes &)> &patch)
    {
        // The patch works on a copy, because the other tests compare their frames with the
        // fixture's own bytes. Calls with the same name and tag write to the same path.
        Bytes b = file(name).bytes;
        patch(b);
        std::string path = dir->file(name + "-" + tag + ".avi");
        EXPECT_TRUE(hmxtest::WriteFileBytes(path, b));
        return path;
    }
};

hmxtest::ScratchDir *AviReader::dir = nullptr;
std::map<std::string, Fixture> *AviReader::files = nullptr;

// The chunk whose payload is at payload keeps only size bytes; a JUNK
// chunk fills the rest so that the chunks after it stay where they are.
void shrink(Bytes &b, uint32_t payload, uint32_t size)
{
    // The size field is the word just before the payload and is read before it is overwritten. The
    // new JUNK header takes 8 bytes, so size + 8 must not exceed the old size. Cutting a chunk of
    // 56 bytes to 40 leaves a JUNK payload of 56 - 40 - 8 = 8.
    uint32_t old = avitest::Get32(b, payload - 4);
    avitest::Put32(b, payload - 4, size);
    avitest::PutTag(b, payload + size, "JUNK");
    avitest::Put32(b, payload + size + 4, old - size - 8);
}

// Reads four characters without looking at the length, so s must hold at least that many.
uint32_t tag(const char *s)
{
    return HMX_MKTAG(s[0], s[1], s[2], s[3]);
}

TEST_F(AviReader, DescribesStreamsLikeFfprobe)
{
    struct Case {
        const char *name;
        uint32_t videoCodec;
        uint32_t audioCodec;    // 0: no audio
        // Fractions of a millisecond are dropped: 98 * 1024 / 48 is 2090.67, and the expected
        // value is 2090.
        uint32_t audioDuration; // ms: the length in scale / rate units of its header
    } cases[] = {
        {"h264_mp3", tag("H264"), 0x55, 2112}, // 88 frames of 1152 samples at 48 kHz
        {"h264_aac", tag("H264"), 0xFF, 2090}, // 98 frames of 1024
        // PCM length counts samples: 86400 at 48 kHz is 1.8 s
        {"h264_pcm", tag("H264"), 1, 1800},
        {"xvid", tag("XVID"), 0, 0},
        {"h265", tag("H265"), 0, 0},
        {"three_video", tag("FMP4"), 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Fixture &f = file(c.name);
        Avi avi;
        ASSERT_EQ(avi.open(f.path), 0);
        const HMXMediaInfo &info = avi.info;
        EXPECT_EQ(info.container, 0u);
        // The number of video streams comes from ffprobe, so the same loop covers the files with
        // one stream and the file with three.
        int videos = 0;
        while (f.probe.stream("video", videos))
            videos++;
        ASSERT_EQ(info.videoCount, uint32_t(videos));
        for (int v = 0; v < videos; v++) {
            const hmxtest::ProbeStream *p = f.probe.stream("video", v);
            EXPECT_EQ(info.video[v].codec, c.videoCodec);
            EXPECT_EQ(info.video[v].width, uint32_t(p->width));
            EXPECT_EQ(info.video[v].height, uint32_t(p->height));
            // The frame rate is held in thousandths, so 25 frames per second is 25000 and each
            // frame lasts 40 ms.
            EXPECT_EQ(info.video[v].frameRate, 25000u);
            EXPECT_EQ(info.video[v].frameCount, uint32_t(p->nbFrames));
            EXPECT_EQ(info.video[v].duration, uint32_t(p->nbFrames) * 40);
            EXPECT_GE(info.video[v].maxFrameSize, 1u);
        }
        EXPECT_EQ(info.audioCount, c.audioCodec ? 1u : 0u);
        EXPECT_EQ(info.textCount, 0u);
        if (c.audioCodec) {
            const hmxtest::ProbeStream *p = f.probe.stream("audio");
            EXPECT_EQ(info.audio.codec, c.audioCodec);
            EXPECT_EQ(info.audio.present, 1);
            EXPECT_EQ(info.audio.sampleRate, uint32_t(p->sampleRate));
            EXPECT_EQ(info.audio.channels, uint32_t(p->channels));
            // The limit on the largest frame depends on the codec: up to 1 MiB for PCM and 8192
            // bytes for the compressed formats.
            EXPECT_LE(info.audio.maxFrameSize, c.audioCodec == 1 ? 1u << 20 : 8192u);
        }
        // Checked for files without audio too, where the duration must stay 0.
        EXPECT_EQ(info.audio.duration, c.audioDuration);
        uint32_t videoDuration = uint32_t(f.probe.stream("video")->nbFrames) * 40;
        // The file lasts as long as its longer stream, so audio that runs past the last picture
        // decides the total.
        EXPECT_EQ(info.duration, std::max(videoDuration, c.audioDuration));
        // the first video stream header's language word, at byte 14
        EXPECT_EQ(info.metaOffset, avitest::StrhPos(f.bytes, 0) + 14);
        EXPECT_EQ(info.metaValue, 0u);
    }
}

TEST_F(AviReader, FramesThroughTheIndexMatchFfprobe)
{
    for (const char *name : {"h264_mp3", "h264_aac", "h264_pcm", "xvid", "h265", "three_video"}) {
        SCOPED_TRACE(name);
        const Fixture &f = file(name);
        Avi avi;
        ASSERT_EQ(avi.open(f.path), 0);
        for (uint32_t v = 0; v < avi.info.videoCount; v++) {
            SCOPED_TRACE("video " + std::to_string(v));
            // In these files the video streams come first, so the number of a video record is also
            // its stream number in the file. AviMatch takes that stream number and then the media
            // kind.
            avitest::ExpectFramesMatch(avi.all(1, v), packets(f.probe, "video", v),
                                       time_base(f.probe, "video", v), f.bytes,
                                       avitest::AviMatch(f.bytes, int(v), 1));
        }
        if (avi.info.audioCount) {
            SCOPED_TRACE("audio");
            // Audio is stream 1 of the file because one video stream precedes it, although it is
            // number 0 among the audio streams.
            avitest::ExpectFramesMatch(avi.all(2, 0), packets(f.probe, "audio"),
                                       time_base(f.probe, "audio"), f.bytes,
                                       avitest::AviMatch(f.bytes, 1, 2));
        }
    }
}

TEST_F(AviReader, TextStreamComesBackByteForByte)
{
    const Fixture &f = file("text");
    Avi avi;
    ASSERT_EQ(avi.open(f.path), 0);
    EXPECT_EQ(avi.info.videoCount, 1u);
    ASSERT_EQ(avi.info.textCount, 1u);
    EXPECT_EQ(avi.info.text[0].maxFrameSize, 256u);
    EXPECT_EQ(avi.info.text[0].frameCount, 6u) << "the empty chunk counts";
    auto frames = avi.all(3, 0);
    auto expect = f.probe.packetsOf(1);
    // The extra element is the closing read, checked after the loop to be the end code.
    ASSERT_EQ(frames.size(), expect.size() + 1);
    for (size_t k = 0; k < expect.size(); k++) {
        SCOPED_TRACE(k);
        std::string s = avitest::TextRecord(int(k));
        EXPECT_EQ(frames[k].ret, 0);
        EXPECT_EQ(std::string(frames[k].data.begin(), frames[k].data.end()), s);
        // The size is the length of the text itself, with no terminating zero counted.
        EXPECT_EQ(frames[k].size, s.size());
        EXPECT_EQ(int64_t(frames[k].cts), hmxtest::ToMs(expect[k].dts, f.probe.streams[1].timeBase));
    }
    EXPECT_EQ(frames.back().ret, HMX_ERR_EOD);
    // a stream number the file does not have reads nothing and touches nothing
    uint8_t buf[16];
    // The call must return 0 and leave cts at 777. A caller tells this from a real frame by the
    // size, which stays 0.
    HMXMediaFrame none{};
    none.buffer = buf;
    none.bufferSize = sizeof(buf);
    none.media = 3;
    none.index = 1;
    none.cts = 777;
    EXPECT_EQ(AVIReaderReadFrame(avi.reader, &none), 0);
    EXPECT_EQ(none.cts, 777u);
    EXPECT_EQ(none.size, 0u);
}

// Without a complete index the frames come from walking the movi chunks:
// the same frames, text chunks included, key flags left as the caller set
// them, and an incomplete last chunk ends the stream.
TEST_F(AviReader, FileCutInsideIdx1IsReadByScanning)
{
    for (const char *name : {"h264_mp3", "text"}) {
        SCOPED_TRACE(name);
        const Fixture &f = file(name);
        // The cut keeps seven whole 16-byte index entries and 5 bytes of the eighth. The movi
        // chunks in front of the index stay complete, so every frame can still be found by walking
        // them.
        Bytes cut(f.bytes.begin(), f.bytes.begin() + avitest::Idx1Pos(f.bytes) + 16 * 7 + 5);
        std::string path = dir->file(std::string(name) + "-cut-idx1.avi");
        ASSERT_TRUE(hmxtest::WriteFileBytes(path, cut));
        Avi avi;
        ASSERT_EQ(avi.open(path), 0);
        // Each read starts with keyFrame set to 7, a value the index path does not give, as it
        // reports 1 or 2. The false passed to AviMatch turns off the key flag comparison for the
        // same reason.
        auto video = avi.all(1, 0, 7);
        avitest::ExpectFramesMatch(video, packets(f.probe, "video"), time_base(f.probe, "video"),
                                   f.bytes, avitest::AviMatch(f.bytes, 0, 1, false));
        // The last element is the closing read and not a frame, so it is left out.
        for (size_t i = 0; i + 1 < video.size(); i++)
            EXPECT_EQ(video[i].key, 7u);
        // the other stream gives what the whole file gives through its index
        uint32_t media = avi.info.audioCount ? 2 : 3;
        auto scanned = avi.all(media, 0);
        // The uncut file is read through its index as the reference. Time stamps must agree as
        // well as data, so both ways have to count the chunks alike.
        Avi whole;
        ASSERT_EQ(whole.open(f.path), 0);
        auto indexed = whole.all(media, 0);
        ASSERT_EQ(scanned.size(), indexed.size());
        for (size_t i = 0; i < indexed.size(); i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(scanned[i].ret, indexed[i].ret);
            EXPECT_EQ(scanned[i].size, indexed[i].size);
            EXPECT_EQ(scanned[i].cts, indexed[i].cts);
            EXPECT_EQ(scanned[i].data, indexed[i].data);
        }
    }
}

TEST_F(AviReader, IncompleteLastChunkIsAnErrorNotShortData)
{
    const Fixture &f = file("h264_mp3");
    auto video = packets(f.probe, "video");
    const auto &last = video.back();
    // by scanning: the file ends in the middle of the last video frame
    {
        // A packet's pos is where its payload starts, 8 bytes after its chunk header. The cut
        // leaves the header and half the payload of the last video frame.
        Bytes cut(f.bytes.begin(), f.bytes.begin() + last.pos + last.size / 2);
        std::string path = dir->file("cut-in-last-chunk.avi");
        ASSERT_TRUE(hmxtest::WriteFileBytes(path, cut));
        Avi avi;
        ASSERT_EQ(avi.open(path), 0);
        auto frames = avi.all(1, 0);
        // The sizes are equal because the broken frame gives no element of its own: n - 1 good
        // frames and the closing read make n.
        ASSERT_EQ(frames.size(), video.size());
        EXPECT_EQ(frames.back().ret, HMX_ERR_EOD);
        for (size_t i = 0; i + 1 < frames.size(); i++)
            EXPECT_EQ(frames[i].size, uint32_t(video[i].size));
    }
    // through the index: the last chunk claims more than the file holds
    {
        std::string path = patched("h264_mp3", "last-chunk-long", [&](Bytes &b) {
            uint32_t header = uint32_t(last.pos) - 8;
            // The chunk header and the index entry get the same wrong size. If only one were
            // changed, the two would disagree and the read would give HMX_ERR_FAIL, which another
            // test covers, instead of the end code.
            avitest::Put32(b, header + 4, uint32_t(last.size) + 100000);
            uint32_t movi = avitest::MoviPos(b);
            // An index entry is 16 bytes, with the chunk's offset at byte 8 and its size at byte
            // 12. The offset counts from the movi position, so adding movi gives the place of the
            // chunk header. The search has no end condition and relies on the frame being in the
            // index.
            for (uint32_t at = avitest::Idx1Pos(b);; at += 16)
                if (avitest::Get32(b, at + 8) + movi == header) {
                    avitest::Put32(b, at + 12, uint32_t(last.size) + 100000);
                    break;
                }
        });
        Avi avi;
        ASSERT_EQ(avi.open(path), 0);
        auto frames = avi.all(1, 0);
        ASSERT_EQ(frames.size(), video.size());
        EXPECT_EQ(frames.back().ret, HMX_ERR_EOD);
    }
}

TEST_F(AviReader, IndexEntryThatDisagreesWithItsChunkFailsOnlyThatFrame)
{
    const Fixture &f = file("h264_mp3");
    auto video = packets(f.probe, "video");
    std::string path = patched("h264_mp3", "size-mismatch", [&](Bytes &b) {
        uint32_t movi = avitest::MoviPos(b);
        uint32_t header = uint32_t(video[3].pos) - 8;
        for (uint32_t at = avitest::Idx1Pos(b);; at += 16)
            if (avitest::Get32(b, at + 8) + movi == header) {
                // Only the index entry is changed, by one byte, while the chunk header keeps the
                // right size. The reader has to compare the two to notice it.
                avitest::Put32(b, at + 12, uint32_t(video[3].size) - 1);
                break;
            }
    });
    Avi avi;
    ASSERT_EQ(avi.open(path), 0);
    std::vector<int32_t> results;
    uint8_t buf[65536];
    for (int i = 0; i < 6; i++) {
        // A new record for each read, so that the size and time checked for frame 4 cannot be left
        // over from an earlier frame.
        HMXMediaFrame fr{};
        fr.buffer = buf;
        fr.bufferSize = sizeof(buf);
        fr.media = 1;
        results.push_back(AVIReaderReadFrame(avi.reader, &fr));
        if (i == 4) {
            EXPECT_EQ(fr.size, uint32_t(video[4].size));
            // Frame 4 keeps its place in time, 4 * 40 = 160 ms. The failed frame 3 is passed over
            // but still takes up its 40 ms.
            EXPECT_EQ(fr.cts, 160u);
        }
    }
    EXPECT_EQ(results, (std::vector<int32_t>{0, 0, 0, HMX_ERR_FAIL, 0, 0}));
}

TEST_F(AviReader, AbsoluteIdx1OffsetsGiveTheSameFrames)
{
    const Fixture &f = file("h264_aac");
    // The index entries now count from the start of the file and not from movi. The chunks
    // themselves do not move, so the frames are still compared with the positions and bytes of the
    // unpatched fixture.
    std::string path = patched("h264_aac", "absolute", avitest::MakeIdx1Absolute);
    Avi avi;
    ASSERT_EQ(avi.open(path), 0);
    avitest::ExpectFramesMatch(avi.all(1, 0), packets(f.probe, "video"), time_base(f.probe, "video"),
                               f.bytes, avitest::AviMatch(f.bytes, 0, 1));
    avitest::ExpectFramesMatch(avi.all(2, 0), packets(f.probe, "audio"), time_base(f.probe, "audio"),
                               f.bytes, avitest::AviMatch(f.bytes, 1, 2));
}

TEST_F(AviReader, MetaValueAndAdasBlock)
{
    Bytes adas = {'A', 'D', 'A', 'S', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::string path = patched("h264_mp3", "meta-adas", [&](Bytes &b) {
        avitest::SetMetaValue(b, 0xBEEF);
        avitest::PutAdas(b, adas);
    });
    // The size of the second JUNK chunk limits how much can be copied, even when the buffer has
    // more room.
    uint32_t junkSize = avitest::Find(avitest::Walk(file("h264_mp3").bytes), "JUNK", 1)->size;
    struct Case {
        const char *name;
        std::string path;
        uint32_t capacity; // 0: no buffer
        size_t copied;
    } cases[] = {
        {"whole block", path, 14, 14},
        {"buffer smaller than the block", path, 6, 6},
        {"buffer larger than the chunk gets the chunk only", path, junkSize + 64, junkSize},
        {"no buffer: nothing written", path, 0, 0},
        {"second JUNK without ADAS is not copied", file("h264_mp3").path, 14, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer is 64 bytes longer than the chunk and filled with 0xEE, so that any write
        // past the expected length is seen.
        Bytes buffer(junkSize + 64, 0xEE);
        Avi avi;
        HMXStreamBuf_Open(&avi.stream, c.path.c_str(), 0, 0);
        ASSERT_EQ(AVIReaderOpen(&avi.reader, avi.stream), 0);
        // The buffer has to be in info before AVIReaderGetInfo runs, because the block is copied
        // while the headers are read. That is why the stream and the reader are opened by hand
        // here.
        avi.info.adasBuffer = c.capacity ? buffer.data() : nullptr;
        avi.info.adasSize = c.capacity;
        ASSERT_EQ(AVIReaderGetInfo(avi.reader, &avi.info, 1), 0);
        if (c.path == path) {
            EXPECT_EQ(avi.info.metaValue, 0xBEEFu);
            EXPECT_EQ(avi.info.metaOffset, avitest::StrhPos(file("h264_mp3").bytes, 0) + 14);
        }
        for (size_t i = 0; i < buffer.size(); i++) {
            // The first 14 bytes copied are the ADAS block, the rest of the chunk is zeros, and
            // everything after the copied part is still 0xEE. With a capacity of 6, bytes 0 to 5
            // come from the block and byte 6 must be 0xEE.
            uint8_t expect = i < c.copied ? (i < adas.size() ? adas[i] : 0) : 0xEE;
            ASSERT_EQ(buffer[i], expect) << "byte " << i;
        }
    }
}

TEST_F(AviReader, TooSmallBufferKeepsTheFrameForTheNextCall)
{
    const Fixture &f = file("h264_mp3");
    auto video = packets(f.probe, "video");
    Avi avi;
    ASSERT_EQ(avi.open(f.path), 0);
    Bytes buf(video[0].size);
    HMXMediaFrame fr{};
    fr.buffer = buf.data();
    // One byte too few, the smallest shortage there is, so a check that is off by one would show.
    fr.bufferSize = uint32_t(video[0].size) - 1;
    fr.media = 1;
    memset(buf.data(), 0x5A, buf.size());
    EXPECT_EQ(AVIReaderReadFrame(avi.reader, &fr), HMX_ERR_OVERFLOW);
    EXPECT_EQ(fr.bufferSize, uint32_t(video[0].size));
    EXPECT_EQ(buf[0], 0x5A) << "buffer untouched";
    // The same record can be used again as it is: the failed call wrote the needed size into
    // bufferSize, and buf has exactly that size. The time stamp of 0 below shows that the first
    // frame was not skipped.
    ASSERT_EQ(AVIReaderReadFrame(avi.reader, &fr), 0);
    EXPECT_EQ(fr.size, uint32_t(video[0].size));
    EXPECT_EQ(fr.cts, 0u);
    EXPECT_EQ(fr.keyFrame, 1u);
    EXPECT_TRUE(std::equal(buf.begin(), buf.end(), f.bytes.begin() + video[0].pos));
}

// 25 fps with a key frame every 15 frames.
TEST_F(AviReader, SeeksLandOnKeyFrames)
{
    const Fixture &f = file("h264_mp3");
    auto video = packets(f.probe, "video");
    auto audio = packets(f.probe, "audio");
    enum Kind { ByTime, ByKey, ByMedia };
    struct Case {
        const char *name;
        Kind kind;
        // The meaning depends on kind. For ByTime, 0 takes the nearest key frame and 1 the last
        // one at or before the time. For ByKey, 0 goes back and 1 goes forward.
        int flag; // media for ByMedia
        uint32_t time;
        bool ok;
        // The time in ms that the seek writes back. Key frames 15 and 30 are at 600 and 1200 ms. A
        // request for 1000 ms is frame 25, 5 frames from one and 10 from the other; 680 ms is
        // frame 17, 2 frames from the first. The 1224 is 51 audio frames of 24 ms.
        uint32_t landing;
        int frame; // video frame read next
    } cases[] = {
        {"time: frame 30 is nearer to 25 than 15", ByTime, 0, 1000, true, 1200, 30},
        {"time: frame 15 is nearer to 17 than 30", ByTime, 0, 680, true, 600, 15},
        {"time with flag: last key at or before", ByTime, 1, 1000, true, 600, 15},
        {"key frame: at or before", ByKey, 0, 1000, true, 600, 15},
        // video lands on 1200, then audio (24 ms frames) on its frame after that
        {"key frame: next after", ByKey, 1, 1000, true, 1224, 30},
        {"media video: next key after", ByMedia, 1, 100, true, 600, 15},
        {"beyond the last frame fails", ByTime, 0, 60000, false, 60000, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens its own reader, so every seek starts from the beginning of the file. The
        // failing case needs this: its time stays 60000 and the next frame must still be frame 0.
        Avi avi;
        ASSERT_EQ(avi.open(f.path), 0);
        uint32_t t = c.time;
        int ok = c.kind == ByTime ? AVIReaderSeekByTime(avi.reader, &t, c.flag)
                 : c.kind == ByKey ? AVIReaderSeekByKeyFrame(avi.reader, &t, c.flag)
                                   : AVIReaderSeekByMedia(avi.reader, &t, uint32_t(c.flag));
        EXPECT_EQ(ok != 0, c.ok);
        EXPECT_EQ(t, c.landing);
        auto next = avitest::ReadAll(avi.reader_fn(), 1, 0, 65536, 0, 1);
        ASSERT_EQ(next.size(), 1u);
        ASSERT_EQ(next[0].ret, 0);
        EXPECT_EQ(next[0].size, uint32_t(video[c.frame].size));
        EXPECT_EQ(next[0].cts, uint64_t(hmxtest::ToMs(video[c.frame].dts, time_base(f.probe, "video"))));
        EXPECT_EQ(next[0].key, 1u);
        // A seek by media is made for the one kind it names, so nothing is expected of the audio
        // position.
        if (c.kind == ByMedia)
            continue;
        // audio moved with the video: its next frame starts at or after the landing
        auto a = avitest::ReadAll(avi.reader_fn(), 2, 0, 65536, 0, 1);
        ASSERT_EQ(a[0].ret, 0);
        // ffprobe's times do not include the empty audio chunks, but the reader's do. Each
        // packet's dts is therefore moved by its shift before it is compared.
        auto shift = avitest::EmptyChunksBefore(f.bytes, 1);
        size_t k = 0;
        while (k < audio.size() &&
               uint64_t(hmxtest::ToMs(audio[k].dts + shift[k], time_base(f.probe, "audio"))) != a[0].cts)
            k++;
        // If no packet has the time the reader reported, k runs to the end and the test stops
        // here. The size check after it makes sure that the data belongs to that same packet.
        ASSERT_LT(k, audio.size());
        EXPECT_EQ(a[0].size, uint32_t(audio[k].size));
        if (c.ok && c.kind == ByTime && c.flag == 0) {
            // An audio frame lasts 24 ms, so the first one after the landing starts no more than a
            // frame later; 30 leaves a little room.
            EXPECT_LE(a[0].cts, uint64_t(c.landing) + 30);
        }
    }
}

TEST_F(AviReader, ThreeVideoStreamsAndTrackChange)
{
    const Fixture &f = file("three_video");
    Avi avi;
    ASSERT_EQ(avi.open(f.path), 0);
    ASSERT_EQ(avi.info.videoCount, 3u);
    EXPECT_EQ(avi.info.video[1].width, 160u);
    EXPECT_EQ(avi.info.video[2].width, 128u);
    // A false result means that nothing was changed, either because the track is already the
    // current one or because it does not exist.
    EXPECT_FALSE(AVIReaderChangeTrack(avi.reader, 0, 0, 1)) << "already the current one";
    EXPECT_FALSE(AVIReaderChangeTrack(avi.reader, 3, 0, 1)) << "no fourth video stream";
    EXPECT_TRUE(AVIReaderChangeTrack(avi.reader, 2, 1000, 1));
    // stream 2 was sought to the key frame at or before 1000 ms (every 12)
    auto next = avitest::ReadAll(avi.reader_fn(), 1, 2, 65536, 0, 1);
    auto v2 = packets(f.probe, "video", 2);
    ASSERT_EQ(next[0].ret, 0);
    // 1000 ms is frame 25, and with a key frame every 12 frames the last one before it is frame
    // 24, at 24 * 40 = 960 ms.
    EXPECT_EQ(next[0].cts, 960u);
    EXPECT_EQ(next[0].size, uint32_t(v2[24].size));
    // seeks now follow stream 2; stream 0 stays where it was
    uint32_t t = 500;
    ASSERT_TRUE(AVIReaderSeekByTime(avi.reader, &t, 1));
    // 500 ms lies between frames 12 and 13. Flag 1 takes the key frame at or before it, which is
    // frame 12 at 480 ms.
    EXPECT_EQ(t, 480u);
    auto first0 = avitest::ReadAll(avi.reader_fn(), 1, 0, 65536, 0, 1);
    // Each stream keeps its own position, so neither the track change nor the seek has moved
    // stream 0 from its first frame.
    EXPECT_EQ(first0[0].cts, 0u);
}

// Ten video streams, three audio streams: nine video records and one audio
// record are described; the rest are ignored, the thirteenth stream list
// has no record at all, and the streams that are described still read
// their own chunks.
TEST_F(AviReader, StreamsBeyondTheRecordsAreIgnored)
{
    std::vector<std::string> args = {"-f", "lavfi", "-i", "testsrc2=size=64x48:rate=10", "-f",
                                     "lavfi", "-i", "sine=sample_rate=8000"};
    // Mapping the same input several times makes ffmpeg write that many separate streams, ten of
    // video first and then three of audio.
    for (int i = 0; i < 10; i++)
        args.insert(args.end(), {"-map", "0:v"});
    for (int i = 0; i < 3; i++)
        args.insert(args.end(), {"-map", "1:a"});
    args.insert(args.end(), {"-t", "1", "-c:v", "mpeg4", "-c:a", "pcm_s16le"});
    Fixture f;
    ASSERT_EQ(avitest::MakeFixture(&f, dir->file("many.avi"), args), "");
    Avi avi;
    ASSERT_EQ(avi.open(f.path), 0);
    EXPECT_EQ(avi.info.videoCount, 9u);
    EXPECT_EQ(avi.info.audioCount, 1u);
    // Index 8 is the last video record that gets described. Its frames show that the ignored tenth
    // stream does not mix its chunks into it.
    avitest::ExpectFramesMatch(avi.all(1, 8), packets(f.probe, "video", 8),
                               time_base(f.probe, "video", 8), f.bytes, avitest::AviMatch(f.bytes, 8, 1));
    // The first audio stream is number 10 in the file, after all ten video streams. The ignored
    // tenth video stream must still be counted, or the audio would be looked for under the wrong
    // chunk number.
    avitest::ExpectFramesMatch(avi.all(2, 0), packets(f.probe, "audio", 0),
                               time_base(f.probe, "audio", 0), f.bytes, avitest::AviMatch(f.bytes, 10, 2));
    EXPECT_EQ(avi.all(1, 9).back().size, 0u) << "no tenth video stream";
    EXPECT_EQ(avi.all(2, 1).back().size, 0u) << "no second audio stream";
    EXPECT_FALSE(AVIReaderChangeTrack(avi.reader, 1, 0, 2));
}

// A subtitle stream dressed as video is not described, and the streams
// after it keep their chunk numbers.
TEST_F(AviReader, DxsbStreamIsSkippedWithoutShiftingTheOthers)
{
    const Fixture &f = file("three_video");
    std::string path = patched("three_video", "dxsb", [](Bytes &b) {
        // The codec tag is 16 bytes into the format block. Only the second stream is changed, so
        // there is a normal stream on each side of it.
        avitest::PutTag(b, avitest::StrfPos(b, 1) + 16, "DXSB");
    });
    Avi avi;
    ASSERT_EQ(avi.open(path), 0);
    ASSERT_EQ(avi.info.videoCount, 2u);
    EXPECT_EQ(avi.info.video[1].width, 128u);
    // The stream is now video record 1, but it is still stream 2 in the file and for ffprobe. The
    // record number and the chunk number must be kept apart here.
    avitest::ExpectFramesMatch(avi.all(1, 1), packets(f.probe, "video", 2),
                               time_base(f.probe, "video", 2), f.bytes, avitest::AviMatch(f.bytes, 2, 1));
}

// An OpenDML index in a small file: a super index whose entries all name
// the same standard index must not read its entries more than once.
TEST_F(AviReader, OpenDmlStandardIndexIsReadOnce)
{
    const Fixture &f = file("h264_mp3");
    // With one entry this is the plain case. With 200 entries for the same standard index, reading
    // it once per entry would repeat the frames, and the comparison with ffprobe's packets would
    // fail.
    for (int repeat : {1, 200}) {
        SCOPED_TRACE(repeat);
        std::string path = patched("h264_mp3", "odml" + std::to_string(repeat),
                                   [&](Bytes &b) { avitest::MakeOpenDmlIndex(b, repeat); });
        Avi avi;
        ASSERT_EQ(avi.open(path), 0);
        avitest::ExpectFramesMatch(avi.all(1, 0), packets(f.probe, "video"),
                                   time_base(f.probe, "video"), f.bytes, avitest::AviMatch(f.bytes, 0, 1));
        // without the index flag the same description comes from the headers
        Avi plain;
        ASSERT_EQ(plain.open(path, 0), 0);
        EXPECT_EQ(plain.info.videoCount, 1u);
        // Both counts come from the reader, one with the indexes read and one without, so the two
        // ways have to agree.
        EXPECT_EQ(plain.info.video[0].frameCount, avi.info.video[0].frameCount);
        EXPECT_EQ(plain.info.duration, avi.info.duration);
    }
}

TEST_F(AviReader, ZeroLengthHeaderIsCountedFromTheChunks)
{
    const Fixture &f = file("h264_pcm");
    std::string path = patched("h264_pcm", "length0", [](Bytes &b) {
        // The stream length is at byte 32 of the stream header. It is cleared for the video and
        // for the audio, because the two are counted differently: video by chunks, PCM by samples.
        avitest::Put32(b, avitest::StrhPos(b, 0) + 32, 0);
        avitest::Put32(b, avitest::StrhPos(b, 1) + 32, 0);
    });
    Avi avi;
    ASSERT_EQ(avi.open(path), 0);
    EXPECT_EQ(avi.info.video[0].frameCount, uint32_t(f.probe.stream("video")->nbFrames));
    // The chunks hold 86400 * 4 = 345600 bytes of audio. The count must be in samples for the
    // duration to come out right: 86400 / 48000 is 1.8 s.
    EXPECT_EQ(avi.info.audio.frameCount, 86400u) << "samples of 4 bytes";
    EXPECT_EQ(avi.info.audio.duration, 1800u);
}

// Damaged files: a clear code or a right answer, never a crash, a hang or
// a read outside the file (the sanitizer build checks the last).
TEST_F(AviReader, DamagedFilesGiveAnErrorOrAnAnswer)
{
    struct Case {
        const char *name;
        std::function<void(Bytes &)> damage;
        // An expected 0 does not mean that frames can be read. It means that the file opens, and
        // that the reads and seeks below must then come to an end.
        int32_t open; // expected result of open + get-info
    } cases[] = {
        {"not a RIFF file", [](Bytes &b) { avitest::PutTag(b, 0, "RIFX"); }, HMX_ERR_FAIL},
        {"a wave file", [](Bytes &b) { avitest::PutTag(b, 8, "WAVE"); }, HMX_ERR_FAIL},
        {"file of 11 bytes", [](Bytes &b) { b.resize(11); }, HMX_ERR_FAIL},
        {"headers only", [](Bytes &b) { b.resize(avitest::MoviPos(b)); }, 0},
        {"idx1 size beyond the file", [](Bytes &b) { avitest::Put32(b, avitest::Idx1Pos(b) - 4, 0xFFFFFFF0u); }, 0},
        {"idx1 entries of a stream that does not exist",
         [](Bytes &b) {
             // The index keeps its form but names stream 07, which the file does not have, so no
             // entry belongs to a described stream.
             for (uint32_t at = avitest::Idx1Pos(b); at + 16 <= b.size(); at += 16)
                 avitest::PutTag(b, at, "07dc");
         },
         0},
        {"format block under 40 bytes", [](Bytes &b) { shrink(b, avitest::StrfPos(b, 0), 20); }, 0},
        // refused, so the format block after it has no header
        {"stream header under 48 bytes", [](Bytes &b) { shrink(b, avitest::StrhPos(b, 0), 40); },
         HMX_ERR_FAIL},
        {"format without header", [](Bytes &b) { avitest::PutTag(b, avitest::StrhPos(b, 0) - 8, "strd"); },
         HMX_ERR_FAIL},
        {"zero scale and rate", [](Bytes &b) {
             // Byte 20 is the scale and byte 24 the rate. One is cleared in the video header and
             // the other in the audio header, so each takes its turn as a zero in the time
             // calculation.
             avitest::Put32(b, avitest::StrhPos(b, 0) + 20, 0);
             avitest::Put32(b, avitest::StrhPos(b, 1) + 24, 0);
         }, 0},
        {"huge stream length", [](Bytes &b) { avitest::Put32(b, avitest::StrhPos(b, 0) + 32, 0xFFFFFFFFu); }, 0},
        {"chunk sizes all 0xFFFFFFFF in movi",
         [](Bytes &b) {
             for (const auto &c : avitest::Walk(b))
                 if (c.depth == 2 && c.offset > avitest::MoviPos(b))
                     avitest::Put32(b, c.offset + 4, 0xFFFFFFFFu);
             // Cutting the file before the idx1 header leaves no index, so the frames have to be
             // looked for among the chunks with the impossible sizes.
             b.resize(avitest::Idx1Pos(b) - 8);
         },
         0},
        {"super index pointing outside the file",
         [](Bytes &b) {
             avitest::MakeOpenDmlIndex(b, 3);
             // The entries of a super index start at byte 24 with a 64-bit offset. Byte 28 is its
             // upper half, so the first entry now points far beyond any real file.
             avitest::Put32(b, avitest::PayloadOf(b, "indx") + 28, 0x7FFFFFF0u);
         },
         0},
        {"standard index with a reserved word", [](Bytes &b) {
             avitest::MakeOpenDmlIndex(b, 1);
             // Byte 20 of a standard index is its reserved word, after the 64-bit base offset.
             // Unlike the wrong entry count in the next case, a value here makes the open fail.
             avitest::Put32(b, avitest::PayloadOf(b, "ix00") + 20, 1);
         }, HMX_ERR_FAIL},
        {"standard index entry count beyond its chunk", [](Bytes &b) {
             avitest::MakeOpenDmlIndex(b, 1);
             // The entry count is at byte 4. At 8 bytes an entry this claims 2 GiB, so the count
             // has to be limited by the size of the chunk.
             avitest::Put32(b, avitest::PayloadOf(b, "ix00") + 4, 0x10000000u);
         }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases write to the same path. The Avi of one round is closed at the end of the loop
        // body, before the next round writes the file again.
        std::string path = patched("h264_mp3", "damaged", c.damage);
        Avi avi;
        int32_t r = avi.open(path);
        EXPECT_EQ(r, c.open);
        if (r < 0)
            continue;
        // These are the numbers of records that the description has room for, and damage must not
        // push the counts past them.
        EXPECT_LE(avi.info.videoCount, 9u);
        EXPECT_LE(avi.info.audioCount, 1u);
        for (uint32_t media : {1u, 2u, 3u}) {
            // The limit of 100000 reads stands in for a hang: a reader that never reports an end
            // would return exactly that many, and the check below would fail.
            auto frames = avitest::ReadAll(avi.reader_fn(), media, 0, 1u << 16, 0, 100000);
            EXPECT_LT(frames.size(), 100000u);
        }
        uint32_t t = 1000;
        AVIReaderSeekByTime(avi.reader, &t, 0);
        // The time is set again because a seek writes its landing into it. The results of both
        // seeks are not checked, since the damage decides whether there is a frame to land on;
        // they only have to return.
        t = 1000;
        AVIReaderSeekByKeyFrame(avi.reader, &t, 1);
    }
}

TEST_F(AviReader, HeadersOnlyDescriptionSkipsIndexes)
{
    const Fixture &f = file("h264_aac");
    Avi avi;
    ASSERT_EQ(HMXStreamBuf_Open(&avi.stream, f.path.c_str(), 0, 0), 0);
    ASSERT_EQ(AVIReaderOpen(&avi.reader, avi.stream), 0);
    // The buffer is offered as in the ADAS test but must come back unchanged, which shows that
    // AVIReaderGetInfo2 does not copy the block.
    Bytes adas(64, 0xEE);
    avi.info.adasBuffer = adas.data();
    avi.info.adasSize = 64;
    ASSERT_EQ(AVIReaderGetInfo2(avi.reader, &avi.info), 0);
    EXPECT_EQ(avi.info.videoCount, 1u);
    EXPECT_EQ(avi.info.audioCount, 1u);
    EXPECT_EQ(avi.info.duration, 2090u);
    EXPECT_EQ(adas, Bytes(64, 0xEE));
    // describing again builds the same streams, not twice as many
    HMXMediaInfo again{};
    ASSERT_EQ(AVIReaderGetInfo(avi.reader, &again, 1), 0);
    EXPECT_EQ(again.videoCount, 1u);
    // Making the index on a reader that has just read it must succeed as well.
    EXPECT_EQ(AVIReaderMakeIndex(avi.reader, 0), 0);
    // Byte 12 is where the first chunk starts, after the RIFF tag, the size and the form type. The
    // earlier calls have moved the cursor, so it is put back there before the check.
    ASSERT_EQ(HMXStreamBuf_Seek(avi.stream, 0, 12), 0);
    EXPECT_TRUE(AVIReaderIsValidInfo(avi.reader));
}

} // namespace
