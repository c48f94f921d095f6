/* Mutexes, threads and sleeping over POSIX threads. */
#define _GNU_SOURCE
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <pthread.h>
#include <string.h>
#include <time.h>

#include "hmx_core_priv.h"
#include "hmx_error.h"
#include "hmx_mem.h"
#include "hmx_thread.h"
#include "hmx_trace.h"

/* Wraps POSIX mutexes and threads in heap-allocated handles that the caller gives back through the
   destroy and delete calls. A timed lock turns its timeout into an absolute deadline first. A
   thread handle carries the routine and its argument into the new thread, so it has to live until
   that thread has been joined. Status and detach calls have no effect and return 0. */
#define HMX_TRACE_MODULE "hmxthread"
#define MUTEX_MODULE "hmxmutex"

struct HMXThread {
    pthread_t thread;
    HMXThreadRoutine routine;
    void *argument;
    int started;
};

HMXMutex *HMX_MutexCreate(void)
{
    HMXMutex *m = HMX_MALLOC(sizeof(HMXMutex));
    if (!m) {
        HMX_Trace(MUTEX_MODULE, HMX_TRACE_ERROR, HMX_SRC_POS, "Out of memory\n");
        return NULL;
    }
    if (pthread_mutex_init(&m->mutex, NULL) != 0) {
        HMX_Trace(MUTEX_MODULE, HMX_TRACE_ERROR, HMX_SRC_POS, "mutex init failed\n");
        HMX_FREE(m);
        return NULL;
    }
    return m;
}

/* Turns a timeout in milliseconds into an absolute time on the given clock. The clock must be the
   one the waiting call measures against, or the wait has the wrong length. */
struct timespec hmx_deadline(clockid_t clock, uint32_t timeout)
{
    struct timespec deadline;
    clock_gettime(clock, &deadline);
    deadline.tv_sec += timeout / 1000u;
    deadline.tv_nsec += (long)(timeout % 1000u) * 1000000L;
    /* Both parts are below one second, so a single carry is enough. A clock at 5.6 s and a timeout
       of 2700 give 7 s and 1300000000 ns, which becomes 8 s and 300000000 ns. */
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_nsec -= 1000000000L;
        deadline.tv_sec += 1;
    }
    return deadline;
}

/* The platform's own timed lock on the monotonic clock, so a change of the
 * wall clock neither stretches nor cuts the wait. */
int HMX_MutexLock(HMXMutex *mutex, uint32_t timeout)
{
    if (!mutex)
        return -1;
    int r;
    if (timeout >= HMX_WAIT_FOREVER) {
        r = pthread_mutex_lock(&mutex->mutex);
    } else if (timeout == 0) {
        r = pthread_mutex_trylock(&mutex->mutex);
    } else {
#ifdef HMX_UNDER_TSAN
        /* pthread_mutex_timedlock measures against the realtime clock, so the deadline is taken
           from that clock here. */
        struct timespec deadline = hmx_deadline(CLOCK_REALTIME, timeout);
        r = pthread_mutex_timedlock(&mutex->mutex, &deadline);
#else
        struct timespec deadline = hmx_deadline(CLOCK_MONOTONIC, timeout);
        r = pthread_mutex_clocklock(&mutex->mutex, CLOCK_MONOTONIC, &deadline);
#endif
    }
    /* A mutex found busy with timeout 0 and an expired wait also come through here and are traced
       as errors. The caller gets the positive error number; -1 stands for a null handle. */
    if (r != 0)
        HMX_Trace(MUTEX_MODULE, HMX_TRACE_ERROR, HMX_SRC_POS, "mutex lock ret=%d (%s)\n", r,
                  strerror(r));
    return r;
}

int HMX_MutexUnLock(HMXMutex *mutex)
{
    if (!mutex)
        return -1;
    return pthread_mutex_unlock(&mutex->mutex);
}

int HMX_MutexDestroy(HMXMutex *mutex)
{
    if (!mutex)
        return -1;
    /* POSIX requires the mutex to be unlocked at this point, with no thread waiting for it. */
    pthread_mutex_destroy(&mutex->mutex);
    HMX_FREE(mutex);
    return 0;
}

static void *thread_main(void *handle)
{
    HMXThread *t = handle;
    return t->routine(t->argument);
}

HMXThread *HMX_ThreadCreate(const char *name, int option, uint32_t stackSize,
                            HMXThreadRoutine routine, void *argument)
{
    if (!routine)
        return NULL;
    HMXThread *t = HMX_MALLOC(sizeof(HMXThread));
    if (!t) {
        HMX_TRACE_E("memory alloc failed size(%d)\n", 32);
        return NULL;
    }
    /* Filled in before pthread_create, because the new thread may read them before that call
       returns. */
    t->routine = routine;
    t->argument = argument;

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    /* pthread_attr_setstacksize rejects sizes below the minimum, so smaller requests are raised to
       it. Size 0 keeps the platform's default. */
    if (stackSize > 0)
        pthread_attr_setstacksize(&attr, stackSize < PTHREAD_STACK_MIN ? PTHREAD_STACK_MIN
                                                                       : stackSize);
    int r = pthread_create(&t->thread, &attr, thread_main, t);
    pthread_attr_destroy(&attr);
    if (r != 0) {
        HMX_TRACE_E("thread create failed (%s)\n", strerror(r));
        HMX_FREE(t);
        return NULL;
    }
    t->started = 1;
    if (name) {
        /* Linux takes thread names of at most 15 characters plus the terminator and refuses longer
           ones, so the name is cut to fit. */
        char label[16];
        snprintf(label, sizeof(label), "%s", name);
        pthread_setname_np(t->thread, label);
    }
    HMX_TRACE_D("created thread success (%x)\n", (unsigned)(uintptr_t)t);
    return t;
}

void HMX_ThreadExit(int code)
{
    /* Only traces; the thread goes on running and ends when its routine returns. */
    HMX_TRACE_D("code(%d)\n", code);
}

/* Joins first: the owner frees what the routine uses right after this. */
int HMX_ThreadDelete(HMXThread *thread, void *unused)
{
    if (!thread)
        return HMX_ERR_INVAL;
    if (thread->started) {
        /* A thread cannot join itself. Detaching lets the system reclaim it once its routine has
           returned. */
        if (pthread_equal(thread->thread, pthread_self()))
            pthread_detach(thread->thread);
        else
            pthread_join(thread->thread, NULL);
    }
    HMX_TRACE_T("handle(%x) freed\n", (unsigned)(uintptr_t)thread);
    HMX_FREE(thread);
    return 0;
}

int HMX_ThreadDetach(HMXThread *thread)
{
    return 0;
}

int HMX_ThreadSetStatus(HMXThread *thread, int status)
{
    return 0;
}

int HMX_ThreadGetStatus(HMXThread *thread)
{
    return 0;
}

int HMX_ThreadDetachSelf(void)
{
    return 0;
}

int HMX_ThreadGetCurrentID(void)
{
    return 0;
}

static void sleep_for(struct timespec ts)
{
    /* nanosleep stores the time left back into ts when a signal interrupts it, so the loop sleeps
       only the remainder. */
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

int HMX_ThreadSleep(uint32_t milliseconds)
{
    sleep_for((struct timespec){milliseconds / 1000u, (long)(milliseconds % 1000u) * 1000000L});
    return 0;
}

int HMX_ThreadUSleep(uint32_t microseconds)
{
    sleep_for((struct timespec){microseconds / 1000000u, (long)(microseconds % 1000000u) * 1000L});
    return 0;
}
