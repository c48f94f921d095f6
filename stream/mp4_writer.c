/* The MP4 writer's frame side: the recoverable head, per-frame recovery
 * records and table entries (spilled into mdat as "tabl" chunks when a
 * buffer fills), telemetry records, and at close the user boxes, "moov"
 * and the patched sizes. The box layouts are in mp4_writer_box.c. */
#define HMX_TRACE_MODULE "HMXMP4W"

#include <stdio.h>
#include <string.h>

#include "hmx_core.h"
#include "hmxstream_priv.h"
#include "mp4_writer_priv.h"

/* Seconds of recording the table buffers are sized for when the caller gives no expiry. */
#define DEFAULT_EXPIRY_S 120u
/* Added to a given expiry, so that a recording running a little over still fits its buffers. */
#define EXPIRY_SLACK_S 10u
#define TABLE_MIN_ENTRIES 64u
/* A table buffer never grows, so a silly rate or expiry must not ask for
 * a huge one: it spills more often instead. */
#define TABLE_MAX_BYTES (4u << 20)
/* An 8-byte head (index and payload length, both little-endian) and GPSR_PAYLOAD bytes. */
#define GPSR_RECORD 80u
#define GPSR_PAYLOAD 72u
#define SENS_RECORD 12u
/* 8 + 72 + 12 = 92 bytes of a text frame are looked at: a head that is not kept, the GPSR payload
   and the SENS record. */
#define TEXT_RECORD (8u + GPSR_PAYLOAD + SENS_RECORD)
/* Bounds the memory for telemetry, and keeps the box sizes in user_box_bytes well inside 32 bits. */
#define USER_MAX_RECORDS (1u << 20)
#define BUILD_TEXT_MAX 19
/* The size that finish_file writes into the head at the end, so it has to equal what
   MP4WriterMakeFtyp produces. */
#define FTYP_SIZE 28u

/* Most significant byte first, as MP4 stores its numbers: 0x12345678 becomes 12 34 56 78. */
static void be32_at(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)(v >> 24);
    p[1] = (uint8_t)(v >> 16);
    p[2] = (uint8_t)(v >> 8);
    p[3] = (uint8_t)v;
}

/* Least significant byte first; used for the head of the GPSR records, unlike the box fields
   around them. */
