/* Stream handles: every reader and writer of the container library reaches
 * its file through one. A handle holds a backend record and a table of its
 * operations; readers use several cursors on one handle (numbers handed out
 * by HMXStreamBuf_Index) and duplicate handles for independent file handles
 * on the same path. Results: byte counts or 0 for success, negative
 * HMX_ERR_* codes for failure (test the sign). */
#ifndef HMX_STREAM_BUF_H
#define HMX_STREAM_BUF_H

#include "hmx_stream_file.h"
#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

typedef struct HMXStreamBuf HMXStreamBuf;

/* write 0 opens for reading; any other value opens for reading and writing
 * from offset 0, keeping an existing file's bytes or creating the file (with
 * the write option set the file is created or truncated). size is ignored. */
HMX_API int32_t HMXStreamBuf_Open(HMXStreamBuf **out, const char *path, uint32_t size, int write);
HMX_API int32_t HMXStreamBuf_Dup(HMXStreamBuf *stream, HMXStreamBuf **out);
/* NULL is ignored; returns the backend's close result (a failed final flush
 * of a file being written). */
HMX_API int32_t HMXStreamBuf_Close(HMXStreamBuf *stream);
HMX_API int32_t HMXStreamBuf_Index(HMXStreamBuf *stream, uint32_t *cursor, uint32_t cacheSize);
HMX_API int32_t HMXStreamBuf_Release(HMXStreamBuf *stream, uint32_t cursor);

/* Sizes and positions: the value (0 to 0xFFFFFFFF) or a negative code. */
HMX_API int64_t HMXStreamBuf_Size(HMXStreamBuf *stream);
HMX_API int64_t HMXStreamBuf_CurSize(HMXStreamBuf *stream);
HMX_API int64_t HMXStreamBuf_GetFileSize(HMXStreamBuf *stream);
HMX_API const char *HMXStreamBuf_GetName(HMXStreamBuf *stream);
HMX_API int32_t HMXStreamBuf_GetError(HMXStreamBuf *stream);
HMX_API int32_t HMXStreamBuf_SetSync(HMXStreamBuf *stream, int flag);
HMX_API uint32_t HMXStreamBuf_GetOption(HMXStreamOptionCallback *callback);
HMX_API int32_t HMXStreamBuf_SetOption(uint32_t option, HMXStreamOptionCallback callback);

HMX_API int32_t HMXStreamBuf_ReadBuffer(HMXStreamBuf *stream, uint32_t cursor, void *buffer,
                                        uint32_t length);
HMX_API int32_t HMXStreamBuf_WriteBuffer(HMXStreamBuf *stream, uint32_t cursor, const void *data,
                                         uint32_t length);
HMX_API int32_t HMXStreamBuf_Skip(HMXStreamBuf *stream, uint32_t cursor, int32_t count);
HMX_API int32_t HMXStreamBuf_Seek(HMXStreamBuf *stream, uint32_t cursor, uint32_t position);
HMX_API int32_t HMXStreamBuf_SeekEnd(HMXStreamBuf *stream, uint32_t cursor, int32_t offset);
HMX_API int64_t HMXStreamBuf_Pos(HMXStreamBuf *stream, uint32_t cursor);

HMX_API int32_t HMXStreamBuf_ShowBuffer(HMXStreamBuf *stream, void *buffer, uint32_t length);
HMX_API int32_t HMXStreamBuf_ShowSkip(HMXStreamBuf *stream, int32_t count);
HMX_API int64_t HMXStreamBuf_ShowPos(HMXStreamBuf *stream);
HMX_API int32_t HMXStreamBuf_ShowReset(HMXStreamBuf *stream);

/* Integer readers: the value, or 0 with the failure stored through error
 * (when not NULL) when fewer bytes than the width could be read; a short
 * read is always a negative code there. error is left alone on success, so
 * one word can collect the result of a run of reads. */
HMX_API uint8_t HMXStreamBuf_ReadByte(HMXStreamBuf *stream, uint32_t cursor, int32_t *error);
HMX_API uint16_t HMXStreamBuf_ReadWordBE(HMXStreamBuf *stream, uint32_t cursor, int32_t *error);
HMX_API uint16_t HMXStreamBuf_ReadWordLE(HMXStreamBuf *stream, uint32_t cursor, int32_t *error);
HMX_API uint32_t HMXStreamBuf_Read3ByteBE(HMXStreamBuf *stream, uint32_t cursor, int32_t *error);
HMX_API uint32_t HMXStreamBuf_Read3ByteLE(HMXStreamBuf *stream, uint32_t cursor, int32_t *error);
HMX_API uint32_t HMXStreamBuf_ReadDWordBE(HMXStreamBuf *stream, uint32_t cursor, int32_t *error);
HMX_API uint32_t HMXStreamBuf_ReadDWordLE(HMXStreamBuf *stream, uint32_t cursor, int32_t *error);
HMX_API uint64_t HMXStreamBuf_ReadQWordBE(HMXStreamBuf *stream, uint32_t cursor, int32_t *error);
HMX_API uint64_t HMXStreamBuf_ReadQWordLE(HMXStreamBuf *stream, uint32_t cursor, int32_t *error);

/* Integer writers: the low bytes of value; bytes written, or 0 with the
 * failure stored through error (when not NULL). */
HMX_API int32_t HMXStreamBuf_WriteByte(HMXStreamBuf *stream, uint32_t cursor, uint32_t value,
                                       int32_t *error);
HMX_API int32_t HMXStreamBuf_WriteWordBE(HMXStreamBuf *stream, uint32_t cursor, uint32_t value,
                                         int32_t *error);
HMX_API int32_t HMXStreamBuf_WriteWordLE(HMXStreamBuf *stream, uint32_t cursor, uint32_t value,
                                         int32_t *error);
HMX_API int32_t HMXStreamBuf_WriteDWordBE(HMXStreamBuf *stream, uint32_t cursor, uint32_t value,
                                          int32_t *error);
HMX_API int32_t HMXStreamBuf_WriteDWordLE(HMXStreamBuf *stream, uint32_t cursor, uint32_t value,
                                          int32_t *error);

HMX_EXTERN_C_END

#endif
