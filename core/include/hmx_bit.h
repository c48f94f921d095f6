/* Bit fields most significant bit first over the caller's buffer, for codec
 * parameter sets. Reads past the buffer give zero bits and writes past it are
 * dropped; either sets the error that HMXBitError reports. */
#ifndef HMX_BIT_H
#define HMX_BIT_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

typedef struct HMXBit HMXBit;

HMX_API HMXBit *HMXBitOpen(void *buffer, uint32_t size);
HMX_API void HMXBitClose(HMXBit *bit);

/* n is 0 to 32 at any bit offset. */
HMX_API uint32_t HMXBitShow(HMXBit *bit, int n);
HMX_API uint32_t HMXBitGetBit(HMXBit *bit, int n);
HMX_API void HMXBitFlush(HMXBit *bit, int n);
HMX_API uint32_t HMXBitGetFast(HMXBit *bit, int n);
HMX_API uint32_t HMXBitGet1Bit(HMXBit *bit);
HMX_API void HMXBitPutBit(HMXBit *bit, int n, uint32_t value);
HMX_API void HMXBitPutByte(HMXBit *bit, int count, const uint8_t *bytes);
HMX_API int HMXBitByteAlign(HMXBit *bit);
HMX_API void HMXBitBookmark(HMXBit *bit, int save);
HMX_API int32_t HMXBitGetProcessed(const HMXBit *bit);
HMX_API int HMXBitCount(uint32_t value);

/* Non-zero once a read or write went past the buffer's end. */
HMX_API int HMXBitError(const HMXBit *bit);
/* Bits left before the end of the buffer (0 when past it). */
HMX_API uint32_t HMXBitRemain(const HMXBit *bit);

HMX_EXTERN_C_END

#endif
