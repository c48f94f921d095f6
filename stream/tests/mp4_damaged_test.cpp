// Damaged recordings: a good ffmpeg-made file plus a named mutation. Every
// row must open, describe, read every frame and seek to a clear result
// (run under ASan and UBSan as well); rows that name a fault check the
// result that the fault once got wrong.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>

#include "MediaTools.h"
#include "hmx_error.h"
#include "mp4_fixtures.h"
#include "mp4_test_files.h"

using namespace mp4test;

namespace {

struct Outcome {
    int32_t open = 0;
    uint32_t frames[4] = {0, 0, 0, 0}; // frames read per media (first stream)
    int32_t lastError[4] = {0, 0, 0, 0};
    uint32_t errors = 0; // reads that failed with something other than the end
};

// Open, describe, read everything of every stream and seek around; what
// happened, for the rows to check.
Outcome Exercise(const std::string &path, Reader &r)
{
    Outcome o;
    o.open = r.Open(path);
    if (o.open < 0)
        return o;
    const uint32_t counts[4] = {0, r.info.videoCount, r.info.audioCount, r.info.textCount};
    HMXMediaFrame f;
    Bytes buf;
    for (uint32_t media = 1; media <= 3; media++) {
        for (uint32_t i = 0; i < counts[media]; i++) {
            // a bound the reader never needs: damaged tables must end by themselves
            for (uint32_t n = 0; n < 100000; n++) {
                int32_t ret = r.Read(media, i, &f, &buf);
                if (ret == HMX_ERR_EOD) {
                    if (i == 0)
                        o.lastError[media] = ret;
                    break;
                }
                if (ret < 0) {
                    o.errors++;
                    if (i == 0)
                        o.lastError[media] = ret;
                    if (ret != HMX_ERR_STREAM)
                        break;
                    continue;
                }
                EXPECT_LE(f.size, buf.size());
                if (i == 0)
                    o.frames[media]++;
            }
        }
    }
    for (uint32_t t : {0u, 500u, 1000u, 1999u, 4000u}) {
        uint32_t x = t;
        MP4FReaderSeekByTime(r.reader, &x, 0);
        x = t;
        MP4FReaderSeekByTime(r.reader, &x, 1);
        x = t;
        MP4FReaderSeekByKeyFrame(r.reader, &x, 1);
        x = t;
        MP4FReaderSeekBySubtitle(r.reader, &x, 0);
        for (uint32_t m = 1; m <= 3; m++) {
            x = t;
            MP4FReaderSeekByMedia(r.reader, &x, m);
            MP4FReaderChangeTrack(r.reader, 1, t, m);
            r.Read(m, 0, &f, &buf);
        }
    }
    return o;
}

using Mutation = std::function<bool(Mp4Edit &)>;
using Check = std::function<void(const Reader &, const Outcome &, const Outcome &good)>;

struct DamageCase {
    const char *name;
    const char *fixture;
    Mutation mutate;
    Check check;
};

// The field at byte offset off of the payload of the box at path.
Mutation SetField(const std::string &path, size_t off, uint32_t value)
{
    return [=](Mp4Edit &e) {
        BoxRef b;
        if (!e.Find(path, &b) || b.payload() + off + 4 > b.end())
            return false;
        SetBe32(e.bytes, b.payload() + off, value);
        return true;
    };
}

Mutation SetBoxSize(const std::string &path, uint32_t size)
{
    return [=](Mp4Edit &e) {
        BoxRef b;
        if (!e.Find(path, &b))
            return false;
        SetBe32(e.bytes, b.start, size);
        return true;
    };
}

Mutation Rename(const std::string &path, const char *type)
{
    return [=](Mp4Edit &e) {
        BoxRef b;
        if (!e.Find(path, &b))
            return false;
        std::copy_n(type, 4, &e.bytes[b.start + 4]);
        return true;
    };
}

// Every field at off of every box of a type (for tables of all tracks).
Mutation SetEvery(const std::string &type, size_t off, uint32_t value)
{
    return [=](Mp4Edit &e) {
        auto boxes = e.All(type);
        for (const BoxRef &b : boxes)
            if (b.payload() + off + 4 <= b.end())
                SetBe32(e.bytes, b.payload() + off, value);
        return !boxes.empty();
    };
}

const char *kStbl = "moov/trak/mdia/minf/stbl/";

void OpensEmpty(const Reader &r, const Outcome &o, const Outcome &)
{
    EXPECT_EQ(o.open, 0);
    EXPECT_EQ(r.info.videoCount + r.info.audioCount + r.info.textCount, 0u);
}

void ReadsAsGood(const Reader &, const Outcome &o, const Outcome &good)
{
    EXPECT_EQ(o.open, 0);
    for (int m = 1; m <= 3; m++)
        EXPECT_EQ(o.frames[m], good.frames[m]) << "media " << m;
    EXPECT_EQ(o.errors, 0u);
}

const DamageCase kCases[] = {
    // Counts that lie are cut to what their box holds.
    {"stsz_count_ffffffff", "moov_end", SetField(std::string(kStbl) + "stsz", 8, 0xFFFFFFFF),
     ReadsAsGood},
    {"stco_count_ffffffff", "moov_end", SetField(std::string(kStbl) + "stco", 4, 0xFFFFFFFF),
     ReadsAsGood},
    {"stsc_count_ffffffff", "moov_end", SetField(std::string(kStbl) + "stsc", 4, 0xFFFFFFFF),
     ReadsAsGood},
    {"stts_count_ffffffff", "moov_end", SetField(std::string(kStbl) + "stts", 4, 0xFFFFFFFF),
     ReadsAsGood},
    {"stss_count_ffffffff", "moov_end", SetField(std::string(kStbl) + "stss", 4, 0xFFFFFFFF),
     ReadsAsGood},
    // A chunk that claims every sample: offsets run on past the chunk but
    // never past the file.
    {"stsc_samples_per_chunk_ffffffff", "moov_end",
     SetField(std::string(kStbl) + "stsc", 12, 0xFFFFFFFF), nullptr},
    {"stsc_first_chunk_zero", "moov_end", SetField(std::string(kStbl) + "stsc", 8, 0), nullptr},
    {"stsc_samples_per_chunk_zero", "moov_end",
     [](Mp4Edit &e) {
         for (const BoxRef &b : e.All("stsc"))
             for (size_t at = b.payload() + 12; at + 8 <= b.end(); at += 12)
                 SetBe32(e.bytes, at, 0);
         return true;
     },
     [](const Reader &, const Outcome &o, const Outcome &) {
         EXPECT_EQ(o.frames[1], 0u);
         EXPECT_EQ(o.lastError[1], HMX_ERR_EOD);
     }},
    // Every delta 0: times stand still, and a seek over them ends.
    {"stts_delta_zero", "moov_end", SetEvery("stts", 12, 0),
     [](const Reader &r, const Outcome &o, const Outcome &good) {
         EXPECT_EQ(o.frames[1], good.frames[1]);
     }},
    {"chunk_offsets_past_file", "moov_end", SetEvery("stco", 8, 0xFFFFFF00),
     [](const Reader &, const Outcome &o, const Outcome &) {
         EXPECT_EQ(o.frames[1], 0u);
         EXPECT_EQ(o.lastError[1], HMX_ERR_EOD);
     }},
    // A size past the file is the end of data, never a buffer of 2 GB.
    {"sample_size_huge", "moov_end", SetField(std::string(kStbl) + "stsz", 12, 0x7FFFFFFF),
     [](const Reader &, const Outcome &o, const Outcome &) {
         EXPECT_EQ(o.frames[1], 0u);
         EXPECT_EQ(o.lastError[1], HMX_ERR_EOD);
     }},
    // A unit length past its sample fails that frame only.
    {"unit_length_past_sample", "moov_end",
     [](Mp4Edit &e) {
         BoxRef stco;
         if (!e.Find(std::string(kStbl) + "stco", &stco))
             return false;
         SetBe32(e.bytes, Be32(e.bytes, stco.payload() + 8), 0xFFFFFFF0);
         return true;
     },
     [](const Reader &, const Outcome &o, const Outcome &good) {
         EXPECT_EQ(o.errors, 1u);
         EXPECT_EQ(o.frames[1], good.frames[1] - 1);
     }},
    {"avcc_length_size_1", "moov_end",
     [](Mp4Edit &e) {
         BoxRef b;
         if (!e.Find(std::string(kStbl) + "stsd/avc1/avcC", &b))
             return false;
         e.bytes[b.payload() + 4] = 0xFC;
         return true;
     },
     nullptr},
    // A child of size 0 or past its parent ends the parent's walk.
    {"mdia_size_zero", "moov_end", SetBoxSize("moov/trak/mdia", 0),
     [](const Reader &r, const Outcome &o, const Outcome &) {
         EXPECT_EQ(o.open, 0);
         EXPECT_EQ(r.info.videoCount, 0u);
         EXPECT_EQ(r.info.audioCount, 1u);
     }},
    {"stbl_size_past_parent", "moov_end", SetBoxSize("moov/trak/mdia/minf/stbl", 0x7FFFFFF0),
     [](const Reader &r, const Outcome &o, const Outcome &) {
         EXPECT_EQ(o.open, 0);
         EXPECT_EQ(r.info.video[0].frameCount, 0u);
         EXPECT_EQ(o.frames[1], 0u);
     }},
    // A 64-bit box size is understood.
    {"moov_64bit_size", "moov_end",
     [](Mp4Edit &e) {
         BoxRef moov;
         if (!e.Find("moov", &moov))
             return false;
         Bytes large;
         PutBe64(large, moov.size + 8);
         SetBe32(e.bytes, moov.start, 1);
         e.bytes.insert(e.bytes.begin() + static_cast<long>(moov.start + 8), large.begin(),
                        large.end());
         return true;
     },
     ReadsAsGood},
    // A 64-bit size past 4 GiB (and past the file) ends the walk; it never
    // wraps into a small size.
    {"moov_64bit_size_past_4gib", "moov_end",
     [](Mp4Edit &e) {
         BoxRef moov;
         if (!e.Find("moov", &moov))
             return false;
         Bytes large;
         PutBe64(large, 0x100000000ull + moov.size + 8);
         SetBe32(e.bytes, moov.start, 1);
         e.bytes.insert(e.bytes.begin() + static_cast<long>(moov.start + 8), large.begin(),
                        large.end());
         return true;
     },
     OpensEmpty},
    // mdat to the end of the file (size 0) is the file's rest.
    {"mdat_size_zero", "faststart",
     [](Mp4Edit &e) {
         BoxRef mdat;
         if (!e.Find("mdat", &mdat) || mdat.end() != e.bytes.size())
             return false;
         SetBe32(e.bytes, mdat.start, 0);
         return true;
     },
     ReadsAsGood},
    {"moov_cut_in_half", "moov_end",
     [](Mp4Edit &e) {
         BoxRef moov;
         if (!e.Find("moov", &moov))
             return false;
         e.bytes.resize(moov.start + moov.size / 2);
         return true;
     },
     OpensEmpty},
    {"mdat_cut_in_half", "faststart",
     [](Mp4Edit &e) {
         BoxRef mdat;
         if (!e.Find("mdat", &mdat))
             return false;
         e.bytes.resize(mdat.start + mdat.size / 2);
         return true;
     },
     [](const Reader &, const Outcome &o, const Outcome &good) {
         EXPECT_EQ(o.open, 0);
         EXPECT_GT(o.frames[1], 0u);
         EXPECT_LT(o.frames[1], good.frames[1]);
         EXPECT_EQ(o.lastError[1], HMX_ERR_EOD);
     }},
    {"moov_renamed_free", "moov_end", Rename("moov", "free"), OpensEmpty},
    // A never-closed recording: "ftyp" still of size 0 ends the walk.
    {"ftyp_size_zero", "moov_end", SetBoxSize("ftyp", 0), OpensEmpty},
    // A trak moved out of moov to the top level is no track.
    {"trak_outside_moov", "moov_end",
     [](Mp4Edit &e) {
         BoxRef trak;
         if (!e.Find("moov/trak#1", &trak))
             return false;
         Bytes copy(e.bytes.begin() + static_cast<long>(trak.start),
                    e.bytes.begin() + static_cast<long>(trak.end()));
         e.Remove(trak);
         e.bytes.insert(e.bytes.end(), copy.begin(), copy.end());
         return true;
     },
     [](const Reader &r, const Outcome &o, const Outcome &) {
         EXPECT_EQ(o.open, 0);
         EXPECT_EQ(r.info.videoCount, 1u);
         EXPECT_EQ(r.info.audioCount, 0u);
     }},
    {"mdia_before_tkhd", "moov_end",
     [](Mp4Edit &e) {
         BoxRef tkhd;
         if (!e.Find("moov/trak/tkhd", &tkhd))
             return false;
         e.Remove(tkhd);
         return true;
     },
     [](const Reader &, const Outcome &o, const Outcome &) { EXPECT_EQ(o.open, HMX_ERR_STREAM); }},
    {"text_handler_with_hmhd", "text_camera",
     [](Mp4Edit &e) {
         auto nmhd = e.All("nmhd");
         for (const BoxRef &b : nmhd)
             std::copy_n("hmhd", 4, &e.bytes[b.start + 4]);
         return !nmhd.empty();
     },
     [](const Reader &r, const Outcome &o, const Outcome &) {
         EXPECT_EQ(o.open, 0);
         EXPECT_EQ(r.info.textCount, 0u);
     }},
    {"stsd_entry_past_stsd", "moov_end",
     SetBoxSize(std::string(kStbl) + "stsd/avc1", 0x10000000),
     [](const Reader &r, const Outcome &o, const Outcome &) {
         EXPECT_EQ(o.open, 0);
         EXPECT_EQ(r.info.video[0].codec, 0u);
     }},
    {"esds_lengths_all_ones", "moov_end",
     [](Mp4Edit &e) {
         BoxRef b;
         if (!e.Find("moov/trak#1/mdia/minf/stbl/stsd/mp4a/esds", &b))
             return false;
         for (size_t i = b.payload() + 5; i < b.end(); i++)
             e.bytes[i] = 0xFF;
         return true;
     },
     nullptr},
    // Fragments.
    {"tfhd_track_unknown", "frag_dbm",
     [](Mp4Edit &e) {
         auto tfhd = e.All("tfhd");
         if (tfhd.empty())
             return false;
         SetBe32(e.bytes, tfhd[0].payload() + 4, 99);
         return true;
     },
     [](const Reader &, const Outcome &o, const Outcome &good) {
         EXPECT_EQ(o.open, 0);
         EXPECT_LT(o.frames[1], good.frames[1]);
     }},
    {"trun_count_ffffffff", "frag_dbm", SetEvery("trun", 4, 0xFFFFFFFF), ReadsAsGood},
    {"trun_data_offset_negative", "frag_dbm", SetEvery("trun", 8, 0xF0000000),
     [](const Reader &, const Outcome &o, const Outcome &) {
         EXPECT_EQ(o.frames[1], 0u);
         EXPECT_EQ(o.lastError[1], HMX_ERR_EOD);
     }},
    {"moof_size_zero", "frag_dbm",
     [](Mp4Edit &e) {
         auto moof = e.All("moof");
         if (moof.empty())
             return false;
         SetBe32(e.bytes, moof[0].start, 0);
         return true;
     },
     nullptr},
    {"traf_size_past_moof", "frag_dbm",
     [](Mp4Edit &e) {
         auto traf = e.All("traf");
         if (traf.empty())
             return false;
         SetBe32(e.bytes, traf[0].start, 0x7FFFFFF0);
         return true;
     },
     nullptr},
};

void PrintTo(const DamageCase &c, std::ostream *os)
{
    *os << c.name;
}

class Mp4DamagedTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(Mp4DamagedTest, GivesAClearResult)
{
    const DamageCase &c = GetParam();
    std::string good = Fixture(c.fixture);
    ASSERT_FALSE(good.empty());
    Mp4Edit e(hmxtest::ReadFileBytes(good));
    ASSERT_TRUE(c.mutate(e)) << "mutation does not apply";
    std::string path = ScratchPath(std::string(c.name) + ".mp4");
    ASSERT_TRUE(hmxtest::WriteFileBytes(path, e.bytes));
    Reader goodReader, r;
    Outcome goodOutcome = Exercise(good, goodReader);
    ASSERT_EQ(goodOutcome.open, 0);
    Outcome o = Exercise(path, r);
    if (c.check)
        c.check(r, o, goodOutcome);
}

INSTANTIATE_TEST_SUITE_P(Rows, Mp4DamagedTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A file past 4 GiB is refused with an error: positions are 32-bit and
// must never wrap onto other bytes.
TEST(Mp4Damaged, FilePastFourGibIsRefused)
{
    std::string good = Fixture("faststart");
    ASSERT_FALSE(good.empty());
    std::string path = ScratchPath("big.mp4");
    ASSERT_TRUE(hmxtest::WriteFileBytes(path, hmxtest::ReadFileBytes(good)));
    FILE *f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    // sparse: no disk space is used for the hole
    ASSERT_EQ(ftruncate(fileno(f), 0x100000000ll + 4096), 0);
    std::fclose(f);
    Reader r;
    EXPECT_LT(r.Open(path), 0);
    std::remove(path.c_str());
}

// A recording cut anywhere (a copy still being written, a card pulled
// out) opens, reads and seeks to a clear result.
TEST(Mp4Damaged, CutAnywhere)
{
    for (const char *name : {"moov_end", "faststart", "frag_dbm", "camera"}) {
        std::string good = Fixture(name);
        ASSERT_FALSE(good.empty());
        Bytes bytes = hmxtest::ReadFileBytes(good);
        std::string path = ScratchPath(std::string("cut_") + name + ".mp4");
        size_t step = bytes.size() / 97 + 1;
        for (size_t cut = 0; cut < bytes.size(); cut += step) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
            ASSERT_TRUE(hmxtest::WriteFileBytes(path, Bytes(bytes.begin(), bytes.begin() + cut)));
            Reader r;
            Outcome o = Exercise(path, r);
            if (o.open == 0) {
                EXPECT_LE(r.info.videoCount, 3u);
            }
        }
    }
}

} // namespace
