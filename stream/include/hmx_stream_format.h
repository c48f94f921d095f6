/* AVI format blocks ("strf" payloads) and the stream records they describe:
 * a wave-format block for audio, a bitmap-info block for video (and, as this
 * library writes them, for text). Readers take the block at a stream cursor
 * or in memory; writers put one at a cursor and return its size. */
#ifndef HMX_STREAM_FORMAT_H
#define HMX_STREAM_FORMAT_H

#include "hmx_media.h"
#include "hmx_stream_buf.h"

HMX_EXTERN_C_BEGIN

/* The shortest blocks that carry every field the records take. */
#define HMX_AUDIO_FORMAT_MIN 16u
#define HMX_VIDEO_FORMAT_MIN 40u

/* Readers: 0, HMX_ERR_FORMAT for a block shorter than its minimum, or the
 * stream's code. The stream readers leave the cursor after the block.
 * Codec data longer than the record's area is cut to the area. */
HMX_API int32_t StreamGetAudioFormat(HMXStreamBuf *stream, uint32_t cursor, uint32_t size,
                                     HMXAudioStreamInfo *audio);
HMX_API int32_t StreamGetVideoFormat(HMXStreamBuf *stream, uint32_t cursor, uint32_t size,
                                     HMXVideoStreamInfo *video);
HMX_API int32_t GetAudioFormatMem(const uint8_t *block, uint32_t size, HMXAudioStreamInfo *audio);
HMX_API int32_t GetVideoFormatMem(const uint8_t *block, uint32_t size, HMXVideoStreamInfo *video);

/* Writers: the block's size in bytes (without a pad byte), or a negative
 * code. HMXStreamBuf_PutVideoFormat is the AVI writer's form (H.265 start
 * codes made four bytes long, data padded to even, a zero pair after data
 * that ends in a non-zero byte); StreamPutVideoFormat the plain form. */
HMX_API int32_t HMXStreamBuf_PutAudioFormat(HMXStreamBuf *stream, uint32_t cursor,
                                            const HMXAudioStreamInfo *audio);
HMX_API int32_t StreamPutAudioFormat(HMXStreamBuf *stream, uint32_t cursor,
                                     const HMXAudioStreamInfo *audio);
HMX_API int32_t HMXStreamBuf_PutVideoFormat(HMXStreamBuf *stream, uint32_t cursor,
                                            const HMXVideoStreamInfo *video);
HMX_API int32_t StreamPutVideoFormat(HMXStreamBuf *stream, uint32_t cursor,
                                     const HMXVideoStreamInfo *video);

HMX_EXTERN_C_END

#endif
