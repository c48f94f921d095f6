/* Bounded cursor over the caller's bytes: fixed-width numbers of either byte
 * order, fourccs and byte strings. It never copies or frees the data.
 * The optional flag is set to 1 when the data is exhausted, 0 on a read. */
#ifndef HMX_BYTE_H
#define HMX_BYTE_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

typedef struct HMXByte HMXByte;

HMX_API HMXByte *HMXByte_Open(const void *data, uint32_t size);
HMX_API void HMXByte_Close(HMXByte *reader);
HMX_API uint32_t HMXByte_Remain(const HMXByte *reader);
HMX_API uint32_t HMXByte_Size(const HMXByte *reader);
HMX_API uint32_t HMXByte_Pos(const HMXByte *reader);
HMX_API uint32_t HMXByte_Skip(HMXByte *reader, uint32_t count, int *eod);

HMX_API uint8_t HMXByte_Get_char(HMXByte *reader, int *eod);
HMX_API uint8_t HMXByte_Peek_char(HMXByte *reader, int *eod);

#define HMX_BYTE_DECLARE(order, type, ctype)                                   \
    HMX_API ctype HMXByte_Get_##order##_##type(HMXByte *reader, int *eod);     \
    HMX_API ctype HMXByte_Peek_##order##_##type(HMXByte *reader, int *eod);
HMX_BYTE_DECLARE(be, int16, int16_t)
HMX_BYTE_DECLARE(be, uint16, uint16_t)
HMX_BYTE_DECLARE(be, int32, int32_t)
HMX_BYTE_DECLARE(be, uint32, uint32_t)
HMX_BYTE_DECLARE(be, int64, int64_t)
HMX_BYTE_DECLARE(be, uint64, uint64_t)
HMX_BYTE_DECLARE(le, int16, int16_t)
HMX_BYTE_DECLARE(le, uint16, uint16_t)
HMX_BYTE_DECLARE(le, int32, int32_t)
HMX_BYTE_DECLARE(le, uint32, uint32_t)
HMX_BYTE_DECLARE(le, int64, int64_t)
HMX_BYTE_DECLARE(le, uint64, uint64_t)
#undef HMX_BYTE_DECLARE

HMX_API uint32_t HMXByte_Get_3char_be_uint32(HMXByte *reader, int *eod);

/* Byte groups: the buffer on success, NULL when the data ends first (the
 * bytes before the end stay copied and taken). */
HMX_API uint8_t *HMXByte_Get_3char(HMXByte *reader, uint8_t buffer[3], int *eod);
HMX_API uint8_t *HMXByte_Get_4char(HMXByte *reader, uint8_t buffer[4], int *eod);
HMX_API uint8_t *HMXByte_Get_string(HMXByte *reader, uint8_t *buffer, uint32_t count, int *eod);
HMX_API uint8_t *HMXByte_Peek_3char(HMXByte *reader, uint8_t buffer[3], int *eod);
HMX_API uint8_t *HMXByte_Peek_4char(HMXByte *reader, uint8_t buffer[4], int *eod);
HMX_API uint8_t *HMXByte_Peek_string(HMXByte *reader, uint8_t *buffer, uint32_t count, int *eod);

HMX_EXTERN_C_END

#endif
