/* MP4 reader: seeking. A landing point is computed for every track taking
 * part into a position of its own; only when all of them found one are the
 * positions committed, so a failed seek changes nothing. In the sample
 * tables the landing frame is found from the stts runs (a run of delta 0
 * is passed whole, never walked) and the key frames from stss by binary
 * search; fragments are walked sample by sample.
 * Modes: 1 the first frame at or after T; 2 the key frame at or before T;
 * 3 the key frame nearest to the first frame at or after T (the earlier
 * one when both are as far). A track without key-frame table lands on the
 * first frame at or after T in every mode. */
#define HMX_TRACE_MODULE "HMXMP4R"

#include <string.h>

#include "hmx_core.h"
#include "hmx_mp4_reader.h"
#include "mp4_reader_priv.h"

enum { MODE_AFTER = 1, MODE_KEY_BEFORE = 2, MODE_KEY_NEAREST = 3 };

static int32_t sample_ms(MP4Reader *r, MP4ReaderTrack *t, uint32_t n, uint64_t *ms)
{
    uint64_t units;
    int32_t ret = mp4_sample_time(r, t, n, &units);
    *ms = mp4_track_ms(t, units);
    return ret;
}

/* stss entry i as a 0-based sample (MP4_NONE32 for the invalid 0). */
static int32_t key_at(MP4Reader *r, MP4ReaderTrack *t, uint32_t i, uint32_t *sample)
{
    uint32_t v;
    int32_t ret = mp4_table_u32(r, &t->stssCache, &t->stss, i, 0, &v);
    *sample = v ? v - 1 : MP4_NONE32;
    return ret;
}

/* Index of the first stss entry whose sample is above n. */
static int32_t keys_above(MP4Reader *r, MP4ReaderTrack *t, uint32_t n, uint32_t *index)
{
    return mp4_stss_search(r, t, (uint64_t)n + 1, index);
}

/* Applies the mode to table frame n, the first at or after T (or the last
 * frame when T lies past every frame). */
static int32_t table_key(MP4Reader *r, MP4ReaderTrack *t, uint32_t n, uint32_t T, int mode,
                         uint32_t *land, int *noNext)
{
    *land = n;
    *noNext = 0;
    if (!t->hasStss || t->chunkFrames || mode == MODE_AFTER || t->stss.count == 0)
        return 0;
    uint32_t above;
    int32_t ret = keys_above(r, t, n, &above);
    if (ret < 0)
        return ret;
    uint32_t prev = MP4_NONE32, next = MP4_NONE32, k;
    /* prev: the last key at or before n; next: the first key after n */
    if (above > 0 && (ret = key_at(r, t, above - 1, &k)) >= 0 && k != MP4_NONE32)
        prev = k;
    if (ret < 0)
        return ret;
    if (above < t->stss.count && (ret = key_at(r, t, above, &k)) >= 0)
        next = k;
    if (ret < 0)
        return ret;
    if (mode == MODE_KEY_BEFORE) {
        if (prev == n) {
            uint64_t ms;
            ret = sample_ms(r, t, n, &ms);
            if (ret < 0)
                return ret;
            if (ms > T) {
                /* n itself is after T: the key before it */
                uint32_t before = MP4_NONE32;
                if (above >= 2 && (ret = key_at(r, t, above - 2, &k)) >= 0 && k != MP4_NONE32)
                    before = k;
                if (ret < 0)
                    return ret;
                prev = before;
            }
        }
        /* before the first key frame nothing decodes: land on it */
        *land = prev != MP4_NONE32 ? prev : (next != MP4_NONE32 ? next : n);
        return 0;
    }
    if (prev == n)
        return 0;
    *noNext = next == MP4_NONE32;
    if (prev == MP4_NONE32)
        *land = next != MP4_NONE32 ? next : n;
    else if (next == MP4_NONE32 || n - prev <= next - n)
        *land = prev;
    else
        *land = next;
    return 0;
}

