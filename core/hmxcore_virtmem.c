/* The virtual heap: variable-size blocks carved out of one region, next fit
 * from a roving block, each behind a header that keeps a checking copy of
 * its links so that a damaged header is noticed before it is followed. */
#include <string.h>

#include "hmx_core_priv.h"
#include "hmx_mem.h"
#include "hmx_smem.h"
#include "hmx_trace.h"

#define HMX_TRACE_MODULE "hmxvirtmem"

#define VBLOCK_MAGIC 0x4B4C4256484D58ull /* "HMXVBLK" */
#define SPLIT_MIN 63u

typedef struct HMXVBlock HMXVBlock;

typedef struct VFields {
    uint32_t blockSize; /* header included */
    uint32_t allocSize; /* 0: free */
    HMXVBlock *prev;
    HMXVBlock *next;    /* the region end after the last block */
} VFields;

struct HMXVBlock {
    uint64_t magic;
    VFields check;
    VFields live;
};
_Static_assert(sizeof(HMXVBlock) == HMX_VBLOCK_HEADER, "block header size");

struct HMXVHeap {
    uint8_t *start;
    uint8_t *end;
    uint32_t total;
    uint32_t freeBytes;
    HMXVBlock *rover;
    HMXMutex *mutex;
};

static void cloneBlockHeader(HMXVBlock *b)
{
    b->magic = VBLOCK_MAGIC;
    b->check = b->live;
}

static int in_region(const HMXVHeap *h, const void *p)
{
    return (const uint8_t *)p >= h->start && (const uint8_t *)p < h->end;
}

static int is_block(const HMXVHeap *h, const HMXVBlock *b)
{
    return in_region(h, b) && (size_t)(h->end - (const uint8_t *)b) >= sizeof(HMXVBlock);
}

static int checkBlockHeader(const HMXVHeap *h, const HMXVBlock *b)
{
    if (b->live.blockSize == 0 || b->magic != VBLOCK_MAGIC) {
        HMX_TRACE_E("heap header is broken (0x%x)!!! blksize(%d)\n", (unsigned)(uintptr_t)b,
                    (int)b->live.blockSize);
        return 0;
    }
    const VFields *l = &b->live, *c = &b->check;
    if (l->blockSize != c->blockSize || l->prev != c->prev || l->next != c->next ||
        l->allocSize != c->allocSize) {
        HMX_TRACE_E("heap header is broken blksize(%d)(%d) prvaddr(%x)(%x) next(%x)(%x) "
                    "alocsize(%d)(%d)\n",
                    (int)l->blockSize, (int)c->blockSize, (unsigned)(uintptr_t)l->prev,
                    (unsigned)(uintptr_t)c->prev, (unsigned)(uintptr_t)l->next,
                    (unsigned)(uintptr_t)c->next, (int)l->allocSize, (int)c->allocSize);
        return 0;
    }
    if ((uint8_t *)b + l->blockSize != (uint8_t *)l->next ||
        (l->next != (HMXVBlock *)h->end && !is_block(h, l->next)) ||
        (l->prev && !is_block(h, l->prev))) {
        HMX_TRACE_E("heap header is broken blksize(%d) next(%x) outside the heap\n",
                    (int)l->blockSize, (unsigned)(uintptr_t)l->next);
        return 0;
    }
    if (l->prev && l->prev->live.next != b) {
        HMX_TRACE_E("heap header is broken !!! next(%x) of prev blk is not me(%x)\n",
                    (unsigned)(uintptr_t)l->prev->live.next, (unsigned)(uintptr_t)b);
        return 0;
    }
    if (l->next != (HMXVBlock *)h->end && l->next->live.prev != b) {
        HMX_TRACE_E("heap header is broken !!! prev(%x) of next blk is not me(%x)\n",
                    (unsigned)(uintptr_t)l->next->live.prev, (unsigned)(uintptr_t)b);
        return 0;
    }
    return 1;
}

/* Walks every block from the start; 0 at the first damaged header. */
static int checkHeap(const HMXVHeap *h)
{
    const HMXVBlock *b = (const HMXVBlock *)h->start;
    while ((const uint8_t *)b < h->end) {
        if (!checkBlockHeader(h, b))
            return 0;
        b = b->live.next;
    }
    return 1;
}

