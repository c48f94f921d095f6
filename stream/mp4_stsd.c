/* Sample descriptions: the audio and video sample entries, their "esds",
 * "avcC" and "hvcC" records and the spherical-video boxes. The "stsd" box
 * is loaded whole (up to MP4_STSD_MAX) and walked in memory. */
#define HMX_TRACE_MODULE "HMXMP4R"

#include <string.h>

#include "hmx_core.h"
#include "mp4_reader_priv.h"

/* Handed as ctx through the box walk to the handlers below, which reach the track they fill
   through it. It lives on the stack of mp4_read_stsd, so a handler must not keep the pointer. */
typedef struct StsdCtx {
    MP4Reader *reader;
    MP4ReaderTrack *track;
} StsdCtx;

/* Offsets inside a sample entry's payload (after its 8-byte box header). */
#define ENTRY_HEAD 8          /* 6 reserved bytes and the data reference index */
/* The children of a version 0 audio entry start here: the 8 bytes of ENTRY_HEAD, then 20 bytes of
   sound fields. read_audio_entry adds more for versions 1 and 2. */
#define AUDIO_CHILDREN_V0 28  /* the QuickTime sound description */
/* The 8 bytes of ENTRY_HEAD and 70 bytes of picture fields come before a video entry's children. */
#define VIDEO_CHILDREN 78

/* Replaces the track's configuration with a copy of data, so a later record wins over an earlier
   one. The copy is needed because data points into the loaded stsd, which mp4_read_stsd frees. An
   empty record succeeds and leaves no configuration; failCode is what a failed allocation returns. */
static int32_t keep_config(MP4ReaderTrack *t, const uint8_t *data, uint32_t size, int32_t failCode)
{
    /* Pointer and size are cleared before allocating, so a failure leaves neither a dangling
       pointer nor a stale size. For the same reason data must not point into the old
       configuration. */
    HMX_FREE(t->config);
    t->config = NULL;
    t->configSize = 0;
    if (size == 0)
        return 0;
    t->config = HMX_MALLOC_RAW(size);
    if (!t->config) {
        HMX_TRACE_E("decoder configuration alloc failed size(%u)\n", size);
        return failCode;
    }
    memcpy(t->config, data, size);
    t->configSize = size;
    return 0;
}

/* A box's payload loaded from a memory source (the loaded stsd). */
static const uint8_t *payload_of(MP4Source *src, const MP4Box *box, uint32_t *size)
{
    *size = (uint32_t)mp4_box_size(box);
    /* Box positions stay file offsets, and base is the file offset of data[0]. With base 1000 and
       a payload at 1024 the result is data + 24. */
    return src->data + (box->payload - src->base);
}

/* A descriptor length: 1 to 4 bytes of 7 bits, most significant first. */
static uint32_t descriptor_length(MP4Bytes *b)
{
    /* The top bit of a byte says that another follows. 0x81 0x00 gives 1, then (1 << 7) | 0 = 128;
       the padded form 0x80 0x80 0x80 0x22 gives 34. A fourth byte ends the length even with its
       top bit set. */
    uint32_t length = 0;
    for (int i = 0; i < 4; i++) {
        uint8_t c = mp4_bytes_u8(b);
        length = (length << 7) | (c & 0x7F);
        if (!(c & 0x80))
            break;
    }
    return length;
}

/* Refines the codec that the sample entry's type gave, so it has to run after the entry has set
   its own. A type not listed, such as 0x20 in an "mp4v" entry, leaves that codec as it is. */
static void apply_object_type(MP4ReaderTrack *t, uint8_t objectType)
{
    switch (objectType) {
    case 0x40: t->codec = 0xFF; break;
    case 0x69:
    case 0x6B: t->codec = 0x55; break;
    case 0xE2: t->codec = MP4_CODE('e', 'c', '-', '3'); break;
    case 0xF0: t->codec = MP4_CODE('Y', 'V', '1', '2'); break;
    case 0xF1: t->codec = MP4_CODE('A', 'V', 'C', '1'); break;
    default: break;
    }
}

/* Walks the nested descriptors in file order: an optional ES descriptor (tag 3), the decoder
   configuration, then what follows inside it. Tag 5 there holds the bytes kept as the track's
   configuration. */
