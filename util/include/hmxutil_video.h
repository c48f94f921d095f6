/* Codec configuration of the video streams that recordings carry: H.264,
 * H.265, MPEG-4 visual and MPEG-1/2 video. Describes a stream from its
 * configuration bytes, converts H.264/H.265 parameter sets between the
 * length-prefixed form of MP4 sample entries (avcC, hvcC) and start-code
 * form (each unit after 00 00 00 01), converts frames between the two forms,
 * removes emulation-prevention bytes, splits elementary-stream files into
 * frames and writes an MPEG-4 visual header.
 * Configuration bytes come from recordings: every parser is bounded by the
 * size it is given, and every converter by the capacity it is given. */
#ifndef HMXUTIL_VIDEO_H
#define HMXUTIL_VIDEO_H

#include "hmx_bit.h"
#include "hmx_file.h"
#include "hmx_media.h"
#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

/* H.264 parameters: profile_idc, the constraint flags byte, level_idc,
 * bytes of the NAL length prefix (1 to 4), max_num_ref_frames. */
typedef struct HMXAvcParam {
    uint32_t profile;
    uint32_t constraints;
    uint32_t level;
    uint32_t nalLengthSize;
    uint32_t refFrames;
} HMXAvcParam;

#define HMX_HEVC_MAX_SUB_LAYERS 6

/* profile_tier_level() of ITU-T H.265 clause 7.3.3, one byte per element. */
typedef struct HMXProfileTierLevel {
    uint8_t general_profile_space;
    uint8_t general_tier_flag;
    uint8_t general_profile_idc;
    uint8_t general_profile_compatibility_flag[32];
    uint8_t general_progressive_source_flag;
    uint8_t general_interlaced_source_flag;
    uint8_t general_non_packed_constraint_flag;
    uint8_t general_frame_only_constraint_flag;
    uint8_t general_level_idc;
    uint8_t sub_layer_profile_present_flag[HMX_HEVC_MAX_SUB_LAYERS];
    uint8_t sub_layer_level_present_flag[HMX_HEVC_MAX_SUB_LAYERS];
    uint8_t sub_layer_profile_space[HMX_HEVC_MAX_SUB_LAYERS];
    uint8_t sub_layer_tier_flag[HMX_HEVC_MAX_SUB_LAYERS];
    uint8_t sub_layer_profile_idc[HMX_HEVC_MAX_SUB_LAYERS];
    uint8_t sub_layer_profile_compatibility_flag[HMX_HEVC_MAX_SUB_LAYERS][32];
    uint8_t sub_layer_progressive_source_flag[HMX_HEVC_MAX_SUB_LAYERS];
    uint8_t sub_layer_interlaced_source_flag[HMX_HEVC_MAX_SUB_LAYERS];
    uint8_t sub_layer_non_packed_constraint_flag[HMX_HEVC_MAX_SUB_LAYERS];
    uint8_t sub_layer_frame_only_constraint_flag[HMX_HEVC_MAX_SUB_LAYERS];
    uint8_t sub_layer_level_idc[HMX_HEVC_MAX_SUB_LAYERS];
} HMXProfileTierLevel;

/* H.265 parameter sets as parsed from start-code form; the unit pointers
 * point at each unit's first header byte inside the caller's input. The
 * caller provides it zeroed. */
typedef struct HMXHevcParam {
    uint8_t vps_video_parameter_set_id;
    uint8_t vps_base_layer_internal_flag;
    uint8_t vps_base_layer_available_flag;
    uint8_t vps_max_layers_minus1;
    uint8_t vps_max_sub_layers_minus1;
    uint8_t vps_temporal_id_nesting_flag;
    HMXProfileTierLevel vpsPtl;
    const uint8_t *vps;
    uint32_t vpsLength;

    uint8_t sps_video_parameter_set_id;
    uint8_t sps_max_sub_layers_minus1;
    HMXProfileTierLevel spsPtl;
    uint8_t sps_seq_parameter_set_id;
    uint8_t chroma_format_idc;
    uint16_t pic_width_in_luma_samples;
    uint16_t pic_height_in_luma_samples;
    const uint8_t *sps;
    uint32_t spsLength;

    const uint8_t *pps;
    uint32_t ppsLength;
} HMXHevcParam;

