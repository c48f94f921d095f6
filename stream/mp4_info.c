/* MP4 reader: the description of a recording, filled from its tracks. */
#define HMX_TRACE_MODULE "HMXMP4R"

#include <string.h>

#include "hmx_core.h"
#include "hmxutil_video.h"
#include "mp4_info.h"

/* Upper bound of the frame size reported for audio, whatever buffer size the track declares. */
#define AUDIO_MAX_FRAME 8192u

static int is_h264(uint32_t c)
{
    return c == MP4_CODE('H', '2', '6', '4') || c == MP4_CODE('A', 'V', 'C', '1') ||
           c == MP4_CODE('a', 'v', 'c', '1') || c == MP4_CODE('X', '2', '6', '4');
}

static int is_h265(uint32_t c)
{
    return c == MP4_CODE('H', '2', '6', '5') || c == MP4_CODE('H', 'E', 'V', 'C') ||
           c == MP4_CODE('H', 'E', 'V', '1') || c == MP4_CODE('h', 'e', 'v', '1') ||
           c == MP4_CODE('h', 'v', 'c', '1');
}

static int start_code_at(const uint8_t *d, uint32_t size, uint32_t i)
{
    /* i must not pass size, or the unsigned difference wraps. Only the 4-byte form matches; a
       3-byte start code does not divide units. */
    return size - i >= 4 && d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 0 && d[i + 3] == 1;
}

uint32_t mp4_keep_units(const uint8_t *data, uint32_t size, uint8_t *out, uint32_t capacity)
{
    uint32_t kept = 0;
    uint32_t start = 0;
    while (start < size) {
        /* The search starts past the unit's own start code, which would otherwise be found again
           and end the unit at length 0. */
        uint32_t end = start + 4;
        while (end < size && !start_code_at(data, size, end))
            end++;
        if (end > size)
            end = size;
        /* Units are kept whole or not at all, and a later, smaller one may still fit. With
           capacity 100 and units of 60, 70 and 30 bytes, the first and third are kept, 90 bytes in
           all. */
        if (end - start <= capacity - kept) {
            memcpy(out + kept, data + start, end - start);
            kept += end - start;
        } else {
            HMX_TRACE_E("parameter set of %u bytes left out of the codec data\n", end - start);
        }
        start = end;
    }
    return kept;
}

/* H.264 and H.265 configurations in start-code form. libx265 writes an
 * hvcC of about 2.4 KB (an SEI array): the units that fit are kept. */
static void video_codec_data(const MP4ReaderTrack *t, HMXVideoStreamInfo *v)
{
    v->codecDataSize = 0;
    if (!t->configSize)
        return;
    if (!is_h264(t->codec) && !is_h265(t->codec)) {
        /* Other codecs are passed on unchanged; a configuration that does not fit is left out
           rather than cut, and the size stays 0. */
        if (t->configSize <= HMX_CODEC_DATA_SIZE) {
            memcpy(v->codecData, t->config, t->configSize);
            v->codecDataSize = t->configSize;
        }
        return;
    }
    /* start codes replace 2-byte lengths: the form grows by at most 2x */
    uint32_t capacity = t->configSize * 2 + 64;
    uint8_t *buf = HMX_MALLOC_RAW(capacity);
    if (!buf)
        return;
    /* The converters rewrite the buffer in place, so they work on a copy and the track's config
       stays as it was read. */
    memcpy(buf, t->config, t->configSize);
    uint32_t length = t->configSize;
    int32_t ret = is_h264(t->codec) ? HMXUtil_ConvH264InfoToStartCode(buf, &length, capacity)
                                    : HMXUtil_ConvHEVCInfoToStartCode(buf, &length, capacity);
    /* Filtering is needed because the converted form may exceed the fixed codecData array. */
    if (ret >= 0)
        v->codecDataSize = mp4_keep_units(buf, length, v->codecData, HMX_CODEC_DATA_SIZE);
    else
        HMX_TRACE_E("codec configuration not converted ret(%x)\n", (unsigned)ret);
    HMX_FREE(buf);
}

static void describe_audio(const MP4ReaderTrack *t, HMXAudioStreamInfo *a)
{
    a->codec = t->codec;
    a->sampleRate = t->sampleRate;
    a->channels = t->channels;
    a->bitsPerSample = t->bitsPerSample;
    a->bitRate = t->bitRate;
    a->codecDataSize = 0;
    /* A configuration too large for the array is dropped whole, leaving codecDataSize 0. */
    if (t->configSize && t->configSize <= HMX_CODEC_DATA_SIZE) {
        memcpy(a->codecData, t->config, t->configSize);
        a->codecDataSize = t->configSize;
    }
    a->maxFrameSize = t->bufferSize < AUDIO_MAX_FRAME ? t->bufferSize : AUDIO_MAX_FRAME;
    a->duration = t->durationMs;
    a->present = 1;
    a->frameCount = t->frameCount;
}

