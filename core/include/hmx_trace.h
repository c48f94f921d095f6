/* Levelled trace: one call names a module, a level and the source position;
 * a module:level filter decides what is printed. With no filter (the state
 * every program runs in) every line is dropped before it is formatted. */
#ifndef HMX_TRACE_H
#define HMX_TRACE_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

#define HMX_TRACE_NONE 0
#define HMX_TRACE_ERROR 1
#define HMX_TRACE_INFO 2
#define HMX_TRACE_DEBUG 3
#define HMX_TRACE_TRACE 4

#define HMX_TRACE_MODULES 20
#define HMX_TRACE_NAME_SIZE 30
#define HMX_TRACE_LINE_SIZE 4096
#define HMX_TRACE_BUFFERS 10

typedef struct HMXTraceModule {
    char name[HMX_TRACE_NAME_SIZE];
    unsigned int level;
} HMXTraceModule;

typedef void (*HMXTraceCallback)(const char *line);

HMX_API void HMX_Trace(const char *module, int level, const char *file, int line,
                       const char *function, const char *format, ...)
    __attribute__((format(printf, 6, 7)));
HMX_API void HMX_TraceSet(const char *list);
HMX_API int HMX_TraceInit(const char *path);
HMX_API void HMX_TraceDeinit(void);
HMX_API void HMX_TraceSetCB(HMXTraceCallback callback, uint8_t toStdout);
HMX_API void HMX_TraceColor(int flag);
HMX_API char *HMX_TraceGetBuf(void);
HMX_API void HMX_Hexdump(const void *data, uint32_t length, const char *label, int number);
HMX_API const char *HMX_GetEnv(const char *name);

/* Source files define HMX_TRACE_MODULE to their constant tag before use. */
#define HMX_TRACE(level, ...) \
    HMX_Trace(HMX_TRACE_MODULE, (level), HMX_SRC_POS, __VA_ARGS__)
#define HMX_TRACE_E(...) HMX_TRACE(HMX_TRACE_ERROR, __VA_ARGS__)
#define HMX_TRACE_I(...) HMX_TRACE(HMX_TRACE_INFO, __VA_ARGS__)
#define HMX_TRACE_D(...) HMX_TRACE(HMX_TRACE_DEBUG, __VA_ARGS__)
#define HMX_TRACE_T(...) HMX_TRACE(HMX_TRACE_TRACE, __VA_ARGS__)

HMX_EXTERN_C_END

#endif