static void le32_at(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

/* Writes at the end of the file; the first failure is kept for close. */
static int32_t put(MP4Writer *w, const void *data, uint32_t length)
{
    if (length == 0)
        return 0;
    int32_t r = HMXStreamBuf_WriteBuffer(w->stream, w->writeCursor, data, length);
    /* A short write counts as a failure, because every later offset is worked out from pos. */
    if (r >= 0 && (uint32_t)r != length)
        r = HMX_ERR_WRITE;
    if (r < 0) {
        HMX_TRACE_E("write error (0x%x)\n", (unsigned)r);
        if (w->error == 0)
            w->error = r;
        return r;
    }
    /* pos advances only after a whole write. It has to stay the file offset of the write cursor,
       since box starts, spill positions and the final sizes come from it. */
    w->pos += length;
    return 0;
}

static int32_t put_be32(MP4Writer *w, uint32_t v)
{
    uint8_t b[4];
    be32_at(b, v);
    return put(w, b, 4);
}

/* size is that of the whole box, these 8 bytes included; type must have at least four characters. */
static int32_t put_header(MP4Writer *w, uint32_t size, const char *type)
{
    uint8_t b[8];
    be32_at(b, size);
    memcpy(b + 4, type, 4);
    return put(w, b, 8);
}

/* A 32-bit big-endian value at an earlier offset; back to the end after. */
static int32_t patch_be32(MP4Writer *w, uint32_t offset, uint32_t value)
{
    uint8_t b[4];
    be32_at(b, value);
    int32_t r = HMXStreamBuf_Seek(w->stream, w->writeCursor, offset);
    if (r >= 0)
        r = HMXStreamBuf_WriteBuffer(w->stream, w->writeCursor, b, 4);
    /* Done even when the write failed: put writes wherever the cursor stands, so leaving it here
       would overwrite earlier data. pos is not moved, as nothing was appended. */
    int32_t back = HMXStreamBuf_Seek(w->stream, w->writeCursor, (uint32_t)w->pos);
    if (r >= 0 && back < 0)
        r = back;
    if (r < 0 && w->error == 0)
        w->error = r;
    return r < 0 ? r : 0;
}

/* Creates the writer and two cursors on the caller's stream: one for writing, one for reading
   spilled tables back. Nothing is written until MP4WriterSetInfo. *out stays NULL on a failure
   past the argument check. */
int32_t MP4WriterOpen(void **out, HMXStreamBuf *stream, int interleave, uint64_t expiry)
{
    (void)interleave;
    if (!out || !stream)
        return HMX_ERR_FAIL;
    *out = NULL;
    /* The block must come cleared: pos, error, infoSet and trackCount are used without being set
       here. */
    MP4Writer *w = HMX_MALLOC(sizeof(*w));
    if (!w) {
        HMX_TRACE_E("can not create mp4 writer handle\n");
        return HMX_ERR_NOMEM;
    }
    w->stream = stream;
    /* expiry is in milliseconds: 60000 gives 60 + 10 = 70 seconds. */
    uint64_t seconds = expiry ? expiry / 1000 + EXPIRY_SLACK_S : DEFAULT_EXPIRY_S;
    /* The limit of 24 bits keeps the products in alloc_tables, a 32-bit rate times seconds times
       at most 12 bytes, inside 64 bits. */
    w->expiry = seconds > 0xFFFFFF ? 0xFFFFFF : (uint32_t)seconds;
    int32_t r = HMXStreamBuf_Index(stream, &w->writeCursor, 0);
    if (r >= 0) {
        /* Each flag is set once its cursor exists, so MP4WriterClose releases just the cursors
           that were opened. */
        w->hasWrite = 1;
        r = HMXStreamBuf_Index(stream, &w->readCursor, 0);
    }
    if (r < 0) {
        HMX_TRACE_E("cursor open failed (0x%x)\n", (unsigned)r);
        MP4WriterClose(w);
        return r;
    }
    w->hasRead = 1;
    *out = w;
    return 0;
}

static int32_t put_ftyp(MP4Writer *w)
{
    uint8_t head[FTYP_SIZE];
    MP4BoxBuf b = {head, sizeof(head), 0, 0};
    MP4WriterMakeFtyp(&b, w->container);
    return put(w, head, b.len);
}

/* "free" boxes that describe each stream, so that a recording cut before
 * close can still be taken apart: audio, video, text. */
static int32_t put_recovery_boxes(MP4Writer *w, const HMXMediaInfo *info)
{
    uint8_t b[36];
    int32_t r = 0;
    for (uint32_t i = 0; i < info->audioCount && r >= 0; i++) {
        const HMXAudioStreamInfo *a = &info->audio;
        /* A configuration too large for the track's buffer is left out here, with a length of 0,
           and the box size follows that length. */
        uint32_t config = a->codecDataSize > MP4W_CONFIG_SIZE ? 0 : a->codecDataSize;
        be32_at(b, 36 + config);
        memcpy(b + 4, "freeRECO", 8);
        be32_at(b + 12, a->codec);
        be32_at(b + 16, a->channels);
        be32_at(b + 20, a->sampleRate);
        be32_at(b + 24, a->bitsPerSample);
        be32_at(b + 28, a->bitRate);
        be32_at(b + 32, config);
        r = put(w, b, 36);
        if (r >= 0)
            r = put(w, a->codecData, config);
    }
    for (uint32_t i = 0; i < info->videoCount && r >= 0; i++) {
        /* Track i is video stream i only because make_tracks creates the video tracks first. The
           values come from the track, so the codec is the sample entry code and not the caller's. */
        const MP4WriterTrack *t = w->tracks[i];
        be32_at(b, 36 + t->configSize);
        memcpy(b + 4, "freeRECO", 8);
        be32_at(b + 12, t->codec);
        be32_at(b + 16, t->width);
        be32_at(b + 20, t->height);
        be32_at(b + 24, info->video[i].frameRate);
        be32_at(b + 28, t->bitRate);
        be32_at(b + 32, t->configSize);
        r = put(w, b, 36);
        if (r >= 0)
            r = put(w, t->config, t->configSize);
    }
    for (uint32_t i = 0; i < info->textCount && r >= 0; i++) {
        const HMXTextStreamInfo *t = &info->text[i];
        /* Text streams have no configuration, so the box is a fixed 24 bytes: 12 of size, type and
           tag, and three values. */
        be32_at(b, 24);
        memcpy(b + 4, "freeRECO", 8);
        be32_at(b + 12, t->fourcc);
        be32_at(b + 16, t->frameRate);
        be32_at(b + 20, t->bitRate);
        r = put(w, b, 24);
    }
    return r;
}

static int32_t put_build_box(MP4Writer *w)
{
    char text[BUILD_TEXT_MAX + 1];
    const char *date = core_build_date();
    /* Text beyond BUILD_TEXT_MAX characters is cut. A missing date gives an empty text, and the
       box is then just its 8-byte header. */
    snprintf(text, sizeof(text), "%s", date ? date : "");
    uint32_t n = (uint32_t)strlen(text);
    int32_t r = put_header(w, 8 + n, "free");
    if (r >= 0)
        r = put(w, text, n);
    return r;
}

/* Whole frames per second, rounded to the nearest (ties to even). */
static uint32_t round_rate(uint64_t milli)
{
    /* 29970 gives 29 with a rest of 970, so 30. On a tie the odd quotient goes up: 2500 stays 2,
       3500 becomes 4. */
    uint64_t q = milli / 1000, rest = milli % 1000;
    if (rest > 500 || (rest == 500 && (q & 1)))
        q++;
    return (uint32_t)q;
}

/* Holds the request between TABLE_MIN_ENTRIES entries and TABLE_MAX_BYTES, then allocates it. */
static int32_t alloc_table(MP4TableBuffer *tb, uint64_t bytes, uint32_t entrySize)
{
    uint64_t min = (uint64_t)TABLE_MIN_ENTRIES * entrySize;
    if (bytes < min)
        bytes = min;
    if (bytes > TABLE_MAX_BYTES)
        bytes = TABLE_MAX_BYTES;
    /* Whole entries only, so that a spill never cuts one in two. For 12-byte entries 4194304
       becomes 4194300. */
    bytes -= bytes % entrySize;
    tb->buf = HMX_MALLOC_RAW(bytes);
    if (!tb->buf) {
        HMX_TRACE_E("table alloc failed. size(%llu)\n", (unsigned long long)bytes);
        return HMX_ERR_NOMEM;
    }
    tb->cap = (uint32_t)bytes;
    return 0;
}

/* Sizes the buffers for the expected length of the recording. At 30 frames a second and 120
   seconds, 3600 frames ask for 28800 bytes of stts and 14400 each of stsz and stco. A recording
   that runs longer still works, as full buffers spill. */
static int32_t alloc_tables(MP4Writer *w, MP4WriterTrack *t)
{
    uint64_t perSecond = t->rateEstimate ? t->rateEstimate : 1;
    uint64_t frames = perSecond * w->expiry;
    int32_t r = alloc_table(&t->tables[TB_STTS], frames * 8, 8);
    if (r >= 0)
        r = alloc_table(&t->tables[TB_STSZ], frames * 4, 4);
    if (r >= 0)
        r = alloc_table(&t->tables[TB_STCO], frames * 4, 4);
    /* Raw PCM may need an entry per frame. Other tracks need a single one, written by make_tracks. */
    if (r >= 0)
        r = alloc_table(&t->tables[TB_STSC], t->rawPcm ? frames * 12 : 12, 12);
    /* Room for one key frame a second. Other media get no stss buffer. */
    if (r >= 0 && t->media == HMX_MEDIA_VIDEO)
        r = alloc_table(&t->tables[TB_STSS], (uint64_t)4 * w->expiry, 4);
    return r;
}

/* 1, 6 and 7 are the codes the reader gives to plain PCM, "alaw" and "ulaw" entries. These tracks
   are counted in samples and not in frames. */
static int is_raw_pcm(uint32_t codec)
{
    return codec == 1 || codec == 6 || codec == 7 || codec == 0xF7774;
}

static MP4WriterTrack *new_track(MP4Writer *w, uint32_t media)
{
    MP4WriterTrack *t = HMX_MALLOC(sizeof(*t));
    if (!t) {
        HMX_TRACE_E("track alloc failed. size(%zu)\n", sizeof(*t));
        return NULL;
    }
    t->media = media;
    t->trackId = w->trackCount + 1;
    /* The writer owns the track from here, so a later failure in setup needs no cleanup of its
       own: MP4WriterClose frees it. Track ids start at 1 and follow the order of creation. */
    w->tracks[w->trackCount++] = t;
    return t;
}

static void take_config(MP4WriterTrack *t, const uint8_t *data, uint32_t size)
{
    /* stored as given: the box builders parse their own cleaned copies */
    t->configSize = size > MP4W_CONFIG_SIZE ? MP4W_CONFIG_SIZE : size;
    memcpy(t->config, data, t->configSize);
}

static int32_t make_video_track(MP4Writer *w, const HMXVideoStreamInfo *v)
{
    MP4WriterTrack *t = new_track(w, HMX_MEDIA_VIDEO);
    if (!t)
        return HMX_ERR_NOMEM;
    /* The track carries the sample entry code from here on, while the two codec tests below look
       at the caller's code. */
    t->codec = v->codec == HMX_MKTAG('H', '2', '6', '5')   ? HMX_MKTAG('h', 'v', 'c', '1')
               : v->codec == HMX_MKTAG('H', '2', '6', '4') ? HMX_MKTAG('a', 'v', 'c', '1')
                                                           : v->codec;
    t->lengthPrefixed = mp4w_is_h264(v->codec) || mp4w_is_h265(v->codec);
    t->width = v->width;
    t->height = v->height;
    t->bitRate = v->bitRate;
    take_config(t, v->codecData, v->codecDataSize);
    t->rateEstimate = round_rate(v->frameRate);
    if (v->projection.kind == 1) {
        t->spherical = 1;
        t->privateVariant = 1;
        t->circ[0] = v->projection.circ1;
        t->circ[1] = v->projection.circ2;
        t->circ[2] = v->projection.circ3;
    } else if (v->projection.kind == 7) {
        t->spherical = 1;
    }
    return 0;
}

static int32_t make_audio_track(MP4Writer *w, const HMXAudioStreamInfo *a)
{
    MP4WriterTrack *t = new_track(w, HMX_MEDIA_AUDIO);
    if (!t)
        return HMX_ERR_NOMEM;
    t->codec = a->codec;
    t->channels = a->channels;
    t->sampleRate = a->sampleRate;
    t->bitsPerSample = a->bitsPerSample;
    t->bitRate = a->bitRate;
    take_config(t, a->codecData, a->codecDataSize);
    t->rawPcm = (uint8_t)is_raw_pcm(a->codec);
    /* Less than 8 bits, or 0, counts as one byte. 16 bits and two channels give 2 * 2 = 4 bytes a
       sample. */
    uint32_t bytes = a->bitsPerSample / 8 ? a->bitsPerSample / 8 : 1;
    /* a sample of every channel: the unit PCM time and sizes count in */
    t->pcmBytesPerSample = bytes * (a->channels ? a->channels : 1);
    uint32_t samples = a->frameSamples ? a->frameSamples : 1024;
    t->rateEstimate = round_rate((uint64_t)a->sampleRate * bytes * 1000 / samples);
    return 0;
}

static int32_t make_text_track(MP4Writer *w, const HMXTextStreamInfo *x)
{
    MP4WriterTrack *t = new_track(w, HMX_MEDIA_TEXT);
    if (!t)
        return HMX_ERR_NOMEM;
    t->codec = x->fourcc;
    t->bitRate = x->bitRate;
    t->rateEstimate = round_rate(x->frameRate);
    return 0;
}

/* Creates the tracks in the order video, audio, text, which fixes their ids and which
   put_recovery_boxes relies on. Then it allocates their tables. */
static int32_t make_tracks(MP4Writer *w, const HMXMediaInfo *info)
{
    int32_t r = 0;
    for (uint32_t i = 0; i < info->videoCount && r >= 0; i++)
        r = make_video_track(w, &info->video[i]);
    for (uint32_t i = 0; i < info->audioCount && r >= 0; i++)
        r = make_audio_track(w, &info->audio);
    for (uint32_t i = 0; i < info->textCount && r >= 0; i++)
        r = make_text_track(w, &info->text[i]);
    for (uint32_t i = 0; i < w->trackCount && r >= 0; i++) {
        MP4WriterTrack *t = w->tracks[i];
        r = alloc_tables(w, t);
        /* The single entry says: from chunk 1 on, one sample a chunk, sample description 1. Raw
           PCM tracks get their entries from put_entries instead. */
        if (r >= 0 && !t->rawPcm) {
            /* one frame per chunk: stsc is complete from the start */
            uint8_t *e = t->tables[TB_STSC].buf;
            be32_at(e, 1);
            be32_at(e + 4, 1);
            be32_at(e + 8, 1);
            t->tables[TB_STSC].fill = 12;
            t->tables[TB_STSC].entries = 1;
        }
    }
    return r;
}

/* Prepares the buffers that collect telemetry from text frames. Failure is not fatal: telemetry
   stays 0, the frames are still recorded, and no user boxes are written. */
static void start_telemetry(MP4Writer *w, const HMXMediaInfo *info)
{
    if (info->textCount == 0 || info->software[0] != 'F')
        return;
    /* Rates and durations above 1000 are taken as thousandths and divided. A rate of 10000 and a
       duration of 60000 give 10 and 60, so 2 * 10 * 60 = 1200 records. */
    uint64_t rate = info->text[0].frameRate;
    if (rate > 1000)
        rate /= 1000;
    uint64_t seconds = info->duration ? info->duration : 60;
    if (seconds > 1000)
        seconds /= 1000;
    uint64_t records = 2 * (rate ? rate : 1) * seconds;
    if (records > USER_MAX_RECORDS)
        records = USER_MAX_RECORDS;
    w->gpsr = HMX_MALLOC_RAW(records * GPSR_RECORD);
    w->sens = HMX_MALLOC_RAW(records * SENS_RECORD);
    if (!w->gpsr || !w->sens) {
        HMX_TRACE_E("Alloc for extra userdata failed! (%llu, %llu bytes)\n",
                    (unsigned long long)(records * GPSR_RECORD),
                    (unsigned long long)(records * SENS_RECORD));
        HMX_FREE(w->gpsr);
        HMX_FREE(w->sens);
        w->gpsr = w->sens = NULL;
        return;
    }
    /* Set only when both buffers exist, as keep_telemetry fills the two together. */
    w->userCap = (uint32_t)records;
    w->telemetry = 1;
}

/* Creates the tracks and writes everything up to the open "mdat". It must succeed once, after
   MP4WriterOpen and before the first frame. */
int32_t MP4WriterSetInfo(void *handle, HMXMediaInfo *info, uint64_t startTime)
{
    MP4Writer *w = handle;
    if (!w || !info || w->infoSet)
        return HMX_ERR_FAIL;
    if (info->audioCount > HMX_MEDIA_MAX_AUDIO || info->videoCount > HMX_MEDIA_MAX_VIDEO ||
        info->textCount > HMX_MEDIA_MAX_TEXT ||
        info->audioCount + info->videoCount + info->textCount > HMX_MP4_WRITER_TRACKS) {
        HMX_TRACE_E("too many streams v(%u)a(%u)t(%u)\n", info->videoCount, info->audioCount,
                    info->textCount);
        return HMX_ERR_FAIL;
    }
    /* Set before the work starts, so a second call is refused even after a failed one; it would
       add the tracks and the head again. */
    w->infoSet = 1;
    w->container = info->container;
    w->startTime = startTime;
    /* Tracks come first, because the recovery boxes are filled from them. */
    int32_t r = make_tracks(w, info);
    if (r < 0)
        return r;
    if ((r = put_ftyp(w)) < 0 || (r = put_recovery_boxes(w, info)) < 0 ||
        (r = put_build_box(w)) < 0)
        return r;
    /* The place of the size that put_moov patches later. Until then the box claims to be just its
       8-byte header. */
    w->mdatStart = (uint32_t)w->pos;
    if ((r = put_header(w, 8, "mdat")) < 0)
        return r;
    /* mdatSize counts the header, so mdatStart + mdatSize is the end of the file while frames are
       written. put_entries derives chunk offsets from that sum. */
    w->mdatSize = 8;
    start_telemetry(w, info);
    return 0;
}

/* index counts within one medium, not over all tracks: with a video track first, audio index 0
   finds tracks[1]. Returns NULL when there is no such stream. */
static MP4WriterTrack *find_track(MP4Writer *w, uint32_t media, uint32_t index)
{
    uint32_t k = 0;
    for (uint32_t i = 0; i < w->trackCount; i++) {
        if (w->tracks[i]->media != media)
            continue;
        if (k++ == index)
            return w->tracks[i];
    }
    return NULL;
}

/* A full table buffer goes into mdat as a "tabl" chunk. */
static int32_t spill(MP4Writer *w, MP4TableBuffer *tb)
{
    /* The list grows before anything is written, so a failed allocation leaves the file and the
       buffer as they were. */
    if (tb->spillCount == tb->spillCap) {
        uint32_t cap = tb->spillCap ? tb->spillCap * 2 : 16;
        MP4Spill *grown = HMX_REALLOC(tb->spills, (uint64_t)cap * sizeof(MP4Spill));
        if (!grown)
            return HMX_ERR_NOMEM;
        tb->spills = grown;
        tb->spillCap = cap;
    }
    uint8_t head[8];
    /* Here the tag comes before the length, the reverse of a box header, and the length leaves
       these 8 bytes out. */
    memcpy(head, "tabl", 4);
    be32_at(head + 4, tb->fill);
    int32_t r = put(w, head, 8);
    /* Points behind the chunk's head, so reading back gets entries alone. */
    uint32_t at = (uint32_t)w->pos;
    if (r >= 0)
        r = put(w, tb->buf, tb->fill);
    if (r < 0)
        return r;
    tb->spills[tb->spillCount].pos = at;
    tb->spills[tb->spillCount].length = tb->fill;
    tb->spillCount++;
    /* The chunk lies inside mdat and counts in its size; otherwise the chunk offsets that follow
       would be too low. A fill of 14400 adds 14408. */
    w->mdatSize += 8 + (uint64_t)tb->fill;
    /* Only fill starts again. entries goes on counting over all spills, since it becomes the count
       in the table's box. */
    tb->fill = 0;
    return 0;
}

/* Spills when fewer than n bytes are free. n must be the table's entry size: the buffer holds at
   least TABLE_MIN_ENTRIES of those, so an emptied one has room. */
static int32_t make_room(MP4Writer *w, MP4TableBuffer *tb, uint32_t n)
{
    if (tb->cap - tb->fill >= n)
        return 0;
    return spill(w, tb);
}

static int32_t table_put(MP4Writer *w, MP4TableBuffer *tb, const uint8_t *entry, uint32_t n)
{
    int32_t r = make_room(w, tb, n);
    if (r < 0)
        return r;
    memcpy(tb->buf + tb->fill, entry, n);
    tb->fill += n;
    tb->entries++;
    return 0;
}

static int32_t put_u32_entry(MP4Writer *w, MP4TableBuffer *tb, uint32_t v)
{
    uint8_t e[4];
    be32_at(e, v);
    return table_put(w, tb, e, 4);
}

static int32_t put_pair_entry(MP4Writer *w, MP4TableBuffer *tb, uint32_t a, uint32_t b)
{
    uint8_t e[8];
    be32_at(e, a);
    be32_at(e + 4, b);
    return table_put(w, tb, e, 8);
}

/* One more frame duration into the stts run; a change of delta writes the
 * run in hand. */
static int32_t stts_add(MP4Writer *w, MP4WriterTrack *t, uint32_t delta)
{
    if (t->runCount && delta == t->runDelta) {
        t->runCount++;
        return 0;
    }
    int32_t r = 0;
    /* Deltas 33, 33, 34 write the pair (2, 33) at the third call and keep a run of one 34. The
       last run stays in hand until finish_tracks. */
    if (t->runCount)
        r = put_pair_entry(w, &t->tables[TB_STTS], t->runCount, t->runDelta);
    t->runCount = 1;
    t->runDelta = delta;
    return r;
}

/* The next start code at or after from: its first byte, and its length
 * (3, or 4 with a zero before it); size when there is none. */
static uint32_t next_start_code(const uint8_t *p, uint32_t size, uint32_t from, uint32_t *length)
{
    uint32_t i = from;
    while (i + 3 <= size) {
        /* Looks for the 1 first, from the earliest place it can stand, and checks the two zeros
           before it afterwards. This passes over most bytes quickly. */
        const uint8_t *one = memchr(p + i + 2, 1, size - i - 2);
        if (!one)
            break;
        uint32_t at = (uint32_t)(one - p);
        if (p[at - 1] == 0 && p[at - 2] == 0) {
            uint32_t start = at - 2;
            /* In 00 00 00 01 the 1 is at 3, so start is 1, and the zero before it makes the code 4
               long from 0. Bytes before from are not claimed. */
            if (start > from && p[start - 1] == 0) {
                *length = 4;
                return start - 1;
            }
            *length = 3;
            return start;
        }
        /* That 1 belonged to no start code; the next search begins one byte behind it. */
        i = at - 1;
    }
    *length = 0;
    return size;
}

/* size is tested before any byte is read, so an empty frame with a NULL buffer gives 0. */
static int starts_with_start_code(const uint8_t *p, uint32_t size)
{
    return (size >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 1) ||
           (size >= 3 && p[0] == 0 && p[1] == 0 && p[2] == 1);
}

/* The frame's units after 4-byte lengths, one prefix per unit. With write
 * 0 only the stored size is counted. */
static int32_t put_units(MP4Writer *w, const uint8_t *p, uint32_t size, int write,
                         uint64_t *stored)
{
    uint32_t scLength;
    uint32_t at = next_start_code(p, size, 0, &scLength);
    *stored = 0;
    while (at < size) {
        uint32_t begin = at + scLength;
        uint32_t nextLength;
        uint32_t end = next_start_code(p, size, begin, &nextLength);
        uint32_t n = end - begin;
        /* Two start codes in a row enclose nothing and produce no unit, so no length of 0 is
           written. */
        if (n) {
            *stored += 4 + (uint64_t)n;
            if (write) {
                int32_t r = put_be32(w, n);
                if (r >= 0)
                    r = put(w, p + begin, n);
                if (r < 0)
                    return r;
            }
        }
        at = end;
        scLength = nextLength;
    }
    return 0;
}

/* The number of bytes put_frame_bytes will write. It is needed beforehand, since the stsz entry
   and the record precede the frame. Both functions must make the same choice between copying and
   converting. */
static uint32_t stored_size(const MP4WriterTrack *t, const HMXMediaFrame *frame)
{
    if (!t->lengthPrefixed || !starts_with_start_code(frame->buffer, frame->size))
        return frame->size;
    uint64_t stored;
    /* Counting touches no writer, hence the NULL. */
    put_units(NULL, frame->buffer, frame->size, 0, &stored);
    return stored > 0xFFFFFFFFu ? frame->size : (uint32_t)stored;
}

/* Parameter-set units of one codec: H.264 SPS and PPS, H.265 VPS, SPS and
 * PPS; a bit per kind found. */
static uint32_t parameter_set_bit(const MP4WriterTrack *t, uint8_t header)
{
    if (mp4w_is_h265(t->codec)) {
        /* The type sits in bits 1 to 6 of the first byte: 0x40 gives 32 and bit 1, 0x42 gives 33
           and bit 2, 0x44 gives 34 and bit 4. */
        uint32_t type = (header >> 1) & 0x3F;
        return type >= 32 && type <= 34 ? 1u << (type - 32) : 0;
    }
    /* The type is the low five bits: 0x67 gives 7, an SPS, and 0x68 gives 8, a PPS. */
    uint32_t type = header & 0x1F;
    return type == 7 ? 1u : type == 8 ? 2u : 0;
}

/* A stream described without configuration (in-band parameter sets, as an
 * AVI source carries them): the first frame holding every kind gives it,
 * in start-code form as a caller would have passed it. */
static void take_inband_config(MP4WriterTrack *t, const HMXMediaFrame *frame)
{
    /* All kinds together: 1 + 2 + 4 = 7 for H.265, 1 + 2 = 3 for H.264. */
    uint32_t want = mp4w_is_h265(t->codec) ? 7u : 3u, found = 0;
    uint8_t config[MP4W_CONFIG_SIZE];
    uint32_t used = 0, scLength;
    const uint8_t *p = frame->buffer;
    uint32_t at = next_start_code(p, frame->size, 0, &scLength);
    while (at < frame->size) {
        uint32_t begin = at + scLength, nextLength;
        uint32_t end = next_start_code(p, frame->size, begin, &nextLength);
        uint32_t bit = end > begin ? parameter_set_bit(t, p[begin]) : 0;
        /* The first unit of each kind counts and repeats are ignored. One that no longer fits is
           passed over, and its kind then stays unfound. */
        if (bit && !(found & bit) && used + 4 + (end - begin) <= sizeof(config)) {
            static const uint8_t kStart[4] = {0, 0, 0, 1};
            memcpy(config + used, kStart, 4);
            memcpy(config + used + 4, p + begin, end - begin);
            used += 4 + (end - begin);
            found |= bit;
        }
        at = end;
        scLength = nextLength;
    }
    /* With a kind missing the track is not touched; configSize stays 0, so the next frame that
       begins with a start code is tried. */
    if (found == want) {
        memcpy(t->config, config, used);
        t->configSize = used;
        HMX_TRACE_I("configuration of track %u taken from its frames (%u bytes)\n", t->trackId,
                    used);
    }
}

/* Writes the frame as it is, or with its start codes replaced by lengths. A frame without a
   leading start code is copied unchanged even on a length-prefixed track. */
static int32_t put_frame_bytes(MP4Writer *w, const MP4WriterTrack *t, const HMXMediaFrame *frame)
{
    if (!t->lengthPrefixed || !starts_with_start_code(frame->buffer, frame->size))
        return put(w, frame->buffer, frame->size);
    uint64_t stored;
    return put_units(w, frame->buffer, frame->size, 1, &stored);
}

static int32_t put_record(MP4Writer *w, const HMXMediaFrame *frame, uint32_t stored)
{
    uint8_t r[MP4W_RECORD];
    memcpy(r, "RECO", 4);
    be32_at(r + 4, frame->media);
    /* 1 for a video key frame, otherwise 0. */
    be32_at(r + 8, frame->media == HMX_MEDIA_VIDEO && frame->keyFrame == HMX_FRAME_KEY);
    be32_at(r + 12, (uint32_t)frame->cts);
    be32_at(r + 16, frame->dur);
    be32_at(r + 20, frame->index);
    /* The stored size and not the caller's, because that many bytes follow the record in the file.
       Of the time just above, the low 32 bits are kept. */
    be32_at(r + 24, stored);
    return put(w, r, sizeof(r));
}

static void keep_telemetry(MP4Writer *w, const HMXMediaFrame *frame)
{
    /* Records beyond the capacity are dropped with a trace; the frame itself is already in the
       file. */
    if (w->userCount >= w->userCap) {
        HMX_TRACE_E("ExtUserData over than max(%u)\n", w->userCap);
        return;
    }
    /* a short frame gives zeros where it has no bytes */
    uint8_t payload[TEXT_RECORD] = {0};
    memcpy(payload, frame->buffer, frame->size < TEXT_RECORD ? frame->size : TEXT_RECORD);
    /* The same index is used in both buffers, so record n of GPSR and record n of SENS come from
       one text frame. */
    uint8_t *g = w->gpsr + (uint64_t)w->userCount * GPSR_RECORD;
    le32_at(g, w->userCount);
    le32_at(g + 4, GPSR_PAYLOAD);
    memcpy(g + 8, payload + 8, GPSR_PAYLOAD);
    memcpy(w->sens + (uint64_t)w->userCount * SENS_RECORD, payload + 8 + GPSR_PAYLOAD,
           SENS_RECORD);
    w->userCount++;
}

/* Table entries of one frame, all before its record: a spill they cause
 * must not land between the record and the frame bytes. */
static int32_t put_entries(MP4Writer *w, MP4WriterTrack *t, const HMXMediaFrame *frame,
                           uint32_t stored)
{
    int32_t r = 0;
    /* The first frame adds no duration: a delta is known only when the next frame arrives, and
       finish_tracks supplies the last one. */
    if (!t->started) {
        t->started = 1;
        t->firstCts = frame->cts;
    } else if (!t->rawPcm) {
        /* A time that goes backwards gives a delta of 0 and not a huge unsigned difference. */
        uint64_t delta = frame->cts > t->lastCts ? frame->cts - t->lastCts : 0;
        r = stts_add(w, t, delta > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)delta);
    }
    t->lastCts = frame->cts;
    t->lastDur = frame->dur;
    t->duration = (frame->cts > t->firstCts ? frame->cts - t->firstCts : 0) + frame->dur;
    if (r >= 0)
        r = put_u32_entry(w, &t->tables[TB_STSZ], stored);
    /* The first frame's size is the one the others are compared with. As long as all agree,
       put_tables can write one number in place of a table. */
    if (t->frames == 1)
        t->constSize = stored;
    /* stsz's constant size 0 means "a table follows": empty frames keep it */
    if (stored != t->constSize || stored == 0)
        t->sizeVaries = 1;
    /* frames already includes this frame, which gives the sample number counted from 1 that stss
       needs. */
    if (r >= 0 && t->media == HMX_MEDIA_VIDEO && frame->keyFrame == HMX_FRAME_KEY)
        r = put_u32_entry(w, &t->tables[TB_STSS], t->frames);
    if (r >= 0 && t->rawPcm) {
        /* 640 stored bytes at 4 bytes a sample are 160 samples. Frames of 160, 160 and 80 give the
           entries (1, 160, 1) and (3, 80, 1), as an stsc entry holds until the next one. */
        uint32_t samples = stored / t->pcmBytesPerSample;
        t->pcmSamples += samples;
        if (samples != t->pcmLastSpc) {
            uint8_t e[12];
            be32_at(e, t->frames);
            be32_at(e + 4, samples);
            be32_at(e + 8, 1);
            r = table_put(w, &t->tables[TB_STSC], e, 12);
            t->pcmLastSpc = samples;
        }
    }
    /* Any spill has to happen before the offset is computed, because it moves the end of mdat.
       With room made here, put_u32_entry below cannot spill again. */
    if (r >= 0)
        r = make_room(w, &t->tables[TB_STCO], 4);
    if (r >= 0) {
        /* the frame bytes go after its record */
        uint64_t offset = w->mdatStart + w->mdatSize + MP4W_RECORD;
        r = put_u32_entry(w, &t->tables[TB_STCO], (uint32_t)offset);
        if (r < 0)
            HMX_TRACE_E("stco entry write error (0x%x)\n", (unsigned)r);
    }
    return r;
}

