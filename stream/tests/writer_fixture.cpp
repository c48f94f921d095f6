/*
 * Makes source clips with ffmpeg, carries them through the writer and checks the result twice,
 * with ffprobe and ffmpeg and with the project's own reader. A clip is read into a Recording, one
 * list of frames in time order whose media and index tell the stream; it can then be given text
 * streams, repeated or cut short. WriteRecording writes it in one go, while a Session lets a test
 * make single calls in the order open, setInfo, write, close. The Expect functions compare the
 * finished file with the Recording it came from, each stream's times counted from its first frame.
 * Sources and outputs share one scratch folder that lives as long as the process.
 */
#include "writer_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>

#include "hmx_core.h"
#include "hmx_reader.h"

namespace writertest {

using hmxtest::ProbeInfo;
using hmxtest::ProbeOptions;

namespace {

// Made at the first call and removed with its content when the process ends normally. All tests of
// the process share it, so an output name used twice means the same file.
hmxtest::ScratchDir &Dir()
{
    static hmxtest::ScratchDir dir("writer");
    return dir;
}

struct SourceRecipe {
    const char *name;
    const char *file;
    std::vector<std::string> args;
};

// AVI: H.264 and G.711 (codec pcm_alaw or pcm_mulaw) mono at 8 kHz.
SourceRecipe G711Recipe(const char *name, const char *file, const char *codec)
{
    return {name,
            file,
            {"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=30", "-f", "lavfi", "-i",
             "sine=frequency=1000:sample_rate=8000", "-t", "2", "-c:v", "libx264", "-preset",
             "veryfast", "-bf", "0", "-pix_fmt", "yuv420p", "-c:a", codec, "-ac", "1"}};
}

// B-frames are switched off in all of these, so decode and presentation times agree, which
// ExpectPacketsMatch relies on. The "long" clip has 125 * 30 = 3750 frames with at most 300 from
// one key frame to the next.
const std::vector<SourceRecipe> &Recipes()
{
    static const std::vector<SourceRecipe> recipes = {
        {"h264_aac", "h264_aac.mp4",
         {"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=30", "-f", "lavfi", "-i",
          "sine=frequency=1000:sample_rate=48000", "-t", "3", "-c:v", "libx264", "-preset",
          "veryfast", "-bf", "0", "-g", "30", "-pix_fmt", "yuv420p", "-c:a", "aac", "-ac", "2"}},
        {"hevc", "hevc.mp4",
         {"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=25", "-t", "2", "-c:v", "libx265",
          "-preset", "ultrafast", "-x265-params", "bframes=0:log-level=error", "-g", "25",
          "-pix_fmt", "yuv420p", "-tag:v", "hvc1"}},
        {"h264_mp3", "h264_mp3.mp4",
         {"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=30", "-f", "lavfi", "-i",
          "sine=frequency=1000:sample_rate=44100", "-t", "2", "-c:v", "libx264", "-preset",
          "veryfast", "-bf", "0", "-pix_fmt", "yuv420p", "-c:a", "libmp3lame", "-b:a", "128k"}},
        {"h264_pcm", "h264_pcm.avi",
         {"-f", "lavfi", "-i", "testsrc2=size=320x180:rate=30", "-f", "lavfi", "-i",
          "sine=frequency=1000:sample_rate=16000", "-t", "2", "-c:v", "libx264", "-preset",
          "veryfast", "-bf", "0", "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le", "-ac", "2"}},
        G711Recipe("h264_alaw", "h264_alaw.avi", "pcm_alaw"),
        G711Recipe("h264_mulaw", "h264_mulaw.avi", "pcm_mulaw"),
        {"long", "long.mp4",
         {"-f", "lavfi", "-i", "testsrc2=size=64x64:rate=30", "-t", "125", "-c:v", "libx264",
          "-preset", "ultrafast", "-bf", "0", "-g", "300", "-pix_fmt", "yuv420p"}},
    };
    return recipes;
}

struct StreamKey {
    uint32_t media, index;
    bool operator<(const StreamKey &o) const
    {
        return media != o.media ? media < o.media : index < o.index;
    }
};

// The file's streams in the order the writers lay them out (video, audio,
// text), each with its frames; MP4 leaves out a track without frames.
std::vector<StreamKey> StreamOrder(const Recording &rec, bool skipEmpty)
{
    // A stream's place in this list is its number in the file. With one video, one audio without
    // frames and one text, `skipEmpty` makes the text stream 1; otherwise it is stream 2.
    std::vector<StreamKey> order;
    auto add = [&](uint32_t media, uint32_t count) {
        for (uint32_t i = 0; i < count; i++)
            if (!skipEmpty || !rec.stream(media, i).empty())
                order.push_back({media, i});
    };
    add(HMX_MEDIA_VIDEO, rec.info.videoCount);
    add(HMX_MEDIA_AUDIO, rec.info.audioCount);
    add(HMX_MEDIA_TEXT, rec.info.textCount);
    return order;
}

// Goes by the content and not by the file's extension: an MP4 starts with a box size of four bytes
// and then "ftyp". A file that cannot be opened or has fewer than 8 bytes gives false.
bool IsMp4(const std::string &path)
{
    char head[8] = {};
    std::ifstream in(path, std::ios::binary);
    return in.read(head, sizeof(head)) && std::memcmp(head + 4, "ftyp", 4) == 0;
}

} // namespace

// The pointers lead into `frames`, in list order, and hold only until that vector is changed or
// the Recording goes.
std::vector<const Frame *> Recording::stream(uint32_t media, uint32_t index) const
{
    std::vector<const Frame *> out;
    for (const Frame &f : frames)
        if (f.media == media && f.index == index)
            out.push_back(&f);
    return out;
}

std::string Scratch(const std::string &name)
{
    return Dir().file(name);
}

// Each source is encoded once per process and then taken from `made`. A failure is reported to the
// running test and gives an empty path; it is not stored, so the next call tries again.
std::string Source(const std::string &name)
{
    static std::map<std::string, std::string> made;
    auto it = made.find(name);
    if (it != made.end())
        return it->second;
    for (const SourceRecipe &r : Recipes()) {
        if (name != r.name)
            continue;
        std::string path = Dir().file(r.file);
        std::vector<std::string> args = r.args;
        args.push_back(path);
        std::string err = hmxtest::RunFfmpeg(args);
        if (!err.empty()) {
            ADD_FAILURE() << "ffmpeg could not make " << name << ": " << err;
            return "";
        }
        made[name] = path;
        return path;
    }
    ADD_FAILURE() << "no source " << name;
    return "";
}

// Gives an empty Recording when the source cannot be made or read. The failure is already reported
// by then, but the caller goes on and has to cope with no frames.
Recording SourceRecording(const std::string &name)
{
    Recording rec;
    std::string source = Source(name);
    if (source.empty())
        return rec;
    std::string err = ReadRecording(source, &rec);
    if (!err.empty()) {
        ADD_FAILURE() << err;
        // Drops the frames read before the error, so that no test works on half a source.
        rec = Recording{};
    }
    return rec;
}

std::string ReadRecording(const std::string &path, Recording *out)
{
    HMXReaderParam param{};
    param.path = path.c_str();
    HMXReader *raw = nullptr;
    if (HMXReaderOpen(&raw, &param) < 0)
        return "cannot open " + path;
    // From here on the reader is closed on every way out, the error returns included.
    std::unique_ptr<HMXReader, void (*)(HMXReader *)> reader(raw, HMXReaderClose);
    *out = Recording{};
    if (HMXReaderGetInfo(reader.get(), &out->info) < 0)
        return "cannot describe " + path;
    // Must be false here: no frames are read yet, so skipping empty streams would skip them all.
    std::vector<StreamKey> keys = StreamOrder(*out, false);
    Bytes buf(1u << 20);
    // Streams are read one after the other, each to its end; the sort below brings them into one
    // time line.
    for (const StreamKey &k : keys) {
        for (;;) {
            HMXMediaFrame f{};
            f.media = k.media;
            f.index = k.index;
            f.buffer = buf.data();
            f.bufferSize = uint32_t(buf.size());
            int32_t r = HMXReaderReadFrame(reader.get(), &f);
            // The end of data finishes only this stream and is tested ahead of the failure check,
            // so it is not reported as an error.
            if (r == HMX_ERR_EOD)
                break;
            if (r < 0)
                return "read failed " + std::to_string(r);
            Frame frame;
            frame.media = k.media;
            frame.index = k.index;
            frame.cts = f.cts;
            frame.dur = f.dur;
            // A frame for which the reader gives 0 counts as a key frame, so the Recording has a
            // usable value for the writer.
            frame.key = f.keyFrame ? f.keyFrame : HMX_FRAME_KEY;
            // The buffer is used again for the next frame, so the bytes are copied out.
            frame.bytes.assign(buf.begin(), buf.begin() + f.size);
            out->frames.push_back(std::move(frame));
        }
    }
    // Stable, so frames with equal times stay in reading order: video, then audio, then text, and
    // within a stream as read.
    std::stable_sort(out->frames.begin(), out->frames.end(),
                     [](const Frame &a, const Frame &b) { return a.cts < b.cts; });
    return "";
}

Bytes TextPayload(int k, size_t size)
{
    Bytes b(size);
    // The bytes depend only on `k` and the position, so a frame that is swapped, shifted or cut
    // shows up in a comparison. Without the last term the pattern would repeat after 256 bytes, as
    // 256 * 13 is a multiple of 256; with it byte 256 is one more than byte 0.
    for (size_t i = 0; i < size; i++)
        b[i] = uint8_t(k * 7 + i * 13 + (i >> 8));
    return b;
}

void AddTextStream(Recording *rec, int count, size_t size, uint32_t fourcc)
{
    // The new stream takes the old count as its index, so streams added earlier keep theirs.
    uint32_t index = rec->info.textCount++;
    HMXTextStreamInfo &t = rec->info.text[index];
    t.fourcc = fourcc;
    t.frameRate = 10000;
    // Ten frames a second, to fit the 100 ms steps below: payloads of 92 bytes give 92 * 8 * 10 =
    // 7360 bits per second.
    t.bitRate = uint32_t(size * 8 * 10);
    t.maxFrameSize = uint32_t(size);
    for (int k = 0; k < count; k++) {
        Frame f;
        f.media = HMX_MEDIA_TEXT;
        f.index = index;
        f.cts = uint64_t(k) * 100;
        f.dur = 100;
        f.bytes = TextPayload(k, size);
        rec->frames.push_back(std::move(f));
    }
    // Brings the new frames in between the others; at equal times they go behind the frames that
    // were there before.
    std::stable_sort(rec->frames.begin(), rec->frames.end(),
                     [](const Frame &a, const Frame &b) { return a.cts < b.cts; });
}

Recording Looped(const Recording &rec, int times)
{
    Recording out;
    out.info = rec.info;
    // whole seconds: ms time stamps of 30 fps lose a third on the way
    uint64_t span = 0;
    for (const Frame &f : rec.frames)
        span = std::max(span, f.cts + f.dur);
    // Rounds up to a full second: an end at 1980 ms gives 2000, and 2000 stays 2000. No round
    // starts before the one ahead of it has ended, so the list stays in time order.
    span = (span + 999) / 1000 * 1000;
    for (int k = 0; k < times; k++) {
        for (const Frame &f : rec.frames) {
            out.frames.push_back(f);
            out.frames.back().cts += span * uint64_t(k);
        }
    }
    return out;
}

// Cuts the common time line, not each stream, so a stream that starts late may end up without
// frames while `info` still declares it. A count beyond the end takes everything.
Recording Prefix(const Recording &rec, size_t count)
{
    Recording out;
    out.info = rec.info;
    out.frames.assign(rec.frames.begin(),
                      rec.frames.begin() + long(std::min(count, rec.frames.size())));
    return out;
}

// The returned text tells of a failed open or set-info. A refused write is no such error: it stops
// the loop and goes into `firstFailure`, the file is still closed and the text is empty, so
// callers have to look at the result as well.
std::string WriteRecording(const std::string &path, uint32_t format, const Recording &rec,
                           WriteResult *result, HMXWriterParam param,
                           const std::function<void()> &beforeClose)
{
    WriteResult local;
    WriteResult &res = result ? *result : local;
    res = WriteResult{};
    // The caller's `param` is for the other settings; its format and path are replaced here.
    param.format = format;
    param.path = path.c_str();
    HMXWriter *writer = nullptr;
    int32_t r = HMXWriterOpen(&writer, &param);
    if (r < 0)
        return "open failed " + std::to_string(r);
    HMXMediaInfo info = rec.info;
    // The info may come from a source of the other container, so it is set to match the format
    // being written.
    info.container = format == HMX_WRITER_MP4 ? HMX_CONTAINER_MP4 : HMX_CONTAINER_AVI;
    r = HMXWriterSetInfo(writer, &info, 0);
    if (r < 0) {
        HMXWriterClose(writer);
        return "set-info failed " + std::to_string(r);
    }
    for (const Frame &f : rec.frames) {
        // The writer gets a copy, as the frame's buffer pointer is not const and `rec` must stay
        // as it was for the later comparison.
        Bytes copy = f.bytes;
        HMXMediaFrame frame{};
        frame.buffer = copy.data();
        frame.size = uint32_t(copy.size());
        frame.cts = f.cts;
        frame.dur = f.dur;
        frame.index = f.index;
        frame.media = f.media;
        frame.keyFrame = f.key;
        r = HMXWriterWrite(writer, &frame);
        // The writer has to set the size to 0 on a refused write too, so this is tested ahead of
        // the result.
        if (frame.size != 0)
            return "size not reset after a write";
        if (r < 0) {
            res.firstFailure = r;
            break;
        }
        res.written++;
    }
    // Runs while the writer is still open, so a test can look at the file before it is finished,
    // even after a refused write.
    if (beforeClose)
        beforeClose();
    res.closed = HMXWriterClose(writer);
    return "";
}

int32_t Session::open(const std::string &path, uint32_t format, HMXWriterParam param)
{
    // Ends the file before, so one Session can write several in turn. The result of that close is
    // dropped; a test that needs it calls close itself.
    close();
    param.format = format;
    param.path = path.c_str();
    m_format = format;
    return HMXWriterOpen(&m_writer, &param);
}

int32_t Session::setInfo(HMXMediaInfo info)
{
    info.container = m_format == HMX_WRITER_MP4 ? HMX_CONTAINER_MP4 : HMX_CONTAINER_AVI;
    return HMXWriterSetInfo(m_writer, &info, 0);
}

int32_t Session::write(const Frame &f)
{
    return write(f.media, f.index, f.cts, f.dur, f.bytes, f.key);
}

int32_t Session::write(uint32_t media, uint32_t index, uint64_t cts, uint32_t dur,
                       const Bytes &bytes, uint32_t key)
{
    Bytes copy = bytes;
    HMXMediaFrame frame{};
    // An empty payload goes in as a null buffer of size 0, which lets a test try that input.
    frame.buffer = copy.empty() ? nullptr : copy.data();
    frame.size = uint32_t(copy.size());
    frame.cts = cts;
    frame.dur = dur;
    frame.index = index;
    frame.media = media;
    frame.keyFrame = key;
    int32_t r = HMXWriterWrite(m_writer, &frame);
    EXPECT_EQ(frame.size, 0u) << "size not reset after a write";
    return r;
}

int32_t Session::close()
{
    int32_t r = HMXWriterClose(m_writer);
    // Forgets the handle, so that a second close does not hand the writer an object already
    // closed.
    m_writer = nullptr;
    return r;
}

// Both the exit code and the error text are checked, since these programs can complain about a
// file and still exit with 0. The second run decodes, which finds damage that reading the headers
// would miss.
void ExpectProbeClean(const std::string &path)
{
    auto probe = hmxtest::RunCommand({"ffprobe", "-v", "error", path});
    EXPECT_EQ(probe.exitCode, 0) << path;
    EXPECT_EQ(probe.err, "") << path;
    auto decode = hmxtest::RunCommand(
        {"ffmpeg", "-hide_banner", "-nostdin", "-v", "error", "-i", path, "-f", "null", "-"});
    EXPECT_EQ(decode.exitCode, 0) << path;
    EXPECT_EQ(decode.err, "") << path;
}

void ExpectPacketsMatch(const std::string &path, const Recording &rec, int64_t toleranceMs,
                        bool textData, bool videoRepacked)
{
    ProbeOptions options;
    options.packets = true;
    options.data = textData;
    ProbeInfo probe;
    ASSERT_EQ(hmxtest::Probe(path, options, &probe), "") << path;
    // An MP4 has no track for a stream without frames, so the expected list leaves those out as
    // well; after the size check, place `s` here is ffprobe's stream `s`.
    std::vector<StreamKey> order = StreamOrder(rec, IsMp4(path));
    ASSERT_EQ(probe.streams.size(), order.size()) << path;
    for (size_t s = 0; s < order.size(); s++) {
        SCOPED_TRACE("stream " + std::to_string(s));
        std::vector<const Frame *> frames = rec.stream(order[s].media, order[s].index);
        std::vector<hmxtest::ProbePacket> packets = probe.packetsOf(int(s));
        ASSERT_EQ(packets.size(), frames.size());
        const hmxtest::Rational &tb = probe.streams[s].timeBase;
        int64_t first = frames.empty() ? 0 : int64_t(frames[0]->cts);
        // A repacked video packet may differ from its frame by one byte, but the sums compared
        // after the loop must be equal, so what one packet loses another has to gain.
        bool repacked = videoRepacked && order[s].media == HMX_MEDIA_VIDEO;
        int64_t total = 0, probed = 0;
        for (size_t i = 0; i < frames.size(); i++) {
            SCOPED_TRACE("packet " + std::to_string(i));
            total += int64_t(frames[i]->bytes.size());
            probed += packets[i].size;
            if (repacked)
                EXPECT_LE(std::llabs(packets[i].size - int64_t(frames[i]->bytes.size())), 1);
            else
                EXPECT_EQ(packets[i].size, int64_t(frames[i]->bytes.size()));
            // Tracks start at 0 (MP4 has no edit list). Decode times: an AVI
            // video packet has no presentation time, and without B-frames
            // (the cameras have none) they are the same.
            int64_t want = int64_t(frames[i]->cts) - first;
            // Both sides count from the stream's first frame: with a first cts of 1000, a frame at
            // 1033 should be found at 33. ToMs rounds down, and `toleranceMs` takes up such
            // differences.
            int64_t got = hmxtest::ToMs(packets[i].dts, tb);
            EXPECT_LE(std::llabs(got - want), toleranceMs) << got << " vs " << want;
            if (order[s].media == HMX_MEDIA_VIDEO) {
                EXPECT_EQ(packets[i].key, frames[i]->key == HMX_FRAME_KEY);
            }
            if (order[s].media == HMX_MEDIA_TEXT && textData) {
                EXPECT_EQ(packets[i].data, frames[i]->bytes);
            }
        }
        EXPECT_EQ(probed, total);
    }
}

// With `frames` at SIZE_MAX the counts must be equal. Otherwise that many frames are enough, for a
// file that may lack its end: with 10 asked for, 90 written and 60 read back, the first 60 are
// compared. More frames than were written fail either way.
void ExpectReadBack(const std::string &path, const Recording &rec, int64_t toleranceMs,
                    size_t frames)
{
    Recording back;
    ASSERT_EQ(ReadRecording(path, &back), "") << path;
    EXPECT_EQ(back.info.videoCount, rec.info.videoCount);
    EXPECT_EQ(back.info.audioCount, rec.info.audioCount);
    EXPECT_EQ(back.info.textCount, rec.info.textCount);
    bool mp4 = IsMp4(path);
    for (const StreamKey &k : StreamOrder(rec, false)) {
        SCOPED_TRACE("media " + std::to_string(k.media) + " index " + std::to_string(k.index));
        std::vector<const Frame *> want = rec.stream(k.media, k.index);
        std::vector<const Frame *> got = back.stream(k.media, k.index);
        if (frames != SIZE_MAX) {
            ASSERT_GE(got.size(), std::min(frames, want.size()));
            want.resize(std::min(want.size(), got.size()));
        }
        ASSERT_EQ(got.size(), want.size());
        int64_t first = want.empty() ? 0 : int64_t(want[0]->cts);
        for (size_t i = 0; i < want.size(); i++) {
            SCOPED_TRACE("frame " + std::to_string(i));
            EXPECT_EQ(got[i]->bytes, want[i]->bytes);
            // The reader's times are expected to start at 0, so the written ones are moved back by
            // the stream's first cts.
            EXPECT_LE(std::llabs(int64_t(got[i]->cts) - (int64_t(want[i]->cts) - first)),
                      toleranceMs);
            // Key flags are compared only for video read back from MP4.
            if (k.media == HMX_MEDIA_VIDEO && mp4) {
                EXPECT_EQ(got[i]->key, want[i]->key);
            }
        }
    }
}

} // namespace writertest
