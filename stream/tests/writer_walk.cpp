/*
 * Parses recordings for the tests by plain offset arithmetic on a whole file held in memory,
 * calling neither the writer nor the readers. WalkRecovery goes front to back through the layout a
 * file has before close, guided by tags and record sizes rather than by the sizes of ftyp and
 * mdat. FindBox instead descends the finished box tree from path to path, and the stts, stsz and
 * stco readers build on it. The remaining functions convert frames between length-prefixed and
 * start-code form and list AVI chunks. Offsets are absolute throughout, and no state is kept
 * between calls.
 */
#include "writer_walk.h"

#include <cstring>

namespace writertest {

// Reads without a bounds check: the caller makes sure that at + 4 lies within b. The casts come
// before the shifts because a bare byte would promote to signed int.
uint32_t Be32(const Bytes &b, size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 |
           b[at + 3];
}

uint32_t Le32(const Bytes &b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

namespace {

bool is(const Bytes &b, size_t at, const char *tag)
{
    return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

// Lists the siblings in [from, to) and stops quietly at the first size that is under 8 or passes
// the end, keeping those before it. A file not yet closed starts with a size of 0, so it yields no
// top-level boxes.
std::vector<Box> children(const Bytes &file, size_t from, size_t to)
{
    std::vector<Box> out;
    size_t at = from;
    while (at + 8 <= to) {
        size_t size = Be32(file, at);
        if (size < 8 || at + size > to)
            break;
        out.push_back({std::string(reinterpret_cast<const char *>(file.data() + at + 4), 4), at,
                       size});
        at += size;
    }
    return out;
}

// Where the children of a container start (sample entries and full boxes
// carry fields first).
size_t child_start(const Bytes &file, const Box &box)
{
    // Version and flags, then the entry count, 4 bytes each.
    if (box.type == "stsd")
        return box.payload() + 8;
    // 8 bytes common to all sample entries plus 70 of picture fields; for audio below it is 8 plus
    // 20.
    if (box.type == "avc1" || box.type == "hvc1" || box.type == "hev1")
        return box.payload() + 78;
    if (box.type == "mp4a")
        return box.payload() + 28;
    (void)file;
    return box.payload();
}

} // namespace

RecoveryScan WalkRecovery(const Bytes &file)
{
    RecoveryScan s;
    if (file.size() < 28 || !is(file, 4, "ftyp")) {
        s.error = "no ftyp";
        return s;
    }
    s.ftypSize = Be32(file, 0);
    size_t at = 28; // the writer's ftyp is 28 bytes, whatever its size says
    // The build box that follows is a "free" box too; only the RECO tag at offset 8 tells the
    // stream boxes from it.
    while (at + 12 <= file.size() && is(file, at + 4, "free") && is(file, at + 8, "RECO")) {
        RecoveryStream st;
        st.size = Be32(file, at);
        if (st.size < 24 || at + st.size > file.size()) {
            s.error = "stream box size";
            return s;
        }
        // Up to six words lie between offsets 12 and 36, and a shorter box just has fewer: one of
        // 24 bytes gives three. What lies past 36 is the codec configuration.
        for (size_t f = at + 12; f + 4 <= at + std::min<size_t>(st.size, 36); f += 4)
            st.fields.push_back(Be32(file, f));
        if (st.size > 36)
            st.config.assign(file.begin() + long(at + 36), file.begin() + long(at + st.size));
        s.streams.push_back(st);
        at += st.size;
    }
    if (at + 8 > file.size() || !is(file, at + 4, "free")) {
        s.error = "no build box";
        return s;
    }
    uint32_t build = Be32(file, at);
    if (build < 8 || at + build > file.size()) {
        s.error = "build box size";
        return s;
    }
    s.build.assign(reinterpret_cast<const char *>(file.data() + at + 8), build - 8);
    at += build;
    if (at + 8 > file.size() || !is(file, at + 4, "mdat")) {
        s.error = "no mdat";
        return s;
    }
    // Before close this size is just the 8-byte header, so it is reported but never used to bound
    // the walk.
    s.mdatAt = uint32_t(at);
    s.mdatSize = Be32(file, at);
    at += 8;
    for (;;) {
        // Ending exactly at the last byte is a clean end; one to seven stray bytes mean a cut
        // header.
        if (at + 8 > file.size()) {
            s.truncated = at != file.size();
            break;
        }
        // Here the tag comes before the length, the reverse of a box, and the length excludes the
        // 8-byte header. tablAfter notes how many records came before the chunk.
        if (is(file, at, "tabl")) {
            uint32_t n = Be32(file, at + 4);
            if (at + 8 + n > file.size()) {
                s.truncated = true;
                break;
            }
            s.tablBytes.push_back(n);
            s.tablAfter.push_back(s.records.size());
            at += 8 + n;
            continue;
        }
        // Not an error: in a closed file the box after mdat begins with its size, so no tag
        // matches. Callers compare end with mdatAt + mdatSize to see that mdat was covered
        // exactly.
        if (!is(file, at, "RECO"))
            break;
        if (at + 28 > file.size()) {
            s.truncated = true;
            break;
        }
        RecoveryRecord r;
        r.media = Be32(file, at + 4);
        r.key = Be32(file, at + 8);
        r.cts = Be32(file, at + 12);
        r.dur = Be32(file, at + 16);
        r.index = Be32(file, at + 20);
        r.size = Be32(file, at + 24);
        if (r.media < 1 || r.media > 3) {
            s.error = "record media " + std::to_string(r.media);
            break;
        }
        // A record whose payload is cut is not added, and end stays at its tag.
        if (at + 28 + r.size > file.size()) {
            s.truncated = true;
            break;
        }
        size_t next = at + 28 + r.size;
        r.bytes.assign(file.begin() + long(at + 28), file.begin() + long(next));
        s.records.push_back(std::move(r));
        at = next;
    }
    s.end = at;
    return s;
}

std::vector<Box> TopBoxes(const Bytes &file)
{
    return children(file, 0, file.size());
}

// Each path part may carry a zero-based index, as in "trak[1]"; without one the first match is
// taken. If some part is not found, the result is a Box with an empty type.
Box FindBox(const Bytes &file, const std::string &path)
{
    size_t from = 0, to = file.size();
    Box found;
    size_t p = 0;
    while (p < path.size()) {
        size_t slash = path.find('/', p);
        std::string part = path.substr(p, slash == std::string::npos ? std::string::npos : slash - p);
        p = slash == std::string::npos ? path.size() : slash + 1;
        int nth = 0;
        size_t bracket = part.find('[');
        if (bracket != std::string::npos) {
            nth = std::stoi(part.substr(bracket + 1));
            part = part.substr(0, bracket);
        }
        Box next;
        for (const Box &b : children(file, from, to)) {
            // The count drops only on boxes of the wanted type, since && skips the decrement for
            // others. For "trak[1]" the first trak takes nth from 1 to 0 and the second matches.
            if (b.type == part && nth-- == 0) {
                next = b;
                break;
            }
        }
        if (next.type.empty())
            return Box{};
        found = next;
        from = child_start(file, found);
        to = found.at + found.size;
    }
    return found;
}

namespace {

Box stbl_child(const Bytes &file, int track, const char *type)
{
    return FindBox(file, "moov/trak[" + std::to_string(track) + "]/mdia/minf/stbl/" + type);
}

// n big-endian words from at, as many as fit before end.
std::vector<uint32_t> Words(const Bytes &file, size_t at, uint32_t n, size_t end)
{
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < n && at + 4 * (size_t(i) + 1) <= end; i++)
        out.push_back(Be32(file, at + 4 * size_t(i)));
    return out;
}

} // namespace

std::vector<std::pair<uint32_t, uint32_t>> SttsRuns(const Bytes &file, int track)
{
    std::vector<std::pair<uint32_t, uint32_t>> out;
    Box b = stbl_child(file, track, "stts");
    if (b.type.empty())
        return out;
    uint32_t n = Be32(file, b.payload() + 4);
    // Run i ends at payload + 16 + 8 * i, so a count larger than the box can hold stops at its
    // end.
    for (uint32_t i = 0; i < n && b.payload() + 16 + 8 * size_t(i) <= b.at + b.size; i++)
        out.emplace_back(Be32(file, b.payload() + 8 + 8 * i), Be32(file, b.payload() + 12 + 8 * i));
    return out;
}

std::vector<uint32_t> Stsz(const Bytes &file, int track)
{
    std::vector<uint32_t> out;
    Box b = stbl_child(file, track, "stsz");
    if (b.type.empty())
        return out;
    uint32_t constant = Be32(file, b.payload() + 4);
    uint32_t n = Be32(file, b.payload() + 8);
    // A nonzero constant means no table follows; 0 means the sizes are listed one by one.
    if (constant)
        return std::vector<uint32_t>(n, constant);
    return Words(file, b.payload() + 12, n, b.at + b.size);
}

std::vector<uint32_t> Stco(const Bytes &file, int track)
{
    std::vector<uint32_t> out;
    Box b = stbl_child(file, track, "stco");
    if (!b.type.empty())
        out = Words(file, b.payload() + 8, Be32(file, b.payload() + 4), b.at + b.size);
    return out;
}

// Returns empty for a zero length, a unit running past the end or leftover bytes, so a malformed
// frame cannot pass for a converted one.
Bytes ToStartCodes(const Bytes &prefixed)
{
    Bytes out;
    size_t at = 0;
    while (at + 4 <= prefixed.size()) {
        uint32_t n = Be32(prefixed, at);
        if (n == 0 || at + 4 + n > prefixed.size())
            return {};
        out.insert(out.end(), {0, 0, 0, 1});
        out.insert(out.end(), prefixed.begin() + long(at + 4), prefixed.begin() + long(at + 4 + n));
        at += 4 + n;
    }
    return at == prefixed.size() ? out : Bytes{};
}

// Bytes before the first start code are dropped; a frame with no start code comes back unchanged.
Bytes WithLongStartCodes(const Bytes &frame)
{
    std::vector<size_t> starts, ends; // unit bounds
    for (size_t i = 0; i + 3 <= frame.size(); i++) {
        if (frame[i] == 0 && frame[i + 1] == 0 && frame[i + 2] == 1) {
            // A zero just before 00 00 01 belongs to a 4-byte start code, not to the unit. In 00
            // 00 01 65 AA 00 00 00 01 41 the second match is at 6, so the first unit ends at 5 and
            // holds 65 AA.
            if (!starts.empty())
                ends.push_back(i > 0 && frame[i - 1] == 0 ? i - 1 : i);
            starts.push_back(i + 3);
            i += 2;
        }
    }
    if (starts.empty())
        return frame;
    ends.push_back(frame.size());
    Bytes out;
    for (size_t k = 0; k < starts.size(); k++) {
        out.insert(out.end(), {0, 0, 0, 1});
        out.insert(out.end(), frame.begin() + long(starts[k]), frame.begin() + long(ends[k]));
    }
    return out;
}

std::vector<Chunk> AviChunks(const Bytes &file, size_t from, size_t to)
{
    std::vector<Chunk> out;
    size_t at = from;
    while (at + 8 <= to) {
        Chunk c;
        c.size = Le32(file, at + 4);
        c.at = at;
        if (at + 8 + c.size > to)
            break;
        if (is(file, at, "LIST") && c.size >= 4) {
            // A list goes by its type instead of "LIST"; its size still counts those four type
            // bytes.
            c.list = true;
            c.id.assign(reinterpret_cast<const char *>(file.data() + at + 8), 4);
        } else {
            c.id.assign(reinterpret_cast<const char *>(file.data() + at), 4);
        }
        out.push_back(c);
        // Chunks are padded to even length, and the size leaves the pad out: a size of 5 advances
        // by 14.
        at += 8 + c.size + (c.size & 1);
    }
    return out;
}

// Looks at one level only; to search inside a list, pass the range of its contents.
Chunk FindChunk(const Bytes &file, size_t from, size_t to, const std::string &id)
{
    for (const Chunk &c : AviChunks(file, from, to))
        if (c.id == id)
            return c;
    return Chunk{};
}

} // namespace writertest
