/* Bounded byte cursor. Every position test is written as "count <= size -
 * position" so that no sum can wrap. */
#include <string.h>

#include "hmx_byte.h"
#include "hmx_mem.h"

/* Reads numbers and byte groups in either byte order from memory that the caller owns and must
   keep alive while the cursor is open. The number readers go through read_be or read_le, which
   take a value whole or not at all, while the group readers share get_group, which takes what is
   left. Failure is reported through the optional eod flag. position never exceeds size, and the
   unsigned subtractions depend on that. */
struct HMXByte {
    const uint8_t *data;
    uint32_t size;
    uint32_t position;
};

static inline void set_flag(int *eod, int value)
{
    if (eod)
        *eod = value;
}

HMXByte *HMXByte_Open(const void *data, uint32_t size)
{
    HMXByte *reader = HMX_MALLOC(sizeof(HMXByte));
    if (!reader)
        return NULL;
    reader->data = data;
    reader->size = data ? size : 0;
    reader->position = 0;
    return reader;
}

void HMXByte_Close(HMXByte *reader)
{
    HMX_FREE(reader);
}

uint32_t HMXByte_Remain(const HMXByte *reader)
{
    return reader ? reader->size - reader->position : 0;
}

uint32_t HMXByte_Size(const HMXByte *reader)
{
    return reader ? reader->size : 0;
}

uint32_t HMXByte_Pos(const HMXByte *reader)
{
    return reader ? reader->position : 0;
}

/* A skip that lands exactly on the end also reports end of data. */
uint32_t HMXByte_Skip(HMXByte *reader, uint32_t count, int *eod)
{
    if (!reader) {
        set_flag(eod, 1);
        return 0;
    }
    /* Strictly less: with size 10 and position 4, skipping 5 returns 9, while skipping 6 moves to
       10, sets the flag and returns 0. A successful skip does not touch eod, so a caller must
       clear it beforehand. */
    if (count < reader->size - reader->position) {
        reader->position += count;
        return reader->position;
    }
    reader->position = reader->size;
    set_flag(eod, 1);
    return 0;
}

static inline int has(const HMXByte *reader, uint32_t width)
{
    return reader && width <= reader->size - reader->position;
}

uint8_t HMXByte_Get_char(HMXByte *reader, int *eod)
{
    if (!has(reader, 1)) {
        set_flag(eod, 1);
        return 0;
    }
    set_flag(eod, 0);
    return reader->data[reader->position++];
}

uint8_t HMXByte_Peek_char(HMXByte *reader, int *eod)
{
    if (!has(reader, 1)) {
        set_flag(eod, 1);
        return 0;
    }
    set_flag(eod, 0);
    return reader->data[reader->position];
}

/* Assemble width bytes at the cursor; advance only for Get. */
static uint64_t read_be(HMXByte *reader, uint32_t width, int advance, int *eod)
{
    /* With 3 bytes left, a 4-byte read returns 0 and leaves the position where it was, so narrower
       reads can still follow. */
    if (!has(reader, width)) {
        set_flag(eod, 1);
        return 0;
    }
    /* Clearing the flag on success lets a caller tell a stored zero from a failed read. */
    set_flag(eod, 0);
    const uint8_t *p = reader->data + reader->position;
    uint64_t v = 0;
    for (uint32_t i = 0; i < width; i++)
        v = (v << 8) | p[i];
    if (advance)
        reader->position += width;
    return v;
}

static uint64_t read_le(HMXByte *reader, uint32_t width, int advance, int *eod)
{
    if (!has(reader, width)) {
        set_flag(eod, 1);
        return 0;
    }
    set_flag(eod, 0);
    const uint8_t *p = reader->data + reader->position;
    uint64_t v = 0;
    /* Runs from the last byte down, so the bytes 34 12 give 0x1234. */
    for (uint32_t i = width; i-- > 0;)
        v = (v << 8) | p[i];
    if (advance)
        reader->position += width;
    return v;
}

/* Makes a Get and a Peek for one type; order is pasted into the function names and selects read_be
   or read_le. The cast gives the sign: big-endian FF FE is 65534 as uint16 and -2 as int16. */
