/* The MP4 writer's "moov" boxes: each builder appends one box to a box
 * image. The codec configuration boxes are built from the parameter sets as
 * the stream gave them (emulation prevention kept); profile, level, chroma
 * format and bit depths are parsed from a cleaned copy. */
#define HMX_TRACE_MODULE "HMXMP4W"

#include <string.h>

#include "hmx_core.h"
#include "hmxutil_video.h"
#include "mp4_writer_priv.h"

#define SPHERICAL_SOURCE "QZN 3D Projection"
/* Added to the configuration size before the comparison with MP4W_MAX_BOX, so a video
   configuration passes up to MP4W_MAX_BOX - 117 bytes. */
#define VIDEO_ENTRY_ROOM 117u
/* the zero source name of an empty "svhd" */
#define SVHD_SOURCE_AREA 128u

/* Appends n bytes or none at all. The overflow flag is sticky: after one append that does not fit,
   later ones do nothing, so builders can run to their end and the flag is tested once. The
   subtraction is unsigned and relies on len <= cap, which each append keeps. */
void mp4w_bytes(MP4BoxBuf *b, const void *data, uint32_t n)
{
    if (b->overflow || n > b->cap - b->len) {
        b->overflow = 1;
        return;
    }
    /* An empty append may come with a null pointer, which memcpy must not get even for a length of
       0. */
    if (n)
        memcpy(b->data + b->len, data, n);
    b->len += n;
}

void mp4w_zeros(MP4BoxBuf *b, uint32_t n)
{
    if (b->overflow || n > b->cap - b->len) {
        b->overflow = 1;
        return;
    }
    memset(b->data + b->len, 0, n);
    b->len += n;
}

void mp4w_u8(MP4BoxBuf *b, uint32_t v)
{
    uint8_t x = (uint8_t)v;
    mp4w_bytes(b, &x, 1);
}

/* Box fields are big-endian, so the bytes are laid out by shifts whatever the host order: 0x1234
   goes out as 12 34. Bits above the sixteenth are dropped. */
void mp4w_u16(MP4BoxBuf *b, uint32_t v)
{
    uint8_t x[2] = {(uint8_t)(v >> 8), (uint8_t)v};
    mp4w_bytes(b, x, 2);
}

void mp4w_u32(MP4BoxBuf *b, uint32_t v)
{
    uint8_t x[4] = {(uint8_t)(v >> 24), (uint8_t)(v >> 16), (uint8_t)(v >> 8), (uint8_t)v};
    mp4w_bytes(b, x, 4);
}

/* Opens a box with size 0 and returns its offset, which mp4w_end needs to fill the size in. An
   offset, not a pointer, marks the box, and nested boxes must be closed from the inside out so
   that each parent counts its children. */
uint32_t mp4w_begin(MP4BoxBuf *b, const char *type)
{
    uint32_t start = b->len;
    mp4w_u32(b, 0);
    mp4w_bytes(b, type, 4);
    return start;
}

void mp4w_end(MP4BoxBuf *b, uint32_t start)
{
    /* After an overflow the header itself may be absent and start may equal cap, so writing the
       size here could land past the buffer. */
    if (b->overflow)
        return;
    /* The size counts the 8 header bytes too: a box opened at offset 100 and closed with len at
       136 gets 36. */
    uint32_t size = b->len - start;
    uint8_t *p = b->data + start;
    p[0] = (uint8_t)(size >> 24);
    p[1] = (uint8_t)(size >> 16);
    p[2] = (uint8_t)(size >> 8);
    p[3] = (uint8_t)size;
}

/* A full box: begin plus version and flags. */
static uint32_t begin_full(MP4BoxBuf *b, const char *type, uint32_t flags)
{
    uint32_t start = mp4w_begin(b, type);
    mp4w_u32(b, flags);
    return start;
}

int mp4w_is_h264(uint32_t codec)
{
    return codec == HMX_MKTAG('A', 'V', 'C', '1') || codec == HMX_MKTAG('a', 'v', 'c', '1') ||
           codec == HMX_MKTAG('H', '2', '6', '4') || codec == HMX_MKTAG('X', '2', '6', '4');
}

int mp4w_is_h265(uint32_t codec)
{
    return codec == HMX_MKTAG('H', '2', '6', '5') || codec == HMX_MKTAG('H', 'E', 'V', 'C') ||
           codec == HMX_MKTAG('H', 'E', 'V', '1') || codec == HMX_MKTAG('h', 'e', 'v', '1') ||
           codec == HMX_MKTAG('h', 'v', 'c', '1');
}

static void put_matrix(MP4BoxBuf *b)
{
    /* The identity matrix. The first two columns of each row are 16.16 fixed point, where 1.0 is
       0x00010000; the third is 2.30, where 1.0 is 0x40000000. */
    static const uint32_t kUnity[9] = {0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000};
    for (int i = 0; i < 9; i++)
        mp4w_u32(b, kUnity[i]);
}

/* Version 0 boxes hold 32-bit durations, so a longer one is pinned to 0xFFFFFFFF instead of
   wrapping to a small value. MP4WriterMakeMdhd also passes sample counts through it. */
