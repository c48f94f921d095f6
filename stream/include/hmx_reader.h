/* The reading interface of the container library: opens a recording,
 * recognises AVI or MP4 from its first bytes and forwards every call to
 * that container's reader, keeping per-media positions, per-media time
 * deltas and an optional read window. The viewer and the user-data
 * functions use Open, GetInfo, ReadFrame (repeated) and Close. */
#ifndef HMX_READER_H
#define HMX_READER_H

#include "hmx_media.h"

HMX_EXTERN_C_BEGIN

typedef struct HMXReader HMXReader;

/* 0, or a code (HMX_ERR_FORMAT for a file of neither container); on
 * failure nothing is returned through out. When param->source is NULL the
 * opened file's size is written into param->size. */
HMX_API int32_t HMXReaderOpen(HMXReader **out, HMXReaderParam *param);
HMX_API void HMXReaderClose(HMXReader *reader);
/* Fills a caller-zeroed record, with the front's defaults applied
 * (timescale 1000, frame size limits, stream durations). */
HMX_API int32_t HMXReaderGetInfo(HMXReader *reader, HMXMediaInfo *info);
/* Open, describe without frame indexes and defaults, close. */
HMX_API int32_t HMXReaderGetInfoFile(HMXReaderParam *param, HMXMediaInfo *info);

/* frame->media and ->index choose the stream; media other than 1 to 3
 * reads nothing and gives 0. HMX_ERR_FAIL for a media the recording lacks
 * (or before HMXReaderGetInfo), HMX_ERR_EOD past the window's stop. */
HMX_API int32_t HMXReaderReadFrame(HMXReader *reader, HMXMediaFrame *frame);
HMX_API int32_t HMXReaderReadFrameInfo(HMXReader *reader, HMXMediaFrame *frame);
HMX_API int32_t ReaderReadThumb(HMXReader *reader, HMXMediaFrame *frame);

HMX_API int32_t HMXReaderStart(HMXReader *reader, uint32_t *time);
/* Seeks: non-zero when the container found a position; time in ms in and
 * the landing out. */
HMX_API int HMXReaderSeekByTime(HMXReader *reader, uint32_t *time, int flag);
HMX_API int HMXReaderSeekByKeyFrame(HMXReader *reader, uint32_t *time, int flag);
HMX_API int HMXReaderSeekBySubtitle(HMXReader *reader, uint32_t *time, int flag);
HMX_API int HMXReaderSeekByMedia(HMXReader *reader, uint32_t *time, uint32_t media);
HMX_API int HMXReaderChangeTrack(HMXReader *reader, uint32_t track, uint32_t media);

HMX_API int HMXReaderGetStatus(HMXReader *reader, uint32_t status[5]);
HMX_API int32_t HMXReaderSetStatus(HMXReader *reader, uint32_t value);
/* The read window [start, stop] in ms; enable 0 removes it. */
HMX_API int HMXReaderSetSkip(HMXReader *reader, uint32_t start, uint32_t stop, int enable,
                             int force);
/* Adds delta (0 resets) to the time stamps of one media. */
HMX_API int HMXReaderSetTimeDelta(HMXReader *reader, int32_t delta, uint32_t media);
HMX_API int32_t HMXReaderOpenSubtitle(void);

HMX_EXTERN_C_END

#endif
