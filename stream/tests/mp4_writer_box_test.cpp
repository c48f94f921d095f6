// The MP4 writer's builders of boxes that no recording carries: each box is
// built, then taken apart by the reader's own box layout (mp4_box.c), as a
// file or as loaded bytes, and its fields compared.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MediaTools.h"
#include "hmx_core.h"
#include "hmx_stream_buf.h"

extern "C" {
#include "mp4_box.h"
#include "mp4_writer_priv.h"
}

namespace {

using Bytes = std::vector<uint8_t>;

// What one builder appended to an image already holding `before` bytes
// (builders append: they must not touch what stands before them).
struct Built {
    uint32_t returned = 0;
    Bytes bytes;
};

Built Build(const std::function<uint32_t(MP4BoxBuf *)> &builder, uint32_t capacity = 512)
{
    const Bytes before = {0xA5, 0xA5, 0xA5};
    Bytes image(capacity);
    std::copy(before.begin(), before.end(), image.begin());
    MP4BoxBuf b = {image.data(), capacity, uint32_t(before.size()), 0};
    Built out;
    out.returned = builder(&b);
    EXPECT_EQ(Bytes(image.begin(), image.begin() + long(before.size())), before);
    if (!b.overflow)
        out.bytes.assign(image.begin() + long(before.size()), image.begin() + long(b.len));
    return out;
}

// The one top-level box of bytes as the reader's layout sees it.
MP4Box ParseOne(const Bytes &bytes)
{
    MP4Source src;
    mp4_source_memory(&src, bytes.data(), 0, bytes.size());
    MP4Box box{};
    EXPECT_EQ(mp4_box_header(&src, 0, bytes.size(), nullptr, &box), 1);
    return box;
}

std::string TypeText(uint32_t type)
{
    char text[5];
    return mp4_type_text(type, text);
}

struct BoxCase {
    const char *name;
    std::function<uint32_t(MP4BoxBuf *)> build;
    const char *type;
    uint64_t boxSize;      // as its header says
    Bytes payloadStart;    // the first payload bytes, after the header
    size_t builtSize;      // bytes the builder writes (a header may announce children)
};

Bytes Zeros(size_t n)
{
    return Bytes(n, 0);
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

const Bytes kIodsHead = {0, 0, 0, 0,             // version and flags
                         0x10, 0x80, 0x80, 0x80, 16, // initial object descriptor, length 16
                         0x00, 0x4F,             // OD ID 1
                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // no profile required
                         0x0E, 0x80, 0x80, 0x80, 4}; // ES ID inc, length 4

std::vector<BoxCase> Cases()
{
    return {
        {"iods_track_1", [](MP4BoxBuf *b) { return MP4WriterMakeIods(b, 1); }, "iods", 33,
         Cat({kIodsHead, {0, 0, 0, 1}}), 33},
        {"iods_track_258", [](MP4BoxBuf *b) { return MP4WriterMakeIods(b, 258); }, "iods", 33,
         Cat({kIodsHead, {0, 0, 1, 2}}), 33},
        {"proj_of_64", [](MP4BoxBuf *b) { return MP4WriterWriteProjectionHdlr(b, 64); }, "proj",
         64, {}, 8},
        {"proj_of_32", [](MP4BoxBuf *b) { return MP4WriterWriteProjectionHdlr(b, 32); }, "proj",
         32, {}, 8},
        {"svhd_empty", MP4WriterWriteSphericalVhdr, "svhd", 140, Zeros(132), 140},
    };
}

TEST(Mp4WriterBoxes, UncalledBuildersWriteTheirLayout)
{
    for (const BoxCase &c : Cases()) {
        SCOPED_TRACE(c.name);
        Built built = Build(c.build);
        ASSERT_EQ(built.bytes.size(), c.builtSize);
        EXPECT_EQ(built.returned, c.builtSize);
        // a header announcing children gets stand-ins, so the box is whole
        Bytes whole = built.bytes;
        whole.resize(c.boxSize, 0);
        MP4Box box = ParseOne(whole);
        EXPECT_EQ(TypeText(box.type), c.type);
        EXPECT_EQ(box.start, 0u);
        EXPECT_EQ(box.payload, 8u);
        EXPECT_EQ(box.end, c.boxSize);
        EXPECT_EQ(Bytes(whole.begin() + 8, whole.begin() + 8 + long(c.payloadStart.size())),
                  c.payloadStart);
        // no room: nothing claimed
        Built cramped = Build(c.build, 3 + uint32_t(c.builtSize) - 1);
        EXPECT_EQ(cramped.returned, 0u);
    }
}

// The "proj" header written at a stream's cursor, then "prhd" and "equi"
// after it, reads back as one box holding both.
TEST(Mp4WriterBoxes, ProjectionHeaderWrittenToTheStream)
{
    hmxtest::ScratchDir dir("writerbox");
    std::string path = dir.file("proj.bin");
    HMXStreamBuf *w = nullptr;
    ASSERT_EQ(HMXStreamBuf_Open(&w, path.c_str(), 0, 1), 0);
    uint32_t cursor;
    ASSERT_EQ(HMXStreamBuf_Index(w, &cursor, 0), 0);
    EXPECT_EQ(MP4WriterWriteProjection(w, cursor, 8 + 24 + 32), 8);
    Bytes children = Cat({{0, 0, 0, 24, 'p', 'r', 'h', 'd'}, Zeros(16),
                          {0, 0, 0, 32, 'e', 'q', 'u', 'i'}, Zeros(24)});
    ASSERT_EQ(HMXStreamBuf_WriteBuffer(w, cursor, children.data(), uint32_t(children.size())),
              int32_t(children.size()));
    ASSERT_EQ(HMXStreamBuf_Close(w), 0);

    HMXStreamBuf *r = nullptr;
    ASSERT_EQ(HMXStreamBuf_Open(&r, path.c_str(), 0, 0), 0);
    ASSERT_EQ(HMXStreamBuf_Index(r, &cursor, 0), 0);
    MP4Source src;
    mp4_source_file(&src, r, cursor, uint64_t(HMXStreamBuf_Size(r)));
    MP4Box proj{};
    ASSERT_EQ(mp4_box_header(&src, 0, src.fileSize, nullptr, &proj), 1);
    EXPECT_EQ(TypeText(proj.type), "proj");
    EXPECT_EQ(proj.end, 64u);
    std::vector<std::string> seen;
    const MP4BoxRule rules[] = {
        {MP4_FOURCC('p', 'r', 'h', 'd'), MP4_FOURCC('p', 'r', 'o', 'j'),
         [](void *ctx, MP4Source *, const MP4Box *box) -> int32_t {
             static_cast<std::vector<std::string> *>(ctx)->push_back(
                 "prhd@" + std::to_string(box->start));
             return 0;
         }},
        {MP4_FOURCC('e', 'q', 'u', 'i'), MP4_FOURCC('p', 'r', 'o', 'j'),
         [](void *ctx, MP4Source *, const MP4Box *box) -> int32_t {
             static_cast<std::vector<std::string> *>(ctx)->push_back(
                 "equi@" + std::to_string(box->start));
             return 0;
         }},
        MP4_RULES_END,
    };
    EXPECT_EQ(mp4_box_children(&seen, &src, rules, &proj, 0), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"prhd@8", "equi@32"}));
    HMXStreamBuf_Close(r);
}

} // namespace
