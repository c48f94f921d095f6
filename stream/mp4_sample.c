/* Walking a track's samples: the sample tables (stts, stsc, stsz, stco,
 * stss) read forward one entry at a time, positions computed for any
 * sample (seeks), and the hand-over to the fragments after the last table
 * sample. A sample's offset is its chunk's offset plus the sizes of the
 * samples before it in the chunk: ffmpeg stores AAC with several frames
 * per chunk and video-only files with every frame in one chunk. */
#define HMX_TRACE_MODULE "HMXMP4R"

#include <string.h>

#include "hmx_core.h"
#include "mp4_reader_priv.h"

uint32_t mp4_table_frames(const MP4ReaderTrack *t)
{
    return t->chunkFrames ? t->stco.count : t->sampleCount;
}

void MP4ReaderSetStblPos(const MP4ReaderTrack *t, MP4Pos *pos)
{
    memset(pos, 0, sizeof(*pos));
    mp4_frag_start(t, &pos->frag);
}

/* 0-based first chunk of stsc entry i; 0 for the invalid first chunk 0. */
static int32_t stsc_first(MP4Reader *r, MP4ReaderTrack *t, uint32_t i, uint32_t *chunk)
{
    uint32_t v;
    int32_t ret = mp4_table_u32(r, &t->stscCache, &t->stsc, i, 0, &v);
    if (ret < 0)
        return ret;
    *chunk = v ? v - 1 : 0;
    return 0;
}

/* Enters the next chunk that holds samples: its stsc run, its offset.
 * HMX_ERR_EOD when the chunks are used up. */
static int32_t enter_chunk(MP4Reader *r, MP4ReaderTrack *t, MP4Pos *pos)
{
    for (;;) {
        if (pos->chunk >= t->stco.count)
            return HMX_ERR_EOD;
        uint32_t first;
        int32_t ret;
        /* runs whose first chunk has been reached; a first chunk that does
         * not increase ends its predecessor at once */
        while (pos->stscRun < t->stsc.count) {
            ret = stsc_first(r, t, pos->stscRun, &first);
            if (ret < 0)
                return ret;
            if (first > pos->chunk)
                break;
            ret = mp4_table_u32(r, &t->stscCache, &t->stsc, pos->stscRun, 1, &pos->spc);
            if (ret < 0)
                return ret;
            pos->stscRun++;
        }
        if (pos->spc)
            break;
        /* chunks without samples: straight to the next run */
        if (pos->stscRun >= t->stsc.count)
            return HMX_ERR_EOD;
        ret = stsc_first(r, t, pos->stscRun, &first);
        if (ret < 0)
            return ret;
        pos->chunk = first;
    }
    int32_t ret = mp4_chunk_offset(r, t, pos->chunk, &pos->dataPos);
    if (ret < 0)
        return ret;
    pos->chunk++;
    pos->chunkLeft = pos->spc;
    return 0;
}

/* Moves n samples on in stts and gives the sum of their deltas. Samples
 * past the table keep its last delta. */
static int32_t stts_advance(MP4Reader *r, MP4ReaderTrack *t, MP4Pos *pos, uint32_t n,
                            uint64_t *sum)
{
    *sum = 0;
    while (n) {
        if (pos->sttsLeft == 0) {
            if (pos->sttsRun >= t->stts.count) {
                *sum += (uint64_t)n * pos->delta;
                return 0;
            }
            int32_t ret = mp4_table_u32(r, &t->sttsCache, &t->stts, pos->sttsRun, 0, &pos->sttsLeft);
            if (ret >= 0)
                ret = mp4_table_u32(r, &t->sttsCache, &t->stts, pos->sttsRun, 1, &pos->delta);
            if (ret < 0)
                return ret;
            pos->sttsRun++;
            continue;
        }
        uint32_t take = n < pos->sttsLeft ? n : pos->sttsLeft;
        *sum += (uint64_t)take * pos->delta;
        pos->sttsLeft -= take;
        n -= take;
    }
    return 0;
}

/* Whether table sample s (0-based) is a sync sample; moves the stss index
 * past it. Entries that are 0 or already passed are stepped over. */
static int32_t stss_key(MP4Reader *r, MP4ReaderTrack *t, MP4Pos *pos, uint32_t s, uint8_t *key)
{
    *key = 0;
    if (!t->hasStss) {
        *key = 1;
        return 0;
    }
    while (pos->stssIdx < t->stss.count) {
        uint32_t v;
        int32_t ret = mp4_table_u32(r, &t->stssCache, &t->stss, pos->stssIdx, 0, &v);
        if (ret < 0)
            return ret;
        if (v == 0 || v - 1 < s) {
            pos->stssIdx++;
            continue;
        }
        if (v - 1 == s) {
            *key = 1;
            pos->stssIdx++;
        }
        break;
    }
    return 0;
}

