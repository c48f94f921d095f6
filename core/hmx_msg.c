/* The message channel: a fixed-mode queue of item pointers, a semaphore that
 * counts the messages waiting, and a count kept under the channel's mutex. */
#include "hmx_error.h"
#include "hmx_mem.h"
#include "hmx_msg.h"
#include "hmx_queue.h"
#include "hmx_sema.h"
#include "hmx_thread.h"
#include "hmx_trace.h"

/* Passes item pointers from senders to receivers through a bounded channel. Sending checks the
   item, pushes its pointer and raises the count under the mutex, then posts the semaphore.
   Receiving goes the other way round: it takes a semaphore unit first and pops under the mutex
   afterwards. Since the post follows the push, a receiver holding a unit need not wait on the
   queue. Items are not copied, so one must stay valid until its receiver is done with it. */
#define HMX_TRACE_MODULE "hmxmsg"
#define SLOT_SIZE 16

typedef struct MsgSlot {
    int kind;
    uint32_t size;
    void *data;
} MsgSlot;

struct HMXMsg {
    HMXMutex *mutex;
    HMXSema *waiting;
    uint32_t maxSize;
    int capacity;
    int count;
    HMXQueue *data;
    /* Prepared slots over one data block; kept for the channel's life. */
    HMXQueue *freeSlots;
    uint8_t *block;
    MsgSlot *slots;
};

/* Also runs on a half-built channel, so parts not yet made must read as null. The queue and
   semaphore destroyers answer a null handle with an error trace and a return code. Items still
   queued are dropped, not freed. */
static void release_parts(HMXMsg *m)
{
    HMX_QueueDestroy(m->freeSlots);
    HMX_QueueDestroy(m->data);
    HMX_FREE(m->slots);
    HMX_FREE(m->block);
    HMX_SemaDestroy(m->waiting);
    HMX_MutexDestroy(m->mutex);
    HMX_FREE(m);
}

static int make_slots(HMXMsg *m)
{
    /* The product is formed in 64 bits so that the limit test sees its true value: 70000 slots of
       70000 bytes give 4900000000 and are refused, where 32 bits would wrap to 605032704. */
    uint64_t bytes = (uint64_t)m->capacity * m->maxSize;
    if (bytes > UINT32_MAX || !(m->block = HMX_MALLOC(bytes))) {
        HMX_TRACE_E("data malloc failed maxmsg(%d) maxsize(%d)\n", m->capacity, (int)m->maxSize);
        return -1;
    }
    if (!(m->slots = HMX_MALLOC((size_t)m->capacity * sizeof(MsgSlot)))) {
        HMX_TRACE_E("hmxmsgdata alloc failed maxmsg(%d) nodesize(%d)\n", m->capacity, SLOT_SIZE);
        return -1;
    }
    for (int i = 0; i < m->capacity; i++) {
        /* Each slot gets its own stretch of the one block: with a maxSize of 256, slot 3 starts at
           byte 768. */
        m->slots[i].data = m->block + (size_t)i * m->maxSize;
        if (HMX_QueuePush(m->freeSlots, &m->slots[i], SLOT_SIZE) != 0) {
            HMX_TRACE_E("push to queue failed\n");
            return -1;
        }
    }
    return 0;
}

