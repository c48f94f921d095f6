#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

#include "hmx_string.h"
#include "hmx_thread.h"

namespace {

TEST(Strrstr, FindsTheLastOccurrence)
{
    const char *s = "xabyab";
    EXPECT_EQ(HMX_strrstr(s, "ab"), s + 4);
    EXPECT_EQ(HMX_strrstr(s, "xab"), s);
    EXPECT_EQ(HMX_strrstr(s, "abc"), nullptr);
    EXPECT_EQ(HMX_strrstr(s, "xabyabz"), nullptr);
    EXPECT_EQ(HMX_strrstr(s, ""), nullptr);
    EXPECT_EQ(HMX_strrstr("", "a"), nullptr);
    EXPECT_EQ(HMX_strrstr(nullptr, "a"), nullptr);
    EXPECT_EQ(HMX_strrstr(s, nullptr), nullptr);
}

TEST(Strtrim, CutsBetweenTheLastMarks)
{
    struct Case {
        const char *string, *start, *end;
        size_t size;
        const char *expect;
    } cases[] = {
        {"/a/b/name.mp4", "/", ".", 16, "name"},
        {"/a/b/name.mp4", "/", ".", 3, "na"},
        {"name.mp4", "/", ".", 16, "name"},
        {"/a/b/name", "/", ".", 16, "name"},
        {"a.b.c", "/", ".", 16, "a.b"},
        {"x--y--z.q", "--", ".", 16, "-z"}, // of a longer start text only one character goes
        {"abc", "/", ".", 1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.string);
        char buf[32];
        ASSERT_EQ(HMX_strtrim(c.string, c.start, c.end, buf, c.size), buf);
        EXPECT_STREQ(buf, c.expect);
    }
    char buf[8];
    EXPECT_EQ(HMX_strtrim(nullptr, "/", ".", buf, sizeof buf), nullptr);
    EXPECT_EQ(HMX_strtrim("a", nullptr, ".", buf, sizeof buf), nullptr);
    EXPECT_EQ(HMX_strtrim("a", "/", ".", nullptr, sizeof buf), nullptr);
}

TEST(Snprintf, CutsAndReportsTheFullLength)
{
    char buf[5];
    EXPECT_EQ(HMX_snprintf(buf, sizeof buf, "%s-%d", "abc", 12), 6);
    EXPECT_STREQ(buf, "abc-");
}

TEST(FourCC, LeastSignificantByteFirst)
{
    char buf[5];
    EXPECT_STREQ(HMX_FourCC_String(0x31637661, buf), "avc1");
    EXPECT_STREQ(HMX_FourCC_String(0x20746d66, nullptr), "fmt ");
    char *shared = HMX_FourCC_String(0x66666964, nullptr);
    EXPECT_STREQ(shared, "diff");
    EXPECT_EQ(HMX_FourCC_String(0x31637661, nullptr), shared);
}

TEST(Clock, TickNeverDecreasesAndSleepPauses)
{
    uint64_t last = HMX_GetSystemTick();
    for (int i = 0; i < 1000; i++) {
        uint64_t now = HMX_GetSystemTick();
        ASSERT_GE(now, last);
        last = now;
    }
    uint64_t us = HMX_GetSystemTickUS();
    uint64_t t0 = HMX_GetSystemTick();
    HMX_ThreadSleep(100);
    uint64_t t1 = HMX_GetSystemTick();
    EXPECT_GE(t1 - t0, 100u);
    EXPECT_LT(t1 - t0, 1000u);
    EXPECT_GE(HMX_GetSystemTickUS() - us, 100000u);
    HMX_ThreadUSleep(2000);
    EXPECT_NEAR((double)HMX_GetEpochTime(), (double)time(nullptr), 2.0);
}

TEST(TimeConversion, MillisecondsAndRecords)
{
    struct timespec ts = {3, 456789012};
    EXPECT_EQ(HMX_TIMESPECtoMS(ts), 3456u);

    struct timeval tv;
    HMX_TimeMStoTimeval(12345, &tv);
    EXPECT_EQ(tv.tv_sec, 12);
    EXPECT_EQ(tv.tv_usec, 345000);
    HMX_TimeMStoTimespec(12345, &ts);
    EXPECT_EQ(ts.tv_sec, 12);
    EXPECT_EQ(ts.tv_nsec, 345000000);

    struct timespec sum = HMX_TimespecAdd({1, 600000000}, {2, 500000000});
    EXPECT_EQ(sum.tv_sec, 4);
    EXPECT_EQ(sum.tv_nsec, 100000000);
    sum = HMX_TimespecAdd({1, 1}, {2, 2});
    EXPECT_EQ(sum.tv_sec, 3);
    EXPECT_EQ(sum.tv_nsec, 3);

    struct timeval a = {10, 900000}, b = {11, 100000}, out;
    EXPECT_EQ(HMX_TimevalDiff(&a, &b, &out), 200);
    EXPECT_EQ(out.tv_sec, 1);
    EXPECT_EQ(out.tv_usec, -800000);
    struct timeval c = {5, 1500}, d = {5, 2400};
    EXPECT_EQ(HMX_TimevalDiff(&c, &d, &out), 0); // 900 us rounds toward zero
}

TEST(LocalTime, MatchesThePlatform)
{
    struct tm ours;
    memset(&ours, 0, sizeof ours);
    EXPECT_EQ(HMX_GetlocalTime(&ours), 0);
    time_t now = time(nullptr);
    struct tm theirs;
    localtime_r(&now, &theirs);
    EXPECT_EQ(ours.tm_year, theirs.tm_year);
    EXPECT_EQ(ours.tm_yday, theirs.tm_yday);
}

TEST(WideText, PassesThrough)
{
    int x = 0;
    EXPECT_EQ(HMX_Wchar2charcopy(nullptr, &x), &x);
    EXPECT_NE(HMX_char2Wchar("a"), nullptr);
    EXPECT_NE(HMX_Wchar2char(&x), nullptr);
}

} // namespace
