// Conversions between length-prefixed and start-code form on hand-made
// records: exact outputs, malformed records refused with the buffer
// unchanged, and damaged inputs that must never reach outside the buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "hmx_core.h"
#include "hmxutil_video.h"

namespace {

using Bytes = std::vector<uint8_t>;

// more must not be the vector that out points to, since insert does not allow a range taken from
// the vector itself.
void Append(Bytes *out, const Bytes &more)
{
    out->insert(out->end(), more.begin(), more.end());
}

// The length is stored high byte first. It has 16 bits, so a unit of 65536 bytes or more would get
// a wrong prefix; the units here are a few bytes long.
Bytes Unit16(const Bytes &unit)
{
    Bytes out = {static_cast<uint8_t>(unit.size() >> 8), static_cast<uint8_t>(unit.size())};
    Append(&out, unit);
    return out;
}

// An empty unit leaves two start codes side by side, which is how the tests build a zero-length
// unit.
Bytes StartCoded(const std::vector<Bytes> &units)
{
    Bytes out;
    for (const Bytes &u : units) {
        Append(&out, {0, 0, 0, 1});
        Append(&out, u);
    }
    return out;
}

// The header bytes are fixed at 100, 0, 40, whatever the SPS says, so a test with another SPS has
// to patch them. The low two bits of 0xFF stand for 4-byte frame lengths. The SPS count has five
// bits, so at most 31 fit. tail takes the extension bytes of the high profiles.
Bytes Avcc(const std::vector<Bytes> &sps, const std::vector<Bytes> &pps, const Bytes &tail = {})
{
    Bytes out = {1, 100, 0, 40, 0xFF, static_cast<uint8_t>(0xE0 | sps.size())};
    for (const Bytes &u : sps)
        Append(&out, Unit16(u));
    out.push_back(static_cast<uint8_t>(pps.size()));
    for (const Bytes &u : pps)
        Append(&out, Unit16(u));
    Append(&out, tail);
    return out;
}

// One hvcC array: a NAL unit type and the units stored under it. HvccArrays does not check that
// the units really have that type.
struct Array {
    uint8_t type;
    std::vector<Bytes> units;
};

// The hvcC record from its array count on: the count, then for each array a type byte with the
// completeness bit 0x80, a 16-bit unit count and the units. It stands apart from Hvcc because
// HMXUtil_ConvH265InfoToStartCode takes this part alone.
Bytes HvccArrays(const std::vector<Array> &arrays)
{
    Bytes out = {static_cast<uint8_t>(arrays.size())};
    for (const Array &a : arrays) {
        Append(&out, {static_cast<uint8_t>(0x80 | a.type), static_cast<uint8_t>(a.units.size() >> 8),
                      static_cast<uint8_t>(a.units.size())});
        for (const Bytes &u : a.units)
            Append(&out, Unit16(u));
    }
    return out;
}

// The fixed part is 22 bytes, so the array count is at index 22 and the first array at 23. Cases
// that patch a record by index depend on this layout.
Bytes Hvcc(const std::vector<Array> &arrays)
{
    Bytes out(22, 0);
    out[0] = 1;
    out[1] = 0x01;
    out[12] = 93;
    out[21] = 0x0F;
    Append(&out, HvccArrays(arrays));
    return out;
}

// Bytes 1 to 3 equal the header that Avcc writes, so a record rebuilt from this unit matches Avcc
// without patching. kSps2 differs in those bytes and in its header byte, 0x27, which is also type
// 7.
const Bytes kSps = {0x67, 100, 0, 40, 0xAC, 0xD9};
const Bytes kSps2 = {0x27, 77, 0x40, 31, 0x9A};
const Bytes kPps = {0x68, 0xEB, 0xE3, 0xCB};
// In HEVC the type is in bits 1 to 6 of the first byte: 0x40 is 32, 0x42 is 33, 0x44 is 34 and
// 0x4E is 39. The bodies are stubs, enough for converters that move whole units.
const Bytes kVps = {0x40, 0x01, 0x0C, 0x01};
const Bytes kHevcSps = {0x42, 0x01, 0x01, 0x01};
const Bytes kHevcPps = {0x44, 0x01, 0xC1};
const Bytes kSei = {0x4E, 0x01, 0x05, 0x10};

using InPlace = int32_t (*)(uint8_t *, uint32_t *, uint32_t);

// One conversion with its expected result. output is compared on success; after an error the test
// wants the input back instead, so error rows leave it empty.
struct InPlaceCase {
    const char *name;
    InPlace convert;
    Bytes input;
    uint32_t capacity; // 0: the input's size
    int32_t result;
    Bytes output; // on success
};

std::vector<InPlaceCase> InPlaceCases()
{
    Bytes truncated = Avcc({kSps}, {kPps});
    // Takes two bytes off the PPS, whose length prefix still says 4.
    truncated.resize(truncated.size() - 2);
    Bytes pastEnd = Avcc({kSps}, {kPps});
    // Index 7 is the low byte of the SPS length, after the six header bytes. It turns 6 into 64.
    pastEnd[7] = 0x40; // the SPS length runs past the record
    Bytes noPpsCount = Avcc({kSps}, {});
    // With no PPS the count is the last byte of the record, so this removes the count itself. A
    // count of 0 is accepted in a row below, a record without the count is not.
    noPpsCount.pop_back();
    Bytes manySmall;
    std::vector<Bytes> tiny(20, Bytes{0x67});
    manySmall = Avcc(tiny, {});
    Bytes hvccShortArray = Hvcc({{32, {kVps}}, {33, {kHevcSps, kHevcSps}}});
    // The second array starts at 23 + 3 + 2 + 4 = 32, and the low byte of its unit count is two
    // bytes further on. It now claims 3 units where 2 are stored.
    hvccShortArray[23 + 3 + 2 + kVps.size() + 2] = 3; // the second array claims 3 units
    // Capacity matters because a unit grows by two bytes, from a 2-byte length to a 4-byte start
    // code, while the record header is dropped. One SPS and one PPS shrink from 21 to 18 bytes and
    // fit in place. Two of each grow from 34 to 35, so that row gets 64. The twenty tiny units
    // grow from 67 to 100: refused at the input's size, converted with 200.
    return {
        {"avcC high profile with extension bytes", HMXUtil_ConvH264InfoToStartCode,
         Avcc({kSps}, {kPps}, {0xFD, 0xF8, 0xF8, 0x00}), 0, 0, StartCoded({kSps, kPps})},
        {"avcC two SPS two PPS", HMXUtil_ConvH264InfoToStartCode, Avcc({kSps, kSps2}, {kPps, kPps}),
         64, 0, StartCoded({kSps, kSps2, kPps, kPps})},
        {"avcC already start codes", HMXUtil_ConvH264InfoToStartCode, StartCoded({kSps, kPps}), 0, 0,
         StartCoded({kSps, kPps})},
        {"avcC truncated unit", HMXUtil_ConvH264InfoToStartCode, truncated, 0, HMX_ERR_FORMAT, {}},
        {"avcC length past the end", HMXUtil_ConvH264InfoToStartCode, pastEnd, 0, HMX_ERR_FORMAT, {}},
        {"avcC zero-length unit", HMXUtil_ConvH264InfoToStartCode, Avcc({kSps}, {Bytes{}}), 0,
         HMX_ERR_FORMAT, {}},
        {"avcC without PPS count", HMXUtil_ConvH264InfoToStartCode, noPpsCount, 0, HMX_ERR_FORMAT, {}},
        {"avcC PPS count 0", HMXUtil_ConvH264InfoToStartCode, Avcc({kSps}, {}), 0, 0,
         StartCoded({kSps})},
        {"avcC header only", HMXUtil_ConvH264InfoToStartCode, Bytes{1, 100, 0, 40, 0xFF}, 0,
         HMX_ERR_FORMAT, {}},
        // Twenty 1-byte units grow from 3 to 5 bytes each: more than the input.
        {"avcC output larger than the buffer", HMXUtil_ConvH264InfoToStartCode, manySmall, 0,
         HMX_ERR_BUFSIZE, {}},
        {"avcC output larger than the input", HMXUtil_ConvH264InfoToStartCode, manySmall, 200, 0,
         StartCoded(tiny)},
        {"hvcC three arrays", HMXUtil_ConvHEVCInfoToStartCode,
         Hvcc({{32, {kVps}}, {33, {kHevcSps}}, {34, {kHevcPps}}}), 0, 0,
         StartCoded({kVps, kHevcSps, kHevcPps})},
        {"hvcC several units per array, any order", HMXUtil_ConvHEVCInfoToStartCode,
         Hvcc({{34, {kHevcPps, kHevcPps}}, {39, {kSei}}, {33, {kHevcSps}}, {32, {kVps}}}), 0, 0,
         StartCoded({kHevcPps, kHevcPps, kSei, kHevcSps, kVps})},
        {"hvcC unit count past the end", HMXUtil_ConvHEVCInfoToStartCode, hvccShortArray, 0,
         HMX_ERR_FORMAT, {}},
        {"hvcC more arrays than present", HMXUtil_ConvHEVCInfoToStartCode,
         [] { Bytes b = Hvcc({{32, {kVps}}}); b[22] = 2; return b; }(), 0, HMX_ERR_FORMAT, {}},
        {"hvcC shorter than its header", HMXUtil_ConvHEVCInfoToStartCode, Bytes(20, 1), 0,
         HMX_ERR_FORMAT, {}},
        {"hvcC zero-length unit", HMXUtil_ConvHEVCInfoToStartCode, Hvcc({{32, {Bytes{}}}}), 0,
         HMX_ERR_FORMAT, {}},
        {"arrays alone", HMXUtil_ConvH265InfoToStartCode,
         HvccArrays({{32, {kVps}}, {33, {kHevcSps, kHevcSps}}, {34, {kHevcPps}}}), 0, 0,
         StartCoded({kVps, kHevcSps, kHevcSps, kHevcPps})},
        {"arrays empty", HMXUtil_ConvH265InfoToStartCode, Bytes{}, 0, HMX_ERR_FORMAT, {}},
    };
}

TEST(UtilConvert, InPlaceToStartCode)
{
    for (const InPlaceCase &c : InPlaceCases()) {
        SCOPED_TRACE(c.name);
        uint32_t capacity = c.capacity ? c.capacity : static_cast<uint32_t>(c.input.size());
        // The buffer takes the larger of the two sizes, so the input always fits when it is copied
        // in.
        Bytes buffer(std::max<size_t>(capacity, c.input.size()));
        std::copy(c.input.begin(), c.input.end(), buffer.begin());
        // length carries the input size into the call and the output size out of it.
        uint32_t length = static_cast<uint32_t>(c.input.size());
        ASSERT_EQ(c.convert(buffer.data(), &length, capacity), c.result);
        if (c.result < 0) {
            // An error must leave length and data as they were, so the converter has to check the
            // whole record before it overwrites any of it.
            EXPECT_EQ(length, c.input.size());
            EXPECT_TRUE(std::equal(c.input.begin(), c.input.end(), buffer.begin()));
        } else {
            EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + length), c.output);
        }
    }
}

