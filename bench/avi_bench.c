/* Timing of whole runs of the AVI reader through the reader front, for
 * bench/avi_bench.sh, which puts them next to ffmpeg's.
 *   hmx_bench_avi read FILE [RUNS]  every frame of every stream, best of
 *                                   RUNS: frames, bytes, seconds, frames/s, MB/s
 *   hmx_bench_avi open FILE [RUNS]  open and describe (frame indexes read),
 *                                   best of RUNS; peak memory of the process
 *                                   and the bytes the reader holds after it
 * One line of "key=value" fields per run kind. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

#include "hmx_core.h"
#include "hmx_reader.h"

/* Seconds as a double from a clock that setting the system time does not move; only differences
   between two calls mean anything. */
static double now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

/* On Linux ru_maxrss is in kilobytes and is a high-water mark: it never falls when memory is
   freed. */
static long peak_kb(void)
{
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

/* Sums over all streams of one run. read_stream only adds to them, so the caller has to start from
   zeros. */
typedef struct Totals {
    uint64_t frames;
    uint64_t bytes;
} Totals;

/* Reads one stream to its end: 0 at end of data, -1 on failure. Buffer and capacity go in by
   pointer, so a buffer grown here serves the next stream too, and the caller can free it whatever
   the result. */
static int read_stream(HMXReader *r, uint32_t media, uint32_t index, uint8_t **buf,
                       uint32_t *cap, Totals *t)
{
    for (;;) {
        HMXMediaFrame f = {0};
        f.media = media;
        f.index = index;
        f.buffer = *buf;
        f.bufferSize = *cap;
        int32_t ret = HMXReaderReadFrame(r, &f);
        /* A buffer that is too small is no failure: bufferSize, as the call left it, is taken as
           the size to grow to, and the read is tried again without counting anything. */
        if (ret == HMX_ERR_OVERFLOW || ret == HMX_ERR_BUFSIZE) {
            /* The result goes to b first; if realloc fails, *buf still points to the old block,
               which read_all frees. */
            uint8_t *b = realloc(*buf, f.bufferSize);
            if (!b)
                return -1;
            *buf = b;
            *cap = f.bufferSize;
            continue;
        }
        if (ret == HMX_ERR_EOD)
            return 0;
        if (ret < 0) {
            fprintf(stderr, "read failed: %s (0x%x)\n", HMX_GetErrorStr(ret), (unsigned)ret);
            return -1;
        }
        t->frames++;
        t->bytes += f.size;
    }
}

/* Opens and describes; the caller closes the reader and frees info. */
static HMXReader *open_described(const char *path, HMXMediaInfo **info)
{
    HMXReader *r = NULL;
    HMXReaderParam p = {.path = path};
    *info = calloc(1, sizeof(**info));
    /* The steps run left to right and stop at the first failure. After a NULL return info is
       already freed, so the caller must not touch it. */
    if (!*info || HMXReaderOpen(&r, &p) < 0 || HMXReaderGetInfo(r, *info) < 0) {
        fprintf(stderr, "cannot open %s\n", path);
        HMXReaderClose(r);
        free(*info);
        return NULL;
    }
    return r;
}

static int read_all(const char *path, Totals *t)
{
    HMXMediaInfo *info;
    HMXReader *r = open_described(path, &info);
    if (!r)
        return -1;
    uint32_t cap = 1 << 20;
    uint8_t *buf = malloc(cap);
    /* Once ok is false the remaining loops are skipped, but the cleanup below still runs. */
    int ok = buf != NULL;
    for (uint32_t i = 0; ok && i < info->videoCount; i++)
        ok = read_stream(r, HMX_MEDIA_VIDEO, i, &buf, &cap, t) == 0;
    for (uint32_t i = 0; ok && i < info->audioCount; i++)
        ok = read_stream(r, HMX_MEDIA_AUDIO, i, &buf, &cap, t) == 0;
    for (uint32_t i = 0; ok && i < info->textCount; i++)
        ok = read_stream(r, HMX_MEDIA_TEXT, i, &buf, &cap, t) == 0;
    free(buf);
    free(info);
    HMXReaderClose(r);
    return ok ? 0 : -1;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s read|open FILE [RUNS]\n", argv[0]);
        return 2;
    }
    /* Without RUNS there are 3 runs; text that is no number gives 0 and is raised to 1. */
    int runs = argc > 3 ? atoi(argv[3]) : 3;
    if (runs < 1)
        runs = 1;
    const char *path = argv[2];
    if (strcmp(argv[1], "read") == 0) {
        double best = 1e30;
        Totals t = {0, 0};
        for (int i = 0; i < runs; i++) {
            Totals run = {0, 0};
            /* The time covers opening, describing, reading and closing, as read_all does all four. */
            double start = now();
            if (read_all(path, &run) < 0)
                return 1;
            double s = now() - start;
            if (s < best)
                best = s;
            t = run;
        }
        /* With 3000 frames, 60000000 bytes and a best time of 0.5 s this prints fps=6000 and
           MBps=120.0. */
        printf("frames=%llu bytes=%llu seconds=%.4f fps=%.0f MBps=%.1f\n",
               (unsigned long long)t.frames, (unsigned long long)t.bytes, best, t.frames / best,
               t.bytes / best / 1e6);
        return 0;
    }
    if (strcmp(argv[1], "open") == 0) {
        long before = peak_kb();
        double best = 1e30;
        uint64_t held = 0;
        for (int i = 0; i < runs; i++) {
            double start = now();
            HMXMediaInfo *info;
            HMXReader *r = open_described(path, &info);
            if (!r)
                return 1;
            double s = now() - start;
            if (s < best)
                best = s;
            /* Counted after the clock has stopped but before the reader is closed, while its
               memory is still held. */
            HMX_MemTblCount(&held);
            HMXReaderClose(r);
            free(info);
        }
        printf("open_ms=%.2f peak_rss_kb=%ld rss_growth_kb=%ld reader_bytes=%llu\n", best * 1000,
               peak_kb(), peak_kb() - before, (unsigned long long)held);
        return 0;
    }
    fprintf(stderr, "unknown run kind %s\n", argv[1]);
    return 2;
}
