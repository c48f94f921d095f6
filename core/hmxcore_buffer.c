/* The media buffer pool. Nodes sit in a ring table; the pool counts the
 * nodes committed and each handle the nodes it released, so a table whose
 * every slot is used reads as full, never as empty. */
#include <errno.h>
#include <string.h>

#include "hmx_buffer.h"
#include "hmx_core_priv.h"
#include "hmx_mem.h"
#include "hmx_thread.h"
#include "hmx_trace.h"

/* Manages one memory area as a ring of variable-sized nodes with one writing side and several
   reading handles. The writer asks for a window, puts its data there and commits it with
   HMXBuf_FillWBuf; a reader looks at its next node and releases it when done. Duplicated handles
   share area, node table, counters and locks, but each has its own read position. A node's space
   is free again once all handles counted at its commit have released it. The node lock guards
   indices and counters, not the media data itself. */
#define HMX_TRACE_MODULE "hmxbuffer"
#define EXT_LOCK_TIMEOUT 3000
#define HIGH_USAGE 80

/* One instance for all handles of a pool, changed under the node lock. refCount is the number of
   references a new node starts with, and oldest is the slot where the space still in use begins. */
typedef struct BufShared {
    int refCount;
    uint32_t writeIndex;
    uint32_t oldest;
    uint32_t count;     /* committed nodes not yet freed */
    uint32_t heldBytes; /* their aligned sizes */
    int64_t lastTimestamp;
    uint64_t written;   /* nodes committed since creation */
} BufShared;

/* A handle. Its pointers are copied to duplicates and lead to the same objects; only readIndex and
   released develop separately in each handle. */
struct HMXBuf {
    uint32_t bufSize;
    uint32_t minSize;
    uint32_t align;
    uint32_t nodeCount;
    int index;
    int media;
    uint8_t *start;
    uint8_t *end;
    void *extArea;
    HMXBufFreeFunc extFree;
    int ownsArea;
    HMXBufNode *nodes;
    BufShared *shared;
    HMXMutex *nodeLock;
    HMXMutex *extLock;
    uint32_t readIndex;
    uint64_t released; /* nodes this handle has released */
};

static hmxbufUsageInfo s_usage;

static uint32_t align_up(uint32_t size, uint32_t align)
{
    /* Works for any alignment from 1 up, not just powers of two: 100 with 16 gives 112, and 10
       with 6 gives 12. The 64-bit sum keeps sizes near the upper limit from overflowing. */
    return (uint32_t)(((uint64_t)size + align - 1) / align * align);
}

static uint32_t unread(const HMXBuf *b)
{
    /* Nodes committed since the pool was made less those this handle is past. Comparing the two
       indices instead could not tell an empty ring from a full one. */
    return (uint32_t)(b->shared->written - b->released);
}

static void store_usage(const HMXBuf *b, int percent)
{
    int *slot = NULL;
    if (b->media == HMXBUF_MEDIA_VIDEO && b->index >= 0 && b->index < 16)
        slot = &s_usage.video[b->index];
    else if (b->media == HMXBUF_MEDIA_AUDIO)
        slot = &s_usage.audio;
    else if (b->media == HMXBUF_MEDIA_OTHER)
        slot = &s_usage.other;
    /* Pools of different streams publish from their own threads. */
    if (slot)
        __atomic_store_n(slot, percent, __ATOMIC_RELAXED);
    /* One flag for all pools: it tells whether the pool that published last was at 80 percent or
       more. */
    __atomic_store_n(&s_usage.highUsage, percent >= HIGH_USAGE, __ATOMIC_RELAXED);
}

static void free_area(HMXBuf *b)
{
    /* Memory from the caller's allocator goes back through the caller's free function. An area
       passed in as extBuf meets neither condition and stays with the caller. */
    if (b->extFree && b->extArea) {
        HMX_TRACE_T("used ext buf (%x)\n", (unsigned)(uintptr_t)b->extArea);
        b->extFree(b->extArea);
    } else if (b->ownsArea) {
        HMX_TRACE_T("has buffer head (%x)\n", (unsigned)(uintptr_t)b->start);
        HMX_FREE(b->start);
    }
}