static int32_t read_esds(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4ReaderTrack *t = ((StsdCtx *)ctx)->track;
    uint32_t size;
    const uint8_t *p = payload_of(src, box, &size);
    MP4Bytes b;
    mp4_bytes_init(&b, p, size);
    mp4_bytes_skip(&b, 4); /* version and flags */
    if (mp4_bytes_u8(&b) == 3) {
        descriptor_length(&b);
        mp4_bytes_skip(&b, 2); /* ES ID */
        uint8_t flags = mp4_bytes_u8(&b);
        /* Each flag announces an optional field, which must be stepped over in this order to reach
           the decoder configuration: two bytes, a string after its one-byte length, two bytes. */
        if (flags & 0x80)
            mp4_bytes_skip(&b, 2);
        if (flags & 0x40)
            mp4_bytes_skip(&b, mp4_bytes_u8(&b));
        if (flags & 0x20)
            mp4_bytes_skip(&b, 2);
    } else {
        mp4_bytes_skip(&b, 2);
    }
    mp4_bytes_u8(&b); /* decoder configuration tag */
    descriptor_length(&b);
    uint8_t objectType = mp4_bytes_u8(&b);
    /* The stream type byte is stepped over here, and the maximum bit rate after the buffer size;
       the track keeps the average rate. */
    mp4_bytes_skip(&b, 1);
    uint32_t bufferSize = mp4_bytes_u24(&b);
    mp4_bytes_skip(&b, 4);
    uint32_t avgBitRate = mp4_bytes_u32(&b);
    /* One test covers all the reads above. A record that ends too early is no error, and nothing
       has been stored yet, so the track keeps the values of its sample entry. */
    if (b.over)
        return 0;
    t->bufferSize = bufferSize;
    t->bitRate = avgBitRate;
    apply_object_type(t, objectType);
    while (mp4_bytes_left(&b) >= 2) {
        uint8_t tag = mp4_bytes_u8(&b);
        uint32_t length = descriptor_length(&b);
        if (b.over)
            break;
        /* A length that runs past the box is cut to the bytes left, so the copy below stays inside
           the payload. */
        if (length > mp4_bytes_left(&b))
            length = mp4_bytes_left(&b);
        if (tag == 5) {
            int32_t ret = keep_config(t, p + b.pos, length, HMX_ERR_FAIL);
            if (ret < 0)
                return ret;
        }
        mp4_bytes_skip(&b, length);
    }
    return 0;
}

/* "avcC" and "hvcC": the whole record is the track's configuration. */
static int32_t keep_record(void *ctx, MP4Source *src, const MP4Box *box, const uint8_t **p,
                           uint32_t *size)
{
    *p = payload_of(src, box, size);
    return keep_config(((StsdCtx *)ctx)->track, *p, *size, HMX_ERR_NOMEM);
}

/* Keeps the record, then takes from it the width of the length before each NAL unit. */
static int32_t read_avcc(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4ReaderTrack *t = ((StsdCtx *)ctx)->track;
    const uint8_t *p;
    uint32_t size;
    int32_t ret = keep_record(ctx, src, box, &p, &size);
    if (ret < 0)
        return ret;
    /* The low two bits of the fifth byte hold the length size minus one: 0xFF gives 3 + 1 = 4. A
       record too short to have that byte counts as 4. */
    t->nalLengthSize = size > 4 ? (uint8_t)((p[4] & 3) + 1) : 4;
    /* The second byte is the profile. Only 77 changes the code, and only while the entry's own
       AVC1 still stands; other profiles keep AVC1. */
    if (t->codec == MP4_CODE('A', 'V', 'C', '1') && size > 1 && p[1] == 77)
        t->codec = MP4_CODE('H', '2', '6', '4');
    return 0;
}

static int32_t read_hvcc(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4ReaderTrack *t = ((StsdCtx *)ctx)->track;
    const uint8_t *p;
    uint32_t size;
    int32_t ret = keep_record(ctx, src, box, &p, &size);
    if (ret < 0)
        return ret;
    /* lengthSizeMinusOne of the record; every encoder writes 4-byte lengths */
    t->nalLengthSize = size > 21 ? (uint8_t)((p[21] & 3) + 1) : 4;
    /* Replaces the code that "hev1" or "hvc1" gave, so those two remain only on an entry without
       this record. */
    t->codec = MP4_CODE('H', '2', '6', '5');
    return 0;
}

