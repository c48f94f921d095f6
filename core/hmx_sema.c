/* Semaphores and events over POSIX semaphores: this platform has no Mach
 * semaphores. Waits with a time-out run on the monotonic clock. */
#define _GNU_SOURCE
#include <errno.h>
#include <semaphore.h>

#include "hmx_core_priv.h"
#include "hmx_error.h"
#include "hmx_mem.h"
#include "hmx_sema.h"
#include "hmx_trace.h"

#define HMX_TRACE_MODULE "hmxsema"
#define EVENT_MODULE "hmxevent"

struct HMXSema {
    sem_t sem;
    uint32_t initial;
};

HMXSema *HMX_SemaCreate(const char *name, uint32_t count)
{
    HMXSema *s = HMX_MALLOC(sizeof(HMXSema));
    if (!s) {
        HMX_TRACE_E("sem_t malloc failed size(%d)\n", (int)sizeof(HMXSema));
        return NULL;
    }
    if (sem_init(&s->sem, 0, count) != 0) {
        HMX_TRACE_E("semaphore_create failed. err(%d)\n", errno);
        HMX_FREE(s);
        return NULL;
    }
    s->initial = count;
    HMX_TRACE_T("new semaphore (%x)\n", (unsigned)(uintptr_t)s);
    return s;
}

int HMX_SemaDestroy(HMXSema *sema)
{
    if (!sema) {
        HMX_TRACE_E("invalid sema\n");
        return HMX_ERR_INVAL;
    }
    sem_destroy(&sema->sem);
    HMX_FREE(sema);
    return 0;
}

static int wait_until(sem_t *sem, uint32_t timeout)
{
#ifdef HMX_UNDER_TSAN
    struct timespec deadline = hmx_deadline(CLOCK_REALTIME, timeout);
    return sem_timedwait(sem, &deadline);
#else
    struct timespec deadline = hmx_deadline(CLOCK_MONOTONIC, timeout);
    return sem_clockwait(sem, CLOCK_MONOTONIC, &deadline);
#endif
}

int HMX_SemaGet(HMXSema *sema, uint32_t timeout)
{
    if (!sema) {
        HMX_TRACE_E("invalid sema\n");
        return HMX_ERR_INVAL;
    }
    int r;
    do {
        if (timeout == 0)
            r = sem_trywait(&sema->sem);
        else if (timeout >= HMX_WAIT_FOREVER)
            r = sem_wait(&sema->sem);
        else
            r = wait_until(&sema->sem, timeout);
    } while (r != 0 && errno == EINTR);
    return r == 0 ? 0 : errno;
}

int HMX_SemaPut(HMXSema *sema)
{
    if (!sema) {
        HMX_TRACE_E("invalid sema\n");
        return HMX_ERR_INVAL;
    }
    return sem_post(&sema->sem) == 0 ? 0 : errno;
}

int HMX_SemaStatus(HMXSema *sema)
{
    HMX_TRACE_T("Enter\n");
    if (!sema) {
        HMX_TRACE_E("invalid sema\n");
        return HMX_ERR_INVAL;
    }
    return 0;
}

int HMX_SemaReset(HMXSema *sema)
{
    return 0;
}

HMXSema *HMX_EventCreate(const char *name)
{
    HMX_Trace(EVENT_MODULE, HMX_TRACE_TRACE, HMX_SRC_POS, "Enter\n");
    HMXSema *e = HMX_SemaCreate(name, 0);
    HMX_Trace(EVENT_MODULE, HMX_TRACE_TRACE, HMX_SRC_POS, "Leave\n");
    return e;
}

int HMX_EventDestroy(HMXSema *event)
{
    HMX_Trace(EVENT_MODULE, HMX_TRACE_TRACE, HMX_SRC_POS, "Enter\n");
    int r = HMX_SemaDestroy(event);
    HMX_Trace(EVENT_MODULE, HMX_TRACE_TRACE, HMX_SRC_POS, "Leave\n");
    return r;
}

int HMX_EventWait(HMXSema *event, uint32_t timeout)
{
    return HMX_SemaGet(event, timeout);
}

int HMX_EventSend(HMXSema *event)
{
    return HMX_SemaPut(event);
}

int HMX_EventStatus(HMXSema *event)
{
    return HMX_SemaStatus(event);
}
