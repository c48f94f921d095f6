#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "hmx_file.h"

namespace {

std::string slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void put(const std::string &path, const std::string &content)
{
    std::ofstream(path, std::ios::binary) << content;
}

struct ModeCase {
    const char *name;
    uint32_t mode;
    bool existing;       // the file holds "HEAD-TAIL" before the open
    bool opens;
    const char *write;   // written right after the open, or nullptr
    const char *content; // the file afterwards
};

TEST(FileOpen, ModesCreateKeepTruncateOrAppend)
{
    const ModeCase cases[] = {
        {"create+rdwr+read on missing file creates", 0x1 | 0x8 | 0x2, false, true, "ab", "ab"},
        {"create+rdwr+read keeps and starts at 0", 0x1 | 0x8 | 0x2, true, true, "xy", "xyAD-TAIL"},
        {"create+rdwr empties", 0x1 | 0x8, true, true, "n", "n"},
        {"create+rdwr+append appends", 0x1 | 0x8 | 0x10, true, true, "+", "HEAD-TAIL+"},
        {"create+write+append appends", 0x1 | 0x4 | 0x10, true, true, "+", "HEAD-TAIL+"},
        {"create+write+append creates", 0x1 | 0x4 | 0x10, false, true, "+", "+"},
        {"create+write truncates", 0x1 | 0x4, true, true, "w", "w"},
        {"create+read does not create", 0x1 | 0x2, false, false, nullptr, nullptr},
        {"create+read reads existing", 0x1 | 0x2, true, true, nullptr, "HEAD-TAIL"},
        {"rdwr keeps", 0x8, true, true, "Z", "ZEAD-TAIL"},
        {"rdwr does not create", 0x8, false, false, nullptr, nullptr},
        {"rdwr+append appends", 0x8 | 0x10, true, true, "!", "HEAD-TAIL!"},
        {"write+append appends", 0x4 | 0x10, true, true, "!", "HEAD-TAIL!"},
        {"write+append does not create", 0x4 | 0x10, false, false, nullptr, nullptr},
        {"read", 0x2, true, true, nullptr, "HEAD-TAIL"},
        {"read missing", 0x2, false, false, nullptr, nullptr},
        {"write truncates", 0x4, true, true, "q", "q"},
        {"text read", 0x10000002, true, true, nullptr, "HEAD-TAIL"},
        {"text create+read", 0x10000003, true, true, nullptr, "HEAD-TAIL"},
        {"text create+write", 0xF0000005, true, true, "t\n", "t\n"},
        {"mode 0 is invalid", 0, true, false, nullptr, "HEAD-TAIL"},
        {"create alone is invalid", 0x1, false, false, nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = dir.file("f.bin");
        if (c.existing)
            put(path, "HEAD-TAIL");
        HMXFile *f = HMX_FileOpen(path.c_str(), c.mode);
        ASSERT_EQ(f != nullptr, c.opens);
        if (f) {
            if (c.write) {
                EXPECT_EQ(HMX_FileWrite(f, c.write, strlen(c.write)), strlen(c.write));
            }
            HMX_FileClose(f);
        }
        if (c.content) {
            EXPECT_EQ(slurp(path), c.content);
        } else {
            EXPECT_NE(access(path.c_str(), F_OK), 0);
        }
    }
}

TEST(FileOpen, ReadWriteAppendReadsFromTheStart)
{
    TempDir dir;
    std::string path = dir.file("a.bin");
    put(path, "HEAD");
    HMXFile *f = HMX_FileOpen(path.c_str(), 0x1 | 0x8 | 0x10);
    ASSERT_NE(f, nullptr);
    char buf[4];
    EXPECT_EQ(HMX_FileRead(f, buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "HEAD");
    HMX_FileClose(f);
}

TEST(File, ReadWriteSeekTellAndSize)
{
    TempDir dir;
    std::string path = dir.file("rw.bin");
    HMXFile *f = HMX_FileOpen(path.c_str(), HMX_FILE_CREATE | HMX_FILE_RDWR | HMX_FILE_READ);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(HMX_FileWrite(f, "0123456789", 10), 10u);
    EXPECT_EQ(HMX_FileTell(f), 10);
    EXPECT_EQ(HMX_FileSeek(f, 3, 7), 0); // unknown origin: from the start
    EXPECT_EQ(HMX_FileTell(f), 3);
    EXPECT_EQ(HMX_FileSize(f), 10);
    EXPECT_EQ(HMX_FileTell(f), 3); // the size leaves the position alone
    EXPECT_EQ(HMX_FileSeek(f, 2, HMX_SEEK_CUR), 0);
    EXPECT_EQ(HMX_FileReadChar(f), '5');
    EXPECT_EQ(HMX_FileSeek(f, -2, HMX_SEEK_END), 0);
    char buf[8] = {};
    EXPECT_EQ(HMX_FileRead(f, buf, 8), 2u); // short read returns what there was
    EXPECT_STREQ(buf, "89");
    EXPECT_EQ(HMX_FileReadChar(f), EOF);
    EXPECT_EQ(HMX_FileSeek(f, -100, HMX_SEEK_SET), -1);
    EXPECT_EQ(HMX_FileTruncate(f, 4), 0);
    EXPECT_EQ(HMX_FileSize(f), 4);
    EXPECT_EQ(HMX_FileSync(f), 0);
    HMX_FileClose(f);
    EXPECT_EQ(slurp(path), "0123");
}

TEST(File, LinesAndText)
{
    TempDir dir;
    std::string path = dir.file("t.txt");
    HMXFile *f = HMX_FileOpen(path.c_str(), HMX_FILE_CREATE | HMX_FILE_WRITE | HMX_FILE_TEXT);
    ASSERT_NE(f, nullptr);
    EXPECT_GE(HMX_FileTextWrite(f, "first line\nsecond\n"), 0);
    HMX_FileClose(f);
    f = HMX_FileOpen(path.c_str(), HMX_FILE_READ);
    char line[6];
    ASSERT_NE(HMX_FileReadLine(f, line, sizeof line), nullptr);
    EXPECT_STREQ(line, "first");
    char rest[64];
    ASSERT_NE(HMX_fgets(rest, sizeof rest, f), nullptr);
    EXPECT_STREQ(rest, " line\n");
    ASSERT_NE(HMX_FileReadLine(f, rest, sizeof rest), nullptr);
    EXPECT_STREQ(rest, "second\n");
    EXPECT_EQ(HMX_FileReadLine(f, rest, sizeof rest), nullptr);
    HMX_FileClose(f);
}

TEST(File, NullHandlesAreRefused)
{
    char b[4];
    EXPECT_EQ(HMX_FileSeek(nullptr, 0, 0), -1);
    EXPECT_EQ(HMX_FileTell(nullptr), -1);
    EXPECT_EQ(HMX_FileRead(nullptr, b, 4), 0u);
    EXPECT_EQ(HMX_FileWrite(nullptr, b, 4), 0u);
    EXPECT_EQ(HMX_FileTextWrite(nullptr, "x"), -1);
    EXPECT_EQ(HMX_FileOpen(nullptr, HMX_FILE_READ), nullptr);
    HMX_FileClose(nullptr);
}

TEST(Dir, ListsEntriesAndAttributes)
{
    TempDir dir;
    put(dir.file("one"), "12345");
    ASSERT_EQ(HMX_MakeDir(dir.file("sub").c_str()), 0);
    struct stat st;
    ASSERT_EQ(stat(dir.file("sub").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    HMXDir *d = HMX_FileOpenDir(dir.path().c_str());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(HMX_FileResetDir(d), d);
    std::set<std::string> names;
    while (const char *n = HMX_FileReadDir(d))
        names.insert(n);
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "one", "sub"}));
    EXPECT_EQ(HMX_FileCloseDir(d), 0);
    EXPECT_EQ(HMX_FileOpenDir(dir.file("missing").c_str()), nullptr);

    HMXFileAttr attr{};
    EXPECT_EQ(HMX_GetFileAttr(dir.file("one").c_str(), &attr), 0);
    EXPECT_EQ(attr.isDir, 0);
    EXPECT_EQ(attr.size, 5);
    EXPECT_GT(attr.accessTime, 0);
    EXPECT_EQ(HMX_GetFileAttr(dir.file("sub").c_str(), &attr), 0);
    EXPECT_EQ(attr.isDir, 1);
    HMXFileAttr untouched{};
    untouched.size = 77;
    EXPECT_NE(HMX_GetFileAttr(dir.file("missing").c_str(), &untouched), 0);
    EXPECT_EQ(untouched.size, 77);

    EXPECT_EQ(HMX_FileExist(dir.file("one").c_str(), F_OK), 0);
    EXPECT_NE(HMX_FileExist(dir.file("missing").c_str(), F_OK), 0);
    EXPECT_EQ(HMX_Truncate(dir.file("one").c_str(), 2), 0);
    EXPECT_EQ(slurp(dir.file("one")), "12");
}

TEST(Disk, SizeAndFreeSpaceComeFromTheVolume)
{
    TempDir dir;
    struct statvfs vfs;
    ASSERT_EQ(statvfs(dir.path().c_str(), &vfs), 0);
    int64_t size = HMX_GetDiskSize(dir.path().c_str());
    int64_t freeBytes = HMX_GetFreeDiskSpace(dir.path().c_str());
    EXPECT_EQ(size, (int64_t)vfs.f_blocks * (int64_t)vfs.f_frsize);
    EXPECT_GT(freeBytes, 0);
    EXPECT_LE(freeBytes, size);
    // A file about to be written is measured on its folder's volume.
    EXPECT_EQ(HMX_GetDiskSize(dir.file("not-yet.mp4").c_str()), size);
    EXPECT_EQ(HMX_GetDiskSize("/no/such/volume/here"), -1);
}

TEST(FEdit, PutDeleteAndTrunkUp)
{
    TempDir dir;
    std::string path = dir.file("lines.txt"), temp = dir.file("lines.tmp");
    EXPECT_EQ(HMX_FEdit_Put(path.c_str(), "alpha 1"), 0);
    EXPECT_EQ(HMX_FEdit_Put(path.c_str(), "beta 2"), 0);
    EXPECT_EQ(HMX_FEdit_Put(path.c_str(), "gamma 3"), 0);
    EXPECT_EQ(slurp(path), "alpha 1\nbeta 2\ngamma 3\n");

    EXPECT_EQ(HMX_FEdit_Del(path.c_str(), temp.c_str(), "nothing"), -1);
    EXPECT_EQ(slurp(path), "alpha 1\nbeta 2\ngamma 3\n");
    EXPECT_EQ(HMX_FEdit_Del(path.c_str(), temp.c_str(), "beta"), 0);
    EXPECT_EQ(slurp(path), "alpha 1\ngamma 3\n");

    EXPECT_EQ(HMX_FEdit_TrunkUp(path.c_str(), temp.c_str()), 0);
    EXPECT_EQ(slurp(path), "gamma 3\n");
}

TEST(FEdit, TwoMatchesFailAndKeepTheFile)
{
    TempDir dir;
    std::string path = dir.file("dup.txt"), temp = dir.file("dup.tmp");
    put(path, "key=1\nother\nkey=2\n");
    EXPECT_EQ(HMX_FEdit_Del(path.c_str(), temp.c_str(), "key"), -1);
    EXPECT_EQ(slurp(path), "key=1\nother\nkey=2\n");
    // An empty text matches every line, so a file of two lines fails too.
    EXPECT_EQ(HMX_FEdit_Del(path.c_str(), temp.c_str(), ""), -1);
}

TEST(FEdit, LongTextsAreCutWithoutLineEnd)
{
    TempDir dir;
    std::string path = dir.file("long.txt");
    std::string t126(126, 'a'), t200(200, 'b');
    EXPECT_EQ(HMX_FEdit_Put(path.c_str(), t126.c_str()), 0);
    EXPECT_EQ(HMX_FEdit_Put(path.c_str(), t200.c_str()), 0);
    EXPECT_EQ(slurp(path), t126 + "\n" + std::string(127, 'b'));
}

} // namespace