static HMXVBlock *block_pointer(const HMXVHeap *h, void *user)
{
    uint8_t *p = user;
    if (!p || p < h->start + sizeof(HMXVBlock) || p >= h->end)
        return NULL;
    return (HMXVBlock *)(p - sizeof(HMXVBlock));
}

static int is_last(const HMXVHeap *h, const HMXVBlock *b)
{
    return b->live.next == (HMXVBlock *)h->end;
}

static void set_next_prev(HMXVHeap *h, HMXVBlock *b)
{
    if (!is_last(h, b)) {
        b->live.next->live.prev = b;
        cloneBlockHeader(b->live.next);
    }
}

/* Splits off the bytes of b past keep as a free block when more than 63
 * would be left. */
static void split_block(HMXVHeap *h, HMXVBlock *b, uint32_t keep)
{
    uint32_t rest = b->live.blockSize - keep;
    if (rest <= SPLIT_MIN)
        return;
    HMXVBlock *n = (HMXVBlock *)((uint8_t *)b + keep);
    n->live = (VFields){rest, 0, b, b->live.next};
    cloneBlockHeader(n);
    b->live.blockSize = keep;
    b->live.next = n;
    set_next_prev(h, n);
    h->freeBytes += rest - (uint32_t)sizeof(HMXVBlock);
}

static HMXVBlock *allocHeapBlock(HMXVHeap *h, HMXVBlock *b, uint32_t size)
{
    if (!checkBlockHeader(h, b)) {
        HMX_TRACE_E("checkBlockHeader failed\n");
        return NULL;
    }
    if (b->live.allocSize != 0)
        return NULL;
    uint64_t need = (uint64_t)size + sizeof(HMXVBlock);
    if (b->live.blockSize < need) {
        HMX_TRACE_D("small blksize(%d) need(%d). move to next\n", (int)b->live.blockSize,
                    (int)need);
        return NULL;
    }
    h->freeBytes -= b->live.blockSize - (uint32_t)sizeof(HMXVBlock);
    split_block(h, b, (uint32_t)need);
    b->live.allocSize = size;
    cloneBlockHeader(b);
    HMX_TRACE_T("blk(%x) ptr(%x) prv(%x) next(%x) size(%d)\n", (unsigned)(uintptr_t)b,
                (unsigned)(uintptr_t)(b + 1), (unsigned)(uintptr_t)b->live.prev,
                (unsigned)(uintptr_t)b->live.next, (int)b->live.blockSize);
    return b;
}

/* Absorbs the free block after b into b: one header's bytes become free
 * when b is free too, the whole block stops being free when b is in use. */
static void mergeNextBlock(HMXVHeap *h, HMXVBlock *b)
{
    HMXVBlock *n = b->live.next;
    if (is_last(h, b) || n->live.allocSize != 0 || !checkBlockHeader(h, n))
        return;
    if (b->live.allocSize == 0)
        h->freeBytes += (uint32_t)sizeof(HMXVBlock);
    else
        h->freeBytes -= n->live.blockSize - (uint32_t)sizeof(HMXVBlock);
    b->live.blockSize += n->live.blockSize;
    b->live.next = n->live.next;
    cloneBlockHeader(b);
    set_next_prev(h, b);
    if (h->rover == n)
        h->rover = b;
}

/* Lets a free block before b absorb it; returns the surviving block. */
static HMXVBlock *mergePrevBlock(HMXVHeap *h, HMXVBlock *b)
{
    HMXVBlock *p = b->live.prev;
    if (!p || p->live.allocSize != 0 || !checkBlockHeader(h, p))
        return b;
    mergeNextBlock(h, p);
    return p;
}

static void reset_heap(HMXVHeap *h)
{
    memset(h->start, 0, h->total);
    HMXVBlock *b = (HMXVBlock *)h->start;
    b->live = (VFields){h->total, 0, NULL, (HMXVBlock *)h->end};
    cloneBlockHeader(b);
    h->freeBytes = h->total - (uint32_t)sizeof(HMXVBlock);
    h->rover = b;
}

