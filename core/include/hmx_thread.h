/* Mutexes with a time-out, threads and sleeping. */
#ifndef HMX_THREAD_H
#define HMX_THREAD_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

typedef struct HMXMutex HMXMutex;
typedef struct HMXThread HMXThread;
typedef void *(*HMXThreadRoutine)(void *argument);

HMX_API HMXMutex *HMX_MutexCreate(void);
/* timeout in ms, HMX_WAIT_FOREVER for none; 0 when held, else non-zero. */
HMX_API int HMX_MutexLock(HMXMutex *mutex, uint32_t timeout);
HMX_API int HMX_MutexUnLock(HMXMutex *mutex);
HMX_API int HMX_MutexDestroy(HMXMutex *mutex);

HMX_API HMXThread *HMX_ThreadCreate(const char *name, int option, uint32_t stackSize,
                                    HMXThreadRoutine routine, void *argument);
HMX_API void HMX_ThreadExit(int code);
/* Waits for the thread's routine to return, then frees the handle. */
HMX_API int HMX_ThreadDelete(HMXThread *thread, void *unused);
HMX_API int HMX_ThreadDetach(HMXThread *thread);
HMX_API int HMX_ThreadSetStatus(HMXThread *thread, int status);
HMX_API int HMX_ThreadGetStatus(HMXThread *thread);
HMX_API int HMX_ThreadDetachSelf(void);
HMX_API int HMX_ThreadGetCurrentID(void);
HMX_API int HMX_ThreadSleep(uint32_t milliseconds);
HMX_API int HMX_ThreadUSleep(uint32_t microseconds);

HMX_EXTERN_C_END

#endif