static uint32_t ms32(uint64_t ms)
{
    return ms > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)ms;
}

void MP4WriterMakeFtyp(MP4BoxBuf *b, uint32_t container)
{
    /* size 0 until close: a reader takes the file for one never closed */
    mp4w_u32(b, 0);
    mp4w_bytes(b, "ftyp", 4);
    if (container == HMX_CONTAINER_MP4) {
        mp4w_bytes(b, "mp42", 4);
        mp4w_u32(b, 1);
    } else {
        /* Brand and minor version stay zero for the other containers, but the box keeps its 28
           bytes, so what follows it does not move. */
        mp4w_zeros(b, 8);
    }
    mp4w_bytes(b, "isom3gp43gp5", 12);
}

void MP4WriterMakeMvhd(MP4BoxBuf *b, const MP4Writer *w)
{
    /* The movie lasts as long as its longest track; tracks without frames do not count, and with
       none left the duration is 0. */
    uint64_t longest = 0;
    for (uint32_t i = 0; i < w->trackCount; i++)
        if (w->tracks[i]->frames && w->tracks[i]->duration > longest)
            longest = w->tracks[i]->duration;
    uint32_t start = begin_full(b, "mvhd", 0);
    mp4w_u32(b, 0);
    mp4w_u32(b, 0);
    /* Time scale of 1000 units a second: durations here and in "tkhd" are milliseconds. */
    mp4w_u32(b, 1000);
    mp4w_u32(b, ms32(longest));
    mp4w_u32(b, 0x00010000);
    mp4w_u16(b, 0x0100);
    mp4w_zeros(b, 10);
    put_matrix(b);
    mp4w_zeros(b, 24);
    /* The next free track ID, which holds as long as the tracks are numbered from 1 to trackCount. */
    mp4w_u32(b, w->trackCount + 1);
    mp4w_end(b, start);
}

/* Writes exactly 92 bytes, a size MP4WriteMakeTrak has as a constant; a field added here must be
   added there too. Flag 1 marks the track as enabled. */
static void MP4WriterMakeTkhd(MP4BoxBuf *b, const MP4WriterTrack *t)
{
    uint32_t start = begin_full(b, "tkhd", 1);
    mp4w_u32(b, 0);
    mp4w_u32(b, 0);
    mp4w_u32(b, t->trackId);
    mp4w_u32(b, 0);
    mp4w_u32(b, ms32(t->duration));
    mp4w_zeros(b, 8);
    mp4w_u16(b, 0); /* layer */
    mp4w_u16(b, 0); /* alternate group */
    /* Volume in 8.8 fixed point: 1.0 for sound, 0 for the other media. */
    mp4w_u16(b, t->media == HMX_MEDIA_AUDIO ? 0x0100 : 0);
    mp4w_u16(b, 0);
    put_matrix(b);
    /* Width and height are 16.16 fixed point: 1920 becomes 0x07800000. */
    mp4w_u32(b, t->media == HMX_MEDIA_VIDEO ? t->width << 16 : 0);
    mp4w_u32(b, t->media == HMX_MEDIA_VIDEO ? t->height << 16 : 0);
    mp4w_end(b, start);
}

static void MP4WriterMakeMdhd(MP4BoxBuf *b, const MP4WriterTrack *t)
{
    uint32_t scale = 1000;
    uint64_t duration = t->duration;
    /* Raw PCM counts in samples, so one tick is one sample and the duration is exact: at 48000 Hz,
       96000 samples are 2 seconds. Without a sample rate it stays with milliseconds, since a time
       scale of 0 would make the duration meaningless. The box is 32 bytes either way, as
       MP4WriteMakeTrak expects. */
    if (t->rawPcm && t->sampleRate) {
        scale = t->sampleRate;
        duration = t->pcmSamples;
    }
    uint32_t start = begin_full(b, "mdhd", 0);
    mp4w_u32(b, 0);
    mp4w_u32(b, 0);
    mp4w_u32(b, scale);
    mp4w_u32(b, ms32(duration));
    mp4w_u16(b, 0);
    mp4w_u16(b, 0);
    mp4w_end(b, start);
}

static void MP4WriterMakeHdlr(MP4BoxBuf *b, const MP4WriterTrack *t)
{
    uint32_t start = begin_full(b, "hdlr", 0);
    mp4w_u32(b, 0);
    const char *type = t->media == HMX_MEDIA_VIDEO ? "vide"
                       : t->media == HMX_MEDIA_AUDIO ? "soun"
                                                     : "tvxt";
    mp4w_bytes(b, type, 4);
    mp4w_zeros(b, 12);
    /* The name is four bytes plus a zero for each media type, which keeps the box at the 37 bytes
       MP4WriteMakeTrak counts. A text track carries its codec code there. */
    if (t->media == HMX_MEDIA_TEXT)
        mp4w_u32(b, t->codec);
    else
        mp4w_bytes(b, type, 4);
    mp4w_u8(b, 0);
    mp4w_end(b, start);
}

