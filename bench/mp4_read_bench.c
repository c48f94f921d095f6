/* Timing runs of the MP4 reader, driven by mp4_bench.sh.
 *   hmx_bench_mp4 read FILE      read every frame of every stream, in turn
 *                                (as a player interleaves them); prints
 *                                "frames N bytes B"
 *   hmx_bench_mp4 describe FILE  open + describe, best of 20; prints ms
 *   hmx_bench_mp4 seek FILE      seek by time to start, middle and end,
 *                                best of 20 each; prints us per seek */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "hmx_error.h"
#include "hmx_mp4_reader.h"
#include "hmx_stream_buf.h"

/* Times or totals one MP4 file per run, with the command word choosing the mode. Each mode gets
   its stream, reader and media info from open_file and hands them back through close_file. The
   read mode counts frames and bytes and leaves the timing to its caller, while the other two time
   themselves with now_ms and keep the fastest of their tries. */
typedef struct Open {
    HMXStreamBuf *stream;
    void *reader;
    HMXMediaInfo info;
} Open;

/* The monotonic clock does not jump when the wall clock is set, so differences stay valid; 2 s and
   500000000 ns give 2500.0. */
static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

/* Each step runs only if the one before it succeeded, so ret holds the first error for the
   message. */
static int open_file(const char *path, Open *o)
{
    memset(o, 0, sizeof(*o));
    int32_t ret = HMXStreamBuf_Open(&o->stream, path, 0, 0);
    if (ret >= 0)
        ret = MP4FReaderOpen(&o->reader, o->stream);
    if (ret >= 0)
        ret = MP4FReaderGetInfo(o->reader, &o->info, 1);
    if (ret < 0) {
        fprintf(stderr, "%s: open failed (%s)\n", path, HMX_GetErrorStr(ret));
        return -1;
    }
    return 0;
}

static void close_file(Open *o)
{
    /* The reader was opened on the stream, so it goes first. */
    MP4FReaderClose(o->reader);
    HMXStreamBuf_Close(o->stream);
}

static int read_all(const char *path)
{
    Open o;
    if (open_file(path, &o) < 0)
        return 1;
    uint32_t size = 4 << 20;
    uint8_t *buffer = malloc(size);
    uint32_t medias[12], indexes[12], streams = 0;
    /* The three loops share one slot counter: two videos and one audio fill slots 0 and 1 with
       video 0 and 1, and slot 2 with audio 0. */
    for (uint32_t i = 0; i < o.info.videoCount; i++, streams++) {
        medias[streams] = HMX_MEDIA_VIDEO;
        indexes[streams] = i;
    }
    for (uint32_t i = 0; i < o.info.audioCount; i++, streams++) {
        medias[streams] = HMX_MEDIA_AUDIO;
        indexes[streams] = i;
    }
    for (uint32_t i = 0; i < o.info.textCount; i++, streams++) {
        medias[streams] = HMX_MEDIA_TEXT;
        indexes[streams] = i;
    }
    uint64_t frames = 0, bytes = 0;
    int done[12] = {0};
    uint32_t left = streams;
    while (left) {
        for (uint32_t s = 0; s < streams; s++) {
            if (done[s])
                continue;
            HMXMediaFrame f = {0};
            f.media = medias[s];
            f.index = indexes[s];
            f.buffer = buffer;
            f.bufferSize = size;
            int32_t ret = MP4FReaderReadFrame(o.reader, &f);
            /* The reader has put the size it needs in bufferSize. Stepping s back retries the same
               stream; at slot 0 the unsigned value wraps and the loop's increment brings it back
               to 0. */
            if (ret == HMX_ERR_BUFSIZE) {
                size = f.bufferSize;
                buffer = realloc(buffer, size);
                s--;
                continue;
            }
            /* Any other negative result, end or error alike, retires the stream. */
            if (ret < 0) {
                done[s] = 1;
                left--;
                continue;
            }
            frames++;
            bytes += f.size;
        }
    }
    printf("frames %llu bytes %llu\n", (unsigned long long)frames, (unsigned long long)bytes);
    free(buffer);
    close_file(&o);
    return 0;
}

static int describe(const char *path)
{
    double best = 1e9;
    for (int i = 0; i < 20; i++) {
        Open o;
        double t0 = now_ms();
        if (open_file(path, &o) < 0)
            return 1;
        /* Taken before close_file, so closing is not counted. */
        double t = now_ms() - t0;
        close_file(&o);
        if (t < best)
            best = t;
    }
    printf("%.3f\n", best);
    return 0;
}

static int seeks(const char *path)
{
    Open o;
    if (open_file(path, &o) < 0)
        return 1;
    /* A duration of 60000 gives 0, 30000 and 59000; one of 800 gives 0, 400 and 0. */
    const uint32_t targets[3] = {0, o.info.duration / 2, o.info.duration > 1000 ? o.info.duration - 1000 : 0};
    for (int k = 0; k < 3; k++) {
        double best = 1e9;
        for (int i = 0; i < 20; i++) {
            /* The call gets a pointer to this copy, so every try starts from the same target. */
            uint32_t t = targets[k];
            double t0 = now_ms();
            int ok = MP4FReaderSeekByTime(o.reader, &t, 0);
            double e = now_ms() - t0;
            /* Zero means failure here, unlike the negative codes of the other calls. */
            if (!ok) {
                fprintf(stderr, "seek to %u failed\n", targets[k]);
                return 1;
            }
            if (e < best)
                best = e;
        }
        printf("%s %u ms: %.1f us\n", k == 0 ? "start" : k == 1 ? "middle" : "end", targets[k],
               best * 1000);
    }
    close_file(&o);
    return 0;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s read|describe|seek FILE\n", argv[0]);
        return 2;
    }
    if (!strcmp(argv[1], "read"))
        return read_all(argv[2]);
    if (!strcmp(argv[1], "describe"))
        return describe(argv[2]);
    if (!strcmp(argv[1], "seek"))
        return seeks(argv[2]);
    fprintf(stderr, "unknown command %s\n", argv[1]);
    return 2;
}
