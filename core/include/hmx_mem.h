/* Allocation front: every block of the C libraries, with the caller's source
 * position, an alignment and a fill byte. A table of the live blocks is kept
 * so that what is still allocated can be reported. */
#ifndef HMX_MEM_H
#define HMX_MEM_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

typedef void *(*HMXNCMallocFunc)(uint32_t size, int flags);
typedef void (*HMXNCFreeFunc)(void *block, int flags);

/* fill -1 leaves the block as the allocator gives it; otherwise every byte
 * gets the low byte of fill. alignment 0 is the heap's own. */
HMX_API void *HMX_Malloc(uint32_t size, uint32_t alignment, int fill,
                         const char *file, int line, const char *function);
HMX_API void *HMX_ReAlloc(void *block, uint32_t size, uint32_t alignment,
                          const char *file, int line, const char *function);
HMX_API void *HMX_Calloc(uint32_t count, uint32_t size, int unused,
                         const char *file, int line, const char *function);
HMX_API void HMX_Free(void *block, int flags);

HMX_API int HMX_MemInit(HMXNCMallocFunc ncMalloc, HMXNCFreeFunc ncFree);
HMX_API void *HMX_DefaultNCMalloc(uint32_t size, int flags);
HMX_API void HMX_DefaultNCFree(void *block, int flags);
HMX_API void *HMX_NonCacheMalloc(uint32_t size, uint32_t alignment, int fill,
                                 const char *file, int line, const char *function);
HMX_API void HMX_NonCacheFree(void *block);
HMX_API uint32_t HMX_NonCacheGetPhys(void *block);
HMX_API void HMX_NonCacheFlush(void *block, uint32_t size);
HMX_API void HMX_MemTrace(int flag);
HMX_API int HMX_Memcleanup(void);

HMX_API void *HMX_Memmem(const void *buffer, uint32_t bufferLength,
                         const void *pattern, uint32_t patternLength);

/* The allocation table. */
HMX_API void HMX_MemTblAdd(void *block, uint32_t size, uint32_t alignment,
                           const char *file, int line, const char *function);
HMX_API void HMX_MemTblUpdate(void *oldBlock, void *newBlock, uint32_t size);
HMX_API void HMX_MemTblRemove(void *block);

typedef struct HMXMemBlockInfo {
    const void *block;
    uint32_t size;
    uint32_t alignment;
    const char *file;
    int line;
    const char *function;
} HMXMemBlockInfo;

typedef void (*HMXMemReportFunc)(const HMXMemBlockInfo *info, void *user);

/* Live blocks and their bytes; the report calls back once per live block
 * (with the table locked: the callback must not allocate through the front). */
HMX_API uint32_t HMX_MemTblCount(uint64_t *bytes);
HMX_API uint32_t HMX_MemTblReport(HMXMemReportFunc report, void *user);

#define HMX_MALLOC(size) HMX_Malloc((uint32_t)(size), 0, 0, HMX_SRC_POS)
#define HMX_MALLOC_RAW(size) HMX_Malloc((uint32_t)(size), 0, -1, HMX_SRC_POS)
#define HMX_REALLOC(block, size) HMX_ReAlloc((block), (uint32_t)(size), 0, HMX_SRC_POS)
#define HMX_FREE(block) HMX_Free((block), 0)

HMX_EXTERN_C_END

#endif
