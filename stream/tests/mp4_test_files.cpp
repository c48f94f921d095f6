/*
 * Assembles MP4 files in memory from synthetic tracks, locates and edits boxes inside such byte
 * buffers, and drives the MP4 reader through an open, read and close cycle. Box writers nest from
 * the inside out: a payload is finished first, then MakeBox or MakeFullBox prefixes its size, so
 * sizes never need patching while building. Mp4Edit works on the finished bytes and must patch the
 * sizes of enclosing boxes itself. Its BoxRef values are plain offsets into the buffer, so look
 * boxes up again after an edit. ChildSkip has to agree with the fixed fields that the sample entry
 * builders write, or the walk misses their children.
 */
#include "mp4_test_files.h"

#include <cstring>

#include "hmx_error.h"
#include <set>

namespace mp4test {

void PutBe16(Bytes &b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

void PutBe32(Bytes &b, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(static_cast<uint8_t>(v >> s));
}

void PutBe64(Bytes &b, uint64_t v)
{
    PutBe32(b, static_cast<uint32_t>(v >> 32));
    PutBe32(b, static_cast<uint32_t>(v));
}

void PutText(Bytes &b, const std::string &text)
{
    b.insert(b.end(), text.begin(), text.end());
}

// Reads big-endian without a range check, so the caller must make sure that at + 3 lies inside the
// buffer.
uint32_t Be32(const Bytes &b, size_t at)
{
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}

void SetBe32(Bytes &b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// The size field counts its own eight header bytes: a 10-byte payload is stored with size 18. Type
// names longer than four characters are cut.
Bytes MakeBox(const std::string &type, const Bytes &payload)
{
    Bytes b;
    PutBe32(b, static_cast<uint32_t>(payload.size() + 8));
    PutText(b, type.substr(0, 4));
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// Version takes the top byte and flags the low 24 bits of one word placed before the payload, so
// the box is 12 bytes larger than its payload.
Bytes MakeFullBox(const std::string &type, uint8_t version, uint32_t flags, const Bytes &payload)
{
    Bytes p;
    PutBe32(p, static_cast<uint32_t>(version) << 24 | (flags & 0xFFFFFF));
    p.insert(p.end(), payload.begin(), payload.end());
    return MakeBox(type, p);
}

Bytes Concat(const std::vector<Bytes> &parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

namespace {

const std::set<std::string> kContainers = {"moov", "trak", "mdia", "minf", "stbl", "moof",
                                           "traf", "mvex", "edts", "dinf", "udta", "sv3d",
                                           "nv3d", "proj", "wave"};

// Bytes before the children of boxes that hold children after fields.
size_t ChildSkip(const std::string &type)
{
    // The version and flags word plus the entry count.
    if (type == "stsd")
        return 8;
    // Must equal the fixed part that AvcEntry writes: 6 + 2 + 16 + 4 + 50 = 78.
    if (type == "avc1" || type == "hvc1" || type == "hev1" || type == "mp4v")
        return 78;
    // Must equal the fixed part of AudioEntry up to its esds box, 28 bytes.
    if (type == "mp4a" || type == ".mp3")
        return 28;
    if (kContainers.count(type))
        return 0;
    // Marks a leaf. Zero can't serve here because it means that children start right at the
    // payload.
    return SIZE_MAX;
}

} // namespace

// Lists boxes depth first, each parent before its children, with offsets counted from the start of
// the whole buffer rather than from the parent.
void Mp4Edit::Walk(size_t start, size_t end, std::vector<BoxRef> *out) const
{
    size_t pos = start;
    while (pos + 8 <= end) {
        BoxRef box;
        box.start = pos;
        uint64_t size = Be32(bytes, pos);
        box.type.assign(reinterpret_cast<const char *>(&bytes[pos + 4]), 4);
        // Size 1 announces a 64-bit size after the type, giving a 16-byte header; size 0 means the
        // box runs to the end of the enclosing range.
        if (size == 1) {
            size = static_cast<uint64_t>(Be32(bytes, pos + 8)) << 32 | Be32(bytes, pos + 12);
            box.header = 16;
        } else if (size == 0) {
            size = end - pos;
        }
        // A size smaller than the header could stop pos from advancing, and one past the range
        // would leave the parent. Either ends this level only: boxes already listed stay, and the
        // caller goes on with the parent's next sibling.
        if (size < box.header || size > end - pos)
            return;
        box.size = static_cast<size_t>(size);
        out->push_back(box);
        size_t skip = ChildSkip(box.type);
        if (skip != SIZE_MAX && box.header + skip <= box.size)
            Walk(box.payload() + skip, box.end(), out);
        pos = box.end();
    }
}

std::vector<BoxRef> Mp4Edit::All(const std::string &type) const
{
    std::vector<BoxRef> boxes, out;
    Walk(0, bytes.size(), &boxes);
    for (const BoxRef &b : boxes)
        if (b.type == type)
            out.push_back(b);
    return out;
}

// Resolves a slash-separated path one level at a time. A part may end in # and a zero-based index,
// so "moov/trak#1" is the second trak in moov. On failure out is left untouched.
bool Mp4Edit::Find(const std::string &path, BoxRef *out) const
{
    size_t start = 0, end = bytes.size();
    size_t from = 0;
    BoxRef found;
    while (from < path.size()) {
        size_t slash = path.find('/', from);
        std::string part = path.substr(from, slash == std::string::npos ? std::string::npos
                                                                         : slash - from);
        from = slash == std::string::npos ? path.size() : slash + 1;
        int nth = 0;
        size_t hash = part.find('#');
        if (hash != std::string::npos) {
            nth = std::stoi(part.substr(hash + 1));
            part = part.substr(0, hash);
        }
        // direct children only
        bool ok = false;
        size_t pos = start;
        while (pos + 8 <= end) {
            uint64_t size = Be32(bytes, pos);
            size_t header = 8;
            if (size == 1) {
                size = static_cast<uint64_t>(Be32(bytes, pos + 8)) << 32 | Be32(bytes, pos + 12);
                header = 16;
            } else if (size == 0) {
                size = end - pos;
            }
            if (size < header || size > end - pos)
                break;
            std::string type(reinterpret_cast<const char *>(&bytes[pos + 4]), 4);
            // The && keeps nth from dropping on other types. With #1, the first trak compares 1
            // with 0 and lowers nth to 0, and the second one matches.
            if (type == part && nth-- == 0) {
                found.start = pos;
                found.size = static_cast<size_t>(size);
                found.header = header;
                found.type = type;
                ok = true;
                break;
            }
            pos += static_cast<size_t>(size);
        }
        if (!ok)
            return false;
        // Narrows the search to the children of the box just found. A type without known children
        // is searched from its payload start.
        size_t skip = ChildSkip(found.type);
        start = found.payload() + (skip == SIZE_MAX ? 0 : skip);
        end = found.end();
    }
    *out = found;
    return true;
}

// Adds data at the end of the box and grows that box and its ancestors. Appending 12 bytes to a
// 20-byte box in a 100-byte parent gives sizes 32 and 112. Chunk offsets in stco are not adjusted.
void Mp4Edit::Append(const BoxRef &box, const Bytes &data)
{
    std::vector<BoxRef> boxes;
    Walk(0, bytes.size(), &boxes);
    for (const BoxRef &b : boxes) {
        // The <= includes the box itself. Sizes are patched before the insert, while the offsets
        // from Walk still match the bytes.
        if (b.start <= box.start && box.end() <= b.end() && b.header == 8)
            SetBe32(bytes, b.start, static_cast<uint32_t>(b.size + data.size()));
    }
    bytes.insert(bytes.begin() + static_cast<long>(box.end()), data.begin(), data.end());
}

void Mp4Edit::Remove(const BoxRef &box)
{
    std::vector<BoxRef> boxes;
    Walk(0, bytes.size(), &boxes);
    for (const BoxRef &b : boxes) {
        // The strict < leaves out the box itself, which is about to be erased; only its ancestors
        // shrink.
        if (b.start < box.start && box.end() <= b.end() && b.header == 8)
            SetBe32(bytes, b.start, static_cast<uint32_t>(b.size - box.size));
    }
    bytes.erase(bytes.begin() + static_cast<long>(box.start),
                bytes.begin() + static_cast<long>(box.end()));
}

namespace {

// Run-length encodes the durations: {10, 10, 20} becomes the pairs (2, 10) and (1, 20).
Bytes Stts(const std::vector<uint32_t> &deltas)
{
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    for (uint32_t d : deltas) {
        if (!runs.empty() && runs.back().second == d)
            runs.back().first++;
        else
            runs.push_back({1, d});
    }
    Bytes p;
    PutBe32(p, static_cast<uint32_t>(runs.size()));
    for (auto &r : runs) {
        PutBe32(p, r.first);
        PutBe32(p, r.second);
    }
    return MakeFullBox("stts", 0, 0, p);
}

Bytes Stsc(const std::vector<uint32_t> &chunkSamples)
{
    Bytes entries;
    uint32_t count = 0;
    for (size_t c = 0; c < chunkSamples.size(); c++) {
        // An entry is written only where the sample count changes, and it holds until the next
        // entry. Chunks are numbered from 1, so {3, 3, 2} yields (1, 3, 1) and (3, 2, 1); the last
        // value selects the first sample description.
        if (c == 0 || chunkSamples[c] != chunkSamples[c - 1]) {
            PutBe32(entries, static_cast<uint32_t>(c + 1));
            PutBe32(entries, chunkSamples[c]);
            PutBe32(entries, 1);
            count++;
        }
    }
    Bytes p;
    PutBe32(p, count);
    p.insert(p.end(), entries.begin(), entries.end());
    return MakeFullBox("stsc", 0, 0, p);
}

Bytes Trak(const SynthTrack &t, uint32_t id, const std::vector<uint32_t> &chunkOffsets)
{
    Bytes tkhd;
    PutBe32(tkhd, 0);
    PutBe32(tkhd, 0);
    PutBe32(tkhd, id);
    PutBe32(tkhd, 0);
    uint64_t duration = 0;
    for (uint32_t d : t.deltas)
        duration += d;
    PutBe32(tkhd, static_cast<uint32_t>(duration));
    tkhd.resize(tkhd.size() + 60, 0);
    Bytes mdhd;
    PutBe32(mdhd, 0);
    PutBe32(mdhd, 0);
    PutBe32(mdhd, t.timescale);
    PutBe32(mdhd, static_cast<uint32_t>(duration));
    PutBe32(mdhd, 0);
    Bytes hdlr;
    PutBe32(hdlr, 0);
    PutText(hdlr, t.handler);
    hdlr.resize(hdlr.size() + 12, 0);
    PutText(hdlr, "synth");
    hdlr.push_back(0);

    Bytes stsdPayload;
    PutBe32(stsdPayload, 1);
    stsdPayload.insert(stsdPayload.end(), t.entry.begin(), t.entry.end());
    Bytes stsz;
    // A nonzero leading size applies to all samples and no table follows, so the samples must
    // share one size. A leading zero announces the per-sample table.
    if (t.constantSize && !t.samples.empty()) {
        PutBe32(stsz, static_cast<uint32_t>(t.samples[0].size()));
        PutBe32(stsz, static_cast<uint32_t>(t.samples.size()));
    } else {
        PutBe32(stsz, 0);
        PutBe32(stsz, static_cast<uint32_t>(t.samples.size()));
        for (const Bytes &s : t.samples)
            PutBe32(stsz, static_cast<uint32_t>(s.size()));
    }
    Bytes stco;
    PutBe32(stco, static_cast<uint32_t>(chunkOffsets.size()));
    for (uint32_t o : chunkOffsets)
        PutBe32(stco, o);
    std::vector<Bytes> stbl = {MakeFullBox("stsd", 0, 0, stsdPayload), Stts(t.deltas),
                               Stsc(t.chunkSamples), MakeFullBox("stsz", 0, 0, stsz),
                               MakeFullBox("stco", 0, 0, stco)};
    // Without an stss box every sample counts as a sync sample, so an empty key list means all
    // samples are keys. Numbers are written as given and count from 1.
    if (!t.keys.empty()) {
        Bytes stss;
        PutBe32(stss, static_cast<uint32_t>(t.keys.size()));
        for (uint32_t k : t.keys)
            PutBe32(stss, k);
        stbl.push_back(MakeFullBox("stss", 0, 0, stss));
    }
    // Appended raw, so it has to hold complete boxes; empty bytes add nothing.
    stbl.push_back(t.extraStbl);
    Bytes header = t.mediaHeader == "vmhd"   ? MakeFullBox("vmhd", 0, 1, Bytes(8, 0))
                   : t.mediaHeader == "smhd" ? MakeFullBox("smhd", 0, 0, Bytes(4, 0))
                                             : MakeFullBox(t.mediaHeader, 0, 0, {});
    Bytes minf = MakeBox("minf", Concat({header, MakeBox("stbl", Concat(stbl))}));
    Bytes mdia = MakeBox("mdia", Concat({MakeFullBox("mdhd", 0, 0, mdhd),
                                         MakeFullBox("hdlr", 0, 0, hdlr), minf}));
    return MakeBox("trak", Concat({MakeFullBox("tkhd", 0, 1, tkhd), mdia}));
}

} // namespace

Bytes BuildMp4(const std::vector<SynthTrack> &tracks)
{
    Bytes ftyp;
    PutText(ftyp, "isom");
    PutBe32(ftyp, 0x200);
    PutText(ftyp, "isommp41");
    Bytes file = MakeBox("ftyp", ftyp);
    // Placing mdat before moov makes the chunk offsets known before moov is built, and later edits
    // inside moov don't move the media data.
    size_t mdatStart = file.size();
    Bytes mdat;
    std::vector<std::vector<uint32_t>> offsets(tracks.size());
    for (size_t i = 0; i < tracks.size(); i++) {
        size_t s = 0;
        for (uint32_t n : tracks[i].chunkSamples) {
            // Absolute file offset of the chunk, past the 8-byte mdat header. The ftyp box takes
            // 24 bytes, so the first chunk of the file starts at 32.
            offsets[i].push_back(static_cast<uint32_t>(mdatStart + 8 + mdat.size()));
            // s carries on across chunks, so samples are consumed in order. If the chunk list
            // claims more samples than exist, the data ends early while stsc keeps the claimed
            // count.
            for (uint32_t k = 0; k < n && s < tracks[i].samples.size(); k++, s++)
                mdat.insert(mdat.end(), tracks[i].samples[s].begin(), tracks[i].samples[s].end());
        }
    }
    file = Concat({file, MakeBox("mdat", mdat)});
    uint64_t longest = 0;
    for (const SynthTrack &t : tracks) {
        uint64_t d = 0;
        for (uint32_t x : t.deltas)
            d += x;
        // Converts to the movie timescale of 1000 written below: 45000 units at 90000 become 500.
        // A zero timescale counts as no duration.
        d = t.timescale ? d * 1000 / t.timescale : 0;
        if (d > longest)
            longest = d;
    }
    Bytes mvhd;
    PutBe32(mvhd, 0);
    PutBe32(mvhd, 0);
    PutBe32(mvhd, 1000);
    PutBe32(mvhd, static_cast<uint32_t>(longest));
    mvhd.resize(mvhd.size() + 80, 0);
    std::vector<Bytes> moov = {MakeFullBox("mvhd", 0, 0, mvhd)};
    for (size_t i = 0; i < tracks.size(); i++)
        moov.push_back(Trak(tracks[i], static_cast<uint32_t>(i + 1), offsets[i]));
    return Concat({file, MakeBox("moov", Concat(moov))});
}

// Writes one moof and mdat pair per entry of runs, each entry being a sample count. All samples
// share the given duration and size; size must be at least 4 to hold the length prefix.
Bytes BuildFragmentedMp4(const SynthTrack &track, const std::vector<uint32_t> &runs,
                         uint32_t duration, uint32_t size)
{
    // The moov keeps the sample entry and timescale but gets empty sample tables, because the
    // samples are described by the fragments.
    SynthTrack empty = track;
    empty.samples.clear();
    empty.deltas.clear();
    empty.chunkSamples.clear();
    empty.keys.clear();
    Bytes ftyp;
    PutText(ftyp, "iso5");
    PutBe32(ftyp, 0x200);
    PutText(ftyp, "iso5");
    Bytes mvhd;
    PutBe32(mvhd, 0);
    PutBe32(mvhd, 0);
    PutBe32(mvhd, track.timescale);
    PutBe32(mvhd, 0);
    mvhd.resize(mvhd.size() + 80, 0);
    Bytes trex;
    for (uint32_t v : {1u, 1u, 0u, 0u, 0u})
        PutBe32(trex, v);
    Bytes moov = MakeBox("moov", Concat({MakeFullBox("mvhd", 0, 0, mvhd), Trak(empty, 1, {}),
                                         MakeBox("mvex", MakeFullBox("trex", 0, 0, trex))}));
    Bytes file = Concat({MakeBox("ftyp", ftyp), moov});
    uint32_t sequence = 1;
    for (uint32_t count : runs) {
        Bytes mfhd;
        PutBe32(mfhd, sequence++);
        Bytes tfhd;
        // Track ID, then default duration, size and flags. The default flags mark samples as
        // non-sync.
        for (uint32_t v : {1u, duration, size, 0x01010000u})
            PutBe32(tfhd, v);
        // 0x20000 makes data offsets relative to the start of the moof; the other three bits
        // announce the default duration, size and flags.
        Bytes tfhdBox = MakeFullBox("tfhd", 0, 0x20000 | 0x8 | 0x10 | 0x20, tfhd);
        Bytes trun;
        PutBe32(trun, count);
        PutBe32(trun, 0); // data offset, patched below
        // Overrides the default flags for the first sample, making it the run's sync sample.
        PutBe32(trun, 0x02000000);
        Bytes trunBox = MakeFullBox("trun", 0, 0x1 | 0x4, trun);
        Bytes moof = MakeBox("moof", Concat({MakeFullBox("mfhd", 0, 0, mfhd),
                                             MakeBox("traf", Concat({tfhdBox, trunBox}))}));
        // the run's data starts after the moof and the mdat header
        size_t offsetAt = moof.size() - trunBox.size() + 16;
        SetBe32(moof, offsetAt, static_cast<uint32_t>(moof.size() + 8));
        Bytes data;
        for (uint32_t i = 0; i < count; i++) {
            Bytes sample;
            // Each sample is a single length-prefixed unit filled with its index in the run, which
            // lets a test tell samples apart. Size 10 gives a length of 6 and six filler bytes.
            PutBe32(sample, size - 4);
            sample.resize(size, static_cast<uint8_t>(i));
            data.insert(data.end(), sample.begin(), sample.end());
        }
        file = Concat({file, moof, MakeBox("mdat", data)});
    }
    return file;
}

Bytes AvcEntry(uint16_t width, uint16_t height, const Bytes &avcC, const Bytes &extraChildren)
{
    Bytes p(6, 0);
    PutBe16(p, 1);
    p.resize(p.size() + 16, 0);
    PutBe16(p, width);
    PutBe16(p, height);
    p.resize(p.size() + 50, 0);
    Bytes b = MakeBox("avcC", avcC);
    p.insert(p.end(), b.begin(), b.end());
    p.insert(p.end(), extraChildren.begin(), extraChildren.end());
    return MakeBox("avc1", p);
}

Bytes TextEntry()
{
    Bytes p(6, 0);
    PutBe16(p, 1);
    return MakeBox("mp4s", p);
}

// The descriptors in esds are built innermost first because each length covers the ones nested in
// it. Lengths are single bytes whose top bit would mean continuation, so config may hold at most
// 104 bytes.
Bytes AudioEntry(uint16_t channels, uint16_t rate, uint8_t objectType, uint32_t bufferSize,
                 uint32_t bitRate, const Bytes &config)
{
    Bytes p(6, 0);
    PutBe16(p, 1);
    PutBe16(p, 0); // version
    p.resize(p.size() + 6, 0);
    PutBe16(p, channels);
    PutBe16(p, 16);
    p.resize(p.size() + 4, 0);
    // The rate is 16.16 fixed point: this is the integer half, and the zero after it the fraction.
    PutBe16(p, rate);
    PutBe16(p, 0);
    Bytes dsi = {5, static_cast<uint8_t>(config.size())};
    dsi.insert(dsi.end(), config.begin(), config.end());
    // 13 covers the object type, the stream type byte, a 3-byte buffer size and two 4-byte bit
    // rates. A 2-byte config makes this length 17 and the outer one 25.
    Bytes dcd = {4, static_cast<uint8_t>(13 + dsi.size()), objectType, 0x15};
    dcd.push_back(static_cast<uint8_t>(bufferSize >> 16));
    dcd.push_back(static_cast<uint8_t>(bufferSize >> 8));
    dcd.push_back(static_cast<uint8_t>(bufferSize));
    PutBe32(dcd, bitRate);
    PutBe32(dcd, bitRate);
    dcd.insert(dcd.end(), dsi.begin(), dsi.end());
    Bytes es = {3, static_cast<uint8_t>(3 + dcd.size() + 3), 0, 0, 0};
    es.insert(es.end(), dcd.begin(), dcd.end());
    es.insert(es.end(), {6, 1, 2});
    Bytes esds = MakeFullBox("esds", 0, 0, es);
    p.insert(p.end(), esds.begin(), esds.end());
    return MakeBox("mp4a", p);
}

Bytes MakeAvcC(uint8_t profile, uint8_t lengthSize, const Bytes &sps, const Bytes &pps)
{
    // The low two bits of the fifth byte store the length size minus one, so 4 gives 0xFF;
    // lengthSize must be 1 to 4. 0xE1 is three reserved bits plus a count of one SPS.
    Bytes c = {1, profile, 0, 30, static_cast<uint8_t>(0xFC | (lengthSize - 1)), 0xE1};
    PutBe16(c, static_cast<uint32_t>(sps.size()));
    c.insert(c.end(), sps.begin(), sps.end());
    c.push_back(1);
    PutBe16(c, static_cast<uint32_t>(pps.size()));
    c.insert(c.end(), pps.begin(), pps.end());
    return c;
}

Reader::~Reader()
{
    Close();
}

// Can be called again on the same object, since it first releases what was open. If a step after
// the stream open fails, the stream stays held until Close or the destructor runs.
int32_t Reader::Open(const std::string &path)
{
    Close();
    info = HMXMediaInfo{};
    int32_t ret = HMXStreamBuf_Open(&stream, path.c_str(), 0, 0);
    if (ret < 0) {
        stream = nullptr;
        return ret;
    }
    ret = MP4FReaderOpen(&reader, stream);
    if (ret < 0) {
        reader = nullptr;
        return ret;
    }
    return MP4FReaderGetInfo(reader, &info, 1);
}

// The reader was opened on top of the stream, so it goes first. Clearing both pointers turns a
// repeated call into a no-op.
void Reader::Close()
{
    if (reader)
        MP4FReaderClose(reader);
    reader = nullptr;
    if (stream)
        HMXStreamBuf_Close(stream);
    stream = nullptr;
}

// On return frame->buffer points into out, so resizing or destroying out invalidates it. out isn't
// trimmed to the frame and may be longer than the data read.
int32_t Reader::Read(uint32_t media, uint32_t index, HMXMediaFrame *frame, Bytes *out)
{
    if (out->size() < 4096)
        out->resize(4096);
    for (;;) {
        *frame = HMXMediaFrame{};
        frame->media = media;
        frame->index = index;
        frame->buffer = out->data();
        frame->bufferSize = static_cast<uint32_t>(out->size());
        int32_t ret = MP4FReaderReadFrame(reader, frame);
        // Retries only when the reader asks for more than the buffer has, so a size error without
        // a larger request is returned instead of looping forever.
        if (ret == HMX_ERR_BUFSIZE && frame->bufferSize > out->size()) {
            out->resize(frame->bufferSize);
            continue;
        }
        return ret;
    }
}

// Replaces each 4-byte length with the start code 00 00 00 01, so the total size is unchanged: 00
// 00 00 02 65 88 becomes 00 00 00 01 65 88. A truncated prefix or unit yields an empty result.
Bytes ToStartCodes(const Bytes &sample)
{
    Bytes out = sample;
    size_t p = 0;
    while (p < out.size()) {
        if (out.size() - p < 4)
            return {};
        uint32_t length = Be32(out, p);
        // Subtracting from the remaining size, already known to be at least 4, avoids the overflow
        // that adding length to p could cause.
        if (length > out.size() - p - 4)
            return {};
        SetBe32(out, p, 1);
        p += 4 + length;
    }
    return out;
}

// Takes the lowest byte first, the reverse of Be32 order: 0x31637661 gives "avc1".
std::string FourCC(uint32_t code)
{
    std::string s;
    for (int i = 0; i < 4; i++)
        s.push_back(static_cast<char>(code >> (8 * i)));
    return s;
}

} // namespace mp4test
