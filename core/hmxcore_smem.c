/* Size-class pools: up to ten registered block sizes, each served from
 * chunks of 4096 zeroed blocks. A block's record is found from its address,
 * so a block given back twice, or one the pool never handed out, is refused
 * instead of being handed out twice later. */
#include <string.h>

#include "hmx_core_priv.h"
#include "hmx_list.h"
#include "hmx_mem.h"
#include "hmx_smem.h"
#include "hmx_trace.h"

#define HMX_TRACE_MODULE "hmxsmem"

typedef struct SmemBlock {
    HMXNList *owner;  /* the list whose node carries this record */
    uint8_t *block;
    uint32_t size;
    uint32_t index;
    uint8_t inUse;
} SmemBlock;

typedef struct HMXSmemChunk {
    HMXListNode link; /* on the entry's chunk list; data is the chunk */
    uint8_t *area;
    SmemBlock *records;
    HMXListNode *nodes;
    uint32_t handed;  /* blocks taken from the chunk, in index order */
} HMXSmemChunk;

struct HMXSmemEntry {
    uint32_t size; /* 0: free slot */
    HMXNList *chunks;
    HMXNList *allocated;
    HMXNList *freeList;
    char *name;
};

static HMXSmemEntry s_entries[HMX_SMEM_SLOTS];
static int s_registered;
HMXMutex *gSmemLock;

static uint32_t round_size(uint32_t size)
{
    return (size + 3u) & ~3u;
}

static HMXSmemEntry *find_entry(uint32_t size)
{
    uint32_t rounded = round_size(size);
    if (rounded == 0)
        return NULL;
    for (int i = 0; i < HMX_SMEM_SLOTS; i++) {
        if (s_entries[i].size == rounded)
            return &s_entries[i];
    }
    return NULL;
}

void HMX_SMalloc_Lock(void)
{
    HMX_MutexLock(gSmemLock, HMX_WAIT_FOREVER);
}

void HMX_SMalloc_UnLock(void)
{
    HMX_MutexUnLock(gSmemLock);
}

void HMX_SMalloc_Init(void)
{
    if (gSmemLock)
        HMX_MutexDestroy(gSmemLock);
    memset(s_entries, 0, sizeof(s_entries));
    s_registered = 0;
    gSmemLock = HMX_MutexCreate();
    if (!gSmemLock)
        HMX_TRACE_E("HMX_MutexCreate fail.\n");
}

void HMX_SMalloc_Deinit(void)
{
    HMX_MutexDestroy(gSmemLock);
    gSmemLock = NULL;
}

static void free_chunk(HMXSmemChunk *c)
{
    HMX_FREE(c->area);
    HMX_FREE(c->records);
    HMX_FREE(c->nodes);
    HMX_FREE(c);
}

int HMX_SMallocAdd(HMXSmemEntry *entry, uint32_t size)
{
    uint64_t bytes = (uint64_t)HMX_SMEM_CHUNK_BLOCKS * size;
    HMX_TRACE_D("size(%d) initsize(%d)\n", (int)size, (int)bytes);
    if (!entry || size == 0 || bytes > UINT32_MAX) {
        HMX_TRACE_E("Out of memory size(%d)\n", (int)size);
        return -1;
    }
    HMXSmemChunk *c = HMX_MALLOC(sizeof(HMXSmemChunk));
    if (!c) {
        HMX_TRACE_E("Out of memory\n");
        return -1;
    }
    c->area = HMX_MALLOC(bytes);
    c->records = HMX_MALLOC(sizeof(SmemBlock) * HMX_SMEM_CHUNK_BLOCKS);
    c->nodes = HMX_MALLOC(sizeof(HMXListNode) * HMX_SMEM_CHUNK_BLOCKS);
    if (!c->area || !c->records || !c->nodes) {
        HMX_TRACE_E("Out of memory size(%d)\n", (int)bytes);
        free_chunk(c);
        return -1;
    }
    for (uint32_t i = 0; i < HMX_SMEM_CHUNK_BLOCKS; i++)
        c->nodes[i].data = &c->records[i];
    c->link.data = c;
    return HMX_NListAddTail(entry->chunks, &c->link);
}

static void clear_entry(HMXSmemEntry *e)
{
    /* The chunks own every block node; the lists only borrow them. */
    for (HMXListNode *n = e->chunks ? HMX_NListGetHead(e->chunks) : NULL; n;) {
        HMXListNode *next = n->next;
        free_chunk(n->data);
        n = next;
    }
    HMX_NListDestroy(e->chunks);
    HMX_NListDestroy(e->allocated);
    HMX_NListDestroy(e->freeList);
    HMX_FREE(e->name);
    memset(e, 0, sizeof(*e));
}