static int32_t sample_size(MP4Reader *r, MP4ReaderTrack *t, uint32_t s, uint32_t *size)
{
    if (t->sampleSize) {
        *size = t->sampleSize;
        return 0;
    }
    return mp4_table_u32(r, &t->stszCache, &t->stsz, s, 0, size);
}

/* Raw PCM: the whole chunk is one frame. */
static int32_t next_chunk_frame(MP4Reader *r, MP4ReaderTrack *t, MP4Pos *pos, MP4Sample *out)
{
    int32_t ret = enter_chunk(r, t, pos);
    if (ret < 0)
        return ret;
    uint64_t bytes = (uint64_t)pos->spc * t->sampleSize;
    if (bytes > r->fileSize) {
        HMX_TRACE_E("chunk of %llu bytes past the file\n", (unsigned long long)bytes);
        return HMX_ERR_EOD;
    }
    uint64_t duration;
    ret = stts_advance(r, t, pos, pos->spc, &duration);
    if (ret < 0)
        return ret;
    out->offset = pos->dataPos;
    out->size = (uint32_t)bytes;
    out->time = pos->time;
    out->duration = duration > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)duration;
    out->key = 1;
    out->chunkNumber = pos->chunk;
    pos->time += duration;
    pos->sample += pos->spc;
    pos->chunkLeft = 0;
    return 0;
}

static int32_t next_table_sample(MP4Reader *r, MP4ReaderTrack *t, MP4Pos *pos, MP4Sample *out)
{
    if (pos->sample >= t->sampleCount)
        return HMX_ERR_EOD;
    int32_t ret;
    if (pos->chunkLeft == 0) {
        ret = enter_chunk(r, t, pos);
        if (ret < 0)
            return ret;
    }
    uint32_t size;
    uint64_t duration;
    ret = sample_size(r, t, pos->sample, &size);
    if (ret >= 0)
        ret = stts_advance(r, t, pos, 1, &duration);
    if (ret >= 0)
        ret = stss_key(r, t, pos, pos->sample, &out->key);
    if (ret < 0)
        return ret;
    out->offset = pos->dataPos;
    out->size = size;
    out->time = pos->time;
    out->duration = (uint32_t)duration;
    out->chunkNumber = pos->chunk;
    pos->dataPos += size;
    pos->chunkLeft--;
    pos->sample++;
    pos->time += duration;
    return 0;
}

int32_t mp4_sample_next(MP4Reader *r, MP4ReaderTrack *t, MP4Pos *pos, MP4Sample *out)
{
    memset(out, 0, sizeof(*out));
    int32_t ret = t->chunkFrames ? next_chunk_frame(r, t, pos, out)
                                 : next_table_sample(r, t, pos, out);
    if (ret == HMX_ERR_EOD && t->fragStart)
        return MP4ReaderReadFrameFrag(r, t, pos, out);
    return ret;
}

/* --- positions for seeks -------------------------------------------------- */

/* Where stts puts table sample n: its decode time and the run state that
 * reads it next. */
static int32_t stts_locate(MP4Reader *r, MP4ReaderTrack *t, uint32_t n, MP4Pos *pos)
{
    uint64_t time = 0;
    uint64_t s = 0;
    uint32_t count = 0, delta = 0;
    for (uint32_t i = 0; i < t->stts.count; i++) {
        int32_t ret = mp4_table_u32(r, &t->sttsCache, &t->stts, i, 0, &count);
        if (ret >= 0)
            ret = mp4_table_u32(r, &t->sttsCache, &t->stts, i, 1, &delta);
        if (ret < 0)
            return ret;
        if (n < s + count) {
            pos->sttsRun = i + 1;
            pos->sttsLeft = (uint32_t)(s + count - n);
            pos->delta = delta;
            pos->time = time + (n - s) * delta;
            return 0;
        }
        s += count;
        time += (uint64_t)count * delta;
    }
    pos->sttsRun = t->stts.count;
    pos->sttsLeft = 0;
    pos->delta = delta;
    pos->time = time + (n - s) * delta;
    return 0;
}

int32_t mp4_sample_time(MP4Reader *r, MP4ReaderTrack *t, uint32_t n, uint64_t *time)
{
    MP4Pos pos;
    memset(&pos, 0, sizeof(pos));
    int32_t ret = stts_locate(r, t, n, &pos);
    *time = pos.time;
    return ret;
}

int32_t mp4_table_duration(MP4Reader *r, MP4ReaderTrack *t, uint64_t *units)
{
    return mp4_sample_time(r, t, t->sampleCount, units);
}

