/* Small text helpers for line-oriented text (session descriptions, replies
 * of configuration services): numbers, case, allocated copies, scanners that
 * work on one line of a larger text, hexadecimal and Base64 (RFC 4648, "="
 * padding) and start-code search in byte buffers.
 * A line ends at a carriage return, a line feed or the terminating NUL.
 * Allocated results are released with HMX_Free. */
#ifndef HMXUTIL_STRING_H
#define HMXUTIL_STRING_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

/* Numbers. No sign, no checks, unsigned wrap-around. */
HMX_API uint32_t HMX_ATOI(const char *text);
/* Seconds with up to three decimals as milliseconds: "2.25" gives 2250. */
HMX_API uint32_t HMX_ATOI_MS(const char *text);
/* HH:MM:SS[.fff] as milliseconds; the separators are not checked. */
HMX_API uint32_t HMX_ATOI_TS(const char *text);
HMX_API uint32_t HMX_ATOI_HEX(const char *text);
/* Decimal text of value into buffer (at least 12 bytes); returns buffer. */
HMX_API char *HMX_ITOA(int value, char *buffer);
HMX_API char *HMX_strrev(char *text);

/* Case: ASCII letters among the first n bytes, in place. */
HMX_API char *HMXUtilStrntolower(char *buffer, uint32_t n);
HMX_API char *HMXUtilStrntoupper(char *buffer, uint32_t n);
HMX_API int HMXUtilStricmp(const char *a, const char *b);
HMX_API int HMXUtilStrnicmp(const char *a, const char *b, uint32_t n);

/* Allocated copies. */
HMX_API char *HMXUtilStrdupn(const char *text, uint32_t n);
HMX_API char *HMXUtilStrdup(const char *text);
HMX_API char *HMXUtilStrmcat(const char *a, const char *b);

/* Number scanners: with a key, the key must be on the current line and the
 * scan starts after it. The first token of the class on the line is read
 * (at most 19 characters of it count) and the position after it returned;
 * NULL when the line holds none. */
HMX_API const char *HMXUtilStrGetDecNumber(const char *line, const char *key, int *value);
HMX_API const char *HMXUtilStrGetIntNumber(const char *line, const char *key, int *value);
HMX_API const char *HMXUtilStrGetHexNumber(const char *line, const char *key, int *value);
/* Seconds with decimals, stored as milliseconds. */
HMX_API const char *HMXUtilStrGetFloatNumber(const char *line, const char *key, int *value);
/* HH:MM:SS[.fff], stored as milliseconds. */
HMX_API const char *HMXUtilStrGetTimeNumber(const char *line, const char *key, int *value);

/* Token scanners: the token's start and length through the out-parameters,
 * the position after it as result, NULL when the line holds none. */
HMX_API const char *HMXUtilStrGetString(const char *text, const char **start, uint32_t *length);
HMX_API const char *HMXUtilStrGetHexString(const char *text, const char **start,
                                           uint32_t *length);
/* The host name of an address, after "://" when the line has one. */
HMX_API const char *HMXUtilStrGetAddress(const char *text, const char **start, uint32_t *length);
HMX_API const char *HMXUtilStrGetSafeString(const char *text, const char **start,
                                            uint32_t *length);
HMX_API const char *HMXUtilBase64GetString(const char *text, const char **start,
                                           uint32_t *length);

HMX_API int HMXUtilStrIsDecNumber(const char *text);
/* The first position on the current line where key starts; NULL when the
 * line ends first. */
HMX_API const char *HMXUtilStrFindString(const char *text, const char *key);
/* One logical line: a line feed followed by a blank continues it, and that
 * line feed (and a carriage return before it) become blanks in place.
 * Returns the start of the next line and stores the line's length. */
HMX_API char *HMXUtilStrGetLine(char *text, uint32_t *length);
/* The rest of the line after leading blanks; returns the line end. */
HMX_API const char *HMXUtilStrGetContext(const char *text, const char **start,
                                         uint32_t *length);

/* Hexadecimal: n characters (lower-cased in place) to n / 2 bytes. */
HMX_API uint32_t HMXUtil_ConvStrToBin(char *hex, uint32_t n, uint8_t *buffer);
HMX_API char *HMXUtil_ConvBinToStr(const uint8_t *bytes, uint32_t n);

/* Base64. Encoding allocates; length gets the text length. */
HMX_API char *HMXUtilBase64Encoding(const uint8_t *bytes, uint32_t n, uint32_t *length);
/* Decodes groups of four from the first length characters of text into
 * buffer, which must hold length / 4 * 3 bytes; stops at padding or at a
 * comma after a group. Returns the position after the last group. */
HMX_API const char *HMXUtilBase64Decoding(const char *text, uint8_t *buffer, uint32_t length,
                                          uint32_t *bytes);
HMX_API uint8_t *HMXUtilBase64ConvToBin(const char *text, uint32_t length, uint32_t *bytes);
/* A comma-separated list of Base64 groups into buffer, each decoded group
 * after its byte count as 16-bit little-endian; never writes more than size
 * bytes. Returns the bytes written. */
HMX_API uint32_t HMXUtilBase64ConvToBinWLen(const char *text, uint32_t length, uint8_t *buffer,
                                            uint32_t size);

/* Moves *buffer forward to the next 00 00 01 while more than 4 bytes
 * remain; stores 0x000001xx and returns 1, or returns 0. */
HMX_API int HMXUtil_FindStartCode(const uint8_t **buffer, uint32_t *length, uint32_t *code);
/* The same for one given 4-byte big-endian code. */
HMX_API int HMXUtil_FindStartCode2(const uint8_t **buffer, uint32_t *length, uint32_t code);

HMX_EXTERN_C_END

#endif