static void MP4WriterMakeDinf(MP4BoxBuf *b)
{
    uint32_t dinf = mp4w_begin(b, "dinf");
    uint32_t dref = begin_full(b, "dref", 0);
    mp4w_u32(b, 1);
    /* Flag 1 says that the media data is in this same file, so the entry holds no address. The
       sample entries point at this one entry with data reference index 1. The whole "dinf" is 36
       bytes. */
    uint32_t url = begin_full(b, "url ", 1);
    mp4w_end(b, url);
    mp4w_end(b, dref);
    mp4w_end(b, dinf);
}

/* A descriptor length in the 4-byte form. */
static void MP4WriterSetDescLength(MP4BoxBuf *b, uint32_t n)
{
    mp4w_u8(b, 0x80 | ((n >> 21) & 0x7F));
    mp4w_u8(b, 0x80 | ((n >> 14) & 0x7F));
    mp4w_u8(b, 0x80 | ((n >> 7) & 0x7F));
    mp4w_u8(b, n & 0x7F);
}

/* Gives the object type and the stream type byte of the decoder descriptor. The latter holds the
   stream type in its top six bits and a reserved 1 at the bottom: visual is 4 << 2 | 1 = 0x11,
   audio 5 << 2 | 1 = 0x15. A codec not matched here gets 0 for both. */
static void esds_types(const MP4WriterTrack *t, uint32_t *object, uint32_t *stream)
{
    *object = 0;
    *stream = 0;
    if (t->media == HMX_MEDIA_VIDEO && t->codec == HMX_MKTAG('M', 'P', '4', 'V')) {
        *object = 0x20;
        *stream = 0x11;
    } else if (t->media == HMX_MEDIA_AUDIO && (t->codec == 0xFF || t->codec == 0xFD ||
                                               t->codec == 0xFE)) {
        *object = 0x40;
        *stream = 0x15;
    } else if (t->media == HMX_MEDIA_AUDIO && t->codec == 0x55) {
        *object = 0x6B;
        *stream = 0x15;
    } else if (t->codec == HMX_MKTAG('M', 'P', '4', 'S')) {
        *object = 0xD3;
        *stream = 0x81;
    }
}

static void MP4WriterMakeEsds(MP4BoxBuf *b, const MP4WriterTrack *t)
{
    uint32_t object, streamType;
    esds_types(t, &object, &streamType);
    uint32_t config = t->media == HMX_MEDIA_VIDEO ? 0 : t->configSize;
    if (t->media == HMX_MEDIA_VIDEO && t->codec == HMX_MKTAG('M', 'P', '4', 'V'))
        config = t->configSize;
    /* The lengths come before the content, so they are summed first and must agree with the writes
       below. For a 2-byte audio configuration, decoder is 13 + 5 + 2 = 20 and es is 3 + 5 + 20 + 3
       = 31; the box then takes 12 + 5 + 31 = 48 bytes. */
    uint32_t decoder = 13 + (config ? 5 + config : 0);
    uint32_t es = 3 + 5 + decoder + 3;
    uint32_t start = begin_full(b, "esds", 0);
    mp4w_u8(b, 3);
    MP4WriterSetDescLength(b, es);
    mp4w_u16(b, 0);
    mp4w_u8(b, 0);
    mp4w_u8(b, 4);
    MP4WriterSetDescLength(b, decoder);
    mp4w_u8(b, object);
    mp4w_u8(b, streamType);
    /* The decoder buffer size is a 24-bit field, written as 8 and then 16 bits; the clamp keeps a
       larger sample from losing its top bits. */
    uint32_t buffer = t->largest > 0xFFFFFF ? 0xFFFFFF : t->largest;
    mp4w_u8(b, buffer >> 16);
    mp4w_u16(b, buffer & 0xFFFF);
    mp4w_u32(b, t->bitRate);
    mp4w_u32(b, t->bitRate);
    /* An empty configuration leaves the whole descriptor out, in step with the 0 added to decoder
       above. */
    if (config) {
        mp4w_u8(b, 5);
        MP4WriterSetDescLength(b, config);
        mp4w_bytes(b, t->config, config);
    }
    mp4w_u8(b, 6);
    mp4w_u8(b, 1);
    mp4w_u8(b, 2);
    mp4w_end(b, start);
}

static void MP4WriterMakeBtrt(MP4BoxBuf *b, const MP4WriterTrack *t)
{
    uint32_t start = mp4w_begin(b, "btrt");
    mp4w_u32(b, 0x00005601);
    mp4w_u32(b, t->bitRate);
    mp4w_u32(b, t->bitRate);
    mp4w_end(b, start);
}

/* Exp-Golomb ue(v) of a parameter set; 0 and *bad past 31 leading zeros. */
static uint32_t read_ue(HMXBit *bit, int *bad)
{
    int zeros = 0;
    while (HMXBitGet1Bit(bit) == 0) {
        /* The error test ends the loop when the data runs out while zeros are still being read.
           The limit of 31 keeps the result within 32 bits. */
        if (++zeros > 31 || HMXBitError(bit)) {
            *bad = 1;
            return 0;
        }
    }
    /* A lone 1 bit means 0 and must not ask the reader for zero bits. */
    return zeros ? (uint32_t)(((uint64_t)1 << zeros) - 1 + HMXBitGetBit(bit, zeros)) : 0;
}

