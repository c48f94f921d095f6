/* libFuzzer target of the writers: any byte string is opened through the
 * reader front, and whatever description and frames it yields (a damaged
 * recording's codec configuration, rates, sizes and time stamps among
 * them) are written again through the writer front as MP4 and as AVI,
 * closed, and read back. The writers parse the configuration themselves
 * (avcC, hvcC) and size their tables from the rates, so a recording copied
 * from a hostile file must not make them crash, hang or allocate without
 * bound. */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "hmx_error.h"
#include "hmx_reader.h"
#include "hmx_writer.h"

#define MAX_FRAMES 3000

static char g_in[512], g_out[512];
static uint8_t g_buffer[1 << 20];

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

/* Every frame of every stream of reader, in stream order, into writer. */
static void copy_frames(HMXReader *reader, const HMXMediaInfo *info, HMXWriter *writer)
{
    const uint32_t counts[3] = {info->videoCount, info->audioCount, info->textCount};
    const uint32_t media[3] = {HMX_MEDIA_VIDEO, HMX_MEDIA_AUDIO, HMX_MEDIA_TEXT};
    int total = 0;
    for (int m = 0; m < 3; m++) {
        for (uint32_t i = 0; i < counts[m]; i++) {
            int failures = 0;
            while (total < MAX_FRAMES && failures < 20) {
                HMXMediaFrame frame = {0};
                frame.media = media[m];
                frame.index = i;
                frame.buffer = g_buffer;
                frame.bufferSize = sizeof(g_buffer);
                int32_t ret = HMXReaderReadFrame(reader, &frame);
                if (ret == HMX_ERR_EOD)
                    break;
                if (ret < 0) {
                    failures++;
                    continue;
                }
                total++;
                /* refusals (time going back, limits) are answers, not faults */
                HMXWriterWrite(writer, &frame);
            }
        }
    }
}

static void read_back(const char *path)
{
    HMXReaderParam param = {0};
    param.path = path;
    HMXReader *reader = NULL;
    if (HMXReaderOpen(&reader, &param) < 0)
        return;
    static HMXMediaInfo info;
    info = (HMXMediaInfo){0};
    if (HMXReaderGetInfo(reader, &info) == 0) {
        for (int n = 0; n < MAX_FRAMES; n++) {
            HMXMediaFrame frame = {0};
            frame.media = HMX_MEDIA_VIDEO;
            frame.buffer = g_buffer;
            frame.bufferSize = sizeof(g_buffer);
            if (HMXReaderReadFrame(reader, &frame) < 0)
                break;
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
    wp.expiry = info.duration;
    HMXWriter *writer = NULL;
    if (HMXWriterOpen(&writer, &wp) == 0) {
        if (HMXWriterSetInfo(writer, &info, 0) == 0)
            copy_frames(reader, &info, writer);
        HMXWriterClose(writer);
        read_back(g_out);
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
