/* The MP4 writer's state, shared by its frame side (mp4_writer.c) and its
 * box builders (mp4_writer_box.c). Not exported. */
#ifndef MP4_WRITER_PRIV_H
#define MP4_WRITER_PRIV_H

#include "hmx_media.h"
#include "hmx_mp4_writer.h"
#include "hmx_stream_buf.h"

#define MP4W_MAX_BOX 16384u
#define MP4W_RECORD 28u
#define MP4W_CONFIG_SIZE HMX_CODEC_DATA_SIZE

/* A spilled table chunk: where its entries lie in mdat and how many bytes. */
typedef struct MP4Spill {
    uint32_t pos;
    uint32_t length;
} MP4Spill;

/* The entries of one sample table, as they will stand in the box: a fixed
 * buffer, spilled into mdat as a "tabl" chunk whenever it fills. */
typedef struct MP4TableBuffer {
    uint8_t *buf;
    uint32_t cap, fill;
    MP4Spill *spills;
    uint32_t spillCount, spillCap;
    uint32_t entries;
} MP4TableBuffer;

enum { TB_STTS, TB_STSZ, TB_STCO, TB_STSC, TB_STSS, TB_COUNT };

typedef struct MP4WriterTrack {
    uint32_t media;   /* HMX_MEDIA_* */
    uint32_t trackId; /* 1, 2, 3 ... in creation order */
    uint32_t codec;   /* video "avc1"/"hvc1" for H.264/H.265, else as given */
    uint32_t channels, sampleRate, bitsPerSample;
    uint32_t width, height, bitRate;
    uint8_t config[MP4W_CONFIG_SIZE]; /* as given: emulation prevention kept */
    uint32_t configSize;
    uint32_t rateEstimate; /* frames per second, sizes the tables */
    uint32_t frames;
    uint64_t firstCts, lastCts;
    uint8_t started;
    uint32_t lastDur;
    uint64_t duration; /* ms */
    uint32_t largest;
    uint32_t runCount, runDelta; /* the stts run being collected */
    uint32_t constSize;
    uint8_t sizeVaries;
    uint8_t lengthPrefixed; /* H.264/H.265: units stored after 4-byte lengths */
    uint8_t rawPcm;
    uint32_t pcmBytesPerSample; /* channels x bytes per sample */
    uint32_t pcmSamples;        /* total sample frames */
    uint32_t pcmLastSpc;        /* samples per chunk last entered in stsc */
    MP4TableBuffer tables[TB_COUNT];
    /* spherical description of "avc1" tracks */
    uint8_t spherical, privateVariant;
    uint32_t circ[3];
} MP4WriterTrack;

typedef struct MP4Writer {
    HMXStreamBuf *stream;
    uint32_t writeCursor, readCursor;
    uint8_t hasWrite, hasRead;
    uint64_t pos; /* where the next byte goes */
    int32_t error; /* first write failure */
    uint32_t container;
    uint64_t startTime;
    uint32_t expiry; /* seconds the tables are sized for */
    uint8_t infoSet;
    MP4WriterTrack *tracks[HMX_MP4_WRITER_TRACKS];
    uint32_t trackCount;
    uint32_t mdatStart;
    uint64_t mdatSize; /* header included */
    /* telemetry: records of the text frames, for "GPSR" and "SENS" */
    uint8_t telemetry;
    uint8_t *gpsr, *sens;
    uint32_t userCap, userCount;
} MP4Writer;

/* A growing box image in a fixed buffer; overflow is remembered. */
typedef struct MP4BoxBuf {
    uint8_t *data;
    uint32_t cap, len;
    uint8_t overflow;
} MP4BoxBuf;

void mp4w_u8(MP4BoxBuf *b, uint32_t v);
void mp4w_u16(MP4BoxBuf *b, uint32_t v);
void mp4w_u32(MP4BoxBuf *b, uint32_t v);
void mp4w_bytes(MP4BoxBuf *b, const void *data, uint32_t n);
void mp4w_zeros(MP4BoxBuf *b, uint32_t n);
/* Starts a box: returns where its size goes; mp4w_end patches it. */
uint32_t mp4w_begin(MP4BoxBuf *b, const char *type);
void mp4w_end(MP4BoxBuf *b, uint32_t start);

int mp4w_is_h264(uint32_t codec);
int mp4w_is_h265(uint32_t codec);

/* Final sizes of a track's table boxes (0 for a box left out). */
void mp4w_table_box_sizes(const MP4WriterTrack *t, uint32_t sizes[TB_COUNT]);
/* The 28-byte "ftyp" of a file being written: its size field stays 0
 * until close patches it. */
void MP4WriterMakeFtyp(MP4BoxBuf *b, uint32_t container);
/* "mvhd" into b. */
void MP4WriterMakeMvhd(MP4BoxBuf *b, const MP4Writer *w);
/* The head of one "trak" down to and with "stsd", sized for its tables;
 * the table boxes follow it in the file. 0 or a negative code. */
int32_t MP4WriteMakeTrak(MP4BoxBuf *b, const MP4WriterTrack *t);

/* Boxes no recording of this writer carries. The builders return the
 * bytes they appended (0 when b had no room); MP4WriterWriteProjection
 * returns the stream's result. */
/* "iods" (33 bytes): an initial object descriptor requiring no profile,
 * with the ES ID of trackId. */
uint32_t MP4WriterMakeIods(MP4BoxBuf *b, uint32_t trackId);
/* The 8-byte header of a "proj" box of size bytes (its children follow). */
uint32_t MP4WriterWriteProjectionHdlr(MP4BoxBuf *b, uint32_t size);
/* The same header written at the cursor. */
int32_t MP4WriterWriteProjection(HMXStreamBuf *stream, uint32_t cursor, uint32_t size);
/* "svhd" (140 bytes), version, flags and source name all zero. */
uint32_t MP4WriterWriteSphericalVhdr(MP4BoxBuf *b);

#endif
