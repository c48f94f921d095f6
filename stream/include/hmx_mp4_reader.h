/* The MP4 reader: the container reader that the reader front binds for
 * files whose bytes 4 to 7 are "ftyp", "mdat" or "moov". Its functions fill
 * the front's slots and are called under the front's mutex, in the order
 * open, get-info, frames and seeks, close. The handle is typed void * to
 * fit the front's table. */
#ifndef HMX_MP4_READER_H
#define HMX_MP4_READER_H

#include "hmx_media.h"
#include "hmx_stream_buf.h"

HMX_EXTERN_C_BEGIN

/* Keeps stream (the front closes it after MP4FReaderClose). */
HMX_API int32_t MP4FReaderOpen(void **out, HMXStreamBuf *stream);
/* NULL is ignored; returns 0. */
HMX_API int32_t MP4FReaderClose(void *reader);
/* Walks the file's boxes once and describes it; later calls describe it
 * again from what the first one read. readIndex is not used. */
HMX_API int32_t MP4FReaderGetInfo(void *reader, HMXMediaInfo *info, int readIndex);

/* The next frame of stream frame->index of frame->media: video in
 * start-code form. HMX_ERR_BUFSIZE with frame->bufferSize set to the size
 * needed (the frame stays next), HMX_ERR_EOD at the end of the track,
 * HMX_ERR_STREAM for a frame whose unit lengths do not fit it (the frame is
 * passed over), HMX_ERR_FAIL for a stream the file does not have. */
HMX_API int32_t MP4FReaderReadFrame(void *reader, HMXMediaFrame *frame);
/* As MP4FReaderReadFrame without the payload; the frame is passed over. */
HMX_API int32_t MP4FReaderReadFrameInfo(void *reader, HMXMediaFrame *frame);

/* Seeks: non-zero when every track taking part found a position; then
 * every one of them moves and *time is the landing time of the first.
 * Otherwise nothing moves. */
HMX_API int MP4FReaderSeekByTime(void *reader, uint32_t *time, int flag);
HMX_API int MP4FReaderSeekByKeyFrame(void *reader, uint32_t *time, int flag);
HMX_API int MP4FReaderSeekBySubtitle(void *reader, uint32_t *time, int flag);
HMX_API int MP4FReaderSeekByMedia(void *reader, uint32_t *time, uint32_t media);
/* Makes stream track of media current, sought to time (ms). */
HMX_API int MP4FReaderChangeTrack(void *reader, uint32_t track, uint32_t time,
                                  uint32_t media);

/* 1 when a complete "moov" lies inside the stream's current size, walking
 * the top-level boxes from where the last such walk stopped; 0 otherwise. */
HMX_API int MP4FReaderIsValidInfo(void *reader);

HMX_EXTERN_C_END

#endif
