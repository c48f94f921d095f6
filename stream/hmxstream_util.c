/* AVI format blocks to and from the stream records. A block comes from the
 * file, so every field is read within the block's own size and codec data
 * is cut to the record's area; writers build the block in memory and put it
 * with one write. */
#define HMX_TRACE_MODULE "hmxstreamutil"

#include <string.h>

#include "hmx_core.h"
#include "hmx_stream_format.h"

/* Largest part of a block the records can use: header plus codec data. */
#define AUDIO_BLOCK_USED (18u + HMX_CODEC_DATA_SIZE)
#define VIDEO_BLOCK_USED (HMX_VIDEO_FORMAT_MIN + HMX_CODEC_DATA_SIZE)

static uint16_t get_le16(const uint8_t *p)
{
    return (uint16_t)(p[0] | (p[1] << 8));
}

static uint32_t get_le32(const uint8_t *p)
{
    /* Each byte is widened before its shift, since a top byte of 0x80 or more shifted by 24 as an
       int would overflow. */
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) |
           ((uint32_t)p[3] << 24);
}

/* Keeps only the low 16 bits: 0x12345 is stored as the bytes 45 23. */
static void put_le16(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

static void put_le32(uint8_t *p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
    p[2] = (uint8_t)(v >> 16);
    p[3] = (uint8_t)(v >> 24);
}

int32_t GetAudioFormatMem(const uint8_t *block, uint32_t size, HMXAudioStreamInfo *audio)
{
    if (!block || !audio)
        return HMX_ERR_FAIL;
    if (size < HMX_AUDIO_FORMAT_MIN) {
        HMX_TRACE_E("audio format block too short size(%u)\n", size);
        return HMX_ERR_FORMAT;
    }
    audio->codec = get_le16(block);
    audio->channels = get_le16(block + 2);
    audio->sampleRate = get_le32(block + 4);
    /* The block holds bytes per second, the record bits per second, so 16000 becomes 128000. A
       stored 0x20000000 would give 2 to the power of 32 and is held at UINT32_MAX instead of
       wrapping to 0. */
    uint64_t bitRate = (uint64_t)get_le32(block + 8) * 8;
    audio->bitRate = bitRate > UINT32_MAX ? UINT32_MAX : (uint32_t)bitRate;
    audio->blockAlign = get_le16(block + 12);
    audio->bitsPerSample = get_le16(block + 14);
    audio->codecDataSize = 0;
    /* The length field at offset 16 is complete only from 18 bytes on; a shorter block leaves
       codecDataSize at 0. So does a length that runs past the block: with size 20 and extra 4 only
       2 bytes follow the field, and nothing is copied. */
    if (size >= 18) {
        uint32_t extra = get_le16(block + 16);
        if (extra != 0 && extra <= size - 18) {
            uint32_t n = extra < HMX_CODEC_DATA_SIZE ? extra : HMX_CODEC_DATA_SIZE;
            memcpy(audio->codecData, block + 18, n);
            audio->codecDataSize = n;
        }
    }
    return 0;
}

/* The header's own size field is not consulted: whatever follows the minimum header, padding
   included, counts as codec data up to HMX_CODEC_DATA_SIZE. A block that is too short leaves the
   record unchanged. */
int32_t GetVideoFormatMem(const uint8_t *block, uint32_t size, HMXVideoStreamInfo *video)
{
    if (!block || !video)
        return HMX_ERR_FAIL;
    if (size < HMX_VIDEO_FORMAT_MIN) {
        HMX_TRACE_E("video format block too short size(%u)\n", size);
        return HMX_ERR_FORMAT;
    }
    video->width = get_le32(block + 4);
    video->height = get_le32(block + 8);
    video->bitCount = get_le16(block + 14);
    video->codec = get_le32(block + 16);
    uint32_t n = size - HMX_VIDEO_FORMAT_MIN;
    if (n > HMX_CODEC_DATA_SIZE)
        n = HMX_CODEC_DATA_SIZE;
    memcpy(video->codecData, block + HMX_VIDEO_FORMAT_MIN, n);
    video->codecDataSize = n;
    return 0;
}

/* Reads the usable head of a block of size bytes into buf (cap bytes) and
 * steps over the rest, so that the cursor ends after the block. */
static int32_t read_block(HMXStreamBuf *stream, uint32_t cursor, uint32_t size, uint8_t *buf,
                          uint32_t cap, uint32_t *got)
{
    uint32_t want = size < cap ? size : cap;
    *got = 0;
    if (want > 0) {
        int32_t r = HMXStreamBuf_ReadBuffer(stream, cursor, buf, want);
        if (r < 0)
            return r;
        if ((uint32_t)r != want) {
            HMX_TRACE_E("format block cut short want(%u) got(%d)\n", want, r);
            return HMX_ERR_READ;
        }
    }
    *got = want;
    if (size > want) {
        uint32_t rest = size - want;
        /* HMXStreamBuf_Skip takes a signed 32-bit count, so a larger rest is refused. The cursor
           then stands after the bytes already read, not after the block. */
        if (rest > INT32_MAX)
            return HMX_ERR_SEEK;
        int32_t r = HMXStreamBuf_Skip(stream, cursor, (int32_t)rest);
        if (r < 0)
            return r;
    }
    return 0;
}

/* The size is that of the block in the file, while the parser is given only the bytes placed in
   buf. The cursor has passed the block even when the parser then rejects it. */
int32_t StreamGetAudioFormat(HMXStreamBuf *stream, uint32_t cursor, uint32_t size,
                             HMXAudioStreamInfo *audio)
{
    uint8_t buf[AUDIO_BLOCK_USED];
    uint32_t got;
    int32_t r = read_block(stream, cursor, size, buf, sizeof(buf), &got);
    if (r < 0)
        return r;
    return GetAudioFormatMem(buf, got, audio);
}

int32_t StreamGetVideoFormat(HMXStreamBuf *stream, uint32_t cursor, uint32_t size,
                             HMXVideoStreamInfo *video)
{
    uint8_t buf[VIDEO_BLOCK_USED];
    uint32_t got;
    int32_t r = read_block(stream, cursor, size, buf, sizeof(buf), &got);
    if (r < 0)
        return r;
    return GetVideoFormatMem(buf, got, video);
}

/* Success returns n, not 0, so callers learn how many bytes the block took in the file, padding
   included. */
static int32_t put_block(HMXStreamBuf *stream, uint32_t cursor, const uint8_t *buf, uint32_t n)
{
    int32_t r = HMXStreamBuf_WriteBuffer(stream, cursor, buf, n);
    if (r < 0)
        return r;
    if ((uint32_t)r != n) {
        HMX_TRACE_E("format block write short want(%u) wrote(%d)\n", n, r);
        return HMX_ERR_WRITE;
    }
    return (int32_t)n;
}

static uint32_t data_size(uint32_t size)
{
    return size < HMX_CODEC_DATA_SIZE ? size : HMX_CODEC_DATA_SIZE;
}

static int32_t put_audio(HMXStreamBuf *stream, uint32_t cursor, const HMXAudioStreamInfo *audio)
{
    if (!audio)
        return HMX_ERR_FAIL;
    uint8_t buf[AUDIO_BLOCK_USED];
    put_le16(buf, audio->codec);
    put_le16(buf + 2, audio->channels);
    put_le32(buf + 4, audio->sampleRate);
    /* The division drops the remainder, so a bit rate of 64001 is stored as 8000 and reads back as
       64000. */
    put_le32(buf + 8, audio->bitRate / 8);
    put_le16(buf + 12, audio->blockAlign);
    put_le16(buf + 14, audio->bitsPerSample);
    /* Without codec data the block ends after 16 bytes and has no length field. With 2 bytes of
       data it is 18 + 2 = 20 bytes long. */
    uint32_t n = 16;
    uint32_t extra = data_size(audio->codecDataSize);
    if (extra) {
        put_le16(buf + 16, extra);
        memcpy(buf + 18, audio->codecData, extra);
        n = 18 + extra;
    }
    return put_block(stream, cursor, buf, n);
}

int32_t HMXStreamBuf_PutAudioFormat(HMXStreamBuf *stream, uint32_t cursor,
                                    const HMXAudioStreamInfo *audio)
{
    return put_audio(stream, cursor, audio);
}

int32_t StreamPutAudioFormat(HMXStreamBuf *stream, uint32_t cursor, const HMXAudioStreamInfo *audio)
{
    return put_audio(stream, cursor, audio);
}

static int is_hevc(uint32_t codec)
{
    static const uint32_t kHevc[] = {
        HMX_MKTAG('H', '2', '6', '5'), HMX_MKTAG('H', 'E', 'V', 'C'),
        HMX_MKTAG('H', 'E', 'V', '1'), HMX_MKTAG('h', 'e', 'v', '1'),
        HMX_MKTAG('h', 'v', 'c', '1'),
    };
    for (size_t i = 0; i < sizeof(kHevc) / sizeof(kHevc[0]); i++)
        if (codec == kHevc[i])
            return 1;
    return 0;
}

/* Codec data as the AVI writer stores it: H.265 parameter sets always
 * behind four-byte start codes (data in another form is left out). Returns
 * the bytes placed in out, before padding. */
static uint32_t writer_codec_data(const HMXVideoStreamInfo *video, uint8_t *out)
{
    /* The out buffer needs room for one byte more than this, for the start-code byte that may be
       added. */
    uint32_t n = data_size(video->codecDataSize);
    const uint8_t *d = video->codecData;
    if (n == 0)
        return 0;
    if (!is_hevc(video->codec)) {
        memcpy(out, d, n);
        return n;
    }
    if (n >= 4 && d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == 1) {
        memcpy(out, d, n);
        return n;
    }
    /* The bytes 00 00 01 40 become 00 00 00 01 40: the data moves up by one behind the new zero,
       and 5 is returned for 4 bytes of input. */
    if (n >= 3 && d[0] == 0 && d[1] == 0 && d[2] == 1) {
        out[0] = 0;
        memcpy(out + 1, d, n);
        return n + 1;
    }
    /* H.265 data without a leading start code ends here, and the caller then writes a bare header. */
    return 0;
}

/* The whole minimum header is cleared first, so the fields behind the image size, which are not
   set here, are stored as 0. */
static void put_video_header(uint8_t *buf, uint32_t headerSize, const HMXVideoStreamInfo *video,
                             uint32_t planes, uint32_t bitCount, uint32_t imageSize)
{
    memset(buf, 0, HMX_VIDEO_FORMAT_MIN);
    put_le32(buf, headerSize);
    put_le32(buf + 4, video->width);
    put_le32(buf + 8, video->height);
    put_le16(buf + 12, planes);
    put_le16(buf + 14, bitCount);
    put_le32(buf + 16, video->codec);
    put_le32(buf + 20, imageSize);
}

int32_t HMXStreamBuf_PutVideoFormat(HMXStreamBuf *stream, uint32_t cursor,
                                    const HMXVideoStreamInfo *video)
{
    if (!video)
        return HMX_ERR_FAIL;
    /* header, data with one added start-code byte, a pad byte, a zero pair */
    uint8_t buf[VIDEO_BLOCK_USED + 1 + 1 + 2] = {0};
    uint8_t *data = buf + HMX_VIDEO_FORMAT_MIN;
    uint32_t n = writer_codec_data(video, data);
    /* Rounds up to an even length, so 5 bytes of data give 6. The pad byte needs no write because
       buf starts out zeroed. */
    uint32_t padded = n + (n & 1);
    uint32_t bitCount = video->bitCount ? video->bitCount : 24;
    /* Width times height times whole bytes per pixel: 1920 by 1080 at the default of 24 bits gives
       6220800. */
    uint64_t image = (uint64_t)video->width * video->height * (bitCount / 8);
    put_video_header(buf, HMX_VIDEO_FORMAT_MIN + padded, video, 1, bitCount, (uint32_t)image);
    /* The header size field counts the padded data but not the zero pair that may be added to
       total. Four bytes ending in 0x40 get the pair; five bytes already end in their zero pad and
       get none. */
    uint32_t total = HMX_VIDEO_FORMAT_MIN + padded;
    /* Data that ends in a non-zero byte gets a zero pair after it, so that
     * a start-code scanner sees where the last parameter set ends. */
    if (padded && data[padded - 1] != 0)
        total += 2;
    return put_block(stream, cursor, buf, total);
}

/* Stores the codec data unchanged, H.265 included, and the header size field gives the minimum
   header alone. Planes and image size are 0, and bitCount is written as it is, without the default
   of 24. */
int32_t StreamPutVideoFormat(HMXStreamBuf *stream, uint32_t cursor, const HMXVideoStreamInfo *video)
{
    if (!video)
        return HMX_ERR_FAIL;
    uint8_t buf[VIDEO_BLOCK_USED + 1] = {0};
    uint32_t n = data_size(video->codecDataSize);
    memcpy(buf + HMX_VIDEO_FORMAT_MIN, video->codecData, n);
    uint32_t padded = n + (n & 1);
    put_video_header(buf, HMX_VIDEO_FORMAT_MIN, video, 0, video->bitCount, 0);
    return put_block(stream, cursor, buf, HMX_VIDEO_FORMAT_MIN + padded);
}
