/* Stream description from codec configuration: the dispatch by codec code,
 * the avcC and hvcC headers, and the H.264 and H.265 parameter-set parsers.
 * Parameter sets come from recordings: they are parsed from a copy with the
 * emulation-prevention bytes removed, through the bounded bit reader, and
 * a read past the data fails the parse. */
#define HMX_TRACE_MODULE "utilvideo"

#include <string.h>

#include "hmx_core.h"
#include "hmxutil_string.h"
#include "hmxutil_video.h"
#include "hmxutil_video_priv.h"

/* The fixed part of an hvcC record is bytes 0 to 22. The last of them is the array count, so the
   first array starts at byte 23. */
#define HVCC_HEADER_SIZE 23
/* Bound on the coded width and height in read_sps_size, tested before cropping. Accepted sizes
   therefore fit the final casts to uint32_t. */
#define MAX_PICTURE_SIDE 65536u

/* Exp-Golomb ue(v); more than 31 leading zeros is malformed. */
static uint32_t UtilGetUE(HMXBit *bit, int *bad)
{
    /* Counts the zeros before the first one bit; that many suffix bits follow it. The bits 00101
       give zeros = 2 and suffix 1, so the value is (1 << 2) - 1 + 1 = 4. */
    int zeros = 0;
    while (HMXBitGet1Bit(bit) == 0) {
        /* A malformed code sets *bad and returns 0. *bad is never cleared here, so a caller can
           read several values and test it once. */
        if (++zeros > 31 || HMXBitError(bit)) {
            *bad = 1;
            return 0;
        }
    }
    if (zeros == 0)
        return 0;
    /* The shift is done in 64 bits. With 31 zeros the largest result is 4294967294, which still
       fits the return type. Running out of data inside the suffix does not set *bad, so the
       parsers test HMXBitError as well. */
    return (uint32_t)(((uint64_t)1 << zeros) - 1 + HMXBitGetBit(bit, zeros));
}

/* Signed Exp-Golomb se(v), mapped from the unsigned code: 0, 1, 2, 3, 4 become 0, 1, -1, 2, -2. A
   malformed code yields 0 with *bad set. */
static int32_t read_se(HMXBit *bit, int *bad)
{
    uint32_t k = UtilGetUE(bit, bad);
    return (k & 1) ? (int32_t)((k + 1) / 2) : -(int32_t)(k / 2);
}

static int is_h264(uint32_t codec)
{
    return codec == HMX_MKTAG('A', 'V', 'C', '1') || codec == HMX_MKTAG('a', 'v', 'c', '1') ||
           codec == HMX_MKTAG('H', '2', '6', '4');
}

static int is_h265(uint32_t codec)
{
    return codec == HMX_MKTAG('H', 'E', 'V', '1') || codec == HMX_MKTAG('h', 'v', 'c', '1') ||
           codec == HMX_MKTAG('h', 'e', 'v', '1') || codec == HMX_MKTAG('H', '2', '6', '5') ||
           codec == HMX_MKTAG('H', 'E', 'V', 'C');
}

static int is_mpeg4(uint32_t codec)
{
    return codec == HMX_MKTAG('X', 'V', 'I', 'D') || codec == HMX_MKTAG('M', 'P', '4', 'S') ||
           codec == HMX_MKTAG('M', 'P', '4', 'V');
}

/* info is input as well as output: its codec field must be set, because it picks the parser. Any
   nonzero parser result becomes 1; a null info or a code that no branch knows gives 0. */
int HMXUtil_GetVideoInfo(const uint8_t *data, uint32_t size, HMXVideoStreamInfo *info)
{
    if (!info)
        return 0;
    uint32_t codec = info->codec;
    int ok;
    if (is_h264(codec))
        ok = HMXUtil_GetH264Info(data, size, info, NULL);
    else if (is_h265(codec))
        ok = HMXUtil_GetH265Info(data, size, info, NULL);
    else if (is_mpeg4(codec))
        ok = UtilGetMPEG4Info(data, size, info, NULL);
    else if (codec == HMX_MKTAG('M', 'P', 'E', 'G'))
        ok = UtilGetMPEG12Info(data, size, info);
    else
        ok = 0;
    return ok ? 1 : 0;
}

