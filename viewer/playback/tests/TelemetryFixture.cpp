/*
 * Builds small MP4 and AVI files that pair test pictures with telemetry records, one per 0.2
 * seconds, and alters tables or headers in such files. ffmpeg first writes an ordinary file whose
 * subtitle track or tiny grey video stream reserves room for the records. The file is then read
 * into memory, walked as boxes or chunks, patched and written back through editFile. Patches
 * overwrite bytes without changing the file's length, so offsets already stored in it still hold.
 * Builders return an error text, empty on success, while the altering functions return false on
 * failure.
 */
#include "TelemetryFixture.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace telemetry {

namespace {

// MP4 stores integers big-endian and AVI little-endian, hence the two families of helpers. They do
// no bounds check, so the caller must know that four bytes exist at the offset.
std::uint32_t be32(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

void putBe32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (24 - 8 * i));
}

std::uint32_t le32(const Bytes& b, std::size_t at)
{
    return b[at] | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 | std::uint32_t(b[at + 3]) << 24;
}

void putLe32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

// Copies the float's bits into an integer and writes that low byte first, so the record layout
// doesn't depend on the byte order of the machine.
void putFloat(Bytes& b, std::size_t at, float f)
{
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    putLe32(b, at, bits);
}

// A tag that would run past the end of the buffer counts as no match, so box searches can call
// this without checking the length first.
bool tagAt(const Bytes& b, std::size_t at, const char* tag)
{
    return at + 4 <= b.size() && std::memcmp(&b[at], tag, 4) == 0;
}

