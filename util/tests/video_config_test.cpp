// Hand-made parameter sets and headers: H.264 SPS sizes (cropping, field
// coding, chroma formats, scaling lists, emulation prevention), MPEG-1/2
// sequence headers, MPEG-4 VOLs and the dispatch by codec code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "BitWriter.h"
#include "hmx_core.h"
#include "hmxutil_video.h"

namespace {

// One row holds the values BuildSps codes and the picture size the parser must report for them.
// The numbers are the coded ones, so 119 in widthMbsMinus1 means 120 macroblocks, or 1920 samples.
// Rows are filled by position, here and in EmulationPreventionRemovedFirst, so a field added or
// moved changes the meaning of the values after it.
struct SpsFields {
    const char *name;
    uint32_t profile;
    uint32_t chroma;         // written for the high profiles
    uint32_t separatePlanes; // chroma 3 only
    bool scalingLists;
    uint32_t pocType;
    uint32_t refFrames;
    uint32_t widthMbsMinus1;
    uint32_t heightUnitsMinus1;
    uint32_t frameMbsOnly;
    // Counted in crop units, not samples. A unit is 2 samples wide and 2 high in 4:2:0, 2 by 1 in
    // 4:2:2 and 1 by 1 in 4:4:4, and field coding doubles its height. Taking 1088 lines down to
    // 1080 thus needs cropBottom 4 in 4:2:0, 8 in 4:2:2 or 4:4:4, and 2 in interlaced 4:2:0.
    uint32_t cropLeft, cropRight, cropTop, cropBottom;
    uint32_t width, height; // expected; 0 0: must fail
};

bool HighProfile(uint32_t p)
{
    // An SPS of these profiles carries the chroma format, bit depth and scaling list fields right
    // after its id. Writer and parser must agree on the set: for a profile known to one side
    // alone, the later fields would be read from the wrong bits.
    for (uint32_t h : {100u, 110u, 122u, 244u, 44u, 83u, 86u, 118u, 128u, 138u, 139u, 134u, 135u})
        if (p == h)
            return true;
    return false;
}

// Writes the fields in the order of the H.264 SPS syntax. The result starts at the profile byte,
// without the NAL header byte, and has no emulation-prevention bytes; a test that wants them
// passes it through AddEmulationPrevention.
std::vector<uint8_t> BuildSps(const SpsFields &s)
{
    BitWriter w;
    // Profile, constraint flags, level, then the SPS id as ue(0). The level is fixed at 40 for all
    // rows, and PictureSizeAndParameters expects that number back.
    w.bits(8, s.profile).bits(8, 0).bits(8, 40).ue(0);
    if (HighProfile(s.profile)) {
        w.ue(s.chroma);
        if (s.chroma == 3)
            w.bit(s.separatePlanes);
        // Both bit depths are 8 (coded as 0) and transform bypass is off; the last bit says
        // whether scaling lists follow.
        w.ue(0).ue(0).bit(0).bit(s.scalingLists);
        if (s.scalingLists) {
            // 4:4:4 carries 12 lists and the other formats 8, so list 11 below is written just for
            // the 4:4:4 row. With the wrong count the parser would take list flags for the fields
            // that follow, or the reverse.
            int lists = s.chroma != 3 ? 8 : 12;
            for (int i = 0; i < lists; i++) {
                // Lists 0 and 6 cover both sizes, 16 and 64 entries. The lists between them write
                // a 0 flag alone, so the parser must also step over absent lists.
                bool present = i == 0 || i == 6 || i == 11;
                w.bit(present);
                if (!present)
                    continue;
                // A list that stops early (nextScale 0) and one given whole.
                int size = i < 6 ? 16 : 64;
                if (i == 0) {
                    // Two deltas stand for all 16 entries. The parser has to stop reading deltas
                    // once the next scale is 0; if it read 14 more, it would eat the flags of the
                    // following lists.
                    w.se(5).se(-13); // 8 -> 13 -> 0: the rest repeats
                } else {
                    // Starting from 8 the scale goes 5, 8, 5, 8 and so on. It never reaches 0, so
                    // all 64 deltas have to be read.
                    for (int j = 0; j < size; j++)
                        w.se(j % 2 ? 3 : -3);
                }
            }
        }
    }
    w.ue(0).ue(s.pocType);
    if (s.pocType == 0) {
        w.ue(2);
    } else if (s.pocType == 1) {
        // The ue(3) announces three cycle offsets, and the three se values after it must match
        // that count. Types 2 and 3 write nothing here: type 2 has no fields of its own, and type
        // 3 is there to be refused.
        w.bit(0).se(-2).se(1).ue(3).se(1).se(-1).se(4);
    }
    w.ue(s.refFrames).bit(0).ue(s.widthMbsMinus1).ue(s.heightUnitsMinus1).bit(s.frameMbsOnly);
    // The macroblock-adaptive flag exists in the syntax just when frameMbsOnly is 0.
    if (!s.frameMbsOnly)
        w.bit(1);
    w.bit(1);
    // The offsets are written when at least one is nonzero, so uncropped rows test the path where
    // the crop flag is 0 and no offsets follow.
    bool crop = s.cropLeft || s.cropRight || s.cropTop || s.cropBottom;
    w.bit(crop);
    if (crop)
        w.ue(s.cropLeft).ue(s.cropRight).ue(s.cropTop).ue(s.cropBottom);
    w.bit(0).trailing(); // no VUI
    return w.bytes();
}

// Sizes follow from the coded values. Interlaced 1080 has (33 + 1) * 16 * 2 = 1088 lines, less 2
// units of 4, which gives 1080. Side cropping gives 22 * 16 = 352, less (4 + 4) * 2, which is 336.
// In the row "crop eats the picture", 8 units of 2 lines take all 16 lines, so nothing is left and
// the SPS must be refused.
const SpsFields kSps[] = {
    {"baseline 1088, no cropping", 66, 1, 0, false, 0, 1, 119, 67, 1, 0, 0, 0, 0, 1920, 1088},
    {"baseline cropped to 1080", 66, 1, 0, false, 0, 1, 119, 67, 1, 0, 0, 0, 4, 1920, 1080},
    {"main with poc type 1", 77, 1, 0, false, 1, 3, 79, 44, 1, 0, 0, 0, 0, 1280, 720},
    {"high scaling lists", 100, 1, 0, true, 2, 4, 119, 67, 1, 0, 0, 0, 4, 1920, 1080},
    {"high 4:2:2", 122, 2, 0, false, 0, 1, 119, 67, 1, 0, 0, 0, 8, 1920, 1080},
    {"high 4:4:4", 244, 3, 0, false, 0, 1, 119, 67, 1, 0, 0, 0, 8, 1920, 1080},
    {"high 4:4:4 lists", 244, 3, 0, true, 0, 1, 119, 67, 1, 2, 2, 0, 8, 1916, 1080},
    {"separate planes", 244, 3, 1, false, 0, 1, 119, 67, 1, 1, 1, 0, 8, 1918, 1080},
    {"monochrome", 100, 0, 0, false, 0, 1, 39, 29, 1, 0, 0, 0, 0, 640, 480},
    {"cavlc 4:4:4 intra", 44, 3, 0, false, 0, 0, 19, 14, 1, 0, 0, 0, 0, 320, 240},
    {"interlaced 1080", 100, 1, 0, false, 0, 2, 119, 33, 0, 0, 0, 0, 2, 1920, 1080},
    {"side cropping 4:2:0", 118, 1, 0, false, 0, 1, 21, 17, 1, 4, 4, 0, 0, 336, 288},
    {"crop eats the picture", 66, 1, 0, false, 0, 1, 0, 0, 1, 0, 0, 0, 8, 0, 0},
    {"chroma format 4", 100, 4, 0, false, 0, 1, 10, 10, 1, 0, 0, 0, 0, 0, 0},
    {"poc type 3", 66, 1, 0, false, 3, 1, 10, 10, 1, 0, 0, 0, 0, 0, 0},
};

TEST(UtilSps, PictureSizeAndParameters)
{
    for (const SpsFields &s : kSps) {
        SCOPED_TRACE(s.name);
        std::vector<uint8_t> sps = BuildSps(s);
        HMXVideoStreamInfo info;
        std::memset(&info, 0, sizeof(info));
        HMXAvcParam param = {};
        int ok = UtilGetSPSPPSInfo(sps.data(), static_cast<uint32_t>(sps.size()), &info, &param);
        // A zero width marks a row that must be refused. Nothing is then checked in info or param.
        if (s.width == 0) {
            EXPECT_EQ(ok, 0);
            continue;
        }
        // ASSERT leaves the whole test, so rows after a failing one are not run; the EXPECT checks
        // below let the loop go on.
        ASSERT_EQ(ok, 1);
        EXPECT_EQ(info.width, s.width);
        EXPECT_EQ(info.height, s.height);
        EXPECT_EQ(param.profile, s.profile);
        EXPECT_EQ(param.level, 40u);
        EXPECT_EQ(param.refFrames, s.refFrames);
        // Both outputs are optional: with null pointers the call still parses and reports success.
        EXPECT_EQ(UtilGetSPSPPSInfo(sps.data(), static_cast<uint32_t>(sps.size()), nullptr, nullptr), 1);
        // Cut anywhere before its last field, the SPS is refused.
        for (size_t n = 0; n + 2 < sps.size(); n++) {
            // The loop stops at three bytes removed, because the final one or two bytes may hold
            // little but the closing flags and the stop bit. The cut copy has exactly n bytes, so
            // a memory checker can see a read past it. At n == 0 data() may be null, and length 0
            // must be refused.
            std::vector<uint8_t> cut(sps.begin(), sps.begin() + n);
            ASSERT_EQ(UtilGetSPSPPSInfo(cut.data(), static_cast<uint32_t>(n), &info, &param), 0) << n;
        }
    }
}

// Emulation-prevention bytes that fall inside the parsed fields are removed
// before parsing; without that the sizes would come out wrong.
TEST(UtilSps, EmulationPreventionRemovedFirst)
{
    int withEpb = 0;
    // Values of the form 2^k - 1 give Exp-Golomb codes with long runs of zeros: 65535 is coded as
    // 16 zeros, a 1 and 16 more zeros. Such runs create the 00 00 byte pairs that call for
    // emulation prevention, and the width loop varies the bits that follow them.
    for (uint32_t refs : {0u, 1u, 15u, 255u, 4095u, 65535u, 65536u, 131071u, 1048575u}) {
        for (uint32_t widthMbs = 0; widthMbs < 64; widthMbs++) {
            // Order count type 2 adds no fields between the id and refs. The expected size stays 0
            // 0 because this test works out the width itself and never reads it from the row.
            SpsFields s = {"", 66, 1, 0, false, 2, refs, widthMbs, 44, 1, 0, 0, 0, 0, 0, 0};
            std::vector<uint8_t> rbsp = BuildSps(s);
            int added = 0;
            std::vector<uint8_t> nal = AddEmulationPrevention(rbsp, &added);
            HMXVideoStreamInfo info;
            std::memset(&info, 0, sizeof(info));
            HMXAvcParam param = {};
            ASSERT_EQ(UtilGetSPSPPSInfo(nal.data(), static_cast<uint32_t>(nal.size()), &info, &param), 1);
            // widthMbs is the coded value, one less than the macroblock count, and there is no
            // cropping: 0 gives 16 and 63 gives 1024.
            ASSERT_EQ(info.width, (widthMbs + 1) * 16);
            ASSERT_EQ(param.refFrames, refs);
            withEpb += added > 0;
        }
    }
    EXPECT_GT(withEpb, 0); // the table must really exercise the removal
}

// A 3 is dropped when two zeros come right before it, even as the last byte, and the count of
// zeros then starts again. In {0, 0, 3, 0, 3} the second 3 follows a single zero and stays. In the
// longest row the first 3 stays for the same reason, and the two later ones go.
TEST(UtilSps, RemoveEmulationPrevention)
{
    const struct {
        std::vector<uint8_t> in, out;
    } cases[] = {
        {{0, 0, 3, 1}, {0, 0, 1}},
        {{0, 0, 3, 0, 3}, {0, 0, 0, 3}},
        {{0, 0, 3}, {0, 0}},
        {{3, 0, 0}, {3, 0, 0}},
        {{0, 3, 0, 0, 3, 0, 0, 3, 2}, {0, 3, 0, 0, 0, 0, 2}},
        {{}, {}},
    };
    for (const auto &c : cases) {
        std::vector<uint8_t> v = c.in;
        uint32_t n = static_cast<uint32_t>(v.size());
        // Works in place: n goes in as the old length and comes out as the new one, and the vector
        // is then shrunk to it.
        HMXUtil_H26xRemoveEPB(v.data(), &n);
        v.resize(n);
        EXPECT_EQ(v, c.out);
    }
}

// brv is the low 18 bits of the bit rate in units of 400 bit/s and brext the 12 bits above them. n
// and d scale the frame rate by (n + 1) / (d + 1). The last three arguments matter just when
// extension is true.
std::vector<uint8_t> Mpeg2Header(uint32_t width, uint32_t height, uint32_t frc, uint32_t brv,
                                 bool extension, uint32_t brext = 0, uint32_t n = 0, uint32_t d = 0)
{
    BitWriter w;
    w.bits(32, 0x000001B3).bits(12, width).bits(12, height).bits(4, 1).bits(4, frc);
    // Together with the 64 bits above, these 32 make 12 whole bytes, so the start codes that
    // follow are byte-aligned.
    w.bits(18, brv).bit(1).bits(10, 112).bit(0).bit(0).bit(0);
    while (w.bytes().size() % 4)
        w.bits(8, 0);
    if (extension) {
        w.bits(32, 0x000001B8).bits(32, 0); // another start code first (GOP)
        // The id 1 in the first four bits marks a sequence extension, as opposed to the other
        // extensions that share this start code. The size extension bits stay 0, so width and
        // height come from the sequence header alone.
        w.bits(32, 0x000001B5).bits(4, 1).bits(8, 0x48).bit(1).bits(2, 1).bits(2, 0).bits(2, 0);
        w.bits(12, brext).bit(1).bits(8, 0).bit(0).bits(2, n).bits(5, d).bits(8, 0);
    }
    w.bits(32, 0x00000100).bits(16, 0);
    return w.bytes();
}

TEST(UtilMpeg12, SequenceHeader)
{
    // Frame rates are in thousandths and bit rates in bit/s: 15000 * 400 = 6000000. With n = 1 and
    // d = 0 the rate 25000 is multiplied by 2 / 1. A reserved rate code yields frame rate 0 but
    // does not make the header fail.
    const struct {
        const char *name;
        std::vector<uint8_t> data;
        int ok;
        uint32_t width, height, frameRate, bitRate;
    } cases[] = {
        {"29.97 without extension", Mpeg2Header(720, 480, 4, 15000, false), 1, 720, 480, 29970, 6000000},
        {"23.976", Mpeg2Header(1920, 1080, 1, 5000, false), 1, 1920, 1080, 23975, 2000000},
        {"rate extension doubles 25", Mpeg2Header(1280, 720, 3, 5000, true, 0, 1, 0), 1, 1280, 720,
         50000, 2000000},
        {"bit rate extension", Mpeg2Header(1280, 720, 3, 100, true, 1), 1, 1280, 720, 25000,
         (100u + (1u << 18)) * 400u},
        {"reserved rate code", Mpeg2Header(352, 288, 13, 100, false), 1, 352, 288, 0, 40000},
        {"no sequence header", {0, 0, 1, 0, 1, 2, 3, 4, 5, 6}, 0, 0, 0, 0, 0},
        {"cut after the start code", {0, 0, 1, 0xB3, 0x2D}, 0, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        HMXVideoStreamInfo info;
        std::memset(&info, 0, sizeof(info));
        ASSERT_EQ(UtilGetMPEG12Info(c.data.data(), static_cast<uint32_t>(c.data.size()), &info), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(info.width, c.width);
        EXPECT_EQ(info.height, c.height);
        EXPECT_EQ(info.frameRate, c.frameRate);
        EXPECT_EQ(info.bitRate, c.bitRate);
    }
}

// The shape and sprite arguments change their own fields and nothing after them. A nonzero value
// therefore gives a header that is good for testing refusal, not one with the full syntax of that
// shape or sprite.
std::vector<uint8_t> HandMadeVol(uint32_t shape, uint32_t sprite)
{
    BitWriter w;
    // Version id 2 changes the layout below: it makes the sprite field two bits wide and adds the
    // quarter-sample, newpred and reduced-resolution flags.
    w.bits(32, 0x00000120).bit(0).bits(8, 4).bit(1).bits(4, 2).bits(3, 1); // verid 2
    // The value 15 stands for an extended ratio, so two 8-bit numbers follow; any other code would
    // have none.
    w.bits(4, 15).bits(8, 12).bits(8, 11);                                // pixel aspect ratio
    w.bit(1).bits(2, 1).bit(1).bit(1);                                     // vol control, vbv
    // These 79 bits are the vbv parameters announced by the flag before them. The parser has to
    // step over exactly that many to reach the shape.
    w.bits(16, 0).bits(16, 0).bits(16, 0).bits(15, 0).bits(16, 0);
    // With a resolution of 25 the time increment runs from 0 to 24 and takes 5 bits. The fixed
    // increment is therefore written with 5 bits, and the test expects timeIncrementBits to be 5.
    w.bits(2, shape).bit(1).bits(16, 25).bit(1).bit(1).bits(5, 1).bit(1);
    w.bits(13, 704).bit(1).bits(13, 576).bit(1).bit(1).bit(1).bits(2, sprite);
    w.bit(0).bit(0).bit(0);                  // not_8_bit, quant_type, quarter_sample
    // A 0 here means that complexity estimation is present. Method 1 adds the version 2 group at
    // the end.
    w.bit(0).bits(2, 1);                     // complexity estimation, method 1
    w.bit(0).bits(6, 0x2A).bit(0).bits(4, 9).bit(1).bit(0).bits(4, 5).bit(0).bits(6, 0x15).bit(1);
    w.bit(0).bits(2, 3);                     // version 2 group
    w.bit(0).bit(1).bit(1);                  // resync on, data partitioned, reversible vlc
    w.bit(1).bits(3, 0).bit(0).bit(0);       // newpred, reduced resolution, scalability
    w.trailing().bits(32, 0x000001B6);
    return w.bytes();
}

TEST(UtilMpeg4, VolHeader)
{
    std::vector<uint8_t> vol = HandMadeVol(0, 0);
    HMXVideoStreamInfo info;
    std::memset(&info, 0, sizeof(info));
    HMXMpeg4Vol v;
    ASSERT_EQ(UtilGetMPEG4Info(vol.data(), static_cast<uint32_t>(vol.size()), &info, &v), 1);
    EXPECT_EQ(info.width, 704u);
    EXPECT_EQ(info.height, 576u);
    EXPECT_EQ(v.objectType, 4u);
    EXPECT_EQ(v.timeIncrementResolution, 25u);
    EXPECT_EQ(v.timeIncrementBits, 5u);
    EXPECT_EQ(v.fixedTimeIncrement, 1u);
    EXPECT_EQ(v.interlaced, 1u);
    EXPECT_EQ(v.resyncMarkers, 1u);
    EXPECT_EQ(v.dataPartitioned, 1u);
    EXPECT_EQ(v.reversibleVlc, 1u);
    // The groups are packed in the order HandMadeVol writes them: 0x2A, 9, 5, 0x15 and 3, below a
    // 1 at bit 24. The sum is 0x12A9557, and the distinct patterns show up a swapped or shifted
    // group.
    EXPECT_EQ(v.complexity, (1u << 24) | (0x2Au << 16) | (9u << 12) | (5u << 8) | (0x15u << 2) | 3u);
    EXPECT_EQ(UtilGetMPEG4Info(vol.data(), static_cast<uint32_t>(vol.size()), nullptr, nullptr), 1);

    std::vector<uint8_t> shaped = HandMadeVol(1, 0);
    EXPECT_EQ(UtilGetMPEG4Info(shaped.data(), static_cast<uint32_t>(shaped.size()), &info, &v), 0);
    std::vector<uint8_t> sprite = HandMadeVol(0, 1);
    EXPECT_EQ(UtilGetMPEG4Info(sprite.data(), static_cast<uint32_t>(sprite.size()), &info, &v), 0);
    // Two other MPEG-4 start codes but no VOL code, so scanning to the end must fail.
    const uint8_t noStartCode[] = {0, 0, 1, 0xB0, 3, 0, 0, 1, 0xB5};
    EXPECT_EQ(UtilGetMPEG4Info(noStartCode, sizeof(noStartCode), &info, &v), 0);
    // The last four bytes are the next start code and not part of the VOL. Cuts begin at seven
    // bytes removed, which takes away bits of the VOL itself.
    for (size_t n = 0; n + 6 < vol.size(); n++) {
        std::vector<uint8_t> cut(vol.begin(), vol.begin() + n);
        EXPECT_EQ(UtilGetMPEG4Info(cut.data(), static_cast<uint32_t>(n), &info, &v), 0) << n;
    }
}

TEST(UtilMpeg4, HeaderWriterOutputParsesBack)
{
    for (uint32_t quant : {0u, 1u}) {
        SCOPED_TRACE(quant);
        HMXVideoStreamInfo info;
        std::memset(&info, 0, sizeof(info));
        info.width = 1280;
        info.height = 720;
        HMXMpeg4Vol vol = {};
        vol.timeIncrementResolution = 30000;
        vol.quantType = quant;
        // Filling with 0xFF makes a write past the 66 returned bytes visible at out[66].
        std::vector<uint8_t> out(200, 0xFF);
        ASSERT_EQ(UtilSetMPEG4Info(out.data(), 200, &info, &vol), 66);
        EXPECT_EQ(out[66], 0xFF); // nothing past the header
        EXPECT_EQ(std::string(reinterpret_cast<char *>(&out[15]), 9), "MPEG4Info");
        HMXVideoStreamInfo back;
        std::memset(&back, 0, sizeof(back));
        back.codec = HMX_MKTAG('M', 'P', '4', 'V');
        HMXMpeg4Vol parsed;
        // MPEG quantisation is not described (the VOL carries matrices).
        EXPECT_EQ(UtilGetMPEG4Info(out.data(), 66, &back, &parsed), quant ? 0 : 1);
        // These checks run for quant 1 as well. back was zeroed, so the parser must have stored
        // the size and time fields before it came to the quantiser flag and returned 0.
        EXPECT_EQ(back.width, 1280u);
        EXPECT_EQ(back.height, 720u);
        EXPECT_EQ(parsed.timeIncrementResolution, 30000u);
        // 30000 lies between 2^14 = 16384 and 2^15 = 32768, so an increment needs 15 bits.
        EXPECT_EQ(parsed.timeIncrementBits, 15u);
    }
    HMXVideoStreamInfo info = {};
    HMXMpeg4Vol vol = {};
    // One byte less than the 66-byte header: the writer must return 0.
    uint8_t small[65];
    EXPECT_EQ(UtilSetMPEG4Info(small, sizeof(small), &info, &vol), 0);
}

// The filler 0xAA cannot form a start code. The time increment is 5 bits wide, so callers must
// pass 5 to VopCheckCoded for the coded flag to be read from the right bit.
std::vector<uint8_t> VopFrame(size_t offset, uint32_t coded)
{
    BitWriter w;
    for (size_t i = 0; i < offset; i++)
        w.bits(8, 0xAA);
    w.bits(32, 0x000001B6).bits(2, 1).bit(1).bit(1).bit(0).bit(1).bits(5, 17).bit(1).bit(coded);
    w.trailing();
    return w.bytes();
}

TEST(UtilMpeg4, VopCoded)
{
    std::vector<uint8_t> coded = VopFrame(3, 1), skipped = VopFrame(3, 0), far = VopFrame(129, 0);
    EXPECT_EQ(VopCheckCoded(coded.data(), static_cast<uint32_t>(coded.size()), 5), 1);
    EXPECT_EQ(VopCheckCoded(skipped.data(), static_cast<uint32_t>(skipped.size()), 5), 0);
    // This frame is also marked as not coded, but its start code comes after 129 bytes, beyond
    // where the check looks. When the flag cannot be reached the answer is 1, as in the cut and
    // codeless cases below, so a doubtful frame counts as coded.
    EXPECT_EQ(VopCheckCoded(far.data(), static_cast<uint32_t>(far.size()), 5), 1);
    std::vector<uint8_t> tiny(skipped.begin(), skipped.begin() + 8); // VOP header cut short
    EXPECT_EQ(VopCheckCoded(tiny.data(), static_cast<uint32_t>(tiny.size()), 5), 1);
    std::vector<uint8_t> noCode(132, 0x11);
    EXPECT_EQ(VopCheckCoded(noCode.data(), 132, 5), 1);
}

TEST(UtilVideoInfo, DispatchByCodec)
{
    // avcC with one SPS and one PPS: checked, the size left to the container.
    const std::vector<uint8_t> avcc = {1, 100, 0, 40, 0xFF, 0xE1, 0, 4, 0x67, 100, 0, 40,
                                       1, 0, 2, 0x68, 0xCE};
    HMXVideoStreamInfo info;
    std::memset(&info, 0, sizeof(info));
    info.codec = HMX_MKTAG('a', 'v', 'c', '1');
    // 7 is a marker: it must still be there after the call, as avcC leaves the size alone.
    info.width = info.height = 7;
    EXPECT_EQ(HMXUtil_GetVideoInfo(avcc.data(), static_cast<uint32_t>(avcc.size()), &info), 1);
    EXPECT_EQ(info.width, 7u);
    HMXAvcParam param = {};
    EXPECT_EQ(HMXUtil_GetH264Info(avcc.data(), static_cast<uint32_t>(avcc.size()), nullptr, &param), 1);
    EXPECT_EQ(param.profile, 100u);
    EXPECT_EQ(param.nalLengthSize, 4u);
    std::vector<uint8_t> notSps = avcc;
    // Byte 8 is the first byte of the SPS, after six header bytes and its 16-bit length. 0x68 has
    // type 8, a PPS, so the record is refused.
    notSps[8] = 0x68;
    EXPECT_EQ(HMXUtil_GetVideoInfo(notSps.data(), static_cast<uint32_t>(notSps.size()), &info), 0);
    // A header byte 0x27 is an SPS too: the type is its low five bits.
    std::vector<uint8_t> lowRefIdc = avcc;
    lowRefIdc[8] = 0x27;
    EXPECT_EQ(HMXUtil_GetVideoInfo(lowRefIdc.data(), static_cast<uint32_t>(lowRefIdc.size()), &info), 1);

    HMXVideoStreamInfo before = info;
    info.codec = HMX_MKTAG('X', '2', '6', '4');
    // The codec is changed in both copies, so the comparison shows just what the call itself did.
    // An unknown code must leave info untouched.
    before.codec = info.codec;
    EXPECT_EQ(HMXUtil_GetVideoInfo(avcc.data(), static_cast<uint32_t>(avcc.size()), &info), 0);
    EXPECT_EQ(0, std::memcmp(&info, &before, sizeof(info)));

    // 23 bytes are the smallest hvcC: the fixed header ending in an array count, here 0.
    std::vector<uint8_t> hvcc(23, 0);
    hvcc[0] = 1;
    hvcc[1] = 0x22; // tier 1, profile 2
    hvcc[12] = 123;
    info.codec = HMX_MKTAG('h', 'v', 'c', '1');
    EXPECT_EQ(HMXUtil_GetVideoInfo(hvcc.data(), 23, &info), 1);
    EXPECT_EQ(info.profile, 2u);
    EXPECT_EQ(info.level, 123u);
    hvcc[0] = 2; // a version this parser cannot read is a failure
    EXPECT_EQ(HMXUtil_GetVideoInfo(hvcc.data(), 23, &info), 0);
    EXPECT_EQ(HMXUtil_GetH265Info(hvcc.data(), 22, nullptr, nullptr), 0);

    std::vector<uint8_t> mpeg2 = Mpeg2Header(720, 576, 3, 100, false);
    info.codec = HMX_MKTAG('M', 'P', 'E', 'G');
    EXPECT_EQ(HMXUtil_GetVideoInfo(mpeg2.data(), static_cast<uint32_t>(mpeg2.size()), &info), 1);
    EXPECT_EQ(info.height, 576u);

    EXPECT_EQ(UtilToUpperVideoFourCC(HMX_MKTAG('h', 'e', 'v', '1')), HMX_MKTAG('H', 'E', 'V', '1'));
    EXPECT_EQ(UtilSetH264Info(), -1);
}

} // namespace
