/* Two allocators on top of the allocation front. The size-class pools hand
 * out zeroed fixed-size blocks for up to ten registered sizes from chunks of
 * 4096 blocks; lists and queues use them for their nodes when the size is
 * registered. The virtual heap carves variable-size blocks out of one region,
 * next fit from a roving position, each behind a checked header. */
#ifndef HMX_SMEM_H
#define HMX_SMEM_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

#define HMX_SMEM_SLOTS 10
#define HMX_SMEM_CHUNK_BLOCKS 4096
#define HMX_VBLOCK_HEADER 56

typedef struct HMXSmemEntry HMXSmemEntry;
typedef struct HMXVHeap HMXVHeap;

HMX_API void HMX_SMalloc_Init(void);
HMX_API void HMX_SMalloc_Deinit(void);
/* 0 also when the size is registered already, -1 on failure. */
HMX_API int HMX_SMalloc_Register(uint32_t size, const char *name);
HMX_API int HMX_SMalloc_UnRegister(uint32_t size);
HMX_API int HMX_SMemIsReg(uint32_t size);
HMX_API const char *HMX_SMemGetName(uint32_t size);
HMX_API void *HMX_SMalloc(uint32_t size);
/* 0; -1 for a block the pool did not hand out or has back already. */
HMX_API int HMX_SFree(void *block, uint32_t size);
HMX_API int HMX_SMallocAdd(HMXSmemEntry *entry, uint32_t size);
HMX_API void HMX_SMalloc_Lock(void);
HMX_API void HMX_SMalloc_UnLock(void);
HMX_API void HMX_SMemStatus(uint32_t *reserved, uint32_t *used, uint32_t *free);

/* The heap owns region from then on (it must come from the allocation
 * front); NULL makes one of size. */
HMX_API HMXVHeap *HMX_VMemCreate(void *region, uint32_t size);
HMX_API HMXVHeap *HMX_VMemReset(HMXVHeap *heap);
HMX_API void HMX_VMemDestroy(HMXVHeap *heap);
HMX_API void *HMX_VMalloc(HMXVHeap *heap, uint32_t size);
/* NULL when the new size fits nowhere; the old block is then untouched. */
HMX_API void *HMX_VReAlloc(HMXVHeap *heap, void *block, uint32_t size);
HMX_API int HMX_VFree(HMXVHeap *heap, void *block);
HMX_API uint32_t HMX_VGetFree(HMXVHeap *heap);

HMX_EXTERN_C_END

#endif
