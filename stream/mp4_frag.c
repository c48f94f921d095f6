/* Movie fragments: the "moof" boxes after the sample tables, walked lazily
 * per track from its first moof. Each "trun" is read like a small table of
 * its own; a sample's data offset follows ISO/IEC 14496-12: the tfhd base
 * offset, else the moof's start (default-base-is-moof, or the moof's first
 * traf), else the end of the previous traf's data; a run without a data
 * offset continues where the previous run ended. */
#define HMX_TRACE_MODULE "HMXMP4R"

#include <string.h>

#include "hmx_core.h"
#include "mp4_reader_priv.h"

/* Flag bits of a tfhd. The first five each announce an optional field, stored in this order;
   TFHD_BASE_IS_MOOF has no field and only changes how the base is chosen. */
#define TFHD_BASE_OFFSET 0x1u
#define TFHD_DESCRIPTION 0x2u
#define TFHD_DURATION 0x8u
#define TFHD_SIZE 0x10u
#define TFHD_FLAGS 0x20u
#define TFHD_BASE_IS_MOOF 0x20000u

/* The first two bits announce fields that occur once per run. The other four each add a 4-byte
   column to every sample entry, in the order of their values. */
#define TRUN_DATA_OFFSET 0x1u
#define TRUN_FIRST_FLAGS 0x4u
#define TRUN_DURATION 0x100u
#define TRUN_SIZE 0x200u
#define TRUN_FLAGS 0x400u
#define TRUN_CTS 0x800u

/* Set in a sample's flags when it is not a sync sample; a sample without the bit is reported as a
   key frame. */
#define SAMPLE_NON_SYNC 0x10000u

/* An absent field reads as 0, so flags has to be asked to tell an absent field from a stored zero. */
typedef struct Tfhd {
    uint32_t flags;
    uint32_t trackId;
    uint64_t base;
    uint32_t defDuration, defSize, defFlags;
} Tfhd;

typedef struct Trun {
    uint32_t flags;
    uint32_t count;
    /* Signed: a run's data may lie before the base. */
    int32_t dataOffset;
    uint32_t firstFlags;
    /* The per-sample columns, laid out so that the mp4_table_ functions can read them. An
       entrySize of 0 means there are no columns and each sample takes the defaults. */
    MP4Table entries;
} Trun;

/* Constant parents for header reads made when the real parent box is no longer at hand.
   mp4_box_header takes only type and depth from a parent, so the zero offsets are never used;
   passing one instead of NULL also makes a size of 0 be refused. */
static const MP4Box kMoofParent = {MP4_FOURCC('m', 'o', 'o', 'f'), MP4_ROOT, 0, 0, 0, 0};
static const MP4Box kTrafParent = {MP4_FOURCC('t', 'r', 'a', 'f'), MP4_FOURCC('m', 'o', 'o', 'f'),
                                   0, 0, 0, 1};

static void table_source(MP4Reader *r, MP4Source *src)
{
    mp4_source_file(src, r->stream, r->tableCursor, r->fileSize);
}

static void parse_tfhd(MP4Source *src, const MP4Box *box, Tfhd *h)
{
    /* 32 bytes hold the largest tfhd: flags 4, track 4, base 8 and four fields of 4 bytes. */
    uint8_t b[32];
    int32_t got = mp4_box_read(src, box, 0, b, sizeof(b));
    MP4Bytes m;
    mp4_bytes_init(&m, b, got > 0 ? (uint32_t)got : 0);
    memset(h, 0, sizeof(*h));
    /* The top byte is the version and is dropped. The reads below must keep the file's order,
       since each optional field shifts those after it; a box that ends early gives 0 for the rest. */
    h->flags = mp4_bytes_u32(&m) & 0xFFFFFF;
    h->trackId = mp4_bytes_u32(&m);
    if (h->flags & TFHD_BASE_OFFSET)
        h->base = mp4_bytes_u64(&m);
    /* The description index is not used, but it has to be stepped over to reach the defaults. */
    if (h->flags & TFHD_DESCRIPTION)
        mp4_bytes_skip(&m, 4);
    if (h->flags & TFHD_DURATION)
        h->defDuration = mp4_bytes_u32(&m);
    if (h->flags & TFHD_SIZE)
        h->defSize = mp4_bytes_u32(&m);
    if (h->flags & TFHD_FLAGS)
        h->defFlags = mp4_bytes_u32(&m);
}

