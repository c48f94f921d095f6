#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "hmx_trace.h"

namespace {

std::vector<std::string> g_lines;
void collect(const char *line)
{
    g_lines.emplace_back(line);
}

class TraceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_lines.clear();
        HMX_TraceSetCB(collect, 0);
    }
    void TearDown() override
    {
        HMX_TraceSet("");
        HMX_TraceSetCB(nullptr, 1);
        HMX_TraceDeinit();
    }
    // The filter announcement goes to stdout; keep it out of the test output.
    static void setFilter(const char *list)
    {
        testing::internal::CaptureStdout();
        HMX_TraceSet(list);
        fflush(stdout);
        testing::internal::GetCapturedStdout();
    }
};

struct FilterCase {
    const char *name;
    const char *filter;
    const char *module;
    int level;
    bool printed;
};

TEST_F(TraceTest, FilterDecidesByModuleAndLevel)
{
    const FilterCase cases[] = {
        {"no filter drops errors", nullptr, "hmxfile", 1, false},
        {"level within", "hmxfile:3", "hmxfile", 3, true},
        {"error within", "hmxfile:3", "hmxfile", 1, true},
        {"level above", "hmxfile:3", "hmxfile", 4, false},
        {"other module", "hmxfile:3", "hmxqueue", 1, false},
        {"star takes errors", "*:1", "anything", 1, true},
        {"star drops info", "*:1", "anything", 2, false},
        {"first match decides", "hmxqueue:4,*:1", "hmxqueue", 4, true},
        {"rest by star", "hmxqueue:4,*:1", "hmxfile", 2, false},
        {"star before module", "*:1,hmxqueue:4", "hmxqueue", 4, false},
        {"level zero never", "*:4", "hmxfile", 0, false},
        {"null module is none", "none:2", nullptr, 2, true},
        {"zero level becomes one", "a:0", "a", 1, true},
        {"zero level becomes one, not two", "a:0", "a", 2, false},
        {"text level becomes one", "b:x", "b", 1, true},
        {"piece without colon ends list", "a:2,junk,b:3", "b", 1, false},
        {"entries before junk stay", "a:2,junk,b:3", "a", 2, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setFilter(c.filter ? c.filter : "");
        g_lines.clear();
        HMX_Trace(c.module, c.level, "file.c", 12, "fn", "message %d\n", 5);
        EXPECT_EQ(g_lines.size(), c.printed ? 1u : 0u);
    }
}

TEST_F(TraceTest, LongModuleNamesKeepTwentyNineCharacters)
{
    std::string name(40, 'm');
    setFilter((name + ":2").c_str());
    HMX_Trace(name.substr(0, 29).c_str(), 2, "f.c", 1, "fn", "x\n");
    HMX_Trace(name.c_str(), 2, "f.c", 1, "fn", "x\n");
    EXPECT_EQ(g_lines.size(), 1u);
}

TEST_F(TraceTest, OnlyTwentyEntriesAreKept)
{
    std::string list;
    for (int i = 0; i < 21; i++)
        list += "m" + std::to_string(i) + ":1,";
    setFilter(list.c_str());
    HMX_Trace("m19", 1, "f.c", 1, "fn", "x\n");
    HMX_Trace("m20", 1, "f.c", 1, "fn", "x\n");
    EXPECT_EQ(g_lines.size(), 1u);
}

TEST_F(TraceTest, LineHasThePrefixAndTheMessage)
{
    setFilter("hmxfile:4");
    HMX_Trace("hmxfile", 3, "hmx_file.c", 42, "HMX_FileOpen", "file(%s) open\n", "a.mp4");
    ASSERT_EQ(g_lines.size(), 1u);
    const std::string &line = g_lines[0];
    // "%011llu %s:[%s] %s:%d (%s) : "
    ASSERT_GT(line.size(), 12u);
    for (int i = 0; i < 11; i++)
        EXPECT_TRUE(isdigit((unsigned char)line[i])) << line;
    EXPECT_EQ(line.substr(11), " DEBUG:[hmxfile] hmx_file.c:42 (HMX_FileOpen) : file(a.mp4) open\n");
}

TEST_F(TraceTest, LinesAreCutAtTheBufferSize)
{
    setFilter("*:4");
    std::string big(10000, 'z');
    HMX_Trace("x", 2, "f.c", 1, "fn", "%s", big.c_str());
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0].size(), (size_t)HMX_TRACE_LINE_SIZE - 1);
}

