/* Allocation front. Every block is registered in a table of live blocks with
 * the caller's source position, so that leaks can be reported by origin. */
#include <pthread.h>
#include <stdlib.h>
#include <string.h>

#include "hmx_mem.h"

/* Wraps the C heap and mirrors registered blocks in a hash table, with one mutex covering both the
   chains and the two running totals. Allocation obtains the block first and registers it second;
   freeing removes the entry first and gives the block back second. Reallocation moves the existing
   entry to the new address. The non-cache functions go through two replaceable function pointers
   instead and register nothing here. */
static HMXNCMallocFunc s_ncMalloc = HMX_DefaultNCMalloc;
static HMXNCFreeFunc s_ncFree = HMX_DefaultNCFree;

void *HMX_Malloc(uint32_t size, uint32_t alignment, int fill,
                 const char *file, int line, const char *function)
{
    void *block = NULL;
    if (alignment == 0) {
        /* A size of 0 becomes 1, so a null result means failure and nothing else. The table still
           records the requested 0. */
        block = malloc(size ? size : 1);
    } else {
        /* posix_memalign wants a multiple of sizeof(void *). */
        size_t align = alignment < sizeof(void *) ? sizeof(void *) : alignment;
        /* The alignment must also be a power of two: with 8-byte pointers, 4 is raised to 8 and
           works, while 24 is refused and ends as NULL. */
        if (posix_memalign(&block, align, size ? size : 1) != 0)
            block = NULL;
    }
    if (!block)
        return NULL;
    /* A fill of -1 leaves the contents unset. Other values are cut to their low byte, so 0x1FF
       fills with 0xFF. */
    if (fill != -1)
        memset(block, fill & 0xFF, size);
    HMX_MemTblAdd(block, size, alignment, file, line, function);
    return block;
}

void *HMX_ReAlloc(void *block, uint32_t size, uint32_t alignment,
                  const char *file, int line, const char *function)
{
    /* If this fails, the old block stays valid and its entry stays as it was. The source position
       is used just when block is null, because a moved block keeps the origin of its first
       allocation. */
    void *moved = realloc(block, size ? size : 1);
    /* The table keys on the old address only; it is never dereferenced. */
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
    if (block)
        HMX_MemTblUpdate(block, moved, size);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    if (!block && moved)
        HMX_MemTblAdd(moved, size, 0, file, line, function);
    return moved;
}

void *HMX_Calloc(uint32_t count, uint32_t size, int unused,
                 const char *file, int line, const char *function)
{
    void *block = calloc(count ? count : 1, size ? size : 1);
    if (block)
        HMX_MemTblAdd(block, size, 0, file, line, function);
    return block;
}

void HMX_Free(void *block, int flags)
{
    if (!block)
        return;
    /* The entry must go before the memory does. Once freed, the address can be handed to another
       thread and registered again, and a late removal could then drop that new entry. */
    HMX_MemTblRemove(block);
    free(block);
}

void *HMX_DefaultNCMalloc(uint32_t size, int flags)
{
    return malloc(size ? size : 1);
}

void HMX_DefaultNCFree(void *block, int flags)
{
    free(block);
}

/* A null argument leaves the current function in place. The two work as a pair, since s_ncFree
   receives what s_ncMalloc returned, and they are written without a lock, so install them before
   other threads allocate. */
int HMX_MemInit(HMXNCMallocFunc ncMalloc, HMXNCFreeFunc ncFree)
{
    if (ncMalloc)
        s_ncMalloc = ncMalloc;
    if (ncFree)
        s_ncFree = ncFree;
    return 0;
}

void *HMX_NonCacheMalloc(uint32_t size, uint32_t alignment, int fill,
                         const char *file, int line, const char *function)
{
    return s_ncMalloc(size, 0);
}

void HMX_NonCacheFree(void *block)
{
    s_ncFree(block, 0);
}

uint32_t HMX_NonCacheGetPhys(void *block)
{
    return 0;
}

void HMX_NonCacheFlush(void *block, uint32_t size)
{
}

void HMX_MemTrace(int flag)
{
}

int HMX_Memcleanup(void)
{
    return 0;
}

void *HMX_Memmem(const void *buffer, uint32_t bufferLength,
                 const void *pattern, uint32_t patternLength)
{
    if (!buffer || !pattern || patternLength > bufferLength)
        return NULL;
    /* This must come before the first pattern byte is read, as an empty pattern has none. */
    if (patternLength == 0)
        return (void *)buffer;
    const uint8_t *b = buffer;
    const uint8_t first = *(const uint8_t *)pattern;
    /* With a 5-byte buffer "abcab" and the pattern "cab", i runs from 0 to 2 and the match is
       found at 2. Comparing the first byte spares most memcmp calls. */
    for (uint32_t i = 0; i + patternLength <= bufferLength; i++) {
        if (b[i] == first && memcmp(b + i, pattern, patternLength) == 0)
            return (void *)(b + i);
    }
    return NULL;
}