/* The traf's "tfhd" (normally its first child); 0 when it has none. */
static int32_t find_tfhd(MP4Source *src, const MP4Box *traf, Tfhd *h)
{
    uint64_t pos = traf->payload;
    for (;;) {
        MP4Box box;
        int32_t ret = mp4_box_header(src, pos, traf->end, traf, &box);
        if (ret <= 0)
            return ret;
        if (box.type == MP4_FOURCC('t', 'f', 'h', 'd')) {
            parse_tfhd(src, &box, h);
            return 1;
        }
        pos = box.end;
    }
}

static void parse_trun(MP4Reader *r, MP4Source *src, const MP4Box *box, Trun *run)
{
    /* 16 bytes hold the longest run header, with both optional fields present. Once it is parsed,
       m.pos is the header's real length and so the offset of the first entry. */
    uint8_t b[16];
    int32_t got = mp4_box_read(src, box, 0, b, sizeof(b));
    MP4Bytes m;
    mp4_bytes_init(&m, b, got > 0 ? (uint32_t)got : 0);
    memset(run, 0, sizeof(*run));
    run->flags = mp4_bytes_u32(&m) & 0xFFFFFF;
    run->count = mp4_bytes_u32(&m);
    if (run->flags & TRUN_DATA_OFFSET)
        run->dataOffset = (int32_t)mp4_bytes_u32(&m);
    if (run->flags & TRUN_FIRST_FLAGS)
        run->firstFlags = mp4_bytes_u32(&m);
    /* With flags 0xB01 the columns are duration, size and composition offset: stride is 12, and
       the entries start 12 bytes into the payload, after flags, count and data offset. */
    uint32_t stride = 4 * (!!(run->flags & TRUN_DURATION) + !!(run->flags & TRUN_SIZE) +
                           !!(run->flags & TRUN_FLAGS) + !!(run->flags & TRUN_CTS));
    uint64_t room = mp4_box_size(box) > m.pos ? mp4_box_size(box) - m.pos : 0;
    run->entries.offset = box->payload + m.pos;
    run->entries.entrySize = stride;
    /* The stored count is only a claim. With 100 bytes of room and a stride of 12 at most 8
       samples are kept. A run without columns has no table to measure, so the file size bounds it
       and keeps the loops over its samples finite. */
    uint64_t most = stride ? room / stride : r->fileSize; /* no run holds more */
    if (run->count > most) {
        HMX_TRACE_E("trun holds %llu of %u samples\n", (unsigned long long)most, run->count);
        run->count = (uint32_t)most;
    }
    run->entries.count = run->count;
}

/* Where the data of a run starts: data offset from the traf's base, or
 * where the previous run ended. Outside the file it reads as the file's
 * end, so that the run's samples read as the end of data. */
static uint64_t run_start(const MP4Reader *r, const Trun *run, uint64_t base, uint64_t previousEnd)
{
    /* For the first run of a traf both callers pass the traf's base as previousEnd, so a run
       without an offset starts there. */
    if (!(run->flags & TRUN_DATA_OFFSET))
        return previousEnd;
    /* Worked out in signed 64 bits so that a negative result can be seen: base 1000 with offset
       -1200 gives -200, which is outside the file and becomes fileSize. */
    int64_t start = (int64_t)base + run->dataOffset;
    if (start < 0 || (uint64_t)start > r->fileSize)
        return r->fileSize;
    return (uint64_t)start;
}

static uint32_t default_size(const MP4ReaderTrack *t, uint32_t tfFlags, uint32_t tfSize)
{
    /* A tfhd size of 0 counts as absent and falls back to the trex default. t may be NULL when the
       traf names an unknown track; the size is then 0. */
    if ((tfFlags & TFHD_SIZE) && tfSize)
        return tfSize;
    return t ? t->trexSize : 0;
}

