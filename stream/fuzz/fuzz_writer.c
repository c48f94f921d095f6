/* libFuzzer target of the writers: any byte string is opened through the
 * reader front, and whatever description and frames it yields (a damaged
 * recording's codec configuration, rates, sizes and time stamps among
 * them) are written again through the writer front as MP4 and as AVI,
 * closed, and read back. The writers parse the configuration themselves
 * (avcC, hvcC) and size their tables from the rates, so a recording copied
 * from a hostile file must not make them crash, hang or allocate without
 * bound. What comes back must be what was written: the same streams, and
 * in each the frames the writer took, in order, with their bytes (MP4
 * keeps H.264 and H.265 as one 4-byte length per unit, so those come back
 * with 4-byte start codes and without empty units, and counts raw PCM in
 * whole samples of every channel, so a part sample at a frame's end stays
 * behind) and, in MP4, their key flags. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "hmx_error.h"
#include "hmx_reader.h"
#include "hmx_writer.h"

#define MAX_FRAMES 3000

static char g_in[512], g_out[512];
static uint8_t g_buffer[1 << 20];
static uint8_t g_normal[(1 << 20) + (1 << 19)];

/* A frame the writer took, as it must read back. */
typedef struct Written {
    uint32_t media, index, size, key;
    uint64_t hash;
} Written;

static Written g_written[MAX_FRAMES];
static int g_writtenCount;

int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    (void)argc;
    (void)argv;
    const char *dir = getenv("TMPDIR");
    dir = dir && *dir ? dir : "/tmp";
    snprintf(g_in, sizeof(g_in), "%s/hmx_fuzz_writer_%d.in", dir, (int)getpid());
    snprintf(g_out, sizeof(g_out), "%s/hmx_fuzz_writer_%d.out", dir, (int)getpid());
    return 0;
}

