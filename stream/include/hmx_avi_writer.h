/* The AVI container writer: the RIFF layout the AVI reader reads, written
 * strictly forward except for size fields patched at known positions. The
 * writer front binds these for format 0 and calls them in the order open,
 * set-info, write-frame (per frame, each stream in time order), close. The
 * handle is typed void * to fit the front's table. */
#ifndef HMX_AVI_WRITER_H
#define HMX_AVI_WRITER_H

#include "hmx_media.h"
#include "hmx_stream_buf.h"

HMX_EXTERN_C_BEGIN

/* Up to 9 video, 1 audio and 2 text streams, in that order. */
#define HMX_AVI_WRITER_STREAMS 12

/* interleave is ignored; expiry is the expected recording length in ms
 * (sizes the legacy index). Writes the RIFF head. The stream stays the
 * caller's. */
HMX_API int32_t AVIWriterOpen(void **out, HMXStreamBuf *stream, int interleave, uint64_t expiry);
/* Writes the header list, the optional INFO list, JUNK and ADAS chunks and
 * opens "movi". For PCM audio info->audio.blockAlign is set to the bytes
 * per sample frame, for other audio to the samples per frame. */
HMX_API int32_t AVIWriterSetInfo(void *handle, HMXMediaInfo *info, uint64_t callerValue);
/* One chunk and its index entry. -1 for a stream the file does not have,
 * HMX_ERR_FAIL for a time stamp before the stream's previous one (nothing
 * is written), or the stream's code. */
HMX_API int32_t AVIWriterWriteFrame(void *handle, HMXMediaFrame *frame);
/* The file's size once closed now (without the closing fill). */
HMX_API uint64_t AVIWriterGetCurSize(void *handle);
/* Writes the index and the path block, patches the sizes and headers and
 * frees the handle (NULL is ignored). Returns the first write failure of
 * the whole recording, 0 when every byte was written. */
HMX_API int32_t AVIWriterClose(void *handle);
/* Writes value at offset and returns to the end of the file. */
HMX_API int32_t AVIWriterWriteTagSize(void *handle, uint32_t offset, uint32_t value);

HMX_EXTERN_C_END

#endif
