/* State shared by the MP4 reader's files: the reader, its tracks, the
 * lazily read sample tables and the reading positions. Sample tables stay
 * in the file: each is read through a small cache of its own, refilled
 * through one shared cursor, so a reader needs two cursors on the stream
 * whatever its track count (plus one per track on the track's duplicate
 * handle for frame data). */
#ifndef MP4_READER_PRIV_H
#define MP4_READER_PRIV_H

#include "hmx_media.h"
#include "hmx_stream_buf.h"
#include "mp4_box.h"

#define MP4_MAX_TRACKS 12
#define MP4_CACHE_SIZE 1024
/* Sample descriptions larger than this are read only this far. */
#define MP4_STSD_MAX (1u << 20)

#define MP4_NONE32 0xFFFFFFFFu

/* Codec codes as HMXMediaInfo holds them: the text's first character in
 * the least significant byte. */
#define MP4_CODE(a, b, c, d) HMX_MKTAG(a, b, c, d)

/* A table in the file: count entries of entrySize bytes from offset. */
typedef struct MP4Table {
    uint64_t offset;
    uint32_t count;
    uint32_t entrySize;
} MP4Table;

/* The bytes of the file last fetched for one table. */
typedef struct MP4Cache {
    uint64_t pos;
    uint32_t len;
    uint8_t data[MP4_CACHE_SIZE];
} MP4Cache;

/* The fragment walk of one track: where it stands among the movie
 * fragments, the values of the current track fragment and run. */
typedef struct MP4FragPos {
    uint64_t next;      /* offset of the next box to look at, on the current level */
    uint8_t level;      /* 0 top level, 1 inside a moof, 2 inside this track's traf */
    uint8_t done;       /* no more fragments */
    uint64_t moofStart; /* current moof */
    uint64_t moofEnd;
    uint64_t trafEnd;   /* current traf of this track */
    uint32_t trafIndex; /* trafs of the moof passed */
    uint64_t prevTrafStart, prevTrafEnd, prevTrafBase; /* the traf before */
    uint32_t tfFlags;   /* tfhd flags */
    uint64_t base;      /* base data offset of the traf */
    uint32_t defDuration, defSize, defFlags;
    uint64_t runData;   /* where the next sample's data starts */
    /* current trun */
    uint32_t runFlags;
    uint32_t runLeft;   /* samples of the run still to read */
    uint32_t runIndex;  /* samples of the run read */
    uint32_t firstFlags;
    MP4Table entries;   /* per-sample entries; entrySize 0 without any */
    uint32_t runsRead;  /* runs entered so far */
} MP4FragPos;

/* A reading position in a track: what the next frame will be. Plain data,
 * so that a seek can compute one aside and commit it whole. */
typedef struct MP4Pos {
    uint32_t sample;       /* table samples consumed */
    uint32_t chunk;        /* chunks entered */
    uint32_t chunkLeft;    /* samples of the current chunk still to read */
    uint32_t spc;          /* samples per chunk of the current stsc run */
    uint32_t stscRun;      /* stsc entries consumed */
    uint64_t dataPos;      /* file offset of the next sample of the chunk */
    uint32_t sttsRun;      /* stts entries consumed */
    uint32_t sttsLeft;     /* samples left in the current stts run */
    uint32_t delta;        /* sample delta of the current stts run */
    uint64_t time;         /* decode time of the next frame, media units */
    uint32_t stssIdx;      /* first stss entry not yet passed */
    uint32_t fragSamples;  /* fragment samples consumed */
    MP4FragPos frag;
} MP4Pos;

/* One frame as the tables or the fragments describe it. */
typedef struct MP4Sample {
    uint64_t offset;
    uint32_t size;
    uint64_t time;     /* media units */
    uint32_t duration; /* media units */
    uint8_t key;
    uint32_t chunkNumber; /* 1-based chunk (or run) that holds the frame */
} MP4Sample;