HMXVHeap *HMX_VMemCreate(void *region, uint32_t size)
{
    if (size < sizeof(HMXVBlock) + 8) {
        HMX_TRACE_E("invalid argument size(%d)\n", (int)size);
        return NULL;
    }
    HMXVHeap *h = HMX_MALLOC(sizeof(HMXVHeap));
    if (!h) {
        HMX_TRACE_E("alloc failed size(%d)\n", (int)sizeof(HMXVHeap));
        return NULL;
    }
    if (!region) {
        HMX_TRACE_D("alloc heap size(%d)\n", (int)size);
        region = HMX_Malloc(size, 8, 0, HMX_SRC_POS);
        if (!region) {
            HMX_TRACE_E("alloc failed size(%d)\n", (int)size);
            HMX_FREE(h);
            return NULL;
        }
    }
    HMX_TRACE_D("virtual memory created (%x)\n", (unsigned)(uintptr_t)region);
    h->start = region;
    h->end = h->start + size;
    h->total = size;
    reset_heap(h);
    h->mutex = HMX_MutexCreate();
    return h;
}

HMXVHeap *HMX_VMemReset(HMXVHeap *heap)
{
    if (!heap)
        return NULL;
    HMX_MutexLock(heap->mutex, HMX_WAIT_FOREVER);
    reset_heap(heap);
    HMX_MutexUnLock(heap->mutex);
    return heap;
}

void HMX_VMemDestroy(HMXVHeap *heap)
{
    if (!heap)
        return;
    HMX_MutexDestroy(heap->mutex);
    HMX_FREE(heap->start);
    HMX_FREE(heap);
}

static void trace_free(const HMXVHeap *h)
{
    HMX_TRACE_E("total(%d) free(%d) %d%%\n", (int)h->total, (int)h->freeBytes,
                (int)((uint64_t)h->freeBytes * 100 / h->total));
}

/* Next fit: from the roving block to the end, then from the start back to
 * it, so space freed behind the rover is found again. */
static HMXVBlock *heap_alloc(HMXVHeap *h, uint32_t size)
{
    HMXVBlock *first = h->rover ? h->rover : (HMXVBlock *)h->start;
    HMXVBlock *b = first;
    do {
        if (!is_block(h, b)) {
            HMX_TRACE_E("out of memory alloc size(%d)\n", (int)size);
            HMX_TRACE_E("prvblk(%x) blk(%x) pHeap(%x) pStart(%x) m_pEnd(%x)\n",
                        (unsigned)(uintptr_t)(b ? b->live.prev : NULL), (unsigned)(uintptr_t)b,
                        (unsigned)(uintptr_t)h, (unsigned)(uintptr_t)h->start,
                        (unsigned)(uintptr_t)h->end);
            return NULL;
        }
        HMXVBlock *carved = allocHeapBlock(h, b, size);
        if (carved) {
            h->rover = carved;
            return carved;
        }
        if (!checkBlockHeader(h, b))
            return NULL;
        b = is_last(h, b) ? (HMXVBlock *)h->start : b->live.next;
    } while (b != first);
    return NULL;
}

static void heap_free(HMXVHeap *h, HMXVBlock *b)
{
    h->freeBytes += b->live.blockSize - (uint32_t)sizeof(HMXVBlock);
    b->live.allocSize = 0;
    cloneBlockHeader(b);
    mergeNextBlock(h, b);
    mergePrevBlock(h, b);
}

/* 0 for a size of 0 or one too large to round. */
static uint32_t round8(uint32_t size)
{
    return size > UINT32_MAX - 7u ? 0 : (size + 7u) & ~7u;
}

void *HMX_VMalloc(HMXVHeap *heap, uint32_t size)
{
    if (!heap)
        return NULL;
    uint32_t asize = round8(size);
    if (asize == 0) {
        HMX_TRACE_E("invalid argument size(%d) asize(%d)\n", (int)size, (int)asize);
        return NULL;
    }
    HMX_MutexLock(heap->mutex, HMX_WAIT_FOREVER);
    void *user = NULL;
    if (heap->freeBytes < asize) {
        HMX_TRACE_E("out of memory alloc size(%d)\n", (int)asize);
        trace_free(heap);
    } else {
        HMX_TRACE_T("start(%x) free(%d) size(%d) asize(%d)\n", (unsigned)(uintptr_t)heap->start,
                    (int)heap->freeBytes, (int)size, (int)asize);
        HMXVBlock *b = heap_alloc(heap, asize);
        if (b) {
            user = b + 1;
            HMX_TRACE_T("allocated. pAlloc(%x) start(%x) free(%d) size(%d) asize(%d)\n",
                        (unsigned)(uintptr_t)user, (unsigned)(uintptr_t)heap->start,
                        (int)heap->freeBytes, (int)size, (int)asize);
        }
    }
    HMX_MutexUnLock(heap->mutex);
    return user;
}

