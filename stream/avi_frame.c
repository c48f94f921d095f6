/* AVI reader, second half: frames of one stream at a time, through the
 * stream's index when the whole index was read and otherwise by scanning
 * the chunks of the movi list; seeks by time, key frame and media; change
 * of the current audio or video stream. */
#define HMX_TRACE_MODULE "HMXAVIR"

#include <string.h>

#include "avi_reader.h"
#include "hmx_core.h"

/* Only frame-counted streams obey these modes; seek_samples takes none. */
enum { SEEK_NEXT_KEY = 1, SEEK_PREV_KEY = 2, SEEK_NEAREST_KEY = 3 };

/* The index-th stream of a media, counted in header order. */
static AVIStream *find_stream(AVIReader *r, uint32_t media, uint32_t index)
{
    for (uint32_t i = 0; i < r->streamCount; i++) {
        AVIStream *s = r->streams[i];
        /* The index counts down only on streams of the wanted media, since the tests before it
           must hold first. With video, audio, audio, index 1 of audio gives the third stream.
           Media 0 matches nothing. */
        if (s->media == media && media != 0 && index-- == 0)
            return s;
    }
    return NULL;
}

/* The chosen stream of a media, or NULL when none is chosen, the stored number is out of range or
   the media is neither audio nor video. */
static AVIStream *current(AVIReader *r, uint32_t media)
{
    if (media == HMX_MEDIA_AUDIO && r->curAudioSet && r->curAudio < r->streamCount)
        return r->streams[r->curAudio];
    if (media == HMX_MEDIA_VIDEO && r->curVideoSet && r->curVideo < r->streamCount)
        return r->streams[r->curVideo];
    return NULL;
}

/* The next chunk of s through its index. The entry is used up even when
 * its chunk turns out bad, so that one damaged chunk does not stop the
 * frames after it. */
static int32_t AVIReaderFindStreamFrame2(AVIReader *r, AVIStream *s)
{
    /* Empty entries carry no data but still take up a frame's time. With sizes 0, 0, 500 the third
       entry becomes frame 3 and is shown two units after the start. */
    while (s->entryPos < s->entryCount && s->entries[s->entryPos].size == 0) {
        s->entryPos++;
        s->frameNumber++;
    }
    if (s->entryPos >= s->entryCount)
        return HMX_ERR_EOD;
    const AVIIndexEntry e = s->entries[s->entryPos];
    /* The sum is made in 64 bits because an offset near the 32-bit limit would wrap. This end does
       not use up the entry, so later calls stop here as well until a seek. */
    if ((uint64_t)e.offset + 4 >= r->fileSize)
        return HMX_ERR_EOD;
    s->entryPos++;
    s->frameNumber++;
    uint8_t h[AVI_CHUNK_HEADER];
    int32_t ret = HMXStreamBuf_Seek(s->stream, s->cursor, e.offset);
    if (ret >= 0)
        ret = HMXStreamBuf_ReadBuffer(s->stream, s->cursor, h, sizeof(h));
    if (ret < 0)
        return ret;
    if (ret != (int32_t)sizeof(h)) {
        HMX_TRACE_E("chunk header cut short pos(%u)\n", e.offset);
        return HMX_ERR_EOD;
    }
    uint32_t size = avi_le32(h + 4);
    /* The entry is already used up, so the next call goes on with the one after it. */
    if (size != e.size) {
        HMX_TRACE_E("chunk size(%u) at pos(%u) differs from its index entry(%u)\n", size,
                    e.offset, e.size);
        return HMX_ERR_FAIL;
    }
    if ((uint64_t)e.offset + AVI_CHUNK_HEADER + size > r->fileSize) {
        HMX_TRACE_E("last chunk cut short pos(%u) size(%u) file(%u)\n", e.offset, size,
                    r->fileSize);
        return HMX_ERR_EOD;
    }
    /* A pending size above zero marks a chunk that was found but not yet read. chunkPos is where
       its payload begins, behind the header. */
    s->pending = size;
    s->chunkPos = e.offset + AVI_CHUNK_HEADER;
    s->key = (e.flags & AVI_IDX1_KEY) ? HMX_FRAME_KEY : HMX_FRAME_OTHER;
    return 0;
}