/* Reads the profile bytes of an avcC record, not the picture size; info is left untouched. param
   may already hold header values when a later check fails, so it counts only when 1 is returned. */
int HMXUtil_GetH264Info(const uint8_t *data, uint32_t size, HMXVideoStreamInfo *info,
                        HMXAvcParam *param)
{
    (void)info;
    /* Header, the first SPS length, its NAL header and three bytes. */
    if (!data || size < 12)
        return 0;
    if (param) {
        param->profile = data[1];
        param->constraints = data[2];
        param->level = data[3];
        param->nalLengthSize = (data[4] & 3u) + 1;
    }
    /* The SPS length is big-endian and the SPS itself starts at byte 8. The minimum of 4 covers
       its NAL header and the three bytes read from 9 to 11. */
    uint32_t spsLength = (uint32_t)data[6] << 8 | data[7];
    if ((data[5] & 0x1F) == 0 || spsLength < 4 || 8u + spsLength > size)
        return 0;
    /* The NAL type is the low five bits, so both 0x67 and 0x27 pass as an SPS. */
    if ((data[8] & 0x1F) != 7)
        return 0;
    /* The SPS's own bytes replace the header copies stored above, so the SPS wins where the two
       disagree. */
    if (param) {
        param->profile = data[9];
        param->constraints = data[10];
        param->level = data[11];
    }
    return 1;
}

/* An hvcC whose header and arrays lie inside its size. */
static int hvcc_valid(const uint8_t *data, uint32_t size)
{
    /* Only record version 1 is accepted. The size test also makes the fixed header readable for
       the callers, which use bytes 1 and 12 after this check. */
    if (!data || size < HVCC_HEADER_SIZE || data[0] != 1)
        return 0;
    /* The position is 64 bits wide so that adding a length cannot wrap around and slip past the
       size tests. */
    uint64_t pos = HVCC_HEADER_SIZE;
    for (uint32_t a = 0; a < data[22]; a++) {
        if (pos + 3 > size)
            return 0;
        uint32_t units = (uint32_t)data[pos + 1] << 8 | data[pos + 2];
        pos += 3;
        for (uint32_t u = 0; u < units; u++) {
            if (pos + 2 > size)
                return 0;
            /* Two arrays holding one unit each, of 24 and 40 bytes, move pos from 23 to 26, 52, 55
               and 97. Bytes left after the last array are allowed. */
            uint32_t n = (uint32_t)data[pos] << 8 | data[pos + 1];
            if (pos + 2 + n > size)
                return 0;
            pos += 2 + (uint64_t)n;
        }
    }
    return 1;
}

/* Takes only profile and level from the header; the SPS inside the record is not decoded, so no
   picture size is set. The whole record is checked first, which leaves info unchanged on failure. */
int HMXUtil_GetH265Info(const uint8_t *data, uint32_t size, HMXVideoStreamInfo *info,
                        void *unused)
{
    (void)unused;
    if (!hvcc_valid(data, size)) {
        HMX_TRACE_E("not an hvcC record (%u bytes)\n", size);
        return 0;
    }
    if (info) {
        info->profile = data[1] & 0x1Fu;
        info->level = data[12];
    }
    return 1;
}

/* Makes the same check as HMXUtil_GetH265Info but reports differently: 0 is success here, where
   that function returns 1. Only four fields of spsPtl are written; the rest of param stays as the
   caller left it. */
int32_t UtilConvH265Info(const uint8_t *data, uint32_t size, HMXHevcParam *param)
{
    if (!hvcc_valid(data, size)) {
        HMX_TRACE_E("not an hvcC record (%u bytes)\n", size);
        return HMX_ERR_FORMAT;
    }
    if (param) {
        /* Byte 1 packs two bits of profile space, one tier bit and five profile bits. 0x21 gives
           space 0, tier 1 and profile 1. */
        param->spsPtl.general_profile_space = (uint8_t)(data[1] >> 6);
        param->spsPtl.general_tier_flag = (uint8_t)((data[1] >> 5) & 1);
        param->spsPtl.general_profile_idc = (uint8_t)(data[1] & 0x1F);
        param->spsPtl.general_level_idc = data[12];
    }
    return 0;
}