/* The first frame at or after T in the sample tables, or MP4_NONE32. */
static int32_t table_frame_at(MP4Reader *r, MP4ReaderTrack *t, uint64_t units, uint32_t *frame)
{
    uint32_t n;
    int32_t ret = mp4_sample_at_time(r, t, units, &n);
    if (ret < 0 || n == MP4_NONE32 || !t->chunkFrames) {
        *frame = n;
        return ret;
    }
    /* raw PCM: the first chunk that starts at or after T */
    MP4Pos pos;
    for (uint32_t c = 0; c < t->stco.count; c++) {
        ret = mp4_pos_at(r, t, c, &pos);
        if (ret < 0)
            return ret;
        if (pos.sample >= n) {
            *frame = c;
            return 0;
        }
    }
    *frame = MP4_NONE32;
    return 0;
}

/* The first key among the next limit fragment samples from pos: 1 with
 * its position and its distance (0 = the sample at pos), else 0. Runs
 * whose samples all take the defaults are passed whole. */
static int32_t next_frag_key(MP4Reader *r, MP4ReaderTrack *t, MP4Pos pos, int64_t limit,
                             MP4Pos *key, int64_t *distance)
{
    int64_t d = 0;
    while (d < limit) {
        int32_t ret = mp4_frag_enter_run(r, t, &pos);
        if (ret < 0)
            return ret == HMX_ERR_EOD ? 0 : ret;
        uint8_t k0, kr;
        uint32_t dur;
        if (mp4_frag_run_start(t, &pos, &k0, &kr, &dur)) {
            uint32_t n = pos.frag.runLeft;
            if (k0 || (kr && n > 1)) {
                *key = pos;
                if (!k0)
                    mp4_frag_skip(t, key, 1);
                *distance = d + !k0;
                return *distance < limit;
            }
            mp4_frag_skip(t, &pos, n);
            d += n;
            continue;
        }
        MP4Pos at = pos;
        MP4Sample s;
        ret = MP4ReaderReadFrameFrag(r, t, &pos, &s);
        if (ret < 0)
            return ret == HMX_ERR_EOD ? 0 : ret;
        if (s.key) {
            *key = at;
            *distance = d;
            return 1;
        }
        d++;
    }
    return 0;
}

/* Fragment samples from the end of the tables: runs that end before T
 * are passed whole when their samples take the defaults, the others are
 * walked sample by sample. */
static int32_t MP4ReaderGetSeekPosFrag(MP4Reader *r, MP4ReaderTrack *t, uint32_t T, int mode,
                                       MP4Pos *out)
{
    /* as without a key-frame table: audio and text fragments mark every
     * sample a key, and land on the first frame at or after T */
    if (t->media != HMX_MEDIA_VIDEO)
        mode = MODE_AFTER;
    MP4Pos pos, last, lastKey;
    uint32_t frames = mp4_table_frames(t);
    int32_t ret = mp4_pos_at(r, t, frames, &pos);
    if (ret < 0)
        return ret;
    int haveLast = 0, haveKey = 0;
    int64_t index = 0, keyIndex = 0;
    if (frames && mode != MODE_AFTER) {
        /* the last key of the sample tables stands before the fragments */
        uint32_t key = frames - 1, above;
        if (t->hasStss && !t->chunkFrames) {
            ret = keys_above(r, t, frames - 1, &above);
            if (ret >= 0 && above > 0)
                ret = key_at(r, t, above - 1, &key);
            else if (ret >= 0)
                key = MP4_NONE32;
            if (ret < 0)
                return ret;
        }
        if (key != MP4_NONE32 && key < frames) {
            ret = mp4_pos_at(r, t, key, &lastKey);
            if (ret < 0)
                return ret;
            haveKey = 1;
            keyIndex = (int64_t)key - frames;
        }
    }
    uint64_t units = ((uint64_t)T * t->timescale + 999) / 1000; /* first time of ms T */
    for (;;) {
        ret = mp4_frag_enter_run(r, t, &pos);
        if (ret == HMX_ERR_EOD)
            break;
        if (ret < 0)
            return ret;
        uint8_t k0, kr;
        uint32_t dur;
        if (mp4_frag_run_start(t, &pos, &k0, &kr, &dur)) {
            uint32_t n = pos.frag.runLeft;
            /* samples of the run that come before T */
            uint64_t before = n;
            if (pos.time >= units)
                before = 0;
            else if (dur)
                before = (units - pos.time + dur - 1) / dur;
            if (before > n)
                before = n;
            if (before) {
                if (kr && before > 1) {
                    lastKey = pos;
                    mp4_frag_skip(t, &lastKey, (uint32_t)before - 1);
                    keyIndex = index + (int64_t)before - 1;
                    haveKey = 1;
                } else if (k0) {
                    lastKey = pos;
                    keyIndex = index;
                    haveKey = 1;
                }
                last = pos;
                mp4_frag_skip(t, &last, (uint32_t)before - 1);
                haveLast = 1;
                mp4_frag_skip(t, &pos, (uint32_t)before);
                index += (int64_t)before;
                continue;
            }
        }
        MP4Pos at = pos;
        MP4Sample s;
        ret = MP4ReaderReadFrameFrag(r, t, &pos, &s);
        if (ret == HMX_ERR_EOD)
            break;
        if (ret < 0)
            return ret;
        uint64_t ms = mp4_track_ms(t, s.time);
        if (ms >= T) {
            if (mode == MODE_AFTER || (s.key && (mode == MODE_KEY_NEAREST || ms == T))) {
                *out = at;
                return 0;
            }
            if (mode == MODE_KEY_BEFORE || s.key) {
                *out = haveKey ? lastKey : at;
                return 0;
            }
            /* nearest: a key ahead nearer than the last one behind wins */
            int64_t behind = haveKey ? index - keyIndex : INT64_MAX;
            MP4Pos key;
            int64_t ahead;
            ret = next_frag_key(r, t, pos, behind - 1, &key, &ahead);
            if (ret < 0)
                return ret;
            *out = ret ? key : haveKey ? lastKey : at;
            return 0;
        }
        if (s.key) {
            lastKey = at;
            keyIndex = index;
            haveKey = 1;
        }
        last = at;
        haveLast = 1;
        index++;
    }
    if (!haveLast)
        return HMX_ERR_EOD;
    *out = mode == MODE_AFTER || !haveKey ? last : lastKey;
    return 0;
}

