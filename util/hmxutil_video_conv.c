/* Conversions of H.264/H.265 parameter sets and frames between the
 * length-prefixed form of MP4 files and start-code form. Each converter
 * measures and checks the whole input before it writes anything, so a
 * malformed record is refused with the caller's buffer unchanged. */
#define HMX_TRACE_MODULE "utilvideoconv"

#include <string.h>

#include "hmx_core.h"
#include "hmxutil_video.h"
#include "hmxutil_video_priv.h"

/* The 4-byte form is the one written because it is as long as a 32-bit length, which lets the
   frame functions swap the two in place. Parsing through find_start_code accepts the 3-byte form
   too. */
static const uint8_t kStartCode[4] = {0, 0, 0, 1};

#define AVCC_HEADER_SIZE 6  /* up to and including the SPS count byte */
#define HVCC_HEADER_SIZE 23 /* up to and including numOfArrays */
/* Limits of the avcC count fields: five bits for the SPS units, a whole byte for the PPS units. */
#define MAX_AVC_SPS 31
#define MAX_AVC_PPS 255

static uint32_t be16(const uint8_t *p)
{
    return (uint32_t)p[0] << 8 | p[1];
}

static uint32_t be32(const uint8_t *p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

static void put_be16(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)(v >> 8);
    p[1] = (uint8_t)v;
}

static void put_be32(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)(v >> 24);
    p[1] = (uint8_t)(v >> 16);
    p[2] = (uint8_t)(v >> 8);
    p[3] = (uint8_t)v;
}

/* Tells converted data from a record: avcC and hvcC begin with version byte 1, so they cannot
   match. A 3-byte start code does not match either. */
static int starts_with_start_code(const uint8_t *data, uint32_t length)
{
    return length >= 4 && memcmp(data, kStartCode, 4) == 0;
}

/* Finds the next 00 00 01 at or after from; a zero byte before it (not
 * before from) makes it a 4-byte start code. Returns length when none. */
static uint32_t find_start_code(const uint8_t *data, uint32_t length, uint32_t from,
                                uint32_t *codeLength)
{
    /* For 00 00 00 01 searched from 0, the match is at i = 1 and the zero before it moves the
       result to 0 with a code length of 4. */
    for (uint32_t i = from; i + 3 <= length; i++) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            if (i > from && data[i - 1] == 0) {
                *codeLength = 4;
                return i - 1;
            }
            *codeLength = 3;
            return i;
        }
    }
    *codeLength = 0;
    return length;
}

/* Steps through the units: begin with *pos at 0 and keep passing the same variable, which is left
   on the next start code. unit points into data; nothing is copied. A return of 0 means either the
   end or malformed input, and only *bad, cleared by the caller beforehand, tells them apart. Empty
   data ends at once without setting *bad. */
int hmxutil_next_unit(const uint8_t *data, uint32_t length, uint32_t *pos, HMXUnit *unit,
                      int *bad)
{
    uint32_t codeLength;
    if (!data || *pos >= length)
        return 0;
    uint32_t at = find_start_code(data, length, *pos, &codeLength);
    /* Position 0 identifies the first call, since every later position lies behind at least one
       start code. */
    if (*pos == 0) {
        /* Only zero bytes may come before the first start code. */
        for (uint32_t i = 0; i < at && i < length; i++) {
            if (data[i] != 0 || at >= length) {
                *bad = 1;
                return 0;
            }
        }
        if (at >= length) {
            *bad = 1;
            return 0;
        }
    }
    if (at >= length)
        return 0;
    uint32_t begin = at + codeLength;
    uint32_t end = find_start_code(data, length, begin, &codeLength);
    *pos = end;
    /* A NAL unit does not end in a zero byte, so zeros before the next start code are padding. The
       unit may come out empty, as when two start codes touch, so callers must test its length. */
    uint32_t trimmed = end;
    while (trimmed > begin && data[trimmed - 1] == 0)
        trimmed--;
    unit->data = data + begin;
    unit->length = trimmed - begin;
    return 1;
}

/* The copy lets the in-place removal run on const input. The caller owns the result and releases
   it with HMX_FREE; *rbspLength is set only on success. */
