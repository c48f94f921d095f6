/* MP4 reader: open, close and the walk over the file's boxes that builds
 * the tracks. Which box may sit where is the rule tables below; the sample
 * tables are only located here (offset and entry count, checked against
 * their box) and read later through their caches. */
#define HMX_TRACE_MODULE "HMXMP4R"

#include <string.h>

#include "hmx_core.h"
#include "mp4_info.h"
#include "hmx_mp4_reader.h"
#include "mp4_reader_priv.h"

/* Converts media units to milliseconds, rounded down; a time scale of 0 counts as 1000, so units
   then pass through as milliseconds. With a scale of 90000, 135000 units give 1 x 1000 + 45000 x
   1000 / 90000 = 1500. */
uint64_t mp4_track_ms(const MP4ReaderTrack *t, uint64_t units)
{
    uint32_t scale = t->timescale ? t->timescale : 1000;
    /* split so that units x 1000 cannot wrap */
    return units / scale * 1000 + units % scale * 1000 / scale;
}

/* The same split as in mp4_track_ms, on the movie's time scale. The two differ on a scale of 0:
   here the result is 0, which settle_tracks takes as "no duration given". */
static uint64_t movie_ms(const MP4Reader *r, uint64_t units)
{
    if (!r->movieTimescale)
        return 0;
    return units / r->movieTimescale * 1000 + units % r->movieTimescale * 1000 / r->movieTimescale;
}

/* Finds a track by id or, with create set, adds one in the next slot. NULL has two meanings:
   *error is set only when memory ran out, while a full table leaves it alone, so callers start
   error at 0 and test it before the pointer. */
MP4ReaderTrack *mp4_track_get(MP4Reader *r, uint32_t trackId, int create, int32_t *error)
{
    /* Released slots stay in the array as NULL, so a loop up to trackCount has to test the pointer
       first. */
    for (uint32_t i = 0; i < r->trackCount; i++) {
        if (r->tracks[i] && r->tracks[i]->trackId == trackId)
            return r->tracks[i];
    }
    if (!create)
        return NULL;
    /* trackCount does not go down when a track is released, so released slots count towards this
       limit too. */
    if (r->trackCount >= MP4_MAX_TRACKS) {
        HMX_TRACE_E("track(%u) past the %d tracks kept, ignored\n", trackId, MP4_MAX_TRACKS);
        return NULL;
    }
    MP4ReaderTrack *t = HMX_MALLOC(sizeof(MP4ReaderTrack));
    if (!t) {
        HMX_TRACE_E("track alloc failed size(%zu)\n", sizeof(MP4ReaderTrack));
        if (error)
            *error = HMX_ERR_NOMEM;
        return NULL;
    }
    t->trackId = trackId;
    r->tracks[r->trackCount++] = t;
    return t;
}

/* An empty slot is passed over, so releasing twice does no harm. The slot is emptied but
   trackCount stays, which keeps the other tracks' slot numbers valid. */
void mp4_track_release(MP4Reader *r, uint32_t slot)
{
    MP4ReaderTrack *t = r->tracks[slot];
    if (!t)
        return;
    /* The cursor belongs to the track's own handle, so it goes back before that handle is closed. */
    if (t->dataOpen)
        HMXStreamBuf_Release(t->data, t->dataCursor);
    HMXStreamBuf_Close(t->data);
    HMX_FREE(t->config);
    HMX_FREE(t);
    r->tracks[slot] = NULL;
}

/* Releases by pointer, for read_mdia, which knows the track but not its slot. */
static void release_track_ptr(MP4Reader *r, MP4ReaderTrack *t)
{
    for (uint32_t i = 0; i < r->trackCount; i++) {
        if (r->tracks[i] == t)
            mp4_track_release(r, i);
    }
}

/* A table of count entries of entrySize bytes that starts skip bytes into
 * box: a count larger than the box holds is cut to what it holds. */