/* A bit reader over a cleaned copy of a unit's payload (after skip bytes
 * of header). */
static HMXBit *open_clean(const uint8_t *unit, uint32_t length, uint32_t skip, uint8_t *copy,
                          uint32_t capacity)
{
    if (length <= skip || length - skip > capacity)
        return NULL;
    uint32_t n = length - skip;
    /* The removal works in place and shortens n, so it runs on a copy; the unit itself has to
       reach the configuration box unchanged. The caller supplies the copy and keeps it until the
       reader is closed. */
    memcpy(copy, unit + skip, n);
    HMXUtil_H26xRemoveEPB(copy, &n);
    return HMXBitOpen(copy, n);
}

typedef struct ChromaInfo {
    uint32_t chromaFormat;
    uint32_t lumaDepthMinus8;
    uint32_t chromaDepthMinus8;
} ChromaInfo;

/* The profiles whose SPS has chroma format and bit depths right after its ID. For any other
   profile the next bits mean something else and must not be read as such. */
static int avc_has_chroma_info(uint32_t profile)
{
    return profile == 100 || profile == 110 || profile == 122 || profile == 244 ||
           profile == 44 || profile == 83 || profile == 86 || profile == 118 ||
           profile == 128 || profile == 138 || profile == 139 || profile == 134 ||
           profile == 135 || profile == 144;
}

/* chroma_format_idc and bit depths of an H.264 SPS unit (header byte
 * first); 1 when it carries them. */
static int avc_chroma(const uint8_t *sps, uint32_t length, ChromaInfo *c)
{
    uint8_t copy[MP4W_CONFIG_SIZE];
    HMXBit *bit = open_clean(sps, length, 1, copy, sizeof(copy));
    if (!bit)
        return 0;
    int bad = 0;
    uint32_t profile = HMXBitGetBit(bit, 8);
    /* Skips the constraint flags and the level, 8 bits each; the SPS ID that follows is read to
       step over it. */
    HMXBitFlush(bit, 16);
    read_ue(bit, &bad);
    int ok = 0;
    if (avc_has_chroma_info(profile)) {
        c->chromaFormat = read_ue(bit, &bad);
        /* Format 3 (4:4:4) has one more flag here, separate_colour_plane_flag; left unread, it
           would shift both depths by a bit. */
        if (c->chromaFormat == 3)
            HMXBitGet1Bit(bit);
        c->lumaDepthMinus8 = read_ue(bit, &bad);
        c->chromaDepthMinus8 = read_ue(bit, &bad);
        /* The limits also keep the values inside their bit fields in "avcC", where they are ORed
           under fixed ones. When 0 is returned, c may be unset or partly set and must not be used. */
        ok = !bad && !HMXBitError(bit) && c->chromaFormat <= 3 && c->lumaDepthMinus8 <= 6 &&
             c->chromaDepthMinus8 <= 6;
    }
    HMXBitClose(bit);
    return ok;
}

static int32_t MP4WriterMakeAvcc(MP4BoxBuf *b, const MP4WriterTrack *t)
{
    /* The converter is told of 4 bytes fewer than there are, which leaves room for the four High
       profile bytes appended below. */
    uint8_t record[MP4W_CONFIG_SIZE + 16];
    uint32_t length = 0;
    /* no parameter record: profile, constraints and level of the first SPS */
    int32_t r = UtilConvH264InfoFromStartCode(t->config, t->configSize, record, &length,
                                              sizeof(record) - 4, NULL);
    if (r < 0) {
        HMX_TRACE_E("no avcC from the configuration (%u bytes)\n", t->configSize);
        return r;
    }
    /* High profiles carry chroma format and bit depths after the PPS. */
    ChromaInfo c;
    /* The record holds the first SPS length big-endian in bytes 6 and 7 and the unit itself from
       byte 8. open_clean refuses a length above MP4W_CONFIG_SIZE + 1, so its copy ends within the
       16 extra bytes of record. */
    if (avc_chroma(record + 8, (uint32_t)record[6] << 8 | record[7], &c)) {
        /* The reserved bits are ones: 4:2:0 at 8 bits gives FD F8 F8. The closing 0 is the number
           of SPS extensions. */
        record[length++] = (uint8_t)(0xFC | c.chromaFormat);
        record[length++] = (uint8_t)(0xF8 | c.lumaDepthMinus8);
        record[length++] = (uint8_t)(0xF8 | c.chromaDepthMinus8);
        record[length++] = 0;
    }
    uint32_t start = mp4w_begin(b, "avcC");
    mp4w_bytes(b, record, length);
    mp4w_end(b, start);
    return 0;
}