/* Runs when the last handle goes, and also from HMXBuf_Create to clear up a pool that is only
   partly built. */
static void free_pool(HMXBuf *b)
{
    free_area(b);
    HMX_TRACE_T("has buffer info(%x) node(%x) lock(%x)\n", (unsigned)(uintptr_t)b->shared,
                (unsigned)(uintptr_t)b->nodes, (unsigned)(uintptr_t)b->nodeLock);
    HMX_FREE(b->shared);
    HMX_FREE(b->nodes);
    HMX_MutexDestroy(b->nodeLock);
    HMX_MutexDestroy(b->extLock);
    HMX_FREE(b);
}

static HMXBuf *duplicate(HMXBuf *source)
{
    HMXBuf *b = HMX_MALLOC(sizeof(HMXBuf));
    if (!b) {
        HMX_TRACE_E("newbuf alloc failed\n");
        return NULL;
    }
    HMX_TRACE_D("duplicate buf(%x)\n", (unsigned)(uintptr_t)source);
    /* Copying the handle, counting it and setting its read position have to be one step. A node
       committed in between would carry a count that does not match the handles that will release
       it. */
    HMX_MutexLock(source->nodeLock, HMX_WAIT_FOREVER);
    *b = *source;
    source->shared->refCount++;
    /* Nodes committed before now carry the old count of references: the new
     * handle reads from here on. */
    b->readIndex = source->shared->writeIndex;
    /* With released equal to written the new handle starts with nothing unread. */
    b->released = source->shared->written;
    HMX_MutexUnLock(source->nodeLock);
    HMX_TRACE_D("dup buffer(%x) media(%d) index(%d)\n", (unsigned)(uintptr_t)b, b->media,
                b->index);
    return b;
}

static int take_area(HMXBuf *b, const HMXBufParam *p)
{
    uint32_t size = align_up(p->bufSize, b->align);
    if (p->extAlloc || p->extFree) {
        /* The two functions come as a pair, as memory from an external allocator could not be
           given back without its free function. */
        if (!p->extAlloc || !p->extFree) {
            HMX_TRACE_E("invalid param alloc(%x) free(%x)\n", (unsigned)(uintptr_t)p->extAlloc,
                        (unsigned)(uintptr_t)p->extFree);
            return -1;
        }
        if (!(b->extArea = p->extAlloc(size))) {
            HMX_TRACE_E("external buffer alloc failed size(%d)\n", (int)size);
            return -1;
        }
        b->extFree = p->extFree;
        b->start = b->extArea;
    } else if (p->extBuf) {
        b->start = p->extBuf;
    } else {
        b->start = HMX_Malloc(size, b->align > 1 ? b->align : 0, -1, HMX_SRC_POS);
        if (!b->start) {
            HMX_TRACE_E("buffer head alloc failed size(%d)\n", (int)size);
            return -1;
        }
        b->ownsArea = 1;
        HMX_TRACE_I("handle buffer head(%x)\n", (unsigned)(uintptr_t)b->start);
    }
    /* The end follows the requested size, not the rounded one, so the window search does not count
       the padding as space. */
    b->end = b->start + p->bufSize;
    return 0;
}

