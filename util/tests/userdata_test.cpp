// User data of recordings in both containers: records by second and in
// order against ffprobe's packets of the text stream, the limits of the
// record buffer, the meta value read and rewritten in place (and refused
// where a recording has none), the folder search and the GPS conversion.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MediaTools.h"
#include "avi_fixture.h"
#include "hmx_core.h"
#include "hmx_reader.h"
#include "hmxutil_userdata.h"
#include "mp4_fixtures.h"

namespace {

using avitest::Bytes;

// One record as the text stream holds it.
struct Record {
    int64_t time;
    Bytes data;
};

// The records of a recording's first text stream, from ffprobe: a
// subtitle stream in AVI, a data stream (the camera's track) in MP4.
std::vector<Record> ProbeRecords(const std::string &path)
{
    hmxtest::ProbeInfo p;
    hmxtest::ProbeOptions o;
    o.packets = true;
    EXPECT_EQ(hmxtest::Probe(path, o, &p), "");
    const hmxtest::ProbeStream *s = p.stream("subtitle");
    if (!s)
        s = p.stream("data");
    std::vector<Record> out;
    if (!s)
        return out;
    Bytes file = hmxtest::ReadFileBytes(path);
    auto packets = p.packetsOf(s->index);
    int64_t first = packets.empty() ? 0 : packets[0].dts;
    for (const auto &k : packets)
        out.push_back({hmxtest::ToMs(k.dts - first, s->timeBase),
                       Bytes(file.begin() + k.pos, file.begin() + k.pos + k.size)});
    return out;
}

Bytes Text(const std::string &s)
{
    return Bytes(s.begin(), s.end());
}

class UserData : public ::testing::Test {
protected:
    static hmxtest::ScratchDir *dir;
    static std::map<std::string, avitest::Fixture> *files;

    static void SetUpTestSuite()
    {
        dir = new hmxtest::ScratchDir("userdata");
        files = new std::map<std::string, avitest::Fixture>();
        struct Make {
            const char *name;
            int seconds;
            std::function<Bytes(int)> record;
        } makes[] = {
            {"telemetry", 5, [](int k) { return Text("GPS$" + std::to_string(k) + std::string(k * 5, '#')); }},
            {"one", 1, [](int) { return Text("ONLY RECORD"); }},
            // the third record is larger than the record size the test asks for
            {"oversized", 5, [](int k) { return Text(k == 2 ? std::string(200, 'L') : "R" + std::to_string(k)); }},
        };
        for (const Make &m : makes) {
            avitest::Fixture f;
            ASSERT_EQ(avitest::MakeTelemetryAvi(&f, dir->file(std::string(m.name) + ".avi"), m.seconds, m.record),
                      "");
            (*files)[m.name] = f;
        }
        avitest::Fixture plain;
        ASSERT_EQ(avitest::MakeFixture(&plain, dir->file("plain.avi"),
                                       {"-f", "lavfi", "-i", "testsrc2=size=96x64:rate=25", "-t", "1",
                                        "-c:v", "mpeg4"}),
                  "");
        (*files)["plain"] = plain;
        avitest::Fixture audio;
        ASSERT_EQ(avitest::MakeFixture(&audio, dir->file("audio.avi"),
                                       {"-f", "lavfi", "-i", "sine=sample_rate=8000", "-t", "1",
                                        "-c:a", "pcm_s16le"}),
                  "");
        (*files)["audio"] = audio;
    }

    static void TearDownTestSuite()
    {
        delete files;
        delete dir;
    }

    static std::string path(const std::string &name) { return files->at(name).path; }