static void locate_table(MP4Table *table, const MP4Box *box, uint32_t skip, uint32_t count,
                         uint32_t entrySize)
{
    /* Bytes left for entries after the skipped header fields; a box shorter than skip gives 0
       rather than wrapping, and the count then becomes 0. */
    uint64_t room = mp4_box_size(box) > skip ? mp4_box_size(box) - skip : 0;
    /* The product is taken in 64 bits because a count from the file times the entry size can pass
       32 bits. For example, a box of 28 bytes with skip 8 has room for 20; a count of 5 entries of
       8 bytes needs 40, so it is cut to 20 / 8 = 2. */
    if ((uint64_t)count * entrySize > room) {
        char name[5];
        HMX_TRACE_E("%s holds %llu of %u entries\n", mp4_type_text(box->type, name),
                    (unsigned long long)(room / entrySize), count);
        count = (uint32_t)(room / entrySize);
    }
    table->offset = box->payload + skip;
    table->count = count;
    table->entrySize = entrySize;
}

/* --- stbl ----------------------------------------------------------- */

static int32_t read_stsd(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4Reader *r = ctx;
    return mp4_read_stsd(r, r->trak, src, box);
}

/* Four bytes of version and flags, then the entry count at 4 and the entries from 8. Each entry is
   two 32-bit words, a sample count and a delta. */
static int32_t read_stts(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4Reader *r = ctx;
    uint8_t b[8];
    mp4_box_read(src, box, 0, b, sizeof(b));
    locate_table(&r->trak->stts, box, 8, mp4_be32(b + 4), 8);
    return 0;
}

/* Laid out like stts, but with entries of three words: first chunk, samples per chunk and
   description index. */
static int32_t read_stsc(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4Reader *r = ctx;
    uint8_t b[8];
    mp4_box_read(src, box, 0, b, sizeof(b));
    locate_table(&r->trak->stsc, box, 8, mp4_be32(b + 4), 12);
    return 0;
}

/* A size other than 0 holds for every sample and no table follows; with 0 the table starts at 12,
   after the size and the count. */
static int32_t read_stsz(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4ReaderTrack *t = ((MP4Reader *)ctx)->trak;
    uint8_t b[12];
    mp4_box_read(src, box, 0, b, sizeof(b));
    t->sampleSize = mp4_be32(b + 4);
    t->sampleCount = mp4_be32(b + 8);
    if (t->sampleSize == 0) {
        locate_table(&t->stsz, box, 12, t->sampleCount, 4);
        /* Takes over the count after locate_table may have cut it, so that loops over sampleCount,
           such as largest_sample, stay inside the table. */
        t->sampleCount = t->stsz.count;
    }
    return 0;
}

static int32_t read_stco(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4Reader *r = ctx;
    uint8_t b[8];
    mp4_box_read(src, box, 0, b, sizeof(b));
    /* "co64" only in files past 4 GiB, which the stream refuses; read it
     * all the same so that its chunks are never lost. */
    uint32_t width = box->type == MP4_FOURCC('c', 'o', '6', '4') ? 8 : 4;
    /* Both box types fill the same table, and entrySize tells a reader of it how wide the offsets
       are: 3 chunks take 12 bytes in "stco" and 24 in "co64". */
    locate_table(&r->trak->stco, box, 8, mp4_be32(b + 4), width);
    return 0;
}

static int32_t read_stss(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4Reader *r = ctx;
    uint8_t b[8];
    mp4_box_read(src, box, 0, b, sizeof(b));
    locate_table(&r->trak->stss, box, 8, mp4_be32(b + 4), 4);
    /* Kept apart from the entry count because an empty table differs from an absent one: without
       the box every sample is a sync sample, with an empty one none is. */
    r->trak->hasStss = 1;
    return 0;
}

/* These handlers use r->trak without a test. They are reached only through read_mdia, which goes
   no deeper without a current track; a new path to this table must keep that. */