uint8_t *hmxutil_rbsp_copy(const uint8_t *data, uint32_t length, uint32_t *rbspLength)
{
    /* Compared in 64 bits, so that length + 8 cannot wrap into a small allocation. */
    if ((uint64_t)length + 8 > UINT32_MAX)
        return NULL;
    uint8_t *copy = HMX_MALLOC(length + 8);
    if (!copy)
        return NULL;
    memcpy(copy, data, length);
    *rbspLength = length;
    HMXUtil_H26xRemoveEPB(copy, rbspLength);
    return copy;
}

/* Compacts in place: out never passes i, so no unread byte is overwritten. 00 00 03 01 becomes 00
   00 01 and *length drops from 4 to 3. */
void HMXUtil_H26xRemoveEPB(uint8_t *nal, uint32_t *length)
{
    if (!nal || !length)
        return;
    uint32_t zeros = 0, out = 0;
    for (uint32_t i = 0; i < *length; i++) {
        uint8_t b = nal[i];
        if (zeros >= 2 && b == 3) {
            zeros = 0; /* the 0x03 itself does not count as a zero */
            continue;
        }
        nal[out++] = b;
        zeros = b == 0 ? zeros + 1 : 0;
    }
    *length = out;
}

/* One unit after its 16-bit length at *pos: checked against the record's
 * end; empty units are malformed. Writes it in start-code form when out is
 * set, and counts its output bytes. */
static int32_t take_unit16(const uint8_t *data, uint32_t length, uint32_t *pos, uint8_t *out,
                           uint64_t *outLength)
{
    if ((uint64_t)*pos + 2 > length) {
        HMX_TRACE_E("unit length past the end at %u of %u\n", *pos, length);
        return HMX_ERR_FORMAT;
    }
    /* The end is computed in 64 bits. Neither position moves unless the unit is accepted. */
    uint32_t n = be16(data + *pos);
    if (n == 0 || (uint64_t)*pos + 2 + n > length) {
        HMX_TRACE_E("bad unit length %u at %u of %u\n", n, *pos, length);
        return HMX_ERR_FORMAT;
    }
    /* There is no capacity test here: a walk with out set relies on an earlier measuring walk with
       out NULL. */
    if (out) {
        memcpy(out + *outLength, kStartCode, 4);
        memcpy(out + *outLength + 4, data + *pos + 2, n);
    }
    *outLength += 4 + (uint64_t)n;
    *pos += 2 + n;
    return 0;
}

/* avcC arrays: the SPS units, the PPS count byte, the PPS units. What
 * follows (the extension of the high profiles) is not a parameter set. */
static int32_t walk_avcc(const uint8_t *data, uint32_t length, uint8_t *out, uint64_t *outLength)
{
    uint32_t pos = AVCC_HEADER_SIZE;
    *outLength = 0;
    /* The shortest record is the six header bytes and the PPS count byte. */
    if (length < AVCC_HEADER_SIZE + 1)
        return HMX_ERR_FORMAT;
    /* The upper three bits are reserved, so 0xE1 means one SPS. */
    uint32_t count = data[5] & 0x1F;
    for (uint32_t i = 0; i < count; i++) {
        int32_t r = take_unit16(data, length, &pos, out, outLength);
        if (r < 0)
            return r;
    }
    /* The SPS units may end exactly at the record's end, which leaves no count byte to read. */
    if (pos >= length) {
        HMX_TRACE_E("no PPS count\n");
        return HMX_ERR_FORMAT;
    }
    count = data[pos++];
    for (uint32_t i = 0; i < count; i++) {
        int32_t r = take_unit16(data, length, &pos, out, outLength);
        if (r < 0)
            return r;
    }
    return 0;
}

/* hvcC arrays from the numOfArrays byte at pos: every unit of every array,
 * whatever the arrays' order. */
static int32_t walk_hvcc_arrays(const uint8_t *data, uint32_t length, uint32_t pos, uint8_t *out,
                                uint64_t *outLength)
{
    *outLength = 0;
    if (pos >= length)
        return HMX_ERR_FORMAT;
    uint32_t arrays = data[pos++];
    for (uint32_t a = 0; a < arrays; a++) {
        if ((uint64_t)pos + 3 > length) {
            HMX_TRACE_E("array %u past the end\n", a);
            return HMX_ERR_FORMAT;
        }
        /* The array's type byte at pos is stepped over, since start-code form needs only the units
           themselves. */
        uint32_t units = be16(data + pos + 1);
        pos += 3;
        for (uint32_t u = 0; u < units; u++) {
            int32_t r = take_unit16(data, length, &pos, out, outLength);
            if (r < 0)
                return r;
        }
    }
    return 0;
}

