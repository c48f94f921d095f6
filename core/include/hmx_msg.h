/* A bounded channel of message records: a sender hands over a pointer to its
 * HMXMsgItem and keeps the record alive until it is received; a receiver
 * waits with a time-out and gets that very pointer back. */
#ifndef HMX_MSG_H
#define HMX_MSG_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

typedef struct HMXMsg HMXMsg;

typedef struct HMXMsgItem {
    int kind; /* not interpreted */
    uint32_t size;
    void *data;
} HMXMsgItem;

#define HMX_MSG_FULL (-16)

/* The name is only a label. */
HMX_API HMXMsg *HMX_MsgCreate(const char *name, int capacity, uint32_t maxSize);
HMX_API int HMX_MsgDestroy(HMXMsg *msg);
/* 0; -22 for a bad channel or item, HMX_MSG_FULL when capacity is reached. */
HMX_API int HMX_MsgSend(HMXMsg *msg, HMXMsgItem *item);
/* 0 with the item; the semaphore's non-zero result when none came within
 * timeout ms; -1 for a NULL out pointer. */
HMX_API int HMX_MsgReceive(HMXMsg *msg, HMXMsgItem **item, uint32_t timeout);

HMX_EXTERN_C_END

#endif
