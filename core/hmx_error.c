/* Result codes and their texts, library start and stop. */
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "hmx_error.h"
#include "hmx_string.h"

/* Turns result codes into fixed texts by searching a small table, gives access to the C library's
   errno, and runs the start and stop hooks. Starting also seeds rand for the whole process. */
typedef struct {
    int32_t code;
    const char *text;
} ErrorText;

static const ErrorText kErrorTexts[] = {
    {HMX_OK, "OK"},
    {HMX_ERR_FAIL, "FAIL"},
    {HMX_ERR_NOMEM, "Out of memory"},
    {HMX_ERR_THREAD, "Thread creation failed"},
    {HMX_ERR_DISKFULL, "Disk is full"},
    {HMX_ERR_NOTSUPPORTED, "Not supported"},
    {HMX_ERR_OPEN, "No such file or opening failed"},
    {HMX_ERR_CREATE, "File creation failed"},
    {HMX_ERR_READ, "File read failed"},
    {HMX_ERR_WRITE, "File write failed"},
    {HMX_ERR_SEEK, "File seek failed"},
    {HMX_ERR_FORMAT, "Not supported format of file"},
    {HMX_ERR_STREAM, "Stream error"},
    {HMX_ERR_NOBUF, "No buffer"},
    {HMX_ERR_BUFSIZE, "Invalid buffer size"},
    {HMX_ERR_OVERFLOW, "Buffer overflow"},
    {HMX_ERR_EOD, "End of data (file, stream)"},
};

const char *HMX_GetErrorStr(int32_t code)
{
    for (size_t i = 0; i < sizeof(kErrorTexts) / sizeof(kErrorTexts[0]); i++) {
        if (kErrorTexts[i].code == code)
            return kErrorTexts[i].text;
    }
    /* An unlisted code gets the same text as HMX_ERR_FAIL, so callers never receive NULL but
       cannot tell the two apart by text. */
    return "FAIL";
}

int HMX_GetLastError(void)
{
    /* errno belongs to the calling thread and later library calls may change it, so ask right
       after the failure. */
    return errno;
}

const char *HMX_GetLastErrorStr(void)
{
    return strerror(errno);
}

int32_t HMX_SystemInit(HMXSystemCallback callback)
{
    struct tm now;
    HMX_GetlocalTime(&now);
    srand((unsigned int)time(NULL));
    if (callback)
        callback(0, 0);
    return HMX_OK;
}

int32_t HMX_SystemUnInit(HMXSystemCallback callback)
{
    if (callback)
        callback(0, 0);
    return HMX_OK;
}

/* The MP4 writer records this in its build-information box. */
const char *core_build_date(void)
{
    /* Fixed when this source is compiled; rebuilding other sources alone does not change it. */
    return __DATE__ " " __TIME__;
}