/* Profiles whose SPS carries chroma format, bit depths and scaling lists. */
static int has_chroma_info(uint32_t profile)
{
    /* For a profile not listed here read_sps_chroma is skipped. If its SPS did carry those fields,
       everything after them would be read from the wrong bit. */
    static const uint8_t kProfiles[] = {100, 110, 122, 244, 44, 83, 86, 118,
                                        128, 138, 139, 134, 135, 144};
    for (size_t i = 0; i < sizeof(kProfiles); i++)
        if (profile == kProfiles[i])
            return 1;
    return 0;
}

/* The entries are not kept, but they must be decoded because the coded length depends on them:
   once next becomes 0, no further deltas are present in the stream. */
static void skip_scaling_list(HMXBit *bit, int size, int *bad)
{
    int32_t last = 8, next = 8;
    for (int j = 0; j < size && !*bad; j++) {
        if (next != 0) {
            int32_t delta = read_se(bit, bad);
            if (delta < -128 || delta > 127) {
                *bad = 1;
                return;
            }
            /* Adding 256 keeps the dividend positive for a negative delta: last 8 and delta -10
               give 254. Last 8 and delta -8 give 0, which ends the coded part. */
            next = (last + delta + 256) % 256;
        }
        if (next != 0)
            last = next;
    }
}

/* Collected by parse_sps and its helpers, since the crop units in read_sps_size depend on chroma
   fields read earlier. The struct must start zeroed: separateColourPlane is written only when its
   bit is present. */
typedef struct SpsValues {
    uint32_t profile, constraints, level, refFrames;
    uint32_t chromaFormat;
    uint32_t separateColourPlane;
    /* In luma samples. 64 bits are needed because the macroblock counts are multiplied before they
       are checked. */
    uint64_t width, height;
} SpsValues;

/* The syntax has no field lengths to skip by, so even the discarded values must be read in order
   to reach the next one. */
static void read_sps_chroma(HMXBit *bit, SpsValues *v, int *bad)
{
    v->chromaFormat = UtilGetUE(bit, bad);
    if (v->chromaFormat > 3) {
        *bad = 1;
        return;
    }
    if (v->chromaFormat == 3)
        v->separateColourPlane = HMXBitGet1Bit(bit);
    /* Depths of 8 to 14 bits are coded as 0 to 6. The second read is left out only when the first
       value has already failed the parse. */
    if (UtilGetUE(bit, bad) > 6 || UtilGetUE(bit, bad) > 6) { /* bit depths minus 8 */
        *bad = 1;
        return;
    }
    HMXBitGet1Bit(bit); /* qpprime_y_zero_transform_bypass_flag */
    if (HMXBitGet1Bit(bit)) { /* seq_scaling_matrix_present_flag */
        /* 4:4:4 video has six 8x8 lists instead of two, hence 12 lists. The first six lists have
           16 entries and the others 64, each behind its own present flag. */
        int lists = v->chromaFormat != 3 ? 8 : 12;
        for (int i = 0; i < lists && !*bad; i++)
            if (HMXBitGet1Bit(bit))
                skip_scaling_list(bit, i < 6 ? 16 : 64, bad);
    }
}

/* None of these frame-number and picture-order values is kept, but each type has its own layout,
   and reading the wrong one would corrupt the size fields that follow. Type 2 carries nothing
   more. */
static void read_sps_order(HMXBit *bit, int *bad)
{
    if (UtilGetUE(bit, bad) > 12) /* log2_max_frame_num_minus4 */
        *bad = 1;
    uint32_t type = UtilGetUE(bit, bad);
    if (type == 0) {
        if (UtilGetUE(bit, bad) > 12)
            *bad = 1;
    } else if (type == 1) {
        HMXBitGet1Bit(bit);
        read_se(bit, bad);
        read_se(bit, bad);
        uint32_t cycle = UtilGetUE(bit, bad);
        /* The standard allows at most 255 entries. Setting *bad also stops the loop below before
           its first read. */
        if (cycle > 255)
            *bad = 1;
        for (uint32_t i = 0; i < cycle && !*bad; i++)
            read_se(bit, bad);
    } else if (type > 2) {
        *bad = 1;
    }
}

