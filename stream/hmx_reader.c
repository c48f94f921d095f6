/* The reader front: recognises the container from the first bytes of the
 * file by asking each reader of a table in turn, binds that reader's
 * operations, and forwards every call to it with the front's per-media
 * positions, time deltas and read window. */
#define HMX_TRACE_MODULE "hmxreader"

#include <string.h>

#include "hmx_avi_reader.h"
#include "hmx_core.h"
#include "hmx_mp4_reader.h"
#include "hmx_reader.h"
#include "hmx_reader_slots.h"
#include "hmx_stream_buf.h"

/* The probes look no further than byte 10 of these bytes. They get no length, so a new probe must
   stay within PROBE_SIZE. */
#define PROBE_SIZE 4096u
#define INDEX_STACK 0x20000u

/* Per-media slots of positions and deltas: audio, video, text. */
enum { M_AUDIO, M_VIDEO, M_TEXT, M_COUNT };

/* Both limits are in ms, like the positions. Reads test only stop, while most seeks test start as
   well; a start of 0 sets no lower limit. */
typedef struct HMXReaderWindow {
    uint32_t start;
    uint32_t stop; /* 0: no window */
} HMXReaderWindow;

/* Time stamp of the last frame read or of the last seek, in ms. */
typedef uint32_t HMXReaderPosition;
/* Added to every time stamp read, in ms. */
typedef int32_t HMXReaderTimeDelta;

/* Owns its stream, container, index thread and mutex, which HMXReaderClose gives up. Only the
   container is reached through slots, and a slot may be NULL, so each use of one needs a test or a
   fallback. */
struct HMXReader {
    HMXStreamBuf *stream;
    HMXContainer container;
    const HMXReaderSlots *slots;
    HMXReaderWindow window;
    /* HMXReaderClose sets indexStop from the caller's thread and index_task polls it between two
       steps, hence volatile. */
    volatile uint8_t indexStop, indexDone;
    HMXThread *indexThread;
    HMXMutex *mutex;
    /* Filled by a successful HMXReaderGetInfo. Until then, reads of audio, video or text fail with
       HMX_ERR_FAIL, so callers ask for the description before the first frame. */
    uint8_t has[M_COUNT];
    /* Holds the container's own time, without the delta, so that HMXReaderChangeTrack can hand it
       back to the container as it is. */
    HMXReaderPosition position[M_COUNT];
    HMXReaderTimeDelta delta[M_COUNT];
};

/* Slots not named here are NULL. With no readFrameInfo and no seekBySubtitle, an AVI file gets the
   front's fallback for both: the read calls no container function and the subtitle seek returns 0. */
static const HMXReaderSlots kAviSlots = {
    .open = AVIReaderOpen,
    .close = AVIReaderClose,
    .getInfo = AVIReaderGetInfo,
    .readFrame = AVIReaderReadFrame,
    .seekByTime = AVIReaderSeekByTime,
    .seekByKeyFrame = AVIReaderSeekByKeyFrame,
    .seekByMedia = AVIReaderSeekByMedia,
    .changeTrack = AVIReaderChangeTrack,
};

static const HMXReaderSlots kMp4Slots = {
    .open = MP4FReaderOpen,
    .close = MP4FReaderClose,
    .getInfo = MP4FReaderGetInfo,
    .readFrame = MP4FReaderReadFrame,
    .readFrameInfo = MP4FReaderReadFrameInfo,
    .seekByTime = MP4FReaderSeekByTime,
    .seekByKeyFrame = MP4FReaderSeekByKeyFrame,
    .seekBySubtitle = MP4FReaderSeekBySubtitle,
    .seekByMedia = MP4FReaderSeekByMedia,
    .changeTrack = MP4FReaderChangeTrack,
};