    static std::string copy(const std::string &from, const std::string &name,
                            const std::function<void(Bytes &)> &patch = nullptr)
    {
        Bytes b = hmxtest::ReadFileBytes(from);
        if (patch)
            patch(b);
        std::string to = dir->file(name);
        EXPECT_TRUE(hmxtest::WriteFileBytes(to, b));
        return to;
    }
};

hmxtest::ScratchDir *UserData::dir = nullptr;
std::map<std::string, avitest::Fixture> *UserData::files = nullptr;

// The number of frames the text stream declares: every record, the empty
// chunk ffmpeg leaves for a dropped second included.
uint32_t DeclaredRecords(const std::string &path)
{
    HMXReader *r = nullptr;
    HMXReaderParam p{};
    p.path = path.c_str();
    if (HMXReaderOpen(&r, &p) < 0)
        return 0;
    HMXMediaInfo info{};
    HMXReaderGetInfo(r, &info);
    HMXReaderClose(r);
    return info.text[0].frameCount;
}

// Both containers: every second finds the first record stamped at or after
// it, and the next-record walk gives the records in stream order.
TEST_F(UserData, RecordsBySecondAndInOrder)
{
    for (std::string rec : {path("telemetry"), mp4test::Fixture("text_camera")}) {
        SCOPED_TRACE(rec);
        std::vector<Record> want = ProbeRecords(rec);
        ASSERT_GE(want.size(), 3u);
        const int size = 64;
        HMXUserData *h = HMXUtil_UserDataOpen(rec.c_str(), size);
        ASSERT_NE(h, nullptr);
        uint32_t total = HMXUtil_UserDataCount(h);
        EXPECT_EQ(total, DeclaredRecords(rec));
        EXPECT_GE(total, want.size());
        uint8_t buf[size];
        int64_t last = want.back().time;
        for (uint32_t second = 0; second * 1000 <= uint64_t(last); second++) {
            SCOPED_TRACE("second " + std::to_string(second));
            size_t k = 0;
            while (want[k].time < int64_t(second) * 1000)
                k++;
            ASSERT_EQ(HMXUtil_UserDataRead(h, second, buf), 1);
            ASSERT_TRUE(std::equal(want[k].data.begin(), want[k].data.end(), buf));
            // the next record is the one after it
            if (k + 1 < want.size()) {
                ASSERT_EQ(HMXUtil_UserDataReadNext(h, buf), 1);
                ASSERT_TRUE(std::equal(want[k + 1].data.begin(), want[k + 1].data.end(), buf));
            }
        }
        EXPECT_EQ(HMXUtil_UserDataRead(h, 3600, buf), 0) << "beyond the duration";
        HMXUtil_UserDataClose(h);

        // a fresh handle walks from record 0 to the end of the stream
        h = HMXUtil_UserDataOpen(rec.c_str(), size);
        ASSERT_NE(h, nullptr);
        for (size_t k = 0; k < want.size(); k++) {
            SCOPED_TRACE(k);
            ASSERT_EQ(HMXUtil_UserDataReadNext(h, buf), 1);
            ASSERT_TRUE(std::equal(want[k].data.begin(), want[k].data.end(), buf));
        }
        // Declared records ffprobe does not list: in the AVI the frame ffmpeg
        // left empty, which cannot be read; in the MP4 a last sample of the
        // text track that ffprobe leaves out. Then the end.
        bool avi = rec.size() > 4 && rec.compare(rec.size() - 4, 4, ".avi") == 0;
        for (size_t k = want.size(); k < total; k++) {
            int r = HMXUtil_UserDataReadNext(h, buf);
            if (avi) {
                EXPECT_EQ(r, 0);
            }
        }
        EXPECT_EQ(HMXUtil_UserDataReadNext(h, buf), 0);
        HMXUtil_UserDataClose(h);
    }
}

TEST_F(UserData, RecordingWithExactlyOneRecordReturnsIt)
{
    std::string one = copy(path("one"), "one-record.avi", [](Bytes &b) {
        avitest::Put32(b, avitest::StrhPos(b, 1) + 32, 1); // the text stream's length
    });
    HMXUserData *h = HMXUtil_UserDataOpen(one.c_str(), 32);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(HMXUtil_UserDataCount(h), 1u);
    char buf[32];
    ASSERT_EQ(HMXUtil_UserDataReadNext(h, buf), 1);
    EXPECT_EQ(std::string(buf, 11), "ONLY RECORD");
    EXPECT_EQ(HMXUtil_UserDataReadNext(h, buf), 0);
    memset(buf, 0, sizeof(buf));
    ASSERT_EQ(HMXUtil_UserDataRead(h, 0, buf), 1);
    EXPECT_EQ(std::string(buf, 11), "ONLY RECORD");
    HMXUtil_UserDataClose(h);
}

TEST_F(UserData, OversizedRecordDoesNotBlockTheOnesAfterIt)
{
    std::vector<Record> want = ProbeRecords(path("oversized"));
    ASSERT_EQ(want.size(), 5u);
    ASSERT_EQ(want[2].data.size(), 200u);
    HMXUserData *h = HMXUtil_UserDataOpen(path("oversized").c_str(), 64);
    ASSERT_NE(h, nullptr);
    uint8_t buf[64];
    std::vector<int> results;
    for (int k = 0; k < 5; k++) {
        int r = HMXUtil_UserDataReadNext(h, buf);
        results.push_back(r);
        if (r) {
            EXPECT_TRUE(std::equal(want[k].data.begin(), want[k].data.end(), buf)) << k;
        }
    }
    EXPECT_EQ(results, (std::vector<int>{1, 1, 0, 1, 1}));
    HMXUtil_UserDataClose(h);
    // by second: the failed record counts as earlier than any second
    h = HMXUtil_UserDataOpen(path("oversized").c_str(), 64);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(HMXUtil_UserDataRead(h, uint32_t(want[2].time / 1000), buf), 1);
    EXPECT_TRUE(std::equal(want[3].data.begin(), want[3].data.end(), buf));
    HMXUtil_UserDataClose(h);
}

struct LiveBlocks {
    std::vector<uint32_t> sizes;
};

void Collect(const HMXMemBlockInfo *info, void *user)
{
    if (info->file && strstr(info->file, "hmxutil_userdata"))
        static_cast<LiveBlocks *>(user)->sizes.push_back(info->size);
}

TEST_F(UserData, OpenChecksItsArgumentsAndSizesItsBuffer)
{
    std::string rec = path("telemetry"), plain = path("plain");
    struct Case {
        const char *name;
        const char *path;
        int size;
        bool opens;
    } cases[] = {
        {"no path", nullptr, 64, false},
        {"record size 0", rec.c_str(), 0, false},
        {"negative record size", rec.c_str(), -5, false},
        {"record size 1025", rec.c_str(), 1025, false},
        {"record size 1024", rec.c_str(), 1024, true},
        {"recording without text", plain.c_str(), 64, false},
        {"file that does not exist", "/nonexistent/x.avi", 64, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HMXUserData *h = HMXUtil_UserDataOpen(c.path, c.size);
        EXPECT_EQ(h != nullptr, c.opens);
        HMXUtil_UserDataClose(h);
    }
    EXPECT_EQ(HMXUtil_UserDataCount(nullptr), 0u);
    EXPECT_EQ(HMXUtil_UserDataRead(nullptr, 0, nullptr), 0);
    EXPECT_EQ(HMXUtil_UserDataReadNext(nullptr, nullptr), 0);

    // 600 records of 1024 bytes take one buffer of 1 MiB (614400 rounded up
    // to 512 KiB); a header that claims 2^32-1 records is refused without
    // trying to allocate for them.
    std::string many = copy(rec, "600.avi", [](Bytes &b) { avitest::Put32(b, avitest::StrhPos(b, 1) + 32, 600); });
    HMXUserData *h = HMXUtil_UserDataOpen(many.c_str(), 1024);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(HMXUtil_UserDataCount(h), 600u);
    LiveBlocks live;
    HMX_MemTblReport(Collect, &live);
    EXPECT_NE(std::find(live.sizes.begin(), live.sizes.end(), 1048576u), live.sizes.end());
    HMXUtil_UserDataClose(h);
    std::string huge = copy(rec, "huge.avi", [](Bytes &b) {
        avitest::Put32(b, avitest::StrhPos(b, 1) + 32, 0xFFFFFFFFu);
    });
    EXPECT_EQ(HMXUtil_UserDataOpen(huge.c_str(), 1024), nullptr);
}

// An MP4 recording with the camera's "AIDD" box after its other boxes.
std::string WithAidd(const std::string &from, const std::string &to, uint32_t value)
{
    Bytes b = hmxtest::ReadFileBytes(from);
    Bytes box = {0, 0, 0, 12, 'A', 'I', 'D', 'D', uint8_t(value >> 24), uint8_t(value >> 16),
                 uint8_t(value >> 8), uint8_t(value)};
    b.insert(b.end(), box.begin(), box.end());
    EXPECT_TRUE(hmxtest::WriteFileBytes(to, b));
    return to;
}

// The bytes that differ between two versions of a file: offset -> new byte.
std::map<size_t, uint8_t> Changed(const Bytes &before, const Bytes &after)
{
    std::map<size_t, uint8_t> out;
    EXPECT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size() && i < after.size(); i++)
        if (before[i] != after[i])
            out[i] = after[i];
    return out;
}

TEST_F(UserData, MetaValueIsRewrittenInPlace)
{
    std::string avi = copy(path("telemetry"), "meta.avi", [](Bytes &b) { avitest::SetMetaValue(b, 0x1234); });
    uint32_t aviAt = avitest::StrhPos(hmxtest::ReadFileBytes(avi), 0) + 14;
    std::string mp4 = WithAidd(mp4test::Fixture("moov_end"), dir->file("meta.mp4"), 0x00C0FFEE);
    uint32_t mp4At = uint32_t(hmxtest::ReadFileBytes(mp4).size()) - 4;
    struct Case {
        const char *name;
        std::string path;
        int mode;
        uint32_t value;
        std::map<size_t, uint8_t> bytes; // what changes in the file
        uint32_t readBack;               // HMXUtil_MetaDataRead in mode 0 afterwards
    } cases[] = {
        {"AVI mode 1: one byte", avi, 1, 0xAB, {{aviAt, 0xAB}}, 0x12AB},
        {"AVI: 16 bits little-endian", avi, 0, 0x5678, {{aviAt, 0x78}, {aviAt + 1, 0x56}}, 0x5678},
        {"MP4 mode 1: 00 00 00 vv", mp4, 1, 0x1EE, {{mp4At, 0}, {mp4At + 1, 0}, {mp4At + 2, 0}, {mp4At + 3, 0xEE}}, 0xEE},
        {"MP4: the big-endian word the reader reads", mp4, 0, 0x01020304,
         {{mp4At, 1}, {mp4At + 1, 2}, {mp4At + 2, 3}, {mp4At + 3, 4}}, 0x01020304},
    };
    EXPECT_EQ(HMXUtil_MetaDataRead(avi.c_str(), 0), 0x1234u);
    EXPECT_EQ(HMXUtil_MetaDataRead(avi.c_str(), 1), 0x34u);
    EXPECT_EQ(HMXUtil_MetaDataRead(mp4.c_str(), 0), 0x00C0FFEEu);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes before = hmxtest::ReadFileBytes(c.path);
        ASSERT_EQ(HMXUtil_MetaDataUpdate(c.path.c_str(), c.mode, c.value), 1);
        Bytes after = hmxtest::ReadFileBytes(c.path);
        auto changed = Changed(before, after);
        for (const auto &[at, byte] : c.bytes)
            if (before[at] == byte)
                changed[at] = byte; // unchanged bytes of the value still belong to it
        EXPECT_EQ(changed, c.bytes);
        EXPECT_EQ(HMXUtil_MetaDataRead(c.path.c_str(), 0), c.readBack);
    }
}

