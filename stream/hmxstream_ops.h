/* The table of backend operations behind a stream handle, in slot order.
 * An empty slot makes the matching stream call fail with
 * HMX_ERR_NOTSUPPORTED (the current-size slot falls back to the size slot). */
#ifndef HMXSTREAM_OPS_H
#define HMXSTREAM_OPS_H

#include "hmx_stream_file.h"

typedef struct HMXStreamOps {
    int32_t (*open)(HMXStreamFile **out, const char *path, int write, int create);
    int32_t (*dup)(HMXStreamFile *file, HMXStreamFile **out);
    int32_t (*close)(HMXStreamFile *file);
    int32_t (*index)(HMXStreamFile *file, uint32_t *cursor, uint32_t cacheSize);
    int32_t (*release)(HMXStreamFile *file, uint32_t cursor);
    int64_t (*size)(HMXStreamFile *file);
    int64_t (*curSize)(HMXStreamFile *file);
    const char *(*getName)(HMXStreamFile *file);
    int32_t (*read)(HMXStreamFile *file, uint32_t cursor, void *buffer, uint32_t length);
    int32_t (*write)(HMXStreamFile *file, uint32_t cursor, const void *data, uint32_t length);
    int32_t (*skip)(HMXStreamFile *file, uint32_t cursor, int32_t count);
    int32_t (*seek)(HMXStreamFile *file, uint32_t cursor, uint32_t position);
    int32_t (*seekEnd)(HMXStreamFile *file, uint32_t cursor, int32_t offset);
    int64_t (*pos)(HMXStreamFile *file, uint32_t cursor);
    int32_t (*showBuffer)(HMXStreamFile *file, void *buffer, uint32_t length);
    int32_t (*showSkip)(HMXStreamFile *file, int32_t count);
    int64_t (*showPos)(HMXStreamFile *file);
    int32_t (*showReset)(HMXStreamFile *file);
    int64_t (*getFileSize)(HMXStreamFile *file);
    int32_t (*setSync)(HMXStreamFile *file, int flag);
} HMXStreamOps;

#endif
