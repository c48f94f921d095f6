/* libFuzzer target of the video codec headers. The first byte picks a
 * capacity, the rest is a codec configuration as a sample entry or a
 * stream header hands it over. Every describer reads it under each codec
 * code; every converter gets it in a buffer of exactly its own size plus
 * the picked headroom, and must keep inside that capacity, leave data and
 * length alone when it fails; what it converts goes on through the
 * start-code readers, which must keep inside their own output and point
 * only into the data they were given. */
#include <stdlib.h>
#include <string.h>

#include "hmx_error.h"
#include "hmx_media.h"
#include "hmxutil_video.h"

#define MAX_INPUT 4096

static uint8_t g_copy[MAX_INPUT];

typedef int32_t (*InPlace)(uint8_t *, uint32_t *, uint32_t);

/* An in-place converter on a copy of the input inside capacity bytes. */
static void convert_in_place(InPlace convert, const uint8_t *data, uint32_t size,
                             uint32_t capacity)
{
    uint8_t *buffer = malloc(capacity ? capacity : 1);
    memcpy(buffer, data, size);
    memcpy(g_copy, data, size);
    uint32_t length = size;
    int32_t ret = convert(buffer, &length, capacity);
    if (ret < 0) {
        if (length != size || memcmp(buffer, g_copy, size))
            abort(); /* a failure must leave the data as it was */
    } else {
        if (length > capacity)
            abort();
        /* start-code parameter sets go on to the record writers */
        uint32_t outLength = 0, outCapacity = length + 16;
        uint8_t *out = malloc(outCapacity);
        HMXAvcParam avc = {66, 0, 30, 4, 1};
        if (UtilConvH264InfoFromStartCode(buffer, length, out, &outLength, outCapacity, &avc) == 0 &&
            outLength > outCapacity)
            abort();
        free(out);
        HMXHevcParam hevc;
        memset(&hevc, 0, sizeof(hevc));
        if (UtilConvH265InfoFromStartCode(buffer, length, &hevc) == 0) {
            const uint8_t *end = buffer + length;
            if ((hevc.vps && (hevc.vps < buffer || hevc.vps + hevc.vpsLength > end)) ||
                (hevc.sps && (hevc.sps < buffer || hevc.sps + hevc.spsLength > end)) ||
                (hevc.pps && (hevc.pps < buffer || hevc.pps + hevc.ppsLength > end)))
                abort();
        }
    }
    free(buffer);
}

static void describe(const uint8_t *data, uint32_t size)
{
    static const uint32_t codecs[] = {
        HMX_MKTAG('a', 'v', 'c', '1'), HMX_MKTAG('H', '2', '6', '4'), HMX_MKTAG('h', 'v', 'c', '1'),
        HMX_MKTAG('H', 'E', 'V', 'C'), HMX_MKTAG('X', 'V', 'I', 'D'), HMX_MKTAG('M', 'P', '4', 'V'),
        HMX_MKTAG('M', 'P', 'E', 'G'), HMX_MKTAG('a', 'b', 'c', 'd'),
    };
    for (size_t i = 0; i < sizeof(codecs) / sizeof(codecs[0]); i++) {
        HMXVideoStreamInfo info;
        memset(&info, 0, sizeof(info));
        info.codec = codecs[i];
        HMXUtil_GetVideoInfo(data, size, &info);
    }
    HMXVideoStreamInfo info;
    memset(&info, 0, sizeof(info));
    HMXAvcParam avc;
    memset(&avc, 0, sizeof(avc));
    if (HMXUtil_GetH264Info(data, size, &info, &avc) && (avc.nalLengthSize < 1 || avc.nalLengthSize > 4))
        abort();
    memset(&avc, 0, sizeof(avc));
    UtilGetSPSPPSInfo(data, size, &info, &avc);
    HMXHevcParam hevc;
    memset(&hevc, 0, sizeof(hevc));
    UtilConvH265Info(data, size, &hevc);
    HMXMpeg4Vol vol;
    memset(&vol, 0, sizeof(vol));
    if (UtilGetMPEG4Info(data, size, &info, &vol) && vol.timeIncrementBits > 16)
        abort();
    UtilGetMPEG12Info(data, size, &info);
    VopCheckCoded(data, size, (int)(size ? data[0] % 17 : 0));
}

/* The frame converters: in place, on an exact copy; a failure changes nothing. */
static void frames(const uint8_t *data, uint32_t size)
{
    uint8_t *frame = malloc(size ? size : 1);
    memcpy(frame, data, size);
    if (UtilConvH264FrameToStartCode(frame, size) < 0 && memcmp(frame, data, size))
        abort();
    memcpy(frame, data, size);
    if (UtilConvH264FrameFromStartCode(frame, size) < 0 && memcmp(frame, data, size))
        abort();
    memcpy(frame, data, size);
    uint32_t length = size;
    HMXUtil_H26xRemoveEPB(frame, &length);
    if (length > size)
        abort();
    free(frame);

    /* the output buffer is exactly its capacity, so a write past it shows */
    uint32_t outLength = 0, outCapacity = size / 2 + 8;
    uint8_t *out = malloc(outCapacity);
    int32_t n = HMXUtil_ConvH26xExtraDataFromStartCode(data, size, out, &outLength, outCapacity);
    if (n >= 0 && (outLength > outCapacity || (uint32_t)n != outLength))
        abort();
    free(out);
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > MAX_INPUT)
        return 0;
    const uint32_t headroom = data[0] % 4 == 0 ? 0 : data[0] % 4 == 1 ? 8 : data[0] % 4 == 2 ? 64 : 3 * MAX_INPUT;
    data++;
    size--;
    const uint32_t length = (uint32_t)size;

    describe(data, length);
    convert_in_place(HMXUtil_ConvH264InfoToStartCode, data, length, length + headroom);
    convert_in_place(HMXUtil_ConvHEVCInfoToStartCode, data, length, length + headroom);
    convert_in_place(HMXUtil_ConvH265InfoToStartCode, data, length, length + headroom);
    frames(data, length);
    return 0;
}
