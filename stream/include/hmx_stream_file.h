/* Cached file backend of the stream handles: one file handle per record, up
 * to HMX_STREAM_CURSORS cursors on it (each with its own position and an
 * optional read cache), a show (peek) position, and in write mode a ring of
 * write-cache nodes that turns many small writes into large ones.
 * Positions and sizes are unsigned 32-bit: files of 4 GiB or more are refused.
 * A record and its cursors are used by one thread at a time. */
#ifndef HMX_STREAM_FILE_H
#define HMX_STREAM_FILE_H

#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

#define HMX_STREAM_CURSORS 20
/* The path area: 255 characters and a NUL; longer paths are refused. */
#define HMX_STREAM_PATH_SIZE 256
#define HMX_STREAM_WCACHE_NODES 2

typedef struct HMXStreamFile HMXStreamFile;

/* Called at close, when a write option is set, with the file's descriptor
 * (synced, not yet closed) and its path. */
typedef void (*HMXStreamOptionCallback)(int fd, const char *path);

/* write 0 opens read-only; otherwise for reading and writing from offset 0,
 * keeping the bytes of an existing file or creating it. With the write
 * option set, or create 0, the file is created or truncated instead. */
HMX_API int32_t HMXStreamFile_Open(HMXStreamFile **out, const char *path, int write, int create);
/* A second read-only record on the same path (read mode only). */
HMX_API int32_t HMXStreamFile_Dup(HMXStreamFile *file, HMXStreamFile **out);
/* Flushes the write cache and closes; returns the first write failure, if
 * any, so that a lost tail is never reported as success. NULL is ignored. */
HMX_API int32_t HMXStreamFile_Close(HMXStreamFile *file);

/* Opens the lowest free cursor. Read mode: a cache of cacheSize bytes (0 for
 * none). Write mode: cursor 0 gets the write cache (nodes of cacheSize / 2). */
HMX_API int32_t HMXStreamFile_Index(HMXStreamFile *file, uint32_t *cursor, uint32_t cacheSize);
HMX_API int32_t HMXStreamFile_Release(HMXStreamFile *file, uint32_t cursor);

/* Read mode: the size at open; write mode: the highest position written. */
HMX_API int64_t HMXStreamFile_Size(HMXStreamFile *file);
HMX_API const char *HMXStreamFile_GetName(HMXStreamFile *file);
/* The size of the file on disk now, or a negative code. */
HMX_API int64_t HMXStreamFile_GetFilesize(HMXStreamFile *file);
HMX_API int32_t HMXStreamFile_SetSync(HMXStreamFile *file, int flag);

/* Bytes read (fewer only at the end of the file), or a negative code when
 * nothing could be read. In write mode the bytes still in the write cache
 * are seen. */
HMX_API int32_t HMXStreamFile_ReadBuffer(HMXStreamFile *file, uint32_t cursor, void *buffer,
                                         uint32_t length);
/* Only cursor 0 writes. Bytes taken, or a negative code; after a failed
 * flush every later write fails with the same code. */
HMX_API int32_t HMXStreamFile_WriteBuffer(HMXStreamFile *file, uint32_t cursor,
                                          const void *data, uint32_t length);
HMX_API int32_t HMXStreamFile_Skip(HMXStreamFile *file, uint32_t cursor, int32_t count);
HMX_API int32_t HMXStreamFile_Seek(HMXStreamFile *file, uint32_t cursor, uint32_t position);
HMX_API int32_t HMXStreamFile_SeekEnd(HMXStreamFile *file, uint32_t cursor, int32_t offset);
/* The cursor's logical position, or a negative code. */
HMX_API int64_t HMXStreamFile_Pos(HMXStreamFile *file, uint32_t cursor);

/* The show position (read mode only): a peek at the file that moves no cursor. */
HMX_API int32_t HMXStreamFile_ShowBuffer(HMXStreamFile *file, void *buffer, uint32_t length);
HMX_API int32_t HMXStreamFile_ShowSkip(HMXStreamFile *file, int32_t count);
HMX_API int64_t HMXStreamFile_ShowPos(HMXStreamFile *file);
HMX_API int32_t HMXStreamFile_ShowReset(HMXStreamFile *file);

/* The process-wide write option and its callback (used at close). */
HMX_API uint32_t HMXStreamFile_GetOption(HMXStreamOptionCallback *callback);
HMX_API int32_t HMXStreamFile_SetOption(uint32_t option, HMXStreamOptionCallback callback);

HMX_EXTERN_C_END

#endif
