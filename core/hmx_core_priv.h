/* What the core's own modules share and no other library sees. */
#ifndef HMX_CORE_PRIV_H
#define HMX_CORE_PRIV_H

#include <pthread.h>
#include <time.h>

#include "hmx_list.h"
#include "hmx_thread.h"

/* ThreadSanitizer does not know the clock-selecting waits (clocklock,
 * sem_clockwait): under it the realtime variants keep its view of the locks. */
#if defined(__SANITIZE_THREAD__)
#define HMX_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define HMX_UNDER_TSAN 1
#endif
#endif

struct HMXMutex {
    pthread_mutex_t mutex;
};

/* The absolute time timeout milliseconds from now on the given clock. */
struct timespec hmx_deadline(clockid_t clock, uint32_t timeout);

/* Locked-list operations that must be one step for their callers: taking
 * the first node, and finding and unlinking the node that carries data. */
HMXListNode *hmx_list_pop_head(HMXList *list);
HMXListNode *hmx_list_take(HMXList *list, void *data);

/* 1 when block is a block of the size pool registered for size. */
int hmx_smem_owns(const void *block, uint32_t size);

/* Small records of lists and queues: from the size pool when their size is
 * registered there, else from the allocation front; freed where they came
 * from. */
void *hmx_node_alloc(uint32_t size, const char *file, int line, const char *function);
void hmx_node_free(void *node, uint32_t size);

#endif
