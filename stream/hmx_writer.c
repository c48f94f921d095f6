/* The writer front: a table of container writers chosen by format, the
 * free-space budget and the caller's limits checked before every frame,
 * and one mutex around each frame write. */
#define HMX_TRACE_MODULE "hmxstreamw"

#include <stdio.h>
#include <string.h>

#include "hmx_avi_writer.h"
#include "hmx_core.h"
#include "hmx_mp4_writer.h"
#include "hmx_stream_buf.h"
#include "hmx_writer.h"

#define DURATION_SLACK_MS 100u
#define PATH_COPY 256

typedef struct HMXWriterOps {
    uint32_t format;
    /* Logged once, when select_writer picks this row. */
    const char *trace;
    int32_t (*open)(void **out, HMXStreamBuf *stream, int interleave, uint64_t expiry);
    int32_t (*close)(void *handle);
    int32_t (*setInfo)(void *handle, HMXMediaInfo *info, uint64_t startTime);
    /* May be NULL; HMXWriterGetSize then asks the stream for its size instead. */
    uint64_t (*getSize)(void *handle);
    int32_t (*writeFrame)(void *handle, HMXMediaFrame *frame);
} HMXWriterOps;

/* One row per container format. A new format needs only a row here, because the front reaches the
   container functions through ops and never by name. */
static const HMXWriterOps kWriters[] = {
    {HMX_WRITER_AVI, "File format AVI selected", AVIWriterOpen, AVIWriterClose, AVIWriterSetInfo,
     AVIWriterGetCurSize, AVIWriterWriteFrame},
    {HMX_WRITER_MP4, "File format MP4 selected", MP4WriterOpen, MP4WriterClose, MP4WriterSetInfo,
     MP4WriterGetCurSize, MP4WriterWriteFrame},
};

struct HMXWriter {
    HMXStreamBuf *stream;
    void *container;
    const HMXWriterOps *ops;
    HMXMutex *mutex;
    /* Free space beyond the reserve at the last measure, and the bytes the
     * file had on disk then: what is still to be written must fit. A
     * volume that cannot be asked is not budgeted. */
    int64_t budget;
    uint64_t onDiskAtMeasure;
    /* While this is 0, budget and onDiskAtMeasure carry no meaning and fits_budget lets every size
       through. */
    uint8_t budgeted;
    /* Zero switches a limit off. The first is in bytes, the second in milliseconds, the third in
       frames. */
    uint32_t sizeLimit, durationLimit, videoFrameLimit;
    /* Video frames written successfully; refused or failed ones are not counted. */
    uint32_t videoFrames;
    /* Borrowed from the caller's parameters, not copied. measure_budget reads it again during
       writes, so the string must live as long as the writer. */
    const char *target;
    char path[PATH_COPY];
};

static const HMXWriterOps *select_writer(uint32_t format)
{
    for (size_t i = 0; i < sizeof(kWriters) / sizeof(kWriters[0]); i++) {
        if (kWriters[i].format == format) {
            HMX_TRACE_I("%s\n", kWriters[i].trace);
            return &kWriters[i];
        }
    }
    HMX_TRACE_E("can not support File format (%u)\n", format);
    return NULL;
}

/* A target wins over a path, the same preference HMXWriterOpen uses when it opens the stream. */
static const char *volume_path(const HMXWriter *w)
{
    return w->target ? w->target : w->path;
}

/* Measures the free space of the recording's volume again. */
static void measure_budget(HMXWriter *w)
{
    int64_t free = HMX_GetFreeDiskSpace(volume_path(w));
    if (free < 0) {
        w->budgeted = 0;
        return;
    }
    w->budgeted = 1;
    /* Taken together with the free space, since the two figures are only meaningful as a pair. A
       negative answer counts as nothing on disk. */
    int64_t onDisk = HMXStreamBuf_GetFileSize(w->stream);
    w->onDiskAtMeasure = onDisk > 0 ? (uint64_t)onDisk : 0;
    if (free < (int64_t)HMX_WRITER_DISK_RESERVE) {
        HMX_TRACE_E("[Writer] Disk free space is under 10MB (%lld)\n", (long long)free);
        /* Clamped at 0 rather than left negative, because fits_budget casts the budget to unsigned
           and a negative value would become a huge allowance. */
        w->budget = 0;
    } else {
        w->budget = free - (int64_t)HMX_WRITER_DISK_RESERVE;
    }
}

