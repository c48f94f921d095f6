/* Timed access to a recording's user data (the frames of its first text
 * stream: the camera's telemetry records) by record and by second; the
 * recording's meta value read and rewritten in place; a file looked up in
 * the sub-folders of a folder; and NMEA positions turned into degrees.
 * Recordings are opened through the container library's reader front. */
#ifndef HMXUTIL_USERDATA_H
#define HMXUTIL_USERDATA_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

#define HMX_USERDATA_MAX_RECORD 1024
/* Records are held in memory; a recording whose records would need more
 * is refused. */
#define HMX_USERDATA_MAX_BUFFER (64u << 20)

typedef struct HMXUserData HMXUserData;

typedef struct HMXMapPoint {
    float latitude;  /* degrees, negative south */
    float longitude; /* degrees, negative west */
    int32_t lat;     /* units of 0.00001 degree */
    int32_t lng;
} HMXMapPoint;

/* recordSize 1 to 1024 bytes; NULL without text frames. */
HMX_API HMXUserData *HMXUtil_UserDataOpen(const char *path, int recordSize);
/* The first record stamped at second x 1000 ms or later: 1 when copied
 * (recordSize bytes) into buffer, else 0. */
HMX_API int HMXUtil_UserDataRead(HMXUserData *handle, uint32_t second, void *buffer);
/* Record 0 on the first call, then the one after the last returned. */
HMX_API int HMXUtil_UserDataReadNext(HMXUserData *handle, void *buffer);
HMX_API uint32_t HMXUtil_UserDataCount(HMXUserData *handle);
HMX_API void HMXUtil_UserDataClose(HMXUserData *handle);

/* mode 1 works on the value's low byte. Read gives 0 on failure; Update
 * gives 1 when the new value was written, 0 when the recording has no
 * meta value or any step failed. */
HMX_API uint32_t HMXUtil_MetaDataRead(const char *path, int mode);
HMX_API int HMXUtil_MetaDataUpdate(const char *path, int mode, uint32_t value);

/* 1 when folder/<sub-folder>/name exists for one of the folder's first 32
 * sub-folders (in name order); the path goes into out (cut to outSize). */
HMX_API int HMXUtil_FileSearch(const char *folder, const char *name, char *out, uint32_t outSize);

/* NMEA ddmm.mmmm / dddmm.mmmm to degrees; a flag byte of 0 means south
 * or west. */
HMX_API HMXMapPoint HMXUtil_GPSConvToMap(uint8_t latNorth, uint8_t lngEast, float latitude,
                                         float longitude);

HMX_EXTERN_C_END

#endif
