#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "hmx_error.h"

namespace {

struct CodeText {
    int32_t code;
    const char *text;
};

TEST(ErrorText, EveryCodeHasItsTextAndTheRestReadFail)
{
    const CodeText cases[] = {
        {0, "OK"},
        {(int32_t)0x80000000, "FAIL"},
        {(int32_t)0x80000001, "Out of memory"},
        {(int32_t)0x80000002, "Thread creation failed"},
        {(int32_t)0x80000003, "FAIL"},
        {(int32_t)0x80000005, "Disk is full"},
        {(int32_t)0x80000006, "Not supported"},
        {(int32_t)0x80000010, "No such file or opening failed"},
        {(int32_t)0x80000011, "File creation failed"},
        {(int32_t)0x80000012, "File read failed"},
        {(int32_t)0x80000013, "File write failed"},
        {(int32_t)0x80000014, "File seek failed"},
        {(int32_t)0x80000015, "FAIL"},
        {(int32_t)0x80000019, "Not supported format of file"},
        {(int32_t)0x8000001A, "Stream error"},
        {(int32_t)0x80000050, "No buffer"},
        {(int32_t)0x80000051, "Invalid buffer size"},
        {(int32_t)0x80000052, "Buffer overflow"},
        {(int32_t)0x80000053, "FAIL"},
        {(int32_t)0x80000054, "End of data (file, stream)"},
        {1, "FAIL"},
        {0x7FFFFFFF, "FAIL"},
        {-22, "FAIL"},
        {-1, "FAIL"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_STREQ(HMX_GetErrorStr(c.code), c.text);
    }
}

TEST(ErrorText, LibraryCodesAreNegative)
{
    EXPECT_TRUE(HMX_FAILED(HMX_ERR_FAIL));
    EXPECT_TRUE(HMX_FAILED(HMX_ERR_EOD));
    EXPECT_FALSE(HMX_FAILED(HMX_OK));
}

TEST(ErrorText, LastErrorIsErrno)
{
    errno = ENOENT;
    EXPECT_EQ(HMX_GetLastError(), ENOENT);
    errno = ENOENT;
    EXPECT_STREQ(HMX_GetLastErrorStr(), strerror(ENOENT));
}

int g_calls;
int g_args[2];
void record(int a, int b)
{
    g_calls++;
    g_args[0] = a;
    g_args[1] = b;
}

TEST(SystemInit, CallsTheCallbackWithZeros)
{
    EXPECT_EQ(HMX_SystemInit(nullptr), 0);
    EXPECT_EQ(HMX_SystemUnInit(nullptr), 0);
    g_calls = 0;
    g_args[0] = g_args[1] = 7;
    EXPECT_EQ(HMX_SystemInit(record), 0);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(g_args[0], 0);
    EXPECT_EQ(g_args[1], 0);
    g_args[0] = g_args[1] = 7;
    EXPECT_EQ(HMX_SystemUnInit(record), 0);
    EXPECT_EQ(g_calls, 2);
    EXPECT_EQ(g_args[0] | g_args[1], 0);
}

TEST(BuildDate, IsAShortText)
{
    const char *date = core_build_date();
    ASSERT_NE(date, nullptr);
    EXPECT_GT(strlen(date), 10u);
    EXPECT_LE(strlen(date), 20u);
}

} // namespace