/* Picture size from macroblocks, frame/field coding and the cropping
 * window (ITU-T H.264 clause 7.4.2.1.1). */
static void read_sps_size(HMXBit *bit, SpsValues *v, int *bad)
{
    /* Both counts are coded minus one and are widened before the addition, so the largest code
       cannot wrap to zero. */
    uint64_t widthMbs = (uint64_t)UtilGetUE(bit, bad) + 1;
    uint64_t heightUnits = (uint64_t)UtilGetUE(bit, bad) + 1;
    uint32_t frameMbsOnly = HMXBitGet1Bit(bit);
    if (!frameMbsOnly)
        HMXBitGet1Bit(bit); /* mb_adaptive_frame_field_flag */
    HMXBitGet1Bit(bit);     /* direct_8x8_inference_flag */
    v->width = widthMbs * 16;
    /* Without frame_mbs_only_flag each height unit stands for two macroblock rows, hence the
       factor 2. With the flag set, coded values 119 and 67 give 120 * 16 = 1920 and 68 * 16 * 1 =
       1088. */
    v->height = heightUnits * 16 * (2 - frameMbsOnly);
    if (v->width > MAX_PICTURE_SIDE || v->height > MAX_PICTURE_SIDE) {
        *bad = 1;
        return;
    }
    if (HMXBitGet1Bit(bit)) { /* frame_cropping_flag */
        uint64_t left = UtilGetUE(bit, bad), right = UtilGetUE(bit, bad);
        uint64_t top = UtilGetUE(bit, bad), bottom = UtilGetUE(bit, bad);
        /* Separately coded colour planes are each treated like monochrome, so the chroma
           subsampling must not scale the crop offsets. */
        uint32_t chromaArrayType = v->separateColourPlane ? 0 : v->chromaFormat;
        uint64_t unitX = 1, unitY = 2 - frameMbsOnly;
        if (chromaArrayType != 0) {
            unitX = chromaArrayType == 3 ? 1 : 2;
            unitY *= chromaArrayType == 1 ? 2 : 1;
        }
        uint64_t cropX = unitX * (left + right), cropY = unitY * (top + bottom);
        /* Refusing a crop as large as the picture keeps the unsigned subtractions below from
           wrapping and leaves at least one sample each way. */
        if (cropX >= v->width || cropY >= v->height) {
            *bad = 1;
            return;
        }
        v->width -= cropX;
        v->height -= cropY;
    }
}

/* Follows the order of the H.264 SPS syntax, starting at the profile byte, and stops after the
   cropping fields. A failure in one step keeps the later steps from running on misplaced bits. */
static int parse_sps(HMXBit *bit, SpsValues *v)
{
    int bad = 0;
    v->profile = HMXBitGetBit(bit, 8);
    v->constraints = HMXBitGetBit(bit, 8);
    v->level = HMXBitGetBit(bit, 8);
    /* 4:2:0 is the standard's value for an SPS without a chroma format field; the crop units need
       it. */
    v->chromaFormat = 1;
    if (UtilGetUE(bit, &bad) > 31) /* seq_parameter_set_id */
        return 0;
    if (has_chroma_info(v->profile))
        read_sps_chroma(bit, v, &bad);
    if (!bad)
        read_sps_order(bit, &bad);
    if (!bad) {
        v->refFrames = UtilGetUE(bit, &bad);
        HMXBitGet1Bit(bit); /* gaps_in_frame_num_value_allowed_flag */
        read_sps_size(bit, v, &bad);
    }
    /* Fixed-width reads past the end do not set bad, so the reader's own error state has to be
       tested too. */
    return !bad && !HMXBitError(bit);
}

/* Expects the SPS without its NAL header, so the first byte is the profile. param and info are
   each optional and are written only after the parse succeeds. nalLengthSize is not touched,
   because an SPS does not carry it. */