HMXBuf *HMXBuf_Create(const HMXBufParam *param, HMXBuf *dup)
{
    if (!param) {
        HMX_TRACE_E("invalid arguments param(%p)\n", (const void *)param);
        return NULL;
    }
    HMX_TRACE_D("bufsize(%d) minsize(%d) number(%d) align(%d) index(%d)\n", (int)param->bufSize,
                (int)param->minSize, (int)param->nodeCount, (int)param->align, param->index);
    /* For a duplicate, param must still not be null, but its values are only traced; all settings
       come from the source handle. */
    if (dup)
        return duplicate(dup);
    /* A node may be as large as minSize, so the area has to hold at least one such window.
       find_window relies on this for an empty pool. */
    if (param->bufSize == 0 || param->nodeCount == 0 || param->minSize == 0 ||
        param->minSize > param->bufSize) {
        HMX_TRACE_E("invalid param bufsize(%d) number(%d)\n", (int)param->bufSize,
                    (int)param->nodeCount);
        return NULL;
    }
    HMXBuf *b = HMX_MALLOC(sizeof(HMXBuf));
    if (!b) {
        HMX_TRACE_E("newbuf alloc failed\n");
        return NULL;
    }
    b->bufSize = param->bufSize;
    b->minSize = param->minSize;
    /* At least 1, because align_up divides by it. */
    b->align = param->align < 2 ? 1 : param->align;
    b->nodeCount = param->nodeCount;
    b->index = param->index;
    b->media = param->media;
    if (take_area(b, param) != 0) {
        free_pool(b);
        return NULL;
    }
    if (!(b->shared = HMX_MALLOC(sizeof(BufShared)))) {
        HMX_TRACE_E("buffer info alloc failed size(%d)\n", (int)sizeof(BufShared));
        free_pool(b);
        return NULL;
    }
    /* Multiplied in 64 bits so that a large node count shows up as too big instead of wrapping to
       a small table. */
    uint64_t tableBytes = (uint64_t)b->nodeCount * sizeof(HMXBufNode);
    if (tableBytes > UINT32_MAX || !(b->nodes = HMX_MALLOC(tableBytes))) {
        HMX_TRACE_E("buffer node alloc failed size(%d)\n", (int)tableBytes);
        free_pool(b);
        return NULL;
    }
    if (!(b->nodeLock = HMX_MutexCreate()) || !(b->extLock = HMX_MutexCreate())) {
        HMX_TRACE_E("mutex create failed\n");
        free_pool(b);
        return NULL;
    }
    b->shared->refCount = 1;
    HMX_TRACE_D("buffer(%x) media(%d) index(%d)\n", (unsigned)(uintptr_t)b, b->media, b->index);
    return b;
}

/* Releases the node at the handle's read position; the node is freed when
 * this was its last reference. Called with the node lock held. */
static void release_node(HMXBuf *b)
{
    BufShared *s = b->shared;
    uint32_t slot = b->readIndex;
    HMXBufNode *n = &b->nodes[slot];
    b->readIndex = (slot + 1) % b->nodeCount;
    b->released++;
    /* With two handles a node starts at 2: the first release only moves that handle on, the second
       gives the space back. */
    if (--n->refCount <= 0) {
        n->refCount = 0;
        s->count--;
        s->heldBytes -= n->alignedSize;
        /* Handles release in ring order, so nodes become free oldest first and the slot after this
           one is now the oldest in use. */
        s->oldest = b->readIndex;
    }
}

void HMXBuf_Destroy(HMXBuf *buf)
{
    if (!buf) {
        HMX_TRACE_E("invalid buf handle\n");
        return;
    }
    HMX_TRACE_T("Enter hbuf(%x)\n", (unsigned)(uintptr_t)buf);
    HMX_MutexLock(buf->nodeLock, HMX_WAIT_FOREVER);
    /* Lowered before the unread nodes are released, so that nodes committed later no longer count
       this handle. */
    int left = --buf->shared->refCount;
    HMX_TRACE_D("buf(%x) decrease ref count to (%d)\n", (unsigned)(uintptr_t)buf, left);
    /* What this handle never read is released, or the other handles' nodes
     * would keep its reference for ever. */
    while (left > 0 && unread(buf) > 0)
        release_node(buf);
    HMX_MutexUnLock(buf->nodeLock);
    if (left <= 0) {
        HMX_TRACE_D("ref count is zero\n");
        free_pool(buf);
    } else {
        HMX_FREE(buf);
    }
    HMX_TRACE_T("Leave\n");
}