/* Bit depths of an H.265 SPS unit, read on past the picture size. */
static int hevc_depths(const uint8_t *sps, uint32_t length, ChromaInfo *c)
{
    uint8_t copy[MP4W_CONFIG_SIZE];
    HMXBit *bit = open_clean(sps, length, 2, copy, sizeof(copy));
    if (!bit)
        return 0;
    int bad = 0;
    /* Past the two header bytes come the 4-bit VPS ID, the sub-layer count less one, and the
       nesting flag. The count is needed because the profile and level block grows with it. */
    HMXBitFlush(bit, 4);
    uint8_t subLayers = (uint8_t)HMXBitGetBit(bit, 3);
    HMXBitFlush(bit, 1);
    /* A scratch structure: the block is parsed here to move the reader past it, and
       MP4WriterMakeHvcc takes the profile from the converter's result. */
    HMXProfileTierLevel ptl;
    memset(&ptl, 0, sizeof(ptl));
    int ok = HMXUtil_H26xGetProfileTierLevel(bit, &ptl, subLayers) == 0;
    if (ok) {
        read_ue(bit, &bad);
        c->chromaFormat = read_ue(bit, &bad);
        if (c->chromaFormat == 3)
            HMXBitGet1Bit(bit);
        /* Picture width and height, then the four window offsets if flagged; they are variable in
           length, so they must be decoded to reach the depths. */
        read_ue(bit, &bad);
        read_ue(bit, &bad);
        if (HMXBitGet1Bit(bit)) /* conformance_window_flag */
            for (int i = 0; i < 4; i++)
                read_ue(bit, &bad);
        c->lumaDepthMinus8 = read_ue(bit, &bad);
        c->chromaDepthMinus8 = read_ue(bit, &bad);
        ok = !bad && !HMXBitError(bit) && c->chromaFormat <= 3 && c->lumaDepthMinus8 <= 8 &&
             c->chromaDepthMinus8 <= 8;
    }
    HMXBitClose(bit);
    return ok;
}

/* Writes one array with a single unit: type, count 1, 16-bit length, then the bytes as the stream
   had them. */
static void put_hvcc_array(MP4BoxBuf *b, uint32_t type, const uint8_t *unit, uint32_t length)
{
    if (!unit || length == 0 || length > 0xFFFF)
        return;
    mp4w_u8(b, type);
    mp4w_u16(b, 1);
    mp4w_u16(b, length);
    mp4w_bytes(b, unit, length);
}

static int32_t MP4WriterMakeHvcc(MP4BoxBuf *b, const MP4WriterTrack *t)
{
    HMXHevcParam p;
    memset(&p, 0, sizeof(p));
    int32_t r = UtilConvH265InfoFromStartCode(t->config, t->configSize, &p);
    if (r < 0 || !p.sps) {
        HMX_TRACE_E("no hvcC from the configuration (%u bytes)\n", t->configSize);
        return r < 0 ? r : HMX_ERR_FORMAT;
    }
    ChromaInfo c = {1, 0, 0};
    if (!hevc_depths(p.sps, p.spsLength, &c))
        c.chromaFormat = p.chroma_format_idc;
    const HMXProfileTierLevel *ptl = &p.spsPtl;
    uint32_t start = mp4w_begin(b, "hvcC");
    mp4w_u8(b, 1);
    mp4w_u8(b, (uint32_t)ptl->general_profile_space << 6 | (uint32_t)ptl->general_tier_flag << 5 |
                   ptl->general_profile_idc);
    /* Flag 0 goes to the top bit: with flags 1 and 2 set, compat is 0x60000000. */
    uint32_t compat = 0;
    for (int j = 0; j < 32; j++)
        compat |= (uint32_t)(ptl->general_profile_compatibility_flag[j] & 1) << (31 - j);
    mp4w_u32(b, compat);
    mp4w_u8(b, (uint32_t)ptl->general_progressive_source_flag << 7 |
                   (uint32_t)ptl->general_interlaced_source_flag << 6 |
                   (uint32_t)ptl->general_non_packed_constraint_flag << 5 |
                   (uint32_t)ptl->general_frame_only_constraint_flag << 4);
    /* The four flags above open a 48-bit constraint field; these bytes fill the rest of it. */
    mp4w_zeros(b, 5);
    mp4w_u8(b, ptl->general_level_idc);
    mp4w_u16(b, 0xF000);
    mp4w_u8(b, 0xFC);
    mp4w_u8(b, 0xFC | c.chromaFormat);
    mp4w_u8(b, 0xF8 | c.lumaDepthMinus8);
    mp4w_u8(b, 0xF8 | c.chromaDepthMinus8);
    mp4w_u16(b, 0);
    uint32_t layers = (p.sps_max_sub_layers_minus1 + 1u) & 7;
    /* The low 3 is the NAL length size less one, so samples need 4-byte lengths. One layer with
       nesting set gives 1 << 3 | 1 << 2 | 3 = 0x0F. */
    mp4w_u8(b, layers << 3 | (uint32_t)(p.vps_temporal_id_nesting_flag & 1) << 2 | 3);
    mp4w_u8(b, (p.vps ? 1u : 0u) + (p.sps ? 1u : 0u) + (p.pps ? 1u : 0u));
    put_hvcc_array(b, 32, p.vps, p.vpsLength);
    put_hvcc_array(b, 33, p.sps, p.spsLength);
    put_hvcc_array(b, 34, p.pps, p.ppsLength);
    mp4w_end(b, start);
    return 0;
}

static void put_stereo(MP4BoxBuf *b, const char *type)
{
    uint32_t start = begin_full(b, type, 0);
    mp4w_u8(b, 0);
    mp4w_end(b, start);
}