void putTag(Bytes& b, std::size_t at, const char* tag)
{
    std::memcpy(&b[at], tag, 4);
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---------------------------------------------------------------- MP4

struct Box
{
    std::string type;
    std::size_t start = 0;
    std::size_t size = 0;
    std::size_t payload = 0;
    int trak = -1;  // the trak it lies in
};

// Lists boxes in file order, each parent before its children. The trak counter is shared through a
// pointer by all recursion levels, so traks are numbered 0, 1, 2 across the file; boxes outside a
// trak carry -1.
void walkBoxes(const Bytes& b, std::size_t from, std::size_t to, int trak, int* trakCount, std::vector<Box>* out)
{
    std::size_t at = from;
    while (at + 8 <= to) {
        Box box;
        box.start = at;
        box.size = be32(b, at);
        box.type.assign(reinterpret_cast<const char*>(&b[at + 4]), 4);
        box.payload = at + 8;
        // A size of 1 means that the real size is a 64-bit number after the type, which pushes the
        // payload to 16 bytes from the start. A size of 0 means that the box runs to the end of
        // its parent.
        if (box.size == 1) {
            box.size = std::size_t(be32(b, at + 8)) << 32 | be32(b, at + 12);
            box.payload = at + 16;
        } else if (box.size == 0) {
            box.size = to - at;
        }
        // The minimum of 8 also guarantees that the loop moves forward.
        if (box.size < 8 || at + box.size > to)
            throw std::runtime_error("box " + box.type + " out of bounds");
        int inside = trak;
        if (box.type == "trak")
            inside = (*trakCount)++;
        // A trak box carries its own new number, the same one its children get.
        box.trak = inside;
        out->push_back(box);
        static const char* kContainers[] = {"moov", "trak", "mdia", "minf", "stbl"};
        for (const char* c : kContainers)
            if (box.type == c)
                walkBoxes(b, box.payload, at + box.size, inside, trakCount, out);
        // stsd holds 4 bytes of version and flags and a 4-byte entry count before its entries.
        // Skipping these 8 bytes lets sample entries such as tx3g appear in the list as boxes.
        if (box.type == "stsd")
            walkBoxes(b, box.payload + 8, at + box.size, inside, trakCount, out);
        at += box.size;
    }
}

std::vector<Box> mp4Boxes(const Bytes& b)
{
    std::vector<Box> out;
    int traks = 0;
    walkBoxes(b, 0, b.size(), -1, &traks, &out);
    return out;
}

// The trak whose handler is one of the text handlers.
int textTrak(const Bytes& b, const std::vector<Box>& boxes)
{
    // In hdlr the handler type follows 4 bytes of version and flags and 4 more bytes. Both tags
    // are accepted, so the track is found whether or not MakeCameraMp4 has renamed its handler.
    for (const Box& box : boxes)
        if (box.type == "hdlr" && (tagAt(b, box.payload + 8, "sbtl") || tagAt(b, box.payload + 8, "tvxt")))
            return box.trak;
    throw std::runtime_error("no text track");
}

const Box& boxOf(const std::vector<Box>& boxes, int trak, const char* type)
{
    for (const Box& box : boxes)
        if (box.trak == trak && box.type == type)
            return box;
    throw std::runtime_error(std::string("no ") + type + " in the text track");
}

// The edit works on a copy in memory, and an exception from it leaves the file on disk untouched.
// An edit that returns early still counts as success and is written.
bool editFile(const std::string& path, const std::function<void(Bytes&)>& edit)
{
    Bytes bytes = hmxtest::ReadFileBytes(path);
    if (bytes.empty())
        return false;
    try {
        edit(bytes);
    } catch (const std::exception&) {
        return false;
    }
    return hmxtest::WriteFileBytes(path, bytes);
}

std::string writeCues(const std::string& path, const Recipe& recipe)
{
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
        return "cannot write " + path;
    for (int k = 0; k < recipe.frames; ++k) {
        // Times are in milliseconds: k = 1 runs from 00:00:00,200 to 00:00:00,400. Each cue starts
        // where the last one ends, since a gap could add empty samples and upset the sample count
        // that MakeCameraMp4 checks.
        const int a = k * 200, b = a + 200;
        // mov_text stores a 2-byte length before the text.
        const std::size_t size = recipe.frameSize(k);
        // For a frame size of 70 this writes 68 letters, and the length prefix makes up the rest.
        // Sizes below 3 still get one letter, so the sample comes out at 3 bytes and MakeCameraMp4
        // rejects it.
        const std::string text(size > 2 ? size - 2 : 1, char('a' + k % 26));
        std::fprintf(f, "%d\n%02d:%02d:%02d,%03d --> %02d:%02d:%02d,%03d\n%s\n\n", k + 1, a / 3600000,
                     a / 60000 % 60, a / 1000 % 60, a % 1000, b / 3600000, b / 60000 % 60, b / 1000 % 60, b % 1000,
                     text.c_str());
    }
    std::fclose(f);
    return std::string();
}

// testsrc2 pictures (time and frame number burnt in) whose top third is
// the track's own colour, so that a screenshot tells the channels apart.
std::vector<std::string> videoInputs(int tracks, int rate, int firstTrack = 0)
{
    // Sizes repeat every three tracks, in step with the colours, so track 3 looks like track 0.
    static const char* kSizes[] = {"192x108", "160x90", "128x72"};
    std::vector<std::string> args;
    for (int v = firstTrack; v < firstTrack + tracks; ++v)
        args = concat(args, {"-f", "lavfi", "-i",
                             std::string("testsrc2=size=") + kSizes[v % 3] + ":rate=" + std::to_string(rate)
                                 + ",drawbox=x=0:y=0:w=iw:h=ih/3:t=fill:color=" + TrackColour(v)});
    return args;
}

// ---------------------------------------------------------------- AVI

struct Chunk
{
    std::string id;
    std::size_t offset = 0;  // of the header
    std::uint32_t size = 0;
    std::string listType;
    std::string parentList;
};

// Lists chunks in file order, each list before its children, and notes the type of the list a
// chunk sits in. That is how callers tell stream data in movi from headers elsewhere.
void walkChunks(const Bytes& b, std::size_t from, std::size_t to, const std::string& parent, std::vector<Chunk>* out)
{
    std::size_t at = from;
    while (at + 8 <= to) {
        Chunk c;
        c.id.assign(reinterpret_cast<const char*>(&b[at]), 4);
        c.offset = at;
        c.size = le32(b, at + 4);
        c.parentList = parent;
        if (at + 8 + c.size > to)
            throw std::runtime_error("chunk " + c.id + " out of bounds");
        if (c.id == "RIFF" || c.id == "LIST") {
            // The 4-byte list type is part of the list's size, so the children begin 12 bytes
            // after the header starts.
            c.listType.assign(reinterpret_cast<const char*>(&b[at + 8]), 4);
            out->push_back(c);
            walkChunks(b, at + 12, at + 8 + c.size, c.listType, out);
        } else {
            out->push_back(c);
        }
        // Chunks are padded to even length, and the pad byte isn't in the size: a chunk of 5 bytes
        // takes 8 + 5 + 1 = 14.
        at += 8 + c.size + (c.size & 1);
    }
}

}  // namespace