/* The write window, or a failure code, with the node lock held. */
static int find_window(HMXBuf *b, uint8_t **window)
{
    BufShared *s = b->shared;
    uint32_t room;
    /* With no node in use the ring restarts at the beginning of the area, wherever the last node
       ended. */
    if (s->count == 0) {
        *window = b->start;
        room = b->bufSize;
    } else if (s->count >= b->nodeCount) {
        HMX_TRACE_E("not enough write buffer (media:%d, index:%d, count(%d) >= maxnumber(%d)\n",
                    b->media, b->index, (int)s->count, (int)b->nodeCount);
        return HMXBUF_ERR_NOSPACE;
    } else {
        /* Adding nodeCount before subtracting avoids an unsigned wrap: with writeIndex 0 and 8
           slots the newest node is in slot 7. */
        const HMXBufNode *newest = &b->nodes[(s->writeIndex + b->nodeCount - 1) % b->nodeCount];
        uint8_t *oldest = b->nodes[s->oldest].buf;
        uint8_t *wpos = newest->buf + newest->alignedSize;
        if (newest->buf < oldest) {
            /* Wrapped: the free space is the gap up to the oldest node. */
            room = wpos <= oldest ? (uint32_t)(oldest - wpos) : 0;
            *window = wpos;
        } else {
            /* Not wrapped: there is free space behind the newest node and in front of the oldest.
               With 1000 bytes, minSize 200, the oldest node at 300 and the newest ending at 700,
               tail is 300 and head 300, so the window is at 700 and room is 600. */
            uint32_t tail = wpos < b->end ? (uint32_t)(b->end - wpos) : 0;
            uint32_t head = (uint32_t)(oldest - b->start);
            room = tail + head;
            *window = wpos;
            /* A window must be contiguous, so a tail that is too short is given up and writing
               goes on at the start. With the newest node ending at 850, tail is 150 and room is
               just the 300 bytes of head. */
            if (tail <= b->minSize) {
                *window = b->start;
                room = head;
                if (head < b->minSize)
                    HMX_TRACE_E("not enough write buffer space\n");
            }
        }
        if (room < b->minSize) {
            HMX_TRACE_E("not enough write buffer space (media:%d, index:%d, remain:%d < "
                        "minsize:%d, usedcnt:%d, num:%d)\n",
                        b->media, b->index, (int)room, (int)b->minSize, (int)s->count,
                        (int)b->nodeCount);
            return HMXBUF_ERR_NOSPACE;
        }
    }
    /* The window about to be handed out counts as used. With 1000 bytes, minSize 200 and room 600
       this gives 600, so 60 percent; an empty pool shows 20. As room is at least minSize here, the
       value does not exceed 100. */
    uint64_t used = (uint64_t)b->bufSize + b->minSize - (room < b->bufSize ? room : b->bufSize);
    store_usage(b, (int)(used * 100 / b->bufSize));
    return 0;
}

/* Offers a window of minSize bytes but reserves nothing: until HMXBuf_FillWBuf commits it, another
   call may return the same address. Writers therefore have to do the two calls and the copying
   between them one at a time. */
int HMXBuf_GetWBuf(HMXBuf *buf, HMXBufNode *node)
{
    if (!buf || !node) {
        HMX_TRACE_E("invalid arguments buf(%p) node(%p)\n", (void *)buf, (void *)node);
        return HMXBUF_ERR_INVAL;
    }
    HMX_MutexLock(buf->nodeLock, HMX_WAIT_FOREVER);
    uint8_t *window = NULL;
    int r = find_window(buf, &window);
    if (r == 0) {
        node->buf = window;
        node->windowSize = buf->minSize;
    }
    HMX_MutexUnLock(buf->nodeLock);
    return r;
}

