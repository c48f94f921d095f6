/* The queue. Consumers wait on a condition variable under the queue's own
 * mutex and test for an item in a loop until their deadline: every push
 * wakes a waiting consumer, and a wake-up nobody took is not stored, so it
 * cannot end a later wait early. */
#include <errno.h>
#include <pthread.h>
#include <string.h>

#include "hmx_core_priv.h"
#include "hmx_list.h"
#include "hmx_mem.h"
#include "hmx_queue.h"
#include "hmx_trace.h"

/* Queues data pointers in one of two modes, chosen at creation. With a positive maximum, a fixed
   pool of nodes moves between a free list and a busy list; otherwise a doubly linked chain gets a
   node per push and frees it per pop. The public push and pop calls are thin wrappers that choose
   an end, while push, wait_for_item and take do the work under the queue's mutex. The data stays
   the caller's: resetting or destroying a queue drops the pointers and frees just the nodes. */
#define HMX_TRACE_MODULE "hmxqueue"

struct HMXQueue {
    char *name;
    HMXQueueNode *first; /* unbounded mode */
    HMXQueueNode *last;
    HMXMutex *mutex;
    pthread_cond_t dataReady;
    /* Tells release_parts whether dataReady was initialised, since the condition variable itself
       cannot show it. */
    int condMade;
    int waiters; /* consumers inside the wait below */
    /* One pending release, not a count: several requests made before a consumer reacts merge into
       one. */
    int release;
    int count;
    int max;
    /* fixed mode: node i carries storage[i] */
    HMXNList *freeList;
    HMXNList *busyList;
    HMXQueueNode *storage;
    HMXNListNode *nodes;
};

static int lock(HMXQueue *q)
{
    if (HMX_MutexLock(q->mutex, HMX_WAIT_FOREVER) != 0) {
        HMX_TRACE_E("mutex lock failed\n");
        return -1;
    }
    return 0;
}

static void unlock(HMXQueue *q)
{
    HMX_MutexUnLock(q->mutex);
}

/* Also used when creation stops halfway, so fields not reached yet must read as zero. It takes no
   lock: no other thread may still be using the queue. */
static void release_parts(HMXQueue *q)
{
    if (q->condMade)
        pthread_cond_destroy(&q->dataReady);
    HMX_MutexDestroy(q->mutex);
    for (HMXQueueNode *r = q->first; r;) {
        HMXQueueNode *next = r->next;
        hmx_node_free(r, sizeof(HMXQueueNode));
        r = next;
    }
    /* The lists go before the arrays that hold their nodes. */
    HMX_NListDestroy(q->freeList);
    HMX_NListDestroy(q->busyList);
    HMX_FREE(q->storage);
    HMX_FREE(q->nodes);
    HMX_FREE(q->name);
    HMX_FREE(q);
}

static int make_pool(HMXQueue *q, int max)
{
    q->freeList = HMX_NListCreate();
    q->busyList = HMX_NListCreate();
    q->storage = HMX_MALLOC((size_t)max * sizeof(HMXQueueNode));
    q->nodes = HMX_MALLOC((size_t)max * sizeof(HMXNListNode));
    if (!q->freeList || !q->busyList || !q->storage || !q->nodes)
        return -1;
    for (int i = 0; i < max; i++) {
        /* This pairing is made once and stays for the queue's life; later only the list that holds
           the node changes. */
        q->nodes[i].data = &q->storage[i];
        if (HMX_NListAddTail(q->freeList, &q->nodes[i]) != 0)
            return -1;
    }
    return 0;
}

HMXQueue *HMX_QueueCreate(const char *name, int maxItems)
{
    HMXQueue *q = HMX_MALLOC(sizeof(HMXQueue));
    if (!q) {
        HMX_TRACE_E("hmxqueue alloc failed. size(%d)\n", (int)sizeof(HMXQueue));
        return NULL;
    }
    if (name) {
        q->name = HMX_MALLOC(strlen(name) + 1);
        if (!q->name) {
            HMX_TRACE_E("hmxqueue alloc failed. size(%d)\n", (int)strlen(name) + 1);
            release_parts(q);
            return NULL;
        }
        strcpy(q->name, name);
    }
    q->mutex = HMX_MutexCreate();
    if (!q->mutex) {
        HMX_TRACE_E("hmxqueue lock create failed.\n");
        release_parts(q);
        return NULL;
    }
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    /* Must match the clock used for the deadline in wait_for_item. A monotonic clock also keeps
       time-outs unaffected when the system time is set. */
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    q->condMade = pthread_cond_init(&q->dataReady, &attr) == 0;
    pthread_condattr_destroy(&attr);
    if (!q->condMade) {
        HMX_TRACE_E("hmxqueue event create failed.\n");
        release_parts(q);
        return NULL;
    }
    /* Zero and negative values select the unbounded mode. With 8, eight items fit, and a ninth
       push fails at once instead of waiting for room. */
    q->max = maxItems > 0 ? maxItems : 0;
    if (q->max > 0 && make_pool(q, q->max) != 0) {
        HMX_TRACE_E("queue node pool add fail.\n");
        release_parts(q);
        return NULL;
    }
    HMX_TRACE_T("hmxqueue lock created (%x)\n", (unsigned)(uintptr_t)q->mutex);
    HMX_TRACE_T("hmxqueue handle(%x) maxnode(%d)\n", (unsigned)(uintptr_t)q, q->max);
    return q;
}