int UtilGetSPSPPSInfo(const uint8_t *data, uint32_t size, HMXVideoStreamInfo *info,
                      HMXAvcParam *param)
{
    if (!data || size < 4)
        return 0;
    uint32_t length;
    uint8_t *rbsp = hmxutil_rbsp_copy(data, size, &length);
    if (!rbsp)
        return 0;
    HMXBit *bit = HMXBitOpen(rbsp, length);
    SpsValues v;
    memset(&v, 0, sizeof(v));
    int ok = bit && parse_sps(bit, &v);
    /* The reader was opened over rbsp, so it is closed before that buffer is freed. */
    HMXBitClose(bit);
    HMX_FREE(rbsp);
    if (!ok) {
        HMX_TRACE_E("SPS does not parse (%u bytes)\n", size);
        return 0;
    }
    if (param) {
        param->profile = v.profile;
        param->constraints = v.constraints;
        param->level = v.level;
        param->refFrames = v.refFrames;
    }
    if (info) {
        info->width = (uint32_t)v.width;
        info->height = (uint32_t)v.height;
    }
    return 1;
}

/* Reads the 88 bits shared by the general part and the sub-layers: 2 + 1 + 5 + 32 + 4 + 44. The
   level byte is left to the caller because a sub-layer can have a level without this block. */
static void read_ptl_flags(HMXBit *bit, uint8_t *space, uint8_t *tier, uint8_t *idc,
                           uint8_t compat[32], uint8_t source[4])
{
    *space = (uint8_t)HMXBitGetBit(bit, 2);
    *tier = (uint8_t)HMXBitGetBit(bit, 1);
    *idc = (uint8_t)HMXBitGetBit(bit, 5);
    for (int j = 0; j < 32; j++)
        compat[j] = (uint8_t)HMXBitGet1Bit(bit);
    for (int j = 0; j < 4; j++)
        source[j] = (uint8_t)HMXBitGet1Bit(bit);
    HMXBitFlush(bit, 32); /* 43 reserved bits and the in-bld flag */
    HMXBitFlush(bit, 12);
}

/* Starts at the reader's current position and, on success, leaves it just behind the structure, so
   an SPS parser can go on from there. ptl may be partly filled when an error is returned. */
int32_t HMXUtil_H26xGetProfileTierLevel(HMXBit *bit, HMXProfileTierLevel *ptl,
                                        uint8_t maxNumSubLayersMinus1)
{
    if (!bit || !ptl)
        return HMX_ERR_FORMAT;
    if (maxNumSubLayersMinus1 > HMX_HEVC_MAX_SUB_LAYERS) {
        HMX_TRACE_E("%u sub-layers\n", maxNumSubLayersMinus1 + 1u);
        return HMX_ERR_FORMAT;
    }
    uint8_t source[4];
    read_ptl_flags(bit, &ptl->general_profile_space, &ptl->general_tier_flag,
                   &ptl->general_profile_idc, ptl->general_profile_compatibility_flag, source);
    ptl->general_progressive_source_flag = source[0];
    ptl->general_interlaced_source_flag = source[1];
    ptl->general_non_packed_constraint_flag = source[2];
    ptl->general_frame_only_constraint_flag = source[3];
    ptl->general_level_idc = (uint8_t)HMXBitGetBit(bit, 8);
    int n = maxNumSubLayersMinus1;
    for (int i = 0; i < n; i++) {
        ptl->sub_layer_profile_present_flag[i] = (uint8_t)HMXBitGet1Bit(bit);
        ptl->sub_layer_level_present_flag[i] = (uint8_t)HMXBitGet1Bit(bit);
    }
    /* The flag pairs are padded to eight as soon as there is one sub-layer: n = 2 is followed by
       six reserved pairs. With n = 0 there is no padding. */
    if (n > 0)
        for (int i = n; i < 8; i++)
            HMXBitFlush(bit, 2); /* reserved_zero_2bits */
    /* Sub-layer data follows only after all the flags. An absent part takes no bits, and its
       fields in ptl are not written. */
    for (int i = 0; i < n; i++) {
        if (ptl->sub_layer_profile_present_flag[i]) {
            read_ptl_flags(bit, &ptl->sub_layer_profile_space[i], &ptl->sub_layer_tier_flag[i],
                           &ptl->sub_layer_profile_idc[i],
                           ptl->sub_layer_profile_compatibility_flag[i], source);
            ptl->sub_layer_progressive_source_flag[i] = source[0];
            ptl->sub_layer_interlaced_source_flag[i] = source[1];
            ptl->sub_layer_non_packed_constraint_flag[i] = source[2];
            ptl->sub_layer_frame_only_constraint_flag[i] = source[3];
        }
        if (ptl->sub_layer_level_present_flag[i])
            ptl->sub_layer_level_idc[i] = (uint8_t)HMXBitGetBit(bit, 8);
    }
    return HMXBitError(bit) ? HMX_ERR_FORMAT : 0;
}