static uint32_t default_duration(const MP4ReaderTrack *t, uint32_t tfFlags, uint32_t tfDuration)
{
    if ((tfFlags & TFHD_DURATION) && tfDuration)
        return tfDuration;
    return t ? t->trexDuration : 0;
}

/* Sum of a run's sample sizes. */
static int32_t run_bytes(MP4Reader *r, MP4Cache *cache, const Trun *run, uint32_t defSize,
                         uint64_t *bytes)
{
    if (!(run->flags & TRUN_SIZE)) {
        *bytes = (uint64_t)run->count * defSize;
        return 0;
    }
    /* Column number of the size within an entry: 1 when a duration stands before it, otherwise 0. */
    uint32_t field = !!(run->flags & TRUN_DURATION);
    *bytes = 0;
    for (uint32_t i = 0; i < run->count; i++) {
        uint32_t size;
        int32_t ret = mp4_table_u32(r, cache, &run->entries, i, field, &size);
        if (ret < 0)
            return ret;
        *bytes += size;
    }
    return 0;
}

/* The end of the data of the traf at trafStart whose base is base: what
 * a following traf without a base offset starts from. */
static int32_t traf_data_end(MP4Reader *r, MP4Source *src, uint64_t trafStart, uint64_t trafEnd,
                             uint64_t base, uint64_t *end)
{
    MP4Box traf, box;
    *end = base;
    /* The traf is parsed again from its offsets, because the position keeps only where the
       previous traf lies and its base, not where its data ended. */
    int32_t ret = mp4_box_header(src, trafStart, trafEnd, &kMoofParent, &traf);
    if (ret <= 0)
        return ret;
    Tfhd h;
    ret = find_tfhd(src, &traf, &h);
    if (ret <= 0)
        return ret;
    /* Looks the track up without creating it. The traf often belongs to another track than the one
       being read, so its sizes must come from that track's defaults. */
    MP4ReaderTrack *t = mp4_track_get(r, h.trackId, 0, NULL);
    uint32_t defSize = default_size(t, h.flags, h.defSize);
    /* A cache of its own, so that summing another traf's sizes leaves the runCache of the track
       being read alone. */
    MP4Cache *cache = HMX_MALLOC_RAW(sizeof(MP4Cache));
    if (!cache)
        return HMX_ERR_NOMEM;
    cache->len = 0;
    uint64_t data = base;
    uint64_t pos = traf.payload;
    for (;;) {
        ret = mp4_box_header(src, pos, traf.end, &traf, &box);
        if (ret <= 0)
            break;
        pos = box.end;
        if (box.type != MP4_FOURCC('t', 'r', 'u', 'n'))
            continue;
        Trun run;
        parse_trun(r, src, &box, &run);
        uint64_t bytes;
        ret = run_bytes(r, cache, &run, defSize, &bytes);
        if (ret < 0)
            break;
        /* With base 1000, a run at offset 200 with three samples of 100 ends at 1500; a following
           run without an offset, four samples of 50, then ends at 1700. A traf without runs ends
           at its base. */
        data = run_start(r, &run, base, data) + bytes;
    }
    HMX_FREE(cache);
    *end = data;
    return ret;
}

void mp4_frag_start(const MP4ReaderTrack *t, MP4FragPos *frag)
{
    memset(frag, 0, sizeof(*frag));
    /* A fragStart of 0 means the track has no fragments, so the position starts out done. The
       zeroed level and runLeft make the first read search from the top level. */
    frag->next = t->fragStart;
    frag->done = t->fragStart == 0;
}

/* Inside a moof: enters the next traf of track t, working out each traf's
 * base on the way. 1 when entered, 0 at the moof's end. */