/* "st3d": stereo mode 0 (mono). */
static void MP4WriterWriteStereoscopic(MP4BoxBuf *b)
{
    put_stereo(b, "st3d");
}

/* "nt3d": the camera family's private form of "st3d". */
static void MP4WriterWriteStereoscopic2(MP4BoxBuf *b)
{
    put_stereo(b, "nt3d");
}

/* "sv3d" with "equi" bounds 0, or the private "nv3d" with "circ". */
static void put_sphere(MP4BoxBuf *b, const MP4WriterTrack *t, int privateVariant)
{
    uint32_t sv3d = mp4w_begin(b, privateVariant ? "nv3d" : "sv3d");
    uint32_t svhd = begin_full(b, "svhd", 0);
    /* sizeof counts the closing zero, which ends the name in the box: 18 bytes, and 30 for "svhd". */
    mp4w_bytes(b, SPHERICAL_SOURCE, sizeof(SPHERICAL_SOURCE));
    mp4w_end(b, svhd);
    uint32_t proj = mp4w_begin(b, "proj");
    uint32_t prhd = begin_full(b, "prhd", 0);
    mp4w_zeros(b, 12);
    mp4w_end(b, prhd);
    if (privateVariant) {
        uint32_t circ = begin_full(b, "circ", 0);
        mp4w_u32(b, 0);
        for (int i = 0; i < 3; i++)
            mp4w_u32(b, t->circ[i]);
        mp4w_u32(b, 0);
        mp4w_end(b, circ);
    } else {
        uint32_t equi = begin_full(b, "equi", 0);
        mp4w_zeros(b, 20);
        mp4w_end(b, equi);
    }
    mp4w_end(b, proj);
    mp4w_end(b, sv3d);
}

static void MP4WriterWriteSpherical(MP4BoxBuf *b, const MP4WriterTrack *t)
{
    put_sphere(b, t, 0);
}

static void MP4WriterWriteSpherical2(MP4BoxBuf *b, const MP4WriterTrack *t)
{
    put_sphere(b, t, 1);
}

static int32_t MP4WriterMakeVideoSampleEntry(MP4BoxBuf *b, const MP4WriterTrack *t)
{
    const char *type = mp4w_is_h264(t->codec)   ? "avc1"
                       : mp4w_is_h265(t->codec) ? "hvc1"
                       : t->codec == HMX_MKTAG('M', 'P', '4', 'V') ? "mp4v"
                                                                    : NULL;
    if (!type) {
        HMX_TRACE_E("no sample entry for video codec 0x%x\n", t->codec);
        return 0;
    }
    /* Checked before anything is appended, so an oversized configuration leaves no half entry in
       the image. */
    if (t->configSize + VIDEO_ENTRY_ROOM > MP4W_MAX_BOX) {
        HMX_TRACE_E("is too big config. chunk(%u) config(%u) max_box(%u)\n", b->len,
                    t->configSize, MP4W_MAX_BOX);
        return HMX_ERR_FORMAT;
    }
    uint32_t start = mp4w_begin(b, type);
    mp4w_zeros(b, 6);
    /* Data reference index 1: the single "url " entry of "dref". */
    mp4w_u16(b, 1);
    mp4w_zeros(b, 16);
    mp4w_u16(b, t->width);
    mp4w_u16(b, t->height);
    int plain = t->codec == HMX_MKTAG('M', 'P', '4', 'V');
    /* Resolution in 16.16 fixed point: 0x00480000 is 72 dpi. */
    mp4w_u32(b, plain ? 0 : 0x00480000);
    mp4w_u32(b, plain ? 0 : 0x00480000);
    mp4w_u32(b, 0);
    mp4w_u16(b, plain ? 0 : 1);
    mp4w_zeros(b, 32);
    mp4w_u16(b, plain ? 0 : 0x0018);
    mp4w_u16(b, 0xFFFF);
    /* A failed "avcC" or "hvcC" does not stop the layout; r carries the error out after the entry
       is closed. MP4WriteMakeTrak sees it on its trial run and drops the result. */
    int32_t r = 0;
    if (mp4w_is_h264(t->codec)) {
        r = MP4WriterMakeAvcc(b, t);
        MP4WriterMakeBtrt(b, t);
        if (t->spherical && t->privateVariant) {
            MP4WriterWriteStereoscopic2(b);
            MP4WriterWriteSpherical2(b, t);
        } else if (t->spherical) {
            MP4WriterWriteStereoscopic(b);
            MP4WriterWriteSpherical(b, t);
        }
    } else if (mp4w_is_h265(t->codec)) {
        r = MP4WriterMakeHvcc(b, t);
    } else {
        MP4WriterMakeEsds(b, t);
    }
    mp4w_end(b, start);
    return r;
}