/* needed is the size of the whole file, not of the next frame, so the bytes already on disk are
   added back to the budget. With a budget of 1000 and 400 bytes on disk at the measure, a total of
   1400 fits and 1401 does not. */
static int fits_budget(const HMXWriter *w, uint64_t needed)
{
    return !w->budgeted || (uint64_t)w->budget + w->onDiskAtMeasure >= needed;
}

static void release(HMXWriter *w)
{
    if (w->container)
        w->ops->close(w->container);
    if (w->mutex)
        HMX_MutexDestroy(w->mutex);
    HMXStreamBuf_Close(w->stream);
    HMX_FREE(w);
}

int32_t HMXWriterOpen(HMXWriter **out, const HMXWriterParam *param)
{
    if (out)
        *out = NULL;
    if (!out || !param || (!param->path && !param->target))
        return HMX_ERR_FAIL;
    /* Chosen before the file is opened: a format no writer has must not
     * touch an existing file. */
    const HMXWriterOps *ops = select_writer(param->format);
    if (!ops)
        return HMX_ERR_FORMAT;
    HMXWriter *w = HMX_MALLOC(sizeof(*w));
    if (!w) {
        HMX_TRACE_E("HMXWriter alloc failed. size(%zu)\n", sizeof(*w));
        return HMX_ERR_NOMEM;
    }
    w->ops = ops;
    /* The option call takes no stream handle, so it is not tied to this writer. It comes before
       the open so that the option is already set when the file is opened. */
    if (param->writeOption)
        HMXStreamBuf_SetOption(param->writeOption, param->optionCallback);
    const char *name = param->path;
    uint32_t size = 0;
    if (param->target) {
        w->target = param->target;
        name = param->target;
        size = param->targetSize;
    }
    /* The copy keeps at most 255 characters and the terminator. The open below uses the caller's
       own string, not this copy. */
    if (param->path)
        snprintf(w->path, sizeof(w->path), "%s", param->path);
    int32_t r = HMXStreamBuf_Open(&w->stream, name, size, 1);
    if (r < 0) {
        HMX_TRACE_E("[Writer] WriterOpen - StreamInOutOpen error!!!\n");
        HMX_FREE(w);
        return r;
    }
    w->sizeLimit = param->sizeLimit;
    w->durationLimit = param->durationLimit;
    w->videoFrameLimit = param->videoFrameLimit;
    r = ops->open(&w->container, w->stream, param->interleave, param->expiry);
    if (r < 0) {
        HMX_TRACE_E("[Writer] container open failed (0x%x)\n", (unsigned)r);
        /* Cleared so that release does not close a container whose open failed. */
        w->container = NULL;
        release(w);
        return r;
    }
    measure_budget(w);
    /* Too little space is only logged and the open still succeeds. Refusing is left to the check
       made before each frame. */
    if (w->budgeted && w->budget < (int64_t)param->requiredFreeSpace)
        HMX_TRACE_E("[Writer] Disk Free Size %lld MB - Not enough!!\n",
                    (long long)(w->budget / 1048576));
    else
        HMX_TRACE_I("[Writer] Disk Free Size %lld MB\n", (long long)(w->budget / 1048576));
    w->mutex = HMX_MutexCreate();
    if (!w->mutex) {
        HMX_TRACE_E("[Writer] mutex create failed\n");
        release(w);
        return HMX_ERR_NOMEM;
    }
    *out = w;
    return 0;
}

int32_t HMXWriterSetInfo(HMXWriter *writer, HMXMediaInfo *info, uint64_t startTime)
{
    if (!writer || !info)
        return HMX_ERR_FAIL;
    return writer->ops->setInfo(writer->container, info, startTime);
}

/* Takes no lock of its own: check_frame calls it with the mutex already held, so locking here
   would lock the mutex twice on the write path. */
uint64_t HMXWriterGetSize(HMXWriter *writer)
{
    if (!writer)
        return 0;
    if (writer->ops->getSize)
        return writer->ops->getSize(writer->container);
    int64_t size = HMXStreamBuf_Size(writer->stream);
    return size > 0 ? (uint64_t)size : 0;
}

