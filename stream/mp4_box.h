/* The MP4 box reader: box headers, bounded walks over a box's children and
 * the dispatch of each child through a table that names the parent it may
 * sit in. It knows nothing of tracks; the reader's files bring the tables
 * and the handlers. Boxes are read either from the file (through a stream
 * cursor) or from a box already loaded into memory (sample descriptions). */
#ifndef MP4_BOX_H
#define MP4_BOX_H

#include "hmx_stream_buf.h"
#include "hmx_types.h"

/* Box types as they stand in the file, read big-endian. */
#define MP4_FOURCC(a, b, c, d)                                                 \
    (((uint32_t)(uint8_t)(a) << 24) | ((uint32_t)(uint8_t)(b) << 16) |         \
     ((uint32_t)(uint8_t)(c) << 8) | (uint32_t)(uint8_t)(d))

/* The parent type of top-level boxes, and the wildcard of a rule that
 * accepts any parent. */
#define MP4_ROOT 0u
#define MP4_ANY 0xFFFFFFFFu

/* Walks stop descending below this depth: no real file nests deeper, and a
 * hostile one must not recurse without bound. */
#define MP4_MAX_DEPTH 12

/* A handler returns this to end the walk of its parent early. */
#define MP4_WALK_STOP 1

typedef struct MP4Source {
    HMXStreamBuf *stream; /* file source: the stream and an uncached cursor */
    uint32_t cursor;
    const uint8_t *data;  /* memory source: bytes standing for [base, base + size) */
    uint64_t base;
    uint64_t size;
    uint64_t fileSize;    /* file source: where every box must end */
} MP4Source;

typedef struct MP4Box {
    uint32_t type;
    uint32_t parent;  /* type of the enclosing box, MP4_ROOT at the top */
    uint64_t start;   /* offset of the size field */
    uint64_t payload; /* first byte after the header */
    uint64_t end;     /* one past the last byte */
    int depth;        /* 0 at the top */
} MP4Box;

typedef int32_t (*MP4BoxHandler)(void *ctx, MP4Source *src, const MP4Box *box);

typedef struct MP4BoxRule {
    uint32_t type;
    uint32_t parent; /* MP4_ROOT, a box type, or MP4_ANY */
    MP4BoxHandler handler;
} MP4BoxRule;

/* Tables end with a rule of type 0. */
#define MP4_RULES_END {0, 0, NULL}

void mp4_source_file(MP4Source *src, HMXStreamBuf *stream, uint32_t cursor, uint64_t fileSize);
void mp4_source_memory(MP4Source *src, const uint8_t *data, uint64_t base, uint64_t size);

/* Reads n bytes at an absolute offset: n, fewer at the end of the source,
 * or a negative code. */
int32_t mp4_source_read(MP4Source *src, uint64_t offset, void *dst, uint32_t n);

/* The header of the box at pos that must end by end. Size 0 means "to
 * end" for a top-level box and is refused inside a parent; size 1 takes
 * the 64-bit size that follows. Returns 1 with box filled, 0 when no
 * complete box starts at pos (the walk ends there), or a read error. */
int32_t mp4_box_header(MP4Source *src, uint64_t pos, uint64_t end, const MP4Box *parent,
                       MP4Box *box);

/* Dispatches every child of parent (NULL: the top level of src, from start
 * to end) through rules. A handler's negative result ends the walk with it;
 * MP4_WALK_STOP ends it with 0. Unknown children are skipped. */
int32_t mp4_box_walk(void *ctx, MP4Source *src, const MP4BoxRule *rules, const MP4Box *parent,
                     uint64_t start, uint64_t end);

/* mp4_box_walk over the children that follow skip bytes of box's payload. */
int32_t mp4_box_children(void *ctx, MP4Source *src, const MP4BoxRule *rules, const MP4Box *box,
                         uint32_t skip);

/* Copies up to n bytes of box's payload from offset into it into dst and
 * zero-fills the rest, so that fields of a short box read as 0. Returns the
 * bytes that the box really held, or a read error. */
int32_t mp4_box_read(MP4Source *src, const MP4Box *box, uint64_t offset, void *dst, uint32_t n);

/* The payload size of a box. */
static inline uint64_t mp4_box_size(const MP4Box *box) { return box->end - box->payload; }

/* Big-endian fields of a loaded buffer; the caller checks the bounds. */
static inline uint16_t mp4_be16(const uint8_t *p) { return (uint16_t)((p[0] << 8) | p[1]); }
static inline uint32_t mp4_be24(const uint8_t *p)
{
    return ((uint32_t)p[0] << 16) | ((uint32_t)p[1] << 8) | p[2];
}
static inline uint32_t mp4_be32(const uint8_t *p)
{
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
}
static inline uint64_t mp4_be64(const uint8_t *p)
{
    return ((uint64_t)mp4_be32(p) << 32) | mp4_be32(p + 4);
}

/* A bounded reader over loaded box bytes. Reading past the end gives 0 and
 * sets over, which stays set, so a run of fields is checked once. */
typedef struct MP4Bytes {
    const uint8_t *data;
    uint32_t size;
    uint32_t pos;
    int over;
} MP4Bytes;

static inline void mp4_bytes_init(MP4Bytes *b, const uint8_t *data, uint32_t size)
{
    b->data = data;
    b->size = size;
    b->pos = 0;
    b->over = 0;
}
static inline uint32_t mp4_bytes_left(const MP4Bytes *b) { return b->size - b->pos; }
static inline const uint8_t *mp4_bytes_take(MP4Bytes *b, uint32_t n)
{
    if (b->over || n > b->size - b->pos) {
        b->over = 1;
        b->pos = b->size;
        return NULL;
    }
    const uint8_t *p = b->data + b->pos;
    b->pos += n;
    return p;
}
static inline void mp4_bytes_skip(MP4Bytes *b, uint32_t n) { (void)mp4_bytes_take(b, n); }
static inline uint8_t mp4_bytes_u8(MP4Bytes *b)
{
    const uint8_t *p = mp4_bytes_take(b, 1);
    return p ? p[0] : 0;
}
static inline uint16_t mp4_bytes_u16(MP4Bytes *b)
{
    const uint8_t *p = mp4_bytes_take(b, 2);
    return p ? mp4_be16(p) : 0;
}
static inline uint32_t mp4_bytes_u24(MP4Bytes *b)
{
    const uint8_t *p = mp4_bytes_take(b, 3);
    return p ? mp4_be24(p) : 0;
}
static inline uint32_t mp4_bytes_u32(MP4Bytes *b)
{
    const uint8_t *p = mp4_bytes_take(b, 4);
    return p ? mp4_be32(p) : 0;
}
static inline uint64_t mp4_bytes_u64(MP4Bytes *b)
{
    const uint8_t *p = mp4_bytes_take(b, 8);
    return p ? mp4_be64(p) : 0;
}

/* The box type as text, for trace lines. */
const char *mp4_type_text(uint32_t type, char out[5]);

#endif