static void MP4WriterMakeAudioSampleEntry(MP4BoxBuf *b, const MP4WriterTrack *t)
{
    const char *type = NULL;
    switch (t->codec) {
    case 1: type = "lpcm"; break;
    case 6: type = "alaw"; break;
    case 7: type = "ulaw"; break;
    case 0x55: case 0xFD: case 0xFE: case 0xFF: type = "mp4a"; break;
    case 0xF7774: type = "sowt"; break;
    default:
        HMX_TRACE_E("no sample entry for audio codec 0x%x\n", t->codec);
        return;
    }
    uint32_t start = mp4w_begin(b, type);
    mp4w_zeros(b, 6);
    mp4w_u16(b, 1);
    mp4w_zeros(b, 8);
    mp4w_u16(b, t->channels);
    mp4w_u16(b, t->bitsPerSample);
    mp4w_u32(b, 0);
    /* The rate is the integer half of a 16.16 field: 48000 becomes 0xBB800000. */
    mp4w_u32(b, (t->sampleRate & 0xFFFF) << 16);
    MP4WriterMakeEsds(b, t);
    mp4w_end(b, start);
}

static void MP4WriterMakeSampleEntry(MP4BoxBuf *b, const MP4WriterTrack *t)
{
    uint32_t start = mp4w_begin(b, "mp4s");
    mp4w_zeros(b, 6);
    mp4w_u16(b, 1);
    MP4WriterMakeEsds(b, t);
    mp4w_end(b, start);
}

static int32_t MP4WriterMakeStsd(MP4BoxBuf *b, const MP4WriterTrack *t)
{
    uint32_t start = begin_full(b, "stsd", 0);
    /* Entry count: a track has one sample description. */
    mp4w_u32(b, 1);
    int32_t r = 0;
    if (t->media == HMX_MEDIA_VIDEO)
        r = MP4WriterMakeVideoSampleEntry(b, t);
    else if (t->media == HMX_MEDIA_AUDIO)
        MP4WriterMakeAudioSampleEntry(b, t);
    else
        MP4WriterMakeSampleEntry(b, t);
    mp4w_end(b, start);
    return r;
}

/* Sizes of the table boxes that follow the head in the file; MP4WriteMakeTrak adds them to the
   enclosing sizes, so the tables written later must match them to the byte. 16 is the full box
   header plus the entry count, and a size of 0 means no box. */
void mp4w_table_box_sizes(const MP4WriterTrack *t, uint32_t sizes[TB_COUNT])
{
    const MP4TableBuffer *tb = t->tables;
    sizes[TB_STTS] = 16 + 8 * tb[TB_STTS].entries;
    sizes[TB_STSC] = 16 + 12 * tb[TB_STSC].entries;
    /* "stsz" has a common sample size before its count, hence 20. Samples of one size, and raw
       PCM, need no list; 300 samples of varying size take 20 + 1200 = 1220 bytes. */
    sizes[TB_STSZ] = (t->sizeVaries && !t->rawPcm) ? 20 + 4 * tb[TB_STSZ].entries : 20;
    sizes[TB_STCO] = 16 + 4 * tb[TB_STCO].entries;
    /* A video track without stss would be all sync samples: one whose
     * frames hold no key frame gets an empty one. */
    sizes[TB_STSS] = (t->media == HMX_MEDIA_VIDEO && (tb[TB_STSS].entries || t->frames))
                         ? 16 + 4 * tb[TB_STSS].entries
                         : 0;
}

/* Opens a box whose size is known ahead (the tables follow in the file). */
static uint32_t begin_sized(MP4BoxBuf *b, const char *type, uint32_t size)
{
    uint32_t start = b->len;
    mp4w_u32(b, size);
    mp4w_bytes(b, type, 4);
    return start;
}

/* Sizes of the boxes that enclose a track's tables, known before they
 * are written. */
typedef struct TrakSizes {
    uint32_t mdia, minf, stbl;
} TrakSizes;

static void MP4WriterMakeVmhd(MP4BoxBuf *b)
{
    uint32_t start = begin_full(b, "vmhd", 0);
    mp4w_zeros(b, 8);
    mp4w_end(b, start);
}

static void MP4WriterMakeSmhd(MP4BoxBuf *b)
{
    uint32_t start = begin_full(b, "smhd", 0);
    mp4w_zeros(b, 4);
    mp4w_end(b, start);
}

static void MP4WriterMakeNmhd(MP4BoxBuf *b)
{
    uint32_t start = begin_full(b, "nmhd", 0);
    mp4w_end(b, start);
}

/* The head of "stbl" and its "stsd"; the table boxes follow in the file. */
static int32_t MP4WriterMakeStbl(MP4BoxBuf *b, const MP4WriterTrack *t, uint32_t size)
{
    begin_sized(b, "stbl", size);
    return MP4WriterMakeStsd(b, t);
}

static void MP4WriterMakeMinf(MP4BoxBuf *b, const MP4WriterTrack *t, const TrakSizes *sizes)
{
    begin_sized(b, "minf", sizes->minf);
    if (t->media == HMX_MEDIA_VIDEO)
        MP4WriterMakeVmhd(b);
    else if (t->media == HMX_MEDIA_AUDIO)
        MP4WriterMakeSmhd(b);
    else
        MP4WriterMakeNmhd(b);
    MP4WriterMakeDinf(b);
    /* The result can be dropped: the same "stsd" builder has already succeeded for this track on
       the trial run, and an overflow still shows in b. */
    MP4WriterMakeStbl(b, t, sizes->stbl);
}