static const MP4BoxRule kStblRules[] = {
    {MP4_FOURCC('s', 't', 's', 'd'), MP4_FOURCC('s', 't', 'b', 'l'), read_stsd},
    {MP4_FOURCC('s', 't', 't', 's'), MP4_FOURCC('s', 't', 'b', 'l'), read_stts},
    {MP4_FOURCC('s', 't', 's', 'c'), MP4_FOURCC('s', 't', 'b', 'l'), read_stsc},
    {MP4_FOURCC('s', 't', 's', 'z'), MP4_FOURCC('s', 't', 'b', 'l'), read_stsz},
    {MP4_FOURCC('s', 't', 'c', 'o'), MP4_FOURCC('s', 't', 'b', 'l'), read_stco},
    {MP4_FOURCC('c', 'o', '6', '4'), MP4_FOURCC('s', 't', 'b', 'l'), read_stco},
    {MP4_FOURCC('s', 't', 's', 's'), MP4_FOURCC('s', 't', 'b', 'l'), read_stss},
    MP4_RULES_END,
};

/* --- minf, mdia, trak ------------------------------------------------- */

static int32_t read_media_header(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4ReaderTrack *t = ((MP4Reader *)ctx)->trak;
    /* The header box decides the track's media. Refused kinds set dropped as well as clearing
       media, and settle_tracks releases such a track later if it is still there. */
    switch (box->type) {
    case MP4_FOURCC('v', 'm', 'h', 'd'): t->media = HMX_MEDIA_VIDEO; break;
    case MP4_FOURCC('s', 'm', 'h', 'd'): t->media = HMX_MEDIA_AUDIO; break;
    case MP4_FOURCC('n', 'm', 'h', 'd'):
        /* textHandler comes from read_hdlr, so "nmhd" makes a text track only when "hdlr" was met
           earlier in the same mdia. */
        if (t->textHandler) {
            t->media = HMX_MEDIA_TEXT;
            break;
        }
        t->media = 0;
        t->dropped = 1;
        return MP4_WALK_STOP; /* a null header of another handler */
    /* "hmhd" has a rule in kMinfRules but no case of its own, so it ends here and its track is
       dropped. */
    default:
        t->media = 0;
        t->dropped = 1;
        return MP4_WALK_STOP;
    }
    /* settle_tracks keeps only tracks with this flag set. */
    t->hasHeader = 1;
    return 0;
}

static int32_t read_stbl(void *ctx, MP4Source *src, const MP4Box *box)
{
    return mp4_box_children(ctx, src, kStblRules, box, 0);
}

static const MP4BoxRule kMinfRules[] = {
    {MP4_FOURCC('v', 'm', 'h', 'd'), MP4_FOURCC('m', 'i', 'n', 'f'), read_media_header},
    {MP4_FOURCC('s', 'm', 'h', 'd'), MP4_FOURCC('m', 'i', 'n', 'f'), read_media_header},
    {MP4_FOURCC('n', 'm', 'h', 'd'), MP4_FOURCC('m', 'i', 'n', 'f'), read_media_header},
    {MP4_FOURCC('h', 'm', 'h', 'd'), MP4_FOURCC('m', 'i', 'n', 'f'), read_media_header},
    {MP4_FOURCC('s', 't', 'b', 'l'), MP4_FOURCC('m', 'i', 'n', 'f'), read_stbl},
    MP4_RULES_END,
};

/* Time scale and duration of "mvhd" and "mdhd". Version 1 (64-bit times)
 * comes from any long track with a fine time scale, such as ffmpeg's 1 MHz
 * text tracks. */
static void read_times(MP4Source *src, const MP4Box *box, uint32_t *scale, uint64_t *duration)
{
    uint8_t b[32];
    mp4_box_read(src, box, 0, b, sizeof(b));
    /* Version 1 widens the two time stamps before the scale from 4 to 8 bytes each, which moves
       the scale from 12 to 20. Its 64-bit duration at 24 ends at byte 32, exactly the size of b. */
    if (b[0] == 1) {
        *scale = mp4_be32(b + 20);
        *duration = mp4_be64(b + 24);
    } else {
        *scale = mp4_be32(b + 12);
        *duration = mp4_be32(b + 16);
    }
}

