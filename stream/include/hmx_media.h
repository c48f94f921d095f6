/* The records that cross the container library's interface: the description
 * of a recording, one frame read or written, and the open parameters of a
 * reader. The caller allocates and zeroes them; the library never frees them
 * and writes only the fields it knows. Times are milliseconds; values marked
 * x 1000 are fixed-point with three decimals (25 fps is 25000). */
#ifndef HMX_MEDIA_H
#define HMX_MEDIA_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

/* A fourcc as the readers store it: the four characters in file order, the
 * first one in the least significant byte ("avc1" is 0x31637661). */
#define HMX_MKTAG(a, b, c, d)                                                  \
    ((uint32_t)(uint8_t)(a) | ((uint32_t)(uint8_t)(b) << 8) |                  \
     ((uint32_t)(uint8_t)(c) << 16) | ((uint32_t)(uint8_t)(d) << 24))

#define HMX_CONTAINER_AVI 0u
#define HMX_CONTAINER_MP4 1u

#define HMX_MEDIA_VIDEO 1u
#define HMX_MEDIA_AUDIO 2u
#define HMX_MEDIA_TEXT 3u

#define HMX_FRAME_KEY 1u
#define HMX_FRAME_OTHER 2u

#define HMX_MEDIA_MAX_AUDIO 1
#define HMX_MEDIA_MAX_VIDEO 9
#define HMX_MEDIA_MAX_TEXT 2
#define HMX_CODEC_DATA_SIZE 512
#define HMX_SOFTWARE_SIZE 52
/* Largest video frame a reader hands out. */
#define HMX_VIDEO_MAX_FRAME 1048576u

typedef struct HMXReaderParam {
    const char *path;   /* the recording's file path (UTF-8) */
    const char *source; /* when set, opened instead of path */
    uint32_t size;      /* written by HMXReaderOpen when source is null */
} HMXReaderParam;

typedef struct HMXAudioStreamInfo {
    uint32_t codec;        /* AVI: WAVE format tag (1 PCM); MP4: sample entry code */
    uint32_t sampleRate;
    uint32_t channels;
    uint32_t bitsPerSample;
    uint32_t frameSamples; /* writers: samples per compressed frame; AVI reader: header sample size */
    uint32_t blockAlign;
    uint32_t bitRate;      /* bits per second */
    uint8_t codecData[HMX_CODEC_DATA_SIZE];
    uint32_t codecDataSize;
    uint32_t maxFrameSize; /* callers size their frame buffers with it */
    uint32_t duration;
    uint8_t present;       /* 1 when a reader described the stream */
    uint32_t frameCount;
} HMXAudioStreamInfo;

/* Spherical-video description of an MP4 track, laid out packed as the
 * writer and the reader exchange it. */
typedef struct __attribute__((packed)) HMXVideoProjection {
    uint8_t present;   /* a spherical description was read */
    uint32_t marker;   /* 1 */
    uint32_t circ1;    /* first "circ" value */
    uint32_t reserved; /* no reader writes it */
    uint32_t kind;     /* 1 when the "circ" projection type is 0; the writer knows 1 and 7 */
    uint32_t circ2;
    uint32_t circ3;
    float zero32;
    double zero64;
} HMXVideoProjection;

#ifdef __cplusplus
static_assert(sizeof(HMXVideoProjection) == 37, "projection group is packed");
#else
_Static_assert(sizeof(HMXVideoProjection) == 37, "projection group is packed");
#endif

typedef struct HMXVideoStreamInfo {
    uint32_t codec;          /* fourcc (HMX_MKTAG) */
    uint32_t width;
    uint32_t height;
    uint32_t frameRate;      /* x 1000 */
    uint32_t fixedFrameRate; /* writer input, x 1000 */
    uint32_t bitCount;       /* bits per pixel of the AVI format block */
    uint32_t bitRate;        /* bits per second */
    /* After reading, H.264 and H.265 parameter sets are in start-code form. */
    uint8_t codecData[HMX_CODEC_DATA_SIZE];
    uint32_t codecDataSize;
    uint32_t maxFrameSize;   /* at most HMX_VIDEO_MAX_FRAME */
    uint32_t duration;
    uint32_t frameCount;
    uint32_t profile;
    uint32_t level;
    uint32_t priority;       /* writer input: low 16 bits go to the AVI stream header */
    HMXVideoProjection projection;
} HMXVideoStreamInfo;

typedef struct HMXTextStreamInfo {
    uint32_t fourcc;         /* MP4: sample entry code; AVI readers leave 0 */
    uint32_t frameRate;      /* x 1000, writer input */
    uint32_t fixedFrameRate; /* x 1000, writer input */
    uint32_t bitRate;
    uint32_t maxFrameSize;   /* the viewer allocates each text frame with exactly this */
    uint32_t duration;
    uint32_t frameCount;     /* the viewer reads exactly this many text frames */
} HMXTextStreamInfo;

typedef struct HMXMediaInfo {
    uint32_t container;  /* HMX_CONTAINER_AVI or HMX_CONTAINER_MP4 */
    uint32_t duration;   /* the largest stream duration */
    uint32_t timescale;  /* the reader front sets 1000 */
    uint32_t audioCount; /* at most HMX_MEDIA_MAX_AUDIO */
    uint32_t videoCount; /* at most HMX_MEDIA_MAX_VIDEO: the viewer's channel count */
    uint32_t textCount;  /* at most HMX_MEDIA_MAX_TEXT; 0 means no telemetry */
    HMXAudioStreamInfo audio;
    HMXVideoStreamInfo video[HMX_MEDIA_MAX_VIDEO];
    HMXTextStreamInfo text[HMX_MEDIA_MAX_TEXT];
    const char *streamName; /* writer input: AVI "strn" of the first video stream */
    /* The camera's recording meta value and the file offset it sits at, so
     * that it can be rewritten in place. Writer input: bit 0 set keeps the
     * AVI writer from filling the file with JUNK at close. */
    uint32_t metaValue;
    uint32_t metaOffset;
    uint8_t *adasBuffer; /* reader: caller's buffer for the AVI ADAS block; writer: block to store */
    uint32_t adasSize;   /* capacity (reader) or size (writer) of adasBuffer */
    char software[HMX_SOFTWARE_SIZE]; /* writer input, NUL-terminated */
} HMXMediaInfo;

typedef struct HMXMediaFrame {
    uint8_t *buffer;       /* in: caller-owned payload buffer */
    uint32_t size;         /* out (writer: in): bytes in buffer */
    /* in: capacity; when the frame does not fit, the reader stores the size
     * it needs here and fails without touching buffer. */
    uint32_t bufferSize;
    uint64_t cts;          /* out (writer: in): time stamp, ms */
    uint32_t dur;          /* out: duration, ms */
    uint32_t index;        /* in: stream number within its media type, from 0 */
    uint32_t media;        /* in: HMX_MEDIA_VIDEO, _AUDIO or _TEXT */
    uint32_t keyFrame;     /* HMX_FRAME_KEY or HMX_FRAME_OTHER */
    uint32_t sampleNumber; /* out, MP4 only: 1-based chunk number of the frame */
} HMXMediaFrame;

HMX_EXTERN_C_END

#endif