/* Adds one frame in a fixed order: table entries, recovery record, frame bytes. mdatSize is raised
   step by step as the parts reach the file. Returns a negative code for an unknown stream or a
   failed write. */
int32_t MP4WriterWriteFrame(void *handle, HMXMediaFrame *frame)
{
    MP4Writer *w = handle;
    if (!w || !frame || !w->infoSet || (frame->size && !frame->buffer))
        return HMX_ERR_FAIL;
    MP4WriterTrack *t = find_track(w, frame->media, frame->index);
    if (!t) {
        HMX_TRACE_E("can not find matched stream media(%u) index(%u)\n", frame->media,
                    frame->index);
        return -1;
    }
    /* Only traced; the frame is still written. */
    if (t->started && frame->cts < t->lastCts)
        HMX_TRACE_E("CTS went backwards.!!! (prev %llu > curr %llu) media(%u) index(%u) dur(%u)\n",
                    (unsigned long long)t->lastCts, (unsigned long long)frame->cts,
                    frame->media, frame->index, frame->dur);
    /* Tried for each frame until the track has a configuration, as the sample entry built at close
       needs one. */
    if (t->lengthPrefixed && t->configSize == 0 && starts_with_start_code(frame->buffer, frame->size))
        take_inband_config(t, frame);
    uint32_t stored = stored_size(t, frame);
    /* Raised before put_entries, which uses it as a sample and chunk number starting at 1 and to
       recognise the first frame. */
    t->frames++;
    int32_t r = put_entries(w, t, frame, stored);
    if (r >= 0)
        r = put_record(w, frame, stored);
    if (r < 0)
        return r;
    w->mdatSize += MP4W_RECORD;
    r = put_frame_bytes(w, t, frame);
    if (r < 0)
        return r;
    w->mdatSize += stored;
    if (stored > t->largest)
        t->largest = stored;
    if (frame->media == HMX_MEDIA_TEXT && w->telemetry)
        keep_telemetry(w, frame);
    return 0;
}

