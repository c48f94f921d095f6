/* libFuzzer target of the audio headers. The input is an MP3 buffer as an
 * audio chunk hands it over: its first frame is searched from the start
 * and from every offset, the frames are walked one after another, and each
 * answer is checked against the header it names: the frame lies inside
 * the buffer, its header passes the check, its length is the header's
 * frame size and its samples come from the table. The first two bytes
 * also go through the AAC configuration reader. */
#include <stdlib.h>
#include <string.h>

#include "hmxutil_audio.h"

static uint32_t be32(const uint8_t *p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

/* What every decoded header must hold, whatever the word. */
static void check_decoded(uint32_t word)
{
    HMXMp3Header h;
    uint32_t side = UtilDecode_mp3header(&h, word);
    if (h.layer < 1 || h.layer > 4 || h.sampleRateIndex >= 12 || h.bitrateIndex > 15 ||
        (h.channels != 1 && h.channels != 2) || h.lsf > 1 || side > 34)
        abort();
    if (UtilCheck_mp3header(word)) {
        if (h.layer != 3 || MP3SampleRate[h.sampleRateIndex] == 0 ||
            MP3Bitrate[h.lsf][2][h.bitrateIndex] == 0 || h.frameSize == 0)
            abort();
        /* 320 kbit/s at 8 kHz is the longest Layer III frame */
        if (h.frameSize > 2881)
            abort();
    }
}

/* The frame the search gave: where it is, and that it is what it says. */
static void check_frame(const uint8_t *data, uint32_t size, const uint8_t *start,
                        uint32_t left, const uint8_t *frame, uint32_t frameLength,
                        uint32_t samples)
{
    if (start < data || start > data + size || start + left != data + size)
        abort();
    if (!frame)
        return;
    if (frame != start || left < 4 || !UtilCheck_mp3header(be32(frame)))
        abort();
    HMXMp3Header h;
    UtilDecode_mp3header(&h, be32(frame));
    if (frameLength != h.frameSize + 4 || samples != MP3SampleNum[h.lsf][h.layer] ||
        (samples != 576 && samples != 1152))
        abort();
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    const uint32_t length = (uint32_t)size;
    for (uint32_t i = 0; i + 4 <= length && i < 64; i++)
        check_decoded(be32(data + i));

    /* the first frame, as the readers ask for it */
    HMXAudioStreamInfo info;
    memset(&info, 0, sizeof(info));
    uint32_t samples = 0;
    if (HMXUtil_GetMP3Info(data, length, &info, &samples)) {
        if (info.codec != HMX_AUDIO_CODEC_MP3 || info.sampleRate == 0 || info.bitRate == 0 ||
            (info.channels != 1 && info.channels != 2) || (samples != 576 && samples != 1152))
            abort();
    }

    /* frame after frame through the buffer; each call moves on or ends */
    const uint8_t *p = data;
    uint32_t left = length;
    for (int n = 0; n <= (int)length; n++) {
        const uint8_t *start = p;
        uint32_t frameLength = 0, frameSamples = 0;
        const uint8_t *frame = HMXUtil_GetMP3Frame(&p, &left, &frameLength, &frameSamples);
        check_frame(data, length, p, left, frame, frameLength, frameSamples);
        if (p < start)
            abort();
        if (!frame || frameLength >= left)
            break;
        p += frameLength;
        left -= frameLength;
    }

    /* the search from every offset of a short buffer */
    for (uint32_t off = 0; off < length && off < 32; off++) {
        const uint8_t *q = data + off;
        uint32_t rest = length - off, fl = 0, fs = 0;
        const uint8_t *frame = HMXUtil_GetMP3Frame(&q, &rest, &fl, &fs);
        check_frame(data, length, q, rest, frame, fl, fs);
    }

    HMXAudioStreamInfo aac;
    memset(&aac, 0, sizeof(aac));
    HMXUtil_UtilGetLATMInfo(data, length, &aac);
    if (length >= 2) {
        const uint32_t index = ((uint32_t)data[0] << 8 | data[1]) >> 7 & 0xF;
        if ((index < 12) != (aac.sampleRate != 0) || aac.channels > 15)
            abort();
    }
    if (length >= 4)
        HMXUtil_GetAudioSampleSize(be32(data));
    return 0;
}
