/* libFuzzer target of the MP4 reader: any byte string is opened as a
 * recording, described, read to the end of every stream and sought. The
 * stream layer reads files, so each input is written to a file of this
 * process first. */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "hmx_error.h"
#include "hmx_mp4_reader.h"
#include "hmx_stream_buf.h"

static char g_path[512];
static uint8_t g_buffer[1 << 20];

int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    const char *dir = getenv("TMPDIR");
    snprintf(g_path, sizeof(g_path), "%s/hmx_fuzz_mp4_%d.mp4", dir && *dir ? dir : "/tmp",
             (int)getpid());
    return 0;
}

static void read_all(void *reader, uint32_t media, uint32_t index)
{
    /* damaged tables end by themselves; the bound only keeps huge but
     * valid claims (millions of empty samples) from slowing the run */
    for (int n = 0; n < 20000; n++) {
        HMXMediaFrame frame = {0};
        frame.media = media;
        frame.index = index;
        frame.buffer = g_buffer;
        frame.bufferSize = n % 7 == 3 ? 16 : sizeof(g_buffer);
        int32_t ret = n % 5 == 4 ? MP4FReaderReadFrameInfo(reader, &frame)
                                 : MP4FReaderReadFrame(reader, &frame);
        if (ret < 0 && ret != HMX_ERR_BUFSIZE && ret != HMX_ERR_STREAM)
            break;
        if (ret == 0 && frame.size > sizeof(g_buffer) && n % 5 != 4)
            abort(); /* a frame larger than the buffer it was read into */
    }
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *f = fopen(g_path, "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    HMXStreamBuf *stream = NULL;
    if (HMXStreamBuf_Open(&stream, g_path, 0, 0) < 0)
        return 0;
    void *reader = NULL;
    if (MP4FReaderOpen(&reader, stream) == 0) {
        HMXMediaInfo info = {0};
        if (MP4FReaderGetInfo(reader, &info, 1) == 0) {
            for (uint32_t i = 0; i < info.videoCount; i++)
                read_all(reader, HMX_MEDIA_VIDEO, i);
            for (uint32_t i = 0; i < info.audioCount; i++)
                read_all(reader, HMX_MEDIA_AUDIO, i);
            for (uint32_t i = 0; i < info.textCount; i++)
                read_all(reader, HMX_MEDIA_TEXT, i);
            const uint32_t times[] = {0, 1, info.duration / 2, info.duration, 0xFFFFFFFFu};
            for (size_t k = 0; k < sizeof(times) / sizeof(times[0]); k++) {
                uint32_t t = times[k];
                MP4FReaderSeekByTime(reader, &t, 0);
                t = times[k];
                MP4FReaderSeekByTime(reader, &t, 1);
                t = times[k];
                MP4FReaderSeekByKeyFrame(reader, &t, (int)(k & 1));
                t = times[k];
                MP4FReaderSeekBySubtitle(reader, &t, (int)(k & 1));
                for (uint32_t m = 1; m <= 3; m++) {
                    t = times[k];
                    MP4FReaderSeekByMedia(reader, &t, m);
                    MP4FReaderChangeTrack(reader, 1, times[k], m);
                    HMXMediaFrame frame = {0};
                    frame.media = m;
                    frame.buffer = g_buffer;
                    frame.bufferSize = sizeof(g_buffer);
                    MP4FReaderReadFrame(reader, &frame);
                }
            }
        }
        MP4FReaderIsValidInfo(reader);
        MP4FReaderClose(reader);
    }
    HMXStreamBuf_Close(stream);
    return 0;
}
