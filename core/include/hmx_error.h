/* Result codes, their texts, and library start and stop. */
#ifndef HMX_ERROR_H
#define HMX_ERROR_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

/* Library failures are 0x80000000 + n: negative as signed values. Test a
 * result by its sign, never against one code. */
#define HMX_OK 0
#define HMX_ERR_FAIL ((int32_t)0x80000000)
#define HMX_ERR_NOMEM ((int32_t)0x80000001)
#define HMX_ERR_THREAD ((int32_t)0x80000002)
#define HMX_ERR_DISKFULL ((int32_t)0x80000005)
#define HMX_ERR_NOTSUPPORTED ((int32_t)0x80000006)
#define HMX_ERR_OPEN ((int32_t)0x80000010)
#define HMX_ERR_CREATE ((int32_t)0x80000011)
#define HMX_ERR_READ ((int32_t)0x80000012)
#define HMX_ERR_WRITE ((int32_t)0x80000013)
#define HMX_ERR_SEEK ((int32_t)0x80000014)
#define HMX_ERR_FORMAT ((int32_t)0x80000019)
#define HMX_ERR_STREAM ((int32_t)0x8000001A)
#define HMX_ERR_NOBUF ((int32_t)0x80000050)
#define HMX_ERR_BUFSIZE ((int32_t)0x80000051)
#define HMX_ERR_OVERFLOW ((int32_t)0x80000052)
#define HMX_ERR_EOD ((int32_t)0x80000054)

/* The core's own calls: a missing handle or argument, and other failures. */
#define HMX_ERR_INVAL (-22)
#define HMX_ERR_GENERIC (-1)

#define HMX_FAILED(r) ((int32_t)(r) < 0)

typedef void (*HMXSystemCallback)(int arg1, int arg2);

/* The static text of a code; "FAIL" for every code without one. */
HMX_API const char *HMX_GetErrorStr(int32_t code);
/* The calling thread's errno and the system's text for it. */
HMX_API int HMX_GetLastError(void);
HMX_API const char *HMX_GetLastErrorStr(void);

HMX_API int32_t HMX_SystemInit(HMXSystemCallback callback);
HMX_API int32_t HMX_SystemUnInit(HMXSystemCallback callback);

/* The build date of the libraries, "YYYY-MM-DD HH:MM:SS"-like text. */
HMX_API const char *core_build_date(void);

HMX_EXTERN_C_END

#endif