int HMX_QueueDestroy(HMXQueue *queue)
{
    if (!queue) {
        HMX_TRACE_E("invalid queue handle\n");
        return -1;
    }
    HMX_TRACE_D("Enter queue(%x)\n", (unsigned)(uintptr_t)queue);
    release_parts(queue);
    HMX_TRACE_D("Leave.\n");
    return 0;
}

int HMX_QueueReset(HMXQueue *queue)
{
    if (!queue) {
        HMX_TRACE_E("invalid queue handle\n");
        return -1;
    }
    if (lock(queue) != 0)
        return -1;
    if (queue->max > 0) {
        HMXNListNode *n;
        while ((n = HMX_NListGetHead(queue->busyList))) {
            /* A node belongs to one list at a time, so it leaves the busy list before it joins the
               free one. */
            HMX_NListDel(queue->busyList, n);
            HMX_NListAddTail(queue->freeList, n);
        }
    }
    for (HMXQueueNode *r = queue->first; r;) {
        HMXQueueNode *next = r->next;
        hmx_node_free(r, sizeof(HMXQueueNode));
        r = next;
    }
    /* In fixed mode first is already null and the loop above did nothing. A pending release is
       left set. */
    queue->first = queue->last = NULL;
    queue->count = 0;
    unlock(queue);
    return 0;
}

static int push(HMXQueue *q, void *data, int size, int atHead)
{
    if (!q) {
        HMX_TRACE_E("invalid queue handle\n");
        return -1;
    }
    if (lock(q) != 0)
        return -1;
    HMXQueueNode *r;
    if (q->max > 0) {
        HMXNListNode *n = HMX_NListGetHead(q->freeList);
        if (!n) {
            if (atHead)
                HMX_TRACE_E("freenode list is empty busy(%d) free(%d)\n",
                            HMX_NListGetNum(q->busyList), HMX_NListGetNum(q->freeList));
            else
                HMX_TRACE_E("%s freenode list is empty busy(%d) free(%d)\n",
                            q->name ? q->name : "", HMX_NListGetNum(q->busyList),
                            HMX_NListGetNum(q->freeList));
            unlock(q);
            return -1;
        }
        HMX_NListDel(q->freeList, n);
        r = n->data;
        r->data = data;
        r->size = size;
        int added = atHead ? HMX_NListAddHead(q->busyList, n) : HMX_NListAddTail(q->busyList, n);
        if (added != 0) {
            HMX_TRACE_E("add fail to freenode list\n");
            /* The node goes back to the free list so that a failed push does not shrink the pool. */
            HMX_NListAddTail(q->freeList, n);
            unlock(q);
            return -1;
        }
    } else {
        r = hmx_node_alloc(sizeof(HMXQueueNode), HMX_SRC_POS);
        if (!r) {
            HMX_TRACE_E("hmxqueue node alloc failed. size(%d)\n", (int)sizeof(HMXQueueNode));
            unlock(q);
            return -1;
        }
        r->data = data;
        r->size = size;
        /* Just one link of the new node is written on either path, so the node must arrive from
           hmx_node_alloc with null links. On an empty queue first and last both end up at r. */
        if (atHead) {
            r->next = q->first;
            if (q->first)
                q->first->prev = r;
            q->first = r;
            if (!q->last)
                q->last = r;
        } else {
            r->prev = q->last;
            if (q->last)
                q->last->next = r;
            q->last = r;
            if (!q->first)
                q->first = r;
        }
    }
    q->count++;
    /* Woken after the unlock, a consumer finds the mutex free instead of
     * sleeping again on it at once. */
    int wake = q->waiters > 0;
    unlock(q);
    /* One signal is enough, as one item can satisfy one consumer. */
    if (wake)
        pthread_cond_signal(&q->dataReady);
    return 0;
}

int HMX_QueuePush(HMXQueue *queue, void *data, int size)
{
    return push(queue, data, size, 0);
}

int HMX_QueuePush2Head(HMXQueue *queue, void *data, int size)
{
    return push(queue, data, size, 1);
}

/* Waits with the mutex held until an item or a release is there; 0 when
 * one is, non-zero when the deadline passed first. */
static int wait_for_item(HMXQueue *q, uint32_t timeout)
{
    /* A timeout of 0 only looks and never sleeps. */
    if (timeout == 0)
        return q->count > 0 || q->release ? 0 : ETIMEDOUT;
    struct timespec deadline = {0, 0};
    if (timeout < HMX_WAIT_FOREVER)
        deadline = hmx_deadline(CLOCK_MONOTONIC, timeout);
    int r = 0;
    q->waiters++;
    /* The wait releases the mutex, so another consumer may take the item before this one runs
       again; hence the loop. The deadline is absolute, so repeated wake-ups do not lengthen the
       wait. */
    while (q->count == 0 && !q->release && r != ETIMEDOUT) {
        r = timeout >= HMX_WAIT_FOREVER
                ? pthread_cond_wait(&q->dataReady, &q->mutex->mutex)
                : pthread_cond_timedwait(&q->dataReady, &q->mutex->mutex, &deadline);
    }
    q->waiters--;
    /* Tested afresh rather than returning r: an item that arrived just as the deadline passed is
       still delivered. */
    return q->count > 0 || q->release ? 0 : ETIMEDOUT;
}