static uint32_t user_box_bytes(const MP4Writer *w)
{
    if (!w->telemetry)
        return 0;
    /* Without records only the "AIDD" box is written. Three records give 8 + 240 + 8 + 36 + 12 =
       304 bytes. */
    if (w->userCount == 0)
        return 12;
    return 8 + GPSR_RECORD * w->userCount + 8 + SENS_RECORD * w->userCount + 12;
}

/* Estimates the file's size if it were closed now: what is written, the user boxes and a "moov"
   built from the present tables. Tracks without frames are counted too, though put_moov leaves
   them out. */
uint64_t MP4WriterGetCurSize(void *handle)
{
    MP4Writer *w = handle;
    if (!w)
        return 0;
    if (!w->infoSet)
        return w->pos;
    /* 8 bytes for the "moov" header and 108 for "mvhd". */
    uint64_t size = w->pos + 8 + 108 + user_box_bytes(w);
    for (uint32_t i = 0; i < w->trackCount; i++) {
        const MP4WriterTrack *t = w->tracks[i];
        uint32_t tables[TB_COUNT];
        mp4w_table_box_sizes(t, tables);
        /* the boxes of a track without tables: at most 429 bytes */
        size += 429 + t->configSize + 8;
        for (int k = 0; k < TB_COUNT; k++)
            size += tables[k];
    }
    return size;
}