static int probe_mp4(const uint8_t *head)
{
    /* An MP4 box starts with a 4-byte size and then its type, so the type is at offset 4. Files
       that start with their data or index box, without ftyp, are accepted too. */
    return !memcmp(head + 4, "ftyp", 4) || !memcmp(head + 4, "mdat", 4) ||
           !memcmp(head + 4, "moov", 4);
}

/* "AVI " and "AVIX" alike: a file may start with an OpenDML part. */
static int probe_avi(const uint8_t *head)
{
    /* Bytes 4 to 7 hold the RIFF size, which differs from file to file, so they are left out of
       the comparison. */
    return !memcmp(head, "RIFF", 4) && !memcmp(head + 8, "AVI", 3);
}

/* One row per container. The name goes only to the trace; the probe decides, and slots is what the
   reader keeps. */
typedef struct ReaderKind {
    const char *name;
    int (*probe)(const uint8_t *head);
    const HMXReaderSlots *slots;
} ReaderKind;

/* Tried in order; the first whose probe accepts the file reads it. */
static const ReaderKind kReaders[] = {
    {"MP4", probe_mp4, &kMp4Slots},
    {"AVI", probe_avi, &kAviSlots},
};

static void lock(HMXReader *r)
{
    /* The mutex is NULL while the reader is being opened and stays so if it could not be created;
       locking then does nothing. */
    if (r->mutex)
        HMX_MutexLock(r->mutex, HMX_WAIT_FOREVER);
}

static void unlock(HMXReader *r)
{
    if (r->mutex)
        HMX_MutexUnLock(r->mutex);
}

/* Binds the reader whose probe accepts the file's first bytes. A file
 * shorter than the probe compares against zeros. */
static int32_t SelectReader(HMXReader *r)
{
    uint8_t *head = HMX_MALLOC(PROBE_SIZE);
    if (!head)
        return HMX_ERR_NOMEM;
    int32_t n = HMXStreamBuf_ShowBuffer(r->stream, head, PROBE_SIZE);
    /* Only a negative result is a failure. A short count goes on to the probes, so that a tiny
       file is refused as an unknown format and not as a read error. */
    if (n < 0) {
        HMX_FREE(head);
        return n;
    }
    r->slots = NULL;
    for (size_t i = 0; i < sizeof(kReaders) / sizeof(kReaders[0]) && !r->slots; i++) {
        if (kReaders[i].probe(head)) {
            r->slots = kReaders[i].slots;
            HMX_TRACE_D("container %s\n", kReaders[i].name);
        }
    }
    HMX_FREE(head);
    if (!r->slots) {
        HMX_TRACE_E("[Reader]\tReaderOpen - File format is not supported!\n");
        return HMX_ERR_FORMAT;
    }
    return 0;
}

/* A reader with its stream open and its container chosen. */
static int32_t open_stream(HMXReader **out, const HMXReaderParam *param)
{
    *out = NULL;
    if (!param || (!param->source && !param->path))
        return HMX_ERR_FAIL;
    /* No field is set here apart from the stream and the slots, and a failed open already makes
       HMXReaderClose test indexThread and mutex. The code therefore relies on HMX_MALLOC returning
       zeroed memory. */
    HMXReader *r = HMX_MALLOC(sizeof(*r));
    if (!r)
        return HMX_ERR_NOMEM;
    int32_t ret = HMXStreamBuf_Open(&r->stream, param->source ? param->source : param->path, 0, 0);
    if (ret >= 0)
        ret = SelectReader(r);
    if (ret < 0) {
        HMXStreamBuf_Close(r->stream);
        HMX_FREE(r);
        return ret;
    }
    *out = r;
    return 0;
}

