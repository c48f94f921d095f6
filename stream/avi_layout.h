/* The AVI (RIFF) layout as the reader meets it: chunk identifiers, the
 * stream header, the three index forms, and a block reader over a stream
 * cursor that walks chunk headers. Only bytes to fields here; what the
 * fields mean for a recording is the reader's business (avi_reader.c). */
#ifndef AVI_LAYOUT_H
#define AVI_LAYOUT_H

#include "hmx_media.h"
#include "hmx_stream_buf.h"

#define AVI_TAG(s) HMX_MKTAG((s)[0], (s)[1], (s)[2], (s)[3])

#define AVI_RIFF HMX_MKTAG('R', 'I', 'F', 'F')
#define AVI_LIST HMX_MKTAG('L', 'I', 'S', 'T')
#define AVI_FORM_AVI HMX_MKTAG('A', 'V', 'I', ' ')
#define AVI_FORM_AVIX HMX_MKTAG('A', 'V', 'I', 'X')
#define AVI_FORM_MENU HMX_MKTAG('M', 'E', 'N', 'U')
#define AVI_HDRL HMX_MKTAG('h', 'd', 'r', 'l')
#define AVI_STRL HMX_MKTAG('s', 't', 'r', 'l')
#define AVI_MOVI HMX_MKTAG('m', 'o', 'v', 'i')
#define AVI_ODML HMX_MKTAG('o', 'd', 'm', 'l')
#define AVI_DMNU HMX_MKTAG('D', 'M', 'N', 'U')
#define AVI_AVIH HMX_MKTAG('a', 'v', 'i', 'h')
#define AVI_STRH HMX_MKTAG('s', 't', 'r', 'h')
#define AVI_STRF HMX_MKTAG('s', 't', 'r', 'f')
#define AVI_INDX HMX_MKTAG('i', 'n', 'd', 'x')
#define AVI_IDX1 HMX_MKTAG('i', 'd', 'x', '1')
#define AVI_JUNK HMX_MKTAG('J', 'U', 'N', 'K')
#define AVI_MENU HMX_MKTAG('M', 'E', 'N', 'U')
#define AVI_VIDS HMX_MKTAG('v', 'i', 'd', 's')
#define AVI_AUDS HMX_MKTAG('a', 'u', 'd', 's')
#define AVI_TXTS HMX_MKTAG('t', 'x', 't', 's')
#define AVI_DXSB HMX_MKTAG('D', 'X', 'S', 'B')
#define AVI_ADAS HMX_MKTAG('A', 'D', 'A', 'S')

/* Two-letter chunk types, as the upper half of a chunk identifier. */
#define AVI_TYPE(a, b) ((uint32_t)(uint8_t)(a) | ((uint32_t)(uint8_t)(b) << 8))
#define AVI_TYPE_DC AVI_TYPE('d', 'c')
#define AVI_TYPE_DB AVI_TYPE('d', 'b')
#define AVI_TYPE_WB AVI_TYPE('w', 'b')
#define AVI_TYPE_TX AVI_TYPE('t', 'x')
#define AVI_TYPE_SB AVI_TYPE('s', 'b')

#define AVI_CHUNK_HEADER 8u
#define AVI_STRH_SIZE 56u
/* The stream header fields the reader takes end with the sample size. */
#define AVI_STRH_MIN 48u
#define AVI_IDX1_ENTRY 16u
#define AVI_INDEX_HEADER 24u
#define AVI_SUPER_ENTRY 16u
#define AVI_STD_ENTRY 8u
#define AVI_IDX1_KEY 0x10u

/* Index types and the non-key bit of a standard index entry's size. */
#define AVI_INDEX_OF_INDEXES 0x00u
#define AVI_INDEX_OF_CHUNKS 0x01u
#define AVI_INDEX_IS_DATA 0x80u
#define AVI_STD_NOT_KEY 0x80000000u

