/* MPEG-1/2 sequence headers and MPEG-4 visual VOL headers: parsers, the
 * header writer and the coded-VOP test. */
#define HMX_TRACE_MODULE "utilvideompeg"

#include <string.h>

#include "hmx_core.h"
#include "hmxutil_video.h"

#define SEQUENCE_HEADER_CODE 0x000001B3u
#define EXTENSION_START_CODE 0x000001B5u
#define VOP_START_CODE 0x000001B6u
#define VOP_SEARCH_LIMIT 128u

/* Frames per second x 1000 by frame_rate_code (ISO/IEC 13818-2 Table 6-4). */
static const uint32_t kMpegFrameRates[12] = {0,     23975, 24000, 25000, 29970, 30000,
                                             50000, 59940, 60000, 0,     0,     0};

static uint32_t be32(const uint8_t *p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

/* Offset of the first 4-byte code at or after from with more than 4 bytes
 * left from it, or size. */
static uint32_t find_code(const uint8_t *data, uint32_t size, uint32_t from, uint32_t code)
{
    for (uint32_t i = from; i < size && size - i > 4; i++)
        if (be32(data + i) == code)
            return i;
    return size;
}

typedef struct SequenceExtension {
    uint32_t bitRateExtension;
    uint32_t frameRateN;
    uint32_t frameRateD;
} SequenceExtension;

/* The sequence extension (identifier 1) after the header at from, if any. */
static void read_sequence_extension(const uint8_t *data, uint32_t size, uint32_t from,
                                    SequenceExtension *ext)
{
    memset(ext, 0, sizeof(*ext));
    for (uint32_t at = from; (at = find_code(data, size, at, EXTENSION_START_CODE)) < size; at++) {
        if ((data[at + 4] >> 4) != 1)
            continue;
        HMXBit *bit = HMXBitOpen((void *)(data + at + 4), size - at - 4);
        if (!bit)
            return;
        HMXBitFlush(bit, 4);  /* extension_start_code_identifier */
        HMXBitFlush(bit, 8);  /* profile_and_level_indication */
        HMXBitFlush(bit, 1);  /* progressive_sequence */
        HMXBitFlush(bit, 2);  /* chroma_format */
        HMXBitFlush(bit, 4);  /* size extensions */
        ext->bitRateExtension = HMXBitGetBit(bit, 12);
        HMXBitFlush(bit, 1);  /* marker */
        HMXBitFlush(bit, 8);  /* vbv_buffer_size_extension */
        HMXBitFlush(bit, 1);  /* low_delay */
        ext->frameRateN = HMXBitGetBit(bit, 2);
        ext->frameRateD = HMXBitGetBit(bit, 5);
        if (HMXBitError(bit))
            memset(ext, 0, sizeof(*ext));
        HMXBitClose(bit);
        return;
    }
}

int UtilGetMPEG12Info(const uint8_t *data, uint32_t size, HMXVideoStreamInfo *info)
{
    if (!data)
        return 0;
    uint32_t at = find_code(data, size, 0, SEQUENCE_HEADER_CODE);
    if (at >= size) {
        HMX_TRACE_E("no sequence header\n");
        return 0;
    }
    HMXBit *bit = HMXBitOpen((void *)(data + at + 4), size - at - 4);
    if (!bit)
        return 0;
    uint32_t width = HMXBitGetBit(bit, 12);
    uint32_t height = HMXBitGetBit(bit, 12);
    HMXBitFlush(bit, 4); /* aspect_ratio_information */
    uint32_t frameRateCode = HMXBitGetBit(bit, 4);
    uint32_t bitRateValue = HMXBitGetBit(bit, 18);
    int truncated = HMXBitError(bit);
    HMXBitClose(bit);
    if (truncated) {
        HMX_TRACE_E("sequence header cut short\n");
        return 0;
    }
    SequenceExtension ext;
    read_sequence_extension(data, size, at + 4, &ext);
    if (info) {
        uint64_t bitRate = (uint64_t)(bitRateValue | ext.bitRateExtension << 18) * 400u;
        info->width = width;
        info->height = height;
        info->bitRate = bitRate > UINT32_MAX ? UINT32_MAX : (uint32_t)bitRate;
        uint32_t rate = frameRateCode < 12 ? kMpegFrameRates[frameRateCode] : 0;
        info->frameRate = (uint32_t)((uint64_t)rate * (ext.frameRateN + 1) / (ext.frameRateD + 1));
    }
    return 1;
}

/* Bits needed for a value: 1 for 0 and 1, 0 for a negative value. */
static uint32_t GetBitSize(int64_t value)
{
    if (value < 0)
        return 0;
    uint32_t bits = 1;
    while (value >> bits)
        bits++;
    return bits;
}

static uint32_t read_complexity(HMXBit *bit)
{
    uint32_t method = HMXBitGetBit(bit, 2);
    uint32_t complexity = 1u << 24;
    if (method > 1)
        return complexity;
    if (!HMXBitGet1Bit(bit))
        complexity |= HMXBitGetBit(bit, 6) << 16; /* shape */
    if (!HMXBitGet1Bit(bit))
        complexity |= HMXBitGetBit(bit, 4) << 12; /* texture set 1 */
    HMXBitFlush(bit, 1);
    if (!HMXBitGet1Bit(bit))
        complexity |= HMXBitGetBit(bit, 4) << 8; /* texture set 2 */
    if (!HMXBitGet1Bit(bit))
        complexity |= HMXBitGetBit(bit, 6) << 2; /* motion compensation */
    HMXBitFlush(bit, 1);
    if (method == 1 && !HMXBitGet1Bit(bit))
        complexity |= HMXBitGetBit(bit, 2); /* version 2 */
    return complexity;
}

/* video_object_layer() of ISO/IEC 14496-2 up to the scalability flag. */
static int parse_vol(HMXBit *bit, HMXVideoStreamInfo *info, HMXMpeg4Vol *vol)
{
    uint32_t verid = 1;
    HMXBitFlush(bit, 1); /* random_accessible_vol */
    vol->objectType = HMXBitGetBit(bit, 8);
    if (HMXBitGet1Bit(bit)) {
        verid = HMXBitGetBit(bit, 4);
        HMXBitFlush(bit, 3); /* priority */
    }
    if (HMXBitGetBit(bit, 4) == 15)
        HMXBitFlush(bit, 16); /* pixel aspect ratio */
    if (HMXBitGet1Bit(bit)) { /* vol_control_parameters */
        HMXBitFlush(bit, 3);  /* chroma_format, low_delay */
        if (HMXBitGet1Bit(bit)) {
            /* Bit rate, buffer size and occupancy: 79 bits (a flush takes
             * at most 32). */
            HMXBitFlush(bit, 32);
            HMXBitFlush(bit, 32);
            HMXBitFlush(bit, 15);
        }
    }
    if (HMXBitGetBit(bit, 2) != 0) {
        HMX_TRACE_E("[DecVideo] GetMPEG4Info - Parsing Error for video_object_layer_shape\n");
        return 0;
    }
    HMXBitFlush(bit, 1);
    vol->timeIncrementResolution = HMXBitGetBit(bit, 16);
    vol->timeIncrementBits = GetBitSize((int64_t)vol->timeIncrementResolution - 1);
    HMXBitFlush(bit, 1);
    if (HMXBitGet1Bit(bit))
        vol->fixedTimeIncrement = HMXBitGetBit(bit, (int)vol->timeIncrementBits);
    HMXBitFlush(bit, 1);
    vol->width = HMXBitGetBit(bit, 13);
    HMXBitFlush(bit, 1);
    vol->height = HMXBitGetBit(bit, 13);
    HMXBitFlush(bit, 1);
    if (HMXBitError(bit))
        return 0;
    if (info) {
        info->width = vol->width;
        info->height = vol->height;
    }
    vol->interlaced = HMXBitGet1Bit(bit);
    HMXBitFlush(bit, 1); /* obmc_disable */
    if (HMXBitGetBit(bit, verid == 1 ? 1 : 2) != 0) {
        HMX_TRACE_E("[DecVideo] GetMPEG4Info - Parsing Error for sprite_enable\n");
        return 0;
    }
    if (HMXBitGet1Bit(bit))
        HMXBitFlush(bit, 8); /* quant_precision, bits_per_pixel */
    if (HMXBitGet1Bit(bit) != 0) {
        HMX_TRACE_E("[DecVideo] GetMPEG4Info - Parsing Error for quant_type\n");
        return 0;
    }
    vol->quantType = 0;
    if (verid != 1)
        HMXBitFlush(bit, 1); /* quarter_sample */
    if (!HMXBitGet1Bit(bit))
        vol->complexity = read_complexity(bit);
    vol->resyncMarkers = 1 - HMXBitGet1Bit(bit);
    if (HMXBitGet1Bit(bit)) {
        vol->dataPartitioned = 1;
        vol->reversibleVlc = HMXBitGet1Bit(bit);
    }
    if (verid != 1) {
        if (HMXBitGet1Bit(bit))
            HMXBitFlush(bit, 3); /* newpred message and segment types */
        HMXBitFlush(bit, 1);     /* reduced_resolution_vop_enable */
    }
    HMXBitFlush(bit, 1); /* scalability */
    return !HMXBitError(bit);
}

int UtilGetMPEG4Info(const uint8_t *data, uint32_t size, HMXVideoStreamInfo *info,
                     HMXMpeg4Vol *vol)
{
    if (!data)
        return 0;
    uint32_t at = 0;
    while (size - at > 4 && !(data[at] == 0 && data[at + 1] == 0 && data[at + 2] == 1 &&
                              (data[at + 3] & 0xF0) == 0x20))
        at++;
    if (size < 4 || size - at <= 4) {
        HMX_TRACE_E("[Util]\tUtilGetMPEG4Info - Parsing Error for VOL Start Code\n");
        return 0;
    }
    HMXBit *bit = HMXBitOpen((void *)(data + at + 4), size - at - 4);
    if (!bit)
        return 0;
    HMXMpeg4Vol values;
    memset(&values, 0, sizeof(values));
    int ok = parse_vol(bit, info, &values);
    HMXBitClose(bit);
    if (vol)
        *vol = values;
    return ok;
}

/* MPEG-4 stuffing: a 0 bit and then 1 bits up to the byte boundary. */
static void put_stuffing(HMXBit *bit)
{
    int used = HMXBitGetProcessed(bit) % 8;
    if (used == 0)
        return;
    HMXBitPutBit(bit, 1, 0);
    if (8 - used - 1 > 0)
        HMXBitPutBit(bit, 8 - used - 1, 0xFF);
}

int UtilSetMPEG4Info(uint8_t *out, uint32_t size, const HMXVideoStreamInfo *info,
                     const HMXMpeg4Vol *vol)
{
    static const char kUserData[32] = "MPEG4Info";
    if (!out || !info || !vol || size < HMX_MPEG4_HEADER_SIZE)
        return 0;
    HMXBit *bit = HMXBitOpen(out, HMX_MPEG4_HEADER_SIZE);
    if (!bit)
        return 0;
    HMXBitPutBit(bit, 32, 0x000001B0);
    HMXBitPutBit(bit, 8, 3);       /* profile_and_level_indication */
    HMXBitPutBit(bit, 32, 0x000001B5);
    HMXBitPutBit(bit, 1, 1);       /* is_visual_object_identifier */
    HMXBitPutBit(bit, 4, 1);       /* visual_object_verid */
    HMXBitPutBit(bit, 3, 1);       /* visual_object_priority */
    HMXBitPutBit(bit, 4, 1);       /* visual_object_type: video */
    HMXBitPutBit(bit, 1, 0);       /* video_signal_type */
    put_stuffing(bit);
    HMXBitPutBit(bit, 32, 0x000001B2);
    HMXBitPutByte(bit, sizeof(kUserData), (const uint8_t *)kUserData);
    HMXBitPutBit(bit, 32, 0x00000100);
    HMXBitPutBit(bit, 32, 0x00000120);
    HMXBitPutBit(bit, 1, 0);       /* random_accessible_vol */
    HMXBitPutBit(bit, 8, 1);       /* video_object_type_indication */
    HMXBitPutBit(bit, 1, 1);       /* is_object_layer_identifier */
    HMXBitPutBit(bit, 4, 1);       /* verid */
    HMXBitPutBit(bit, 3, 1);       /* priority */
    HMXBitPutBit(bit, 4, 1);       /* aspect_ratio_info: square */
    HMXBitPutBit(bit, 1, 0);       /* vol_control_parameters */
    HMXBitPutBit(bit, 2, 0);       /* rectangular */
    HMXBitPutBit(bit, 1, 1);
    HMXBitPutBit(bit, 16, vol->timeIncrementResolution);
    HMXBitPutBit(bit, 1, 1);
    HMXBitPutBit(bit, 1, 0);       /* fixed_vop_rate */
    HMXBitPutBit(bit, 1, 1);
    HMXBitPutBit(bit, 13, info->width);
    HMXBitPutBit(bit, 1, 1);
    HMXBitPutBit(bit, 13, info->height);
    HMXBitPutBit(bit, 1, 1);
    HMXBitPutBit(bit, 1, 0);       /* interlaced */
    HMXBitPutBit(bit, 1, 1);       /* obmc_disable */
    HMXBitPutBit(bit, 1, 0);       /* sprite_enable */
    HMXBitPutBit(bit, 1, 0);       /* not_8_bit */
    HMXBitPutBit(bit, 1, vol->quantType ? 1 : 0);
    if (vol->quantType)
        HMXBitPutBit(bit, 2, 0);   /* no intra or non-intra matrices */
    HMXBitPutBit(bit, 1, 1);       /* complexity_estimation_disable */
    HMXBitPutBit(bit, 1, 1);       /* resync_marker_disable */
    HMXBitPutBit(bit, 1, 0);       /* data_partitioned */
    HMXBitPutBit(bit, 1, 0);       /* scalability */
    put_stuffing(bit);
    int written = HMXBitGetProcessed(bit) / 8;
    int failed = HMXBitError(bit);
    HMXBitClose(bit);
    return failed ? 0 : written;
}

int VopCheckCoded(const uint8_t *frame, uint32_t size, int timeIncrementBits)
{
    if (!frame)
        return 1;
    uint32_t limit = size < VOP_SEARCH_LIMIT + 4 ? size : VOP_SEARCH_LIMIT + 4;
    uint32_t at = 0;
    while (at + 4 <= limit && be32(frame + at) != VOP_START_CODE)
        at++;
    if (at + 4 > limit)
        return 1;
    HMXBit *bit = HMXBitOpen((void *)(frame + at + 4), size - at - 4);
    if (!bit)
        return 1;
    HMXBitFlush(bit, 2); /* vop_coding_type */
    while (HMXBitGet1Bit(bit) && !HMXBitError(bit))
        ; /* modulo_time_base */
    HMXBitFlush(bit, 1);
    HMXBitFlush(bit, timeIncrementBits < 0 ? 0 : timeIncrementBits > 16 ? 16 : timeIncrementBits);
    HMXBitFlush(bit, 1);
    int coded = (int)HMXBitGet1Bit(bit);
    if (HMXBitError(bit))
        coded = 1;
    HMXBitClose(bit);
    return coded;
}
