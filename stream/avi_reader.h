/* State shared by the two halves of the AVI reader: avi_reader.c opens a
 * file, describes it and builds the frame indexes; avi_frame.c delivers
 * frames and seeks. */
#ifndef AVI_READER_H
#define AVI_READER_H

#include "avi_layout.h"
#include "hmx_avi_reader.h"

#define AVI_MAX_STREAMS 12
/* Block of the chunk scan and of the index reads. */
#define AVI_SCAN_BLOCK 65536u

typedef struct AVIIndexEntry {
    uint32_t offset; /* of the chunk header */
    uint32_t size;   /* payload bytes */
    uint32_t flags;  /* AVI_IDX1_KEY for a key frame */
} AVIIndexEntry;

/* What a seek computation found for one stream; applied only when every
 * stream of the seek found its place. */
typedef struct AVISeekResult {
    uint32_t entry;       /* index entry of the chosen chunk */
    uint32_t frameNumber; /* frames before it */
    uint64_t bytes;       /* payload bytes before it (streams with a sample size) */
    uint32_t offset;      /* its chunk header */
} AVISeekResult;

typedef struct AVIStream {
    HMXStreamBuf *stream; /* a duplicate of the file's handle */
    uint32_t cursor;
    uint8_t hasCursor;
    uint32_t media;  /* HMX_MEDIA_*, 0 for a stream that is not described */
    uint32_t number; /* position in the header list = the chunk number */
    uint32_t slot;   /* record in HMXMediaInfo of its media */
    uint32_t startTime;
    uint64_t totalIndexBytes;
    uint32_t fourcc;
    uint32_t scale, rate, length, sampleSize;
    uint32_t duration;
    uint32_t frameNumber;
    uint64_t bytesRead;
    uint32_t pending;   /* payload bytes of the located chunk still to deliver */
    uint32_t chunkPos;  /* payload offset of the located chunk */
    uint8_t pad;        /* the located chunk has an odd size */
    uint32_t key;       /* key flag of the located chunk, 0 when found by scanning */
    AVIIndexEntry *entries;
    uint32_t entryCount, entryCap, entryPos;
    AVISuperEntry *super; /* OpenDML super index, until the standard ones are read */
    uint32_t superCount;
    AVISeekResult seek;
    uint32_t offset;  /* where the next scan for a chunk starts */
    AVIScan scan;     /* the chunk scan; its buffer is made on first use */
} AVIStream;

struct AVIReader {
    HMXStreamBuf *stream;
    uint32_t cursor;
    uint32_t fileSize;
    AVIStream *streams[AVI_MAX_STREAMS];
    uint32_t streamCount;
    uint32_t curAudio, curVideo;
    uint8_t curAudioSet, curVideoSet;
    uint32_t moviPos;        /* the first "movi" list-type fourcc; 0 without one */
    uint32_t moviDataStart;  /* the first chunk of that list */
    uint32_t moviDataStart2; /* the same for a later "movi" list */
    uint32_t idx1Pos;
    uint8_t indexLoaded;
    uint8_t avix, odmlIndex, odmlList, menu;
    uint32_t microSecPerFrame;
};

/* Time of count units of a stream's time base, in ms (64-bit, truncated). */
uint32_t avi_units_to_ms(uint64_t count, uint32_t scale, uint32_t rate);

#endif
