/* Bit cursor, most significant bit first. Parameter sets come from recordings,
 * so every access is bounded: bits past the buffer read as zero, writes past it
 * are dropped, and either raises the error flag that callers test. */
#include <string.h>

#include "hmx_bit.h"
#include "hmx_mem.h"

/* Reads and writes bit fields of up to 32 bits over a buffer that the caller keeps owning. Reads,
   skips and writes all end in advance, which updates byte index, bit offset, processed count and
   error together. Reads and writes alike load 40 bits at the cursor through window40, then shift
   the field out or in. The cursor is one struct so that a bookmark can save and restore it by
   assignment. */
typedef struct {
    uint32_t bytePos;
    uint32_t reserved;
    int bitOffset;
    int32_t processed;
    int error;
} BitPosition;

struct HMXBit {
    uint8_t *buffer;
    uint32_t size;
    uint64_t bitLimit; /* size * 8 */
    BitPosition pos;
    BitPosition bookmark;
    int hasBookmark;
};

/* kMask[n] keeps the low n bits; the table also covers n = 32, where shifting a 32-bit one by n
   would be undefined. */
static const uint32_t kMask[33] = {
    0x0, 0x1, 0x3, 0x7, 0xF, 0x1F, 0x3F, 0x7F, 0xFF,
    0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF, 0x3FFF, 0x7FFF, 0xFFFF,
    0x1FFFF, 0x3FFFF, 0x7FFFF, 0xFFFFF, 0x1FFFFF, 0x3FFFFF, 0x7FFFFF, 0xFFFFFF,
    0x1FFFFFF, 0x3FFFFFF, 0x7FFFFFF, 0xFFFFFFF, 0x1FFFFFFF, 0x3FFFFFFF, 0x7FFFFFFF,
    0xFFFFFFFF,
};

HMXBit *HMXBitOpen(void *buffer, uint32_t size)
{
    HMXBit *bit = HMX_MALLOC(sizeof(HMXBit));
    if (!bit)
        return NULL;
    bit->buffer = buffer;
    bit->size = buffer ? size : 0;
    bit->bitLimit = (uint64_t)bit->size * 8u;
    return bit;
}

void HMXBitClose(HMXBit *bit)
{
    HMX_FREE(bit);
}

static inline uint64_t bit_position(const HMXBit *bit)
{
    return (uint64_t)bit->pos.bytePos * 8u + (uint64_t)bit->pos.bitOffset;
}

static inline uint8_t byte_at(const HMXBit *bit, uint64_t index)
{
    return index < bit->size ? bit->buffer[index] : 0;
}

/* The five bytes from the cursor as the low 40 bits of a word. */
static uint64_t window40(const HMXBit *bit)
{
    /* Five bytes hold any field: a start offset of at most 7 plus 32 bits needs 39. */
    uint64_t w = 0;
    for (uint32_t i = 0; i < 5; i++)
        w = (w << 8) | byte_at(bit, (uint64_t)bit->pos.bytePos + i);
    return w;
}

static inline int clamp_n(int n)
{
    return n < 0 ? 0 : n > 32 ? 32 : n;
}

static void advance(HMXBit *bit, int n)
{
    uint64_t next = bit_position(bit) + (uint64_t)n;
    /* With 2 bytes and the cursor at bit 12, taking 8 gives 20 > 16: the error is set and the
       cursor rests at byte 2, offset 0. processed still grows by the full 8. */
    if (next > bit->bitLimit) {
        bit->pos.error = 1;
        next = bit->bitLimit; /* rest at the end: later reads give zeros */
    }
    bit->pos.bytePos = (uint32_t)(next / 8u);
    bit->pos.bitOffset = (int)(next % 8u);
    bit->pos.processed += n;
}

/* Leaves the cursor and the error flag as they are, even when zeros stand in for missing bits. */
uint32_t HMXBitShow(HMXBit *bit, int n)
{
    if (!bit)
        return 0;
    n = clamp_n(n);
    if (n == 0)
        return 0;
    uint64_t w = window40(bit);
    /* At offset 3 with n = 5 the shift is 32, which leaves the low five bits of the first byte. */
    return (uint32_t)((w >> (40 - bit->pos.bitOffset - n)) & kMask[n]);
}