/* The mode byte follows four bytes of version and flags. "nt3d" is read in the same way but also
   marks the track as using the private variant. */
static int32_t read_stereo(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4ReaderTrack *t = ((StsdCtx *)ctx)->track;
    uint8_t b[5];
    mp4_box_read(src, box, 0, b, sizeof(b));
    t->stereoMode = b[4];
    if (box->type == MP4_FOURCC('n', 't', '3', 'd'))
        t->privateSphere = 1;
    return 0;
}

/* Logs the box type found where another was required and returns the error for the caller to pass
   on. Type 0 stands for no box at all; what goes into the message before "fourcc". */
static int32_t projection_fail(const char *what, uint32_t type)
{
    char name[5];
    HMX_TRACE_E("is not projection %sfourcc(%s)\n", what, mp4_type_text(type, name));
    return HMX_ERR_FAIL;
}

/* "proj": "prhd" first, then "circ" with the four values the track keeps.
 * Our own writer leaves "circ" out for projection types 1 and 2 and writes
 * "equi" into "sv3d": both describe no values to keep. */
static int32_t read_proj(MP4ReaderTrack *t, MP4Source *src, const MP4Box *proj)
{
    MP4Box prhd, next;
    /* The result of mp4_box_header is used in three ways here: negative is an error, 0 means no
       further box, and above 0 the header was filled in. */
    int32_t r = mp4_box_header(src, proj->payload, proj->end, proj, &prhd);
    if (r < 0)
        return r;
    if (r == 0 || prhd.type != MP4_FOURCC('p', 'r', 'h', 'd'))
        return projection_fail("data box ", r ? prhd.type : 0);
    /* The next box is looked for from the end of "prhd", within "proj". Finding none returns 0,
       which is success without values. */
    r = mp4_box_header(src, prhd.end, proj->end, proj, &next);
    if (r <= 0)
        return r;
    if (next.type == MP4_FOURCC('e', 'q', 'u', 'i'))
        return 0;
    if (next.type != MP4_FOURCC('c', 'i', 'r', 'c'))
        return projection_fail("data box ", next.type);
    /* Four bytes of version and flags, then four 32-bit values at offsets 4, 8, 12 and 16.
       circSeen tells values that were read from ones never set. */
    uint8_t b[20];
    mp4_box_read(src, &next, 0, b, sizeof(b));
    for (int i = 0; i < 4; i++)
        t->circ[i] = mp4_be32(b + 4 + 4 * i);
    t->circSeen = 1;
    return 0;
}

/* "sv3d" and "nv3d": "svhd" first, then "proj". */
static int32_t read_sphere(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4ReaderTrack *t = ((StsdCtx *)ctx)->track;
    MP4Box svhd, proj;
    int32_t r = mp4_box_header(src, box->payload, box->end, box, &svhd);
    if (r < 0)
        return r;
    /* An empty sphere box is an error, unlike a "proj" with nothing after its "prhd". */
    if (r == 0) {
        uint8_t b[4];
        mp4_box_read(src, box, 0, b, 4);
        HMX_TRACE_E("Invalid data size (%d)\n", (int)mp4_be32(b));
        return HMX_ERR_FAIL;
    }
    if (svhd.type != MP4_FOURCC('s', 'v', 'h', 'd'))
        return projection_fail("box ", svhd.type);
    r = mp4_box_header(src, svhd.end, box->end, box, &proj);
    if (r < 0)
        return r;
    if (r == 0 || proj.type != MP4_FOURCC('p', 'r', 'o', 'j'))
        return projection_fail("box ", r ? proj.type : 0);
    r = read_proj(t, src, &proj);
    if (r < 0)
        return r;
    /* Set only after both inner boxes were accepted, so a box that fails leaves the mark alone. */
    if (box->type == MP4_FOURCC('n', 'v', '3', 'd'))
        t->privateSphere = 1;
    return 0;
}

/* Declared ahead because kAudioChildren names read_wave, while read_wave itself walks with
   kAudioChildren. */
static int32_t read_wave(void *ctx, MP4Source *src, const MP4Box *box);

static const MP4BoxRule kAudioChildren[] = {
    {MP4_FOURCC('e', 's', 'd', 's'), MP4_ANY, read_esds},
    {MP4_FOURCC('w', 'a', 'v', 'e'), MP4_ANY, read_wave},
    MP4_RULES_END,
};