static int32_t read_mdhd(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4ReaderTrack *t = ((MP4Reader *)ctx)->trak;
    read_times(src, box, &t->timescale, &t->mediaDuration);
    return 0;
}

/* Notes whether the handler is one of the accepted text kinds; read_media_header needs the answer
   when it meets "nmhd". */
static int32_t read_hdlr(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4ReaderTrack *t = ((MP4Reader *)ctx)->trak;
    uint8_t b[12];
    mp4_box_read(src, box, 0, b, sizeof(b));
    uint32_t handler = mp4_be32(b + 8);
    /* version/flags, pre-defined, type, 12 reserved bytes, then the name */
    int named = mp4_box_size(box) >= 24 + 4;
    /* Both the type and the length count: a box with fewer than 4 bytes after the 24 fixed ones
       leaves textHandler at 0, whatever its type. */
    t->textHandler = named && (handler == MP4_FOURCC('s', 'd', 's', 'm') ||
                               handler == MP4_FOURCC('t', 'v', 'x', 't') ||
                               handler == MP4_FOURCC('s', 'u', 'b', 'p'));
    return 0;
}

static int32_t read_minf(void *ctx, MP4Source *src, const MP4Box *box)
{
    return mp4_box_children(ctx, src, kMinfRules, box, 0);
}

static const MP4BoxRule kMdiaRules[] = {
    {MP4_FOURCC('m', 'd', 'h', 'd'), MP4_FOURCC('m', 'd', 'i', 'a'), read_mdhd},
    {MP4_FOURCC('h', 'd', 'l', 'r'), MP4_FOURCC('m', 'd', 'i', 'a'), read_hdlr},
    {MP4_FOURCC('m', 'i', 'n', 'f'), MP4_FOURCC('m', 'd', 'i', 'a'), read_minf},
    MP4_RULES_END,
};

/* Makes the track with this id current for the rest of the trak. It may already exist, since
   read_trex creates tracks too. */
static int32_t read_tkhd(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4Reader *r = ctx;
    uint8_t b[32];
    mp4_box_read(src, box, 0, b, sizeof(b));
    /* The id follows two time stamps: at 4 + 2 x 4 = 12 in version 0, at 4 + 2 x 8 = 20 in version
       1. */
    uint32_t id = b[0] == 1 ? mp4_be32(b + 20) : mp4_be32(b + 12);
    int32_t error = 0;
    r->trak = mp4_track_get(r, id, 1, &error);
    if (error < 0)
        return error;
    /* No track and no error means the table is full. The flag lets read_mdia pass over this trak
       quietly instead of failing the whole file. */
    r->trakSkipped = r->trak == NULL;
    return 0;
}

static int32_t read_mdia(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4Reader *r = ctx;
    if (r->trakSkipped)
        return 0;
    /* Without a track the handlers below would have nowhere to write, so an mdia that comes before
       its tkhd is a stream error. */
    if (!r->trak) {
        HMX_TRACE_E("mdia before tkhd\n");
        return HMX_ERR_STREAM;
    }
    int32_t ret = mp4_box_children(ctx, src, kMdiaRules, box, 0);
    if (ret < 0) {
        /* A track whose description failed is not kept half filled. The pointer is cleared with
           it, so that nothing later in the trak uses freed memory. */
        release_track_ptr(r, r->trak);
        r->trak = NULL;
    }
    return ret;
}

static const MP4BoxRule kTrakRules[] = {
    {MP4_FOURCC('t', 'k', 'h', 'd'), MP4_FOURCC('t', 'r', 'a', 'k'), read_tkhd},
    {MP4_FOURCC('m', 'd', 'i', 'a'), MP4_FOURCC('t', 'r', 'a', 'k'), read_mdia},
    MP4_RULES_END,
};

/* --- moov ------------------------------------------------------------- */

static int32_t read_mvhd(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4Reader *r = ctx;
    read_times(src, box, &r->movieTimescale, &r->movieDurationUnits);
    return 0;
}