HMXMsg *HMX_MsgCreate(const char *name, int capacity, uint32_t maxSize)
{
    HMX_TRACE_T("Enter\n");
    if (capacity <= 0) {
        HMX_TRACE_E("invalid capacity(%d)\n", capacity);
        return NULL;
    }
    HMXMsg *m = HMX_MALLOC(sizeof(HMXMsg));
    if (!m) {
        HMX_TRACE_E("msg malloc failed size(%d)\n", (int)sizeof(HMXMsg));
        return NULL;
    }
    m->capacity = capacity;
    m->maxSize = maxSize;
    const char *failure = NULL;
    /* The chain stops at the first part that fails, and make_slots runs only when all four exist,
       because it pushes into freeSlots. */
    if (!(m->mutex = HMX_MutexCreate()))
        failure = "mutex create failed\n";
    else if (!(m->waiting = HMX_SemaCreate(name, 0)))
        failure = "event create failed\n";
    else if (!(m->data = HMX_QueueCreate("hmxmsg", capacity)))
        failure = "queue create failed\n";
    else if (!(m->freeSlots = HMX_QueueCreate("hmxmsgfree", capacity)))
        failure = "free queue create failed\n";
    if (failure || make_slots(m) != 0) {
        if (failure)
            HMX_TRACE_E("%s", failure);
        release_parts(m);
        return NULL;
    }
    HMX_TRACE_T("Leave\n");
    return m;
}

int HMX_MsgDestroy(HMXMsg *msg)
{
    HMX_TRACE_T("Enter\n");
    if (!msg) {
        HMX_TRACE_E("invalid msg handle\n");
        return HMX_ERR_INVAL;
    }
    release_parts(msg);
    HMX_TRACE_T("Leave\n");
    return 0;
}

int HMX_MsgSend(HMXMsg *msg, HMXMsgItem *item)
{
    HMX_TRACE_T("Enter\n");
    if (!msg || !item) {
        HMX_TRACE_E("invalid msg handle or data\n");
        return HMX_ERR_INVAL;
    }
    /* Data and size must be both present or both absent: a null pointer with size 0 is a valid
       empty message, while a null pointer with size 5 is refused. */
    if ((item->data == NULL) != (item->size == 0)) {
        HMX_TRACE_E("invalid arguments data(%x) size(%d)\n", (unsigned)(uintptr_t)item->data,
                    (int)item->size);
        return HMX_ERR_INVAL;
    }
    if (item->size > msg->maxSize) {
        HMX_TRACE_E("data size is too big max(%d)\n", (int)msg->maxSize);
        return HMX_ERR_INVAL;
    }
    /* The count is tested and raised under the lock: two senders cannot both
     * take the last place. */
    HMX_MutexLock(msg->mutex, HMX_WAIT_FOREVER);
    if (msg->count >= msg->capacity) {
        HMX_TRACE_E("msg queue full cur(%d) max(%d)\n", msg->count, msg->capacity);
        HMX_MutexUnLock(msg->mutex);
        return HMX_MSG_FULL;
    }
    if (HMX_QueuePush(msg->data, item, SLOT_SIZE) != 0) {
        HMX_TRACE_E("mq_send error\n");
        HMX_MutexUnLock(msg->mutex);
        return HMX_ERR_INVAL;
    }
    msg->count++;
    HMX_MutexUnLock(msg->mutex);
    /* Posted after the push, so that a woken receiver finds the item, and after the unlock, so
       that it need not stall on the mutex. */
    HMX_SemaPut(msg->waiting);
    HMX_TRACE_T("Leave\n");
    return 0;
}

int HMX_MsgReceive(HMXMsg *msg, HMXMsgItem **item, uint32_t timeout)
{
    if (!item)
        return -1;
    if (!msg) {
        HMX_TRACE_E("invalid msg handle or data\n");
        return HMX_ERR_INVAL;
    }
    /* Waits without holding the mutex, which a sender needs in order to push. With a timeout of 0
       and nothing waiting, the semaphore's EAGAIN is passed on to the caller. */
    int r = HMX_SemaGet(msg->waiting, timeout);
    if (r != 0) {
        HMX_TRACE_E("sema get failed.\n");
        *item = NULL;
        return r;
    }
    HMX_MutexLock(msg->mutex, HMX_WAIT_FOREVER);
    *item = HMX_QueuePop(msg->data, NULL, 0);
    if (*item && msg->count > 0)
        msg->count--;
    HMX_MutexUnLock(msg->mutex);
    return *item ? 0 : -1;
}