/* The private "nt3d" and "nv3d" share the handlers of "st3d" and "sv3d", which tell them apart by
   box type. */
static const MP4BoxRule kVideoChildren[] = {
    {MP4_FOURCC('e', 's', 'd', 's'), MP4_ANY, read_esds},
    {MP4_FOURCC('a', 'v', 'c', 'C'), MP4_ANY, read_avcc},
    {MP4_FOURCC('h', 'v', 'c', 'C'), MP4_ANY, read_hvcc},
    {MP4_FOURCC('s', 't', '3', 'd'), MP4_ANY, read_stereo},
    {MP4_FOURCC('n', 't', '3', 'd'), MP4_ANY, read_stereo},
    {MP4_FOURCC('s', 'v', '3', 'd'), MP4_ANY, read_sphere},
    {MP4_FOURCC('n', 'v', '3', 'd'), MP4_ANY, read_sphere},
    MP4_RULES_END,
};

/* QuickTime's "wave" holds the entry's own children. */
static int32_t read_wave(void *ctx, MP4Source *src, const MP4Box *box)
{
    /* Children start at offset 0, as "wave" has no fields of its own. The context passes through
       unchanged, so an "esds" in here fills the same track as one directly in the entry. */
    return mp4_box_children(ctx, src, kAudioChildren, box, 0);
}

/* Takes the fixed sound fields and a first codec from the entry, then walks its children, where an
   "esds" may replace that codec. */
static int32_t read_audio_entry(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4ReaderTrack *t = ((StsdCtx *)ctx)->track;
    if (t->entrySeen)
        return 0;
    uint8_t b[AUDIO_CHILDREN_V0];
    mp4_box_read(src, box, 0, b, sizeof(b));
    uint16_t version = mp4_be16(b + ENTRY_HEAD);
    t->channels = mp4_be16(b + 16);
    t->bitsPerSample = mp4_be16(b + 18);
    /* The rate is a 16.16 fixed-point number and only its whole part is read: 0xBB800000 gives
       0xBB80 = 48000. */
    t->sampleRate = mp4_be16(b + 24);
    switch (box->type) {
    case MP4_FOURCC('m', 'p', '4', 'a'): t->codec = 0xFF; break;
    case MP4_FOURCC('.', 'm', 'p', '3'): t->codec = 0x55; break;
    case MP4_FOURCC('s', 'o', 'w', 't'):
    case MP4_FOURCC('i', 'p', 'c', 'm'):
    case MP4_FOURCC('l', 'p', 'c', 'm'):
        t->codec = 1;
        t->rawPcm = 1;
        break;
    /* G.711, as our writer stores it: one sample a byte, a chunk a frame */
    case MP4_FOURCC('a', 'l', 'a', 'w'):
        t->codec = 6;
        t->rawPcm = 1;
        break;
    case MP4_FOURCC('u', 'l', 'a', 'w'):
        t->codec = 7;
        t->rawPcm = 1;
        break;
    default: break; /* AMR, EVRC, QCELP, AMR-WB keep code 0 */
    }
    /* Set before the children are walked, so later entries are ignored whatever the children hold. */
    t->entrySeen = 1;
    /* Versions 1 and 2 put more fields before the children, which therefore start at 28, 28 + 16 =
       44 or 28 + 36 = 64. A wrong start would read field bytes as box headers. */
    uint32_t skip = AUDIO_CHILDREN_V0;
    if (version == 1)
        skip += 16;
    else if (version == 2)
        skip += 36;
    return mp4_box_children(ctx, src, kAudioChildren, box, skip);
}

/* The video counterpart of read_audio_entry, sharing its entrySeen mark. The codec set here is
   provisional: "avcC", "hvcC" or "esds" among the children may change it. */