// The track number must not be negative; colours repeat after three tracks.
const char* TrackColour(int track)
{
    static const char* kColours[] = {"red", "lime", "blue"};
    return kColours[track % 3];
}

// Values depend on k alone, so a test can compute the expected sample again instead of storing it.
Sample RouteSample(int k)
{
    Sample s;
    s.gx = 0.125f * k;
    s.gy = -0.0625f * k;
    s.gz = 1.0f - 0.03125f * k;
    // The low two bits cycle with every sample and the next two with every fourth: k = 6 gives 2
    // and 1, so the flags are 0xABCDE6.
    s.flags = 0xABCDE0u | std::uint32_t(k % 4) | std::uint32_t((k / 4) % 4) << 2;
    s.speed = 1.5f * k;
    s.lat = 3733.1234f + 0.25f * k;
    s.lng = 12659.5678f + 0.5f * k;
    return s;
}

// Fills a whole 68-byte record and then cuts it to the asked size, so short records end mid-field:
// size 50 keeps two bytes of gz. Bytes beyond 68 are zero.
Bytes RecordBytes(const Sample& s, std::size_t size)
{
    Bytes full(size < 68 ? 68 : size, 0);
    // The leading 40 bytes run from 0xA0 to 0xC7, a pattern that makes a wrong offset easy to
    // notice.
    for (std::size_t i = 0; i < 40; ++i)
        full[i] = std::uint8_t(0xA0 + i);
    putFloat(full, 40, s.gx);
    putFloat(full, 44, s.gy);
    putFloat(full, 48, s.gz);
    putLe32(full, 52, s.flags);
    putFloat(full, 56, s.speed);
    putFloat(full, 60, s.lat);
    putFloat(full, 64, s.lng);
    full.resize(size);
    return full;
}