#define HMX_BYTE_DEFINE(order, type, ctype, width)                            \
    ctype HMXByte_Get_##order##_##type(HMXByte *reader, int *eod)             \
    {                                                                         \
        return (ctype)read_##order(reader, width, 1, eod);                    \
    }                                                                         \
    ctype HMXByte_Peek_##order##_##type(HMXByte *reader, int *eod)            \
    {                                                                         \
        return (ctype)read_##order(reader, width, 0, eod);                    \
    }
HMX_BYTE_DEFINE(be, int16, int16_t, 2)
HMX_BYTE_DEFINE(be, uint16, uint16_t, 2)
HMX_BYTE_DEFINE(be, int32, int32_t, 4)
HMX_BYTE_DEFINE(be, uint32, uint32_t, 4)
HMX_BYTE_DEFINE(be, int64, int64_t, 8)
HMX_BYTE_DEFINE(be, uint64, uint64_t, 8)
HMX_BYTE_DEFINE(le, int16, int16_t, 2)
HMX_BYTE_DEFINE(le, uint16, uint16_t, 2)
HMX_BYTE_DEFINE(le, int32, int32_t, 4)
HMX_BYTE_DEFINE(le, uint32, uint32_t, 4)
HMX_BYTE_DEFINE(le, int64, int64_t, 8)
HMX_BYTE_DEFINE(le, uint64, uint64_t, 8)

uint32_t HMXByte_Get_3char_be_uint32(HMXByte *reader, int *eod)
{
    /* The top byte of the result is zero: 01 02 03 gives 0x00010203. */
    return (uint32_t)read_be(reader, 3, 1, eod);
}

/* Byte by byte: on running out, the bytes before the end stay taken and the
 * position rests at the end. */
static uint8_t *get_group(HMXByte *reader, uint8_t *buffer, uint32_t count, int *eod)
{
    /* A count of 0 succeeds before any other check, even without a reader, and leaves eod
       untouched. */
    if (count == 0)
        return buffer;
    if (!reader || !buffer) {
        set_flag(eod, 1);
        return NULL;
    }
    uint32_t remain = reader->size - reader->position;
    /* With 4 asked and 3 left, 3 bytes are copied, the position moves to the end, the flag is set
       and NULL is returned. */
    uint32_t take = count < remain ? count : remain;
    set_flag(eod, 0);
    memcpy(buffer, reader->data + reader->position, take);
    reader->position += take;
    if (take < count) {
        set_flag(eod, 1);
        return NULL;
    }
    return buffer;
}

uint8_t *HMXByte_Get_3char(HMXByte *reader, uint8_t buffer[3], int *eod)
{
    return get_group(reader, buffer, 3, eod);
}

uint8_t *HMXByte_Get_4char(HMXByte *reader, uint8_t buffer[4], int *eod)
{
    return get_group(reader, buffer, 4, eod);
}

/* Copies raw bytes and adds no terminator; buffer must have room for count bytes. */
uint8_t *HMXByte_Get_string(HMXByte *reader, uint8_t *buffer, uint32_t count, int *eod)
{
    return get_group(reader, buffer, count, eod);
}

/* The 3-byte peek advances like its Get: callers rely on that. */
uint8_t *HMXByte_Peek_3char(HMXByte *reader, uint8_t buffer[3], int *eod)
{
    return get_group(reader, buffer, 3, eod);
}

static uint8_t *peek_group(HMXByte *reader, uint8_t *buffer, uint32_t count, int *eod)
{
    uint32_t start = reader ? reader->position : 0;
    uint8_t *r = get_group(reader, buffer, count, eod);
    /* Rewinds only after a full copy; a short peek leaves the position at the end. The reader test
       is needed because a count of 0 succeeds without one. */
    if (r && reader)
        reader->position = start;
    return r;
}

uint8_t *HMXByte_Peek_4char(HMXByte *reader, uint8_t buffer[4], int *eod)
{
    return peek_group(reader, buffer, 4, eod);
}

uint8_t *HMXByte_Peek_string(HMXByte *reader, uint8_t *buffer, uint32_t count, int *eod)
{
    return peek_group(reader, buffer, count, eod);
}
