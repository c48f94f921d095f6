/* MP4 reader: frames. A frame is read from the track's own duplicate
 * handle through an uncached cursor straight into the caller's buffer;
 * video with NAL length prefixes comes back in start-code form, every unit
 * length checked against the sample first. */
#define HMX_TRACE_MODULE "HMXMP4R"

#include <string.h>

#include "hmx_core.h"
#include "hmx_mp4_reader.h"
#include "mp4_reader_priv.h"

/* The index counts only tracks of the wanted media, because n++ is reached only after the media
   matched. With video, audio, audio, media 2 and index 1 give the third slot. */
static MP4ReaderTrack *select_track(MP4Reader *r, uint32_t media, uint32_t index)
{
    uint32_t n = 0;
    for (uint32_t i = 0; i < r->trackCount; i++) {
        MP4ReaderTrack *t = r->tracks[i];
        if (t && t->media == media && n++ == index)
            return t;
    }
    return NULL;
}

/* Reads exactly size bytes or fails. dataAt follows the cursor, so samples that lie one after
   another need no seek. */
static int32_t read_data(MP4ReaderTrack *t, uint64_t offset, uint8_t *dst, uint32_t size)
{
    int32_t ret;
    if (t->dataAt != offset) {
        ret = HMXStreamBuf_Seek(t->data, t->dataCursor, (uint32_t)offset);
        if (ret < 0)
            return ret;
        t->dataAt = offset;
    }
    uint32_t done = 0;
    while (done < size) {
        ret = HMXStreamBuf_ReadBuffer(t->data, t->dataCursor, dst + done, size - done);
        if (ret <= 0) {
            /* The value is 2^32, above any offset that fits the 32-bit seek, so the comparison at
               the top cannot match by chance. */
            t->dataAt = MP4_NONE32 + 1ull; /* unknown: seek before the next read */
            return HMX_ERR_EOD;
        }
        done += (uint32_t)ret;
        t->dataAt += (uint32_t)ret;
    }
    return 0;
}

/* 4-byte lengths to start codes, in place. */
static int32_t units_in_place(uint8_t *buf, uint32_t size)
{
    uint32_t p = 0;
    while (p < size) {
        if (size - p < 4)
            return HMX_ERR_STREAM;
        uint32_t length = mp4_be32(buf + p);
        /* The check before it guarantees 4 bytes, so the subtraction cannot wrap. Prefix and start
           code are equally long, so the frame keeps its size; on an error the units before the bad
           one are already rewritten. */
        if (length > size - p - 4)
            return HMX_ERR_STREAM;
        buf[p] = 0;
        buf[p + 1] = 0;
        buf[p + 2] = 0;
        buf[p + 3] = 1;
        p += 4 + length;
    }
    return 0;
}

static uint32_t unit_length(const uint8_t *p, uint32_t lengthSize)
{
    switch (lengthSize) {
    case 1: return p[0];
    case 2: return mp4_be16(p);
    case 3: return mp4_be24(p);
    default: return mp4_be32(p);
    }
}

/* Bytes of the start-code form of a sample with shorter lengths, or a
 * negative code when a length runs past the sample. */
static int64_t units_size(const uint8_t *src, uint32_t size, uint32_t lengthSize)
{
    uint64_t out = 0;
    uint32_t p = 0;
    while (p < size) {
        if (size - p < lengthSize)
            return HMX_ERR_STREAM;
        uint32_t length = unit_length(src + p, lengthSize);
        /* With 2-byte lengths, a 9-byte sample of units of 3 and 2 bytes passes as 2 + 3 + 2 + 2
           and gives 4 + 3 + 4 + 2 = 13 bytes out. */
        if (length > size - p - lengthSize)
            return HMX_ERR_STREAM;
        out += 4 + (uint64_t)length;
        p += lengthSize + length;
    }
    return out > 0xFFFFFFFFu ? HMX_ERR_STREAM : (int64_t)out;
}

/* Checks nothing itself: units_size must have accepted the same bytes, and dst must hold the size
   it returned. */
static void units_copy(const uint8_t *src, uint32_t size, uint32_t lengthSize, uint8_t *dst)
{
    uint32_t p = 0, q = 0;
    while (p < size) {
        uint32_t length = unit_length(src + p, lengthSize);
        dst[q] = 0;
        dst[q + 1] = 0;
        dst[q + 2] = 0;
        dst[q + 3] = 1;
        memcpy(dst + q + 4, src + p + lengthSize, length);
        p += lengthSize + length;
        q += 4 + length;
    }
}