typedef struct MP4ReaderTrack {
    uint32_t media; /* 0 none, 1 video, 2 audio, 3 text */
    uint32_t trackId;
    uint32_t codec;
    uint32_t timescale;
    uint64_t mediaDuration; /* mdhd, media units */
    uint32_t durationMs;    /* the duration reported for the track */

    uint32_t channels, sampleRate, bitsPerSample;
    uint32_t width, height;
    uint32_t bitRate, bufferSize; /* from esds */

    uint8_t *config; /* decoder configuration, freed at the end of get-info */
    uint32_t configSize;
    uint8_t nalLengthSize; /* 0: frames are not length-prefixed */

    uint8_t textHandler;
    uint8_t rawPcm;
    uint8_t entrySeen;    /* a sample entry has set the values above */
    uint8_t hasHeader;    /* a media header box (vmhd, smhd, nmhd) was met */
    uint8_t dropped;      /* an hmhd or a foreign nmhd ended its description */
    uint8_t privateSphere;
    uint8_t stereoMode;
    uint32_t circ[4];     /* projection type, first, second, third value */
    uint8_t circSeen;

    /* sample tables */
    MP4Table stts, stsc, stsz, stco, stss;
    uint8_t hasStss;
    uint32_t sampleSize;  /* stsz constant size, 0 = per-sample table */
    uint32_t sampleCount; /* stsz count */
    /* Raw PCM with a constant sample size reads one chunk per frame. */
    uint8_t chunkFrames;
    uint64_t tableEndTime; /* decode time after the last table sample */

    /* fragments */
    uint64_t fragStart; /* offset of the first moof that holds this track, 0 none */
    uint32_t trexDuration, trexSize, trexFlags;
    uint32_t fragSampleCount;
    uint64_t fragEndTime; /* media units */

    uint32_t frameCount; /* frames the track hands out */
    uint32_t maxSample;  /* largest stored sample (text tracks) */

    /* frame data: a duplicate handle of its own and an uncached cursor */
    HMXStreamBuf *data;
    uint32_t dataCursor;
    uint8_t dataOpen;
    uint64_t dataAt; /* where the data cursor stands */

    MP4Pos pos; /* reading state */

    MP4Cache sttsCache, stscCache, stszCache, stcoCache, stssCache, runCache;
} MP4ReaderTrack;

typedef struct MP4Reader {
    HMXStreamBuf *stream; /* owned by the reader front */
    uint32_t mainCursor;  /* box walk */
    uint32_t tableCursor; /* refills of the table caches */
    uint8_t tableCursorOpen;
    uint64_t fileSize;
    uint64_t validPos; /* where MP4FReaderIsValidInfo goes on */
    uint8_t described;

    MP4ReaderTrack *tracks[MP4_MAX_TRACKS];
    uint32_t trackCount;
    /* current track per media (index 1 video, 2 audio, 3 text), or -1 */
    int current[4];

    uint32_t majorBrand;
    uint32_t movieTimescale;
    uint64_t movieDurationUnits;
    uint32_t movieDurationMs;
    uint64_t mdatStart;
    uint64_t fragDurationUnits; /* mehd */
    uint32_t fragDurationMs;
    uint32_t metaValue;  /* top-level "AIDD" */
    uint32_t metaOffset;

    /* while the walk is inside a trak */
    MP4ReaderTrack *trak;
    uint8_t trakSkipped;
    uint8_t *scratch; /* frame bytes of short NAL lengths */
    uint32_t scratchSize;
} MP4Reader;

/* mp4_open.c */
MP4ReaderTrack *mp4_track_get(MP4Reader *r, uint32_t trackId, int create, int32_t *error);
/* Closes the track's data handle, frees it and empties its slot. */
void mp4_track_release(MP4Reader *r, uint32_t slot);
/* The track's time in ms (value x 1000 / time scale, 64-bit). */
uint64_t mp4_track_ms(const MP4ReaderTrack *t, uint64_t units);

/* mp4_table.c */
/* Reads n bytes of the file at pos through cache (refilled with up to
 * MP4_CACHE_SIZE bytes); 0, or a negative code when they are not there. */
