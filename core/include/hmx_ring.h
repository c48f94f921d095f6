/* A byte ring that keeps its unread bytes contiguous (one producer, one
 * consumer, serialised by the caller), and named System V shared memory. */
#ifndef HMX_RING_H
#define HMX_RING_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

typedef struct HMXRing HMXRing;

HMX_API HMXRing *HMXRing_Create(uint32_t size);
HMX_API int HMXRing_Destroy(HMXRing *ring);
/* Forgets the unread bytes; the read offset stays. */
HMX_API void HMXRing_Reset(HMXRing *ring);
/* Where to write next; the window is the ring size, less when the buffer
 * behind the unread bytes has not that much left. */
HMX_API uint8_t *HMXRing_GetWBuf(HMXRing *ring, uint32_t *window);
/* Commits written bytes (at most the window); the new unread length. */
HMX_API uint32_t HMXRing_FillWBuf(HMXRing *ring, uint32_t written);
HMX_API uint8_t *HMXRing_GetRBuf(HMXRing *ring, uint32_t *length);
/* Consumes bytes (at most the unread length); the new unread length. */
HMX_API uint32_t HMXRing_DelRBuf(HMXRing *ring, uint32_t consumed);

/* A segment for the name, made for this user only (0600) or attached when
 * one with that name and size exists; created is set to 1 or 0. NULL when
 * the segment cannot be made or its name or size differ. */
HMX_API void *HMX_ShmMalloc(const char *name, uint32_t size, uint8_t *created,
                            const char *file, int line, const char *function);
HMX_API void HMX_ShmFree(void *area);

HMX_EXTERN_C_END

#endif