/* The table of live blocks: a chained hash on the address. Its nodes come from
 * the plain heap, never from the front itself. */
#define TABLE_BUCKETS 4096

typedef struct MemNode {
    HMXMemBlockInfo info;
    struct MemNode *next;
} MemNode;

static MemNode *s_buckets[TABLE_BUCKETS];
static pthread_mutex_t s_tableLock = PTHREAD_MUTEX_INITIALIZER;
static uint32_t s_liveCount;
static uint64_t s_liveBytes;

static size_t bucket_of(const void *block)
{
    uintptr_t a = (uintptr_t)block;
    a ^= a >> 17;
    a *= 0x9E3779B97F4A7C15ull;
    /* The shift leaves the top 12 bits of a 64-bit product, 0 to 4095, which just fills 4096
       buckets. With a larger TABLE_BUCKETS the added buckets would stay empty. */
    return (size_t)(a >> 52) % TABLE_BUCKETS;
}

void HMX_MemTblAdd(void *block, uint32_t size, uint32_t alignment,
                   const char *file, int line, const char *function)
{
    MemNode *node = malloc(sizeof(*node));
    if (!node)
        return; /* bookkeeping only: the allocation itself stands */
    /* The initialiser is positional and depends on the field order of HMXMemBlockInfo. The file
       and function strings are kept as pointers, so they must outlive the entry. */
    node->info = (HMXMemBlockInfo){block, size, alignment, file, line, function};
    size_t b = bucket_of(block);
    pthread_mutex_lock(&s_tableLock);
    node->next = s_buckets[b];
    s_buckets[b] = node;
    s_liveCount++;
    s_liveBytes += size;
    pthread_mutex_unlock(&s_tableLock);
}

/* Call with s_tableLock held. Walking the links rather than the nodes lets the head of a chain be
   removed like any other node. The caller owns the result. */
static MemNode *unlink_node(const void *block)
{
    MemNode **link = &s_buckets[bucket_of(block)];
    for (; *link; link = &(*link)->next) {
        if ((*link)->info.block == block) {
            MemNode *node = *link;
            *link = node->next;
            s_liveCount--;
            s_liveBytes -= node->info.size;
            return node;
        }
    }
    return NULL;
}

void HMX_MemTblUpdate(void *oldBlock, void *newBlock, uint32_t size)
{
    if (!newBlock)
        return; /* a failed reallocation keeps the old block */
    pthread_mutex_lock(&s_tableLock);
    MemNode *node = unlink_node(oldBlock);
    if (node) {
        /* The new address usually hashes to another bucket, hence the unlink and relink. Growing
           100 bytes to 250 takes 100 off s_liveBytes in unlink_node and adds 250 here. */
        node->info.block = newBlock;
        node->info.size = size;
        size_t b = bucket_of(newBlock);
        node->next = s_buckets[b];
        s_buckets[b] = node;
        s_liveCount++;
        s_liveBytes += size;
    }
    pthread_mutex_unlock(&s_tableLock);
}

void HMX_MemTblRemove(void *block)
{
    pthread_mutex_lock(&s_tableLock);
    MemNode *node = unlink_node(block);
    pthread_mutex_unlock(&s_tableLock);
    /* An address that was not in the table gives a null node, which free ignores. */
    free(node);
}

uint32_t HMX_MemTblCount(uint64_t *bytes)
{
    pthread_mutex_lock(&s_tableLock);
    uint32_t count = s_liveCount;
    if (bytes)
        *bytes = s_liveBytes;
    pthread_mutex_unlock(&s_tableLock);
    return count;
}

uint32_t HMX_MemTblReport(HMXMemReportFunc report, void *user)
{
    uint32_t count = 0;
    pthread_mutex_lock(&s_tableLock);
    for (size_t b = 0; b < TABLE_BUCKETS; b++) {
        for (const MemNode *n = s_buckets[b]; n; n = n->next) {
            /* The callback runs with the table lock held, and that lock is not recursive:
               allocating or freeing through this front inside it would deadlock. The entry may
               vanish once the lock is released, so copy what is needed later. */
            if (report)
                report(&n->info, user);
            count++;
        }
    }
    pthread_mutex_unlock(&s_tableLock);
    return count;
}