static uint64_t fnv(const uint8_t *p, uint32_t n)
{
    uint64_t h = 1469598103934665603ull;
    for (uint32_t i = 0; i < n; i++)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

static int starts_with_start_code(const uint8_t *p, uint32_t n)
{
    return (n >= 3 && p[0] == 0 && p[1] == 0 && p[2] == 1) ||
           (n >= 4 && p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 1);
}

/* Start code at i: its length (3, or 4 when a zero precedes it and it is
 * not the unit's first byte), 0 when none starts there. */
static uint32_t start_code_at(const uint8_t *p, uint32_t n, uint32_t i)
{
    return i + 3 <= n && p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 1 ? 3 : 0;
}

/* A start-code frame as a length-prefixed track gives it back: every
 * non-empty unit after 00 00 00 01. A zero right before a start code
 * belongs to the code, as in a 4-byte one. */
static uint32_t normalize_units(const uint8_t *p, uint32_t n, uint8_t *out)
{
    uint32_t o = 0, i = 0, begin = 0;
    int inUnit = 0;
    while (i < n) {
        uint32_t sc = start_code_at(p, n, i);
        if (!sc) {
            i++;
            continue;
        }
        if (inUnit) {
            uint32_t end = i;
            if (end > begin && p[end - 1] == 0)
                end--;
            if (end > begin) {
                memcpy(out + o, "\0\0\0\1", 4);
                memcpy(out + o + 4, p + begin, end - begin);
                o += 4 + (end - begin);
            }
        }
        inUnit = 1;
        i += sc;
        begin = i;
    }
    if (inUnit && n > begin) {
        memcpy(out + o, "\0\0\0\1", 4);
        memcpy(out + o + 4, p + begin, n - begin);
        o += 4 + (n - begin);
    }
    return o;
}

/* Bytes of one sample of every channel of a raw PCM stream, 0 for other codecs. */
static uint32_t pcm_unit(const HMXAudioStreamInfo *a)
{
    if (a->codec != 1 && a->codec != 6 && a->codec != 7 && a->codec != 0xF7774)
        return 0;
    return (a->bitsPerSample / 8 ? a->bitsPerSample / 8 : 1) * (a->channels ? a->channels : 1);
}

/* The codes the MP4 writer stores as H.264 or H.265 units; any other
 * video (a lower-case "h264" among them) is stored as it came. */
static int length_prefixed(uint32_t codec)
{
    static const char *const codes[] = {"H264", "AVC1", "avc1", "X264", "H265",
                                        "HEVC", "HEV1", "hev1", "hvc1"};
    for (size_t i = 0; i < sizeof(codes) / sizeof(codes[0]); i++)
        if (codec == HMX_MKTAG(codes[i][0], codes[i][1], codes[i][2], codes[i][3]))
            return 1;
    return 0;
}

/* The next frame of one stream into g_buffer. */
static int32_t read_next(HMXReader *reader, uint32_t media, uint32_t index, HMXMediaFrame *frame)
{
    *frame = (HMXMediaFrame){0};
    frame->media = media;
    frame->index = index;
    frame->buffer = g_buffer;
    frame->bufferSize = sizeof(g_buffer);
    return HMXReaderReadFrame(reader, frame);
}

/* Every frame of every stream of reader, in stream order, into writer;
 * what the writer took goes to g_written in the form it must read back. */
static void copy_frames(HMXReader *reader, const HMXMediaInfo *info, HMXWriter *writer,
                        uint32_t format)
{
    const uint32_t counts[3] = {info->videoCount, info->audioCount, info->textCount};
    const uint32_t media[3] = {HMX_MEDIA_VIDEO, HMX_MEDIA_AUDIO, HMX_MEDIA_TEXT};
    int total = 0;
    g_writtenCount = 0;
    for (int m = 0; m < 3; m++) {
        for (uint32_t i = 0; i < counts[m]; i++) {
            int failures = 0;
            const int units = format == HMX_WRITER_MP4 && media[m] == HMX_MEDIA_VIDEO &&
                              i < HMX_MEDIA_MAX_VIDEO && length_prefixed(info->video[i].codec);
            const uint32_t pcm =
                format == HMX_WRITER_MP4 && media[m] == HMX_MEDIA_AUDIO ? pcm_unit(&info->audio) : 0;
            while (total < MAX_FRAMES && failures < 20) {
                HMXMediaFrame frame;
                int32_t ret = read_next(reader, media[m], i, &frame);
                if (ret == HMX_ERR_EOD)
                    break;
                if (ret < 0) {
                    failures++;
                    continue;
                }
                total++;
                /* bytes that are not in start-code form have no defined
                 * form in a length-prefixed track: not handed over */
                if (units && !starts_with_start_code(frame.buffer, frame.size))
                    continue;
                /* nor has a PCM frame shorter than one sample */
                if (pcm && frame.size < pcm)
                    continue;
                Written w = {frame.media, frame.index, frame.size,
                             frame.media == HMX_MEDIA_VIDEO && frame.keyFrame == HMX_FRAME_KEY, 0};
                if (units) {
                    w.size = normalize_units(frame.buffer, frame.size, g_normal);
                    w.hash = fnv(g_normal, w.size);
                } else {
                    if (pcm)
                        w.size -= w.size % pcm;
                    w.hash = fnv(frame.buffer, w.size);
                }
                /* refusals (time going back, limits) are answers, not faults;
                 * an empty AVI chunk reads as a dropped frame, which the
                 * reader skips */
                if (HMXWriterWrite(writer, &frame) == 0 && !(format == HMX_WRITER_AVI && w.size == 0))
                    g_written[g_writtenCount++] = w;
            }
        }
    }
}

static void mismatch(const char *what, uint32_t format, uint32_t media, uint32_t index, int n,
                     uint32_t got, uint32_t want)
{
    fprintf(stderr, "fuzz_writer: %s %s: media %u stream %u frame %d: %u, written %u\n",
            format == HMX_WRITER_MP4 ? "MP4" : "AVI", what, media, index, n, got, want);
    abort();
}

/* Reads the written file back and compares it with g_written. */
static void read_back(const char *path, const HMXMediaInfo *written, uint32_t format)
{
    HMXReaderParam param = {0};
    param.path = path;
    HMXReader *reader = NULL;
    if (HMXReaderOpen(&reader, &param) < 0) {
        if (g_writtenCount > 0)
            abort(); /* frames were written into a file that does not open */
        return;
    }
    static HMXMediaInfo info;
    info = (HMXMediaInfo){0};
    if (HMXReaderGetInfo(reader, &info) < 0) {
        if (g_writtenCount > 0)
            abort();
        HMXReaderClose(reader);
        return;
    }
    const uint32_t counts[3] = {info.videoCount, info.audioCount, info.textCount};
    const uint32_t wanted[3] = {written->videoCount, written->audioCount, written->textCount};
    const uint32_t media[3] = {HMX_MEDIA_VIDEO, HMX_MEDIA_AUDIO, HMX_MEDIA_TEXT};
    for (int m = 0; m < 3; m++) {
        /* AVI keeps every stream; MP4 leaves out the tracks without a frame */
        uint32_t kept[8], keptCount = 0;
        for (uint32_t i = 0; i < wanted[m] && i < 8; i++) {
            int used = format == HMX_WRITER_AVI;
            for (int n = 0; n < g_writtenCount && !used; n++)
                used = g_written[n].media == media[m] && g_written[n].index == i;
            if (used)
                kept[keptCount++] = i;
        }
        if (counts[m] != keptCount && g_writtenCount > 0)
            mismatch("stream count", format, media[m], 0, -1, counts[m], keptCount);
        for (uint32_t k = 0; k < counts[m] && k < keptCount; k++) {
            const uint32_t i = kept[k];
            for (int n = 0; n < g_writtenCount; n++) {
                const Written *w = &g_written[n];
                if (w->media != media[m] || w->index != i)
                    continue;
                HMXMediaFrame frame;
                int32_t ret = read_next(reader, media[m], k, &frame);
                if (ret < 0)
                    mismatch("read", format, media[m], i, n, (uint32_t)ret, 0);
                if (frame.size != w->size)
                    mismatch("size", format, media[m], i, n, frame.size, w->size);
                if (fnv(frame.buffer, frame.size) != w->hash)
                    mismatch("bytes", format, media[m], i, n, 0, 0);
                if (format == HMX_WRITER_MP4 && media[m] == HMX_MEDIA_VIDEO &&
                    (frame.keyFrame == HMX_FRAME_KEY) != w->key)
                    mismatch("key flag", format, media[m], i, n, frame.keyFrame, w->key);
            }
            /* and nothing after them */
            HMXMediaFrame frame;
            int32_t ret = read_next(reader, media[m], k, &frame);
            if (ret != HMX_ERR_EOD)
                mismatch("frame after the last", format, media[m], i, -1, (uint32_t)ret, 0);
        }
    }
    HMXReaderClose(reader);
}

static void remux(uint32_t format)
{
    HMXReaderParam rp = {0};
    rp.path = g_in;
    HMXReader *reader = NULL;
    if (HMXReaderOpen(&reader, &rp) < 0)
        return;
    static HMXMediaInfo info;
    info = (HMXMediaInfo){0};
    if (HMXReaderGetInfo(reader, &info) < 0) {
        HMXReaderClose(reader);
        return;
    }
    /* the camera's telemetry path of the MP4 writer */
    info.software[0] = 'F';
    info.software[1] = 0;
    HMXWriterParam wp = {0};
    wp.format = format;
    wp.path = g_out;
    /* a new file each time: writing keeps an existing file's bytes, and
     * what an earlier input left there must not reach this one */
    unlink(g_out);
    wp.expiry = info.duration;
    HMXWriter *writer = NULL;
    if (HMXWriterOpen(&writer, &wp) == 0) {
        if (HMXWriterSetInfo(writer, &info, 0) == 0)
            copy_frames(reader, &info, writer, format);
        else
            g_writtenCount = 0;
        if (HMXWriterClose(writer) == 0)
            read_back(g_out, &info, format);
    }
    HMXReaderClose(reader);
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *f = fopen(g_in, "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    remux(HMX_WRITER_MP4);
    remux(HMX_WRITER_AVI);
    return 0;
}