TEST_F(UserData, MetaValueUpdateRefusesWhatHasNone)
{
    std::string noAidd = copy(mp4test::Fixture("moov_end"), "no-aidd.mp4");
    struct Case {
        const char *name;
        std::string path;
    } cases[] = {
        {"MP4 without AIDD: offset 0 is its ftyp", noAidd},
        {"recording without video", path("audio")},
        {"not a recording", copy(path("plain"), "garbage.bin", [](Bytes &b) { avitest::PutTag(b, 0, "JUNK"); })},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes before = hmxtest::ReadFileBytes(c.path);
        EXPECT_EQ(HMXUtil_MetaDataUpdate(c.path.c_str(), 0, 0x7777), 0);
        EXPECT_EQ(HMXUtil_MetaDataUpdate(c.path.c_str(), 1, 0x77), 0);
        EXPECT_EQ(hmxtest::ReadFileBytes(c.path), before);
        EXPECT_EQ(HMXUtil_MetaDataRead(c.path.c_str(), 0), 0u);
    }
    EXPECT_EQ(HMXUtil_MetaDataRead(nullptr, 0), 0u);
    EXPECT_EQ(HMXUtil_MetaDataUpdate(nullptr, 0, 1), 0);
}

// The write lands beyond the process's file-size limit, so the system
// refuses it: the update must say so.
TEST_F(UserData, FailedMetaValueWriteIsReported)
{
    std::string avi = copy(path("telemetry"), "meta-fail.avi", [](Bytes &b) { avitest::SetMetaValue(b, 0x1234); });
    Bytes before = hmxtest::ReadFileBytes(avi);
    uint32_t at = avitest::StrhPos(before, 0) + 14;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {at, at};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(HMXUtil_MetaDataUpdate(avi.c_str(), 0, 0x9999) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a refused write reported as written";
    EXPECT_EQ(hmxtest::ReadFileBytes(avi), before);
}

TEST(UserDataSearch, FindsTheFileInTheFirstSubFolderThatHasIt)
{
    hmxtest::ScratchDir root("search");
    auto mk = [&](const std::string &rel) { ASSERT_EQ(mkdir(root.file(rel).c_str(), 0755), 0); };
    auto touch = [&](const std::string &rel) { ASSERT_TRUE(hmxtest::WriteFileBytes(root.file(rel), {1})); };
    mk("c");
    mk("a");
    // a folder name a shell would have taken apart
    mk("b; rm -rf x $(id)");
    mk("a/deep");
    touch("c/clip.avi");
    touch("b; rm -rf x $(id)/clip.avi");
    touch("a/deep/clip.avi"); // two levels down: not searched
    touch("clip.avi");        // the folder itself: not searched
    touch("file.txt");        // not a folder
    char out[256];
    EXPECT_EQ(HMXUtil_FileSearch(root.path().c_str(), "clip.avi", out, sizeof(out)), 1);
    EXPECT_EQ(std::string(out), root.file("b; rm -rf x $(id)/clip.avi"));
    EXPECT_EQ(HMXUtil_FileSearch(root.path().c_str(), "clip.avi", nullptr, 0), 1);
    char small[8];
    EXPECT_EQ(HMXUtil_FileSearch(root.path().c_str(), "clip.avi", small, sizeof(small)), 1);
    EXPECT_EQ(std::string(small), root.file("b; rm -rf x $(id)/clip.avi").substr(0, 7));
    EXPECT_EQ(HMXUtil_FileSearch(root.path().c_str(), "missing.avi", out, sizeof(out)), 0);
    EXPECT_EQ(HMXUtil_FileSearch(root.file("none").c_str(), "clip.avi", out, sizeof(out)), 0);
    EXPECT_EQ(HMXUtil_FileSearch(nullptr, "clip.avi", out, sizeof(out)), 0);
    EXPECT_EQ(HMXUtil_FileSearch(root.path().c_str(), nullptr, out, sizeof(out)), 0);

    // only the first 32 sub-folders in name order are looked at
    hmxtest::ScratchDir wide("search-wide");
    for (int i = 0; i < 40; i++) {
        char name[8];
        snprintf(name, sizeof(name), "d%02d", i);
        ASSERT_EQ(mkdir(wide.file(name).c_str(), 0755), 0);
    }
    ASSERT_TRUE(hmxtest::WriteFileBytes(wide.file("d31/x"), {1}));
    ASSERT_TRUE(hmxtest::WriteFileBytes(wide.file("d35/y"), {1}));
    EXPECT_EQ(HMXUtil_FileSearch(wide.path().c_str(), "x", nullptr, 0), 1);
    EXPECT_EQ(HMXUtil_FileSearch(wide.path().c_str(), "y", nullptr, 0), 0);
}

TEST(UserDataGps, NmeaPositionsBecomeDegrees)
{
    struct Case {
        uint8_t north, east;
        float lat, lng;
        float degLat, degLng;
        int32_t iLat, iLng;
    } cases[] = {
        {1, 1, 4830.0f, 1115.0f, 48.5f, 11.25f, 4850000, 1125000},
        {0, 0, 4830.0f, 1115.0f, -48.5f, -11.25f, -4850000, -1125000},
        {1, 0, 3733.5000f, 12658.2000f, 37.558333f, -126.97f, 3755833, -12697000},
        {1, 1, 0.0f, 0.0f, 0.0f, 0.0f, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lat);
        HMXMapPoint p = HMXUtil_GPSConvToMap(c.north, c.east, c.lat, c.lng);
        EXPECT_NEAR(p.latitude, c.degLat, 1e-4);
        EXPECT_NEAR(p.longitude, c.degLng, 1e-4);
        EXPECT_NEAR(p.lat, c.iLat, 1);
        EXPECT_NEAR(p.lng, c.iLng, 1);
    }
    // a position that is no number gives no integer that overflows
    HMXMapPoint bad = HMXUtil_GPSConvToMap(1, 1, NAN, INFINITY);
    EXPECT_EQ(bad.lat, 0);
    EXPECT_EQ(bad.lng, 0);
}

} // namespace