/* Opens a bit reader over a unit's payload (after its two header bytes),
 * emulation prevention removed. */
static HMXBit *open_payload(const uint8_t *unit, uint32_t length, uint8_t **rbsp)
{
    /* The caller must pass at least two bytes, or length - 2 would wrap. On success the caller
       frees *rbsp after closing the reader; on failure *rbsp is NULL and nothing is left to free. */
    uint32_t n;
    *rbsp = hmxutil_rbsp_copy(unit + 2, length - 2, &n);
    if (!*rbsp)
        return NULL;
    HMXBit *bit = HMXBitOpen(*rbsp, n);
    if (!bit) {
        HMX_FREE(*rbsp);
        *rbsp = NULL;
    }
    return bit;
}

/* Reads the VPS up to the end of its profile, tier and level. The sub-layer count comes first
   because it sets the length of that structure. */
static int32_t parse_vps(const uint8_t *unit, uint32_t length, HMXHevcParam *p)
{
    uint8_t *rbsp;
    HMXBit *bit = open_payload(unit, length, &rbsp);
    if (!bit)
        return HMX_ERR_NOMEM;
    p->vps_video_parameter_set_id = (uint8_t)HMXBitGetBit(bit, 4);
    p->vps_base_layer_internal_flag = (uint8_t)HMXBitGet1Bit(bit);
    p->vps_base_layer_available_flag = (uint8_t)HMXBitGet1Bit(bit);
    p->vps_max_layers_minus1 = (uint8_t)HMXBitGetBit(bit, 6);
    p->vps_max_sub_layers_minus1 = (uint8_t)HMXBitGetBit(bit, 3);
    p->vps_temporal_id_nesting_flag = (uint8_t)HMXBitGet1Bit(bit);
    HMXBitFlush(bit, 16); /* vps_reserved_0xffff_16bits */
    int32_t r = HMXUtil_H26xGetProfileTierLevel(bit, &p->vpsPtl, p->vps_max_sub_layers_minus1);
    HMXBitClose(bit);
    HMX_FREE(rbsp);
    return r;
}

/* Reads from the VPS id to the picture height. The Exp-Golomb fields are reached only if the
   variable-length profile structure parsed. The stored size is the coded one; the conformance
   window is not read. */
static int32_t parse_hevc_sps(const uint8_t *unit, uint32_t length, HMXHevcParam *p)
{
    uint8_t *rbsp;
    int bad = 0;
    HMXBit *bit = open_payload(unit, length, &rbsp);
    if (!bit)
        return HMX_ERR_NOMEM;
    p->sps_video_parameter_set_id = (uint8_t)HMXBitGetBit(bit, 4);
    p->sps_max_sub_layers_minus1 = (uint8_t)HMXBitGetBit(bit, 3);
    HMXBitGet1Bit(bit); /* sps_temporal_id_nesting_flag */
    int32_t r = HMXUtil_H26xGetProfileTierLevel(bit, &p->spsPtl, p->sps_max_sub_layers_minus1);
    if (r == 0) {
        uint32_t id = UtilGetUE(bit, &bad);
        uint32_t chroma = UtilGetUE(bit, &bad);
        /* This flag exists only for 4:4:4. Leaving it unread would shift the width by one bit. */
        if (chroma == 3)
            HMXBitGet1Bit(bit); /* separate_colour_plane_flag */
        uint32_t width = UtilGetUE(bit, &bad);
        uint32_t height = UtilGetUE(bit, &bad);
        /* The 0xFFFF limits ensure that a successful result was not cut by the casts to uint16_t
           below. */
        if (bad || HMXBitError(bit) || id > 15 || chroma > 3 || width > 0xFFFF || height > 0xFFFF)
            r = HMX_ERR_FORMAT;
        p->sps_seq_parameter_set_id = (uint8_t)id;
        p->chroma_format_idc = (uint8_t)chroma;
        p->pic_width_in_luma_samples = (uint16_t)width;
        p->pic_height_in_luma_samples = (uint16_t)height;
    }
    HMXBitClose(bit);
    HMX_FREE(rbsp);
    return r;
}