static int32_t read_video_entry(void *ctx, MP4Source *src, const MP4Box *box)
{
    MP4ReaderTrack *t = ((StsdCtx *)ctx)->track;
    if (t->entrySeen)
        return 0;
    uint8_t b[VIDEO_CHILDREN];
    mp4_box_read(src, box, 0, b, sizeof(b));
    t->width = mp4_be16(b + 24);
    t->height = mp4_be16(b + 26);
    switch (box->type) {
    case MP4_FOURCC('a', 'v', 'c', '1'): t->codec = MP4_CODE('A', 'V', 'C', '1'); break;
    case MP4_FOURCC('h', 'e', 'v', '1'): t->codec = MP4_CODE('H', 'E', 'V', '1'); break;
    case MP4_FOURCC('h', 'v', 'c', '1'): t->codec = MP4_CODE('h', 'v', 'c', '1'); break;
    case MP4_FOURCC('m', 'p', '4', 'v'): t->codec = MP4_CODE('M', 'P', '4', 'V'); break;
    case MP4_FOURCC('s', '2', '6', '3'): t->codec = MP4_CODE('H', '2', '6', '3'); break;
    default: break;
    }
    t->entrySeen = 1;
    return mp4_box_children(ctx, src, kVideoChildren, box, VIDEO_CHILDREN);
}

/* The first recognised entry describes the track: nearly every sample
 * refers to it, and mixing fields of two entries would describe neither. */
static const MP4BoxRule kEntries[] = {
    {MP4_FOURCC('m', 'p', '4', 'a'), MP4_ANY, read_audio_entry},
    {MP4_FOURCC('.', 'm', 'p', '3'), MP4_ANY, read_audio_entry},
    {MP4_FOURCC('s', 'a', 'm', 'r'), MP4_ANY, read_audio_entry},
    {MP4_FOURCC('s', 'e', 'v', 'c'), MP4_ANY, read_audio_entry},
    {MP4_FOURCC('s', 'q', 'c', 'p'), MP4_ANY, read_audio_entry},
    {MP4_FOURCC('s', 'a', 'w', 'b'), MP4_ANY, read_audio_entry},
    {MP4_FOURCC('s', 'o', 'w', 't'), MP4_ANY, read_audio_entry},
    {MP4_FOURCC('i', 'p', 'c', 'm'), MP4_ANY, read_audio_entry},
    {MP4_FOURCC('l', 'p', 'c', 'm'), MP4_ANY, read_audio_entry},
    {MP4_FOURCC('a', 'l', 'a', 'w'), MP4_ANY, read_audio_entry},
    {MP4_FOURCC('u', 'l', 'a', 'w'), MP4_ANY, read_audio_entry},
    {MP4_FOURCC('a', 'v', 'c', '1'), MP4_ANY, read_video_entry},
    {MP4_FOURCC('h', 'e', 'v', '1'), MP4_ANY, read_video_entry},
    {MP4_FOURCC('h', 'v', 'c', '1'), MP4_ANY, read_video_entry},
    {MP4_FOURCC('m', 'p', '4', 'v'), MP4_ANY, read_video_entry},
    {MP4_FOURCC('s', '2', '6', '3'), MP4_ANY, read_video_entry},
    MP4_RULES_END,
};

/* Loads the payload, wraps it as a memory source and lets kEntries choose a handler for each
   entry. Returns a negative code when loading or a handler fails. */
int32_t mp4_read_stsd(MP4Reader *r, MP4ReaderTrack *t, MP4Source *src, const MP4Box *box)
{
    uint64_t size = mp4_box_size(box);
    if (size > MP4_STSD_MAX) {
        HMX_TRACE_E("stsd of %llu bytes read only to %u\n", (unsigned long long)size,
                    MP4_STSD_MAX);
        size = MP4_STSD_MAX;
    }
    /* Too short for version, flags and entry count, so there is no entry to read; the track stays
       as it was, without an error. */
    if (size < 8)
        return 0;
    uint8_t *data = HMX_MALLOC_RAW(size);
    if (!data)
        return HMX_ERR_NOMEM;
    int32_t ret = mp4_source_read(src, box->payload, data, (uint32_t)size);
    /* A read that stops early is an error, since the walk would otherwise run over bytes that were
       never filled. */
    if (ret >= 0 && (uint64_t)ret < size)
        ret = HMX_ERR_EOD;
    if (ret >= 0) {
        MP4Source mem;
        /* The memory source takes the payload's file offset as its base, so the positions in box
           hold for the copy as well as for the file. */
        mp4_source_memory(&mem, data, box->payload, size);
        StsdCtx ctx = {r, t};
        /* version, flags and entry count come before the entries */
        ret = mp4_box_walk(&ctx, &mem, kEntries, box, box->payload + 8, box->payload + size);
    }
    /* From here pointers from payload_of are dead; what the track keeps has been copied by then. */
    HMX_FREE(data);
    return ret;
}