/* The telemetry boxes: the records of the text frames, when any came,
 * and the meta value, always, so that it can be set later in place. */
static int32_t put_user_boxes(MP4Writer *w)
{
    if (!w->telemetry)
        return 0;
    int32_t r = 0;
    /* The sizes here must agree with user_box_bytes, which announces the same boxes in advance. */
    if (w->userCount) {
        r = put_header(w, 8 + GPSR_RECORD * w->userCount, "GPSR");
        if (r >= 0)
            r = put(w, w->gpsr, GPSR_RECORD * w->userCount);
        if (r >= 0)
            r = put_header(w, 8 + SENS_RECORD * w->userCount, "SENS");
        if (r >= 0)
            r = put(w, w->sens, SENS_RECORD * w->userCount);
    }
    if (r >= 0)
        r = put_header(w, 12, "AIDD");
    if (r >= 0)
        r = put_be32(w, 0);
    return r;
}

/* The spilled chunks of a table, read back from mdat, then its buffer. */
static int32_t put_table_entries(MP4Writer *w, const MP4TableBuffer *tb, uint8_t *scratch)
{
    /* Spills are copied in the order they were made and the buffer last, which restores the order
       of the entries. The separate read cursor leaves the write cursor at the end of the file. */
    for (uint32_t i = 0; i < tb->spillCount; i++) {
        uint32_t pos = tb->spills[i].pos, left = tb->spills[i].length;
        int32_t r = HMXStreamBuf_Seek(w->stream, w->readCursor, pos);
        while (r >= 0 && left) {
            /* Copied in pieces of at most MP4W_MAX_BOX, the size of scratch; a chunk may be as
               large as its whole table buffer. */
            uint32_t n = left < MP4W_MAX_BOX ? left : MP4W_MAX_BOX;
            r = HMXStreamBuf_ReadBuffer(w->stream, w->readCursor, scratch, n);
            if (r >= 0 && (uint32_t)r != n)
                r = HMX_ERR_READ;
            if (r >= 0)
                r = put(w, scratch, n);
            left -= n;
        }
        if (r < 0) {
            HMX_TRACE_E("table chunk read back failed (0x%x)\n", (unsigned)r);
            if (w->error == 0)
                w->error = r;
            return r;
        }
    }
    return put(w, tb->buf, tb->fill);
}