int32_t HMXReaderOpen(HMXReader **out, HMXReaderParam *param)
{
    if (!out)
        return HMX_ERR_FAIL;
    *out = NULL;
    HMXReader *r;
    int32_t ret = open_stream(&r, param);
    if (ret < 0)
        return ret;
    /* The size is reported only for a file opened by path; a caller that passed a source keeps its
       own value. An unknown size becomes 0. */
    if (!param->source) {
        int64_t size = HMXStreamBuf_Size(r->stream);
        param->size = size < 0 ? 0 : (uint32_t)size;
    }
    ret = r->slots->open ? r->slots->open(&r->container, r->stream) : HMX_ERR_FAIL;
    if (ret < 0) {
        /* The container did not open, so its pointer is cleared to keep HMXReaderClose from
           calling the close slot on it. The stream and the reader itself are still released there. */
        r->container = NULL;
        HMXReaderClose(r);
        return ret;
    }
    /* Without a mutex the reader still works for a single thread. */
    r->mutex = HMX_MutexCreate();
    *out = r;
    return 0;
}

void HMXReaderClose(HMXReader *r)
{
    HMX_TRACE_T("Enter. hReader(%p)\n", (void *)r);
    if (!r)
        return;
    /* The thread calls into the container, so it has to be stopped before the container is closed.
       The container in turn was opened on the stream, which therefore goes last. */
    if (r->indexThread) {
        r->indexStop = 1;
        HMX_ThreadDelete(r->indexThread, NULL);
    }
    if (r->container && r->slots->close)
        r->slots->close(r->container);
    if (r->mutex)
        HMX_MutexDestroy(r->mutex);
    HMXStreamBuf_Close(r->stream);
    HMX_FREE(r);
}

/* The first argument is 64 bits wide so that a product can be compared before it is narrowed. The
   result is never above b, so it fits in 32 bits. */
static uint32_t min_u32(uint64_t a, uint32_t b)
{
    return a < b ? (uint32_t)a : b;
}

/* The defaults every caller may rely on: frame buffers sized for the
 * largest frame, every stream with a duration. */
static void apply_defaults(HMXMediaInfo *info)
{
    if (info->timescale == 0)
        info->timescale = 1000;
    /* The counts may exceed what the description has room for, so each loop is bounded by its
       maximum. All audio streams share one structure, so passes after the first change nothing. */
    for (uint32_t i = 0; i < min_u32(info->audioCount, HMX_MEDIA_MAX_AUDIO); i++) {
        HMXAudioStreamInfo *a = &info->audio;
        /* Without a bit rate, a quarter of the sample rate is used, up to 8192: 16000 Hz gives
           4000, and 44100 Hz would give 11025 and is cut to 8192. */
        if (a->maxFrameSize == 0)
            a->maxFrameSize = a->bitRate ? 512000 : min_u32(a->sampleRate / 4, 8192);
        if (a->duration == 0)
            a->duration = info->duration;
    }
    for (uint32_t i = 0; i < min_u32(info->videoCount, HMX_MEDIA_MAX_VIDEO); i++) {
        HMXVideoStreamInfo *v = &info->video[i];
        /* Half a byte per pixel: 1920 x 1080 gives 1036800, unless HMX_VIDEO_MAX_FRAME is lower.
           The 64-bit product keeps large dimensions from wrapping. */
        if (v->maxFrameSize == 0)
            v->maxFrameSize = min_u32((uint64_t)v->width * v->height / 2, HMX_VIDEO_MAX_FRAME);
        if (v->duration == 0)
            v->duration = info->duration;
    }
    for (uint32_t i = 0; i < min_u32(info->textCount, HMX_MEDIA_MAX_TEXT); i++) {
        HMXTextStreamInfo *t = &info->text[i];
        /* A bitRate of 64 at a frameRate of 10 gives 64 * 125 / 10 = 800. A frame rate of 0 takes
           the fixed 1024, which also avoids dividing by zero. */
        if (t->maxFrameSize == 0)
            t->maxFrameSize =
                t->frameRate ? min_u32((uint64_t)t->bitRate * 125 / t->frameRate, UINT32_MAX)
                             : 1024;
        if (t->duration == 0)
            t->duration = info->duration;
    }
}