std::string MakeCameraMp4(const std::string& path, const Recipe& recipe)
{
    const std::string cues = path + ".srt";
    std::string error = writeCues(cues, recipe);
    if (!error.empty())
        return error;
    std::vector<std::string> args = videoInputs(recipe.videoTracks, recipe.rate);
    if (recipe.audio)
        args = concat(args, {"-f", "lavfi", "-i", "sine=frequency=1000:sample_rate=48000"});
    args = concat(args, {"-i", cues});
    // Inputs are numbered in the order they were added: videos, then audio if present, then the
    // cues. Mapping them in turn gives the output the same stream order.
    const int inputs = recipe.videoTracks + (recipe.audio ? 1 : 0) + 1;
    for (int i = 0; i < inputs; ++i)
        args = concat(args, {"-map", std::to_string(i)});
    args = concat(args, {"-t", std::to_string(recipe.frames * 0.2), "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g",
                         "10", "-c:s", "mov_text"});
    if (recipe.audio)
        args = concat(args, {"-c:a", "aac"});
    args.push_back(path);
    error = hmxtest::RunFfmpeg(args);
    std::remove(cues.c_str());
    if (!error.empty())
        return error;

    hmxtest::ProbeInfo probe;
    hmxtest::ProbeOptions options;
    options.packets = true;
    // Probing has to come before the patch, because it finds the text track as a subtitle stream
    // and supplies the file position of each sample.
    error = hmxtest::Probe(path, options, &probe);
    if (!error.empty())
        return error;
    const hmxtest::ProbeStream* text = probe.stream("subtitle");
    if (!text)
        return "ffmpeg wrote no text track";
    const std::vector<hmxtest::ProbePacket> packets = probe.packetsOf(text->index);
    if (int(packets.size()) != recipe.frames)
        return "text track has " + std::to_string(packets.size()) + " samples, not " + std::to_string(recipe.frames);
    const bool ok = editFile(path, [&](Bytes& b) {
        for (int k = 0; k < recipe.frames; ++k) {
            const hmxtest::ProbePacket& p = packets[k];
            // The record replaces the sample's length prefix and text alike, so both sizes must
            // agree or the copy would run into neighbouring data.
            if (std::size_t(p.size) != recipe.frameSize(k) || p.pos < 0)
                throw std::runtime_error("sample size differs from the cue");
            const Bytes record = recipe.record(k, std::size_t(p.size));
            std::memcpy(&b[std::size_t(p.pos)], record.data(), record.size());
        }
        if (!recipe.cameraText)
            return;
        // The box list is taken before any tag changes, so renaming one box doesn't affect how the
        // others are found.
        for (const Box& box : mp4Boxes(b)) {
            if (box.type == "hdlr" && tagAt(b, box.payload + 8, "sbtl"))
                putTag(b, box.payload + 8, "tvxt");
            if (box.type == "tx3g")
                putTag(b, box.start + 4, "mp4s");
        }
    });
    return ok ? std::string() : "cannot patch " + path;
}

// Changes only the entry in the size table; the sample's bytes stay as they are. A nonzero value
// at payload + 4 means one size shared by all samples and no table, so the call fails. A negative
// k becomes a huge unsigned number and is refused too.
bool SetTextSampleSize(const std::string& path, int k, std::uint32_t size)
{
    return editFile(path, [&](Bytes& b) {
        const std::vector<Box> boxes = mp4Boxes(b);
        const Box& stsz = boxOf(boxes, textTrak(b, boxes), "stsz");
        if (be32(b, stsz.payload + 4) != 0 || std::uint32_t(k) >= be32(b, stsz.payload + 8))
            throw std::runtime_error("no such sample");
        // The table starts 12 bytes into the payload with 4 bytes per sample, so k = 2 is at
        // payload + 20.
        putBe32(b, stsz.payload + 12 + 4 * std::size_t(k), size);
    });
}

// Zeroes the sample count and the entry counts of the time and chunk maps. The boxes keep their
// size and old entries, so nothing after them moves.
bool EmptyTextTrack(const std::string& path)
{
    return editFile(path, [&](Bytes& b) {
        const std::vector<Box> boxes = mp4Boxes(b);
        const int trak = textTrak(b, boxes);
        putBe32(b, boxOf(boxes, trak, "stsz").payload + 8, 0);
        putBe32(b, boxOf(boxes, trak, "stts").payload + 4, 0);
        putBe32(b, boxOf(boxes, trak, "stsc").payload + 4, 0);
    });
}

