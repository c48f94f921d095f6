// Recordings for the writer tests: frames taken from ffmpeg files by our
// reader (or made up), written through the writer front, and the checks
// that every writer test makes of what came out: ffprobe and ffmpeg stay
// silent, ffprobe's packets and our readers' frames equal what was written.
#ifndef WRITER_FIXTURE_H
#define WRITER_FIXTURE_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "MediaTools.h"
#include "hmx_media.h"
#include "hmx_writer.h"
#include "writer_walk.h"

namespace writertest {

using Bytes = std::vector<uint8_t>;

struct Frame {
    uint32_t media = HMX_MEDIA_VIDEO;
    uint32_t index = 0;
    uint64_t cts = 0;
    uint32_t dur = 0;
    uint32_t key = HMX_FRAME_KEY;
    Bytes bytes;
};

struct Recording {
    HMXMediaInfo info{};
    std::vector<Frame> frames; // in writing order: by time, across streams
    // The frames of one stream, in order.
    std::vector<const Frame *> stream(uint32_t media, uint32_t index) const;
};

// ffmpeg sources, made once per process in a scratch folder:
//   "h264_aac"  320x180 H.264 (no B-frames, as the cameras), 30 fps, AAC, 3 s
//   "hevc"      320x180 H.265, 25 fps, 2 s
//   "h264_mp3"  H.264 and MP3 at 44.1 kHz, 2 s
//   "h264_pcm"  AVI: H.264 and 16-bit stereo PCM, 2 s
//   "h264_alaw", "h264_mulaw"  AVI: H.264 and G.711 (A-law, mu-law) mono at 8 kHz, 2 s
//   "long"      64x64 H.264, 30 fps, 125 s (fills the MP4 writer's tables)
// Fails the test and returns an empty path when ffmpeg cannot make it.
std::string Source(const std::string &name);
std::string Scratch(const std::string &name);

// The frames of Source(name), read as ReadRecording does; fails the test
// and gives an empty recording when that goes wrong.
Recording SourceRecording(const std::string &name);

// Every frame of every stream through the reader front, merged by time.
// Returns an empty text on success, else what went wrong.
std::string ReadRecording(const std::string &path, Recording *out);

// A camera-like telemetry text stream: `count` frames every 100 ms from 0,
// each `size` bytes with a pattern derived from its number.
void AddTextStream(Recording *rec, int count, size_t size, uint32_t fourcc);
Bytes TextPayload(int k, size_t size);

// Writes rec through the writer front with format and the limits of param
// (its path and format are set here). Stops at the first failed write and
// returns its code through firstFailure (0 when none) and the frames
// written through written. Returns an empty text on success.
struct WriteResult {
    int32_t firstFailure = 0;
    size_t written = 0;
    int32_t closed = 0;
};
std::string WriteRecording(const std::string &path, uint32_t format, const Recording &rec,
                           WriteResult *result = nullptr, HMXWriterParam param = {},
                           const std::function<void()> &beforeClose = nullptr);
// The recording played `times` times in a row, time stamps running on
// (seamless for a single stream; AVI keeps rates, not time stamps).
Recording Looped(const Recording &rec, int times);
// The first `count` frames (in writing order) of rec, with its info.
Recording Prefix(const Recording &rec, size_t count);

// One writer, frame by frame, for the tests that look at single calls.
class Session {
public:
    Session() = default;
    ~Session() { close(); }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    int32_t open(const std::string &path, uint32_t format, HMXWriterParam param = {});
    int32_t setInfo(HMXMediaInfo info);
    int32_t write(const Frame &f);
    int32_t write(uint32_t media, uint32_t index, uint64_t cts, uint32_t dur, const Bytes &bytes,
                  uint32_t key = HMX_FRAME_KEY);
    uint64_t size() const { return HMXWriterGetSize(m_writer); }
    int32_t close();
    HMXWriter *get() const { return m_writer; }

private:
    HMXWriter *m_writer = nullptr;
    uint32_t m_format = 0;
};

// ffprobe -v error and ffmpeg -v error -i F -f null - print nothing.
void ExpectProbeClean(const std::string &path);
// ffprobe's packets of each stream: count, sizes and time stamps (within
// toleranceMs) equal the frames; text packets carry the payloads.
// videoRepacked: ffmpeg's parser cuts the video packets itself (H.265 in
// AVI: the zero byte of each 4-byte start code goes to the packet before),
// so sizes may differ by one and only their sum is exact.
void ExpectPacketsMatch(const std::string &path, const Recording &rec, int64_t toleranceMs,
                        bool textData = true, bool videoRepacked = false);
// Our reader front reads every frame back: bytes, key flag, and time
// stamps within toleranceMs.
void ExpectReadBack(const std::string &path, const Recording &rec, int64_t toleranceMs,
                    size_t frames = SIZE_MAX);


} // namespace writertest

#endif
