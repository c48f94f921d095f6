/* The AVI writer: header list, stream lists, "movi" chunks with a legacy
 * index gathered in memory, and at close the index, the path block and the
 * patched sizes and rates. Every write failure is kept, so that close can
 * report a recording that did not reach the disk whole. */
#define HMX_TRACE_MODULE "HMXAVIW"

#include <stdlib.h>
#include <string.h>

#include "avi_layout.h"
#include "hmx_avi_writer.h"
#include "hmx_core.h"
#include "hmx_stream_format.h"
#include "hmxstream_priv.h"
#include "hmxutil_audio.h"

#define AVIH_SIZE 56u
#define PATH_BLOCK 320u
#define IDX1_GROW 16000u
/* The index grows as it fills; its first size is only a guess from the
 * expected length and must not turn a silly expiry into a huge block. */
#define IDX1_FIRST_MAX (16u << 20)
#define IDX1_FIRST_MIN IDX1_GROW
#define AVI_PCM 1u
#define TEXT_FIRST_DUR 50u

typedef struct AVIWStream {
    uint32_t media;  /* HMX_MEDIA_* */
    uint32_t number; /* position in the stream table: the chunk id's digits */
    uint32_t initialRate;
    uint32_t fixedRate;
    uint32_t codec;  /* audio codec; AVI_PCM counts samples */
    uint32_t blockAlign;
    uint32_t chunks;
    uint32_t frames;
    uint64_t videoDur, textDur; /* ms */
    uint64_t lastCts;
    uint8_t hasLast;
    uint8_t strh[AVI_STRH_SIZE];
    uint32_t strhPos;
} AVIWStream;

typedef struct AVIWriter {
    HMXStreamBuf *stream;
    uint32_t cursor;
    uint8_t hasCursor;
    uint64_t pos; /* where the next byte goes */
    int32_t error; /* first write failure */
    uint8_t *idx1;
    uint32_t idx1Cap, idx1Count, idx1Used;
    AVIWStream streams[HMX_AVI_WRITER_STREAMS];
    uint32_t streamCount;
    uint64_t callerValue;
    uint8_t avih[AVIH_SIZE];
    uint32_t avihPos;
    uint32_t moviListPos; /* the "movi" list's size field */
    uint32_t moviSize;    /* payload of the "movi" list, its fourcc included */
    uint32_t moviOffset;  /* next chunk, relative to the "movi" fourcc */
    uint64_t seconds;
    uint8_t noJunkFill;
    uint8_t infoSet;
} AVIWriter;