/* Text chunks count only for a text stream, while audio and video chunk types count for any stream
   with the right number. Other types, such as palette changes, are passed over. */
static int frame_chunk_of(const AVIStream *s, uint32_t id)
{
    uint32_t number, type;
    if (!avi_stream_chunk(id, &number, &type) || number != s->number)
        return 0;
    if (type == AVI_TYPE_WB || type == AVI_TYPE_DB || type == AVI_TYPE_DC)
        return 1;
    return type == AVI_TYPE_TX && s->media == HMX_MEDIA_TEXT;
}

static void skip_payload(AVIScan *scan, uint32_t size)
{
    /* Chunks are padded to an even length, so 5 bytes take up 6. The 64-bit sum keeps the largest
       size from wrapping to 0, and the skip is cut at the end of the scan. */
    uint64_t n = (uint64_t)size + (size & 1);
    uint32_t left = avi_scan_left(scan);
    avi_scan_skip(scan, n < left ? n : left);
}

/* The next chunk of s found by walking chunk headers from where the last
 * one ended. The file counts as complete, so every stop of the search
 * (an incomplete chunk, unwritten space, the end) ends the stream. */
static int32_t AVIReaderFindStreamFrame(AVIReader *r, AVIStream *s)
{
    int32_t ret;
    /* The scan is opened at the first read. A seek made before that is not lost, because it left
       its target in s->offset. */
    if (!s->scan.buf) {
        ret = avi_scan_open(&s->scan, s->stream, s->cursor, AVI_SCAN_BLOCK, r->fileSize);
        if (ret < 0)
            return ret;
        avi_scan_seek(&s->scan, s->offset < r->fileSize ? s->offset : r->fileSize);
    }
    /* The pad byte follows the payload, which is read only after this function has returned, so it
       is skipped at the start of the next search. */
    if (s->pad) {
        s->pad = 0;
        if (avi_scan_left(&s->scan) > 0)
            avi_scan_skip(&s->scan, 1);
    }
    for (;;) {
        uint32_t id, size;
        ret = AVIReaderGetTag(&s->scan, &id, &size);
        if (ret == HMX_ERR_READ || ret == HMX_ERR_SEEK)
            return ret;
        if (ret < 0)
            return HMX_ERR_EOD;
        if (!frame_chunk_of(s, id)) {
            skip_payload(&s->scan, size);
            continue;
        }
        /* As with the index, an empty chunk counts as a frame, which keeps the times of later
           frames right. */
        s->frameNumber++;
        if (size == 0)
            continue;
        s->pending = size;
        s->chunkPos = avi_scan_pos(&s->scan);
        s->pad = size & 1;
        /* Chunk headers do not tell key frames, so 0 stands for unknown and AVIReaderReadFrame
           leaves the caller's keyFrame alone. */
        s->key = 0;
        return 0;
    }
}

static int32_t read_payload(AVIReader *r, AVIStream *s, uint8_t *dst, uint32_t size)
{
    /* With the index, the payload is sought at chunkPos, and a short read is an error. Without it,
       the scan already stands at the payload. */
    if (r->indexLoaded) {
        int32_t ret = HMXStreamBuf_Seek(s->stream, s->cursor, s->chunkPos);
        if (ret >= 0)
            ret = HMXStreamBuf_ReadBuffer(s->stream, s->cursor, dst, size);
        if (ret < 0)
            return ret;
        return (uint32_t)ret == size ? 0 : HMX_ERR_READ;
    }
    return avi_scan_read(&s->scan, dst, size);
}

/* Finds the next chunk of the stream if none is waiting, then fills in times and data. A caller
   may learn the size first: a buffer that is too small gets the needed size and HMX_ERR_OVERFLOW,
   and a second call with enough room delivers the same frame. */