/* Call with the mutex held and count above 0, because the node is used without a null check. */
static void *take(HMXQueue *q, int *size, int atTail)
{
    HMXQueueNode *r;
    if (q->max > 0) {
        HMXNListNode *n = atTail ? HMX_NListGetTail(q->busyList) : HMX_NListGetHead(q->busyList);
        r = n->data;
        HMX_NListDel(q->busyList, n);
        if (HMX_NListAddTail(q->freeList, n) != 0)
            HMX_TRACE_E("add tail failed to freenode.\n");
    } else {
        r = atTail ? q->last : q->first;
        /* A missing neighbour means the node was at that end, so the queue's own pointer moves
           instead. For a sole node, first and last both become null. */
        if (r->prev)
            r->prev->next = r->next;
        else
            q->first = r->next;
        if (r->next)
            r->next->prev = r->prev;
        else
            q->last = r->prev;
        if (!q->first)
            HMX_TRACE_T("got a node. queue(%x) is a empty.\n", (unsigned)(uintptr_t)q);
    }
    /* In fixed mode the node is already on the free list, but the mutex keeps a push from reusing
       it before it is read. In unbounded mode the read must come before the node is freed. */
    void *data = r->data;
    if (size)
        *size = r->size;
    if (q->max == 0)
        hmx_node_free(r, sizeof(HMXQueueNode));
    q->count--;
    return data;
}

static void *pop(HMXQueue *q, int *size, uint32_t timeout, int atTail)
{
    if (!q) {
        HMX_TRACE_E("invalid queue handle\n");
        return NULL;
    }
    if (lock(q) != 0)
        return NULL;
    void *data = NULL;
    if (wait_for_item(q, timeout) != 0) {
        if (timeout != 0)
            HMX_TRACE_D("queue wait timeout (%d)ms\n", (int)timeout);
    } else if (q->release) {
        /* A release goes ahead of waiting items: this pop returns NULL, the items stay queued, and
           clearing the flag lets the next pop proceed. NULL may thus mean a time-out, a release or
           a pushed null pointer, and size is not written for the first two. */
        q->release = 0;
    } else {
        data = take(q, size, atTail);
    }
    unlock(q);
    return data;
}

void *HMX_QueuePop(HMXQueue *queue, int *size, uint32_t timeout)
{
    return pop(queue, size, timeout, 0);
}

void *HMX_QueuePopTail(HMXQueue *queue, int *size, uint32_t timeout)
{
    return pop(queue, size, timeout, 1);
}

/* Returns the head item without removing it and without waiting. The queue still holds the item,
   so another consumer may pop it at once. */
void *HMX_QueuePeek(HMXQueue *queue, int *size)
{
    if (!queue || lock(queue) != 0)
        return NULL;
    HMXQueueNode *r = NULL;
    if (queue->max > 0) {
        HMXNListNode *n = HMX_NListGetHead(queue->busyList);
        r = n ? n->data : NULL;
    } else {
        r = queue->first;
    }
    void *data = r ? r->data : NULL;
    if (r && size)
        *size = r->size;
    unlock(queue);
    return data;
}

int HMX_QueueGetSize(HMXQueue *queue)
{
    /* A null queue and a failed lock also give 0, so the result alone does not prove the queue is
       empty. */
    if (!queue || lock(queue) != 0)
        return 0;
    int n = queue->count;
    unlock(queue);
    return n;
}

int HMX_QueuePopRelease(HMXQueue *queue)
{
    if (!queue) {
        HMX_TRACE_E("invalid queue handle\n");
        return -1;
    }
    if (lock(queue) != 0)
        return -1;
    /* The flag is stored, so with no consumer waiting the next pop returns NULL at once. The
       broadcast wakes all waiters, but the first to get the mutex clears the flag and the others
       resume waiting. */
    queue->release = 1;
    pthread_cond_broadcast(&queue->dataReady);
    unlock(queue);
    return 0;
}

const char *HMX_QueueGetName(HMXQueue *queue)
{
    /* Read without the lock because the name is not changed after creation. The string belongs to
       the queue and ends with it. */
    return queue ? queue->name : NULL;
}

int HMX_QueueFull(HMXQueue *queue)
{
    if (!queue || lock(queue) != 0)
        return -1;
    /* An unbounded queue is never full. Errors return -1, which also counts as true in a plain
       condition, so compare with 1. */
    int full = queue->max > 0 && HMX_NListGetNum(queue->freeList) == 0;
    unlock(queue);
    return full;
}

int HMX_QueueEmpty(HMXQueue *queue)
{
    if (!queue || lock(queue) != 0)
        return -1;
    int empty = queue->count == 0;
    unlock(queue);
    return empty;
}
