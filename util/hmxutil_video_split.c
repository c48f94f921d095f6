/* Frame splitters over H.264 and H.265 elementary-stream files: one byte at
 * a time into the caller's buffer, a frame ending where the next one's
 * start code begins. */
#define HMX_TRACE_MODULE "utilvideosplit"

#include "hmx_core.h"
#include "hmxutil_video.h"

#define H264_PPS 8
#define H265_PPS 34

static int is_slice(int hevc, uint32_t type)
{
    if (hevc) /* every VCL type, so that B-frames (TRAIL_N, RASL) open frames too */
        return type <= 9 || (type >= 16 && type <= 21);
    return type == 1 || type == 5;
}

typedef struct Splitter {
    HMXFile *file;
    uint8_t *buffer;
    uint32_t size;
    uint32_t count;
    uint32_t recent; /* the last four bytes read */
} Splitter;

/* Reads one byte into the buffer: 1, 0 at the end of the file, -1 when the
 * buffer is full. */
static int take_byte(Splitter *s, uint8_t *byte)
{
    if (s->count + 1 >= s->size)
        return -1;
    int c = HMX_FileReadChar(s->file);
    if (c < 0)
        return 0;
    *byte = (uint8_t)c;
    s->buffer[s->count++] = *byte;
    s->recent = s->recent << 8 | *byte;
    return 1;
}

static uint32_t read_one_frame(HMXFile *file, uint8_t *buffer, uint32_t size, int hevc)
{
    if (!file || !buffer)
        return 0;
    /* The parameter sets come back as their own unit only at the start of
     * a stream; this is kept per call, not per process, so that every file
     * is split the same way. */
    int first = HMX_FileTell(file) == 0;
    Splitter s = {file, buffer, size, 0, 0xFFFFFFFFu};
    int open = 0, parameterUnit = 0;
    for (;;) {
        uint32_t before = s.recent;
        uint8_t header;
        int r = take_byte(&s, &header);
        if (r <= 0)
            return r < 0 ? 0 : s.count;
        if ((before & 0xFFFFFFu) != 0x000001u)
            continue;
        uint32_t back = ((before >> 24) == 0 ? 4u : 3u) + 1u; /* start code and header */
        uint32_t type = hevc ? (header >> 1) & 0x3Fu : header & 0x1Fu;
        if (!open) {
            if (is_slice(hevc, type)) {
                open = 1;
            } else if (first && type == (hevc ? H265_PPS : H264_PPS)) {
                open = 1;
                parameterUnit = 1;
            }
            continue;
        }
        int end = hevc || (type >= 6 && type <= 9);
        if (!end && is_slice(hevc, type)) {
            if (parameterUnit) {
                end = 1;
            } else {
                /* A new picture begins with first_mb_in_slice 0: its ue(v)
                 * code is the single bit 1. */
                uint8_t next;
                r = take_byte(&s, &next);
                if (r <= 0)
                    return r < 0 ? 0 : s.count;
                back++;
                end = (next & 0x80) != 0;
            }
        }
        if (end) {
            if (HMX_FileSeek(file, -(int64_t)back, HMX_SEEK_CUR) != 0) {
                HMX_TRACE_E("seek back failed\n");
                return 0;
            }
            return s.count - back;
        }
    }
}

uint32_t UtilVideo_H264_ReadOneFrame(HMXFile *file, uint8_t *buffer, uint32_t size)
{
    return read_one_frame(file, buffer, size, 0);
}

uint32_t UtilVideo_H265_ReadOneFrame(HMXFile *file, uint8_t *buffer, uint32_t size)
{
    return read_one_frame(file, buffer, size, 1);
}
