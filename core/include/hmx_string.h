/* Small stateless string helpers, the clocks and time conversions. */
#ifndef HMX_STRING_H
#define HMX_STRING_H

#include <sys/time.h>
#include <time.h>

#include "hmx_types.h"

/* Opens an extern "C" block when compiled as C++, so that both languages link to the same plain
   names; HMX_EXTERN_C_END has to close it below the last declaration. */
HMX_EXTERN_C_BEGIN

HMX_API char *HMX_strrstr(const char *string, const char *text);
/* The attribute has the compiler check the arguments from the fourth on against the format, which
   is the third, as it does for printf. */
HMX_API int HMX_snprintf(char *buffer, size_t size, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
/* Four characters, least significant byte first; NULL buffer: a static one. */
HMX_API char *HMX_FourCC_String(uint32_t code, char *buffer);
HMX_API char *HMX_strtrim(const char *string, const char *startText, const char *endText,
                          char *buffer, size_t bufferSize);
HMX_API void *HMX_char2Wchar(const char *source);
HMX_API char *HMX_Wchar2char(const void *source);
HMX_API const void *HMX_Wchar2charcopy(void *unused, const void *source);

/* The tests subtract two ticks and compare the result with time-outs in milliseconds, so its unit
   has to stay the millisecond. */
HMX_API uint64_t HMX_GetSystemTick(void);
HMX_API uint64_t HMX_GetSystemTickUS(void);
HMX_API int64_t HMX_GetEpochTime(void);

HMX_API uint64_t HMX_TIMESPECtoMS(struct timespec ts);
HMX_API void HMX_TimeMStoTimeval(uint64_t ms, struct timeval *out);
HMX_API void HMX_TimeMStoTimespec(uint64_t ms, struct timespec *out);
HMX_API int64_t HMX_TimevalDiff(const struct timeval *earlier, const struct timeval *later,
                                struct timeval *out);
HMX_API struct timespec HMX_TimespecAdd(struct timespec a, struct timespec b);
HMX_API int HMX_GetlocalTime(struct tm *out);

HMX_EXTERN_C_END

#endif
