/* The MP4 reader's description of a recording: HMXMediaInfo filled from
 * the tracks that the box walk built. */
#ifndef MP4_INFO_H
#define MP4_INFO_H

#include "hmx_media.h"
#include "mp4_reader_priv.h"

/* Describes every kept track into info (the caller zeroed it), makes the
 * first track of each media current and opens each track's frame data.
 * Tracks past what HMXMediaInfo holds are dropped. */
int32_t mp4_fill_info(MP4Reader *r, HMXMediaInfo *info);

/* Keeps in out (capacity bytes) the whole units of start-code data that
 * fit, in order; returns the bytes kept. */
uint32_t mp4_keep_units(const uint8_t *data, uint32_t size, uint8_t *out, uint32_t capacity);

#endif
