// Cached file backend through stream handles: cursors, read caches, seeks,
// the show position, and the write cache checked against a model file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "MediaTools.h"
#include "hmx_core.h"
#include "hmx_stream_buf.h"

namespace {

std::vector<uint8_t> Pattern(size_t n, uint32_t seed = 1)
{
    std::vector<uint8_t> v(n);
    std::mt19937 rng(seed);
    for (auto &b : v)
        b = static_cast<uint8_t>(rng());
    return v;
}

int64_t DiskSize(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

class StreamFileTest : public ::testing::Test {
protected:
    hmxtest::ScratchDir dir{"streamfile"};

    std::string MakeFile(const std::string &name, const std::vector<uint8_t> &bytes)
    {
        std::string path = dir.file(name);
        EXPECT_TRUE(hmxtest::WriteFileBytes(path, bytes));
        return path;
    }

    HMXStreamBuf *OpenRead(const std::string &path)
    {
        HMXStreamBuf *s = nullptr;
        EXPECT_EQ(HMXStreamBuf_Open(&s, path.c_str(), 0, 0), 0);
        return s;
    }

    HMXStreamBuf *OpenWrite(const std::string &path)
    {
        HMXStreamBuf *s = nullptr;
        EXPECT_EQ(HMXStreamBuf_Open(&s, path.c_str(), 0, 1), 0);
        return s;
    }
};

TEST_F(StreamFileTest, CursorLimitAndLowestFreeSlot)
{
    HMXStreamBuf *s = OpenRead(MakeFile("a.bin", Pattern(64)));
    ASSERT_NE(s, nullptr);
    uint32_t c;
    for (uint32_t i = 0; i < HMX_STREAM_CURSORS; i++) {
        ASSERT_EQ(HMXStreamBuf_Index(s, &c, i % 2 ? 256 : 0), 0);
        EXPECT_EQ(c, i);
    }
    EXPECT_EQ(HMXStreamBuf_Index(s, &c, 0), HMX_ERR_NOMEM);
    EXPECT_EQ(HMXStreamBuf_Release(s, 5), 0);
    EXPECT_EQ(HMXStreamBuf_Release(s, 5), 0); // a free slot: nothing happens
    ASSERT_EQ(HMXStreamBuf_Index(s, &c, 0), 0);
    EXPECT_EQ(c, 5u);
    EXPECT_EQ(HMXStreamBuf_Close(s), 0);
}

TEST_F(StreamFileTest, CachedCursorReadsToTheEndThenFails)
{
    std::vector<uint8_t> bytes = Pattern(100);
    HMXStreamBuf *s = OpenRead(MakeFile("a.bin", bytes));
    ASSERT_NE(s, nullptr);
    for (uint32_t cache : {0u, 7u, 1024u}) {
        SCOPED_TRACE(cache);
        uint32_t c;
        ASSERT_EQ(HMXStreamBuf_Index(s, &c, cache), 0);
        std::vector<uint8_t> got;
        uint8_t chunk[9];
        // Reads of mixed sizes, some straddling cache refills.
        for (uint32_t n : {4u, 1u, 9u, 3u, 8u}) {
            for (int k = 0; k < 3; k++) {
                int32_t r = HMXStreamBuf_ReadBuffer(s, c, chunk, n);
                if (r <= 0)
                    break;
                got.insert(got.end(), chunk, chunk + r);
            }
        }
        while (true) {
            int32_t r = HMXStreamBuf_ReadBuffer(s, c, chunk, sizeof(chunk));
            if (r < 0) {
                EXPECT_EQ(r, HMX_ERR_READ);
                break;
            }
            got.insert(got.end(), chunk, chunk + r);
        }
        EXPECT_EQ(got, bytes);
        EXPECT_EQ(HMXStreamBuf_Pos(s, c), 100);
        EXPECT_EQ(HMXStreamBuf_Release(s, c), 0);
    }
    HMXStreamBuf_Close(s);
}

TEST_F(StreamFileTest, SeekSkipAndBounds)
{
    std::vector<uint8_t> bytes = Pattern(300);
    HMXStreamBuf *s = OpenRead(MakeFile("a.bin", bytes));
    ASSERT_NE(s, nullptr);
    for (uint32_t cache : {0u, 64u}) {
        SCOPED_TRACE(cache);
        uint32_t c;
        ASSERT_EQ(HMXStreamBuf_Index(s, &c, cache), 0);
        EXPECT_EQ(HMXStreamBuf_Seek(s, c, 300), 0);
        EXPECT_EQ(HMXStreamBuf_Seek(s, c, 301), HMX_ERR_SEEK);
        EXPECT_EQ(HMXStreamBuf_Pos(s, c), 300);
        EXPECT_EQ(HMXStreamBuf_SeekEnd(s, c, -4), 0);
        EXPECT_EQ(HMXStreamBuf_Pos(s, c), 296);
        EXPECT_EQ(HMXStreamBuf_SeekEnd(s, c, 1), HMX_ERR_SEEK);
        EXPECT_EQ(HMXStreamBuf_Pos(s, c), 296);

        ASSERT_EQ(HMXStreamBuf_Seek(s, c, 10), 0);
        uint8_t b[4];
        ASSERT_EQ(HMXStreamBuf_ReadBuffer(s, c, b, 4), 4);
        EXPECT_EQ(0, std::memcmp(b, &bytes[10], 4));
        // Back inside what was handed out, forward inside the cache, then
        // beyond it: each lands where the logical position says.
        struct Step { int32_t skip; int64_t pos; };
        for (Step step : {Step{-3, 11}, Step{5, 16}, Step{100, 116}, Step{-116, 0}}) {
            ASSERT_EQ(HMXStreamBuf_Skip(s, c, step.skip), 0);
            ASSERT_EQ(HMXStreamBuf_Pos(s, c), step.pos);
            ASSERT_EQ(HMXStreamBuf_ReadBuffer(s, c, b, 1), 1);
            EXPECT_EQ(b[0], bytes[step.pos]);
            ASSERT_EQ(HMXStreamBuf_Skip(s, c, -1), 0);
        }
        EXPECT_EQ(HMXStreamBuf_Skip(s, c, -1), HMX_ERR_SEEK);
        EXPECT_EQ(HMXStreamBuf_Skip(s, c, 301), HMX_ERR_SEEK);
        EXPECT_EQ(HMXStreamBuf_Pos(s, c), 0);
        EXPECT_EQ(HMXStreamBuf_Skip(s, c, 300), 0); // exactly the size is allowed
        HMXStreamBuf_Release(s, c);
    }
    HMXStreamBuf_Close(s);
}

TEST_F(StreamFileTest, CursorsMoveIndependently)
{
    std::vector<uint8_t> bytes = Pattern(64);
    HMXStreamBuf *s = OpenRead(MakeFile("a.bin", bytes));
    ASSERT_NE(s, nullptr);
    uint32_t c0, c1;
    ASSERT_EQ(HMXStreamBuf_Index(s, &c0, 16), 0);
    ASSERT_EQ(HMXStreamBuf_Index(s, &c1, 0), 0);
    uint8_t a[8], b[8];
    ASSERT_EQ(HMXStreamBuf_ReadBuffer(s, c0, a, 3), 3);
    ASSERT_EQ(HMXStreamBuf_ReadBuffer(s, c1, b, 8), 8);
    EXPECT_EQ(HMXStreamBuf_Pos(s, c0), 3);
    EXPECT_EQ(HMXStreamBuf_Pos(s, c1), 8);
    ASSERT_EQ(HMXStreamBuf_ReadBuffer(s, c0, a, 8), 8);
    EXPECT_EQ(0, std::memcmp(a, &bytes[3], 8));
    EXPECT_EQ(0, std::memcmp(b, &bytes[0], 8));
    HMXStreamBuf_Close(s);
}

TEST_F(StreamFileTest, ShowPositionPeeksWithoutMovingCursors)
{
    std::vector<uint8_t> bytes = Pattern(100);
    HMXStreamBuf *s = OpenRead(MakeFile("a.bin", bytes));
    ASSERT_NE(s, nullptr);
    uint32_t c;
    ASSERT_EQ(HMXStreamBuf_Index(s, &c, 32), 0);
    uint8_t first[5];
    ASSERT_EQ(HMXStreamBuf_ReadBuffer(s, c, first, 5), 5);
    std::vector<uint8_t> peek(4096);
    EXPECT_EQ(HMXStreamBuf_ShowBuffer(s, peek.data(), 4096), 100);
    EXPECT_EQ(0, std::memcmp(peek.data(), bytes.data(), 100));
    EXPECT_EQ(HMXStreamBuf_ShowPos(s), 100);
    EXPECT_EQ(HMXStreamBuf_ShowBuffer(s, peek.data(), 1), HMX_ERR_READ);
    EXPECT_EQ(HMXStreamBuf_Pos(s, c), 5);
    uint8_t next;
    ASSERT_EQ(HMXStreamBuf_ReadBuffer(s, c, &next, 1), 1);
    EXPECT_EQ(next, bytes[5]);
    EXPECT_EQ(HMXStreamBuf_ShowReset(s), 0);
    EXPECT_EQ(HMXStreamBuf_ShowSkip(s, 40), 0);
    ASSERT_EQ(HMXStreamBuf_ShowBuffer(s, peek.data(), 2), 2);
    EXPECT_EQ(peek[0], bytes[40]);
    EXPECT_EQ(HMXStreamBuf_ShowSkip(s, -43), HMX_ERR_SEEK);
    HMXStreamBuf_Close(s);
}

TEST_F(StreamFileTest, OpenRefusals)
{
    HMXStreamBuf *s = reinterpret_cast<HMXStreamBuf *>(1);
    EXPECT_EQ(HMXStreamBuf_Open(&s, dir.file("missing").c_str(), 0, 0), HMX_ERR_OPEN);
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(HMXStreamBuf_Open(&s, dir.path().c_str(), 0, 0), HMX_ERR_OPEN);
    EXPECT_EQ(HMXStreamBuf_Open(&s, nullptr, 0, 0), HMX_ERR_OPEN);

    // A path longer than the path area is refused, and the file that its
    // first 255 characters name is never touched.
    // The cut must fall inside the file's own name, wherever the temporary
    // directory lives, so the directory part is padded to 240 characters.
    std::string longDir = dir.path();
    while (longDir.size() < 240) {
        longDir += "/" + std::string(std::min<size_t>(100, 240 - longDir.size()), 'd');
    }
    std::filesystem::create_directories(longDir);
    std::string full = longDir + "/" + std::string(80, 'f');
    ASSERT_GE(full.size(), 256u);
    std::string cut = full.substr(0, 255);
    ASSERT_TRUE(hmxtest::WriteFileBytes(cut, Pattern(10)));
    EXPECT_EQ(HMXStreamBuf_Open(&s, full.c_str(), 0, 1), HMX_ERR_OPEN);
    EXPECT_EQ(DiskSize(cut), 10);
    EXPECT_FALSE(std::filesystem::exists(full));

    // Positions are 32-bit: a file of 4 GiB is refused, not wrapped.
    std::string big = dir.file("big.bin");
    ASSERT_TRUE(hmxtest::WriteFileBytes(big, {}));
    std::error_code ec;
    std::filesystem::resize_file(big, 0x100000000ull, ec);
    if (!ec) {
        EXPECT_EQ(HMXStreamBuf_Open(&s, big.c_str(), 0, 0), HMX_ERR_NOTSUPPORTED);
    }
    std::filesystem::remove(big, ec);
    EXPECT_EQ(HMXStreamBuf_Close(nullptr), 0);
}

TEST_F(StreamFileTest, DuplicateIsIndependentAndReadOnly)
{
    std::vector<uint8_t> bytes = Pattern(50);
    std::string path = MakeFile("a.bin", bytes);
    HMXStreamBuf *s = OpenRead(path);
    ASSERT_NE(s, nullptr);
    HMXStreamBuf *d = nullptr;
    ASSERT_EQ(HMXStreamBuf_Dup(s, &d), 0);
    EXPECT_EQ(HMXStreamBuf_Size(d), 50);
    EXPECT_STREQ(HMXStreamBuf_GetName(d), path.c_str());
    EXPECT_EQ(HMXStreamBuf_CurSize(d), 50); // no current-size slot: the size
    EXPECT_EQ(HMXStreamBuf_GetError(d), 0);
    uint32_t c;
    ASSERT_EQ(HMXStreamBuf_Index(d, &c, 0), 0);
    EXPECT_EQ(c, 0u); // its own cursors
    uint8_t b[50];
    ASSERT_EQ(HMXStreamBuf_ReadBuffer(d, c, b, 50), 50);
    EXPECT_EQ(0, std::memcmp(b, bytes.data(), 50));
    HMXStreamBuf_Close(d);
    HMXStreamBuf_Close(s);

    HMXStreamBuf *w = OpenWrite(dir.file("w.bin"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(HMXStreamBuf_Dup(w, &d), HMX_ERR_OPEN);
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(HMXStreamBuf_ShowBuffer(w, b, 1), HMX_ERR_NOTSUPPORTED);
    HMXStreamBuf_Close(w);
}

// Writing starts at offset 0 of an existing file and keeps what lies
// beyond the bytes written (a camera writes into files it preallocated);
// the write option, or a create flag of 0, truncates it instead.
TEST_F(StreamFileTest, WritingKeepsAnOldFilesBytesUnlessTruncationIsAsked)
{
    const struct {
        const char *name;
        uint32_t option;
        int create;
        bool kept;
    } cases[] = {
        {"kept", 0, 1, true},
        {"write option truncates", 1, 1, false},
        {"create flag 0 truncates", 0, 0, false},
    };
    const std::vector<uint8_t> old = Pattern(5000);
    const std::vector<uint8_t> fresh = Pattern(10, 7);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = MakeFile("old.bin", old);
        ASSERT_EQ(HMXStreamFile_SetOption(c.option, nullptr), 0);
        HMXStreamFile *f = nullptr;
        ASSERT_EQ(HMXStreamFile_Open(&f, path.c_str(), 1, c.create), 0);
        uint32_t cursor;
        ASSERT_EQ(HMXStreamFile_Index(f, &cursor, 2048), 0);
        ASSERT_EQ(HMXStreamFile_WriteBuffer(f, cursor, fresh.data(), 10), 10);
        EXPECT_EQ(HMXStreamFile_Size(f), 10);
        EXPECT_EQ(HMXStreamFile_Close(f), 0);
        HMXStreamFile_SetOption(0, nullptr);
        std::vector<uint8_t> want = fresh;
        if (c.kept)
            want.insert(want.end(), old.begin() + 10, old.end());
        EXPECT_EQ(hmxtest::ReadFileBytes(path), want);
    }
    // a file that is not there is created either way
    HMXStreamBuf *w = OpenWrite(dir.file("new.bin"));
    ASSERT_NE(w, nullptr);
    uint32_t c;
    ASSERT_EQ(HMXStreamBuf_Index(w, &c, 0), 0);
    ASSERT_EQ(HMXStreamBuf_WriteBuffer(w, c, fresh.data(), 10), 10);
    EXPECT_EQ(HMXStreamBuf_Close(w), 0);
    EXPECT_EQ(hmxtest::ReadFileBytes(dir.file("new.bin")), fresh);
}

TEST_F(StreamFileTest, OnlyCursorZeroWrites)
{
    std::string path = dir.file("w.bin");
    HMXStreamBuf *w = OpenWrite(path);
    ASSERT_NE(w, nullptr);
    uint32_t c0, c1;
    ASSERT_EQ(HMXStreamBuf_Index(w, &c0, 0), 0);
    ASSERT_EQ(HMXStreamBuf_Index(w, &c1, 0), 0);
    uint8_t b[4] = {1, 2, 3, 4};
    EXPECT_EQ(HMXStreamBuf_WriteBuffer(w, c1, b, 4), HMX_ERR_NOTSUPPORTED);
    EXPECT_EQ(HMXStreamBuf_Size(w), 0);
    EXPECT_EQ(HMXStreamBuf_Close(w), 0);
    EXPECT_EQ(DiskSize(path), 0);

    HMXStreamBuf *r = OpenRead(MakeFile("r.bin", Pattern(8)));
    ASSERT_EQ(HMXStreamBuf_Index(r, &c0, 0), 0);
    EXPECT_EQ(HMXStreamBuf_WriteBuffer(r, c0, b, 4), HMX_ERR_NOTSUPPORTED);
    HMXStreamBuf_Close(r);
}

TEST_F(StreamFileTest, WriteCacheReachesTheFileOneNodeBehind)
{
    std::string path = dir.file("w.bin");
    HMXStreamBuf *w = OpenWrite(path);
    ASSERT_NE(w, nullptr);
    uint32_t c;
    ASSERT_EQ(HMXStreamBuf_Index(w, &c, 2048), 0); // two nodes of 1024
    std::vector<uint8_t> data = Pattern(2100, 3);
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(HMXStreamBuf_WriteBuffer(w, c, &data[600 * i], 600), 600);
    EXPECT_EQ(HMXStreamBuf_GetFileSize(w), 0);
    EXPECT_EQ(HMXStreamBuf_Size(w), 1800);
    // Filling the second node sends the first one to the file.
    ASSERT_EQ(HMXStreamBuf_WriteBuffer(w, c, &data[1800], 300), 300);
    EXPECT_EQ(HMXStreamBuf_GetFileSize(w), 1024);
    EXPECT_EQ(HMXStreamBuf_Close(w), 0);
    EXPECT_EQ(hmxtest::ReadFileBytes(path), data);
}

// Random writes (some patching earlier bytes, as writers patch sizes) and
// read-backs through another cursor, compared with a model of the file.
TEST_F(StreamFileTest, RandomWritesAndReadBacksMatchAModel)
{
    for (uint32_t cache : {0u, 64u, 1000u}) {
        SCOPED_TRACE(cache);
        std::string path = dir.file("model" + std::to_string(cache) + ".bin");
        HMXStreamBuf *w = OpenWrite(path);
        ASSERT_NE(w, nullptr);
        uint32_t wc, rc;
        ASSERT_EQ(HMXStreamBuf_Index(w, &wc, cache), 0);
        ASSERT_EQ(HMXStreamBuf_Index(w, &rc, 0), 0);
        std::vector<uint8_t> model;
        std::mt19937 rng(cache + 11);
        for (int step = 0; step < 400; step++) {
            uint32_t op = rng() % 10;
            if (op < 6 || model.empty()) {
                uint32_t pos = static_cast<uint32_t>(model.empty() || op < 3 ? model.size()
                                                                             : rng() % model.size());
                uint32_t n = 1 + rng() % 300;
                std::vector<uint8_t> bytes = Pattern(n, step + 100);
                ASSERT_EQ(HMXStreamBuf_Seek(w, wc, pos), 0);
                ASSERT_EQ(HMXStreamBuf_WriteBuffer(w, wc, bytes.data(), n), static_cast<int32_t>(n));
                if (model.size() < pos + n)
                    model.resize(pos + n);
                std::memcpy(&model[pos], bytes.data(), n);
                ASSERT_EQ(HMXStreamBuf_Size(w), static_cast<int64_t>(model.size()));
            } else {
                uint32_t pos = rng() % model.size();
                uint32_t n = 1 + rng() % 400;
                std::vector<uint8_t> got(n);
                ASSERT_EQ(HMXStreamBuf_Seek(w, rc, pos), 0);
                int32_t r = HMXStreamBuf_ReadBuffer(w, rc, got.data(), n);
                uint32_t expect = std::min<uint32_t>(n, static_cast<uint32_t>(model.size() - pos));
                ASSERT_EQ(r, static_cast<int32_t>(expect));
                ASSERT_EQ(0, std::memcmp(got.data(), &model[pos], expect)) << "step " << step;
            }
        }
        EXPECT_EQ(HMXStreamBuf_Close(w), 0);
        EXPECT_EQ(hmxtest::ReadFileBytes(path), model);
    }
}

TEST_F(StreamFileTest, FailedFlushIsStickyAndReportedAtClose)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    HMXStreamBuf *w = nullptr;
    ASSERT_EQ(HMXStreamBuf_Open(&w, "/dev/full", 0, 1), 0);
    uint32_t c;
    ASSERT_EQ(HMXStreamBuf_Index(w, &c, 65536), 0); // nodes larger than stdio's buffer
    std::vector<uint8_t> data = Pattern(32768);
    int32_t r = 0;
    for (int i = 0; i < 4 && r >= 0; i++)
        r = HMXStreamBuf_WriteBuffer(w, c, data.data(), 32768);
    EXPECT_EQ(r, HMX_ERR_WRITE);
    EXPECT_EQ(HMXStreamBuf_WriteBuffer(w, c, data.data(), 1), HMX_ERR_WRITE);
    EXPECT_EQ(HMXStreamBuf_Close(w), HMX_ERR_WRITE);
}

int g_callbackFd = -2;
std::string g_callbackPath;

void OnClose(int fd, const char *path)
{
    g_callbackFd = fd;
    g_callbackPath = path;
}

TEST_F(StreamFileTest, WriteOptionCallbackSeesTheClosingFile)
{
    std::string path = dir.file("opt.bin");
    ASSERT_EQ(HMXStreamBuf_SetOption(1, OnClose), 0);
    HMXStreamOptionCallback cb = nullptr;
    EXPECT_EQ(HMXStreamBuf_GetOption(&cb), 1u);
    EXPECT_EQ(cb, &OnClose);
    HMXStreamBuf *w = OpenWrite(path);
    uint32_t c;
    ASSERT_EQ(HMXStreamBuf_Index(w, &c, 0), 0);
    uint8_t b[3] = {9, 8, 7};
    ASSERT_EQ(HMXStreamBuf_WriteBuffer(w, c, b, 3), 3);
    EXPECT_EQ(HMXStreamBuf_SetSync(w, 1), 0);
    EXPECT_EQ(HMXStreamBuf_Close(w), 0);
    HMXStreamBuf_SetOption(0, nullptr);
    EXPECT_GE(g_callbackFd, 0);
    EXPECT_EQ(g_callbackPath, path);
    EXPECT_EQ(DiskSize(path), 3);
}

} // namespace