TEST_F(TraceTest, ErrorLinesAreRedOnStandardOutput)
{
    setFilter("*:4");
    HMX_TraceSetCB(nullptr, 1);
    testing::internal::CaptureStdout();
    HMX_Trace("m", 1, "f.c", 1, "fn", "bad\n");
    HMX_Trace("m", 2, "f.c", 1, "fn", "fine\n");
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    size_t red = out.find("\33[31m");
    ASSERT_EQ(red, 0u) << out;
    size_t reset = out.find("bad\n\33[0m");
    ASSERT_NE(reset, std::string::npos) << out;
    std::string second = out.substr(reset + 9);
    EXPECT_EQ(second.find("\33["), std::string::npos);
    EXPECT_NE(second.find("INFO :[m]"), std::string::npos);
}

TEST_F(TraceTest, TraceSetAnnouncesTheList)
{
    testing::internal::CaptureStdout();
    HMX_TraceSet("hmxfile:3");
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(":197 (HMX_TraceSet) : hmxfile:3\n"), std::string::npos) << out;
}

TEST_F(TraceTest, TraceFileReceivesTheLines)
{
    TempDir dir;
    std::string path = dir.file("trace.txt");
    {
        std::ofstream old(path);
        old << "old content that must go\n";
    }
    ASSERT_EQ(HMX_TraceInit(path.c_str()), 0);
    setFilter("*:2");
    HMX_Trace("m", 2, "f.c", 7, "fn", "to file\n");
    HMX_TraceDeinit();
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    EXPECT_EQ(text.find("old content"), std::string::npos);
    EXPECT_NE(text.find("f.c:7 (fn) : to file\n"), std::string::npos);
}

TEST_F(TraceTest, TraceFileThatCannotOpenIsReported)
{
    testing::internal::CaptureStdout();
    EXPECT_NE(HMX_TraceInit("/nonexistent-folder/trace.txt"), 0);
    fflush(stdout);
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "/nonexistent-folder/trace.txt trace file open failed\n"),
              std::string::npos);
    HMX_TraceDeinit(); // nothing open: nothing happens
}

TEST_F(TraceTest, BuffersRotateEveryTenLines)
{
    char *first = HMX_TraceGetBuf();
    for (int i = 0; i < 9; i++)
        EXPECT_NE(HMX_TraceGetBuf(), first);
    EXPECT_EQ(HMX_TraceGetBuf(), first);
}

TEST(Hexdump, PrintsSixteenBytesPerLine)
{
    unsigned char data[20];
    for (int i = 0; i < 20; i++)
        data[i] = (unsigned char)('A' + i);
    data[1] = 0x01;
    testing::internal::CaptureStdout();
    HMX_Hexdump(data, sizeof(data), "label", 3);
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    std::istringstream lines(out);
    std::string header, l1, l2, extra;
    std::getline(lines, header);
    std::getline(lines, l1);
    std::getline(lines, l2);
    EXPECT_FALSE(std::getline(lines, extra));
    EXPECT_EQ(header, "label:3 Hex Dump:");
    EXPECT_EQ(l1.substr(0, 11), "000: 41 01 ");
    EXPECT_EQ(l1.substr(5 + 48, 2 + 16), "  A.CDEFGHIJKLMNOP");
    EXPECT_EQ(l2, "016: 51 52 53 54 " + std::string(36, ' ') + "  QRST");
}

TEST(GetEnv, ReadsTheEnvironment)
{
    setenv("HMX_TEST_VALUE", "abc", 1);
    EXPECT_STREQ(HMX_GetEnv("HMX_TEST_VALUE"), "abc");
    EXPECT_EQ(HMX_GetEnv("HMX_TEST_VALUE_MISSING"), nullptr);
}

} // namespace