TEST(UtilConvert, StartCodeToAvcc)
{
    // The usual shape: one SPS, one PPS: input length + 3 and counts E1, 01.
    Bytes in = StartCoded({kSps, kPps});
    Bytes out(64, 0xEE);
    uint32_t n = 0;
    // The values agree with the header that Avcc writes, so the result can be compared with Avcc
    // directly.
    HMXAvcParam param = {100, 0, 40, 4, 0};
    ASSERT_EQ(UtilConvH264InfoFromStartCode(in.data(), static_cast<uint32_t>(in.size()), out.data(),
                                            &n, 64, &param),
              0);
    // Two units lose two bytes each when a start code becomes a 16-bit length, and the six header
    // bytes and the PPS count add seven: 18 - 4 + 7 = 21.
    EXPECT_EQ(n, in.size() + 3);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + n), Avcc({kSps}, {kPps}));

    // Units are taken by their type bits: an access unit delimiter and an
    // SEI are skipped, a 0x27 header is an SPS, PPS before SPS is reordered,
    // 3-byte start codes count.
    Bytes mixed = {0, 0, 1, 0x09, 0xF0};
    Append(&mixed, StartCoded({kPps, {0x06, 0x05, 0x01, 0x80}, kSps2}));
    ASSERT_EQ(UtilConvH264InfoFromStartCode(mixed.data(), static_cast<uint32_t>(mixed.size()),
                                            out.data(), &n, 64, nullptr),
              0);
    Bytes expect = Avcc({kSps2}, {kPps});
    // Avcc writes 100, 0, 40; these three bytes are taken from kSps2, the SPS in the input.
    expect[1] = 77; // with no parameters the header comes from the SPS
    expect[2] = 0x40;
    expect[3] = 31;
    EXPECT_EQ(Bytes(out.begin(), out.begin() + n), expect);

    const struct {
        const char *name;
        Bytes input;
        uint32_t capacity;
        int32_t result;
    } bad[] = {
        {"no SPS", StartCoded({kPps}), 64, HMX_ERR_FORMAT},
        {"zero-length unit", StartCoded({kSps, {}, kPps}), 64, HMX_ERR_FORMAT},
        {"no start code first", Bytes{0x67, 1, 2, 3, 0, 0, 0, 1, 0x68, 1}, 64, HMX_ERR_FORMAT},
        {"no room", StartCoded({kSps, kPps}), 10, HMX_ERR_BUFSIZE},
        {"empty", Bytes{}, 64, HMX_ERR_FORMAT},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.name);
        // The calls above filled out, so the marker bytes are set again before each case. Together
        // with 1234 in n they show that a refused call writes neither the record nor its length.
        std::fill(out.begin(), out.end(), 0xEE);
        n = 1234;
        EXPECT_EQ(UtilConvH264InfoFromStartCode(c.input.data(), static_cast<uint32_t>(c.input.size()),
                                                out.data(), &n, c.capacity, &param),
                  c.result);
        EXPECT_EQ(n, 1234u);
        EXPECT_EQ(out[0], 0xEE);
    }
}