static int32_t read_trak(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4Reader *r = ctx;
    /* Both values are reset for each trak, so that a trak without a tkhd cannot write into the
       track before it. */
    r->trak = NULL;
    r->trakSkipped = 0;
    int32_t ret = mp4_box_children(ctx, src, kTrakRules, box, 0);
    r->trak = NULL;
    return ret;
}

/* The whole duration in movie units: 64 bits in version 1, otherwise 32. It stays 0 without this
   box, and settle_tracks then uses the track's own times. */
static int32_t read_mehd(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4Reader *r = ctx;
    uint8_t b[12];
    mp4_box_read(src, box, 0, b, sizeof(b));
    r->fragDurationUnits = b[0] == 1 ? mp4_be64(b + 4) : mp4_be32(b + 4);
    return 0;
}

/* Stores the defaults for a track's fragment samples. The track is created when its trak has not
   been met yet, so mvex may come before or after it; an id that never gets a trak has no media and
   is released by settle_tracks. */
static int32_t read_trex(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4Reader *r = ctx;
    uint8_t b[24];
    mp4_box_read(src, box, 0, b, sizeof(b));
    int32_t error = 0;
    MP4ReaderTrack *t = mp4_track_get(r, mp4_be32(b + 4), 1, &error);
    if (error < 0)
        return error;
    /* NULL without an error means the track table is full; the defaults are then passed over. */
    if (t) {
        t->trexDuration = mp4_be32(b + 12);
        t->trexSize = mp4_be32(b + 16);
        t->trexFlags = mp4_be32(b + 20);
    }
    return 0;
}

static const MP4BoxRule kMvexRules[] = {
    {MP4_FOURCC('m', 'e', 'h', 'd'), MP4_FOURCC('m', 'v', 'e', 'x'), read_mehd},
    {MP4_FOURCC('t', 'r', 'e', 'x'), MP4_FOURCC('m', 'v', 'e', 'x'), read_trex},
    MP4_RULES_END,
};

static int32_t read_mvex(void *ctx, MP4Source *src, const MP4Box *box)
{
    return mp4_box_children(ctx, src, kMvexRules, box, 0);
}

static const MP4BoxRule kMoovRules[] = {
    {MP4_FOURCC('m', 'v', 'h', 'd'), MP4_FOURCC('m', 'o', 'o', 'v'), read_mvhd},
    {MP4_FOURCC('t', 'r', 'a', 'k'), MP4_FOURCC('m', 'o', 'o', 'v'), read_trak},
    {MP4_FOURCC('m', 'v', 'e', 'x'), MP4_FOURCC('m', 'o', 'o', 'v'), read_mvex},
    MP4_RULES_END,
};

/* --- top level ---------------------------------------------------------- */

static int32_t read_ftyp(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4Reader *r = ctx;
    uint8_t b[4];
    mp4_box_read(src, box, 0, b, sizeof(b));
    r->majorBrand = mp4_be32(b);
    return 0;
}

static int32_t read_mdat(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4Reader *r = ctx;
    /* Empty mdat boxes are ignored; with several others, the last one met sets mdatStart. */
    if (mp4_box_size(box))
        r->mdatStart = box->start;
    return 0;
}

static int32_t read_aidd(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4Reader *r = ctx;
    uint8_t b[4];
    /* Both fields are set only when all four bytes were read, so a shorter box leaves them as they
       were. */
    if (mp4_box_read(src, box, 0, b, sizeof(b)) == 4) {
        r->metaValue = mp4_be32(b);
        r->metaOffset = box->payload;
    }
    return 0;
}

static int32_t read_moov(void *ctx, MP4Source *src, const MP4Box *box)
{
    return mp4_box_children(ctx, src, kMoovRules, box, 0);
}

static int32_t read_moof(void *ctx, MP4Source *src, const MP4Box *box)
{
    return mp4_note_moof(ctx, src, box);
}