static int32_t enter_traf(MP4Reader *r, MP4ReaderTrack *t, MP4Source *src, MP4FragPos *f)
{
    for (;;) {
        MP4Box box;
        int32_t ret = mp4_box_header(src, f->next, f->moofEnd, &kMoofParent, &box);
        if (ret <= 0)
            return ret;
        /* Moved on before any test, so that each continue below goes to the next box. */
        f->next = box.end;
        if (box.type != MP4_FOURCC('t', 'r', 'a', 'f'))
            continue;
        Tfhd h;
        ret = find_tfhd(src, &box, &h);
        if (ret < 0)
            return ret;
        /* A traf without a tfhd names no track and is passed over without counting in trafIndex. */
        if (ret == 0)
            continue;
        uint64_t base;
        if (h.flags & TFHD_BASE_OFFSET) {
            base = h.base;
        } else if ((h.flags & TFHD_BASE_IS_MOOF) || f->trafIndex == 0) {
            base = f->moofStart;
        } else {
            /* Neither an explicit base nor the moof flag, and not the first traf: the data follows
               that of the traf before it, whichever track that was. */
            ret = traf_data_end(r, src, f->prevTrafStart, f->prevTrafEnd, f->prevTrafBase, &base);
            if (ret < 0)
                return ret;
        }
        /* Noted for trafs of other tracks too, and therefore before the track test: the next traf
           may take its base from this one. */
        f->prevTrafStart = box.start;
        f->prevTrafEnd = box.end;
        f->prevTrafBase = base;
        f->trafIndex++;
        if (h.trackId != t->trackId)
            continue;
        f->trafEnd = box.end;
        /* From here next walks inside the traf; MP4ReaderReadTrun sets it back to trafEnd when the
           runs are used up. */
        f->next = box.payload;
        f->tfFlags = h.flags;
        f->base = base;
        /* Makes a first run without a data offset start at the base. */
        f->runData = base;
        f->defDuration = h.defDuration;
        f->defSize = h.defSize;
        f->defFlags = h.defFlags;
        return 1;
    }
}

/* Moves to the next "trun" of track t. HMX_ERR_EOD after the last. */
static int32_t MP4ReaderReadTrun(MP4Reader *r, MP4ReaderTrack *t, MP4Pos *pos)
{
    /* A resumable walk: level 0 is the top of the file, 1 the inside of a moof, 2 the inside of a
       traf, and next is the offset to read at that level. All of it is kept in the position, so
       each call goes on where the last one stopped. */
    MP4FragPos *f = &pos->frag;
    MP4Source src;
    table_source(r, &src);
    for (;;) {
        if (f->done)
            return HMX_ERR_EOD;
        MP4Box box;
        int32_t ret;
        if (f->level == 2) {
            ret = mp4_box_header(&src, f->next, f->trafEnd, &kTrafParent, &box);
            if (ret < 0)
                return ret;
            if (ret == 0) {
                f->level = 1;
                /* Set to the traf's end rather than left alone, because the walk may have stopped
                   earlier at bytes that form no complete box. */
                f->next = f->trafEnd;
                continue;
            }
            f->next = box.end;
            if (box.type == MP4_FOURCC('t', 'f', 'd', 't')) {
                /* the decode time of the traf's first sample */
                uint8_t b[12];
                mp4_box_read(&src, &box, 0, b, sizeof(b));
                /* Version 1 stores 64 bits, other versions are read as 32. This replaces the time
                   added up so far, so gaps between fragments are kept; without a tfdt the time
                   simply runs on. */
                pos->time = b[0] == 1 ? mp4_be64(b + 4) : mp4_be32(b + 4);
            } else if (box.type == MP4_FOURCC('t', 'r', 'u', 'n')) {
                Trun run;
                parse_trun(r, &src, &box, &run);
                f->runFlags = run.flags;
                f->runLeft = run.count;
                f->runIndex = 0;
                f->firstFlags = run.firstFlags;
                f->entries = run.entries;
                /* runData must be the end of the previous run here, which holds only once its
                   samples have all been read or skipped. Leaving a run early would misplace a next
                   run that has no data offset. */
                f->runData = run_start(r, &run, f->base, f->runData);
                f->runsRead++;
                /* A run of 0 samples is returned like any other, which is why callers loop until
                   runLeft is not 0. */
                return 0;
            }
            continue;
        }
        if (f->level == 1) {
            ret = enter_traf(r, t, &src, f);
            if (ret < 0)
                return ret;
            if (ret == 0) {
                f->level = 0;
                f->next = f->moofEnd;
            } else {
                f->level = 2;
            }
            continue;
        }
        ret = mp4_box_header(&src, f->next, r->fileSize, NULL, &box);
        if (ret < 0)
            return ret;
        if (ret == 0) {
            f->done = 1;
            return HMX_ERR_EOD;
        }
        f->next = box.end;
        if (box.type == MP4_FOURCC('m', 'o', 'o', 'f')) {
            f->level = 1;
            f->moofStart = box.start;
            f->moofEnd = box.end;
            f->next = box.payload;
            /* Restarted for each moof, so its first traf again takes the moof's start as base. */
            f->trafIndex = 0;
        }
    }
}

