// AVI recordings for the tests: files made by ffmpeg at test time, an
// independent RIFF walker to find their chunks, and the named byte patches
// that make what ffmpeg cannot write (absolute idx1 offsets, a meta value,
// an ADAS block, a text stream, an OpenDML index in a small file, damage).
#ifndef HMX_TEST_AVI_FIXTURE_H
#define HMX_TEST_AVI_FIXTURE_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "MediaTools.h"
#include "hmx_media.h"

namespace avitest {

using Bytes = std::vector<uint8_t>;

struct Chunk {
    uint32_t offset = 0; // of the chunk header
    std::string id;
    uint32_t size = 0;
    std::string listType; // for "RIFF" and "LIST"
    int depth = 0;
    uint32_t payload() const { return offset + 8; }
};

// Every chunk in file order, lists entered; stops at the end of the data.
std::vector<Chunk> Walk(const Bytes &file);
// The nth chunk with this id (and list type, for lists); nullptr when none.
const Chunk *Find(const std::vector<Chunk> &chunks, const std::string &id, int nth = 0,
                  const std::string &listType = std::string());

// The payload offset of the nth chunk with this id (throws when none).
uint32_t PayloadOf(const Bytes &file, const std::string &id, int nth = 0);
uint32_t Get32(const Bytes &b, size_t at);
void Put32(Bytes &b, size_t at, uint32_t v);
void Put16(Bytes &b, size_t at, uint32_t v);
void PutTag(Bytes &b, size_t at, const char *tag);

// The file offset of the "movi" list-type fourcc, and of idx1's payload.
uint32_t MoviPos(const Bytes &file);
uint32_t Idx1Pos(const Bytes &file);
// The payload offset of the nth "strh" / "strf" (= stream number n).
uint32_t StrhPos(const Bytes &file, int stream);
uint32_t StrfPos(const Bytes &file, int stream);

// idx1 offsets counted from the start of the file instead of from "movi".
void MakeIdx1Absolute(Bytes &file);
// The 16-bit word at byte 14 of the first video stream header.
void SetMetaValue(Bytes &file, uint16_t value);
// The block at the start of the second "JUNK" payload of the file.
void PutAdas(Bytes &file, const Bytes &block);
// Stream number n becomes a text stream: "txts" header, "NNtx" chunks.
void MakeTextStream(Bytes &file, int stream);
// Rewrites the payload of every movi chunk of stream n (in file order) with
// make(k) for the kth one, at most 8 bytes shorter than the old payload (or
// as long); chunk header and idx1 entry take the new size, and a JUNK chunk
// fills what is left.
void RewriteChunks(Bytes &file, int stream, const std::function<Bytes(int)> &make);
// Turns the first stream list's placeholder "JUNK" into an OpenDML super
// index whose repeat entries all name one standard index, written into the
// second stream list's "JUNK", that indexes every chunk of stream 0.
void MakeOpenDmlIndex(Bytes &file, int repeat);

// A test recording: the file, its bytes and ffprobe's view of it.
struct Fixture {
    std::string name;
    std::string path;
    Bytes bytes;
    hmxtest::ProbeInfo probe;
};

// Makes path with ffmpeg (args after the inputs) and probes it with packets.
std::string MakeFixture(Fixture *f, const std::string &path,
                        const std::vector<std::string> &args);
// seconds of 25 fps H.264 and a text stream (stream 1) of about one record
// per second with the payloads record(k) (at most 247 bytes each). ffmpeg
// leaves an empty chunk for a dropped second; ffprobe lists the text stream
// as a subtitle stream with the records' time stamps.
std::string MakeTelemetryAvi(Fixture *f, const std::string &path, int seconds,
                             const std::function<Bytes(int)> &record);
// The named recordings of the AVI tests, made in dir: "h264_mp3",
// "h264_aac", "h264_pcm" (1.8 s), "long" (6 s of H.264 and MP3), "xvid",
// "h265", "three_video" (three MPEG-4 streams of different sizes) and "text"
// (5 s of telemetry records TextRecord(k)). H.264 has a key frame every 15
// frames at 25 fps.
std::string MakeNamed(Fixture *f, const hmxtest::ScratchDir &dir, const std::string &name);
std::string TextRecord(int k);
// Writes bytes to path and probes the result.
std::string SaveFixture(Fixture *f, const std::string &path, const Bytes &bytes,
                        const hmxtest::ProbeInfo *probe = nullptr);

// One frame as a reader delivered it.
struct Frame {
    int32_t ret = 0;
    uint32_t size = 0;
    uint64_t cts = 0;
    uint32_t dur = 0;
    uint32_t key = 0;
    Bytes data;
};
using ReadFn = std::function<int32_t(HMXMediaFrame *frame)>;
// Reads frames of one stream until the reader fails (or max frames); the
// failing call is the last element. keySentinel is put into keyFrame
// before each call.
std::vector<Frame> ReadAll(const ReadFn &read, uint32_t media, uint32_t index, uint32_t capacity,
                           uint32_t keySentinel = 0, size_t max = 1000000);
// For each non-empty chunk of a stream, in movi order, the number of empty
// chunks before it. ffmpeg's muxer writes empty audio chunks to fill gaps in
// the time stamps (the MP3 encoder's delay) and its demuxer then does not
// count them; in the file every chunk is one frame of its stream.
std::vector<int64_t> EmptyChunksBefore(const Bytes &file, int stream);
struct MatchOptions {
    bool checkKey = true;
    // dtsShift[i] units added to packet i's dts
    std::vector<int64_t> dtsShift;
    // AVI stream number: sizes and payloads from that stream's chunks in the
    // file (ffprobe's H.265 parser moves pad bytes between its packets);
    // -1: from ffprobe's packet sizes and positions.
    int aviStream = -1;
};
// Options for AVI stream n of file with media 1 video, 2 audio (whose empty
// chunks ffprobe does not count, see EmptyChunksBefore).
MatchOptions AviMatch(const Bytes &file, int stream, uint32_t media, bool checkKey = true);
// The frames match ffprobe's packets of one stream: count, sizes, time
// stamps in ms (dts, rounded down), payload bytes and key flags.
void ExpectFramesMatch(const std::vector<Frame> &frames,
                       const std::vector<hmxtest::ProbePacket> &packets,
                       const hmxtest::Rational &timeBase, const Bytes &file,
                       const MatchOptions &options);

} // namespace avitest

#endif