int32_t mp4_sample_at_time(MP4Reader *r, MP4ReaderTrack *t, uint64_t units, uint32_t *n)
{
    uint64_t time = 0;
    uint64_t s = 0;
    uint32_t count = 0, delta = 0;
    *n = MP4_NONE32;
    for (uint32_t i = 0; i <= t->stts.count && s < t->sampleCount; i++) {
        uint64_t runCount;
        if (i < t->stts.count) {
            int32_t ret = mp4_table_u32(r, &t->sttsCache, &t->stts, i, 0, &count);
            if (ret >= 0)
                ret = mp4_table_u32(r, &t->sttsCache, &t->stts, i, 1, &delta);
            if (ret < 0)
                return ret;
            runCount = count;
        } else {
            runCount = t->sampleCount - s; /* past the table: its last delta */
        }
        if (runCount > t->sampleCount - s)
            runCount = t->sampleCount - s;
        if (time >= units) {
            *n = (uint32_t)s;
            return 0;
        }
        /* a run of delta 0 that stays before the target is passed whole */
        if (delta) {
            uint64_t k = (units - time + delta - 1) / delta;
            if (k < runCount) {
                *n = (uint32_t)(s + k);
                return 0;
            }
        }
        s += runCount;
        time += runCount * delta;
    }
    return 0;
}

/* The chunk that holds table sample n (byChunk: chunk n itself), from the
 * stsc runs: the chunk, the first sample in it and the run state. */
typedef struct ChunkPlace {
    uint32_t chunk;
    uint32_t firstSample;
    uint32_t spc;
    uint32_t run; /* stsc entries consumed */
} ChunkPlace;

static int32_t locate_chunk(MP4Reader *r, MP4ReaderTrack *t, uint32_t n, int byChunk,
                            ChunkPlace *out)
{
    uint32_t c = 0, j = 0, spc = 0;
    uint64_t s = 0;
    while (c < t->stco.count) {
        uint32_t first;
        int32_t ret;
        while (j < t->stsc.count) {
            ret = stsc_first(r, t, j, &first);
            if (ret < 0)
                return ret;
            if (first > c)
                break;
            ret = mp4_table_u32(r, &t->stscCache, &t->stsc, j, 1, &spc);
            if (ret < 0)
                return ret;
            j++;
        }
        uint32_t limit = t->stco.count;
        if (j < t->stsc.count) {
            ret = stsc_first(r, t, j, &first);
            if (ret < 0)
                return ret;
            if (first < limit)
                limit = first;
        }
        uint64_t span = limit - c;
        if (byChunk ? n < limit : (spc && n < s + span * spc)) {
            uint32_t k = byChunk ? n - c : (uint32_t)((n - s) / spc);
            out->chunk = c + k;
            out->firstSample = (uint32_t)(s + (uint64_t)k * spc);
            out->spc = spc;
            out->run = j;
            return 0;
        }
        s += span * spc;
        c = limit;
    }
    return HMX_ERR_EOD;
}

int32_t mp4_stss_search(MP4Reader *r, MP4ReaderTrack *t, uint64_t n, uint32_t *index)
{
    uint32_t lo = 0, hi = t->stss.count;
    while (lo < hi) {
        uint32_t mid = lo + (hi - lo) / 2;
        uint32_t v;
        int32_t ret = mp4_table_u32(r, &t->stssCache, &t->stss, mid, 0, &v);
        if (ret < 0)
            return ret;
        if (v == 0 || v - 1 < n)
            lo = mid + 1;
        else
            hi = mid;
    }
    *index = lo;
    return 0;
}

int32_t mp4_pos_at(MP4Reader *r, MP4ReaderTrack *t, uint32_t n, MP4Pos *pos)
{
    MP4ReaderSetStblPos(t, pos);
    uint32_t frames = mp4_table_frames(t);
    if (n >= frames) {
        /* after the table: the fragments come next */
        pos->sample = t->sampleCount;
        pos->chunk = t->stco.count;
        pos->stssIdx = t->stss.count;
        return stts_locate(r, t, t->sampleCount, pos);
    }
    ChunkPlace place;
    int32_t ret = locate_chunk(r, t, n, t->chunkFrames, &place);
    if (ret < 0)
        return ret;
    uint32_t sample = t->chunkFrames ? place.firstSample : n;
    pos->sample = sample;
    pos->spc = place.spc;
    pos->stscRun = place.run;
    if (t->chunkFrames || sample == place.firstSample) {
        /* the chunk is entered by the next read */
        pos->chunk = place.chunk;
        pos->chunkLeft = 0;
    } else {
        ret = mp4_chunk_offset(r, t, place.chunk, &pos->dataPos);
        if (ret < 0)
            return ret;
        if (t->sampleSize)
            pos->dataPos += (uint64_t)(sample - place.firstSample) * t->sampleSize;
        for (uint32_t s = place.firstSample; !t->sampleSize && s < sample; s++) {
            uint32_t size;
            ret = sample_size(r, t, s, &size);
            if (ret < 0)
                return ret;
            pos->dataPos += size;
        }
        pos->chunk = place.chunk + 1;
        pos->chunkLeft = place.spc - (sample - place.firstSample);
    }
    if (t->hasStss) {
        ret = mp4_stss_search(r, t, sample, &pos->stssIdx);
        if (ret < 0)
            return ret;
    }
    return stts_locate(r, t, sample, pos);
}