/* MPEG-4 visual video_object_layer() values. complexity packs the
 * complexity-estimation header: bit 24 estimation present, shape at bits
 * 16-21, texture set 1 at 12-15, texture set 2 at 8-11, motion compensation
 * at 2-7, version-2 group at 0-1. */
typedef struct HMXMpeg4Vol {
    uint32_t timeIncrementResolution;
    uint32_t timeIncrementBits;
    uint32_t quantType;
    uint32_t dataPartitioned;
    uint32_t reversibleVlc;
    uint32_t fixedTimeIncrement;
    uint32_t width;
    uint32_t height;
    uint32_t objectType;
    uint32_t resyncMarkers;
    uint32_t complexity;
    uint32_t interlaced;
} HMXMpeg4Vol;

/* Describes a stream from its configuration by info->codec: "AVC1", "avc1",
 * "H264" (checks the avcC), "HEV1", "hvc1", "hev1", "H265", "HEVC" (profile
 * and level), "XVID", "MP4S", "MP4V" (width, height), "MPEG" (width, height,
 * bit rate, frame rate). 1 when the codec is known and its data parses. */
HMX_API int HMXUtil_GetVideoInfo(const uint8_t *data, uint32_t size, HMXVideoStreamInfo *info);
/* avcC: 1 when its first parameter set is an SPS; param (may be NULL) gets
 * the header values, then profile, constraints and level of that SPS. */
HMX_API int HMXUtil_GetH264Info(const uint8_t *data, uint32_t size, HMXVideoStreamInfo *info,
                                HMXAvcParam *param);
/* hvcC: 1 and info's profile (general_profile_idc) and level when the record
 * parses, else 0. */
HMX_API int HMXUtil_GetH265Info(const uint8_t *data, uint32_t size, HMXVideoStreamInfo *info,
                                void *unused);
/* hvcC header into the SPS profile fields of param; 0 or a negative code. */
HMX_API int32_t UtilConvH265Info(const uint8_t *data, uint32_t size, HMXHevcParam *param);
/* H.264 SPS payload (from profile_idc on, without the NAL header byte):
 * emulation prevention removed, scaling lists skipped, cropping applied.
 * info (may be NULL) gets width and height, param (may be NULL) the
 * profile, constraints, level and reference frames. 1, or 0 when the data
 * does not parse. */
HMX_API int UtilGetSPSPPSInfo(const uint8_t *data, uint32_t size, HMXVideoStreamInfo *info,
                              HMXAvcParam *param);
/* MPEG-1/2 sequence header and extension: 1, or 0 without a header. */
HMX_API int UtilGetMPEG12Info(const uint8_t *data, uint32_t size, HMXVideoStreamInfo *info);
/* MPEG-4 visual VOL: 1, or 0 on a parse error. info and vol may be NULL. */
HMX_API int UtilGetMPEG4Info(const uint8_t *data, uint32_t size, HMXVideoStreamInfo *info,
                             HMXMpeg4Vol *vol);
/* Writes a visual object sequence, VO and VOL header for info's size and
 * vol's resolution and quant type; returns the bytes written
 * (HMX_MPEG4_HEADER_SIZE), or 0 when size is below that. */
#define HMX_MPEG4_HEADER_SIZE 66
HMX_API int UtilSetMPEG4Info(uint8_t *out, uint32_t size, const HMXVideoStreamInfo *info,
                             const HMXMpeg4Vol *vol);
/* There is no H.264 header writer: -1. */
HMX_API int UtilSetH264Info(void);
/* The vop_coded bit of an MPEG-4 frame (1 when no VOP header is found in
 * its first 132 bytes). */