int32_t MP4ReaderReadFrameFrag(MP4Reader *r, MP4ReaderTrack *t, MP4Pos *pos, MP4Sample *out)
{
    MP4FragPos *f = &pos->frag;
    /* Loops because a run may be empty; HMX_ERR_EOD from the walk ends it. */
    while (f->runLeft == 0) {
        int32_t ret = MP4ReaderReadTrun(r, t, pos);
        if (ret < 0)
            return ret;
    }
    uint32_t i = f->runIndex;
    uint32_t duration = default_duration(t, f->tfFlags, f->defDuration);
    uint32_t size = default_size(t, f->tfFlags, f->defSize);
    uint32_t flags;
    /* The run's first-sample flags beat the tfhd default, which beats the trex default. A flags
       column in the entry, read below, overrides them all. */
    if (i == 0 && (f->runFlags & TRUN_FIRST_FLAGS))
        flags = f->firstFlags;
    else if (f->tfFlags & TFHD_FLAGS)
        flags = f->defFlags;
    else
        flags = t->trexFlags;
    if (f->entries.entrySize) {
        /* Room for all four columns. The composition offset is the last one and is not read, so
           nothing needs to step over it. */
        uint8_t e[16];
        int32_t ret = mp4_table_entry(r, &t->runCache, &f->entries, i, e);
        if (ret < 0)
            return ret;
        const uint8_t *p = e;
        if (f->runFlags & TRUN_DURATION) {
            duration = mp4_be32(p);
            p += 4;
        }
        if (f->runFlags & TRUN_SIZE) {
            size = mp4_be32(p);
            p += 4;
        }
        if (f->runFlags & TRUN_FLAGS)
            flags = mp4_be32(p);
    }
    /* The position changes only from here on, after the entry was read, so a failed entry read
       leaves it at the same sample. */
    out->offset = f->runData;
    out->size = size;
    out->time = pos->time;
    out->duration = duration;
    out->key = !(flags & SAMPLE_NON_SYNC);
    /* Each run counts as one chunk, numbered on after the sample table's: with 10 chunks there,
       the first run is chunk 11. */
    out->chunkNumber = t->stco.count + f->runsRead;
    f->runData += size;
    f->runIndex++;
    f->runLeft--;
    pos->time += duration;
    pos->fragSamples++;
    return 0;
}

void mp4_frag_skip(const MP4ReaderTrack *t, MP4Pos *pos, uint32_t n)
{
    /* Meant for runs without columns: time and offset advance by the defaults alone, which would
       be wrong where entries carry their own sizes or durations. It stays inside the current run:
       asked for 50 with 30 left, it skips 30. */
    MP4FragPos *f = &pos->frag;
    if (n > f->runLeft)
        n = f->runLeft;
    /* The casts keep the products in 64 bits; a long run times its duration or size can pass 32. */
    pos->time += (uint64_t)n * default_duration(t, f->tfFlags, f->defDuration);
    f->runData += (uint64_t)n * default_size(t, f->tfFlags, f->defSize);
    f->runIndex += n;
    f->runLeft -= n;
    pos->fragSamples += n;
}

int mp4_frag_run_start(const MP4ReaderTrack *t, const MP4Pos *pos, uint8_t *firstKey,
                       uint8_t *restKey, uint32_t *duration)
{
    const MP4FragPos *f = &pos->frag;
    /* Answers only at the untouched start of a run without columns, where two key flags and one
       duration describe every sample. Otherwise it returns 0 and leaves the outputs unset. */
    if (f->entries.entrySize || f->runIndex != 0 || f->runLeft == 0)
        return 0;
    uint32_t rest = (f->tfFlags & TFHD_FLAGS) ? f->defFlags : t->trexFlags;
    uint32_t first = (f->runFlags & TRUN_FIRST_FLAGS) ? f->firstFlags : rest;
    *firstKey = !(first & SAMPLE_NON_SYNC);
    *restKey = !(rest & SAMPLE_NON_SYNC);
    *duration = default_duration(t, f->tfFlags, f->defDuration);
    return 1;
}