static int register_locked(uint32_t size, const char *name)
{
    uint32_t rounded = round_size(size);
    if (rounded == 0) {
        HMX_TRACE_E("invalid size(%d)\n", (int)size);
        return -1;
    }
    HMXSmemEntry *existing = find_entry(size);
    if (existing) {
        HMX_TRACE_I("already registered regsize(%d) size(%d)\n", (int)existing->size, (int)size);
        return 0;
    }
    if (s_registered >= HMX_SMEM_SLOTS) {
        HMX_TRACE_E("No more smemory register cur(%d)\n", s_registered);
        return -1;
    }
    int index = 0;
    while (s_entries[index].size != 0)
        index++;
    HMXSmemEntry *e = &s_entries[index];
    e->size = rounded;
    if (!(e->chunks = HMX_NListCreate())) {
        HMX_TRACE_E("can not alloc clist\n");
        goto fail;
    }
    if (!(e->allocated = HMX_NListCreate())) {
        HMX_TRACE_E("can not alloc alist\n");
        goto fail;
    }
    if (!(e->freeList = HMX_NListCreate())) {
        HMX_TRACE_E("can not alloc flist\n");
        goto fail;
    }
    if (HMX_SMallocAdd(e, rounded) != 0) {
        HMX_TRACE_E("HMX_SMallocAdd failed.\n");
        goto fail;
    }
    const char *label = name ? name : "smem";
    e->name = HMX_MALLOC(strlen(label) + 1);
    if (!e->name) {
        HMX_TRACE_E("Out of memory\n");
        goto fail;
    }
    strcpy(e->name, label);
    s_registered++;
    HMX_TRACE_D("success size(%d) index(%d)\n", (int)rounded, index);
    return 0;
fail:
    clear_entry(e);
    return -1;
}

int HMX_SMalloc_Register(uint32_t size, const char *name)
{
    HMX_SMalloc_Lock();
    HMX_TRACE_D("size(%d)\n", (int)size);
    int r = register_locked(size, name);
    HMX_SMalloc_UnLock();
    return r;
}

int HMX_SMalloc_UnRegister(uint32_t size)
{
    HMX_SMalloc_Lock();
    HMX_TRACE_D("size(%d)\n", (int)size);
    HMXSmemEntry *e = find_entry(size);
    int r = -1;
    if (e) {
        HMX_TRACE_D("registered size(%d)\n", (int)e->size);
        clear_entry(e);
        s_registered--;
        r = 0;
    }
    HMX_SMalloc_UnLock();
    return r;
}

int HMX_SMemIsReg(uint32_t size)
{
    HMX_SMalloc_Lock();
    int r = find_entry(size) != NULL;
    HMX_SMalloc_UnLock();
    return r;
}

const char *HMX_SMemGetName(uint32_t size)
{
    HMX_SMalloc_Lock();
    HMXSmemEntry *e = find_entry(size);
    const char *name = e ? e->name : NULL;
    HMX_SMalloc_UnLock();
    return name;
}

static void *take_block(HMXSmemEntry *e)
{
    HMXListNode *n = HMX_NListGetHead(e->freeList);
    if (n) {
        SmemBlock *b = n->data;
        if (b->size != e->size) {
            HMX_TRACE_E("invalid mem block size\n");
            return NULL;
        }
        HMX_NListDel(e->freeList, n);
        HMX_NListAddTail(e->allocated, n);
        b->owner = e->allocated;
        b->inUse = 1;
        memset(b->block, 0, b->size);
        return b->block;
    }
    for (HMXListNode *cn = HMX_NListGetHead(e->chunks); cn; cn = cn->next) {
        HMXSmemChunk *c = cn->data;
        if (c->handed >= HMX_SMEM_CHUNK_BLOCKS)
            continue;
        uint32_t i = c->handed++;
        SmemBlock *b = &c->records[i];
        b->block = c->area + (size_t)i * e->size;
        b->size = e->size;
        b->index = i;
        b->inUse = 1;
        b->owner = e->allocated;
        memset(b->block, 0, b->size);
        HMX_NListAddTail(e->allocated, &c->nodes[i]);
        return b->block;
    }
    return NULL;
}