static void trace_ptl(const char *what, const HMXProfileTierLevel *ptl)
{
    /* Each of the 32 flags takes a digit and a space, which with the terminator makes 65 bytes. */
    char flags[32 * 2 + 1];
    for (int i = 0; i < 32; i++) {
        flags[2 * i] = (char)('0' + ptl->general_profile_compatibility_flag[i]);
        flags[2 * i + 1] = ' ';
    }
    flags[64] = '\0';
    HMX_TRACE_D("\n--- %s PARSED -----------------------------------\n"
                "profile_space %d, tier_flag %d, profile_idc %d, level_idc %d\n%s\n",
                what, ptl->general_profile_space, ptl->general_tier_flag,
                ptl->general_profile_idc, ptl->general_level_idc, flags);
}

/* Locates the parameter sets, then parses the VPS and SPS; the PPS is only located. The stored
   pointers lead into data, which must outlive their use. A pointer already set on entry is kept,
   so the caller clears all three to have them found here. */
int32_t UtilConvH265InfoFromStartCode(const uint8_t *data, uint32_t length, HMXHevcParam *param)
{
    if (!data || length == 0 || !param) {
        HMX_TRACE_E("No codec data!\n");
        return HMX_ERR_FORMAT;
    }
    HMXUnit unit;
    uint32_t at = 0;
    int bad = 0;
    /* Units are taken by type wherever they stand; the first of each counts. */
    while (hmxutil_next_unit(data, length, &at, &unit, &bad)) {
        /* The layer id is split over both header bytes: its top bit is bit 0 of the first byte,
           the other five are the top bits of the second. */
        if (unit.length < 3 || (unit.data[0] & 0x81) != 0 || (unit.data[1] & 0xF8) != 0)
            continue; /* too short, forbidden bit, or not layer 0 */
        /* First bytes 0x40, 0x42 and 0x44 give 32, 33 and 34, the VPS, SPS and PPS types. */
        uint32_t type = (unit.data[0] >> 1) & 0x3Fu;
        if (type == 32 && !param->vps) {
            param->vps = unit.data;
            param->vpsLength = unit.length;
        } else if (type == 33 && !param->sps) {
            param->sps = unit.data;
            param->spsLength = unit.length;
        } else if (type == 34 && !param->pps) {
            param->pps = unit.data;
            param->ppsLength = unit.length;
        }
    }
    if (bad || (!param->vps && !param->sps && !param->pps)) {
        HMX_TRACE_E("no VPS, SPS or PPS\n");
        return HMX_ERR_FORMAT;
    }
    int32_t r = 0;
    /* r carries the first failure forward: a VPS that does not parse keeps the SPS from being
       read, while an absent VPS leaves r at 0. */
    if (param->vps && (r = parse_vps(param->vps, param->vpsLength, param)) == 0)
        trace_ptl("VPS", &param->vpsPtl);
    if (r == 0 && param->sps && (r = parse_hevc_sps(param->sps, param->spsLength, param)) == 0) {
        trace_ptl("SPS", &param->spsPtl);
        HMX_TRACE_D("sps_id %d, chroma_format %d, width %d, height %d\n",
                    param->sps_seq_parameter_set_id, param->chroma_format_idc,
                    param->pic_width_in_luma_samples, param->pic_height_in_luma_samples);
    }
    if (r < 0)
        HMX_TRACE_E("parameter set does not parse\n");
    return r;
}

int UtilSetH264Info(void)
{
    return -1;
}

uint32_t UtilToUpperVideoFourCC(uint32_t code)
{
    /* Copying the code as bytes both ways keeps the letters in their memory order on any machine.
       The array has no terminator, so the count of 4 must be passed. */
    char letters[4];
    memcpy(letters, &code, 4);
    HMXUtilStrntoupper(letters, 4);
    memcpy(&code, letters, 4);
    return code;
}
