/* Semaphores and events with first-in, first-out wake-up. A POSIX semaphore
 * mostly wakes its waiters in arrival order, but a thread that arrives
 * after a post and before the woken waiter runs takes the unit. Here a put
 * hands its unit to the longest waiter itself, under the lock, so nobody
 * arriving later can take it; only when nobody waits is the unit counted.
 * Waits with a time-out run on the monotonic clock. */
#define _GNU_SOURCE
#include <errno.h>
#include <limits.h>
#include <semaphore.h>

#include "hmx_core_priv.h"
#include "hmx_error.h"
#include "hmx_mem.h"
#include "hmx_sema.h"
#include "hmx_trace.h"

#define HMX_TRACE_MODULE "hmxsema"
#define EVENT_MODULE "hmxevent"

/* One thread inside HMX_SemaGet, on that thread's stack. It sleeps on its own
 * kernel semaphore, which only the put that chose it posts. The put posts
 * after releasing the lock, so the woken waiter does not stall on it; a
 * kernel semaphore may be destroyed as soon as the wait it ended returns,
 * which a condition variable signalled outside its lock may not. */
typedef struct SemaWaiter {
    struct SemaWaiter *next;
    sem_t wake;
    int granted; /* a put handed this waiter its unit and posts wake */
} SemaWaiter;

struct HMXSema {
    pthread_mutex_t lock;
    SemaWaiter *first; /* waiters in arrival order */
    SemaWaiter *last;
    uint32_t count; /* units nobody waits for; above 0 only with no waiters */
    uint32_t initial;
};

HMXSema *HMX_SemaCreate(const char *name, uint32_t count)
{
    HMXSema *s = HMX_MALLOC(sizeof(HMXSema));
    if (!s) {
        HMX_TRACE_E("sem_t malloc failed size(%d)\n", (int)sizeof(HMXSema));
        return NULL;
    }
    int err = count > SEM_VALUE_MAX ? EINVAL : pthread_mutex_init(&s->lock, NULL);
    if (err != 0) {
        HMX_TRACE_E("semaphore_create failed. err(%d)\n", err);
        HMX_FREE(s);
        return NULL;
    }
    s->count = count;
    s->initial = count;
    HMX_TRACE_T("new semaphore (%x)\n", (unsigned)(uintptr_t)s);
    return s;
}

/* A handle must outlive its waiters. Destroy does not wait for a thread
 * still inside HMX_SemaGet, as a kernel semaphore's does not. */
int HMX_SemaDestroy(HMXSema *sema)
{
    if (!sema) {
        HMX_TRACE_E("invalid sema\n");
        return HMX_ERR_INVAL;
    }
    pthread_mutex_destroy(&sema->lock);
    HMX_FREE(sema);
    return 0;
}

static void enqueue(HMXSema *s, SemaWaiter *w)
{
    if (s->last)
        s->last->next = w;
    else
        s->first = w;
    s->last = w;
}

/* Takes out a waiter that gave up; a granted one was taken out by the put. */
static void leave_queue(HMXSema *s, SemaWaiter *w)
{
    SemaWaiter *before = NULL;
    for (SemaWaiter *p = s->first; p && p != w; p = p->next)
        before = p;
    if (before)
        before->next = w->next;
    else
        s->first = w->next;
    if (s->last == w)
        s->last = before;
}

/* 0 once wake was posted, ETIMEDOUT when the time-out passed first. A
 * signal does not move the deadline. */
static int sleep_on(sem_t *wake, uint32_t timeout)
{
#ifdef HMX_UNDER_TSAN
    struct timespec deadline = hmx_deadline(CLOCK_REALTIME, timeout);
#else
    struct timespec deadline = hmx_deadline(CLOCK_MONOTONIC, timeout);
#endif
    int r;
    do {
        if (timeout >= HMX_WAIT_FOREVER)
            r = sem_wait(wake);
        else
#ifdef HMX_UNDER_TSAN
            r = sem_timedwait(wake, &deadline);
#else
            r = sem_clockwait(wake, CLOCK_MONOTONIC, &deadline);
#endif
    } while (r != 0 && errno == EINTR);
    return r == 0 ? 0 : ETIMEDOUT;
}

/* Called with the lock held and no unit free: joins the queue, releases the
 * lock and sleeps until a put grants a unit or the time-out passes. */
static int wait_in_turn(HMXSema *s, uint32_t timeout)
{
    SemaWaiter w = {0};
    if (sem_init(&w.wake, 0, 0) != 0) {
        pthread_mutex_unlock(&s->lock);
        return errno;
    }
    enqueue(s, &w);
    pthread_mutex_unlock(&s->lock);
    int r = sleep_on(&w.wake, timeout);
    if (r != 0) {
        pthread_mutex_lock(&s->lock);
        int granted = w.granted;
        if (!granted)
            leave_queue(s, &w);
        pthread_mutex_unlock(&s->lock);
        /* Granted as the time-out passed: the unit is this waiter's, and
         * its put is about to post wake. */
        if (granted)
            r = sleep_on(&w.wake, HMX_WAIT_FOREVER);
    }
    sem_destroy(&w.wake);
    return r;
}

int HMX_SemaGet(HMXSema *sema, uint32_t timeout)
{
    if (!sema) {
        HMX_TRACE_E("invalid sema\n");
        return HMX_ERR_INVAL;
    }
    pthread_mutex_lock(&sema->lock);
    if (sema->count > 0) {
        sema->count--;
        pthread_mutex_unlock(&sema->lock);
        return 0;
    }
    if (timeout == 0) {
        pthread_mutex_unlock(&sema->lock);
        return EAGAIN;
    }
    return wait_in_turn(sema, timeout);
}

int HMX_SemaPut(HMXSema *sema)
{
    if (!sema) {
        HMX_TRACE_E("invalid sema\n");
        return HMX_ERR_INVAL;
    }
    int r = 0;
    pthread_mutex_lock(&sema->lock);
    SemaWaiter *w = sema->first;
    if (w) {
        sema->first = w->next;
        if (!sema->first)
            sema->last = NULL;
        w->granted = 1;
    } else if (sema->count >= SEM_VALUE_MAX) {
        r = EOVERFLOW;
    } else {
        sema->count++;
    }
    pthread_mutex_unlock(&sema->lock);
    /* Outside the lock: the waiter stays until this post, and a kernel
     * semaphore may be destroyed as soon as the wait it ends returns. */
    if (w)
        sem_post(&w->wake);
    return r;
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