int32_t mp4_cache_read(MP4Reader *r, MP4Cache *cache, uint64_t pos, void *dst, uint32_t n);
/* Entry i of a table, read through cache: entrySize bytes into dst. */
int32_t mp4_table_entry(MP4Reader *r, MP4Cache *cache, const MP4Table *table, uint32_t i,
                        uint8_t *dst);
/* One 32-bit field of entry i (word index field). */
int32_t mp4_table_u32(MP4Reader *r, MP4Cache *cache, const MP4Table *table, uint32_t i,
                      uint32_t field, uint32_t *value);
/* Chunk offset i (stco or co64). */
int32_t mp4_chunk_offset(MP4Reader *r, MP4ReaderTrack *t, uint32_t chunk, uint64_t *offset);

/* mp4_stsd.c */
int32_t mp4_read_stsd(MP4Reader *r, MP4ReaderTrack *t, MP4Source *src, const MP4Box *box);

/* mp4_frag.c */
/* The top-level moof seen by the box walk: notes which tracks it holds. */
int32_t mp4_note_moof(MP4Reader *r, MP4Source *src, const MP4Box *moof);
void mp4_frag_start(const MP4ReaderTrack *t, MP4FragPos *frag);
/* The next fragment sample of t at frag; HMX_ERR_EOD after the last. */
int32_t MP4ReaderReadFrameFrag(MP4Reader *r, MP4ReaderTrack *t, MP4Pos *pos, MP4Sample *out);
/* Makes the run of the next fragment sample current (HMX_ERR_EOD after
 * the last one). */
int32_t mp4_frag_enter_run(MP4Reader *r, MP4ReaderTrack *t, MP4Pos *pos);
/* At the start of a run whose samples all take the defaults: 1 with the
 * key flags of its first and its other samples and their duration;
 * otherwise 0. Such runs are passed whole by mp4_frag_skip. */
int mp4_frag_run_start(const MP4ReaderTrack *t, const MP4Pos *pos, uint8_t *firstKey,
                       uint8_t *restKey, uint32_t *duration);
/* Passes n samples of the current run that all take the defaults. */
void mp4_frag_skip(const MP4ReaderTrack *t, MP4Pos *pos, uint32_t n);
/* Counts the fragment samples of t at open: count, end time, largest. */
int32_t mp4_frag_scan(MP4Reader *r, MP4ReaderTrack *t);

/* mp4_sample.c */
/* Puts pos at the first table sample and the first fragment of t. */
void MP4ReaderSetStblPos(const MP4ReaderTrack *t, MP4Pos *pos);
/* The next frame of the track at pos, and pos moved past it. */
int32_t mp4_sample_next(MP4Reader *r, MP4ReaderTrack *t, MP4Pos *pos, MP4Sample *out);
/* The position whose next frame is table frame n (a chunk for chunk-framed
 * tracks); n equal to the frame count gives the start of the fragments. */
int32_t mp4_pos_at(MP4Reader *r, MP4ReaderTrack *t, uint32_t n, MP4Pos *pos);
/* Frames in the sample tables (samples, or chunks for chunk-framed tracks). */
uint32_t mp4_table_frames(const MP4ReaderTrack *t);
/* Decode time of table sample n, media units. */
int32_t mp4_sample_time(MP4Reader *r, MP4ReaderTrack *t, uint32_t n, uint64_t *time);
/* The first table sample whose decode time is at least units, or
 * MP4_NONE32 when every sample is earlier. */
int32_t mp4_sample_at_time(MP4Reader *r, MP4ReaderTrack *t, uint64_t units, uint32_t *n);
/* The index of the first stss entry whose 0-based sample is at least n (a
 * binary search: stss lists samples in increasing order). */
int32_t mp4_stss_search(MP4Reader *r, MP4ReaderTrack *t, uint64_t n, uint32_t *index);
/* Sum of the deltas of every table sample. */
int32_t mp4_table_duration(MP4Reader *r, MP4ReaderTrack *t, uint64_t *units);

#endif
