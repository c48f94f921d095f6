/* The table of a container reader's operations that the reader front binds
 * after recognising the file, in slot order. An empty slot is NULL. The AVI
 * and MP4 readers each provide their functions with these signatures. */
#ifndef HMX_READER_SLOTS_H
#define HMX_READER_SLOTS_H

#include "hmx_media.h"
#include "hmx_stream_buf.h"

typedef void *HMXContainer;

typedef struct HMXReaderSlots {
    int32_t (*open)(HMXContainer *out, HMXStreamBuf *stream);
    int32_t (*openParam)(HMXContainer *out, HMXReaderParam *param);
    int32_t (*close)(HMXContainer container);
    int32_t (*getInfo)(HMXContainer container, HMXMediaInfo *info, int readIndex);
    int32_t (*start)(HMXContainer container, uint32_t *time);
    int32_t (*makeIndex)(HMXContainer container, int unused);
    int32_t (*readThumbnail)(HMXContainer container, HMXMediaFrame *frame);
    int32_t (*readFrame)(HMXContainer container, HMXMediaFrame *frame);
    int32_t (*readFrameInfo)(HMXContainer container, HMXMediaFrame *frame);
    /* Seeks answer non-zero when the container found a position; time is
     * the request in and the landing out, in ms. */
    int (*seekByTime)(HMXContainer container, uint32_t *time, int flag);
    int (*seekByKeyFrame)(HMXContainer container, uint32_t *time, int flag);
    int (*seekBySubtitle)(HMXContainer container, uint32_t *time, int flag);
    int (*seekByMedia)(HMXContainer container, uint32_t *time, uint32_t media);
    int (*changeTrack)(HMXContainer container, uint32_t track, uint32_t time, uint32_t media);
    int32_t (*getStatus)(HMXContainer container, uint32_t status[5]);
    int32_t (*setStatus)(HMXContainer container, uint32_t value);
} HMXReaderSlots;

#endif
