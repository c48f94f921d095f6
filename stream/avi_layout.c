/* AVI chunk and record parsing, and the block reader the AVI reader walks
 * files with. Nothing here knows about streams of a recording. */
#define HMX_TRACE_MODULE "HMXAVIR"

#include <string.h>

#include "avi_layout.h"
#include "hmx_core.h"

/* A run of zeros this long is unwritten space, not a damaged header. */
#define SCAN_ZERO_RUN 2048u

/* Puts the low byte first: the bytes 0x34 0x12 give 0x1234. */
uint16_t avi_le16(const uint8_t *p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}

/* Builds the value byte by byte, so p needs no alignment and the host's byte order does not
   matter. */
uint32_t avi_le32(const uint8_t *p)
{
    /* The casts come before the shifts because a plain byte is promoted to signed int, where a top
       byte of 0x80 or more shifted by 24 would not fit. */
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) |
           ((uint32_t)p[3] << 24);
}

/* The low half is stored first, then the high half. */
static uint64_t avi_le64(const uint8_t *p)
{
    return (uint64_t)avi_le32(p) | ((uint64_t)avi_le32(p + 4) << 32);
}

/* Reads the first 48 bytes of p, which is AVI_STRH_MIN, so a header without the frame rectangle at
   its end can still be parsed. */
void avi_parse_strh(const uint8_t *p, AVIStreamHeader *h)
{
    h->type = avi_le32(p);
    h->handler = avi_le32(p + 4);
    h->flags = avi_le32(p + 8);
    /* Priority and language are 16 bits each and share one 32-bit slot, so the next field starts
       at 16. */
    h->priority = avi_le16(p + 12);
    h->language = avi_le16(p + 14);
    h->initialFrames = avi_le32(p + 16);
    h->scale = avi_le32(p + 20);
    h->rate = avi_le32(p + 24);
    h->start = avi_le32(p + 28);
    h->length = avi_le32(p + 32);
    h->suggestedBufferSize = avi_le32(p + 36);
    h->quality = avi_le32(p + 40);
    h->sampleSize = avi_le32(p + 44);
}

void avi_parse_idx1_entry(const uint8_t *p, AVIIdx1Entry *e)
{
    e->id = avi_le32(p);
    e->flags = avi_le32(p + 4);
    e->offset = avi_le32(p + 8);
    e->size = avi_le32(p + 12);
}

/* Needs AVI_INDEX_HEADER (24) bytes at p. Every field is filled whatever the index type, so the
   caller decides which of them mean something. */
void avi_parse_index_header(const uint8_t *p, AVIIndexHeader *h)
{
    h->longsPerEntry = avi_le16(p);
    h->subType = p[2];
    h->type = p[3];
    h->entriesInUse = avi_le32(p + 4);
    h->chunkId = avi_le32(p + 8);
    h->baseOffset = avi_le64(p + 12);
    h->reserved = avi_le32(p + 20);
}

void avi_parse_super_entry(const uint8_t *p, AVISuperEntry *e)
{
    e->offset = avi_le64(p);
    e->size = avi_le32(p + 8);
    e->duration = avi_le32(p + 12);
}

static int is_digit(uint8_t c)
{
    return c >= '0' && c <= '9';
}