void *HMX_SMalloc(uint32_t size)
{
    HMX_SMalloc_Lock();
    HMXSmemEntry *e = find_entry(size);
    void *block = NULL;
    if (!e) {
        HMX_TRACE_E("can not find registerd memroy size(%d)\n", (int)size);
    } else if (!(block = take_block(e)) && HMX_SMallocAdd(e, e->size) == 0) {
        block = take_block(e);
    }
    HMX_SMalloc_UnLock();
    return block;
}

/* The chunk, slot and record of a block, or NULL when it is none of ours. */
static SmemBlock *find_record(HMXSmemEntry *e, const void *block, HMXListNode **node)
{
    const uint8_t *p = block;
    for (HMXListNode *cn = HMX_NListGetHead(e->chunks); cn; cn = cn->next) {
        HMXSmemChunk *c = cn->data;
        size_t span = (size_t)HMX_SMEM_CHUNK_BLOCKS * e->size;
        if (p < c->area || p >= c->area + span)
            continue;
        size_t offset = (size_t)(p - c->area);
        uint32_t i = (uint32_t)(offset / e->size);
        if (offset % e->size != 0 || i >= c->handed)
            return NULL;
        *node = &c->nodes[i];
        return &c->records[i];
    }
    return NULL;
}

int HMX_SFree(void *block, uint32_t size)
{
    HMX_SMalloc_Lock();
    HMXSmemEntry *e = find_entry(size);
    int r = -1;
    HMXListNode *node = NULL;
    SmemBlock *b = e ? find_record(e, block, &node) : NULL;
    if (!e) {
        HMX_TRACE_E("can not find registerd memroy size(%d)\n", (int)size);
    } else if (!b) {
        HMX_TRACE_E("block(%p) is not from the pool of size(%d)\n", block, (int)e->size);
    } else if (!b->inUse) {
        HMX_TRACE_E("double free of block(%p) size(%d)\n", block, (int)e->size);
    } else {
        b->inUse = 0;
        HMX_NListDel(e->allocated, node);
        HMX_NListAddTail(e->freeList, node);
        b->owner = e->freeList;
        r = 0;
    }
    HMX_SMalloc_UnLock();
    return r;
}

int hmx_smem_owns(const void *block, uint32_t size)
{
    HMX_SMalloc_Lock();
    HMXSmemEntry *e = find_entry(size);
    HMXListNode *node = NULL;
    int owns = e && find_record(e, block, &node) != NULL;
    HMX_SMalloc_UnLock();
    return owns;
}

void HMX_SMemStatus(uint32_t *reserved, uint32_t *used, uint32_t *free)
{
    HMX_SMalloc_Lock();
    HMX_TRACE_I("total registered (%d)\n", s_registered);
    for (int i = 0; i < HMX_SMEM_SLOTS; i++) {
        HMXSmemEntry *e = &s_entries[i];
        if (e->size == 0)
            continue;
        uint32_t chunks = (uint32_t)HMX_NListGetNum(e->chunks);
        uint32_t res = chunks * HMX_SMEM_CHUNK_BLOCKS * e->size;
        uint32_t fr = (uint32_t)HMX_NListGetNum(e->freeList) * e->size;
        /* Blocks never taken from a chunk are reserved but neither used nor
         * returned; used counts what callers hold. */
        uint32_t us = (uint32_t)HMX_NListGetNum(e->allocated) * e->size;
        HMX_TRACE_I("### index(%d) size:%d alist:%x flist:%x\n", i, (int)e->size,
                    (unsigned)(uintptr_t)e->allocated, (unsigned)(uintptr_t)e->freeList);
        HMX_TRACE_I("smem(%d) total alloc list count:%d reseve:%d(bytes) used:%d(bytes) "
                    "free:%d(bytes)\n\n",
                    (int)e->size, (int)chunks, (int)res, (int)us, (int)fr);
        if (reserved)
            *reserved += res;
        if (used)
            *used += us;
        if (free)
            *free += fr;
    }
    HMX_SMalloc_UnLock();
}

void *hmx_node_alloc(uint32_t size, const char *file, int line, const char *function)
{
    if (HMX_SMemIsReg(size))
        return HMX_SMalloc(size);
    return HMX_Malloc(size, 0, 0, file, line, function);
}

void hmx_node_free(void *node, uint32_t size)
{
    if (!node)
        return;
    if (hmx_smem_owns(node, size))
        HMX_SFree(node, size);
    else
        HMX_FREE(node);
}