int32_t AVIReaderReadFrame(void *handle, HMXMediaFrame *frame)
{
    AVIReader *r = handle;
    if (!r || !frame)
        return HMX_ERR_FAIL;
    AVIStream *s = find_stream(r, frame->media, frame->index);
    if (!s) {
        HMX_TRACE_I("AVIReaderReadFrame can not find stream idx req(%u) total(%u)\n", frame->index,
                    r->streamCount);
        return 0;
    }
    if (!s->pending) {
        int32_t ret = r->indexLoaded ? AVIReaderFindStreamFrame2(r, s)
                                     : AVIReaderFindStreamFrame(r, s);
        if (ret < 0)
            return ret;
    }
    if (s->key)
        frame->keyFrame = s->key;
    /* With a bufferSize of 1000 and a chunk of 4000, bufferSize becomes 4000 and pending stays
       set, so the chunk is not searched for again. */
    if (frame->bufferSize < s->pending) {
        frame->bufferSize = s->pending;
        return HMX_ERR_OVERFLOW;
    }
    if (!frame->buffer) {
        HMX_TRACE_E("no frame buffer\n");
        return HMX_ERR_NOBUF;
    }
    /* With a sample size, time follows from the bytes already read: 176400 bytes of 4-byte samples
       at 44100 a second give 1000 ms. Otherwise frames are counted, and as frameNumber already
       includes this one, the fifth frame at 25 a second starts at 4 units, or 160 ms. */
    if (s->sampleSize) {
        frame->cts = avi_units_to_ms(s->bytesRead / s->sampleSize, s->scale, s->rate);
        frame->dur = avi_units_to_ms(s->pending / s->sampleSize, s->scale, s->rate);
    } else {
        frame->cts = avi_units_to_ms(s->frameNumber - 1, s->scale, s->rate);
        frame->dur = avi_units_to_ms(1, s->scale, s->rate);
    }
    frame->cts += s->startTime;
    uint32_t size = s->pending;
    /* Cleared before the read, so that a failed read drops this frame and the next call goes on to
       the following chunk. bytesRead grows only after a good read. */
    s->pending = 0;
    int32_t ret = read_payload(r, s, frame->buffer, size);
    if (ret < 0) {
        HMX_TRACE_E("frame read failed pos(%u) size(%u) ret(%d)\n", s->chunkPos, size, ret);
        return ret;
    }
    s->bytesRead += size;
    frame->size = size;
    return 0;
}

/* The last key frame at or before t, which must be below entryCount. Without a key flag up to t
   the result is 0, the start of the stream. */
static uint32_t prev_key(const AVIStream *s, uint32_t t)
{
    uint32_t key = 0;
    for (uint32_t i = 0; i <= t; i++)
        if (s->entries[i].flags & AVI_IDX1_KEY)
            key = i;
    return key;
}

/* The first key frame at or after from, or count when there is none. */
static uint32_t next_key(const AVIStream *s, uint32_t from)
{
    for (uint32_t i = from; i < s->entryCount; i++)
        if (s->entries[i].flags & AVI_IDX1_KEY)
            return i;
    return s->entryCount;
}

/* Frame-counted streams: the frame nearest to time, then the key frame the
 * mode asks for. */
static int seek_frames(const AVIStream *s, uint32_t time, int mode, AVISeekResult *res)
{
    if (s->scale == 0)
        return 0;
    /* Adding half a unit rounds to the nearest frame: at 25 frames a second, 90 ms gives frame 2
       and 100 ms gives frame 3. A time beyond the last entry fails and is not moved back to it. */
    uint64_t t = ((uint64_t)s->rate * time + 500ull * s->scale) / (1000ull * s->scale);
    if (t >= s->entryCount)
        return 0;
    uint32_t prev = prev_key(s, (uint32_t)t);
    uint32_t chosen = prev;
    /* The search starts behind t, so a position already on a key frame moves on to the next. With
       no key frame ahead, t itself is taken. */
    if (mode == SEEK_NEXT_KEY) {
        uint32_t next = next_key(s, (uint32_t)t + 1);
        chosen = next < s->entryCount ? next : (uint32_t)t;
    } else if (mode == SEEK_NEAREST_KEY) {
        uint32_t next = next_key(s, (uint32_t)t);
        /* A tie goes to the later key frame: with keys at 0 and 10, frame 5 leads to 10. */
        if (next < s->entryCount && !(t - prev < next - t)) {
            chosen = next;
            HMX_TRACE_I("AVIReaderSeekStreamPos(%u) - Next=%u\n", s->number, next);
        } else {
            HMX_TRACE_I("AVIReaderSeekStreamPos(%u) - Prev=%u\n", s->number, prev);
        }
    }
    res->entry = chosen;
    res->frameNumber = chosen;
    res->bytes = 0;
    return 1;
}