TEST(UtilConvert, ExtraDataFromStartCode)
{
    // The empty unit in the middle is skipped here, while UtilConvH264InfoFromStartCode refuses
    // one.
    Bytes in = StartCoded({kVps, kHevcSps, {}, kHevcPps});
    Bytes out(64);
    uint32_t n = 0;
    int32_t written = HMXUtil_ConvH26xExtraDataFromStartCode(
        in.data(), static_cast<uint32_t>(in.size()), out.data(), &n, 64);
    // The return value and n must give the same size. The units come out in input order, whatever
    // their type, with 16-bit lengths and no header: 6 + 6 + 5 = 17 bytes.
    ASSERT_EQ(written, static_cast<int32_t>(n));
    Bytes expect = Unit16(kVps);
    Append(&expect, Unit16(kHevcSps));
    Append(&expect, Unit16(kHevcPps));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + n), expect);
    // The first unit alone needs 2 + 4 bytes, so a capacity of 5 is too small from the start.
    EXPECT_EQ(HMXUtil_ConvH26xExtraDataFromStartCode(in.data(), static_cast<uint32_t>(in.size()),
                                                     out.data(), &n, 5),
              HMX_ERR_BUFSIZE);
}

TEST(UtilConvert, FramesBothWays)
{
    // Frames use 4-byte lengths. A start code has the same size, so the conversion works in place
    // and the frame length never changes.
    Bytes lengths = {0, 0, 0, 2, 0x65, 0x88, 0, 0, 0, 3, 0x41, 0, 1};
    Bytes frame = lengths;
    ASSERT_EQ(UtilConvH264FrameToStartCode(frame.data(), static_cast<uint32_t>(frame.size())), 0);
    EXPECT_EQ(frame, (Bytes{0, 0, 0, 1, 0x65, 0x88, 0, 0, 0, 1, 0x41, 0, 1}));
    // A frame that already begins with a start code is accepted and left alone. Without that, the
    // second unit's start code would be read as part of a length chain.
    ASSERT_EQ(UtilConvH264FrameToStartCode(frame.data(), static_cast<uint32_t>(frame.size())), 0);
    ASSERT_EQ(UtilConvH264FrameFromStartCode(frame.data(), static_cast<uint32_t>(frame.size())), 0);
    EXPECT_EQ(frame, lengths);

    const struct {
        const char *name;
        Bytes frame;
        int32_t (*convert)(uint8_t *, uint32_t);
    } bad[] = {
        {"length past the end", {0, 0, 0, 9, 0x65, 1}, UtilConvH264FrameToStartCode},
        {"zero length", {0, 0, 0, 0, 0, 0, 0, 1, 0x65}, UtilConvH264FrameToStartCode},
        {"prefix cut", {0, 0, 0, 2, 0x65, 0x11, 0, 0}, UtilConvH264FrameToStartCode},
        {"no start code", {0x65, 0, 0, 0, 1, 2}, UtilConvH264FrameFromStartCode},
        {"empty unit", {0, 0, 0, 1, 0, 0, 0, 1, 0x65}, UtilConvH264FrameFromStartCode},
    };
    for (const auto &c : bad) {
        SCOPED_TRACE(c.name);
        // The call gets a copy, so the original can show that a refused frame is unchanged. In
        // "prefix cut" the first unit is whole and the fault comes after it, so the lengths must
        // be checked to the end before the first one is replaced.
        Bytes f = c.frame;
        EXPECT_EQ(c.convert(f.data(), static_cast<uint32_t>(f.size())), HMX_ERR_FORMAT);
        EXPECT_EQ(f, c.frame);
    }
}