/* A walk with out NULL only measures; with out set it writes. Both must count the same bytes,
   because convert_in_place checks the capacity from the first and writes with the second. */
typedef int32_t (*RecordWalk)(const uint8_t *data, uint32_t length, uint32_t pos, uint8_t *out,
                              uint64_t *outLength);

/* Fits walk_avcc to RecordWalk. The avcC arrays begin at a fixed offset, so pos is not needed. */
static int32_t avcc_walk(const uint8_t *data, uint32_t length, uint32_t pos, uint8_t *out,
                         uint64_t *outLength)
{
    (void)pos;
    return walk_avcc(data, length, out, outLength);
}

/* Measures with walk, then rewrites data in place from a copy. */
static int32_t convert_in_place(uint8_t *data, uint32_t *length, uint32_t capacity,
                                RecordWalk walk, uint32_t pos)
{
    uint64_t needed;
    int32_t r = walk(data, *length, pos, NULL, &needed);
    if (r < 0)
        return r;
    /* Each unit grows by two bytes while the header is dropped, so the result can be longer or
       shorter. An avcC with units of 10 and 4 bytes takes 25 bytes and becomes 14 + 8 = 22. */
    if (needed > capacity) {
        HMX_TRACE_E("start-code form needs %llu of %u bytes\n", (unsigned long long)needed,
                    capacity);
        return HMX_ERR_BUFSIZE;
    }
    /* The units must be read from a copy because the output overlaps them: the first avcC unit
       lies at byte 8 and is written to byte 4. */
    uint8_t *copy = HMX_MALLOC_RAW(*length ? *length : 1);
    if (!copy)
        return HMX_ERR_NOMEM;
    memcpy(copy, data, *length);
    r = walk(copy, *length, pos, data, &needed);
    HMX_FREE(copy);
    if (r == 0)
        *length = (uint32_t)needed;
    return r;
}

/* *length holds the record size on entry and the converted size on success; capacity is the full
   size of the buffer at data. Data already in start-code form is accepted unchanged, so a repeated
   call does nothing. */
int32_t HMXUtil_ConvH264InfoToStartCode(uint8_t *data, uint32_t *length, uint32_t capacity)
{
    if (!data || !length)
        return HMX_ERR_FORMAT;
    if (starts_with_start_code(data, *length))
        return 0;
    return convert_in_place(data, length, capacity, avcc_walk, 0);
}

int32_t HMXUtil_ConvHEVCInfoToStartCode(uint8_t *data, uint32_t *length, uint32_t capacity)
{
    if (!data || !length)
        return HMX_ERR_FORMAT;
    if (starts_with_start_code(data, *length))
        return 0;
    if (*length < HVCC_HEADER_SIZE) {
        HMX_TRACE_E("hvcC of %u bytes\n", *length);
        return HMX_ERR_FORMAT;
    }
    /* The walk begins at the numOfArrays byte, index 22; the header fields before it have no place
       in start-code form. */
    return convert_in_place(data, length, capacity, walk_hvcc_arrays, HVCC_HEADER_SIZE - 1);
}

/* Here data begins with the numOfArrays byte itself, without the 22 header bytes before it, so the
   walk starts at 0. */
int32_t HMXUtil_ConvH265InfoToStartCode(uint8_t *data, uint32_t *length, uint32_t capacity)
{
    if (!data || !length)
        return HMX_ERR_FORMAT;
    return convert_in_place(data, length, capacity, walk_hvcc_arrays, 0);
}

/* Units of the given H.264 type, each after a 16-bit length; counts them
 * and their bytes. */
static int32_t put_avc_units(const uint8_t *data, uint32_t length, uint32_t type, uint8_t *out,
                             uint64_t *pos, uint32_t *count)
{
    HMXUnit unit;
    uint32_t at = 0;
    int bad = 0;
    *count = 0;
    /* *pos is advanced, not reset, so that successive calls append to one record. With out NULL
       only the counts are made. */
    while (hmxutil_next_unit(data, length, &at, &unit, &bad)) {
        /* This test comes before the type filter, so an empty or oversized unit of any type fails
           the call. */
        if (unit.length == 0 || unit.length > 0xFFFF) {
            HMX_TRACE_E("unit of %u bytes\n", unit.length);
            return HMX_ERR_FORMAT;
        }
        /* The type is the header's low five bits, not the whole byte. */
        if ((unit.data[0] & 0x1Fu) != type)
            continue;
        if (out) {
            put_be16(out + *pos, unit.length);
            memcpy(out + *pos + 2, unit.data, unit.length);
        }
        *pos += 2 + (uint64_t)unit.length;
        (*count)++;
    }
    if (bad) {
        HMX_TRACE_E("data does not begin with a start code\n");
        return HMX_ERR_FORMAT;
    }
    return 0;
}

