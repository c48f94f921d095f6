// Small independent walkers over the bytes our writers produce: the MP4
// recovery layout (what a file copied before close, as after a power cut,
// holds), MP4 boxes by path, and AVI chunks. They share no code with the
// library, so a fault in its layout code cannot hide itself here.
#ifndef WRITER_WALK_H
#define WRITER_WALK_H

#include <cstdint>
#include <string>
#include <vector>

namespace writertest {

using Bytes = std::vector<uint8_t>;

uint32_t Be32(const Bytes &b, size_t at);
uint32_t Le32(const Bytes &b, size_t at);

// One "freeRECO" stream box of the head.
struct RecoveryStream {
    uint32_t size = 0;
    std::vector<uint32_t> fields; // the 32-bit words after "RECO"
    Bytes config;                 // audio and video: the configuration bytes
};

// One 28-byte record in mdat and the frame bytes after it.
struct RecoveryRecord {
    uint32_t media = 0, key = 0, cts = 0, dur = 0, index = 0, size = 0;
    Bytes bytes;
};

struct RecoveryScan {
    std::string error; // empty when the layout held up to the end of the bytes
    uint32_t ftypSize = 0;
    std::vector<RecoveryStream> streams;
    std::string build;    // the build-information text
    uint32_t mdatAt = 0;  // offset of the mdat header
    uint32_t mdatSize = 0; // as the header says
    std::vector<RecoveryRecord> records; // whole ones only
    std::vector<uint32_t> tablBytes;     // entry bytes of every "tabl" chunk
    std::vector<size_t> tablAfter;       // records before each of them
    bool truncated = false; // the bytes ended inside a record or chunk
    size_t end = 0;         // where the walk stopped
};

// Walks ftyp, the stream boxes, the build box and mdat's records and table
// chunks; inside mdat it stops at the first thing that is neither (the end
// of mdat in a closed file) or at the end of the bytes.
RecoveryScan WalkRecovery(const Bytes &file);

struct Box {
    std::string type;
    size_t at = 0;   // offset of the size field
    size_t size = 0; // header included
    size_t payload() const { return at + 8; }
};

// Top-level boxes; stops at a size that does not fit.
std::vector<Box> TopBoxes(const Bytes &file);
// The box at a path such as "moov/trak[1]/mdia/minf/stbl/stts" ([n]: the
// n-th of that type, from 0); type empty when there is none.
Box FindBox(const Bytes &file, const std::string &path);
// Full-box tables: the entries of stts (pairs), stsz (sizes; the constant
// size repeated), stco, stss; empty when the box is missing.
std::vector<std::pair<uint32_t, uint32_t>> SttsRuns(const Bytes &file, int track);
std::vector<uint32_t> Stsz(const Bytes &file, int track);
std::vector<uint32_t> Stco(const Bytes &file, int track);

// Start-code form of a length-prefixed frame (4-byte lengths, 4-byte start
// codes); empty when the lengths do not add up.
Bytes ToStartCodes(const Bytes &prefixed);

// A start-code frame with every start code in its 4-byte form (what an
// MP4 keeps: one 4-byte length per unit, read back as 4-byte start codes).
Bytes WithLongStartCodes(const Bytes &frame);

// AVI: the chunks of a list's payload, by id.
struct Chunk {
    std::string id; // the list type for a "LIST"
    size_t at = 0;  // offset of the id
    uint32_t size = 0;
    bool list = false;
};
std::vector<Chunk> AviChunks(const Bytes &file, size_t from, size_t to);
// The payload of the first chunk with the id in [from, to), or of a list
// of that type; at is set to its payload offset. Empty when missing.
Chunk FindChunk(const Bytes &file, size_t from, size_t to, const std::string &id);

} // namespace writertest

#endif