/* Writes the sample tables right behind the boxes of MP4WriteMakeTrak. The sizes come from
   mp4w_table_box_sizes, so the form chosen for each table here has to match what that function
   counted. */
static int32_t put_tables(MP4Writer *w, const MP4WriterTrack *t, uint8_t *scratch)
{
    uint32_t sizes[TB_COUNT];
    mp4w_table_box_sizes(t, sizes);
    const MP4TableBuffer *tb = t->tables;
    int32_t r = put_header(w, sizes[TB_STTS], "stts");
    if (r >= 0 && (r = put_be32(w, 0)) >= 0 && (r = put_be32(w, tb[TB_STTS].entries)) >= 0)
        r = put_table_entries(w, &tb[TB_STTS], scratch);
    if (r >= 0 && (r = put_header(w, sizes[TB_STSC], "stsc")) >= 0 &&
        (r = put_be32(w, 0)) >= 0 && (r = put_be32(w, tb[TB_STSC].entries)) >= 0)
        r = put_table_entries(w, &tb[TB_STSC], scratch);
    if (r >= 0 && (r = put_header(w, sizes[TB_STSZ], "stsz")) >= 0 && (r = put_be32(w, 0)) >= 0) {
        /* Three forms of stsz: a constant size with the number of PCM samples, a constant size
           with the number of frames, or 0 followed by a size per frame. */
        if (t->rawPcm) {
            if ((r = put_be32(w, t->pcmBytesPerSample)) >= 0)
                r = put_be32(w, t->pcmSamples);
        } else if (!t->sizeVaries) {
            if ((r = put_be32(w, t->constSize)) >= 0)
                r = put_be32(w, t->frames);
        } else if ((r = put_be32(w, 0)) >= 0 && (r = put_be32(w, tb[TB_STSZ].entries)) >= 0) {
            r = put_table_entries(w, &tb[TB_STSZ], scratch);
        }
    }
    if (r >= 0 && (r = put_header(w, sizes[TB_STCO], "stco")) >= 0 &&
        (r = put_be32(w, 0)) >= 0 && (r = put_be32(w, tb[TB_STCO].entries)) >= 0)
        r = put_table_entries(w, &tb[TB_STCO], scratch);
    /* A size of 0 means that the track has no stss, and no box is written. */
    if (r >= 0 && sizes[TB_STSS] && (r = put_header(w, sizes[TB_STSS], "stss")) >= 0 &&
        (r = put_be32(w, 0)) >= 0 && (r = put_be32(w, tb[TB_STSS].entries)) >= 0)
        r = put_table_entries(w, &tb[TB_STSS], scratch);
    return r;
}