/* Mode 3 when the key after the landing candidate lies in the fragments
 * (a file whose moov holds the first fragment): the first fragment key,
 * when it is nearer than the one behind (behind frames back; the
 * fragments start ahead frames on). */
static int32_t nearer_fragment_key(MP4Reader *r, MP4ReaderTrack *t, uint32_t behind, uint32_t ahead,
                                   MP4Pos *out)
{
    MP4Pos pos, key;
    int32_t ret = mp4_pos_at(r, t, mp4_table_frames(t), &pos);
    if (ret < 0 || behind <= ahead)
        return ret;
    int64_t distance;
    ret = next_frag_key(r, t, pos, (int64_t)behind - ahead, &key, &distance);
    if (ret > 0)
        *out = key;
    return ret < 0 ? ret : 0;
}

/* The landing point of one track for T (ms): into out, T set to the time
 * of the frame that the next read returns. */
static int32_t MP4FReaderGetSeekPos(MP4Reader *r, MP4ReaderTrack *t, uint32_t *T, int mode,
                                    MP4Pos *out)
{
    if (*T > t->durationMs && *T > r->movieDurationMs) {
        HMX_TRACE_E("seek to %u past the duration %u\n", *T, r->movieDurationMs);
        return HMX_ERR_FAIL;
    }
    /* the first unit time whose ms value reaches T */
    uint64_t units = ((uint64_t)*T * t->timescale + 999) / 1000;
    uint32_t frames = mp4_table_frames(t);
    uint32_t n = MP4_NONE32;
    int32_t ret = 0;
    if (frames) {
        ret = table_frame_at(r, t, units, &n);
        if (ret < 0)
            return ret;
    }
    if (n == MP4_NONE32 && t->fragStart) {
        ret = MP4ReaderGetSeekPosFrag(r, t, *T, mode, out);
    } else if (frames) {
        if (n == MP4_NONE32)
            n = frames - 1;
        uint32_t land;
        int noNext;
        ret = table_key(r, t, n, *T, mode, &land, &noNext);
        if (ret >= 0)
            ret = mp4_pos_at(r, t, land, out);
        if (ret >= 0 && noNext && land < n && t->fragStart && t->media == HMX_MEDIA_VIDEO)
            ret = nearer_fragment_key(r, t, n - land, frames - n, out);
    } else {
        ret = HMX_ERR_EOD;
    }
    if (ret < 0)
        return ret;
    uint64_t ms = mp4_track_ms(t, out->time);
    *T = ms > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)ms;
    return 0;
}