static const MP4BoxRule kTopRules[] = {
    {MP4_FOURCC('f', 't', 'y', 'p'), MP4_ROOT, read_ftyp},
    {MP4_FOURCC('m', 'd', 'a', 't'), MP4_ROOT, read_mdat},
    {MP4_FOURCC('A', 'I', 'D', 'D'), MP4_ROOT, read_aidd},
    {MP4_FOURCC('m', 'o', 'o', 'v'), MP4_ROOT, read_moov},
    {MP4_FOURCC('m', 'o', 'o', 'f'), MP4_ROOT, read_moof},
    MP4_RULES_END,
};

/* --- interface ------------------------------------------------------------ */

int32_t MP4FReaderOpen(void **out, HMXStreamBuf *stream)
{
    if (!out || !stream)
        return HMX_ERR_FAIL;
    *out = NULL;
    MP4Reader *r = HMX_MALLOC(sizeof(MP4Reader));
    if (!r) {
        HMX_TRACE_E("reader alloc failed size(%zu)\n", sizeof(MP4Reader));
        return HMX_ERR_NOMEM;
    }
    /* Opening reads no boxes: it takes the size and two cursors, and the walk waits for the first
       MP4FReaderGetInfo. */
    r->stream = stream;
    int64_t size = HMXStreamBuf_Size(stream);
    int32_t ret = size < 0 ? (int32_t)size : 0;
    if (ret < 0)
        goto error;
    r->fileSize = (uint64_t)size;
    ret = HMXStreamBuf_Index(stream, &r->mainCursor, 0);
    if (ret < 0)
        goto error;
    ret = HMXStreamBuf_Index(stream, &r->tableCursor, 0);
    if (ret < 0) {
        /* Only the first cursor exists at this point, and the error path frees just the reader, so
           the cursor is given back here. */
        HMXStreamBuf_Release(stream, r->mainCursor);
        goto error;
    }
    /* Stands for both cursors, since it is set only once the second was opened; MP4FReaderClose
       releases the two on it. */
    r->tableCursorOpen = 1;
    for (int m = 0; m < 4; m++)
        r->current[m] = -1;
    *out = r;
    return 0;

error:
    HMX_TRACE_E("open failed ret(%x)\n", (unsigned)ret);
    HMX_FREE(r);
    return ret;
}

/* Accepts NULL. Tracks, cursors and buffers are given back before the reader that points to them;
   the stream itself is left open. */
int32_t MP4FReaderClose(void *reader)
{
    MP4Reader *r = reader;
    if (!r)
        return 0;
    for (uint32_t i = 0; i < r->trackCount; i++)
        mp4_track_release(r, i);
    if (r->tableCursorOpen) {
        HMXStreamBuf_Release(r->stream, r->tableCursor);
        HMXStreamBuf_Release(r->stream, r->mainCursor);
    }
    HMX_FREE(r->scratch);
    HMX_FREE(r);
    return 0;
}

/* Top-level walk from the walk position to the end of the file. */
static int32_t walk_file(MP4Reader *r)
{
    MP4Source src;
    mp4_source_file(&src, r->stream, r->mainCursor, r->fileSize);
    return mp4_box_walk(r, &src, kTopRules, NULL, 0, r->fileSize);
}

/* The largest stored sample: text tracks' "mp4s" entries declare none, and
 * the viewer allocates every text frame with it. */
static int32_t largest_sample(MP4Reader *r, MP4ReaderTrack *t)
{
    t->maxSample = t->sampleSize;
    /* With a constant sample size the loop does not run, and that size is the answer. */
    for (uint32_t i = 0; !t->sampleSize && i < t->sampleCount; i++) {
        uint32_t size;
        int32_t ret = mp4_table_u32(r, &t->stszCache, &t->stsz, i, 0, &size);
        if (ret < 0)
            return ret;
        if (size > t->maxSample)
            t->maxSample = size;
    }
    return 0;
}

/* What the walk found, per track: fragments counted, frames and duration
 * settled, and tracks that describe nothing dropped. */