/* Completes stts with the durations still in hand. These entries may spill into mdat, so this must
   run while mdat is still the last thing in the file, before the user boxes and "moov". */
static int32_t finish_tracks(MP4Writer *w)
{
    int32_t r = 0;
    for (uint32_t i = 0; i < w->trackCount && r >= 0; i++) {
        MP4WriterTrack *t = w->tracks[i];
        if (!t->frames)
            continue;
        if (t->rawPcm) {
            /* One run for the whole track: each PCM sample lasts one tick. */
            r = put_pair_entry(w, &t->tables[TB_STTS], t->pcmSamples, 1);
        } else {
            /* the last frame lasts its own duration; a 0 writes the run */
            r = stts_add(w, t, t->lastDur);
            if (r >= 0)
                r = put_pair_entry(w, &t->tables[TB_STTS], t->runCount, t->runDelta);
        }
    }
    return r;
}

static int32_t put_moov(MP4Writer *w, uint8_t *boxes, uint8_t *scratch)
{
    uint32_t moovPos = (uint32_t)w->pos;
    MP4BoxBuf b = {boxes, MP4W_MAX_BOX, 0, 0};
    MP4WriterMakeMvhd(&b, w);
    /* The size is provisional; the true one is known only after the last table. */
    int32_t r = put_header(w, 8, "moov");
    if (r >= 0)
        r = put(w, boxes, b.len);
    for (uint32_t i = 0; i < w->trackCount && r >= 0; i++) {
        const MP4WriterTrack *t = w->tracks[i];
        if (!t->frames)
            continue;
        /* The same buffer serves each track, so its length and overflow mark start again. */
        b.len = 0;
        b.overflow = 0;
        r = MP4WriteMakeTrak(&b, t);
        if (r < 0) {
            HMX_TRACE_E("trak of track %u not built (0x%x)\n", t->trackId, (unsigned)r);
            break;
        }
        /* Nothing patches a trak later, so its built sizes must already include the tables that
           follow here. */
        if ((r = put(w, boxes, b.len)) >= 0)
            r = put_tables(w, t, scratch);
    }
    if (r < 0)
        return r;
    uint64_t moovSize = w->pos - moovPos;
    HMX_TRACE_D("Mdat Size (%llu)\n", (unsigned long long)w->mdatSize);
    HMX_TRACE_D("Moov Size (%llu)\n", (unsigned long long)moovSize);
    /* Patched only after all tracks are written; a failure before this leaves both boxes with
       their 8-byte sizes. */
    r = patch_be32(w, w->mdatStart, (uint32_t)w->mdatSize);
    if (r >= 0)
        r = patch_be32(w, moovPos, (uint32_t)moovSize);
    return r;
}