typedef struct AVIStreamHeader {
    uint32_t type;
    uint32_t handler;
    uint32_t flags;
    uint16_t priority;
    uint16_t language; /* the first video stream's carries the meta value */
    uint32_t initialFrames;
    uint32_t scale;
    uint32_t rate;
    uint32_t start;
    uint32_t length;
    uint32_t suggestedBufferSize;
    uint32_t quality;
    uint32_t sampleSize;
} AVIStreamHeader;

typedef struct AVIIdx1Entry {
    uint32_t id;
    uint32_t flags;
    uint32_t offset;
    uint32_t size;
} AVIIdx1Entry;

/* The 24-byte head of "indx" and of a standard index chunk; baseOffset and
 * reserved belong to the standard form only. */
typedef struct AVIIndexHeader {
    uint16_t longsPerEntry;
    uint8_t subType;
    uint8_t type;
    uint32_t entriesInUse;
    uint32_t chunkId;
    uint64_t baseOffset;
    uint32_t reserved;
} AVIIndexHeader;

typedef struct AVISuperEntry {
    uint64_t offset; /* of the standard index chunk's header */
    uint32_t size;
    uint32_t duration;
} AVISuperEntry;

/* Byte fields to records; the caller has checked that the bytes exist. */
void avi_parse_strh(const uint8_t *p, AVIStreamHeader *h);
void avi_parse_idx1_entry(const uint8_t *p, AVIIdx1Entry *e);
void avi_parse_index_header(const uint8_t *p, AVIIndexHeader *h);
void avi_parse_super_entry(const uint8_t *p, AVISuperEntry *e);
uint32_t avi_le32(const uint8_t *p);
uint16_t avi_le16(const uint8_t *p);

/* A stream chunk identifier is two decimal digits and a two-letter type:
 * returns 1 with the number and type, else 0. */
int avi_stream_chunk(uint32_t id, uint32_t *number, uint32_t *type);
/* Identifiers that begin with "ix" (OpenDML standard index chunks). */
int avi_is_ix_chunk(uint32_t id);

/* Reads blocks of the file through one cursor and hands out bytes from
 * them, so that walking chunk headers costs one file read per block, not
 * one per header. Payloads larger than what is buffered are read directly
 * into the caller's memory. The end is the file's size at open. */
typedef struct AVIScan {
    HMXStreamBuf *stream;
    uint32_t cursor;
    uint8_t *buf;
    uint32_t cap;
    uint32_t base; /* file offset of buf[0] */
    uint32_t len;  /* valid bytes in buf */
    uint32_t off;  /* next byte in buf */
    uint32_t end;
} AVIScan;

int32_t avi_scan_open(AVIScan *scan, HMXStreamBuf *stream, uint32_t cursor, uint32_t cap,
                      uint32_t end);
void avi_scan_close(AVIScan *scan);
uint32_t avi_scan_pos(const AVIScan *scan);
uint32_t avi_scan_left(const AVIScan *scan);
/* Positions beyond the end fail with HMX_ERR_SEEK and leave the scan as it was. */
int32_t avi_scan_seek(AVIScan *scan, uint32_t pos);
int32_t avi_scan_skip(AVIScan *scan, uint64_t count);
/* Exactly count bytes, or HMX_ERR_READ (nothing left) / the stream's code. */
int32_t avi_scan_read(AVIScan *scan, void *dst, uint32_t count);
int32_t avi_scan_u32(AVIScan *scan, uint32_t *value);

/* The next chunk header from the scan position in the byte-level search of
 * a file without usable index: letters and digits are collected, "RIFF" and
 * "LIST" are entered, other words slide by one character, until a stream
 * chunk, "JUNK", "idx1" or an "ix" chunk is found. 0 with the scan at its
 * payload; HMX_ERR_EOD with nothing left; HMX_ERR_FAIL for a run of more
 * than 2048 zero bytes or for a chunk that reaches past the end (the scan
 * then stands before its identifier); HMX_ERR_READ or HMX_ERR_SEEK when the
 * file cannot be read. */
int32_t AVIReaderGetTag(AVIScan *scan, uint32_t *id, uint32_t *size);

#endif