int HMXBuf_FillWBuf(HMXBuf *buf, const HMXBufNode *node)
{
    if (!buf || !node || !node->buf || node->size == 0) {
        HMX_TRACE_E("invalid arguments node size(%d) buf(%p)\n", node ? (int)node->size : 0,
                    node ? (void *)node->buf : NULL);
        return HMXBUF_ERR_INVAL;
    }
    /* Only minSize bytes were checked to be free, so a larger node could run into data that
       readers still hold. */
    if (node->windowSize > buf->minSize || node->size > node->windowSize) {
        HMX_TRACE_E("invalid arguments bufsize(%d) minsize(%d) size(%d)\n", (int)node->windowSize,
                    (int)buf->minSize, (int)node->size);
        return HMXBUF_ERR_INVAL;
    }
    HMX_MutexLock(buf->nodeLock, HMX_WAIT_FOREVER);
    BufShared *s = buf->shared;
    if (s->count >= buf->nodeCount) {
        HMX_TRACE_E("not enough write buffer count\n");
        HMX_MutexUnLock(buf->nodeLock);
        return HMXBUF_ERR_NOSPACE;
    }
    HMXBufNode *slot = &buf->nodes[s->writeIndex];
    *slot = *node;
    /* The rounded size decides where the next window begins, which keeps nodes aligned relative to
       the start of the area. size itself stays as the writer gave it. */
    slot->alignedSize = align_up(node->size, buf->align);
    slot->index = buf->index;
    /* Fixed at commit: with three handles the node needs three releases, whatever handles are
       added later. */
    slot->refCount = s->refCount;
    s->heldBytes += slot->alignedSize;
    s->lastTimestamp = node->timestamp;
    s->writeIndex = (s->writeIndex + 1) % buf->nodeCount;
    s->count++;
    s->written++;
    HMX_MutexUnLock(buf->nodeLock);
    return 0;
}

/* Copies the node's record, not its data, and does not move the read position. Repeated calls
   return the same node until HMXBuf_DelRBuf releases it, and the data has to be used before that. */
int HMXBuf_GetRBuf(HMXBuf *buf, HMXBufNode *node)
{
    if (!buf || !node)
        return HMXBUF_ERR_INVAL;
    HMX_MutexLock(buf->nodeLock, HMX_WAIT_FOREVER);
    int r = HMXBUF_ERR_NONODE;
    if (unread(buf) > 0) {
        *node = buf->nodes[buf->readIndex];
        node->windowSize = node->size;
        r = 0;
    }
    HMX_MutexUnLock(buf->nodeLock);
    return r;
}

/* The release applies to the node at the handle's read position; the node passed in is only
   traced. Nodes are thus given back in the order they are read. */
int HMXBuf_DelRBuf(HMXBuf *buf, const HMXBufNode *node)
{
    if (!buf || !node)
        return HMXBUF_ERR_INVAL;
    HMX_TRACE_T("buf(%x) size(%d)\n", (unsigned)(uintptr_t)node->buf, (int)node->size);
    HMX_MutexLock(buf->nodeLock, HMX_WAIT_FOREVER);
    int r = HMXBUF_ERR_NONODE;
    if (unread(buf) > 0) {
        release_node(buf);
        r = 0;
    }
    HMX_MutexUnLock(buf->nodeLock);
    return r;
}

/* Looks for the address among the nodes this handle has not read; the nodes
 * before a hit are released, and the hit becomes the next to read. */