/* Writing into an existing, longer file (a camera preallocates its files)
 * leaves that file's old bytes behind moov: a "free" box from the end of
 * what was written covers them, so the file is boxes to its last byte. A
 * rest too small for a box header, or too large for a 32-bit size, is cut
 * off instead. With the backend's write option the file was truncated at
 * open and an empty "free" box ends it. */
static void put_trailing_free(MP4Writer *w)
{
    if (HMXStreamBuf_GetOption(NULL)) {
        put_header(w, 8, "free");
        return;
    }
    int64_t disk = HMXStreamBuf_GetFileSize(w->stream);
    HMXStreamBuf_Seek(w->stream, w->writeCursor, (uint32_t)w->pos);
    /* Nothing is left over when the file ends at pos, and an unknown size is treated the same way. */
    if (disk < 0 || (uint64_t)disk <= w->pos)
        return;
    uint64_t rest = (uint64_t)disk - w->pos;
    /* A file of 10000 bytes with 9000 written gets a box of 1000. Only its header is written; the
       old bytes become its content. With 9996 written the rest of 4 is cut off. */
    if (rest >= 8 && rest <= 0xFFFFFFFFu) {
        put_header(w, (uint32_t)rest, "free");
        return;
    }
    int32_t r = hmxstream_truncate(w->stream, (uint32_t)w->pos);
    if (r < 0 && w->error == 0)
        w->error = r;
}

/* Tables, user boxes and moov; any failure is kept for close to report,
 * and the head then still says the file was never closed. */
static void finish_file(MP4Writer *w)
{
    int32_t r = finish_tracks(w);
    if (r >= 0)
        r = put_user_boxes(w);
    uint8_t *boxes = NULL;
    if (r >= 0) {
        /* One block for two uses: the first half takes the built boxes, the second is the scratch
           space for reading tables back. */
        boxes = HMX_MALLOC_RAW(2 * MP4W_MAX_BOX);
        if (!boxes) {
            HMX_TRACE_E("MAX_BOX_SIZE(%u) Malloc Fail!!!\n", MP4W_MAX_BOX);
            r = HMX_ERR_NOMEM;
        }
    }
    if (r >= 0)
        r = put_moov(w, boxes, boxes + MP4W_MAX_BOX);
    HMX_FREE(boxes);
    if (r < 0) {
        if (w->error == 0)
            w->error = r;
        return;
    }
    put_trailing_free(w);
    /* last: until now the head says the file was never closed */
    patch_be32(w, 0, FTYP_SIZE);
}

/* Frees the table buffers and spill lists before the track that points to them. */
static void free_track(MP4WriterTrack *t)
{
    for (int k = 0; k < TB_COUNT; k++) {
        HMX_FREE(t->tables[k].buf);
        HMX_FREE(t->tables[k].spills);
    }
    HMX_FREE(t);
}

/* Finishes the file if it can be finished and frees the writer in every case, so the handle is
   gone even when an error is returned. It also serves MP4WriterOpen for a half-built writer. The
   stream itself stays with the caller. */
int32_t MP4WriterClose(void *handle)
{
    MP4Writer *w = handle;
    if (!w)
        return 0;
    /* Without stream information there is no mdat to complete. After a write error the offsets can
       no longer be relied on, so the head keeps its unfinished state. */
    if (w->infoSet && w->error == 0)
        finish_file(w);
    int32_t result = w->error;
    if (result < 0)
        HMX_TRACE_E("recording not written whole (0x%x)\n", (unsigned)result);
    for (uint32_t i = 0; i < w->trackCount; i++)
        free_track(w->tracks[i]);
    HMX_FREE(w->gpsr);
    HMX_FREE(w->sens);
    if (w->hasRead)
        HMXStreamBuf_Release(w->stream, w->readCursor);
    if (w->hasWrite) {
        /* Releasing the write cursor may still fail; that is reported only when no earlier error
           exists, so the first cause is the one returned. */
        int32_t r = HMXStreamBuf_Release(w->stream, w->writeCursor);
        if (result == 0 && r < 0)
            result = r;
    }
    HMX_FREE(w);
    return result;
}
