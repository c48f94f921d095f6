/* Helpers shared by the video sources of the utility library (not exported). */
#ifndef HMXUTIL_VIDEO_PRIV_H
#define HMXUTIL_VIDEO_PRIV_H

#include "hmx_types.h"

/* One unit of start-code data: its bytes after the start code. */
typedef struct HMXUnit {
    const uint8_t *data;
    uint32_t length;
} HMXUnit;

/* Walks start-code data (3- or 4-byte start codes). Start with *pos 0;
 * each call gives the next unit (trailing zero bytes dropped) and returns
 * 1, or returns 0 at the end. Data that does not begin with a start code
 * gives no unit and sets *bad. */
int hmxutil_next_unit(const uint8_t *data, uint32_t length, uint32_t *pos, HMXUnit *unit,
                      int *bad);

/* A copy of a unit's payload with emulation prevention removed, plus a few
 * zero bytes of slack; NULL when it cannot be allocated. */
uint8_t *hmxutil_rbsp_copy(const uint8_t *data, uint32_t length, uint32_t *rbspLength);

#endif