int32_t mp4_frag_enter_run(MP4Reader *r, MP4ReaderTrack *t, MP4Pos *pos)
{
    /* Stops at a run that has samples without consuming one; a run already begun is left as it is. */
    while (pos->frag.runLeft == 0) {
        int32_t ret = MP4ReaderReadTrun(r, t, pos);
        if (ret < 0)
            return ret;
    }
    return 0;
}

int32_t mp4_frag_scan(MP4Reader *r, MP4ReaderTrack *t)
{
    MP4Pos pos;
    /* Starts just past the last sample of the sample tables, so the fragments' times run on from
       there and end is never below the table's end. */
    int32_t ret = mp4_pos_at(r, t, mp4_table_frames(t), &pos);
    if (ret < 0)
        return ret;
    uint64_t count = 0;
    uint64_t end = pos.time;
    for (;;) {
        ret = MP4ReaderReadTrun(r, t, &pos);
        if (ret == HMX_ERR_EOD)
            break;
        if (ret < 0)
            return ret;
        MP4FragPos *f = &pos.frag;
        count += f->runLeft;
        /* A run without columns is counted and skipped in one step instead of sample by sample. It
           leaves runLeft at 0, so the loop below does nothing for it and the next run finds
           runData at this one's end. */
        if (f->entries.entrySize == 0 && f->runLeft) {
            /* every sample takes the defaults */
            uint32_t size = default_size(t, f->tfFlags, f->defSize);
            if (size > t->maxSample)
                t->maxSample = size;
            mp4_frag_skip(t, &pos, f->runLeft);
        }
        while (f->runLeft) {
            MP4Sample s;
            ret = MP4ReaderReadFrameFrag(r, t, &pos, &s);
            if (ret < 0)
                return ret;
            if (s.size > t->maxSample)
                t->maxSample = s.size;
        }
        /* Kept as a maximum, since a tfdt may set the time back. */
        if (pos.time > end)
            end = pos.time;
    }
    /* The sum is 64-bit and is capped when stored, so it cannot wrap to a small count. */
    t->fragSampleCount = count > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)count;
    t->fragEndTime = end;
    return 0;
}

/* --- the top-level walk ---------------------------------------------------- */

typedef struct NoteCtx {
    /* Handlers receive only ctx, so it carries the reader and the offset of the moof being walked. */
    MP4Reader *reader;
    uint64_t moofStart;
} NoteCtx;

static int32_t note_traf(void *ctx, MP4Source *src, const MP4Box *box)
{
    NoteCtx *n = ctx;
    Tfhd h;
    int32_t ret = find_tfhd(src, box, &h);
    if (ret <= 0)
        return ret;
    int32_t error = 0;
    /* Unlike the lookup in traf_data_end, this one asks for the track to be created. A NULL track
       without an error is passed over. */
    MP4ReaderTrack *t = mp4_track_get(n->reader, h.trackId, 1, &error);
    if (error < 0)
        return error;
    /* Only the first moof noted for a track is kept; mp4_frag_start begins there and skips the
       fragments before it. */
    if (t && !t->fragStart)
        t->fragStart = n->moofStart;
    return 0;
}

static const MP4BoxRule kMoofRules[] = {
    {MP4_FOURCC('t', 'r', 'a', 'f'), MP4_FOURCC('m', 'o', 'o', 'f'), note_traf},
    MP4_RULES_END,
};

int32_t mp4_note_moof(MP4Reader *r, MP4Source *src, const MP4Box *moof)
{
    NoteCtx ctx = {r, moof->start};
    /* Nothing is skipped: a moof has no fields of its own before its children. */
    return mp4_box_children(&ctx, src, kMoofRules, moof, 0);
}