int HMXBuf_FindRBuf(HMXBuf *buf, const void *address, HMXBufNode *node)
{
    if (!buf || !node)
        return HMXBUF_ERR_INVAL;
    HMX_MutexLock(buf->nodeLock, HMX_WAIT_FOREVER);
    uint32_t pending = unread(buf);
    int r = -1;
    /* Searches without changing anything, so a miss returns -1 and leaves all unread nodes in
       place. A hit at d = 2 releases two nodes, after which the read position is on the hit. */
    for (uint32_t d = 0; d < pending; d++) {
        if (buf->nodes[(buf->readIndex + d) % buf->nodeCount].buf != address)
            continue;
        for (uint32_t i = 0; i < d; i++)
            release_node(buf);
        *node = buf->nodes[buf->readIndex];
        node->windowSize = node->size;
        r = 0;
        break;
    }
    HMX_MutexUnLock(buf->nodeLock);
    return r;
}

int HMXBuf_BufStatus(HMXBuf *buf, HMXBufStatus *status)
{
    if (!buf || !status)
        return HMXBUF_ERR_INVAL;
    HMX_MutexLock(buf->nodeLock, HMX_WAIT_FOREVER);
    const BufShared *s = buf->shared;
    status->bufSize = buf->bufSize;
    status->minSize = buf->minSize;
    /* Bytes, count and write index describe the whole pool, while the read index and time span
       belong to this handle. */
    status->heldBytes = s->heldBytes;
    status->count = s->count;
    status->writeIndex = s->writeIndex;
    status->readIndex = buf->readIndex;
    /* Distance from the handle's next unread node to the newest one: timestamps 4200 and 5000 give
       800. With nothing unread it is 0. */
    status->timeSpan = unread(buf) > 0
                           ? s->lastTimestamp - buf->nodes[buf->readIndex].timestamp
                           : 0;
    status->index = buf->index;
    status->media = buf->media;
    HMX_MutexUnLock(buf->nodeLock);
    return 0;
}

int HMXBuf_GetBufRefCnt(HMXBuf *buf)
{
    if (!buf)
        return HMXBUF_ERR_INVAL;
    HMX_MutexLock(buf->nodeLock, HMX_WAIT_FOREVER);
    int n = buf->shared->refCount;
    HMX_MutexUnLock(buf->nodeLock);
    return n;
}

int HMXBuf_AddBufRefCnt(HMXBuf *buf)
{
    if (!buf)
        return HMXBUF_ERR_INVAL;
    HMX_MutexLock(buf->nodeLock, HMX_WAIT_FOREVER);
    /* Raises the count without making a handle, so nodes committed from now on need one release
       more before their space is free. */
    buf->shared->refCount++;
    HMX_MutexUnLock(buf->nodeLock);
    return 0;
}

bool HMXBuf_CheckBuf(HMXBuf *buf, const HMXBufNode *node, const void *expected)
{
    if (!buf || !node)
        return false;
    /* Compares addresses only; the data behind them is not looked at. */
    if (node->buf == expected)
        return true;
    HMX_TRACE_E("node->buf (%p) != memdata (%p) Mismatch!  (widx:%d, ridx:%d)\n",
                (void *)node->buf, expected, (int)buf->shared->writeIndex, (int)buf->readIndex);
    return false;
}

int HMXBuf_LockEnter(HMXBuf *buf)
{
    if (!buf)
        return HMXBUF_ERR_INVAL;
    /* This lock is for the callers' own sequences. The pool's other operations take only the node
       lock, so they can be called while it is held. Any failure to lock within 3000 ms is reported
       as a timeout. */
    int r = HMX_MutexLock(buf->extLock, EXT_LOCK_TIMEOUT);
    if (r != 0) {
        HMX_TRACE_E("lock timeout! (err %d:%s)\n", r, strerror(r));
        return HMXBUF_ERR_TIMEOUT;
    }
    return 0;
}

int HMXBuf_LockLeave(HMXBuf *buf)
{
    if (!buf)
        return HMXBUF_ERR_INVAL;
    HMX_MutexUnLock(buf->extLock);
    return 0;
}

/* Returns the live record shared by all pools, so its values can change while the caller reads
   them. It is static and must not be freed. */
hmxbufUsageInfo *HMXBuf_GetUsage(void)
{
    return &s_usage;
}
