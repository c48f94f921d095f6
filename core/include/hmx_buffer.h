/* A first-in first-out pool of variable-size media buffers in one area: a
 * producer reserves a write window, fills it and commits it as a node;
 * consumers read the oldest node and release it. Duplicated handles share
 * the pool, each reading with its own position; a node is freed once every
 * handle has released it. Results: 0, or HMXBUF_ERR_*. */
#ifndef HMX_BUFFER_H
#define HMX_BUFFER_H

#include <stdbool.h>

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

#define HMXBUF_ERR_INVAL (-22)
#define HMXBUF_ERR_NOSPACE (-28)  /* no write space or no node left */
#define HMXBUF_ERR_NONODE (-25)   /* no node to read */
#define HMXBUF_ERR_TIMEOUT (-110) /* the external lock was not free in time */

#define HMXBUF_MEDIA_VIDEO 1
#define HMXBUF_MEDIA_AUDIO 2
#define HMXBUF_MEDIA_OTHER 3

typedef void *(*HMXBufAllocFunc)(uint32_t size);
typedef void (*HMXBufFreeFunc)(void *buffer);

typedef struct HMXBufParam {
    uint32_t bufSize;
    uint32_t minSize;   /* the write window handed out */
    uint32_t nodeCount;
    uint32_t align;     /* below 2 counts as 1 */
    int index;          /* stream index */
    int media;          /* HMXBUF_MEDIA_* */
    void *extBuf;
    HMXBufAllocFunc extAlloc;
    HMXBufFreeFunc extFree;
} HMXBufParam;

typedef struct HMXBufNode {
    uint8_t *buf;
    uint32_t size;
    uint32_t windowSize;
    uint32_t alignedSize;
    int64_t timestamp;
    uint32_t attr[2];    /* stored and returned unchanged */
    int index;
    int refCount;
    uintptr_t value[2];  /* stored and returned unchanged */
} HMXBufNode;

typedef struct HMXBufStatus {
    uint32_t bufSize;
    uint32_t minSize;
    uint32_t heldBytes;
    uint32_t count;
    uint32_t writeIndex;
    uint32_t readIndex;
    int64_t timeSpan; /* newest minus oldest unread time stamp */
    int index;
    int media;
} HMXBufStatus;

/* Fill levels in percent: video pools 0 to 15, audio, other, and a flag set
 * while the last measured level is 80 % or more. */
typedef struct hmxbufUsageInfo {
    int video[16];
    int audio;
    int other;
    int highUsage;
} hmxbufUsageInfo;

typedef struct HMXBuf HMXBuf;

HMX_API HMXBuf *HMXBuf_Create(const HMXBufParam *param, HMXBuf *duplicate);
HMX_API void HMXBuf_Destroy(HMXBuf *buf);
HMX_API int HMXBuf_GetWBuf(HMXBuf *buf, HMXBufNode *node);
HMX_API int HMXBuf_FillWBuf(HMXBuf *buf, const HMXBufNode *node);
HMX_API int HMXBuf_GetRBuf(HMXBuf *buf, HMXBufNode *node);
HMX_API int HMXBuf_DelRBuf(HMXBuf *buf, const HMXBufNode *node);
HMX_API int HMXBuf_FindRBuf(HMXBuf *buf, const void *address, HMXBufNode *node);
HMX_API int HMXBuf_BufStatus(HMXBuf *buf, HMXBufStatus *status);
HMX_API int HMXBuf_GetBufRefCnt(HMXBuf *buf);
HMX_API int HMXBuf_AddBufRefCnt(HMXBuf *buf);
HMX_API bool HMXBuf_CheckBuf(HMXBuf *buf, const HMXBufNode *node, const void *expected);
/* The external lock, for callers that need several calls in one critical
 * section; waits at most 3000 ms, HMXBUF_ERR_TIMEOUT after that. */
HMX_API int HMXBuf_LockEnter(HMXBuf *buf);
HMX_API int HMXBuf_LockLeave(HMXBuf *buf);
HMX_API hmxbufUsageInfo *HMXBuf_GetUsage(void);

HMX_EXTERN_C_END

#endif
