/* The writing interface of the container library: creates a recording,
 * binds the AVI or the MP4 writer, checks the free disk space and the
 * caller's limits before every frame, and serialises frame writes.
 * Call order: HMXWriterOpen, HMXWriterSetInfo once, HMXWriterWrite per
 * frame (any media, each stream in time order), HMXWriterClose. */
#ifndef HMX_WRITER_H
#define HMX_WRITER_H

#include "hmx_media.h"
#include "hmx_stream_file.h"

HMX_EXTERN_C_BEGIN

#define HMX_WRITER_AVI 0u
#define HMX_WRITER_MP4 1u
/* Bytes of the volume a recording never takes: the file is closed in
 * them (index, tables) when the budget runs out. */
#define HMX_WRITER_DISK_RESERVE 10485760u

typedef struct HMXWriter HMXWriter;

typedef struct HMXWriterParam {
    uint32_t format;      /* HMX_WRITER_AVI or HMX_WRITER_MP4 */
    const char *path;     /* file to create; its volume is checked for free space */
    const char *target;   /* when set, opened instead of path */
    uint32_t targetSize;  /* passed with target */
    uint8_t interleave;   /* MP4: one frame per chunk */
    uint64_t expiry;      /* expected length in ms (0: the writer's default) */
    uint32_t sizeLimit;   /* bytes, 0 none: a frame that takes the file past it is refused */
    uint32_t durationLimit; /* ms, 0 none: a frame ending after limit + 100 is refused */
    uint32_t videoFrameLimit; /* 0 none: video frames are refused once more than this many
                                 were written */
    uint32_t requiredFreeSpace; /* bytes; compared at open (trace only) */
    uint32_t writeOption; /* when not 0, the file backend's write option */
    HMXStreamOptionCallback optionCallback;
} HMXWriterParam;

/* 0 and the handle, HMX_ERR_NOMEM, HMX_ERR_FORMAT for a format no writer
 * has (no file is created), the stream's or the container's code. */
HMX_API int32_t HMXWriterOpen(HMXWriter **out, const HMXWriterParam *param);
/* The container writes its head; 0 or its code. */
HMX_API int32_t HMXWriterSetInfo(HMXWriter *writer, HMXMediaInfo *info, uint64_t startTime);
/* 0, HMX_ERR_DISKFULL when the volume has no room for the frame beyond the
 * reserve, HMX_ERR_WRITE when a limit is passed (the frame is not written
 * in both cases), or the container's code. frame->size is 0 afterwards. */
HMX_API int32_t HMXWriterWrite(HMXWriter *writer, HMXMediaFrame *frame);
/* The container finalises the file; returns the first write failure of the
 * recording (0 when all of it reached the file). NULL is ignored. */
HMX_API int32_t HMXWriterClose(HMXWriter *writer);
/* The container's size estimate of the closed file. */
HMX_API uint64_t HMXWriterGetSize(HMXWriter *writer);
HMX_API const char *HMXWriterGetFilePath(HMXWriter *writer);
/* Sync the file to disk at close. */
HMX_API void HMXWriterSetSync(HMXWriter *writer, int flag);

HMX_EXTERN_C_END

#endif