static void describe_video(const MP4ReaderTrack *t, HMXVideoStreamInfo *v)
{
    v->codec = t->codec;
    v->width = t->width;
    v->height = t->height;
    v->bitRate = t->bitRate;
    v->duration = t->durationMs;
    v->frameCount = t->frameCount;
    /* frames x 1000000 / ms in 64 bits: 30 fps reads 30000, not 30303.
     * More frames than milliseconds is no real rate and stays 0. */
    if (t->durationMs && t->frameCount && t->frameCount <= t->durationMs) {
        /* The rate is in thousandths of a frame per second: 300 frames in 10000 ms give 300 x
           1000000 / 10000 = 30000. */
        uint64_t rate = (uint64_t)t->frameCount * 1000000u / t->durationMs;
        v->frameRate = rate > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)rate;
    }
    v->maxFrameSize = t->bufferSize < HMX_VIDEO_MAX_FRAME ? t->bufferSize : HMX_VIDEO_MAX_FRAME;
    if (t->configSize && t->configSize <= HMX_CODEC_DATA_SIZE) {
        memcpy(v->codecData, t->config, t->configSize);
        v->codecDataSize = t->configSize;
    }
    /* Works on the configuration as stored in the track and may change v, so it runs after the
       fields taken from the track. */
    if (t->configSize)
        HMXUtil_GetVideoInfo(t->config, t->configSize, v);
    /* Resets codecDataSize first, so what it leaves in codecData is what the caller gets. */
    video_codec_data(t, v);
    /* Cleared first, so that a track without the private data reports no projection instead of old
       values. */
    memset(&v->projection, 0, sizeof(v->projection));
    v->projection.present = t->privateSphere;
    if (t->privateSphere) {
        v->projection.marker = 1;
        v->projection.circ1 = t->circ[1];
        /* only a "circ" says the projection type: our own writer leaves it
         * out for types 1 and 2 */
        v->projection.kind = t->circSeen && t->circ[0] == 0 ? 1 : 0;
        v->projection.circ2 = t->circ[2];
        v->projection.circ3 = t->circ[3];
    }
}

static void describe_text(const MP4ReaderTrack *t, HMXTextStreamInfo *x)
{
    x->fourcc = t->codec;
    x->bitRate = t->bitRate;
    x->duration = t->durationMs;
    /* the viewer allocates exactly this per text frame: the table's
     * largest sample, which the "mp4s" entries do not declare */
    x->maxFrameSize = t->maxSample ? t->maxSample : t->bufferSize;
    x->frameCount = t->frameCount;
}

static int32_t open_data(MP4Reader *r, MP4ReaderTrack *t)
{
    /* Makes a second call harmless: the track keeps the stream copy and cursor it already has. */
    if (t->dataOpen)
        return 0;
    int32_t ret = HMXStreamBuf_Dup(r->stream, &t->data);
    if (ret < 0) {
        t->data = NULL;
        HMX_TRACE_E("[Reader]\t\tMP4FReaderGetInfo - HMXStreamBuf_Dup error!!!\n");
        return ret;
    }
    ret = HMXStreamBuf_Index(t->data, &t->dataCursor, 0);
    if (ret < 0) {
        HMX_TRACE_E("[Reader]\t\tMP4FReaderGetInfo - HMXStreamBuf_Index error!!!\n");
        return ret;
    }
    /* Set only once both the copy and its cursor exist. dataAt is 0 because the cursor was asked
       for at position 0. */
    t->dataOpen = 1;
    t->dataAt = 0;
    return 0;
}

int32_t mp4_fill_info(MP4Reader *r, HMXMediaInfo *info)
{
    /* Indexed by the track's media value. Entry 0 of kLimit is 0, so a track of media 0 is
       dropped. */
    uint32_t counts[4] = {0, 0, 0, 0};
    static const uint32_t kLimit[4] = {0, HMX_MEDIA_MAX_VIDEO, HMX_MEDIA_MAX_AUDIO,
                                       HMX_MEDIA_MAX_TEXT};
    for (uint32_t i = 0; i < r->trackCount; i++) {
        MP4ReaderTrack *t = r->tracks[i];
        if (!t)
            continue;
        if (counts[t->media] >= kLimit[t->media]) {
            HMX_TRACE_E("track(%u) past the %u streams of its media, dropped\n", t->trackId,
                        kLimit[t->media]);
            /* A dropped track is released and the loop goes on; the streams already described keep
               their places. */
            mp4_track_release(r, i);
            continue;
        }
        /* n numbers the streams within one media, so the third track may be text[0]. Audio has a
           single record. */
        uint32_t n = counts[t->media]++;
        if (t->media == HMX_MEDIA_AUDIO)
            describe_audio(t, &info->audio);
        else if (t->media == HMX_MEDIA_VIDEO)
            describe_video(t, &info->video[n]);
        else
            describe_text(t, &info->text[n]);
        /* A negative entry means nothing is chosen yet, so the first track kept of each media
           becomes the current one. */
        if (r->current[t->media] < 0)
            r->current[t->media] = (int)i;
        if (t->durationMs > info->duration)
            info->duration = t->durationMs;
        int32_t ret = open_data(r, t);
        if (ret < 0) {
            /* The selection must be withdrawn before the release, or current would name a track
               that is gone. */
            if (r->current[t->media] == (int)i)
                r->current[t->media] = -1;
            mp4_track_release(r, i);
            return ret;
        }
    }
    /* Set only after every track has opened; an earlier error returns without touching them. */
    info->videoCount = counts[HMX_MEDIA_VIDEO];
    info->audioCount = counts[HMX_MEDIA_AUDIO];
    info->textCount = counts[HMX_MEDIA_TEXT];
    /* The longest track gives the duration: 10500 ms and 9800 ms report 10500. The movie's own
       value serves only when no track has one; otherwise it is overwritten, so reader and info
       agree. */
    if (info->duration == 0)
        info->duration = r->movieDurationMs;
    else
        r->movieDurationMs = info->duration;
    /* An offset of 0 means no metadata was found, and the info fields are left as the caller had
       them. */
    if (r->metaOffset) {
        info->metaValue = r->metaValue;
        info->metaOffset = r->metaOffset;
    }
    return 0;
}