/* Streams with a sample size: whole chunks up to the byte of the time. */
static int seek_samples(const AVIStream *s, uint32_t time, AVISeekResult *res)
{
    if (s->scale == 0)
        return 0;
    uint64_t samples = (uint64_t)s->rate * time / (1000ull * s->scale);
    /* The product can exceed 64 bits, as samples alone may need more than 50 and the sample size
       has 32. */
    unsigned __int128 left = (unsigned __int128)samples * s->sampleSize;
    uint64_t bytes = 0;
    uint32_t i = 0;
    /* With chunks of 1000 bytes and a target of 2500, two chunks fit, so entry 2 is chosen with
       2000 bytes before it. The remaining 500 are dropped, since reading starts at a chunk's
       beginning. */
    while (i < s->entryCount && s->entries[i].size <= left) {
        left -= s->entries[i].size;
        bytes += s->entries[i].size;
        i++;
    }
    if (i >= s->entryCount)
        return 0;
    res->entry = i;
    res->frameNumber = i;
    res->bytes = bytes;
    return 1;
}

/* Where one stream would land for time; nothing moves yet. */
static int AVIReaderGetSeekPos(AVIReader *r, AVIStream *s, uint32_t *time, int mode)
{
    /* The entries are the only source of positions, so a stream without them cannot be sought. */
    if (!s || !s->entryCount)
        return 0;
    AVISeekResult res;
    int ok = s->sampleSize ? seek_samples(s, *time, &res) : seek_frames(s, *time, mode, &res);
    if (!ok)
        return 0;
    const AVIIndexEntry *e = &s->entries[res.entry];
    if ((uint64_t)e->offset + AVI_CHUNK_HEADER + e->size > r->fileSize)
        return 0;
    res.offset = e->offset;
    /* The caller's time is replaced by the time really reached, which lets the next stream be
       aimed at the same point. It is left alone on failure. */
    uint64_t units = s->sampleSize ? res.bytes / s->sampleSize : res.frameNumber;
    *time = avi_units_to_ms(units, s->scale, s->rate) + s->startTime;
    /* The target is only stored here; AVIReaderSeekStream applies it later. */
    s->seek = res;
    HMX_TRACE_I(s->media == HMX_MEDIA_AUDIO ? "AVI SEEK AUDIO(%u) pos=%x cts=%u \n"
                                            : "AVI SEEK VIDEO(%u) pos=%x cts=%u \n",
                s->number, res.offset, *time);
    return 1;
}

/* Applies the target stored by AVIReaderGetSeekPos, which must have succeeded for this stream just
   before. A NULL stream is ignored, so callers can pass a media that is not chosen. */
static void AVIReaderSeekStream(AVIStream *s)
{
    if (!s)
        return;
    s->entryPos = s->seek.entry;
    s->frameNumber = s->seek.frameNumber;
    s->bytesRead = s->seek.bytes;
    /* A chunk found before the seek but not read must not be delivered after it, and its pad byte
       no longer lies ahead, as the new offset is that of a chunk header. */
    s->pending = 0;
    s->pad = 0;
    s->offset = s->seek.offset;
    if (s->scan.buf)
        avi_scan_seek(&s->scan, s->offset);
}

/* Works out both targets before moving either stream, so that a failure leaves the streams and
   *time where they were. */
