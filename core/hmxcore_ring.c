/* The byte ring: a buffer of twice the ring size whose unread bytes lie at
 * buffer + read offset; once the offset reaches the ring size they move back
 * to the start. */
#include <string.h>

#include "hmx_mem.h"
#include "hmx_ring.h"
#include "hmx_trace.h"

#define HMX_TRACE_MODULE "hmxring"

struct HMXRing {
    uint8_t *buffer;
    uint32_t size;
    uint32_t length; /* unread bytes */
    uint32_t offset; /* where they start */
};

#define RING_CHECK(ring, failure)                      \
    do {                                               \
        if (!(ring)) {                                 \
            HMX_TRACE_E("invalid ring buffer handle\n"); \
            return failure;                            \
        }                                              \
    } while (0)

HMXRing *HMXRing_Create(uint32_t size)
{
    HMX_TRACE_T("size(%d)\n", (int)size);
    if (size == 0 || size > UINT32_MAX / 2) {
        HMX_TRACE_E("invalid ring size(%d)\n", (int)size);
        return NULL;
    }
    HMXRing *r = HMX_MALLOC(sizeof(HMXRing));
    if (!r) {
        HMX_TRACE_E("out of memory. can not create ring buf handle. size(%d)\n",
                    (int)sizeof(HMXRing));
        return NULL;
    }
    r->buffer = HMX_MALLOC_RAW(2 * size);
    if (!r->buffer) {
        HMX_TRACE_E("out of memory. can not alloc ring buf. size(%d)\n", (int)(2 * size));
        HMX_FREE(r);
        return NULL;
    }
    r->size = size;
    HMX_TRACE_D("ring buffer(%p) created. size(%d)\n", (void *)r, (int)size);
    return r;
}

int HMXRing_Destroy(HMXRing *ring)
{
    RING_CHECK(ring, -1);
    HMX_TRACE_T("ring buffer (%p)\n", (void *)ring);
    HMX_TRACE_D("ring buffer (%p) size(%d)\n", (void *)ring, (int)ring->size);
    HMX_FREE(ring->buffer);
    HMX_FREE(ring);
    return 0;
}

void HMXRing_Reset(HMXRing *ring)
{
    RING_CHECK(ring, );
    HMX_TRACE_T("ring buffer (%p)\n", (void *)ring);
    HMX_TRACE_T("cur ring buffer length(%d)\n", (int)ring->length);
    ring->length = 0;
}

static uint32_t write_room(const HMXRing *r)
{
    uint32_t behind = 2 * r->size - (r->offset + r->length);
    return behind < r->size ? behind : r->size;
}

uint8_t *HMXRing_GetWBuf(HMXRing *ring, uint32_t *window)
{
    RING_CHECK(ring, NULL);
    uint8_t *p = ring->buffer + ring->offset + ring->length;
    if (window)
        *window = write_room(ring);
    HMX_TRACE_T("write Ptr(%x) size(%d)\n", (unsigned)(uintptr_t)p, (int)write_room(ring));
    return p;
}

/* A count past the window would place unread bytes outside the buffer. */
uint32_t HMXRing_FillWBuf(HMXRing *ring, uint32_t written)
{
    RING_CHECK(ring, 0);
    uint32_t room = write_room(ring);
    if (written > room) {
        HMX_TRACE_E("write len(%d) exceeds the window(%d)\n", (int)written, (int)room);
        written = room;
    }
    ring->length += written;
    HMX_TRACE_D("updated write buffer len(%d)\n", (int)ring->length);
    return ring->length;
}

uint8_t *HMXRing_GetRBuf(HMXRing *ring, uint32_t *length)
{
    RING_CHECK(ring, NULL);
    uint8_t *p = ring->buffer + ring->offset;
    if (length)
        *length = ring->length;
    HMX_TRACE_T("read Ptr(%x) offset(%d) size(%d)\n", (unsigned)(uintptr_t)p, (int)ring->offset,
                (int)ring->length);
    return p;
}

uint32_t HMXRing_DelRBuf(HMXRing *ring, uint32_t consumed)
{
    RING_CHECK(ring, 0);
    if (consumed > ring->length) {
        HMX_TRACE_E("consumed(%d) exceeds the unread length(%d)\n", (int)consumed,
                    (int)ring->length);
        consumed = ring->length;
    }
    ring->offset += consumed;
    ring->length -= consumed;
    if (ring->offset >= ring->size) {
        memmove(ring->buffer, ring->buffer + ring->offset, ring->length);
        ring->offset = 0;
    }
    HMX_TRACE_D("updated read buffer size(%d) offset(%d)\n", (int)ring->length,
                (int)ring->offset);
    return ring->length;
}