uint32_t HMXBitGetBit(HMXBit *bit, int n)
{
    if (!bit)
        return 0;
    n = clamp_n(n);
    uint32_t v = HMXBitShow(bit, n);
    if (bit_position(bit) + (uint64_t)n > bit->bitLimit)
        bit->pos.error = 1;
    advance(bit, n);
    return v;
}

void HMXBitFlush(HMXBit *bit, int n)
{
    if (bit)
        advance(bit, clamp_n(n));
}

uint32_t HMXBitGetFast(HMXBit *bit, int n)
{
    /* Unlike HMXBitGetBit, a width of 0 still consumes one bit. */
    return HMXBitGetBit(bit, n < 1 ? 1 : n > 8 ? 8 : n);
}

uint32_t HMXBitGet1Bit(HMXBit *bit)
{
    return HMXBitGetBit(bit, 1);
}

/* Writes keep the bits of the current byte already written and clear every bit
 * of the window after the field: fields are written in order. */
void HMXBitPutBit(HMXBit *bit, int n, uint32_t value)
{
    if (!bit)
        return;
    n = clamp_n(n);
    int offset = bit->pos.bitOffset;
    int windowBytes = offset + n <= 32 ? 4 : 5;
    int windowBits = windowBytes * 8;
    uint64_t w = window40(bit) >> (40 - windowBits);
    uint64_t keep = offset ? (w >> (windowBits - offset)) << (windowBits - offset) : 0;
    /* Offset 3, n = 5, value 0x12: the shift is 24, so the field fills the low bits of the first
       byte and the next three bytes become zero. */
    uint64_t field = (uint64_t)(value & kMask[n]) << (windowBits - offset - n);
    w = keep | field;
    for (int i = 0; i < windowBytes; i++) {
        uint64_t index = (uint64_t)bit->pos.bytePos + (uint64_t)i;
        if (index < bit->size)
            bit->buffer[index] = (uint8_t)(w >> (8 * (windowBytes - 1 - i)));
    }
    if (bit_position(bit) + (uint64_t)n > bit->bitLimit)
        bit->pos.error = 1;
    advance(bit, n);
}

void HMXBitPutByte(HMXBit *bit, int count, const uint8_t *bytes)
{
    if (!bit || !bytes)
        return;
    for (int i = 0; i < count; i++)
        HMXBitPutBit(bit, 8, bytes[i]);
}

int HMXBitByteAlign(HMXBit *bit)
{
    if (!bit)
        return 0;
    int skipped = 0;
    /* bitLimit is a multiple of 8, so a cursor stopped at the end has offset 0 and the loop ends. */
    while (bit->pos.bitOffset != 0) {
        HMXBitGet1Bit(bit);
        skipped++;
    }
    return skipped;
}

/* There is one slot, and a restore uses it up. The restore brings back processed and error too, so
   an error raised since the save is forgotten. */
void HMXBitBookmark(HMXBit *bit, int save)
{
    if (!bit)
        return;
    if (save) {
        bit->bookmark = bit->pos;
        bit->hasBookmark = 1;
    } else if (bit->hasBookmark) {
        bit->pos = bit->bookmark;
        bit->hasBookmark = 0;
    }
}

int32_t HMXBitGetProcessed(const HMXBit *bit)
{
    return bit ? bit->pos.processed : 0;
}

int HMXBitCount(uint32_t value)
{
    return __builtin_popcount(value);
}

int HMXBitError(const HMXBit *bit)
{
    return bit ? bit->pos.error : 1;
}

uint32_t HMXBitRemain(const HMXBit *bit)
{
    if (!bit)
        return 0;
    uint64_t p = bit_position(bit);
    if (p >= bit->bitLimit)
        return 0;
    uint64_t left = bit->bitLimit - p;
    return left > UINT32_MAX ? UINT32_MAX : (uint32_t)left;
}