/* Builds the index step by step until makeIndex returns a negative value or the reader is being
   closed. It does not take the reader's mutex, so a makeIndex slot must itself cope with reads and
   seeks running beside it. */
static void *index_task(void *arg)
{
    HMXReader *r = arg;
    while (!r->indexStop && r->slots->makeIndex(r->container, 0) >= 0)
        ;
    r->indexDone = 1;
    return NULL;
}

int32_t HMXReaderGetInfo(HMXReader *r, HMXMediaInfo *info)
{
    if (!r || !info)
        return HMX_ERR_FAIL;
    lock(r);
    if (!r->slots->getInfo) {
        unlock(r);
        return HMX_ERR_FAIL;
    }
    int32_t ret = r->slots->getInfo(r->container, info, 1);
    unlock(r);
    if (ret < 0)
        return ret;
    /* Set only after success, so a failed call leaves the earlier flags as they were. */
    r->has[M_AUDIO] = info->audioCount != 0;
    r->has[M_VIDEO] = info->videoCount != 0;
    r->has[M_TEXT] = info->textCount != 0;
    apply_defaults(info);
    /* Started once: a later call finds indexThread set and only refreshes the description. */
    if (r->slots->makeIndex && !r->indexThread)
        r->indexThread =
            HMX_ThreadCreate("ReaderMakeIndex", 0, INDEX_STACK, index_task, r);
    return 0;
}

/* Describes a file without leaving a reader open. Unlike HMXReaderGetInfo it applies no defaults,
   so sizes and durations the container leaves at 0 stay 0, and param->size is not filled in. */
int32_t HMXReaderGetInfoFile(HMXReaderParam *param, HMXMediaInfo *info)
{
    if (!info)
        return HMX_ERR_FAIL;
    HMXReader *r;
    int32_t ret = open_stream(&r, param);
    if (ret < 0)
        return ret;
    ret = r->slots->open ? r->slots->open(&r->container, r->stream) : HMX_ERR_FAIL;
    if (ret >= 0) {
        ret = r->slots->getInfo ? r->slots->getInfo(r->container, info, 0) : HMX_ERR_FAIL;
        if (r->slots->close)
            r->slots->close(r->container);
    }
    HMXStreamBuf_Close(r->stream);
    HMX_FREE(r);
    return ret;
}

/* The front's media slot of a frame's media; -1 for other values. */
static int media_slot(uint32_t media)
{
    switch (media) {
    case HMX_MEDIA_AUDIO:
        return M_AUDIO;
    case HMX_MEDIA_VIDEO:
        return M_VIDEO;
    case HMX_MEDIA_TEXT:
        return M_TEXT;
    default:
        return -1;
    }
}

typedef int32_t (*ReadSlot)(HMXContainer container, HMXMediaFrame *frame);

/* Common path of the three read calls. Media without a slot in the front, and anything but video
   when videoOnly is set, return 0 with the frame untouched. */
static int32_t read_through(HMXReader *r, HMXMediaFrame *frame, ReadSlot slot, int videoOnly)
{
    if (!r || !frame)
        return HMX_ERR_FAIL;
    int m = media_slot(frame->media);
    if (m < 0 || (videoOnly && m != M_VIDEO))
        return 0;
    lock(r);
    if (!r->has[m]) {
        unlock(r);
        return HMX_ERR_FAIL;
    }
    /* The last position is already past the window, so the container is not asked again. A
       position equal to stop still reads on. */
    if (r->window.stop && r->position[m] > r->window.stop) {
        unlock(r);
        return HMX_ERR_EOD;
    }
    int32_t ret = slot ? slot(r->container, frame) : 0;
    r->position[m] = (uint32_t)frame->cts;
    /* The sum is signed and 64 bits wide, so a negative delta cannot wrap: a stamp of 100 with a
       delta of -250 gives -150 and is reported as 0. */
    int64_t cts = (int64_t)frame->cts + r->delta[m];
    frame->cts = cts < 0 ? 0 : (uint64_t)cts;
    unlock(r);
    /* Here the shifted time counts. With stop at 5000, a frame at 4990 and a delta of 20 becomes
       5010 and is answered with HMX_ERR_EOD, although the container has already read it. */
    if (r->window.stop && frame->cts > r->window.stop)
        return HMX_ERR_EOD;
    return ret;
}