static void MP4WriterMakeMdia(MP4BoxBuf *b, const MP4WriterTrack *t, const TrakSizes *sizes)
{
    begin_sized(b, "mdia", sizes->mdia);
    MP4WriterMakeMdhd(b, t);
    MP4WriterMakeHdlr(b, t);
    MP4WriterMakeMinf(b, t, sizes);
}

/* Builds the head of "trak" up to the end of "stsd", from offset 0 of b, so whatever b held is
   lost, even when it fails after the trial run. An overflow already set in b makes it return
   HMX_ERR_BUFSIZE. */
int32_t MP4WriteMakeTrak(MP4BoxBuf *b, const MP4WriterTrack *t)
{
    /* The head is built twice: once to learn the stsd size, then for real
     * with every enclosing size. */
    uint32_t tables[TB_COUNT];
    mp4w_table_box_sizes(t, tables);
    uint64_t tableBytes = 0;
    for (int i = 0; i < TB_COUNT; i++)
        tableBytes += tables[i];
    /* The trial copy shares b's memory and has its own length; the real head then overwrites what
       it wrote. */
    MP4BoxBuf probe = *b;
    probe.len = 0;
    int32_t r = MP4WriterMakeStsd(&probe, t);
    if (r < 0 || probe.overflow)
        return r < 0 ? r : HMX_ERR_BUFSIZE;
    uint32_t stsd = probe.len;
    /* The sizes of "vmhd", "smhd" and "nmhd". They, and the constants below for "dinf" (36),
       "mdhd" (32), "hdlr" (37) and "tkhd" (92), must follow any change to those builders, or the
       enclosing sizes would be off. */
    uint32_t media = t->media == HMX_MEDIA_VIDEO ? 20 : t->media == HMX_MEDIA_AUDIO ? 16 : 12;
    /* For video with an "stsd" of 200 bytes and 1000 of tables: stbl is 1208, minf 1272, mdia 1349
       and trak 1449. The sums are 64-bit so that the test below can catch a size beyond the 32-bit
       field before it is cut. */
    uint64_t stbl = 8 + stsd + tableBytes;
    uint64_t minf = 8 + media + 36 + stbl;
    uint64_t mdia = 8 + 32 + 37 + minf;
    uint64_t trak = 8 + 92 + mdia;
    if (trak > 0xFFFFFFFFu)
        return HMX_ERR_FORMAT;
    TrakSizes sizes = {(uint32_t)mdia, (uint32_t)minf, (uint32_t)stbl};
    b->len = 0;
    begin_sized(b, "trak", (uint32_t)trak);
    MP4WriterMakeTkhd(b, t);
    MP4WriterMakeMdia(b, t, &sizes);
    return b->overflow ? HMX_ERR_BUFSIZE : 0;
}

/* Builders that no recording of this writer calls; kept with the layout
 * they write. */

uint32_t MP4WriterMakeIods(MP4BoxBuf *b, uint32_t trackId)
{
    uint32_t before = b->len;
    uint32_t start = begin_full(b, "iods", 0);
    mp4w_u8(b, 0x10); /* initial object descriptor */
    /* 16 is the 2 bytes of ID and flags, 5 profile bytes, and 9 for the ES ID descriptor: its tag,
       4 length bytes and the 4-byte track ID. */
    MP4WriterSetDescLength(b, 16);
    mp4w_u16(b, 0x004F); /* object descriptor ID 1, no URL, no inline profiles */
    for (int i = 0; i < 5; i++)
        mp4w_u8(b, 0xFF); /* OD, scene, audio, visual, graphics: no capability required */
    mp4w_u8(b, 0x0E); /* ES ID inc */
    MP4WriterSetDescLength(b, 4);
    mp4w_u32(b, trackId);
    mp4w_end(b, start);
    /* The bytes added, 33 when all fit, or 0 after an overflow. */
    return b->overflow ? 0 : b->len - before;
}

/* Writes the 8-byte header alone; size must already count the header and the content that comes
   after it. */
uint32_t MP4WriterWriteProjectionHdlr(MP4BoxBuf *b, uint32_t size)
{
    uint32_t before = b->len;
    begin_sized(b, "proj", size);
    return b->overflow ? 0 : b->len - before;
}

int32_t MP4WriterWriteProjection(HMXStreamBuf *stream, uint32_t cursor, uint32_t size)
{
    /* Exactly the room the header takes, so n is 8. */
    uint8_t head[8];
    MP4BoxBuf b = {head, sizeof(head), 0, 0};
    uint32_t n = MP4WriterWriteProjectionHdlr(&b, size);
    return HMXStreamBuf_WriteBuffer(stream, cursor, head, n);
}

/* An "svhd" of 12 + 128 = 140 bytes with a blank source name, unlike the named one in put_sphere. */
uint32_t MP4WriterWriteSphericalVhdr(MP4BoxBuf *b)
{
    uint32_t before = b->len;
    uint32_t start = begin_full(b, "svhd", 0);
    mp4w_zeros(b, SVHD_SOURCE_AREA);
    mp4w_end(b, start);
    return b->overflow ? 0 : b->len - before;
}