int HMX_VFree(HMXVHeap *heap, void *block)
{
    if (!heap)
        return -1;
    HMX_MutexLock(heap->mutex, HMX_WAIT_FOREVER);
    HMXVBlock *b = block_pointer(heap, block);
    int r = -1;
    if (b && checkBlockHeader(heap, b)) {
        HMX_TRACE_T("mem(%x) asize(%d) bsize(%d)\n", (unsigned)(uintptr_t)block,
                    (int)b->live.allocSize, (int)b->live.blockSize);
        if (b->live.allocSize == 0) {
            HMX_TRACE_E("block(%p) is free already\n", block);
        } else {
            heap_free(heap, b);
            r = 0;
        }
    } else {
        HMX_TRACE_E("invalid block(%p)\n", block);
    }
    HMX_MutexUnLock(heap->mutex);
    return r;
}

/* Grows or shrinks b where it stands when it and a free next block hold the
 * new size. */
static int resize_in_place(HMXVHeap *h, HMXVBlock *b, uint32_t asize)
{
    uint64_t need = (uint64_t)asize + sizeof(HMXVBlock);
    HMXVBlock *n = b->live.next;
    uint64_t room = b->live.blockSize;
    int nextFree = !is_last(h, b) && n->live.allocSize == 0 && checkBlockHeader(h, n);
    if (nextFree)
        room += n->live.blockSize;
    if (room < need)
        return 0;
    if (nextFree && b->live.blockSize < need)
        mergeNextBlock(h, b);
    split_block(h, b, (uint32_t)need);
    b->live.allocSize = asize;
    cloneBlockHeader(b);
    /* A block split off behind b may meet a free one. */
    if (!is_last(h, b) && b->live.next->live.allocSize == 0)
        mergeNextBlock(h, b->live.next);
    return 1;
}

void *HMX_VReAlloc(HMXVHeap *heap, void *block, uint32_t size)
{
    if (!heap)
        return NULL;
    if (!block)
        return HMX_VMalloc(heap, size);
    uint32_t asize = round8(size);
    if (asize == 0) {
        HMX_TRACE_E("invalid argument size(%d) asize(%d)\n", (int)size, (int)asize);
        return NULL;
    }
    HMX_MutexLock(heap->mutex, HMX_WAIT_FOREVER);
    HMXVBlock *b = block_pointer(heap, block);
    void *user = NULL;
    if (!b || !checkBlockHeader(heap, b) || b->live.allocSize == 0) {
        HMX_TRACE_E("invalid block(%p)\n", block);
    } else if (resize_in_place(heap, b, asize)) {
        user = block;
    } else {
        /* Elsewhere, copied before the old block is given back: when nothing
         * fits the caller keeps the block as it was. */
        HMXVBlock *moved = heap_alloc(heap, asize);
        if (moved) {
            memcpy(moved + 1, block, b->live.allocSize);
            heap_free(heap, b);
            user = moved + 1;
        } else {
            HMX_TRACE_E("out of memory realloc size(%d)\n", (int)asize);
        }
    }
    HMX_MutexUnLock(heap->mutex);
    return user;
}

uint32_t HMX_VGetFree(HMXVHeap *heap)
{
    if (!heap)
        return 0;
    HMX_MutexLock(heap->mutex, HMX_WAIT_FOREVER);
    uint32_t f = heap->freeBytes;
    if (!checkHeap(heap))
        HMX_TRACE_E("heap(%p) is damaged\n", (void *)heap);
    HMX_TRACE_I("total(%d) free(%d) %d%%\n", (int)heap->total, (int)f,
                (int)((uint64_t)f * 100 / heap->total));
    HMX_MutexUnLock(heap->mutex);
    return f;
}