// Prefixes and random damage of good records: every call either succeeds
// with well-formed output or fails leaving the buffer as it was. Buffers are
// exactly sized, so the sanitizer build sees any read outside them.
TEST(UtilConvert, DamagedRecordsStayInsideTheirBuffers)
{
    // One seed for each input form: avcC, hvcC and start codes. All functions below get all three,
    // so each also sees data of the wrong kind.
    const Bytes seeds[] = {
        Avcc({kSps, kSps2}, {kPps}, {0xFD, 0xF8, 0xF8, 0}),
        Hvcc({{32, {kVps}}, {33, {kHevcSps}}, {34, {kHevcPps, kHevcPps}}, {39, {kSei}}}),
        StartCoded({kVps, kHevcSps, kHevcPps, kSps, kPps}),
    };
    // The fixed seed makes the engine give the same numbers in each run, so a failing input can be
    // produced again.
    std::mt19937 rng(42);
    for (const Bytes &seed : seeds) {
        std::vector<Bytes> inputs;
        // n runs from the empty input up to the whole seed.
        for (size_t n = 0; n <= seed.size(); n++)
            inputs.emplace_back(seed.begin(), seed.begin() + n);
        for (int i = 0; i < 600; i++) {
            Bytes b = seed;
            // Overwrites one to three bytes. About a quarter of the new values are forced to 0,
            // which makes zero lengths, zero counts and new start codes more likely than purely
            // random bytes would.
            for (int k = 0, flips = 1 + static_cast<int>(rng() % 3); k < flips; k++)
                b[rng() % b.size()] = static_cast<uint8_t>(rng() % 4 ? rng() : 0);
            inputs.push_back(b);
        }
        for (const Bytes &in : inputs) {
            uint32_t size = static_cast<uint32_t>(in.size());
            for (InPlace convert : {HMXUtil_ConvH264InfoToStartCode, HMXUtil_ConvHEVCInfoToStartCode,
                                    HMXUtil_ConvH265InfoToStartCode}) {
                // The capacity is the input's own size, so a conversion that would grow the data
                // has to be refused, not written past the end.
                Bytes buffer = in;
                uint32_t length = size;
                if (convert(buffer.data(), &length, size) < 0) {
                    ASSERT_EQ(buffer, in);
                    ASSERT_EQ(length, size);
                } else {
                    ASSERT_LE(length, size);
                }
            }
            Bytes out(96);
            uint32_t n = 0;
            // Results are ignored from here on, since damaged input may be accepted or refused.
            // What counts is that these calls stay inside buffers of exactly the given size.
            UtilConvH264InfoFromStartCode(in.data(), size, out.data(), &n, 96, nullptr);
            HMXUtil_ConvH26xExtraDataFromStartCode(in.data(), size, out.data(), &n, 96);
            HMXHevcParam hevc;
            std::memset(&hevc, 0, sizeof(hevc));
            UtilConvH265InfoFromStartCode(in.data(), size, &hevc);
            UtilConvH265Info(in.data(), size, &hevc);
            HMXVideoStreamInfo info;
            std::memset(&info, 0, sizeof(info));
            for (uint32_t codec : {HMX_MKTAG('a', 'v', 'c', '1'), HMX_MKTAG('h', 'v', 'c', '1'),
                                   HMX_MKTAG('M', 'P', '4', 'V'), HMX_MKTAG('M', 'P', 'E', 'G')}) {
                info.codec = codec;
                HMXUtil_GetVideoInfo(in.data(), size, &info);
            }
            UtilGetSPSPPSInfo(in.data(), size, &info, nullptr);
            VopCheckCoded(in.data(), size, 16);
            Bytes frame = in;
            UtilConvH264FrameToStartCode(frame.data(), size);
            // Starts again from the input, because the first conversion may have rewritten the
            // frame.
            frame = in;
            UtilConvH264FrameFromStartCode(frame.data(), size);
        }
    }
}

} // namespace