static int is_alnum(uint8_t c)
{
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/* The first character of an identifier is its lowest byte. "01wb" gives number 1 and type
   AVI_TYPE_WB. The last two characters only have to be something other than digits, so callers
   that want a known type must check it themselves. */
int avi_stream_chunk(uint32_t id, uint32_t *number, uint32_t *type)
{
    uint8_t c[4] = {(uint8_t)id, (uint8_t)(id >> 8), (uint8_t)(id >> 16), (uint8_t)(id >> 24)};
    if (!is_digit(c[0]) || !is_digit(c[1]) || is_digit(c[2]) || is_digit(c[3]))
        return 0;
    /* Either result may be left out; ends_search passes NULL for both. */
    if (number)
        *number = (uint32_t)(c[0] - '0') * 10 + (uint32_t)(c[1] - '0');
    if (type)
        *type = id >> 16;
    return 1;
}

/* The lower half of the identifier holds its first two characters, so the stream digits after "ix"
   are not looked at. */
int avi_is_ix_chunk(uint32_t id)
{
    return (id & 0xFFFFu) == AVI_TYPE('i', 'x');
}

/* Nothing is read here. base, len and off start at 0, so the scan stands at file offset 0 with an
   empty block and the first read fills it. The stream and the cursor are borrowed: avi_scan_close
   frees the buffer and leaves both to the caller. */
int32_t avi_scan_open(AVIScan *scan, HMXStreamBuf *stream, uint32_t cursor, uint32_t cap,
                      uint32_t end)
{
    memset(scan, 0, sizeof(*scan));
    scan->buf = HMX_MALLOC_RAW(cap);
    if (!scan->buf) {
        HMX_TRACE_E("scan buffer alloc failed size(%u)\n", cap);
        return HMX_ERR_NOMEM;
    }
    scan->stream = stream;
    scan->cursor = cursor;
    scan->cap = cap;
    scan->end = end;
    return 0;
}

void avi_scan_close(AVIScan *scan)
{
    if (!scan)
        return;
    HMX_FREE(scan->buf);
    scan->buf = NULL;
}

/* The logical position, which differs from the stream cursor's own: after a refill that cursor
   stands at the end of the block. */
uint32_t avi_scan_pos(const AVIScan *scan)
{
    return scan->base + scan->off;
}

/* The subtraction is unsigned and relies on the position not passing end, which seek, skip and
   read check before they move. */
uint32_t avi_scan_left(const AVIScan *scan)
{
    return scan->end - avi_scan_pos(scan);
}

/* Reads count bytes at pos straight into dst. */
static int32_t read_at(AVIScan *scan, uint32_t pos, void *dst, uint32_t count)
{
    /* Each read seeks first, so nothing depends on where an earlier block or another user left the
       cursor. */
    int32_t r = HMXStreamBuf_Seek(scan->stream, scan->cursor, pos);
    if (r < 0)
        return r;
    r = HMXStreamBuf_ReadBuffer(scan->stream, scan->cursor, dst, count);
    if (r < 0)
        return r;
    /* A partial read counts as an error, so callers can treat 0 as "all count bytes are in dst". */
    if ((uint32_t)r != count) {
        HMX_TRACE_E("short read pos(%u) want(%u) got(%d)\n", pos, count, r);
        return HMX_ERR_READ;
    }
    return 0;
}

/* Starts a new block at the current position. */
static int32_t refill(AVIScan *scan)
{
    /* Must be taken before base and off change, since the position is computed from them. */
    uint32_t pos = avi_scan_pos(scan);
    uint32_t left = scan->end - pos;
    if (left == 0)
        return HMX_ERR_EOD;
    uint32_t n = left < scan->cap ? left : scan->cap;
    scan->base = pos;
    /* The block is marked empty before the read, so a failed read leaves the scan at pos with no
       stale bytes to hand out. */
    scan->len = 0;
    scan->off = 0;
    int32_t r = read_at(scan, pos, scan->buf, n);
    if (r < 0)
        return r;
    scan->len = n;
    return 0;
}

static inline int32_t next_byte(AVIScan *scan, uint8_t *b)
{
    if (scan->off >= scan->len) {
        int32_t r = refill(scan);
        if (r < 0)
            return r;
    }
    *b = scan->buf[scan->off++];
    return 0;
}

/* Does no file access. A target inside the block only moves off; another one empties the block,
   and the next read fetches from there. */
int32_t avi_scan_seek(AVIScan *scan, uint32_t pos)
{
    if (pos > scan->end) {
        HMX_TRACE_E("Out of File size!!! cur(%u) pos(%u)\n", avi_scan_pos(scan), pos);
        return HMX_ERR_SEEK;
    }
    /* The end of the block counts as inside: with base 1000 and len 500, position 1500 keeps the
       block with off 500, and the next read refills. */
    if (pos >= scan->base && pos - scan->base <= scan->len) {
        scan->off = pos - scan->base;
    } else {
        scan->base = pos;
        scan->len = 0;
        scan->off = 0;
    }
    return 0;
}

int32_t avi_scan_skip(AVIScan *scan, uint64_t count)
{
    /* Added in 64 bits, so a large count cannot wrap round to a position inside the file. */
    uint64_t target = (uint64_t)avi_scan_pos(scan) + count;
    if (target > scan->end) {
        HMX_TRACE_E("Out of File size!!! cur(%u) skip(%llu)\n", avi_scan_pos(scan),
                    (unsigned long long)count);
        return HMX_ERR_SEEK;
    }
    return avi_scan_seek(scan, (uint32_t)target);
}

/* Serves the request from the block, from the block plus a new one, or from the block plus a
   direct read. With cap 1000 and 100 bytes buffered, a read of 500 refills, as 400 is below cap /
   2, while a read of 700 fetches its last 600 bytes straight into dst. */
int32_t avi_scan_read(AVIScan *scan, void *dst, uint32_t count)
{
    if (count > avi_scan_left(scan))
        return HMX_ERR_READ;
    uint32_t have = scan->len - scan->off;
    if (count <= have) {
        memcpy(dst, scan->buf + scan->off, count);
        scan->off += count;
        return 0;
    }
    /* Small reads go through a new block, large ones straight to dst. */
    if (count - have < scan->cap / 2) {
        memcpy(dst, scan->buf + scan->off, have);
        /* Consuming the buffered part moves the position to the end of the old block, which is
           where refill starts the new one. */
        scan->off += have;
        int32_t r = refill(scan);
        if (r < 0)
            return r;
        memcpy((uint8_t *)dst + have, scan->buf, count - have);
        scan->off = count - have;
        return 0;
    }
    memcpy(dst, scan->buf + scan->off, have);
    /* off has not been advanced here, so have is added to reach the first byte not yet buffered. */
    uint32_t pos = avi_scan_pos(scan) + have;
    int32_t r = read_at(scan, pos, (uint8_t *)dst + have, count - have);
    /* A failed direct read leaves the position where it was before the call; a good one moves it
       past the bytes read. Either way the block is dropped. */
    scan->base = r < 0 ? avi_scan_pos(scan) : pos + (count - have);
    scan->len = 0;
    scan->off = 0;
    return r;
}

int32_t avi_scan_u32(AVIScan *scan, uint32_t *value)
{
    uint8_t b[4];
    int32_t r = avi_scan_read(scan, b, 4);
    if (r < 0)
        return r;
    *value = avi_le32(b);
    return 0;
}

/* The identifiers at which the byte search stops. "RIFF" and "LIST" are handled apart because the
   search goes into them. */
static int ends_search(uint32_t id)
{
    return avi_stream_chunk(id, NULL, NULL) || id == AVI_JUNK || id == AVI_IDX1 ||
           avi_is_ix_chunk(id);
}

/* Reads the size after an identifier that starts at idPos. */
static int32_t read_tag_size(AVIScan *scan, uint32_t idPos, uint32_t *size)
{
    if (avi_scan_left(scan) < 4) {
        /* Going back to the identifier lets a later call find the same chunk again, once more of
           it may have been written. */
        avi_scan_seek(scan, idPos);
        return HMX_ERR_FAIL;
    }
    int32_t r = avi_scan_u32(scan, size);
    if (r < 0)
        return r;
    if (*size > avi_scan_left(scan)) {
        /* a chunk not yet completely written */
        avi_scan_seek(scan, idPos);
        return HMX_ERR_FAIL;
    }
    return 0;
}

int32_t AVIReaderGetTag(AVIScan *scan, uint32_t *id, uint32_t *size)
{
    uint8_t word[4];
    uint32_t have = 0;
    uint32_t zeros = 0;
    *id = 0;
    *size = 0;
    for (;;) {
        uint8_t c;
        int32_t r = next_byte(scan, &c);
        if (r < 0)
            return r;
        if (!is_alnum(c)) {
            have = 0;
            zeros = c == 0 ? zeros + 1 : 0;
            /* The count starts again at any nonzero byte, so only an unbroken run of zeros ends
               the search. */
            if (zeros > SCAN_ZERO_RUN)
                return HMX_ERR_FAIL;
            continue;
        }
        zeros = 0;
        word[have++] = c;
        if (have < 4)
            continue;
        uint32_t tag = avi_le32(word);
        if (ends_search(tag)) {
            *id = tag;
            /* The four characters have just been consumed, so the identifier starts 4 bytes before
               the position. */
            return read_tag_size(scan, avi_scan_pos(scan) - 4, size);
        }
        if (tag == AVI_RIFF || tag == AVI_LIST) {
            /* enter: step over the size and the form or list type */
            if (avi_scan_left(scan) < 8)
                return HMX_ERR_FAIL;
            /* Cannot run past the end, as at least 8 bytes were found to be left. The word starts
               empty after it, so size and type bytes are not taken for letters. */
            avi_scan_skip(scan, 8);
            have = 0;
            continue;
        }
        /* Dropping just the oldest character finds identifiers at any alignment: in "x00dc" the
           word "x00d" does not match, slides to "00d", and the next byte completes "00dc". */
        memmove(word, word + 1, 3);
        have = 3;
    }
}
