/* A named, thread-safe double-ended queue of (data, size) items the caller
 * owns. With a maximum above 0 the item records come from a fixed pool and a
 * push fails when it is used up; with 0 they are made per push. Consumers can
 * wait for an item with a time-out. */
#ifndef HMX_QUEUE_H
#define HMX_QUEUE_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

typedef struct HMXQueue HMXQueue;

typedef struct HMXQueueNode {
    int size;
    void *data;
    struct HMXQueueNode *next;
    struct HMXQueueNode *prev;
} HMXQueueNode;

HMX_API HMXQueue *HMX_QueueCreate(const char *name, int maxItems);
HMX_API int HMX_QueueDestroy(HMXQueue *queue);
HMX_API int HMX_QueueReset(HMXQueue *queue);
HMX_API int HMX_QueuePush(HMXQueue *queue, void *data, int size);
HMX_API int HMX_QueuePush2Head(HMXQueue *queue, void *data, int size);
/* The head (tail) item's data, or NULL when none came within timeout ms
 * (0: do not wait, HMX_WAIT_FOREVER: no limit) or the queue was released. */
HMX_API void *HMX_QueuePop(HMXQueue *queue, int *size, uint32_t timeout);
HMX_API void *HMX_QueuePopTail(HMXQueue *queue, int *size, uint32_t timeout);
HMX_API void *HMX_QueuePeek(HMXQueue *queue, int *size);
HMX_API int HMX_QueueGetSize(HMXQueue *queue);
/* The next pop returns NULL; a consumer waiting now wakes for it. */
HMX_API int HMX_QueuePopRelease(HMXQueue *queue);
HMX_API const char *HMX_QueueGetName(HMXQueue *queue);
HMX_API int HMX_QueueFull(HMXQueue *queue);
HMX_API int HMX_QueueEmpty(HMXQueue *queue);

HMX_EXTERN_C_END

#endif
