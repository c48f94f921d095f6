/* The MP4 container writer. It writes a recording so that it stays
 * recoverable while it grows: the head describes every stream ("RECO"
 * recovery boxes), every frame in mdat follows a 28-byte recovery record,
 * sample tables are kept in fixed buffers and spilled into mdat as "tabl"
 * chunks when they fill, and only at close are the tables gathered into
 * "moov" and the sizes patched, the "ftyp" size last. Recordings with
 * telemetry also get "GPSR", "SENS" and "AIDD" boxes. The writer front binds
 * these for format 1; the handle is typed void * to fit its table. */
#ifndef HMX_MP4_WRITER_H
#define HMX_MP4_WRITER_H

#include "hmx_media.h"
#include "hmx_stream_buf.h"

HMX_EXTERN_C_BEGIN

#define HMX_MP4_WRITER_TRACKS 10

/* expiry: the expected recording length in ms, which sizes the table
 * buffers (0: 120 s). interleave is kept for callers: every frame is its
 * own chunk either way, since a recovery record stands before each. */
HMX_API int32_t MP4WriterOpen(void **out, HMXStreamBuf *stream, int interleave, uint64_t expiry);
/* Writes "ftyp" (size 0 until close), the recovery boxes, the build box and
 * the mdat header, and creates the tracks. startTime is kept, not used. */
HMX_API int32_t MP4WriterSetInfo(void *handle, HMXMediaInfo *info, uint64_t startTime);
/* One frame: table entries, its recovery record and its bytes (H.264 and
 * H.265 start-code units become length-prefixed units). -1 for a stream
 * the writer does not hold, else 0 or the stream's code. */
HMX_API int32_t MP4WriterWriteFrame(void *handle, HMXMediaFrame *frame);
/* The size the file will have once closed. */
HMX_API uint64_t MP4WriterGetCurSize(void *handle);
/* Writes the user boxes and "moov", patches the sizes and frees the handle
 * (NULL is ignored). Returns the first write failure of the recording. */
HMX_API int32_t MP4WriterClose(void *handle);

HMX_EXTERN_C_END

#endif
