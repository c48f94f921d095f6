/* libFuzzer target of the reader front: any byte string is opened through
 * HMXReaderOpen, so both containers are reached the way the viewer reaches
 * them; it is described, read to the end of every stream (with too small
 * buffers now and then), sought, read through a read window, and read as
 * user data. AVI inputs also go through the AVI reader's own exports that
 * the front does not bind. Each input is written to a file of this process
 * first, since the stream layer reads files. */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "hmx_avi_reader.h"
#include "hmx_error.h"
#include "hmx_reader.h"
#include "hmx_stream_buf.h"
#include "hmxutil_userdata.h"

static char g_path[512];
static uint8_t g_buffer[1 << 20];

int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    const char *dir = getenv("TMPDIR");
    snprintf(g_path, sizeof(g_path), "%s/hmx_fuzz_reader_%d.bin", dir && *dir ? dir : "/tmp",
             (int)getpid());
    return 0;
}

static int overflow(int32_t ret)
{
    return ret == HMX_ERR_OVERFLOW || ret == HMX_ERR_BUFSIZE || ret == HMX_ERR_STREAM;
}

static void read_all(HMXReader *reader, uint32_t media, uint32_t index)
{
    /* a damaged index ends by itself; the bound only keeps valid claims of
     * millions of empty frames from slowing the run */
    int failures = 0;
    for (int n = 0; n < 20000 && failures < 50; n++) {
        HMXMediaFrame frame = {0};
        frame.media = media;
        frame.index = index;
        frame.buffer = g_buffer;
        frame.bufferSize = n % 7 == 3 ? 16 : sizeof(g_buffer);
        uint32_t capacity = frame.bufferSize;
        int32_t ret = HMXReaderReadFrame(reader, &frame);
        if (ret == HMX_ERR_EOD)
            break;
        /* one bad frame is passed over; a run of them ends the stream */
        failures = ret < 0 && !overflow(ret) ? failures + 1 : 0;
        if (ret == 0 && frame.size > capacity)
            abort(); /* a frame larger than the buffer it was read into */
    }
}

static void seek_around(HMXReader *reader, uint32_t duration)
{
    const uint32_t times[] = {0, 1, duration / 2, duration, 0xFFFFFFFFu};
    for (size_t k = 0; k < sizeof(times) / sizeof(times[0]); k++) {
        uint32_t t = times[k];
        HMXReaderSeekByTime(reader, &t, (int)(k & 1));
        t = times[k];
        HMXReaderSeekByKeyFrame(reader, &t, (int)(k & 1));
        for (uint32_t m = 1; m <= 3; m++) {
            t = times[k];
            HMXReaderSeekByMedia(reader, &t, m);
            HMXReaderChangeTrack(reader, 1, m);
            HMXMediaFrame frame = {0};
            frame.media = m;
            frame.buffer = g_buffer;
            frame.bufferSize = sizeof(g_buffer);
            HMXReaderReadFrame(reader, &frame);
        }
    }
    HMXReaderSetSkip(reader, duration / 4, duration / 2, 1, 1);
    read_all(reader, HMX_MEDIA_VIDEO, 0);
    HMXReaderSetSkip(reader, 0, 0, 0, 0);
}

static void through_front(void)
{
    HMXReader *reader = NULL;
    HMXReaderParam param = {.path = g_path};
    if (HMXReaderOpen(&reader, &param) < 0)
        return;
    HMXMediaInfo info = {0};
    if (HMXReaderGetInfo(reader, &info) == 0) {
        for (uint32_t i = 0; i < info.videoCount && i < HMX_MEDIA_MAX_VIDEO; i++)
            read_all(reader, HMX_MEDIA_VIDEO, i);
        for (uint32_t i = 0; i < info.audioCount && i < HMX_MEDIA_MAX_AUDIO; i++)
            read_all(reader, HMX_MEDIA_AUDIO, i);
        for (uint32_t i = 0; i < info.textCount && i < HMX_MEDIA_MAX_TEXT; i++)
            read_all(reader, HMX_MEDIA_TEXT, i);
        seek_around(reader, info.duration);
    }
    HMXReaderClose(reader);
    HMXMediaInfo plain = {0};
    HMXReaderGetInfoFile(&param, &plain);
}

static void as_user_data(void)
{
    HMXUserData *data = HMXUtil_UserDataOpen(g_path, 256);
    if (data) {
        uint8_t record[256];
        for (int n = 0; n < 2000 && HMXUtil_UserDataReadNext(data, record); n++)
            ;
        HMXUtil_UserDataRead(data, 1, record);
        HMXUtil_UserDataRead(data, 0xFFFFFFFFu, record);
        HMXUtil_UserDataClose(data);
    }
    HMXUtil_MetaDataRead(g_path, 0);
}

/* The AVI reader's exports without a place in the front's table. */
static void avi_extras(void)
{
    HMXStreamBuf *stream = NULL;
    if (HMXStreamBuf_Open(&stream, g_path, 0, 0) < 0)
        return;
    void *avi = NULL;
    if (AVIReaderOpen(&avi, stream) == 0) {
        HMXMediaInfo info = {0};
        uint8_t adas[64];
        info.adasBuffer = adas;
        info.adasSize = sizeof(adas);
        AVIReaderGetInfo2(avi, &info);
        AVIReaderIsValidInfo(avi);
        AVIReaderMakeIndex(avi, 0);
        AVIReaderClose(avi);
    }
    HMXStreamBuf_Close(stream);
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FILE *f = fopen(g_path, "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    through_front();
    as_user_data();
    avi_extras();
    return 0;
}
