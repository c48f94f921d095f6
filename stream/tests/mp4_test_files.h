// Test-side MP4 tools: a box finder and editor for named mutations of
// ffmpeg-made files, a small builder of synthetic files for layouts that no
// encoder writes, and a reader harness over the MP4 reader's functions.
#ifndef MP4_TEST_FILES_H
#define MP4_TEST_FILES_H

#include <cstdint>
#include <string>
#include <vector>

#include "hmx_media.h"
#include "hmx_stream_buf.h"
#include "hmx_mp4_reader.h"

namespace mp4test {

using Bytes = std::vector<uint8_t>;

void PutBe16(Bytes &b, uint32_t v);
void PutBe32(Bytes &b, uint32_t v);
void PutBe64(Bytes &b, uint64_t v);
void PutText(Bytes &b, const std::string &text);
uint32_t Be32(const Bytes &b, size_t at);
void SetBe32(Bytes &b, size_t at, uint32_t v);

// size, type, payload
Bytes MakeBox(const std::string &type, const Bytes &payload);
// size, type, version, flags (24 bits), payload
Bytes MakeFullBox(const std::string &type, uint8_t version, uint32_t flags, const Bytes &payload);
Bytes Concat(const std::vector<Bytes> &parts);

struct BoxRef {
    size_t start = 0;
    size_t size = 0;
    size_t header = 8;
    std::string type;
    size_t payload() const { return start + header; }
    size_t end() const { return start + size; }
};

// The boxes of a file in memory. Paths name boxes from the top:
// "moov/trak#1/mdia/hdlr" is the hdlr of the second trak (#n counts boxes
// of that type among their siblings from 0). Sample entries, "stsd" and the
// spherical boxes are entered too.
class Mp4Edit {
public:
    explicit Mp4Edit(Bytes data) : bytes(std::move(data)) {}
    bool Find(const std::string &path, BoxRef *out) const;
    // Every box of type, in file order (any depth).
    std::vector<BoxRef> All(const std::string &type) const;
    // Appends data to the payload of box, growing it and its parents.
    void Append(const BoxRef &box, const Bytes &data);
    // Removes a box, shrinking the boxes around it.
    void Remove(const BoxRef &box);
    Bytes bytes;

private:
    void Walk(size_t start, size_t end, std::vector<BoxRef> *out) const;
};

// A track of a synthetic file.
struct SynthTrack {
    std::string handler = "vide";     // hdlr type
    std::string mediaHeader = "vmhd"; // vmhd, smhd, nmhd, hmhd
    Bytes entry;                      // the whole sample entry box
    uint32_t timescale = 1000;
    std::vector<Bytes> samples;
    std::vector<uint32_t> deltas;        // one per sample (run-length coded into stts)
    std::vector<uint32_t> chunkSamples;  // samples per chunk, in order
    std::vector<uint32_t> keys;          // 1-based sync samples; empty: no stss
    bool constantSize = false;           // stsz with one size and no table
    Bytes extraStbl;                     // appended to stbl
};

// ftyp, mdat (every track's chunks in turn), moov.
Bytes BuildMp4(const std::vector<SynthTrack> &tracks);
// ftyp, a moov whose one track (entry and handler from track, its sample
// tables empty) is all in fragments, then per run a moof (default-base-is-
// moof; every sample of duration and size, the first a key, the others
// not; no per-sample entries) and its mdat.
Bytes BuildFragmentedMp4(const SynthTrack &track, const std::vector<uint32_t> &runs,
                         uint32_t duration, uint32_t size);
// An "avc1" entry of width x height around the given avcC payload.
Bytes AvcEntry(uint16_t width, uint16_t height, const Bytes &avcC, const Bytes &extraChildren = {});
// A "mp4s" entry (the camera's text tracks).
Bytes TextEntry();
// An "mp4a" entry with an esds of the given object type, buffer size,
// average bit rate and decoder configuration.
Bytes AudioEntry(uint16_t channels, uint16_t rate, uint8_t objectType, uint32_t bufferSize,
                 uint32_t bitRate, const Bytes &config);
// An avcC with one SPS and one PPS and NAL lengths of lengthSize bytes.
Bytes MakeAvcC(uint8_t profile, uint8_t lengthSize, const Bytes &sps, const Bytes &pps);

// The MP4 reader over one file, driven the way the reader front drives it.
class Reader {
public:
    Reader() = default;
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;
    // Opens and describes; the result of whichever step failed.
    int32_t Open(const std::string &path);
    void Close();
    // Reads the next frame of (media, index); the frame's bytes in out.
    int32_t Read(uint32_t media, uint32_t index, HMXMediaFrame *frame, Bytes *out);
    HMXStreamBuf *stream = nullptr;
    void *reader = nullptr;
    HMXMediaInfo info{};
};

// Length-prefixed units (4-byte lengths) to start codes; empty when a
// length does not fit.
Bytes ToStartCodes(const Bytes &sample);

std::string FourCC(uint32_t code);

} // namespace mp4test

#endif
