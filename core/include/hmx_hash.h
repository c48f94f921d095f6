/* CRC-16 and CRC-32 over bytes, and a map from text keys to pointers with
 * open addressing: each key has ten candidate slots from its index on. The
 * map keeps its own copy of every key; values are the caller's. */
#ifndef HMX_HASH_H
#define HMX_HASH_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

typedef struct HMXHashmap HMXHashmap;
typedef struct HMXHashItem HMXHashItem;
typedef void (*HMXHashRelease)(void *value);

HMX_API uint16_t HMX_Hash_crc16(const void *data, uint32_t length);
/* The standard CRC-32 (as zlib's crc32 from 0). */
HMX_API uint32_t HMX_Hash_crc32(const void *data, uint32_t length);
HMX_API uint32_t HMX_Hashmap_string(const char *key, int capacity);

/* capacity 0 means 256; a map that is not expandable never grows. */
HMX_API HMXHashmap *HMX_Hashmap_Create(int capacity, int expandable);
/* The slot index, or -1. Keys are not compared: a key twice is two entries. */
HMX_API int HMX_Hashmap_Hash(HMXHashmap *map, const char *key, void *value);
HMX_API int HMX_Hashmap_Get(HMXHashmap *map, const char *key, void **value);
HMX_API int HMX_Hashmap_Del(HMXHashmap *map, const char *key);
HMX_API void HMX_Hashmap_reset(HMXHashmap *map);
HMX_API int HMX_Hashmap_size(HMXHashmap *map);
/* Prints every slot to standard output; returns the number of slots. */
HMX_API int HMX_Hashmap_dump(HMXHashmap *map);
HMX_API void HMX_Hashmap_Destroy(HMXHashmap *map);
HMX_API void HMX_Hashmap_DestroyFull(HMXHashmap *map, HMXHashRelease release);

HMX_EXTERN_C_END

#endif