HMX_API int VopCheckCoded(const uint8_t *frame, uint32_t size, int timeIncrementBits);

/* Drops every emulation_prevention_three_byte of a NAL unit in place. */
HMX_API void HMXUtil_H26xRemoveEPB(uint8_t *nal, uint32_t *length);
/* profile_tier_level(1, maxNumSubLayersMinus1); 0, or a negative code for
 * more sub-layers than the record holds or a read past the data. */
HMX_API int32_t HMXUtil_H26xGetProfileTierLevel(HMXBit *bit, HMXProfileTierLevel *ptl,
                                                uint8_t maxNumSubLayersMinus1);

/* Length-prefixed to start-code form, in place: data holds *length bytes in
 * a buffer of capacity bytes. On success *length is the new length; on
 * failure (HMX_ERR_FORMAT for a malformed record, HMX_ERR_BUFSIZE when the
 * result does not fit) data and *length are unchanged. Data already in
 * start-code form is left as it is. Every unit of every array converts, in
 * the record's order. */
HMX_API int32_t HMXUtil_ConvH264InfoToStartCode(uint8_t *data, uint32_t *length,
                                                uint32_t capacity);
HMX_API int32_t HMXUtil_ConvHEVCInfoToStartCode(uint8_t *data, uint32_t *length,
                                                uint32_t capacity);
/* The same for the arrays of an hvcC alone (from its numOfArrays byte on). */
HMX_API int32_t HMXUtil_ConvH265InfoToStartCode(uint8_t *data, uint32_t *length,
                                                uint32_t capacity);

/* Start-code SPS and PPS units to an avcC record with param's profile,
 * constraints, level and NAL length size: SPS units (type 7) first, then PPS
 * units (type 8), other units skipped. out has outCapacity bytes; *outLength
 * gets the record's length. 0, or a negative code (no SPS, a malformed
 * unit, no room). */
HMX_API int32_t UtilConvH264InfoFromStartCode(const uint8_t *data, uint32_t length, uint8_t *out,
                                              uint32_t *outLength, uint32_t outCapacity,
                                              const HMXAvcParam *param);
/* Finds the VPS, SPS and PPS of start-code data in any order and parses the
 * VPS and SPS into param. 0, or a negative code when none is found or a
 * found one does not parse. */
HMX_API int32_t UtilConvH265InfoFromStartCode(const uint8_t *data, uint32_t length,
                                              HMXHevcParam *param);

/* Frames: 4-byte big-endian length prefixes to 4-byte start codes and back,
 * in place. 0, or HMX_ERR_FORMAT with the frame unchanged. */
HMX_API int32_t UtilConvH264FrameToStartCode(uint8_t *frame, uint32_t size);
HMX_API int32_t UtilConvH264FrameFromStartCode(uint8_t *frame, uint32_t size);
/* Start-code units to units after a 2-byte big-endian length (empty units
 * are dropped). Returns the output length, or a negative code. */
HMX_API int32_t HMXUtil_ConvH26xExtraDataFromStartCode(const uint8_t *data, uint32_t length,
                                                       uint8_t *out, uint32_t *outLength,
                                                       uint32_t outCapacity);

/* Frame splitters over an Annex B elementary-stream file positioned at a
 * start code: the bytes of one frame (H.264: one picture; H.265: one unit),
 * the parameter sets alone when the stream starts with them, 0 when the
 * frame does not fit the buffer, the partial count at the end of the file.
 * The next call starts at the next start code. */
HMX_API uint32_t UtilVideo_H264_ReadOneFrame(HMXFile *file, uint8_t *buffer, uint32_t size);
HMX_API uint32_t UtilVideo_H265_ReadOneFrame(HMXFile *file, uint8_t *buffer, uint32_t size);

/* The code with its four letters upper-cased. */
HMX_API uint32_t UtilToUpperVideoFourCC(uint32_t code);

HMX_EXTERN_C_END

#endif
