/* Operating-system helpers: starting a program and waiting for it, finding
 * and ending a process by name, finding a program on the search path,
 * installing and restoring signal handlers, per-thread CPU usage of a
 * process, and the placeholders of CPU, memory and timer statistics.
 * No shell is ever run: processes are found in /proc, programs on PATH,
 * and a program is started with posix_spawnp and an argument list. */
#ifndef HMXUTIL_PROCESS_H
#define HMXUTIL_PROCESS_H

#include <sys/types.h>

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

/* Processes. */

/* Starts program (searched on PATH unless it holds a "/") with the one
 * argument, or none for NULL, in the current environment. With wait, waits
 * for it and stores its exit code in *exitCode (128 + the signal number when
 * a signal ended it, -1 when waiting failed). The process id goes to *pid.
 * Both out-parameters may be NULL. 1 when started, else 0. */
HMX_API int HMXUtil_ProcessRun(const char *program, const char *argument, int wait, pid_t *pid,
                               int *exitCode);
/* Sends SIGTERM, retrying every 100 ms up to 10 times. With a name the
 * process is looked up and only one of the caller's own user is signalled;
 * without, pid is signalled. 1 when it is gone or was signalled, else 0. */
HMX_API int HMXUtil_ProcessKill(const char *name, pid_t pid);
/* The id of a running process of that name (any user; the newest id when
 * several run, as pidof lists first), 0 when none. A name with a "/" is
 * compared with the program path, any other with its file name. */
HMX_API pid_t HMXUtil_ProcessPID(const char *name);
/* 1 when name is an executable file on PATH (or, holding a "/", is one). */
HMX_API int HMXUtil_ProcessWhich(const char *name);

/* Signals: every number from 1 to the platform's last signal. */

typedef void (*HMXSignalHandler)(int signalNumber);

/* Installs handler (empty mask, no flags) and keeps the action it replaces.
 * 0, or -1 for a number outside the table or a refused action. */
HMX_API int HMXUtil_RegSigHandler(int signalNumber, HMXSignalHandler handler);
/* Puts back the action kept by the last registration: 0, or -1. */
HMX_API int HMXUtil_UnRegSigHandler(int signalNumber);
/* A handler that does nothing. */
HMX_API void HMXUtil_Signal_Func(int signalNumber);

/* Usage statistics. */

#define HMX_USAGE_CPU_SLOTS 9    /* eight cores and the total */
#define HMX_USAGE_THREAD_MAX 128 /* threads watched and reported per process */
#define HMX_USAGE_NAME_SIZE 32

typedef struct HMXUsageCpu HMXUsageCpu;
typedef struct HMXUsageTask HMXUsageTask;

typedef struct HMXUsageThread {
    char name[HMX_USAGE_NAME_SIZE];
    /* percent of all processors' time since the previous call */
    float user;
    float system;
    float total;
} HMXUsageThread;

typedef struct HMXUsageTaskResult {
    int count;
    HMXUsageThread thread[HMX_USAGE_THREAD_MAX];
} HMXUsageTaskResult;

/* NULL when no processor is listed in /proc/stat. */
HMX_API HMXUsageCpu *HMXUTIL_UsageCpuOpen(void);
/* Placeholders: they measure nothing, leave result alone and return 1. */
HMX_API int HMXUTIL_UsageCpuGet(HMXUsageCpu *cpu, void *result);
HMX_API int HMXUTIL_UsageCpuGetMulti(HMXUsageCpu *cpu, void *result);
HMX_API void HMXUTIL_UsageCpuClose(HMXUsageCpu *cpu);

/* Watches the threads of the running process of that name; NULL when none
 * runs. */
HMX_API HMXUsageTask *HMXUTIL_UsageTaskOpen(const char *name);
/* Each thread's share since the previous call (none on the first call, or
 * after a thread started or ended, which resets the watch): 1, or 0 for a
 * missing argument, a reset or a process that is gone. */
HMX_API int HMXUTIL_UsageTaskGet(HMXUsageTask *task, HMXUsageTaskResult *result);
HMX_API void HMXUTIL_UsageTaskClose(HMXUsageTask *task);

/* Placeholders of memory statistics. */
HMX_API int HMXUTIL_UsageMemOpen(void);
HMX_API int HMXUTIL_UsageMemAdd(void);
HMX_API int HMXUTIL_UsageMemPrint(void);
HMX_API void HMXUTIL_UsageMemClose(void);

/* Placeholders: no timer exists; both return 0. */
HMX_API int HMXUtil_TimerNew(void);
HMX_API int HMXUtil_TimerFree(void);

HMX_EXTERN_C_END

#endif
