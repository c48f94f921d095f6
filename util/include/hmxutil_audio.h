/* Audio bitstream information: MPEG audio frame headers (MPEG-1, MPEG-2
 * and the MPEG-2.5 extension; Layer III is the one accepted), the first
 * frame of an MP3 buffer, the sampling rate and channels of an AAC audio
 * configuration, and the samples per frame of the compressed codecs that
 * recordings carry. Nothing here allocates or keeps state. */
#ifndef HMXUTIL_AUDIO_H
#define HMXUTIL_AUDIO_H

#include "hmx_media.h"
#include "hmx_types.h"

HMX_EXTERN_C_BEGIN

/* The WAVE format tag of MPEG Layer III, as HMXUtil_GetMP3Info sets it. */
#define HMX_AUDIO_CODEC_MP3 85u

/* A decoded frame header. */
typedef struct HMXMp3Header {
    uint32_t id;              /* the ID bit as masked from the word: 0 or 0x80000 */
    uint32_t layer;           /* 1 to 3 (4 minus the layer bits) */
    uint32_t crcPresent;      /* 1 when protection_bit is 0 */
    uint32_t bitrateIndex;    /* 0 to 15 */
    uint32_t sampleRateIndex; /* into MP3SampleRate */
    uint32_t padding;
    uint32_t privateBit;
    uint32_t mode;
    uint32_t modeExtension;
    uint32_t rightsFlag;      /* header bit 3 */
    uint32_t homeFlag;        /* header bit 2 */
    uint32_t emphasis;
    uint32_t lsf;             /* 1 for MPEG-2 and MPEG-2.5 */
    uint32_t mpeg25;          /* 1 for MPEG-2.5 */
    uint32_t channels;        /* 1 for single channel, else 2 */
    uint32_t frameSize;       /* bytes of the frame after its 4-byte header */
} HMXMp3Header;

/* kbit/s as [lsf][layer - 1][bitrate_index]; indexes 0 and 15 hold 0. */
HMX_API extern const uint32_t MP3Bitrate[2][3][16];
/* MPEG-1, MPEG-2, MPEG-2.5 rates, then three zeros. */
HMX_API extern const uint32_t MP3SampleRate[12];
/* Samples per frame as [lsf][layer]. */
HMX_API extern const uint32_t MP3SampleNum[2][4];
/* samplingFrequencyIndex 0 to 11 of an AAC configuration. */
HMX_API extern const uint32_t AACSampleRates[12];

/* 32-bit header word, first byte most significant: true for a Layer III
 * header with a usable bit rate and sampling frequency. */
HMX_API int UtilCheck_mp3header(uint32_t header);
/* Fills header; returns the bytes of side information after the header,
 * CRC included (frameSize is computed for Layer III only). */
HMX_API uint32_t UtilDecode_mp3header(HMXMp3Header *header, uint32_t word);
/* The first frame of *buffer: a header at the start is taken at once,
 * otherwise a header followed by three more at frame distance. *buffer and
 * *length move to the frame; NULL when none is found (they may have moved
 * past bytes already skipped). frameLength gets the whole frame's bytes,
 * samples its samples; either may be NULL. */
HMX_API const uint8_t *HMXUtil_GetMP3Frame(const uint8_t **buffer, uint32_t *length,
                                           uint32_t *frameLength, uint32_t *samples);
/* codec, sampleRate, channels and bitRate of the first frame; NULL when no
 * frame is found. */
HMX_API HMXAudioStreamInfo *HMXUtil_GetMP3Info(const uint8_t *buffer, uint32_t length,
                                               HMXAudioStreamInfo *info, uint32_t *samples);
/* sampleRate and channels of an AudioSpecificConfig (its first two bytes;
 * shorter data is ignored). An index beyond the table gives sampleRate 0. */
HMX_API void HMXUtil_UtilGetLATMInfo(const uint8_t *config, uint32_t size,
                                     HMXAudioStreamInfo *info);
/* Samples per frame of an audio codec code, or 0 when it has no fixed
 * value (PCM among them): callers that divide by it test for 0. */
HMX_API uint32_t HMXUtil_GetAudioSampleSize(uint32_t codec);

HMX_EXTERN_C_END

#endif
