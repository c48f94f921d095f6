/* Clocks and conversions between milliseconds and the platform's records. */
#include <string.h>
#include <time.h>

#include "hmx_string.h"

/* Reads the system clocks and converts between millisecond counts and seconds with a fraction. The
   tick functions use the monotonic clock, so they suit measuring intervals but do not tell the
   date; epoch and local time come from the wall clock. */
uint64_t HMX_GetSystemTick(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u;
}

uint64_t HMX_GetSystemTickUS(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (uint64_t)ts.tv_sec * 1000000u + (uint64_t)ts.tv_nsec / 1000u;
}

int64_t HMX_GetEpochTime(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return (int64_t)ts.tv_sec;
}

uint64_t HMX_TIMESPECtoMS(struct timespec ts)
{
    /* Fractions of a millisecond are dropped: 2 s and 345678901 ns give 2345. */
    return (uint64_t)ts.tv_sec * 1000u + (uint64_t)ts.tv_nsec / 1000000u;
}

void HMX_TimeMStoTimeval(uint64_t ms, struct timeval *out)
{
    if (!out)
        return;
    /* 1234 ms become 1 s and 234000 us. */
    out->tv_sec = (time_t)(ms / 1000u);
    out->tv_usec = (suseconds_t)((ms % 1000u) * 1000u);
}

void HMX_TimeMStoTimespec(uint64_t ms, struct timespec *out)
{
    if (!out)
        return;
    out->tv_sec = (time_t)(ms / 1000u);
    out->tv_nsec = (long)((ms % 1000u) * 1000000u);
}

/* The microseconds are subtracted without a borrow, so out->tv_usec may be
 * negative; the millisecond result is still exact. */
int64_t HMX_TimevalDiff(const struct timeval *earlier, const struct timeval *later,
                        struct timeval *out)
{
    if (!earlier || !later)
        return 0;
    /* From 1 s 900000 us to 3 s 100000 us the parts are 2 and -800000, and the result is 2000 -
       800 = 1200 ms. */
    int64_t sec = (int64_t)later->tv_sec - (int64_t)earlier->tv_sec;
    int64_t usec = (int64_t)later->tv_usec - (int64_t)earlier->tv_usec;
    if (out) {
        out->tv_sec = (time_t)sec;
        out->tv_usec = (suseconds_t)usec;
    }
    return sec * 1000 + usec / 1000;
}

struct timespec HMX_TimespecAdd(struct timespec a, struct timespec b)
{
    struct timespec sum;
    sum.tv_sec = a.tv_sec + b.tv_sec;
    sum.tv_nsec = a.tv_nsec + b.tv_nsec;
    /* With both nanosecond parts below one second, one carry is enough: 1.7 s + 2.6 s gives 3 s
       and 1300000000 ns, then 4 s and 300000000 ns. */
    if (sum.tv_nsec >= 1000000000L) {
        sum.tv_nsec -= 1000000000L;
        sum.tv_sec += 1;
    }
    return sum;
}

int HMX_GetlocalTime(struct tm *out)
{
    time_t now = time(NULL);
    struct tm local;
    localtime_r(&now, &local);
    if (out)
        memcpy(out, &local, sizeof(local));
    return 0;
}
