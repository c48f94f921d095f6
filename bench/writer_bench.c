/* Whole runs of the writers for bench/writer_bench.sh, which times them
 * next to ffmpeg's muxers and cp:
 *   hmx_bench_writer copy IN OUT avi|mp4
 * reads every frame of IN through the reader front and writes them, in
 * time order across the streams, through the writer front. Prints
 * "frames=N bytes=N read_s=S write_s=S" (the write time is the writer's
 * calls alone, the frames being read as they are written). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "hmx_core.h"
#include "hmx_reader.h"
#include "hmx_writer.h"

typedef struct Source {
    uint32_t media, index;
    HMXMediaFrame frame;
    uint8_t *buf;
    uint32_t cap;
    int done;
} Source;

static double now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

/* The next frame of one stream into its own buffer; done at the end. */
static int next_frame(HMXReader *r, Source *s)
{
    for (;;) {
        memset(&s->frame, 0, sizeof(s->frame));
        s->frame.media = s->media;
        s->frame.index = s->index;
        s->frame.buffer = s->buf;
        s->frame.bufferSize = s->cap;
        int32_t ret = HMXReaderReadFrame(r, &s->frame);
        if (ret == HMX_ERR_OVERFLOW || ret == HMX_ERR_BUFSIZE) {
            uint8_t *b = realloc(s->buf, s->frame.bufferSize);
            if (!b)
                return -1;
            s->buf = b;
            s->cap = s->frame.bufferSize;
            continue;
        }
        if (ret == HMX_ERR_EOD) {
            s->done = 1;
            return 0;
        }
        return ret < 0 ? -1 : 0;
    }
}

int main(int argc, char **argv)
{
    if (argc != 5 || strcmp(argv[1], "copy") != 0) {
        fprintf(stderr, "usage: %s copy IN OUT avi|mp4\n", argv[0]);
        return 2;
    }
    uint32_t format = strcmp(argv[4], "mp4") == 0 ? HMX_WRITER_MP4 : HMX_WRITER_AVI;
    HMXReaderParam rp = {.path = argv[2]};
    HMXReader *reader = NULL;
    static HMXMediaInfo info;
    if (HMXReaderOpen(&reader, &rp) < 0 || HMXReaderGetInfo(reader, &info) < 0) {
        fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    info.container = format == HMX_WRITER_MP4 ? HMX_CONTAINER_MP4 : HMX_CONTAINER_AVI;
    /* a copy is a new file: writing would keep the bytes of an old one */
    unlink(argv[3]);
    HMXWriterParam wp = {.format = format, .path = argv[3], .expiry = info.duration};
    HMXWriter *writer = NULL;
    if (HMXWriterOpen(&writer, &wp) < 0 || HMXWriterSetInfo(writer, &info, 0) < 0) {
        fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    Source src[HMX_MEDIA_MAX_VIDEO + HMX_MEDIA_MAX_AUDIO + HMX_MEDIA_MAX_TEXT];
    int n = 0;
    for (uint32_t i = 0; i < info.videoCount; i++)
        src[n++] = (Source){.media = HMX_MEDIA_VIDEO, .index = i};
    for (uint32_t i = 0; i < info.audioCount; i++)
        src[n++] = (Source){.media = HMX_MEDIA_AUDIO, .index = i};
    for (uint32_t i = 0; i < info.textCount; i++)
        src[n++] = (Source){.media = HMX_MEDIA_TEXT, .index = i};
    double readTime = 0, writeTime = 0;
    uint64_t frames = 0, bytes = 0;
    double t0 = now();
    for (int i = 0; i < n; i++)
        if (next_frame(reader, &src[i]) < 0)
            return 1;
    readTime += now() - t0;
    for (;;) {
        int pick = -1;
        for (int i = 0; i < n; i++)
            if (!src[i].done && (pick < 0 || src[i].frame.cts < src[pick].frame.cts))
                pick = i;
        if (pick < 0)
            break;
        Source *s = &src[pick];
        uint32_t size = s->frame.size;
        double w0 = now();
        if (HMXWriterWrite(writer, &s->frame) < 0) {
            fprintf(stderr, "write failed\n");
            return 1;
        }
        double w1 = now();
        writeTime += w1 - w0;
        frames++;
        bytes += size;
        if (next_frame(reader, s) < 0)
            return 1;
        readTime += now() - w1;
    }
    double c0 = now();
    int32_t closed = HMXWriterClose(writer);
    writeTime += now() - c0;
    HMXReaderClose(reader);
    for (int i = 0; i < n; i++)
        free(src[i].buf);
    if (closed < 0) {
        fprintf(stderr, "close failed: 0x%x\n", (unsigned)closed);
        return 1;
    }
    printf("frames=%llu bytes=%llu read_s=%.4f write_s=%.4f\n", (unsigned long long)frames,
           (unsigned long long)bytes, readTime, writeTime);
    return 0;
}