static int32_t check_limits(const HMXWriter *w, const HMXMediaFrame *frame, uint64_t needed)
{
    /* needed already includes the frame, so a file may end exactly at the limit but not one byte
       past it. */
    if (w->sizeLimit && needed > w->sizeLimit) {
        HMX_TRACE_E("[Writer] size limit (%u) reached\n", w->sizeLimit);
        return HMX_ERR_WRITE;
    }
    /* Tests where the frame ends, not where it starts. With a limit of 60000, a frame ending at
       60100 is accepted and one ending at 60101 is refused. */
    if (w->durationLimit &&
        frame->cts + frame->dur > (uint64_t)w->durationLimit + DURATION_SLACK_MS) {
        HMX_TRACE_E("[Writer] duration limit (%u) reached\n", w->durationLimit);
        return HMX_ERR_WRITE;
    }
    /* refused once more than the limit have been written: a limit of 100
     * takes 101 frames */
    if (w->videoFrameLimit && frame->media == HMX_MEDIA_VIDEO &&
        w->videoFrames > w->videoFrameLimit) {
        HMX_TRACE_E("[Writer] video frame limit (%u) reached\n", w->videoFrameLimit);
        return HMX_ERR_WRITE;
    }
    return 0;
}

/* The budget and limit checks of one frame; 0 when it may be written. */
static int32_t check_frame(HMXWriter *writer, const HMXMediaFrame *frame)
{
    /* The file size as it would be after this frame: 5000000 bytes so far and a frame of 20000
       give 5020000. */
    uint64_t needed = HMXWriterGetSize(writer) + frame->size;
    if (!fits_budget(writer, needed)) {
        HMX_TRACE_I("[Writer] WriterWrite Disk free space (%lld) media size (%u) check again\n",
                    (long long)writer->budget, frame->size);
        /* The budget is a snapshot, and space may have been freed since. The volume is asked again
           only when the snapshot says no, so ordinary frames cost no disk query. */
        measure_budget(writer);
        if (!fits_budget(writer, needed)) {
            HMX_TRACE_E("[Writer] WriterWrite Disk free space (%lld) media size (%u) disk full "
                        "error\n",
                        (long long)writer->budget, frame->size);
            return HMX_ERR_DISKFULL;
        }
    }
    return check_limits(writer, frame, needed);
}

int32_t HMXWriterWrite(HMXWriter *writer, HMXMediaFrame *frame)
{
    if (!writer || !frame) {
        if (frame)
            frame->size = 0;
        return HMX_ERR_FAIL;
    }
    /* The checks read the container's size and the frame count, which the
     * write of another thread changes: they are inside the lock too. */
    HMX_MutexLock(writer->mutex, HMX_WAIT_FOREVER);
    int32_t r = check_frame(writer, frame);
    if (r >= 0) {
        /* Reached only when the checks passed; a refused frame leaves the container untouched. */
        r = writer->ops->writeFrame(writer->container, frame);
        if (r < 0)
            HMX_TRACE_E("[Writer] WriterWriteFrame - Write failed (0x%x)\n", (unsigned)r);
        else if (frame->media == HMX_MEDIA_VIDEO)
            writer->videoFrames++;
    }
    /* Cleared on success and failure alike, and only after the checks and the container have used
       it. Callers must go by the return value and set the size again before reusing the frame. */
    frame->size = 0;
    HMX_MutexUnLock(writer->mutex);
    return r < 0 ? r : 0;
}

/* The mutex is destroyed without being taken, so no other thread may still be writing. The
   container is closed first because it was opened on the stream, which must still be open then. */
int32_t HMXWriterClose(HMXWriter *writer)
{
    if (!writer)
        return 0;
    int32_t result = writer->ops->close(writer->container);
    if (writer->mutex)
        HMX_MutexDestroy(writer->mutex);
    int32_t r = HMXStreamBuf_Close(writer->stream);
    /* The container's error takes precedence; a stream error is reported only when the container
       closed with 0. */
    if (result == 0 && r < 0)
        result = r;
    HMX_FREE(writer);
    return result;
}

/* Returns the writer's own copy of the path, even when a target was what got opened. The pointer
   dies with HMXWriterClose. */
const char *HMXWriterGetFilePath(HMXWriter *writer)
{
    return writer ? writer->path : NULL;
}

void HMXWriterSetSync(HMXWriter *writer, int flag)
{
    if (writer)
        HMXStreamBuf_SetSync(writer->stream, flag);
}