static int32_t settle_tracks(MP4Reader *r)
{
    /* Converted after the walk, because mehd and mvhd may come in either order and both durations
       need mvhd's time scale. */
    r->movieDurationMs = (uint32_t)movie_ms(r, r->movieDurationUnits);
    r->fragDurationMs = (uint32_t)movie_ms(r, r->fragDurationUnits);
    for (uint32_t i = 0; i < r->trackCount; i++) {
        MP4ReaderTrack *t = r->tracks[i];
        if (!t)
            continue;
        if (!t->media || t->dropped || !t->hasHeader) {
            mp4_track_release(r, i);
            continue;
        }
        /* Settled before any conversion to milliseconds: the movie's scale stands in for a missing
           one, then 1000. */
        if (!t->timescale)
            t->timescale = r->movieTimescale ? r->movieTimescale : 1000;
        /* Has to be set before mp4_table_frames and MP4ReaderSetStblPos, because such a track
           counts a chunk, not a sample, as one frame. */
        t->chunkFrames = t->rawPcm && t->sampleSize != 0 && t->media == HMX_MEDIA_AUDIO;
        int32_t ret = mp4_table_duration(r, t, &t->tableEndTime);
        /* Not fatal: the track is kept, with its table end time taken as 0. */
        if (ret < 0)
            t->tableEndTime = 0;
        if (t->media == HMX_MEDIA_TEXT) {
            ret = largest_sample(r, t);
            if (ret < 0)
                return ret;
        }
        if (t->fragStart) {
            ret = mp4_frag_scan(r, t);
            if (ret < 0)
                return ret;
        }
        /* Added in 64 bits and held at the 32-bit maximum, so that a huge total cannot wrap to a
           small count. */
        uint64_t frames = (uint64_t)mp4_table_frames(t) + t->fragSampleCount;
        t->frameCount = frames > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)frames;
        /* The later of the media header's duration and the end of the last fragment; a header
           duration of 0 therefore gives way to what the fragments show. */
        uint64_t units = t->mediaDuration;
        if (t->fragEndTime > units)
            units = t->fragEndTime;
        /* "mehd" gives the whole fragmented movie's duration */
        uint64_t ms = r->fragDurationMs ? r->fragDurationMs : mp4_track_ms(t, units);
        t->durationMs = ms > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)ms;
        MP4ReaderSetStblPos(t, &t->pos);
    }
    return 0;
}

int32_t MP4FReaderGetInfo(void *reader, HMXMediaInfo *info, int readIndex)
{
    MP4Reader *r = reader;
    (void)readIndex;
    if (!r || !info)
        return HMX_ERR_FAIL;
    info->container = HMX_CONTAINER_MP4;
    /* The walk and the settling run until they succeed once; later calls only fill info again.
       Reading frames also needs described to be set. */
    if (!r->described) {
        int32_t ret = walk_file(r);
        if (ret >= 0)
            ret = settle_tracks(r);
        if (ret < 0) {
            HMX_TRACE_E("describe failed ret(%x)\n", (unsigned)ret);
            return ret;
        }
        r->described = 1;
    }
    return mp4_fill_info(r, info);
}

/* Tells whether a "moov" can be found yet. Each call asks for the stream's present size and goes
   on from validPos, so boxes already passed are not looked at again. */
int MP4FReaderIsValidInfo(void *reader)
{
    MP4Reader *r = reader;
    if (!r)
        return 0;
    int64_t size = HMXStreamBuf_CurSize(r->stream);
    if (size < 0)
        return 0;
    MP4Source src;
    mp4_source_file(&src, r->stream, r->mainCursor, (uint64_t)size);
    for (;;) {
        MP4Box box;
        /* When no further header can be had, validPos stays put and the next call tries the same
           place again. */
        if (mp4_box_header(&src, r->validPos, (uint64_t)size, NULL, &box) <= 0)
            return 0;
        r->validPos = box.end;
        if (box.type == MP4_FOURCC('m', 'o', 'o', 'v'))
            return 1;
    }
}
