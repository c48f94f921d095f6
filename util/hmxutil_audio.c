/* MPEG audio headers (ISO/IEC 11172-3, 13818-3 and MPEG-2.5), AAC audio
 * configurations (ISO/IEC 14496-3) and samples per frame. Buffers come from
 * recordings: every read stays inside the length given. */
#define HMX_TRACE_MODULE "utilaudio"

#include <string.h>

#include "hmx_core.h"
#include "hmxutil_audio.h"

#define MP3_SYNC 0xFFE00000u
#define MP3_FOLLOWERS 3

const uint32_t MP3Bitrate[2][3][16] = {
    {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    },
    {
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
    },
};

const uint32_t MP3SampleRate[12] = {44100, 48000, 32000, 22050, 24000, 16000,
                                    11025, 12000, 8000,  0,     0,     0};

const uint32_t MP3SampleNum[2][4] = {{0, 384, 1152, 1152}, {0, 384, 1152, 576}};

const uint32_t AACSampleRates[12] = {96000, 88200, 64000, 48000, 44100, 32000,
                                     24000, 22050, 16000, 12000, 11025, 8000};

static uint32_t be32(const uint8_t *p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

int UtilCheck_mp3header(uint32_t header)
{
    if ((header & MP3_SYNC) != MP3_SYNC)
        return 0;
    if (((header >> 17) & 3) != 1) /* Layer III only */
        return 0;
    uint32_t bitrate = (header >> 12) & 0xF;
    if (bitrate == 0 || bitrate == 15)
        return 0;
    return ((header >> 10) & 3) != 3;
}

static uint32_t side_info_size(const HMXMp3Header *h)
{
    uint32_t crc = h->crcPresent ? 2 : 0;
    if (h->lsf)
        return crc + (h->channels == 1 ? 9 : 17);
    return crc + (h->channels == 1 ? 17 : 32);
}

uint32_t UtilDecode_mp3header(HMXMp3Header *h, uint32_t word)
{
    if (!h)
        return 0;
    memset(h, 0, sizeof(*h));
    h->id = word & 0x80000u;
    if (word & 0x100000u) {
        h->lsf = h->id ? 0 : 1;
        h->mpeg25 = 0;
    } else {
        h->lsf = 1;
        h->mpeg25 = 1;
    }
    h->layer = 4 - ((word >> 17) & 3);
    uint32_t frequency = (word >> 10) & 3;
    h->sampleRateIndex = frequency + (h->mpeg25 ? 6 : 3 * h->lsf);
    h->crcPresent = ((word >> 16) & 1) ? 0 : 1;
    h->bitrateIndex = (word >> 12) & 0xF;
    h->padding = (word >> 9) & 1;
    h->privateBit = (word >> 8) & 1;
    h->mode = (word >> 6) & 3;
    h->modeExtension = (word >> 4) & 3;
    h->rightsFlag = (word >> 3) & 1;
    h->homeFlag = (word >> 2) & 1;
    h->emphasis = word & 3;
    h->channels = h->mode == 3 ? 1 : 2;
    if (h->layer != 3) {
        HMX_TRACE_E("[Reader]\tSorry, layer %d not supported\n", (int)h->layer);
        return h->crcPresent ? 2 : 0;
    }
    /* A reserved frequency has no rate: no frame size either, rather than
     * the rate of the next version's row. */
    if (h->bitrateIndex != 0 && frequency != 3) {
        uint32_t kbps = MP3Bitrate[h->lsf][2][h->bitrateIndex];
        uint32_t rate = MP3SampleRate[h->sampleRateIndex] << h->lsf;
        uint32_t bytes = kbps * 144000u / rate + h->padding;
        h->frameSize = bytes > 4 ? bytes - 4 : 0;
    }
    return side_info_size(h);
}

/* The header at p, decoded, when it is accepted. */
static int accepted_at(const uint8_t *p, HMXMp3Header *h)
{
    uint32_t word = be32(p);
    if (!UtilCheck_mp3header(word))
        return 0;
    UtilDecode_mp3header(h, word);
    return 1;
}

/* 1 when the accepted header at 0 is followed by three accepted headers at
 * frame distance, 0 when one on the way is not accepted, -1 when a step
 * runs past the data (the whole search ends). */
static int chain_holds(const uint8_t *p, uint32_t left)
{
    HMXMp3Header h;
    uint64_t pos = 0;
    accepted_at(p, &h);
    for (int k = 0; k < MP3_FOLLOWERS; k++) {
        pos += (uint64_t)h.frameSize + 4;
        if (pos + 4 > left)
            return -1;
        if (!accepted_at(p + pos, &h))
            return 0;
    }
    return 1;
}

const uint8_t *HMXUtil_GetMP3Frame(const uint8_t **buffer, uint32_t *length,
                                   uint32_t *frameLength, uint32_t *samples)
{
    if (!buffer || !*buffer || !length || *length <= 4)
        return NULL;
    const uint8_t *p = *buffer;
    uint32_t left = *length;
    HMXMp3Header h;
    if (!accepted_at(p, &h)) {
        int taken = 0;
        for (; left > 4; p++, left--) {
            if (!accepted_at(p, &h))
                continue;
            int chain = chain_holds(p, left);
            if (chain < 0) {
                *buffer = p;
                *length = left;
                return NULL;
            }
            if (chain > 0) {
                taken = 1;
                break;
            }
        }
        *buffer = p;
        *length = left;
        if (!taken)
            return NULL;
    }
    if (frameLength)
        *frameLength = h.frameSize + 4;
    if (samples)
        *samples = MP3SampleNum[h.lsf][h.layer];
    return p;
}

HMXAudioStreamInfo *HMXUtil_GetMP3Info(const uint8_t *buffer, uint32_t length,
                                       HMXAudioStreamInfo *info, uint32_t *samples)
{
    const uint8_t *p = buffer;
    uint32_t left = length;
    if (!info || !HMXUtil_GetMP3Frame(&p, &left, NULL, NULL))
        return NULL;
    HMXMp3Header h;
    if (!accepted_at(p, &h))
        return NULL;
    info->sampleRate = MP3SampleRate[h.sampleRateIndex];
    info->channels = h.channels;
    info->bitRate = MP3Bitrate[h.lsf][h.layer - 1][h.bitrateIndex] * 1000u;
    info->codec = HMX_AUDIO_CODEC_MP3;
    if (samples)
        *samples = MP3SampleNum[h.lsf][h.layer];
    return info;
}

void HMXUtil_UtilGetLATMInfo(const uint8_t *config, uint32_t size, HMXAudioStreamInfo *info)
{
    if (!config || size < 2 || !info)
        return;
    uint32_t word = (uint32_t)config[0] << 8 | config[1];
    uint32_t index = (word >> 7) & 0xF;
    info->sampleRate = index < 12 ? AACSampleRates[index] : 0;
    info->channels = (word >> 3) & 0xF;
}

uint32_t HMXUtil_GetAudioSampleSize(uint32_t codec)
{
    switch (codec) {
    case 2:
    case 17:
    case 255:
        return 1024;
    case 253:
    case 254:
        return 2048;
    default:
        return 0;
    }
}
