/* The thread pool. The idle and running lists hold one node per worker; a
 * node is taken from a list in one locked step, so two callers never get the
 * same worker. Per-worker events carry the job in and the result out. */
#include <stdatomic.h>
#include <stdio.h>

#include "hmx_core_priv.h"
#include "hmx_list.h"
#include "hmx_mem.h"
#include "hmx_sema.h"
#include "hmx_thread.h"
#include "hmx_threadpool.h"
#include "hmx_trace.h"

/* Runs jobs on a fixed set of threads made when the pool is created. Starting a job moves a worker
   from the idle to the running list and signals its start event; the worker runs the job, stores
   the result and signals its done event. Stopping waits for that event, fetches the result and
   makes the worker idle again. Every started job therefore needs its stop call, or its worker is
   not available for another one. */
#define HMX_TRACE_MODULE "hmxthreadpool"
#define NAME_SIZE 128

/* One worker's job slot. The caller fills in job and argument before the start event, and the
   worker fills in result before the done event, so the events order the access to these plain
   fields. */
struct HMXPoolWorker {
    void *argument;
    HMXPoolJob job;
    HMXSema *start;
    HMXSema *done;
    atomic_uchar run;
    int result;
};

struct HMXThreadPool {
    HMXThread **threads;
    HMXPoolWorker *workers;
    HMXSema **startEvents;
    HMXSema **doneEvents;
    int count;
    HMXList *idle;
    HMXList *running;
};

/* The list nodes carry the worker's number itself in the data pointer, so there is nothing behind
   it to free. */
static void *worker_data(int k)
{
    return (void *)(intptr_t)k;
}

void *HMX_ThreadPool_Routine(void *arg)
{
    HMXPoolWorker *w = arg;
    while (atomic_load(&w->run)) {
        HMX_EventWait(w->start, HMX_WAIT_FOREVER);
        /* Checked again after the wait, because release_pool clears the flag and then sends the
           start event just to wake the worker. Without this test it would call whatever job was
           left in the slot. */
        if (!atomic_load(&w->run))
            break;
        w->result = w->job(w->argument);
        HMX_EventSend(w->done);
    }
    HMX_ThreadExit(0);
    return NULL;
}

static void empty_list(HMXList *list)
{
    HMXListNode *n;
    while ((n = hmx_list_pop_head(list)))
        HMX_List_Node_delete(n);
    HMX_ListDestroy(list);
}

/* Ends the workers first: only a joined worker no longer waits on its
 * events. */
static void release_pool(HMXThreadPool *p)
{
    for (int k = 0; k < p->count; k++) {
        if (p->threads && p->threads[k]) {
            /* The flag has to be cleared before the event is sent; a worker woken earlier could
               still see 1 and go on. A job already running is finished first, as the delete call
               joins the thread. */
            atomic_store(&p->workers[k].run, 0);
            HMX_EventSend(p->workers[k].start);
            HMX_ThreadDelete(p->threads[k], NULL);
        }
    }
    for (int k = 0; k < p->count; k++) {
        if (p->startEvents && p->startEvents[k])
            HMX_EventDestroy(p->startEvents[k]);
        if (p->doneEvents && p->doneEvents[k])
            HMX_EventDestroy(p->doneEvents[k]);
    }
    if (p->idle)
        empty_list(p->idle);
    if (p->running)
        empty_list(p->running);
    HMX_FREE(p->threads);
    HMX_FREE(p->workers);
    HMX_FREE(p->startEvents);
    HMX_FREE(p->doneEvents);
    HMX_FREE(p);
}

