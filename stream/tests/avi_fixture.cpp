/*
 * Makes small AVI files by running ffmpeg, patches their bytes in memory, and compares the frames
 * a reader delivers with ffprobe's packets. The patchers start from a walk of the RIFF structure,
 * which gives a flat list of chunks in file order, each with its offset and nesting depth. They
 * overwrite bytes in place and keep the file's length, so a chunk list taken before a patch still
 * has the right offsets after it. A patch reaches the disk only when the bytes are saved, and that
 * step also refreshes the probe unless the caller hands one in. Functions that make or save a
 * fixture return an error text, empty on success, while chunk lookups throw.
 */
#include "avi_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace avitest {

uint32_t Get32(const Bytes &b, size_t at)
{
    // Little-endian, as RIFF stores its numbers: 10 01 00 00 gives 0x110. The top byte is widened
    // first because shifting a promoted int by 24 could reach the sign bit. The caller must make
    // sure that four bytes exist at this offset.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

void Put32(Bytes &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = uint8_t(v >> (8 * i));
}

void Put16(Bytes &b, size_t at, uint32_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void PutTag(Bytes &b, size_t at, const char *tag)
{
    memcpy(b.data() + at, tag, 4);
}

static std::string tag_at(const Bytes &b, size_t at)
{
    return std::string(reinterpret_cast<const char *>(b.data() + at), 4);
}

static void walk(const Bytes &b, uint64_t pos, uint64_t end, int depth, std::vector<Chunk> *out)
{
    // The end comes from the size a list claims, which may lie beyond the data, so the real length
    // is tested too. A last chunk whose payload is cut off is still listed, with its claimed size.
    while (pos + 8 <= end && pos + 8 <= b.size()) {
        Chunk c;
        c.offset = uint32_t(pos);
        c.id = tag_at(b, pos);
        c.size = Get32(b, pos + 4);
        c.depth = depth;
        bool list = (c.id == "RIFF" || c.id == "LIST") && pos + 12 <= b.size();
        if (list)
            c.listType = tag_at(b, pos + 8);
        out->push_back(c);
        // Payloads are padded to an even length that the size field does not count: size 5 moves
        // on by 8 + 5 + 1 = 14. The 64-bit sum keeps a huge size from wrapping back, so each round
        // advances by at least 8 bytes.
        uint64_t next = pos + 8 + uint64_t(c.size) + (c.size & 1);
        // A list's children start after its 12 bytes of id, size and list type. Lists at depth 8
        // are recorded but not entered, which bounds the recursion on damaged input.
        if (list && depth < 8)
            walk(b, pos + 12, next, depth + 1, out);
        pos = next;
    }
}

std::vector<Chunk> Walk(const Bytes &file)
{
    std::vector<Chunk> out;
    walk(file, 0, file.size(), 0, &out);
    return out;
}

const Chunk *Find(const std::vector<Chunk> &chunks, const std::string &id, int nth,
                  const std::string &listType)
{
    // The countdown comes last in the condition, so it runs only for chunks that match both id and
    // list type; nth 1 gives the second match. The result points into the caller's vector and is
    // valid only as long as that vector.
    for (const Chunk &c : chunks)
        if (c.id == id && (listType.empty() || c.listType == listType) && nth-- == 0)
            return &c;
    return nullptr;
}

// The reference points into the chunk list. With a temporary list it may be used only within the
// same statement; otherwise the chunk must be copied.
static const Chunk &need(const std::vector<Chunk> &chunks, const std::string &id, int nth = 0,
                         const std::string &listType = std::string())
{
    const Chunk *c = Find(chunks, id, nth, listType);
    if (!c)
        throw std::runtime_error("no chunk " + id + " " + listType);
    return *c;
}

uint32_t PayloadOf(const Bytes &file, const std::string &id, int nth)
{
    return need(Walk(file), id, nth).payload();
}

uint32_t MoviPos(const Bytes &file)
{
    return need(Walk(file), "LIST", 0, "movi").offset + 8;
}

uint32_t Idx1Pos(const Bytes &file)
{
    return need(Walk(file), "idx1").payload();
}

uint32_t StrhPos(const Bytes &file, int stream)
{
    return need(Walk(file), "strh", stream).payload();
}

uint32_t StrfPos(const Bytes &file, int stream)
{
    return need(Walk(file), "strf", stream).payload();
}

void MakeIdx1Absolute(Bytes &file)
{
    // An idx1 entry has 16 bytes: id, flags, offset, size. With the "movi" fourcc at 5000, an
    // entry offset of 4 becomes 5004. A second call would add the base again.
    auto chunks = Walk(file);
    const Chunk &idx1 = need(chunks, "idx1");
    uint32_t movi = need(chunks, "LIST", 0, "movi").offset + 8;
    for (uint32_t at = idx1.payload(); at + 16 <= idx1.payload() + idx1.size; at += 16)
        Put32(file, at + 8, Get32(file, at + 8) + movi);
}

void SetMetaValue(Bytes &file, uint16_t value)
{
    auto chunks = Walk(file);
    for (const Chunk &c : chunks) {
        // The payload of a stream header starts with the stream's type, so this finds the first
        // video stream whatever its number.
        if (c.id == "strh" && tag_at(file, c.payload()) == "vids") {
            Put16(file, c.payload() + 14, value);
            return;
        }
    }
    throw std::runtime_error("no video stream header");
}

void PutAdas(Bytes &file, const Bytes &block)
{
    // Copied, not referenced, because the walked list is gone after this statement. Bytes of the
    // chunk beyond the block keep their old content.
    const Chunk junk = need(Walk(file), "JUNK", 1);
    if (block.size() > junk.size)
        throw std::runtime_error("ADAS block larger than the JUNK chunk");
    std::copy(block.begin(), block.end(), file.begin() + junk.payload());
}

static std::string two_digits(int n)
{
    // Works for 0 to 99: 7 gives "07", the way chunk ids begin with their stream number.
    return std::string(1, char('0' + n / 10)) + char('0' + n % 10);
}

// Chunks of stream n inside movi, in file order.
static std::vector<Chunk> stream_chunks(const std::vector<Chunk> &chunks, int stream)
{
    std::vector<Chunk> out;
    bool inMovi = false;
    int moviDepth = 0;
    for (const Chunk &c : chunks) {
        // The first chunk that is not nested deeper than the "movi" list ends it, for example the
        // idx1 that follows. Chunks grouped in lists inside "movi" are deeper and still count.
        if (inMovi && c.depth <= moviDepth)
            inMovi = false;
        if (c.listType == "movi") {
            inMovi = true;
            moviDepth = c.depth;
            continue;
        }
        // Only the two digits are compared, so a stream is still found after its chunks were
        // retagged, as from "01dc" to "01tx".
        if (inMovi && c.id.compare(0, 2, two_digits(stream)) == 0)
            out.push_back(c);
    }
    return out;
}

void MakeTextStream(Bytes &file, int stream)
{
    auto chunks = Walk(file);
    PutTag(file, StrhPos(file, stream), "txts");
    std::string id = two_digits(stream) + "tx";
    for (const Chunk &c : stream_chunks(chunks, stream))
        PutTag(file, c.offset, id.c_str());
    // The index repeats each chunk's id, so it is retagged as well to agree with "movi".
    const Chunk &idx1 = need(chunks, "idx1");
    for (uint32_t at = idx1.payload(); at + 16 <= idx1.payload() + idx1.size; at += 16)
        if (tag_at(file, at).compare(0, 2, two_digits(stream)) == 0)
            PutTag(file, at, id.c_str());
}

void RewriteChunks(Bytes &file, int stream, const std::function<Bytes(int)> &make)
{
    auto chunks = Walk(file);
    const Chunk &idx1 = need(chunks, "idx1");
    uint32_t movi = need(chunks, "LIST", 0, "movi").offset + 8;
    int k = 0;
    for (const Chunk &c : stream_chunks(chunks, stream)) {
        if (c.size == 0)
            continue; // an empty chunk stands for a dropped frame
        // k advances only for chunks that hold data, so records are numbered without gaps even
        // where frames were dropped.
        Bytes payload = make(k++);
        uint32_t n = uint32_t(payload.size());
        // Both lengths include the pad byte. What is left must be nothing or at least the 8 bytes
        // of a chunk header. In a 256-byte chunk a 247-byte payload uses 248 and leaves exactly 8,
        // while 249 bytes use 250 and throw.
        uint32_t room = c.size + (c.size & 1), used = n + (n & 1);
        if (used != room && used + 8 > room)
            throw std::runtime_error("rewritten chunk does not leave room for a JUNK chunk");
        std::copy(payload.begin(), payload.end(), file.begin() + c.payload());
        Put32(file, c.offset + 4, n);
        if (n & 1)
            file[c.payload() + n] = 0;
        if (used != room) {
            // the rest of the old chunk becomes a JUNK chunk, so that the
            // chunks after it are still found by walking
            PutTag(file, c.payload() + used, "JUNK");
            // For 12 new bytes in a 256-byte chunk, the JUNK header lies 12 bytes into the old
            // payload and its size is 256 - 12 - 8 = 236, ending where the old chunk ended.
            Put32(file, c.payload() + used + 4, room - used - 8);
        }
        for (uint32_t at = idx1.payload(); at + 16 <= idx1.payload() + idx1.size; at += 16) {
            uint32_t off = Get32(file, at + 8);
            // Accepts offsets counted from "movi" or from the start of the file, so this works
            // before and after MakeIdx1Absolute.
            if (off + movi == c.offset || off == c.offset)
                Put32(file, at + 12, uint32_t(payload.size()));
        }
    }
}

void MakeOpenDmlIndex(Bytes &file, int repeat)
{
    auto chunks = Walk(file);
    const Chunk &superJunk = need(chunks, "JUNK", 0);
    const Chunk &stdJunk = need(chunks, "JUNK", 1);
    // RIFF, header list and stream list are depths 0 to 2, so a chunk directly inside a stream
    // list has depth 3.
    if (superJunk.depth != 3 || stdJunk.depth != 3)
        throw std::runtime_error("placeholder JUNK chunks not in the stream lists");
    // The standard index of stream 0, base offset 0, in the second JUNK.
    std::vector<Chunk> video = stream_chunks(chunks, 0);
    // Each index has 24 bytes of fixed fields, then 8 bytes per frame in the standard index or 16
    // per entry in the super index. 50 frames need 24 + 400 = 424 bytes.
    if (24 + 8 * video.size() > stdJunk.size || 24 + 16u * repeat > superJunk.size)
        throw std::runtime_error("placeholders too small");
    size_t at = stdJunk.offset;
    // Clearing starts after the chunk header, so the size field survives and the file can still be
    // walked. The zeros also serve as the base offset, which makes the entry offsets below
    // absolute file positions.
    std::fill(file.begin() + at + 8, file.begin() + at + 8 + stdJunk.size, 0);
    PutTag(file, at, "ix00");
    // Two 32-bit words per entry; the type byte 1 set below marks an index of chunks.
    Put16(file, at + 8, 2);
    file[at + 10] = 0;
    file[at + 11] = 1;
    Put32(file, at + 12, uint32_t(video.size()));
    PutTag(file, at + 16, "00dc");
    const Chunk &idx1 = need(chunks, "idx1");
    uint32_t movi = need(chunks, "LIST", 0, "movi").offset + 8;
    for (size_t i = 0; i < video.size(); i++) {
        bool key = false;
        // Key flags come from idx1, whose offsets must still be relative to "movi" here. After
        // MakeIdx1Absolute no entry would match and every frame would be marked as not key.
        for (uint32_t e = idx1.payload(); e + 16 <= idx1.payload() + idx1.size; e += 16)
            if (Get32(file, e + 8) + movi == video[i].offset)
                key = (Get32(file, e + 4) & 0x10) != 0;
        Put32(file, at + 32 + 8 * i, video[i].payload());
        // A standard index marks a frame that is not a key frame by the top bit of its size: 1000
        // bytes become 0x800003E8. Its offset names the payload, not the chunk header.
        Put32(file, at + 36 + 8 * i, video[i].size | (key ? 0 : 0x80000000u));
    }
    // The super index in the first JUNK.
    size_t s = superJunk.offset;
    std::fill(file.begin() + s + 8, file.begin() + s + 8 + superJunk.size, 0);
    PutTag(file, s, "indx");
    Put16(file, s + 8, 4);
    Put32(file, s + 12, uint32_t(repeat));
    PutTag(file, s + 16, "00dc");
    for (int i = 0; i < repeat; i++) {
        // An entry holds a 64-bit offset, whose upper half stays zero from the fill, then the
        // index chunk's size with its header and its frame count. With repeat 3 and 50 chunks the
        // super index describes 150 frames.
        Put32(file, s + 32 + 16 * i, uint32_t(at));
        Put32(file, s + 40 + 16 * i, stdJunk.size + 8);
        Put32(file, s + 44 + 16 * i, uint32_t(video.size()));
    }
}

std::string MakeTelemetryAvi(Fixture *f, const std::string &path, int seconds,
                             const std::function<Bytes(int)> &record)
{
    // The second input is one 16x16 gray picture per second, so each of its raw frames gives a
    // 256-byte chunk that a record can overwrite.
    std::string err = MakeFixture(
        f, path,
        {"-f", "lavfi", "-i", "testsrc2=size=192x108:rate=25:d=" + std::to_string(seconds), "-f",
         "lavfi", "-i", "color=c=black:size=16x16:rate=1:d=" + std::to_string(seconds), "-map",
         "0:v", "-map", "1:v", "-c:v:0", "libx264", "-c:v:1", "rawvideo", "-pix_fmt:v:1", "gray"});
    if (!err.empty())
        return err;
    try {
        MakeTextStream(f->bytes, 1);
        RewriteChunks(f->bytes, 1, record);
    } catch (const std::exception &e) {
        return e.what();
    }
    Bytes patched = f->bytes;
    // Probed again, because the probe taken by MakeFixture still describes stream 1 as video.
    return SaveFixture(f, path, patched);
}

namespace {

std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// This source has no length of its own, so each recipe that uses it needs "-t" to make ffmpeg
// stop.
const std::vector<std::string> kVideoIn = {"-f", "lavfi", "-i", "testsrc2=size=192x108:rate=25"};
const std::vector<std::string> kSineIn = {"-f", "lavfi", "-i",
                                          "sine=frequency=1000:sample_rate=48000"};
// Equal maximum and minimum intervals without scene cuts fix the key frames at 0, 15, 30 and so
// on.
const std::vector<std::string> kX264 = {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-x264-params",
                                        "keyint=15:min-keyint=15:scenecut=0"};

} // namespace

std::string TextRecord(int k)
{
    // Each record is longer than the one before, 12 bytes for k = 0 and 19 for k = 1, so a
    // mixed-up record shows in its size, and odd sizes that need a pad byte occur too.
    return "GPS record " + std::to_string(k) + std::string(size_t(k) * 7, '*');
}

std::string MakeNamed(Fixture *f, const hmxtest::ScratchDir &dir, const std::string &name)
{
    static const std::map<std::string, std::vector<std::string>> kArgs = {
        {"h264_mp3", join({kVideoIn, kSineIn, {"-t", "2"}, kX264, {"-c:a", "libmp3lame"}})},
        {"h264_aac", join({kVideoIn, kSineIn, {"-t", "2"}, kX264, {"-c:a", "aac"}})},
        {"h264_pcm", join({kVideoIn, kSineIn, {"-t", "1.8"}, kX264, {"-c:a", "pcm_s16le", "-ac", "2"}})},
        {"long", join({kVideoIn, kSineIn, {"-t", "6"}, kX264, {"-c:a", "libmp3lame"}})},
        {"xvid", join({kVideoIn, {"-t", "2", "-c:v", "mpeg4", "-vtag", "XVID", "-g", "10"}})},
        {"h265", join({kVideoIn, {"-t", "2", "-c:v", "libx265", "-vtag", "H265", "-x265-params",
                                  "log-level=error:keyint=25"}})},
        {"three_video", {"-f", "lavfi", "-i", "testsrc2=size=192x108:rate=25", "-f", "lavfi", "-i",
                         "testsrc2=size=160x90:rate=25", "-f", "lavfi", "-i",
                         "testsrc2=size=128x72:rate=25", "-map", "0", "-map", "1", "-map", "2",
                         "-t", "2", "-c:v", "mpeg4", "-g", "12"}},
    };
    f->name = name;
    std::string path = dir.file(name + ".avi");
    // Handled apart from the table because ffmpeg arguments alone do not make this file; it needs
    // patching afterwards.
    if (name == "text") {
        return MakeTelemetryAvi(f, path, 5, [](int k) {
            std::string s = TextRecord(k);
            return Bytes(s.begin(), s.end());
        });
    }
    auto it = kArgs.find(name);
    if (it == kArgs.end())
        return "no AVI fixture " + name;
    return MakeFixture(f, path, it->second);
}

std::string SaveFixture(Fixture *f, const std::string &path, const Bytes &bytes,
                        const hmxtest::ProbeInfo *probe)
{
    f->path = path;
    f->bytes = bytes;
    if (!hmxtest::WriteFileBytes(path, bytes))
        return "cannot write " + path;
    // With a probe given, ffprobe is not run on the new bytes, and frames are later compared with
    // the packets of that earlier probe.
    if (probe) {
        f->probe = *probe;
        return std::string();
    }
    hmxtest::ProbeOptions o;
    o.packets = true;
    return hmxtest::Probe(path, o, &f->probe);
}

std::string MakeFixture(Fixture *f, const std::string &path, const std::vector<std::string> &args)
{
    std::vector<std::string> all = args;
    // ffmpeg takes the output path last, after the options that apply to it.
    all.push_back(path);
    std::string err = hmxtest::RunFfmpeg(all);
    if (!err.empty())
        return err;
    f->path = path;
    f->bytes = hmxtest::ReadFileBytes(path);
    hmxtest::ProbeOptions o;
    o.packets = true;
    return hmxtest::Probe(path, o, &f->probe);
}

std::vector<Frame> ReadAll(const ReadFn &read, uint32_t media, uint32_t index, uint32_t capacity,
                           uint32_t keySentinel, size_t max)
{
    std::vector<Frame> out;
    Bytes buf(capacity);
    while (out.size() < max) {
        HMXMediaFrame f{};
        f.buffer = buf.data();
        f.bufferSize = capacity;
        f.media = media;
        f.index = index;
        // Set again for every call, so a test can tell a key flag the reader wrote from one it
        // left alone.
        f.keyFrame = keySentinel;
        Frame fr;
        fr.ret = read(&f);
        // This relies on the reader storing the needed size in bufferSize and staying on the same
        // frame. The failed attempt is not recorded.
        if (fr.ret == int32_t(0x80000052) || fr.ret == int32_t(0x80000051)) {
            // a frame larger than the buffer: grow and read it again
            buf.resize(f.bufferSize);
            capacity = f.bufferSize;
            continue;
        }
        fr.size = f.size;
        fr.cts = f.cts;
        fr.dur = f.dur;
        fr.key = f.keyFrame;
        if (fr.ret == 0)
            fr.data.assign(buf.begin(), buf.begin() + f.size);
        out.push_back(fr);
        // a stream the file does not have reads nothing and says 0
        if (fr.ret != 0 || fr.size == 0)
            break;
    }
    return out;
}

std::vector<int64_t> EmptyChunksBefore(const Bytes &file, int stream)
{
    std::vector<int64_t> out;
    int64_t empties = 0;
    for (const Chunk &c : stream_chunks(Walk(file), stream)) {
        // Chunk sizes 0, 418, 418, 0, 418 give 1, 1, 2: one value per chunk with data, matching
        // ffprobe's packets by position.
        if (c.size == 0)
            empties++;
        else
            out.push_back(empties);
    }
    return out;
}

MatchOptions AviMatch(const Bytes &file, int stream, uint32_t media, bool checkKey)
{
    MatchOptions o;
    o.checkKey = checkKey;
    o.aviStream = stream;
    if (media == 2)
        o.dtsShift = EmptyChunksBefore(file, stream);
    return o;
}

void ExpectFramesMatch(const std::vector<Frame> &frames,
                       const std::vector<hmxtest::ProbePacket> &packets,
                       const hmxtest::Rational &timeBase, const Bytes &file,
                       const MatchOptions &options)
{
    ASSERT_FALSE(frames.empty());
    // The extra frame is the failing call that ended ReadAll, so a read cut short by its max does
    // not pass.
    ASSERT_EQ(frames.size(), packets.size() + 1) << "frames read, then the end";
    EXPECT_EQ(frames.back().ret, int32_t(0x80000054));
    std::vector<Chunk> chunks;
    if (options.aviStream >= 0) {
        for (const Chunk &c : stream_chunks(Walk(file), options.aviStream))
            if (c.size)
                chunks.push_back(c);
        // Equal counts are what allows packet i to be paired with chunk i in the loop.
        ASSERT_EQ(chunks.size(), packets.size());
    }
    for (size_t i = 0; i < packets.size(); i++) {
        const Frame &f = frames[i];
        const hmxtest::ProbePacket &p = packets[i];
        SCOPED_TRACE("frame " + std::to_string(i));
        ASSERT_EQ(f.ret, 0);
        uint64_t pos = chunks.empty() ? uint64_t(p.pos) : chunks[i].payload();
        uint32_t size = chunks.empty() ? uint32_t(p.size) : chunks[i].size;
        ASSERT_EQ(f.size, size);
        const std::vector<int64_t> &shift = options.dtsShift;
        // One skipped empty chunk is one time unit of the stream: dts 10 after one empty chunk is
        // compared as 11. Packets without a shift entry use their dts unchanged.
        int64_t dts = p.dts + (i < shift.size() ? shift[i] : 0);
        ASSERT_EQ(int64_t(f.cts), hmxtest::ToMs(dts, timeBase));
        if (options.checkKey) {
            // Frames that are not key must say 2, so a flag left at 0 fails in both cases.
            ASSERT_EQ(f.key, p.key ? 1u : 2u);
        }
        // Checked first, since the comparison below reads this many bytes from the file image.
        ASSERT_LE(pos + size, file.size());
        ASSERT_TRUE(std::equal(f.data.begin(), f.data.end(), file.begin() + pos))
            << "payload differs";
    }
}

} // namespace avitest