int32_t HMXReaderReadFrame(HMXReader *r, HMXMediaFrame *frame)
{
    return read_through(r, frame, r ? r->slots->readFrame : NULL, 0);
}

int32_t HMXReaderReadFrameInfo(HMXReader *r, HMXMediaFrame *frame)
{
    return read_through(r, frame, r ? r->slots->readFrameInfo : NULL, 0);
}

int32_t ReaderReadThumb(HMXReader *r, HMXMediaFrame *frame)
{
    return read_through(r, frame, r ? r->slots->readThumbnail : NULL, 1);
}

/* The window's hold on a seek target: a time before the window moves to
 * its start; one beyond its stop is refused. */
static int window_allows(const HMXReader *r, uint32_t *time)
{
    /* With a window of 2000 to 8000, a target of 500 becomes 2000, 8000 passes, and 9000 is
       refused with *time unchanged. */
    if (r->window.start && *time < r->window.start)
        *time = r->window.start;
    else if (r->window.stop && *time > r->window.stop)
        return 0;
    return 1;
}

static void set_positions(HMXReader *r, uint32_t time)
{
    for (int m = 0; m < M_COUNT; m++)
        r->position[m] = time;
}

int HMXReaderSeekByTime(HMXReader *r, uint32_t *time, int flag)
{
    if (!r || !time || !window_allows(r, time))
        return 0;
    lock(r);
    int ok = r->slots->seekByTime ? r->slots->seekByTime(r->container, time, flag) : 0;
    /* The container may land later than asked. If that is at or past stop, nothing of the window
       would be left to play, so the seek is repeated from the window's start. */
    if (r->slots->seekByTime && r->window.stop && *time >= r->window.stop) {
        *time = r->window.start;
        ok = r->slots->seekByTime(r->container, time, 1);
    }
    /* Positions take the time the container wrote back, not the one requested, since the next
       window test and track change start from them. */
    set_positions(r, *time);
    unlock(r);
    return ok;
}

int HMXReaderSeekByKeyFrame(HMXReader *r, uint32_t *time, int flag)
{
    if (!r || !time || !window_allows(r, time))
        return 0;
    lock(r);
    int ok = 0;
    /* A container without a key frame seek falls back to its plain time seek. */
    if (r->slots->seekByKeyFrame)
        ok = r->slots->seekByKeyFrame(r->container, time, flag);
    else if (r->slots->seekByTime)
        ok = r->slots->seekByTime(r->container, time, 0);
    set_positions(r, *time);
    unlock(r);
    return ok;
}

int HMXReaderSeekBySubtitle(HMXReader *r, uint32_t *time, int flag)
{
    if (!r || !time)
        return 0;
    lock(r);
    int ok = r->slots->seekBySubtitle ? r->slots->seekBySubtitle(r->container, time, flag) : 0;
    set_positions(r, *time);
    unlock(r);
    return ok;
}

int HMXReaderSeekByMedia(HMXReader *r, uint32_t *time, uint32_t media)
{
    if (!r || !time || !window_allows(r, time))
        return 0;
    lock(r);
    int ok = r->slots->seekByMedia ? r->slots->seekByMedia(r->container, time, media) : 0;
    int m = media_slot(media);
    /* Only the media that was sought moves; the other positions keep their place. */
    if (m >= 0)
        r->position[m] = *time;
    unlock(r);
    return ok;
}

