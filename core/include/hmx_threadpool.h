/* A fixed set of worker threads, each running one job at a time: Run hands a
 * job to an idle worker and gives its number, Stop waits for that worker's
 * job and collects its result. Every job is collected exactly once before its
 * worker runs another. */
#ifndef HMX_THREADPOOL_H
#define HMX_THREADPOOL_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

typedef struct HMXThreadPool HMXThreadPool;
typedef struct HMXPoolWorker HMXPoolWorker;
typedef int (*HMXPoolJob)(void *argument);

/* Workers are named "<name>_rt_<four digits>" from 0000. */
HMX_API HMXThreadPool *HMX_ThreadPool_Create(const char *name, int option, uint32_t stackSize,
                                             int workers);
/* The worker's number, or -1 when none is idle. */
HMX_API int HMX_ThreadPool_Run(HMXThreadPool *pool, HMXPoolJob job, void *argument);
/* 0 with the job's result; -1 for a worker that runs no job. */
HMX_API int HMX_ThreadPool_Stop(HMXThreadPool *pool, int worker, int *result);
/* Lets running jobs end, joins every worker and frees the pool. */
HMX_API int HMX_ThreadPool_Delete(HMXThreadPool *pool);
HMX_API void *HMX_ThreadPool_Routine(void *worker);

HMX_EXTERN_C_END

#endif