/* Scans the input once per type, which puts all SPS units before the PPS units whatever their
   order in data. It runs first with out NULL to check and measure, then again to write. */
static int32_t build_avcc(const uint8_t *data, uint32_t length, uint8_t *out, uint64_t *outLength,
                          const HMXAvcParam *param, const uint8_t *firstSps)
{
    uint64_t pos = AVCC_HEADER_SIZE;
    uint32_t sps, pps;
    int32_t r = put_avc_units(data, length, 7, out, &pos, &sps);
    if (r < 0)
        return r;
    /* Reserves the count byte between the two groups; it is filled in at the end, when the number
       of PPS units is known. */
    uint64_t ppsCountAt = pos++;
    r = put_avc_units(data, length, 8, out, &pos, &pps);
    if (r < 0)
        return r;
    /* At least one SPS is required, while a record without a PPS is accepted. */
    if (sps == 0 || sps > MAX_AVC_SPS || pps > MAX_AVC_PPS) {
        HMX_TRACE_E("%u SPS and %u PPS units\n", sps, pps);
        return HMX_ERR_FORMAT;
    }
    if (out) {
        uint32_t nalLengthSize = param ? param->nalLengthSize : 4;
        out[0] = 1;
        out[1] = (uint8_t)(param ? param->profile : firstSps[1]);
        out[2] = (uint8_t)(param ? param->constraints : firstSps[2]);
        out[3] = (uint8_t)(param ? param->level : firstSps[3]);
        /* The reserved upper bits are set to one. A length size of 4 gives 0xFC | 3 = 0xFF, and
           one SPS makes the next byte 0xE1. */
        out[4] = (uint8_t)(0xFC | ((nalLengthSize - 1) & 3));
        out[5] = (uint8_t)(0xE0 | sps);
        out[ppsCountAt] = (uint8_t)pps;
    }
    *outLength = pos;
    return 0;
}

/* The first SPS unit of at least four bytes, for the record's header. */
static const uint8_t *first_sps(const uint8_t *data, uint32_t length)
{
    /* Four bytes cover the NAL header and the three bytes that build_avcc takes from firstSps[1]
       to firstSps[3]. */
    HMXUnit unit;
    uint32_t at = 0;
    int bad = 0;
    while (hmxutil_next_unit(data, length, &at, &unit, &bad))
        if (unit.length >= 4 && (unit.data[0] & 0x1Fu) == 7)
            return unit.data;
    return NULL;
}

/* param is optional: without it the header takes its profile bytes from the first SPS and a length
   size of 4. out and *outLength are written only after the measuring pass has succeeded. */
int32_t UtilConvH264InfoFromStartCode(const uint8_t *data, uint32_t length, uint8_t *out,
                                      uint32_t *outLength, uint32_t outCapacity,
                                      const HMXAvcParam *param)
{
    if (!data || length == 0) {
        HMX_TRACE_E("No codec data!\n");
        return HMX_ERR_FORMAT;
    }
    if (!out || !outLength)
        return HMX_ERR_NOBUF;
    const uint8_t *sps = first_sps(data, length);
    if (!sps) {
        HMX_TRACE_E("no SPS\n");
        return HMX_ERR_FORMAT;
    }
    /* This range lets nalLengthSize - 1 fit the two bits it has in the header. */
    if (param && (param->nalLengthSize < 1 || param->nalLengthSize > 4))
        return HMX_ERR_FORMAT;
    uint64_t needed;
    int32_t r = build_avcc(data, length, NULL, &needed, param, sps);
    if (r < 0)
        return r;
    if (needed > outCapacity) {
        HMX_TRACE_E("avcC needs %llu of %u bytes\n", (unsigned long long)needed, outCapacity);
        return HMX_ERR_BUFSIZE;
    }
    r = build_avcc(data, length, out, &needed, param, sps);
    if (r == 0)
        *outLength = (uint32_t)needed;
    return r;
}

