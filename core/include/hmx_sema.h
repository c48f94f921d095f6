/* Counting semaphores and events (semaphores that start at 0). Waiters are
 * served strictly first in, first out: a put gives its unit to the longest
 * waiter, never to a thread that arrives after it. A sent event nobody waits
 * for is kept: each send adds a unit, each wait takes one. */
#ifndef HMX_SEMA_H
#define HMX_SEMA_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

typedef struct HMXSema HMXSema;

/* The name is only a label. */
HMX_API HMXSema *HMX_SemaCreate(const char *name, uint32_t count);
HMX_API int HMX_SemaDestroy(HMXSema *sema);
/* timeout in ms: 0 takes a unit only when one is there, HMX_WAIT_FOREVER
 * waits without limit. 0 when a unit was taken, else EAGAIN (time-out 0) or
 * ETIMEDOUT. */
HMX_API int HMX_SemaGet(HMXSema *sema, uint32_t timeout);
HMX_API int HMX_SemaPut(HMXSema *sema);
HMX_API int HMX_SemaStatus(HMXSema *sema);
HMX_API int HMX_SemaReset(HMXSema *sema);

HMX_API HMXSema *HMX_EventCreate(const char *name);
HMX_API int HMX_EventDestroy(HMXSema *event);
HMX_API int HMX_EventWait(HMXSema *event, uint32_t timeout);
HMX_API int HMX_EventSend(HMXSema *event);
HMX_API int HMX_EventStatus(HMXSema *event);

HMX_EXTERN_C_END

#endif