int32_t HMXReaderStart(HMXReader *r, uint32_t *time)
{
    if (!r || !time)
        return HMX_ERR_FAIL;
    if (r->slots->start)
        return r->slots->start(r->container, time);
    /* Reading starts at 0 anyway, so a time of 0 needs no seek and succeeds even where the
       container cannot seek. */
    if (*time != 0 && !HMXReaderSeekByTime(r, time, 0))
        return HMX_ERR_FAIL;
    return 0;
}

int HMXReaderChangeTrack(HMXReader *r, uint32_t track, uint32_t media)
{
    int m = media_slot(media);
    /* Having nothing to switch counts as success, hence 1 and not 0. */
    if (!r || m < 0 || !r->slots->changeTrack)
        return 1;
    return r->slots->changeTrack(r->container, track, r->position[m], media);
}

int HMXReaderGetStatus(HMXReader *r, uint32_t status[5])
{
    if (!r || !status)
        return 0;
    memset(status, 0, 5 * sizeof(status[0]));
    if (r->slots->getStatus) {
        r->slots->getStatus(r->container, status);
        return 1;
    }
    int64_t s = HMXStreamBuf_Size(r->stream), c = HMXStreamBuf_CurSize(r->stream);
    int64_t p = HMXStreamBuf_ShowPos(r->stream);
    /* Without a usable size or position no ratio can be formed, so both values report 100. */
    if (s <= 0 || c < 0 || p < 0) {
        status[0] = status[1] = 100;
        return 1;
    }
    status[1] = (uint32_t)(c * 100 / s);
    /* status[0] compares the bytes ahead of the read position with a tenth of what is still to
       come. For s = 1000, c = 400 and p = 380, w is 60 and status[0] is 20 * 100 / 60 = 33, while
       status[1] is 40. With fewer than 10 bytes to come w is 0, and 100 is reported instead of
       dividing by it. */
    int64_t w = (s - c) * 10 / 100;
    status[0] = w == 0 ? 100 : (uint32_t)((c - p) * 100 / w);
    return 1;
}

int32_t HMXReaderSetStatus(HMXReader *r, uint32_t value)
{
    if (!r || !r->slots->setStatus)
        return 0;
    lock(r);
    int32_t ret = r->slots->setStatus(r->container, value);
    unlock(r);
    return ret;
}

int HMXReaderSetSkip(HMXReader *r, uint32_t start, uint32_t stop, int enable, int force)
{
    if (!r)
        return 0;
    if (!enable) {
        r->window.start = r->window.stop = 0;
        return 1;
    }
    r->window.start = start;
    r->window.stop = stop;
    /* The later of audio and video counts as the point reached; text is left out. */
    uint32_t played = r->position[M_AUDIO] > r->position[M_VIDEO] ? r->position[M_AUDIO]
                                                                 : r->position[M_VIDEO];
    if ((played < start || force) && r->slots->seekByTime) {
        /* The seek writes its landing time into window.start, so the window then begins where
           reading really resumes. */
        r->slots->seekByTime(r->container, &r->window.start, 0);
        /* Landing at or past stop would leave an empty window. For 2000 to 3000 with a landing at
           3500, the start goes back to 2000 and the seek is repeated with flag 1. */
        if (r->window.start >= stop) {
            r->window.start = start;
            r->slots->seekByTime(r->container, &r->window.start, 1);
        }
    }
    return 1;
}

int HMXReaderSetTimeDelta(HMXReader *r, int32_t delta, uint32_t media)
{
    int m = media_slot(media);
    if (!r)
        return 0;
    if (m >= 0) {
        /* Deltas add up: 200 and then 300 give 500, while 0 clears the sum. The addition is done
           in 64 bits and clamped, so repeated calls cannot overflow the stored value. */
        int64_t d = delta == 0 ? 0 : (int64_t)r->delta[m] + delta;
        r->delta[m] = d > INT32_MAX ? INT32_MAX : d < INT32_MIN ? INT32_MIN : (int32_t)d;
    }
    return 1;
}

int32_t HMXReaderOpenSubtitle(void)
{
    return 0;
}