/* Writes every nonempty unit, whatever its type, behind a 16-bit length and without any record
   header. Units of 10 and 4 bytes give 12 + 6 = 18, returned as well as stored. out must not
   overlap data, which is read again while writing. */
int32_t HMXUtil_ConvH26xExtraDataFromStartCode(const uint8_t *data, uint32_t length, uint8_t *out,
                                               uint32_t *outLength, uint32_t outCapacity)
{
    HMXUnit unit;
    uint32_t at = 0;
    int bad = 0;
    uint64_t pos = 0;
    if (!data || !out || !outLength)
        return HMX_ERR_FORMAT;
    /* Measure first: a unit that does not fit leaves out unwritten. */
    while (hmxutil_next_unit(data, length, &at, &unit, &bad)) {
        if (unit.length > 0xFFFF)
            return HMX_ERR_FORMAT;
        if (unit.length)
            pos += 2 + (uint64_t)unit.length;
    }
    if (bad)
        return HMX_ERR_FORMAT;
    /* The byte count is also the return value, so it must fit int32_t. */
    if (pos > outCapacity || pos > INT32_MAX)
        return HMX_ERR_BUFSIZE;
    /* Going back to 0 restarts the iteration from the first start code. bad needs no second test,
       since the same data has just passed. */
    at = 0;
    pos = 0;
    while (hmxutil_next_unit(data, length, &at, &unit, &bad)) {
        if (!unit.length)
            continue;
        put_be16(out + pos, unit.length);
        memcpy(out + pos + 2, unit.data, unit.length);
        pos += 2 + (uint64_t)unit.length;
    }
    *outLength = (uint32_t)pos;
    return (int32_t)pos;
}

/* Works in place without a capacity because a 4-byte length and a start code are equally long, so
   the frame keeps its size. */
int32_t UtilConvH264FrameToStartCode(uint8_t *frame, uint32_t size)
{
    if (!frame)
        return HMX_ERR_FORMAT;
    if (starts_with_start_code(frame, size))
        return 0;
    uint64_t pos = 0;
    /* Checks the whole chain of lengths before the second loop overwrites any of them, so a
       refused frame is left unchanged. */
    while (pos < size) {
        if (pos + 4 > size)
            return HMX_ERR_FORMAT;
        uint32_t n = be32(frame + pos);
        if (n == 0 || pos + 4 + n > size) {
            HMX_TRACE_E("unit length %u at %llu of %u\n", n, (unsigned long long)pos, size);
            return HMX_ERR_FORMAT;
        }
        pos += 4 + (uint64_t)n;
    }
    for (pos = 0; pos < size;) {
        /* The length must be read before the start code replaces it, as it is the only way to the
           next unit. */
        uint32_t n = be32(frame + pos);
        memcpy(frame + pos, kStartCode, 4);
        pos += 4 + (uint64_t)n;
    }
    return 0;
}

/* The next 4-byte start code at or after from, or size. */
static uint32_t next_long_start_code(const uint8_t *frame, uint32_t size, uint32_t from)
{
    for (uint32_t i = from; i + 4 <= size; i++)
        if (frame[i] == 0 && frame[i + 1] == 0 && frame[i + 2] == 0 && frame[i + 3] == 1)
            return i;
    return size;
}

/* Looks only for 4-byte start codes, since only these leave room for a 32-bit length. The frame
   keeps its size. */
int32_t UtilConvH264FrameFromStartCode(uint8_t *frame, uint32_t size)
{
    if (!frame || !starts_with_start_code(frame, size)) {
        HMX_TRACE_E("frame does not begin with a start code\n");
        return HMX_ERR_FORMAT;
    }
    /* This pass only checks, so a refused frame is left unchanged. A start code at the very end of
       the frame counts as an empty unit too. */
    for (uint32_t at = 0; at < size;) {
        uint32_t next = next_long_start_code(frame, size, at + 4);
        if (next == at + 4)
            return HMX_ERR_FORMAT; /* an empty unit */
        at = next;
    }
    for (uint32_t at = 0; at < size;) {
        /* In a 24-byte frame with units of 10 and 6 bytes, next is 14 and the length 14 - 0 - 4 =
           10; then next is 24 and the length 24 - 14 - 4 = 6. */
        uint32_t next = next_long_start_code(frame, size, at + 4);
        put_be32(frame + at, next - at - 4);
        at = next;
    }
    return 0;
}