static int make_parts(HMXThreadPool *p, int n)
{
    if (!(p->threads = HMX_MALLOC(sizeof(HMXThread *) * n)) ||
        !(p->workers = HMX_MALLOC(sizeof(HMXPoolWorker) * n)) ||
        !(p->startEvents = HMX_MALLOC(sizeof(HMXSema *) * n)) ||
        !(p->doneEvents = HMX_MALLOC(sizeof(HMXSema *) * n)))
        return -1;
    /* Set only once all four arrays exist, so release_pool does not walk the entries of a table
       that was not allocated. */
    p->count = n;
    for (int k = 0; k < n; k++) {
        if (!(p->startEvents[k] = HMX_EventCreate("pool start")) ||
            !(p->doneEvents[k] = HMX_EventCreate("pool done")))
            return -1;
    }
    if (!(p->idle = HMX_ListCreate()) || !(p->running = HMX_ListCreate()))
        return -1;
    return 0;
}

HMXThreadPool *HMX_ThreadPool_Create(const char *name, int option, uint32_t stackSize,
                                     int workers)
{
    if (workers <= 0) {
        HMX_TRACE_E("invalid worker count(%d)\n", workers);
        return NULL;
    }
    HMXThreadPool *p = HMX_MALLOC(sizeof(HMXThreadPool));
    if (!p) {
        HMX_TRACE_E("out of memory.\n");
        return NULL;
    }
    if (make_parts(p, workers) != 0) {
        HMX_TRACE_E("out of memory.\n");
        release_pool(p);
        return NULL;
    }
    for (int k = 0; k < workers; k++) {
        char label[NAME_SIZE];
        snprintf(label, sizeof(label), "%s_rt_%04d", name ? name : "", k);
        HMXPoolWorker *w = &p->workers[k];
        /* The worker's events and run flag must be in place before its thread is created, since
           the routine reads them at once. */
        w->start = p->startEvents[k];
        w->done = p->doneEvents[k];
        atomic_store(&w->run, 1);
        HMXListNode *node = HMX_List_Node_new_data(worker_data(k));
        p->threads[k] = HMX_ThreadCreate(label, option, stackSize, HMX_ThreadPool_Routine, w);
        if (!node || !p->threads[k] || HMX_ListAddTail(p->idle, node) != 0) {
            HMX_TRACE_E("out of memory.\n");
            HMX_List_Node_delete(node);
            release_pool(p);
            return NULL;
        }
    }
    return p;
}

int HMX_ThreadPool_Run(HMXThreadPool *pool, HMXPoolJob job, void *argument)
{
    if (!pool || !job) {
        HMX_TRACE_E("invalid pool(%p) or job\n", (void *)pool);
        return -1;
    }
    /* Does not wait for a free worker: with all of them busy the caller gets -1. Otherwise the
       return value is the worker number that the stop call needs. */
    HMXListNode *node = hmx_list_pop_head(pool->idle);
    if (!node)
        return -1;
    int k = (int)(intptr_t)node->data;
    HMXPoolWorker *w = &pool->workers[k];
    w->job = job;
    w->argument = argument;
    w->result = 0;
    atomic_store(&w->run, 1);
    /* Listed as running before the job starts, so even a job that ends at once can be found by the
       stop call. */
    HMX_ListAddTail(pool->running, node);
    HMX_EventSend(w->start);
    return k;
}

int HMX_ThreadPool_Stop(HMXThreadPool *pool, int worker, int *result)
{
    if (!pool || worker < 0 || worker >= pool->count)
        return -1;
    /* Taking the node out first lets only one caller wait for this job; a second one, or a call
       for an idle worker, finds no node and gets -1. */
    HMXListNode *node = hmx_list_take(pool->running, worker_data(worker));
    if (!node)
        return -1;
    HMXPoolWorker *w = &pool->workers[worker];
    HMX_EventWait(w->done, HMX_WAIT_FOREVER);
    if (result)
        *result = w->result;
    /* Only after the result has been read does the worker become idle, because the next job resets
       that field. */
    HMX_ListAddTail(pool->idle, node);
    return 0;
}

int HMX_ThreadPool_Delete(HMXThreadPool *pool)
{
    if (!pool)
        return -1;
    release_pool(pool);
    return 0;
}