/* Loads a sample whose lengths are shorter than 4 bytes into the scratch
 * buffer (its size is checked against the file before). */
static int32_t load_scratch(MP4Reader *r, MP4ReaderTrack *t, const MP4Sample *s)
{
    if (r->scratchSize < s->size) {
        /* Allocated before the old buffer is freed, so a failure leaves scratch and scratchSize
           matching. The old bytes are not copied, since read_data fills the buffer anew. */
        uint8_t *bigger = HMX_MALLOC_RAW(s->size);
        if (!bigger)
            return HMX_ERR_NOMEM;
        HMX_FREE(r->scratch);
        r->scratch = bigger;
        r->scratchSize = s->size;
    }
    return read_data(t, s->offset, r->scratch, s->size);
}

/* Reads (payload 1) or measures the next frame of the chosen track. */
static int32_t next_frame(MP4Reader *r, HMXMediaFrame *frame, int payload)
{
    if (!r || !frame)
        return HMX_ERR_FAIL;
    MP4ReaderTrack *t = r->described ? select_track(r, frame->media, frame->index) : NULL;
    if (!t) {
        HMX_TRACE_E("no stream %u of media %u\n", frame->index, frame->media);
        return HMX_ERR_FAIL;
    }
    /* Works on a copy of the position. An early return leaves the track on the same frame, unless
       the code stores next first. */
    MP4Pos next = t->pos;
    MP4Sample s;
    int32_t ret = mp4_sample_next(r, t, &next, &s);
    if (ret < 0)
        return ret;
    /* Compared by subtraction, so that offset plus size cannot wrap. load_scratch relies on this
       check before it allocates s.size bytes. */
    if (s.offset > r->fileSize || r->fileSize - s.offset < s.size) {
        HMX_TRACE_E("frame of %u bytes at %llu past the file\n", s.size,
                    (unsigned long long)s.offset);
        return HMX_ERR_EOD;
    }
    uint32_t size = s.size;
    uint32_t lengthSize = t->nalLengthSize;
    /* Short prefixes grow into 4-byte start codes, so the final size is known only after the
       sample was loaded and measured, even when no payload is wanted. */
    if (lengthSize && lengthSize < 4) {
        ret = load_scratch(r, t, &s);
        if (ret < 0)
            return ret;
        int64_t needed = units_size(r->scratch, s.size, lengthSize);
        if (needed < 0) {
            HMX_TRACE_E("unit length past the frame, frame passed over\n");
            /* Moves on before returning the error; otherwise each later call would meet the same
               damaged frame. */
            t->pos = next;
            return (int32_t)needed;
        }
        size = (uint32_t)needed;
    }
    if (payload) {
        if (!frame->buffer || frame->bufferSize < size) {
            /* Reports the size needed and leaves the position alone, so the caller can repeat the
               call with a larger buffer and get this frame. */
            frame->bufferSize = size;
            return HMX_ERR_BUFSIZE;
        }
        if (lengthSize && lengthSize < 4) {
            units_copy(r->scratch, s.size, lengthSize, frame->buffer);
        } else {
            ret = read_data(t, s.offset, frame->buffer, s.size);
            if (ret < 0)
                return ret;
            if (lengthSize == 4 && units_in_place(frame->buffer, s.size) < 0) {
                HMX_TRACE_E("unit length past the frame, frame passed over\n");
                t->pos = next;
                return HMX_ERR_STREAM;
            }
        }
    }
    frame->size = size;
    frame->cts = mp4_track_ms(t, s.time);
    uint64_t dur = mp4_track_ms(t, s.duration);
    frame->dur = dur > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)dur;
    frame->keyFrame = s.key ? HMX_FRAME_KEY : HMX_FRAME_OTHER;
    frame->sampleNumber = s.chunkNumber;
    t->pos = next;
    return 0;
}

int32_t MP4FReaderReadFrame(void *reader, HMXMediaFrame *frame)
{
    return next_frame(reader, frame, 1);
}

/* Fills in size, times and key flag without using the caller's buffer. Success moves the track on,
   just as a full read does, so a read after it returns the following frame. */
int32_t MP4FReaderReadFrameInfo(void *reader, HMXMediaFrame *frame)
{
    return next_frame(reader, frame, 0);
}