std::string MakeCameraAvi(const std::string& path, const Recipe& recipe)
{
    // The carrier stream holds 16x16 grey pictures, 256-byte chunks, five a
    // second: they become the telemetry frames.
    const int text = recipe.textAfterVideo ? recipe.videoTracks : 1;
    const std::string number = (text < 10 ? "0" : "") + std::to_string(text);
    std::vector<std::string> args = videoInputs(recipe.videoTracks, recipe.rate);
    args = concat(args, {"-f", "lavfi", "-i", "color=c=black:size=16x16:rate=5"});
    // Input number videoTracks is the carrier. With two videos and text at stream 1, the maps are
    // 0:v, 2:v, 1:v.
    for (int stream = 0, video = 0; stream <= recipe.videoTracks; ++stream)
        args = concat(args, {"-map", std::to_string(stream == text ? recipe.videoTracks : video++) + ":v"});
    // Every stream is still video to ffmpeg here, so the carrier's stream number is also its video
    // index, and its later rawvideo option overrides mpeg4 for it alone.
    args = concat(args, {"-t", std::to_string(recipe.frames * 0.2), "-c:v", "mpeg4", "-g", "10",
                         "-c:v:" + std::to_string(text), "rawvideo", "-pix_fmt:v:" + std::to_string(text), "gray",
                         path});
    std::string error = hmxtest::RunFfmpeg(args);
    if (!error.empty())
        return error;
    int written = 0;
    const bool ok = editFile(path, [&](Bytes& b) {
        std::vector<Chunk> chunks;
        walkChunks(b, 0, b.size(), std::string(), &chunks);
        int strh = 0;
        for (const Chunk& c : chunks) {
            if (c.id == "strh" && strh++ == text) {
                putTag(b, c.offset + 8, "txts");
                putLe32(b, c.offset + 8 + 36, 256);  // suggested buffer size
            }
        }
        const std::string id = number + "tx";
        // Data chunk ids begin with the two-digit stream number, so stream 1 becomes 01tx. Record
        // length follows the carrier chunk, not recipe.frameSize. Empty chunks are renamed but use
        // up no record.
        for (const Chunk& c : chunks) {
            if (c.parentList == "movi" && c.id.compare(0, 2, number) == 0) {
                putTag(b, c.offset, id.c_str());
                if (written < recipe.frames && c.size > 0) {
                    const Bytes record = recipe.record(written++, c.size);
                    std::memcpy(&b[c.offset + 8], record.data(), record.size());
                }
            }
            if (c.id == "idx1") {
                // Index entries are 16 bytes and begin with a chunk id, which must be renamed as
                // well to keep matching the chunks in movi.
                for (std::size_t at = c.offset + 8; at + 16 <= c.offset + 8 + c.size; at += 16)
                    if (std::memcmp(&b[at], number.data(), 2) == 0)
                        putTag(b, at, id.c_str());
            }
        }
    });
    if (!ok)
        return "cannot patch " + path;
    return written == recipe.frames ? std::string()
                                  : "the carrier stream has " + std::to_string(written) + " chunks, not "
            + std::to_string(recipe.frames);
}

// Counts strh chunks from 0 in file order and renames the chosen one to strx. Its size and
// contents stay, so the chunks around it can still be walked.
bool DropStreamHeader(const std::string& path, int stream)
{
    return editFile(path, [stream](Bytes& b) {
        std::vector<Chunk> chunks;
        walkChunks(b, 0, b.size(), std::string(), &chunks);
        int n = 0;
        for (const Chunk& c : chunks) {
            if (c.id == "strh" && n++ == stream) {
                putTag(b, c.offset, "strx");
                return;
            }
        }
        throw std::runtime_error("no such stream header");
    });
}

// firstTrack shifts only the colour and picture size: two tracks from 1 are lime and blue, yet are
// mapped as inputs 0 and 1. The codec arguments come after the inputs so that they apply to the
// output.
std::string MakeVideoFile(const std::string& path, int tracks, double seconds, const std::vector<std::string>& codec,
                          int firstTrack)
{
    std::vector<std::string> args = videoInputs(tracks, 30, firstTrack);
    for (int i = 0; i < tracks; ++i)
        args = concat(args, {"-map", std::to_string(i)});
    args = concat(args, {"-t", std::to_string(seconds)});
    args = concat(args, codec);
    args.push_back(path);
    return hmxtest::RunFfmpeg(args);
}

}  // namespace telemetry