typedef struct SeekStep {
    uint32_t media;
    int mode;
    int required; /* the seek fails without a track of this media */
} SeekStep;

/* Seeks the current track of each step's media; the later steps take the
 * time the first one landed on. */
static int seek_steps(MP4Reader *r, const SeekStep *steps, int count, uint32_t *time)
{
    if (!r || !time || !r->described)
        return 0;
    MP4ReaderTrack *tracks[3];
    MP4Pos landing[3];
    int taken = 0;
    uint32_t first = *time;
    for (int i = 0; i < count; i++) {
        int slot = r->current[steps[i].media];
        if (slot < 0 || !r->tracks[slot]) {
            if (steps[i].required)
                return 0;
            continue;
        }
        uint32_t T = taken ? first : *time;
        if (MP4FReaderGetSeekPos(r, r->tracks[slot], &T, steps[i].mode, &landing[taken]) < 0)
            return 0;
        if (!taken)
            first = T;
        tracks[taken++] = r->tracks[slot];
    }
    if (!taken)
        return 0;
    for (int i = 0; i < taken; i++)
        tracks[i]->pos = landing[i];
    *time = first;
    return 1;
}

int MP4FReaderSeekByTime(void *reader, uint32_t *time, int flag)
{
    static const SeekStep kNearest[] = {
        {HMX_MEDIA_VIDEO, MODE_KEY_NEAREST, 0},
        {HMX_MEDIA_AUDIO, MODE_KEY_NEAREST, 0},
        {HMX_MEDIA_TEXT, MODE_KEY_BEFORE, 0},
    };
    static const SeekStep kBefore[] = {
        {HMX_MEDIA_AUDIO, MODE_KEY_BEFORE, 0},
        {HMX_MEDIA_VIDEO, MODE_KEY_BEFORE, 0},
        {HMX_MEDIA_TEXT, MODE_KEY_BEFORE, 0},
    };
    return seek_steps(reader, flag ? kBefore : kNearest, 3, time);
}

int MP4FReaderSeekByKeyFrame(void *reader, uint32_t *time, int flag)
{
    int mode = flag ? MODE_AFTER : MODE_KEY_BEFORE;
    const SeekStep steps[] = {
        {HMX_MEDIA_VIDEO, mode, 0},
        {HMX_MEDIA_AUDIO, mode, 0},
        {HMX_MEDIA_TEXT, mode, 0},
    };
    return seek_steps(reader, steps, 3, time);
}

int MP4FReaderSeekBySubtitle(void *reader, uint32_t *time, int flag)
{
    const SeekStep steps[] = {
        {HMX_MEDIA_TEXT, flag ? MODE_AFTER : MODE_KEY_BEFORE, 1},
        {HMX_MEDIA_AUDIO, MODE_KEY_NEAREST, 0},
        {HMX_MEDIA_VIDEO, MODE_KEY_BEFORE, 0},
    };
    return seek_steps(reader, steps, 3, time);
}

int MP4FReaderSeekByMedia(void *reader, uint32_t *time, uint32_t media)
{
    if (media < HMX_MEDIA_VIDEO || media > HMX_MEDIA_TEXT)
        return 0;
    const SeekStep step = {media, MODE_AFTER, 1};
    return seek_steps(reader, &step, 1, time);
}

int MP4FReaderChangeTrack(void *reader, uint32_t track, uint32_t time, uint32_t media)
{
    MP4Reader *r = reader;
    if (!r || !r->described || media < HMX_MEDIA_VIDEO || media > HMX_MEDIA_TEXT)
        return 0;
    uint32_t n = 0;
    for (uint32_t i = 0; i < r->trackCount; i++) {
        MP4ReaderTrack *t = r->tracks[i];
        if (!t || t->media != media || n++ != track)
            continue;
        if (r->current[media] == (int)i)
            return 0;
        MP4Pos landing;
        if (MP4FReaderGetSeekPos(r, t, &time, MODE_KEY_BEFORE, &landing) < 0)
            return 0;
        t->pos = landing;
        r->current[media] = (int)i;
        return 1;
    }
    return 0;
}