int AVIReaderSeekByTime(void *handle, uint32_t *time, int flag)
{
    AVIReader *r = handle;
    if (!r || !time)
        return 0;
    AVIStream *v = current(r, HMX_MEDIA_VIDEO), *a = current(r, HMX_MEDIA_AUDIO);
    if (!v && !a)
        return 0;
    uint32_t t = *time;
    /* The stream handled first sets the time for the second. Without the flag video leads: if 5000
       ms lands on a key frame at 4000, audio is sought to 4000. With the flag audio leads, and
       video takes the key frame at or before the time audio reached. */
    if (!flag) {
        if ((v && !AVIReaderGetSeekPos(r, v, &t, SEEK_NEAREST_KEY)) ||
            (a && !AVIReaderGetSeekPos(r, a, &t, SEEK_NEAREST_KEY)))
            return 0;
    } else {
        if ((a && !AVIReaderGetSeekPos(r, a, &t, SEEK_PREV_KEY)) ||
            (v && !AVIReaderGetSeekPos(r, v, &t, SEEK_PREV_KEY)))
            return 0;
    }
    AVIReaderSeekStream(v);
    AVIReaderSeekStream(a);
    *time = t;
    return 1;
}

/* Seeks all video streams, not just the current one, together with the current audio. As in
   AVIReaderSeekByTime, no stream moves until each has a target. */
int AVIReaderSeekByKeyFrame(void *handle, uint32_t *time, int flag)
{
    AVIReader *r = handle;
    if (!r || !time)
        return 0;
    int mode = flag ? SEEK_NEXT_KEY : SEEK_PREV_KEY;
    uint32_t t = *time;
    int any = 0;
    for (uint32_t i = 0; i < r->streamCount; i++) {
        AVIStream *s = r->streams[i];
        if (s->media != HMX_MEDIA_VIDEO)
            continue;
        if (!AVIReaderGetSeekPos(r, s, &t, mode))
            return 0;
        any = 1;
    }
    AVIStream *a = current(r, HMX_MEDIA_AUDIO);
    if (a) {
        if (!AVIReaderGetSeekPos(r, a, &t, mode))
            return 0;
        any = 1;
    }
    /* Without a video stream or a current audio stream there is nothing to seek. */
    if (!any)
        return 0;
    for (uint32_t i = 0; i < r->streamCount; i++)
        if (r->streams[i]->media == HMX_MEDIA_VIDEO)
            AVIReaderSeekStream(r->streams[i]);
    AVIReaderSeekStream(a);
    *time = t;
    return 1;
}

/* Moves only the current stream of one media and leaves the others in place. When none is chosen,
   AVIReaderGetSeekPos refuses the NULL stream and the call returns 0. */
int AVIReaderSeekByMedia(void *handle, uint32_t *time, uint32_t media)
{
    AVIReader *r = handle;
    if (!r || !time)
        return 0;
    AVIStream *s = current(r, media);
    uint32_t t = *time;
    if (!AVIReaderGetSeekPos(r, s, &t, SEEK_NEXT_KEY))
        return 0;
    AVIReaderSeekStream(s);
    *time = t;
    return 1;
}

int AVIReaderChangeTrack(void *handle, uint32_t track, uint32_t time, uint32_t media)
{
    AVIReader *r = handle;
    if (!r || (media != HMX_MEDIA_AUDIO && media != HMX_MEDIA_VIDEO))
        return 0;
    AVIStream *s = find_stream(r, media, track);
    /* Choosing the track that is already current also returns 0, and its position stays. */
    if (!s || s == current(r, media))
        return 0;
    /* The track counts streams of one media, but current() uses the stored number to index all
       streams, so a stream's number has to equal its place in r->streams. With video, audio,
       audio, audio track 1 is stored as 2. */
    if (media == HMX_MEDIA_AUDIO)
        r->curAudio = s->number;
    else
        r->curVideo = s->number;
    uint32_t t = time;
    /* The new track starts at or before the key frame in force at the given time. The time it
       reached is not reported back. */
    if (!AVIReaderGetSeekPos(r, s, &t, SEEK_PREV_KEY))
        return 0;
    AVIReaderSeekStream(s);
    return 1;
}
