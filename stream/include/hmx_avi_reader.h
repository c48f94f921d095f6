/* The AVI container reader. The reader front binds the first eight through
 * its operations table; a host that talks to the reader directly opens it
 * on a stream handle positioned anywhere (the reader keeps its own
 * cursors). Results are 0 or a negative HMX_ERR_* code; seeks and change
 * track answer non-zero when they found a position. */
#ifndef HMX_AVI_READER_H
#define HMX_AVI_READER_H

#include "hmx_media.h"
#include "hmx_stream_buf.h"

HMX_EXTERN_C_BEGIN

typedef struct AVIReader AVIReader;

/* out receives an AVIReader (typed void * to fit the front's table). */
HMX_API int32_t AVIReaderOpen(void **out, HMXStreamBuf *stream);
HMX_API int32_t AVIReaderClose(void *handle);
/* readIndex 0 describes without reading any frame index (frames cannot be
 * read or sought afterwards). */
HMX_API int32_t AVIReaderGetInfo(void *handle, HMXMediaInfo *info, int readIndex);
HMX_API int32_t AVIReaderReadFrame(void *handle, HMXMediaFrame *frame);
/* flag 0: nearest key frame of the current video stream, audio after it;
 * flag 1: last key frame at or before time, audio first. */
HMX_API int AVIReaderSeekByTime(void *handle, uint32_t *time, int flag);
/* flag 1: next key frame after time, else the last one at or before it. */
HMX_API int AVIReaderSeekByKeyFrame(void *handle, uint32_t *time, int flag);
HMX_API int AVIReaderSeekByMedia(void *handle, uint32_t *time, uint32_t media);
HMX_API int AVIReaderChangeTrack(void *handle, uint32_t track, uint32_t time, uint32_t media);

/* The description without indexes, stream lengths or ADAS block. */
HMX_API int32_t AVIReaderGetInfo2(void *handle, HMXMediaInfo *info);
/* Walks chunks from the handle's cursor: non-zero on reaching a "movi" list. */
HMX_API int AVIReaderIsValidInfo(void *handle);
HMX_API int32_t AVIReaderMakeIndex(void *handle, int unused);

HMX_EXTERN_C_END

#endif