static void put_le16(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

static void put_le32(uint8_t *p, uint32_t v)
{
    put_le16(p, v);
    put_le16(p + 2, v >> 16);
}

static void put_tag(uint8_t *p, const char *tag)
{
    memcpy(p, tag, 4);
}

/* Writes bytes at the end; the first failure is kept for close. */
static int32_t put(AVIWriter *w, const void *data, uint32_t length)
{
    if (length == 0)
        return 0;
    int32_t r = HMXStreamBuf_WriteBuffer(w->stream, w->cursor, data, length);
    if (r >= 0 && (uint32_t)r != length)
        r = HMX_ERR_WRITE;
    if (r < 0) {
        if (w->error == 0)
            w->error = r;
        return r;
    }
    w->pos += length;
    return 0;
}

/* A chunk header: fourcc and size. */
static int32_t put_header(AVIWriter *w, const char *tag, uint32_t size)
{
    uint8_t b[8];
    put_tag(b, tag);
    put_le32(b + 4, size);
    return put(w, b, 8);
}

static int32_t put_zeros(AVIWriter *w, uint32_t count)
{
    static const uint8_t kZeros[256];
    while (count) {
        uint32_t n = count < sizeof(kZeros) ? count : (uint32_t)sizeof(kZeros);
        int32_t r = put(w, kZeros, n);
        if (r < 0)
            return r;
        count -= n;
    }
    return 0;
}

/* Rewrites a block written earlier (a header image) in place. */
static int32_t rewrite(AVIWriter *w, uint32_t offset, const uint8_t *data, uint32_t length)
{
    int32_t r = HMXStreamBuf_Seek(w->stream, w->cursor, offset);
    if (r >= 0)
        r = HMXStreamBuf_WriteBuffer(w->stream, w->cursor, data, length);
    int32_t back = HMXStreamBuf_Seek(w->stream, w->cursor, (uint32_t)w->pos);
    if (r >= 0 && back < 0)
        r = back;
    if (r < 0 && w->error == 0)
        w->error = r;
    return r < 0 ? r : 0;
}

int32_t AVIWriterWriteTagSize(void *handle, uint32_t offset, uint32_t value)
{
    AVIWriter *w = handle;
    if (!w)
        return HMX_ERR_FAIL;
    uint8_t b[4];
    put_le32(b, value);
    return rewrite(w, offset, b, 4);
}

int32_t AVIWriterOpen(void **out, HMXStreamBuf *stream, int interleave, uint64_t expiry)
{
    (void)interleave;
    if (!out || !stream)
        return HMX_ERR_FAIL;
    *out = NULL;
    AVIWriter *w = HMX_MALLOC(sizeof(*w));
    if (!w) {
        HMX_TRACE_E("AVIWriter alloc failed. size(%zu)\n", sizeof(*w));
        return HMX_ERR_NOMEM;
    }
    w->stream = stream;
    w->seconds = expiry / 1000;
    int32_t r = HMXStreamBuf_Index(stream, &w->cursor, 0);
    if (r < 0) {
        HMX_TRACE_E("HMXStreamBuf_Index failed (0x%x)\n", (unsigned)r);
        HMX_FREE(w);
        return r;
    }
    w->hasCursor = 1;
    r = put_header(w, "RIFF", 0);
    if (r >= 0)
        r = put(w, "AVI ", 4);
    if (r < 0) {
        HMXStreamBuf_Release(stream, w->cursor);
        HMX_FREE(w);
        return r;
    }
    *out = w;
    return 0;
}

static void make_strh(uint8_t *h, const char *type, uint32_t handler, uint32_t priority,
                      uint32_t scale, uint32_t rate, uint32_t sampleSize, uint32_t width,
                      uint32_t height)
{
    memset(h, 0, AVI_STRH_SIZE);
    put_tag(h, type);
    put_le32(h + 4, handler);
    put_le16(h + 12, priority);
    put_le32(h + 20, scale);
    put_le32(h + 24, rate);
    put_le32(h + 44, sampleSize);
    put_le16(h + 52, width);
    put_le16(h + 54, height);
}

typedef enum { FORMAT_VIDEO, FORMAT_AUDIO } FormatKind;

/* One "strl" list: strh, strf with the format block, and an optional name.
 * Returns the list's size (its payload) or a negative code. */
static int64_t put_stream_list(AVIWriter *w, AVIWStream *s, FormatKind kind, const void *record,
                               const char *name)
{
    uint32_t listPos = (uint32_t)w->pos + 4;
    int32_t r = put_header(w, "LIST", 0);
    if (r >= 0)
        r = put(w, "strl", 4);
    if (r >= 0)
        r = put_header(w, "strh", AVI_STRH_SIZE);
    s->strhPos = (uint32_t)w->pos;
    if (r >= 0)
        r = put(w, s->strh, AVI_STRH_SIZE);
    uint32_t strfPos = (uint32_t)w->pos + 4;
    if (r >= 0)
        r = put_header(w, "strf", 0);
    if (r < 0)
        return r;
    r = kind == FORMAT_VIDEO ? HMXStreamBuf_PutVideoFormat(w->stream, w->cursor, record)
                             : HMXStreamBuf_PutAudioFormat(w->stream, w->cursor, record);
    if (r < 0) {
        if (w->error == 0)
            w->error = r;
        return r;
    }
    uint32_t format = (uint32_t)r;
    w->pos += format;
    /* RIFF pads every chunk to an even size (an audio block with odd extra
     * bytes would shift every chunk after it). */
    if ((format & 1) && (r = put_zeros(w, 1)) < 0)
        return r;
    uint64_t size = 76 + (uint64_t)format + (format & 1);
    if ((r = AVIWriterWriteTagSize(w, strfPos, format)) < 0)
        return r;
    if (name && name[0]) {
        uint32_t n = (uint32_t)strnlen(name, 0xFFFF) + 1;
        uint32_t padded = n + (n & 1);
        if ((r = put_header(w, "strn", padded)) < 0 || (r = put(w, name, n - 1)) < 0 ||
            (r = put_zeros(w, padded - (n - 1))) < 0)
            return r;
        size += 8 + padded;
    }
    if ((r = AVIWriterWriteTagSize(w, listPos, (uint32_t)size)) < 0)
        return r;
    return (int64_t)size;
}

/* Writes a stream's list and adds its bytes to the header list's. */
static int32_t put_stream(AVIWriter *w, AVIWStream *s, FormatKind kind, const void *record,
                          const char *name, uint64_t *total, const char *what, uint32_t index)
{
    int64_t n = put_stream_list(w, s, kind, record, name);
    if (n < 0)
        return (int32_t)n;
    *total += (uint64_t)n + 8;
    HMX_TRACE_D("%s header write done index(%u) stream index(%u)\n", what, index, s->number);
    return 0;
}

static AVIWStream *add_stream(AVIWriter *w, uint32_t media)
{
    AVIWStream *s = &w->streams[w->streamCount];
    memset(s, 0, sizeof(*s));
    s->media = media;
    s->number = w->streamCount++;
    return s;
}

static int64_t put_video_streams(AVIWriter *w, const HMXMediaInfo *info)
{
    uint64_t total = 0;
    for (uint32_t i = 0; i < info->videoCount; i++) {
        const HMXVideoStreamInfo *v = &info->video[i];
        AVIWStream *s = add_stream(w, HMX_MEDIA_VIDEO);
        make_strh(s->strh, "vids", v->codec, v->priority & 0xFFFF, 1000, v->frameRate, 0,
                  v->width, v->height);
        s->initialRate = v->frameRate;
        s->fixedRate = v->fixedFrameRate;
        int32_t r = put_stream(w, s, FORMAT_VIDEO, v, i == 0 ? info->streamName : NULL, &total,
                               "video", i);
        if (r < 0)
            return r;
    }
    return (int64_t)total;
}

/* Samples per frame of compressed audio: the caller's value, else the
 * codec's, else one. A zero here would be a zero scale, which readers
 * divide by. */
static uint32_t audio_frame_samples(const HMXAudioStreamInfo *a)
{
    if (a->frameSamples)
        return a->frameSamples;
    uint32_t n = HMXUtil_GetAudioSampleSize(a->codec);
    if (n == 0 && a->codec == HMX_AUDIO_CODEC_MP3)
        n = a->sampleRate < 32000 ? 576 : 1152;
    return n ? n : 1;
}

static int64_t put_audio_streams(AVIWriter *w, HMXMediaInfo *info)
{
    uint64_t total = 0;
    for (uint32_t i = 0; i < info->audioCount; i++) {
        HMXAudioStreamInfo *a = &info->audio;
        AVIWStream *s = add_stream(w, HMX_MEDIA_AUDIO);
        s->codec = a->codec;
        if (a->codec == AVI_PCM) {
            uint32_t block = a->bitsPerSample / 8 * a->channels;
            if (block == 0)
                block = 1;
            make_strh(s->strh, "auds", 0, 0, block, a->sampleRate * block, block, 0, 0);
            a->blockAlign = block;
        } else {
            uint32_t samples = audio_frame_samples(a);
            make_strh(s->strh, "auds", 0, 0, samples, a->sampleRate, 0, 0, 0);
            a->blockAlign = samples;
        }
        s->blockAlign = a->blockAlign;
        s->initialRate = a->bitRate;
        int32_t r = put_stream(w, s, FORMAT_AUDIO, a, NULL, &total, "audio", i);
        if (r < 0)
            return r;
    }
    return (int64_t)total;
}

static int64_t put_text_streams(AVIWriter *w, const HMXMediaInfo *info)
{
    static const HMXVideoStreamInfo kNoVideo;
    uint64_t total = 0;
    for (uint32_t i = 0; i < info->textCount; i++) {
        const HMXTextStreamInfo *t = &info->text[i];
        AVIWStream *s = add_stream(w, HMX_MEDIA_TEXT);
        make_strh(s->strh, "txts", t->fourcc, 0, 1000, t->frameRate, 0, 0, 0);
        s->initialRate = t->frameRate;
        s->fixedRate = t->fixedFrameRate;
        int32_t r = put_stream(w, s, FORMAT_VIDEO, &kNoVideo, NULL, &total, "text", i);
        if (r < 0)
            return r;
    }
    return (int64_t)total;
}

static int32_t put_software(AVIWriter *w, const char *software)
{
    uint32_t n = (uint32_t)strnlen(software, HMX_SOFTWARE_SIZE - 1);
    if (n == 0)
        return 0;
    uint32_t padded = (n + 1) + ((n + 1) & 1);
    int32_t r = put_header(w, "LIST", padded + 12);
    if (r >= 0)
        r = put(w, "INFO", 4);
    if (r >= 0)
        r = put_header(w, "ISFT", padded);
    if (r >= 0)
        r = put(w, software, n);
    if (r >= 0)
        r = put_zeros(w, padded - n);
    return r;
}

static int32_t put_junk(AVIWriter *w, const HMXMediaInfo *info)
{
    uint32_t size = (uint32_t)(rand() % 224) + 32;
    size += size & 1;
    int32_t r = put_header(w, "JUNK", size);
    if (r >= 0)
        r = put_zeros(w, size);
    if (r >= 0 && info->adasBuffer && info->adasSize) {
        r = put_header(w, "JUNK", info->adasSize);
        if (r >= 0)
            r = put(w, info->adasBuffer, info->adasSize);
        if (r >= 0 && (info->adasSize & 1))
            r = put_zeros(w, 1);
    }
    return r;
}

/* The legacy index's first size, from the chunks a second brings. */
static uint32_t first_index_size(const AVIWriter *w, const HMXMediaInfo *info)
{
    uint64_t perSecond = 0;
    for (uint32_t i = 0; i < info->videoCount; i++)
        perSecond += info->video[i].frameRate / 1000;
    for (uint32_t i = 0; i < info->textCount; i++)
        perSecond += info->text[i].frameRate / 1000;
    if (info->audioCount) {
        const HMXAudioStreamInfo *a = &info->audio;
        uint32_t per = a->codec == AVI_PCM ? a->frameSamples : HMXUtil_GetAudioSampleSize(a->codec);
        if (per == 0)
            per = a->codec == AVI_PCM ? 0 : audio_frame_samples(a);
        /* PCM without a frame size: about one chunk per stream frame of video */
        perSecond += per ? a->sampleRate / per : 30;
    }
    uint64_t size = perSecond * AVI_IDX1_ENTRY * w->seconds;
    if (size < IDX1_FIRST_MIN)
        size = IDX1_FIRST_MIN;
    if (size > IDX1_FIRST_MAX)
        size = IDX1_FIRST_MAX;
    return (uint32_t)size;
}

static void make_avih(AVIWriter *w, const HMXMediaInfo *info)
{
    memset(w->avih, 0, sizeof(w->avih));
    if (info->videoCount) {
        put_le32(w->avih + 12, info->audioCount ? 0x910 : 0x810);
        put_le32(w->avih + 32, info->video[0].width);
        put_le32(w->avih + 36, info->video[0].height);
    }
    put_le32(w->avih + 24, info->audioCount + info->videoCount + info->textCount);
}

int32_t AVIWriterSetInfo(void *handle, HMXMediaInfo *info, uint64_t callerValue)
{
    AVIWriter *w = handle;
    if (!w || !info || w->infoSet)
        return HMX_ERR_FAIL;
    if (info->audioCount > HMX_MEDIA_MAX_AUDIO || info->videoCount > HMX_MEDIA_MAX_VIDEO ||
        info->textCount > HMX_MEDIA_MAX_TEXT) {
        HMX_TRACE_E("too many streams v(%u)a(%u)t(%u)\n", info->videoCount, info->audioCount,
                    info->textCount);
        return HMX_ERR_FAIL;
    }
    w->infoSet = 1;
    w->callerValue = callerValue;
    w->noJunkFill = info->metaValue & 1;
    HMX_TRACE_D("total stream size(%u) v(%u)a(%u)t(%u)\n",
                info->audioCount + info->videoCount + info->textCount, info->videoCount,
                info->audioCount, info->textCount);
    uint32_t hdrlPos = (uint32_t)w->pos + 4;
    make_avih(w, info);
    int32_t r = put_header(w, "LIST", 0);
    if (r >= 0)
        r = put(w, "hdrl", 4);
    if (r >= 0)
        r = put_header(w, "avih", AVIH_SIZE);
    w->avihPos = (uint32_t)w->pos;
    HMX_TRACE_D("avih size pos(%x)\n", w->avihPos);
    if (r >= 0)
        r = put(w, w->avih, AVIH_SIZE);
    if (r < 0)
        return r;
    uint64_t hdrlSize = 4 + 8 + AVIH_SIZE;
    int64_t n = put_video_streams(w, info);
    if (n >= 0) {
        hdrlSize += (uint64_t)n;
        n = put_audio_streams(w, info);
    }
    if (n >= 0) {
        hdrlSize += (uint64_t)n;
        n = put_text_streams(w, info);
    }
    if (n < 0)
        return (int32_t)n;
    hdrlSize += (uint64_t)n;
    if ((r = put_software(w, info->software)) < 0 ||
        (r = AVIWriterWriteTagSize(w, hdrlPos, (uint32_t)hdrlSize)) < 0 ||
        (r = put_junk(w, info)) < 0)
        return r;
    w->moviListPos = (uint32_t)w->pos + 4;
    if ((r = put_header(w, "LIST", 0)) < 0 || (r = put(w, "movi", 4)) < 0)
        return r;
    w->moviSize = 4;
    w->moviOffset = 4;
    w->idx1Cap = first_index_size(w, info);
    w->idx1 = HMX_MALLOC_RAW(w->idx1Cap);
    if (!w->idx1) {
        HMX_TRACE_E("idx1 alloc failed. size(%u)\n", w->idx1Cap);
        w->idx1Cap = 0;
        return HMX_ERR_NOMEM;
    }
    HMX_TRACE_D("Tblsize(%u)\n", w->idx1Cap);
    return 0;
}

static AVIWStream *find_stream(AVIWriter *w, uint32_t media, uint32_t index)
{
    uint32_t k = 0;
    for (uint32_t i = 0; i < w->streamCount; i++) {
        if (w->streams[i].media != media)
            continue;
        if (k++ == index)
            return &w->streams[i];
    }
    return NULL;
}

/* "NNdc", "NNwb", "NNtx": the stream number as two decimal digits. */
static void chunk_id(const AVIWStream *s, uint8_t id[4])
{
    id[0] = (uint8_t)('0' + s->number / 10);
    id[1] = (uint8_t)('0' + s->number % 10);
    const char *type = s->media == HMX_MEDIA_AUDIO ? "wb" : s->media == HMX_MEDIA_VIDEO ? "dc"
                                                                                         : "tx";
    id[2] = (uint8_t)type[0];
    id[3] = (uint8_t)type[1];
}

static int32_t put_index_entry(AVIWriter *w, const uint8_t id[4], uint32_t flags, uint32_t size)
{
    if (w->idx1Cap - w->idx1Used < AVI_IDX1_ENTRY) {
        if ((uint64_t)w->idx1Cap + IDX1_GROW > 0xFFFFFFF0u) {
            HMX_TRACE_E("not enough memory size(%u)\n", w->idx1Cap);
            return HMX_ERR_NOMEM;
        }
        uint8_t *grown = HMX_REALLOC(w->idx1, w->idx1Cap + IDX1_GROW);
        if (!grown) {
            HMX_TRACE_E("not enough memory size(%u)\n", w->idx1Cap + IDX1_GROW);
            return HMX_ERR_NOMEM;
        }
        w->idx1 = grown;
        w->idx1Cap += IDX1_GROW;
    }
    uint8_t *e = w->idx1 + w->idx1Used;
    memcpy(e, id, 4);
    put_le32(e + 4, flags);
    put_le32(e + 8, w->moviOffset);
    put_le32(e + 12, size);
    w->idx1Used += AVI_IDX1_ENTRY;
    w->idx1Count++;
    return 0;
}

static int32_t put_chunk(AVIWriter *w, const uint8_t id[4], const HMXMediaFrame *frame)
{
    uint8_t head[8];
    memcpy(head, id, 4);
    put_le32(head + 4, frame->size);
    int32_t r = put(w, head, 8);
    if (r >= 0)
        r = put(w, frame->buffer, frame->size);
    if (r >= 0 && (frame->size & 1))
        r = put_zeros(w, 1);
    if (r < 0)
        HMX_TRACE_E("AVIWriterWriteChunk fail\n");
    return r;
}

static void count_frame(AVIWriter *w, AVIWStream *s, const HMXMediaFrame *frame)
{
    uint32_t length = avi_le32(s->strh + 32);
    if (s->media == HMX_MEDIA_AUDIO) {
        /* PCM counts sample frames (the stream's scale is a block) */
        length += s->codec == AVI_PCM ? frame->size / s->blockAlign : 1;
    } else {
        /* the first frame counts its own duration (a text frame without
         * one counts 50 ms), every later one the step from the frame before */
        uint64_t step = s->hasLast                                   ? frame->cts - s->lastCts
                        : (frame->dur || s->media == HMX_MEDIA_VIDEO) ? frame->dur
                                                                      : TEXT_FIRST_DUR;
        if (s->media == HMX_MEDIA_VIDEO) {
            s->videoDur += step;
            put_le32(w->avih + 16, avi_le32(w->avih + 16) + 1);
        } else {
            s->textDur += step;
        }
        s->frames++;
        length++;
    }
    put_le32(s->strh + 32, length);
    if (frame->size > avi_le32(s->strh + 36))
        put_le32(s->strh + 36, frame->size);
    put_le32(w->avih + 28, avi_le32(s->strh + 36));
}

int32_t AVIWriterWriteFrame(void *handle, HMXMediaFrame *frame)
{
    AVIWriter *w = handle;
    if (!w || !frame || !w->idx1 || (frame->size && !frame->buffer))
        return HMX_ERR_FAIL;
    AVIWStream *s = find_stream(w, frame->media, frame->index);
    if (!s) {
        HMX_TRACE_E("no stream media(%u) index(%u)\n", frame->media, frame->index);
        return -1;
    }
    if (s->hasLast && frame->cts < s->lastCts) {
        HMX_TRACE_E("Video CTS Check!!! media(%u) id(%u) size(%u) prev(%llu) > curr(%llu)\n",
                    frame->media, frame->index, frame->size, (unsigned long long)s->lastCts,
                    (unsigned long long)frame->cts);
        return HMX_ERR_FAIL;
    }
    uint8_t id[4];
    chunk_id(s, id);
    uint32_t bytes = 8 + frame->size + (frame->size & 1);
    if ((uint64_t)w->moviSize + bytes > 0xFFFFFFFFu - 4096u) {
        HMX_TRACE_E("movi list full (%u)\n", w->moviSize);
        return HMX_ERR_WRITE;
    }
    int32_t r = put_chunk(w, id, frame);
    if (r < 0)
        return r;
    s->chunks++;
    w->moviSize += bytes;
    uint32_t flags = (s->media != HMX_MEDIA_VIDEO || frame->keyFrame == HMX_FRAME_KEY)
                         ? AVI_IDX1_KEY
                         : 0;
    r = put_index_entry(w, id, flags, frame->size);
    if (r < 0) {
        HMX_TRACE_E("AVIWriterWriteIndex fail\n");
        w->moviOffset += bytes;
        return r;
    }
    count_frame(w, s, frame);
    s->lastCts = frame->cts;
    s->hasLast = 1;
    w->moviOffset += bytes;
    return 0;
}

uint64_t AVIWriterGetCurSize(void *handle)
{
    AVIWriter *w = handle;
    if (!w)
        return 0;
    if (!w->infoSet)
        return w->pos;
    /* what stands before "movi", the list, the index and the path block */
    return (uint64_t)w->moviListPos + 4 + w->moviSize + 8 + w->idx1Used + 8 + PATH_BLOCK;
}

static int32_t put_path_block(AVIWriter *w)
{
    uint8_t block[PATH_BLOCK] = {0};
    const char *name = HMXStreamBuf_GetName(w->stream);
    if (name)
        strncpy((char *)block, name, PATH_BLOCK - 1);
    int32_t r = put_header(w, "JUNK", PATH_BLOCK);
    if (r >= 0)
        r = put(w, block, PATH_BLOCK);
    return r;
}

/* Cuts the file where the writer ended; a failure is kept for close. */
static void cut_at(AVIWriter *w, uint64_t size)
{
    int32_t r = hmxstream_truncate(w->stream, (uint32_t)size);
    if (r < 0 && w->error == 0)
        w->error = r;
}

/* Writing into an existing, longer file (a camera preallocates its files)
 * leaves that file's old bytes behind the recording: a JUNK chunk covers
 * them, so the file is chunks to its last byte. A rest too small for a
 * chunk header, or too large for a chunk, is cut off instead, and so is
 * the odd byte a chunk cannot end on. */
static void put_closing_fill(AVIWriter *w)
{
    int64_t disk = HMXStreamBuf_GetFileSize(w->stream);
    HMXStreamBuf_Seek(w->stream, w->cursor, (uint32_t)w->pos);
    if (disk < 0 || (uint64_t)disk <= w->pos)
        return;
    uint64_t rest = (uint64_t)disk - w->pos;
    if (w->noJunkFill) {
        HMX_TRACE_D("Do not fill junk on eos\n");
        cut_at(w, w->pos);
        return;
    }
    if (rest < 8 || rest - 8 > 0xFFFFFFFEu) {
        HMX_TRACE_D("no room for a closing fill (%llu)\n", (unsigned long long)rest);
        cut_at(w, w->pos);
        return;
    }
    uint64_t size = (rest - 8) & ~(uint64_t)1;
    if (size != rest - 8)
        cut_at(w, w->pos + 8 + size);
    HMX_TRACE_D("Fill Junk.... size (%llu)\n", (unsigned long long)size);
    put_header(w, "JUNK", (uint32_t)size);
}

/* The final rate of a video or text stream: frames per second x 1000 from
 * the fixed rate or the measured durations; the declared rate when the
 * measure is implausible or there is nothing to measure. */
static uint32_t final_rate(const AVIWStream *s)
{
    uint64_t dur = s->media == HMX_MEDIA_VIDEO ? s->videoDur : s->textDur;
    uint64_t rate;
    if (s->fixedRate)
        rate = s->fixedRate;
    else if (s->frames && dur)
        rate = (uint64_t)s->frames * 1000000u / dur;
    else
        rate = 0;
    uint64_t floor = s->media == HMX_MEDIA_VIDEO ? (uint64_t)s->initialRate * 3 / 4
                                                 : (uint64_t)s->initialRate * 2 / 3;
    if (rate <= floor || rate > 0xFFFFFFFFu) {
        HMX_TRACE_I("%c:hStream->m_StreamInfo.dwRate (%llu) Invalid!! Set initial rate (%u)...\n",
                    s->media == HMX_MEDIA_VIDEO ? 'V' : 'T', (unsigned long long)rate,
                    s->initialRate);
        /* readers divide by the rate: a stream declared without one and
         * left without frames still gets one frame per second */
        return s->initialRate ? s->initialRate : 1000;
    }
    HMX_TRACE_I("hStream->m_StreamInfo.dwRate (%llu), hStream->m_dwVidDur (%llu), "
                "hStream->dwTotalFrames (%u)\n",
                (unsigned long long)rate, (unsigned long long)dur, s->frames);
    return (uint32_t)rate;
}

static void finish_headers(AVIWriter *w)
{
    put_le32(w->avih, 0);
    rewrite(w, w->avihPos, w->avih, AVIH_SIZE);
    for (uint32_t i = 0; i < w->streamCount; i++) {
        AVIWStream *s = &w->streams[i];
        if (s->media != HMX_MEDIA_AUDIO) {
            put_le32(s->strh + 20, 1000);
            put_le32(s->strh + 24, final_rate(s));
        }
        rewrite(w, s->strhPos, s->strh, AVI_STRH_SIZE);
    }
}

int32_t AVIWriterClose(void *handle)
{
    AVIWriter *w = handle;
    if (!w)
        return 0;
    if (w->infoSet && w->idx1) {
        if (put_header(w, "idx1", w->idx1Used) >= 0)
            put(w, w->idx1, w->idx1Used);
        put_path_block(w);
        AVIWriterWriteTagSize(w, w->moviListPos, w->moviSize);
        AVIWriterWriteTagSize(w, 4, (uint32_t)(w->pos - 8));
        put_closing_fill(w);
        finish_headers(w);
    } else {
        AVIWriterWriteTagSize(w, 4, (uint32_t)(w->pos - 8));
        put_closing_fill(w);
    }
    int32_t result = w->error;
    if (result < 0)
        HMX_TRACE_E("recording not written whole (0x%x)\n", (unsigned)result);
    if (w->hasCursor) {
        int32_t r = HMXStreamBuf_Release(w->stream, w->cursor);
        if (result == 0 && r < 0)
            result = r;
    }
    HMX_FREE(w->idx1);
    HMX_FREE(w);
    return result;
}
