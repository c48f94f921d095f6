/* User data of a recording: the frames of its first text stream, read
 * strictly in stream order and kept one slot per record, found by record
 * number or by second; and the camera's meta value, read through the
 * reader front and rewritten in place at the offset the reader reports. */
#define HMX_TRACE_MODULE "hmxutiluserdata"

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "hmx_core.h"
#include "hmx_reader.h"
#include "hmxutil_userdata.h"

#define BUFFER_ROUND 524288u
/* A text frame larger than a record is read aside (up to this size) and
 * dropped, so that the frames after it can still be read. */
#define OVERSIZE_MAX (16u << 20)
#define SEARCH_MAX_FOLDERS 32
/* sub-folders listed before sorting; a card folder holds a few dozen */
#define SEARCH_LIST_MAX 65536
#define SEARCH_PATH_MAX 4096

typedef struct HMXUserDataEntry {
    uint8_t *slot;
    int32_t time; /* ms; -1 when reading the record failed */
} HMXUserDataEntry;

struct HMXUserData {
    HMXReader *reader;
    HMXMediaInfo info;
    uint8_t *buffer;
    HMXUserDataEntry *index;
    uint32_t total;
    uint32_t position;  /* record returned last */
    uint32_t readCount; /* records read so far, in stream order */
    uint32_t recordSize;
    uint8_t *aside; /* for frames that do not fit a record */
    uint32_t asideSize;
};

static void free_handle(HMXUserData *h)
{
    if (!h)
        return;
    HMXReaderClose(h->reader);
    HMX_FREE(h->index);
    HMX_FREE(h->buffer);
    HMX_FREE(h->aside);
    HMX_FREE(h);
}

HMXUserData *HMXUtil_UserDataOpen(const char *path, int recordSize)
{
    if (!path || recordSize <= 0 || recordSize > HMX_USERDATA_MAX_RECORD) {
        HMX_TRACE_E("Invalid arguments (%s, %d) for user data\n", path ? path : "(null)",
                    recordSize);
        return NULL;
    }
    HMXUserData *h = HMX_MALLOC(sizeof(*h));
    if (!h)
        return NULL;
    HMXReaderParam param = {.path = path};
    if (HMXReaderOpen(&h->reader, &param) < 0) {
        HMX_TRACE_E("HMXReaderOpen ( %s ) failed\n", path);
        HMX_FREE(h);
        return NULL;
    }
    if (HMXReaderGetInfo(h->reader, &h->info) < 0 || h->info.textCount == 0 ||
        h->info.text[0].frameCount == 0) {
        HMX_TRACE_E("There's no userdata in %s file.\n", path);
        free_handle(h);
        return NULL;
    }
    h->recordSize = (uint32_t)recordSize;
    h->total = h->info.text[0].frameCount;
    uint64_t bytes = (uint64_t)h->recordSize * h->total;
    bytes = (bytes + BUFFER_ROUND - 1) / BUFFER_ROUND * BUFFER_ROUND;
    if (bytes > HMX_USERDATA_MAX_BUFFER) {
        HMX_TRACE_E("%u records of %u bytes in %s are more than the user data buffer holds\n",
                    h->total, h->recordSize, path);
        free_handle(h);
        return NULL;
    }
    h->buffer = HMX_MALLOC(bytes);
    h->index = HMX_MALLOC((uint64_t)h->total * sizeof(HMXUserDataEntry));
    if (!h->buffer || !h->index) {
        HMX_TRACE_E("user data alloc failed size(%llu)\n", (unsigned long long)bytes);
        free_handle(h);
        return NULL;
    }
    for (uint32_t i = 0; i < h->total; i++)
        h->index[i].slot = h->buffer + (uint64_t)i * h->recordSize;
    return h;
}

/* Reads a frame that did not fit its record into the aside buffer, so
 * that the stream moves past it. */
static int32_t read_aside(HMXUserData *h, HMXMediaFrame *frame)
{
    uint32_t need = frame->bufferSize;
    if (need > OVERSIZE_MAX)
        return HMX_ERR_OVERFLOW;
    if (need > h->asideSize) {
        uint8_t *b = HMX_REALLOC(h->aside, need);
        if (!b)
            return HMX_ERR_NOMEM;
        h->aside = b;
        h->asideSize = need;
    }
    frame->buffer = h->aside;
    frame->bufferSize = h->asideSize;
    return HMXReaderReadFrame(h->reader, frame);
}

/* Reads the next record of the stream into its slot. */
static void read_record(HMXUserData *h)
{
    HMXUserDataEntry *e = &h->index[h->readCount];
    HMXMediaFrame frame = {.buffer = e->slot, .bufferSize = h->recordSize, .media = 3};
    int32_t ret = HMXReaderReadFrame(h->reader, &frame);
    if (ret == HMX_ERR_OVERFLOW || ret == HMX_ERR_BUFSIZE) {
        HMX_TRACE_E("record %u of %u bytes does not fit %u\n", h->readCount, frame.bufferSize,
                    h->recordSize);
        read_aside(h, &frame);
        ret = HMX_ERR_OVERFLOW;
    }
    e->time = ret < 0 ? -1 : (int32_t)(uint32_t)frame.cts;
    h->readCount++;
}

int HMXUtil_UserDataRead(HMXUserData *h, uint32_t second, void *buffer)
{
    if (!h || !buffer) {
        HMX_TRACE_E("Invalid arguments (%p, %p) for user data\n", (void *)h, buffer);
        return 0;
    }
    uint64_t t = (uint64_t)second * 1000;
    if (h->info.text[0].duration < t) {
        HMX_TRACE_E("%u second is over than total duration (%u).\n", second,
                    h->info.text[0].duration / 1000);
        return 0;
    }
    uint32_t i = 0;
    while (i < h->readCount && (int64_t)h->index[i].time < (int64_t)t)
        i++;
    while (i == h->readCount && h->readCount < h->total) {
        read_record(h);
        if ((int64_t)h->index[i].time < (int64_t)t)
            i++;
    }
    if (i >= h->readCount) {
        HMX_TRACE_E("No data matching with %u sec.\n", second);
        return 0;
    }
    memcpy(buffer, h->index[i].slot, h->recordSize);
    h->position = i;
    return 1;
}

int HMXUtil_UserDataReadNext(HMXUserData *h, void *buffer)
{
    if (!h || !buffer) {
        HMX_TRACE_E("Invalid arguments (%p, %p) for user data\n", (void *)h, buffer);
        return 0;
    }
    if (h->readCount == 0) {
        /* the first call gives record 0, also when it is the only one */
        read_record(h);
        h->position = 0;
    } else {
        if (h->position + 1 >= h->total) {
            HMX_TRACE_E("No more user data exist (end of data)\n");
            return 0;
        }
        h->position++;
        while (h->readCount <= h->position)
            read_record(h);
    }
    if (h->index[h->position].time < 0) {
        HMX_TRACE_E("Reading %uth data Failed.\n", h->position);
        return 0;
    }
    memcpy(buffer, h->index[h->position].slot, h->recordSize);
    return 1;
}

uint32_t HMXUtil_UserDataCount(HMXUserData *h)
{
    if (!h) {
        HMX_TRACE_E("Invalid arguments (%p) for user data\n", (void *)h);
        return 0;
    }
    return h->total;
}

void HMXUtil_UserDataClose(HMXUserData *h)
{
    free_handle(h);
}

/* The recording's meta value, where it is, its container and the file's
 * size; 0 when the recording cannot be described or has no video. */
static int read_meta(const char *path, HMXMediaInfo *info, uint32_t *fileSize)
{
    HMXReader *reader;
    HMXReaderParam param = {.path = path};
    if (HMXReaderOpen(&reader, &param) < 0) {
        HMX_TRACE_E("HMXReaderOpen ( %s ) failed\n", path);
        return 0;
    }
    memset(info, 0, sizeof(*info));
    int ok = HMXReaderGetInfo(reader, info) >= 0 && info->videoCount != 0;
    HMXReaderClose(reader);
    if (!ok)
        HMX_TRACE_E("There's no data in %s file.\n", path);
    *fileSize = param.size;
    return ok;
}

uint32_t HMXUtil_MetaDataRead(const char *path, int mode)
{
    if (!path) {
        HMX_TRACE_E("NULL arguments!\n");
        return 0;
    }
    HMXMediaInfo *info = HMX_MALLOC(sizeof(*info));
    uint32_t size, value = 0;
    if (info && read_meta(path, info, &size))
        value = mode == 1 ? (info->metaValue & 0xFF) : info->metaValue;
    HMX_FREE(info);
    return value;
}

/* The bytes of a new meta value as its container stores them: the MP4
 * value is the big-endian word the reader takes from "AIDD". */
static uint32_t meta_bytes(uint32_t container, int mode, uint32_t value, uint8_t out[4])
{
    if (container == HMX_CONTAINER_MP4) {
        uint32_t v = mode == 1 ? (value & 0xFF) : value;
        out[0] = (uint8_t)(v >> 24);
        out[1] = (uint8_t)(v >> 16);
        out[2] = (uint8_t)(v >> 8);
        out[3] = (uint8_t)v;
        return 4;
    }
    out[0] = (uint8_t)value;
    out[1] = (uint8_t)(value >> 8);
    return mode == 1 ? 1 : 2;
}

int HMXUtil_MetaDataUpdate(const char *path, int mode, uint32_t value)
{
    if (!path) {
        HMX_TRACE_E("NULL arguments!\n");
        return 0;
    }
    HMXMediaInfo *info = HMX_MALLOC(sizeof(*info));
    uint32_t size;
    int ok = info && read_meta(path, info, &size);
    uint32_t container = ok ? info->container : 0, offset = ok ? info->metaOffset : 0;
    HMX_FREE(info);
    if (!ok)
        return 0;
    uint8_t bytes[4];
    uint32_t n = meta_bytes(container, mode, value, bytes);
    /* An MP4 without "AIDD" reports offset 0: writing there would destroy
     * the file's first box. */
    if (offset == 0 || (uint64_t)offset + n > size) {
        HMX_TRACE_E("no meta value in %s (offset %u)\n", path, offset);
        return 0;
    }
    HMXFile *f = HMX_FileOpen(path, HMX_FILE_RDWR);
    if (!f) {
        HMX_TRACE_E("open (%s) failed!\n", path);
        return 0;
    }
    if (HMX_FileSeek(f, offset, HMX_SEEK_SET) != 0) {
        HMX_TRACE_E("seek (%s, %u) failed!\n", path, offset);
        HMX_FileClose(f);
        return 0;
    }
    int written = HMX_FileWrite(f, bytes, n) == n && HMX_FileSync(f) == 0;
    HMX_FileClose(f);
    if (!written) {
        HMX_TRACE_E("write (%s, %u) failed!\n", path, offset);
        return 0;
    }
    return 1;
}

static int compare_names(const void *a, const void *b)
{
    return strcmp(*(char *const *)a, *(char *const *)b);
}

static void free_names(char **names, int n)
{
    for (int i = 0; i < n; i++)
        HMX_FREE(names[i]);
    HMX_FREE(names);
}

/* The folder's immediate sub-folders (paths), all of them up to a bound,
 * sorted by name so that the first ones do not depend on the file system's
 * listing order. */
static char **list_folders(const char *folder, int *count)
{
    *count = 0;
    HMXDir *dir = HMX_FileOpenDir(folder);
    if (!dir)
        return NULL;
    char **names = NULL;
    int n = 0, cap = 0;
    const char *entry;
    char path[SEARCH_PATH_MAX];
    while (n < SEARCH_LIST_MAX && (entry = HMX_FileReadDir(dir)) != NULL) {
        if (!strcmp(entry, ".") || !strcmp(entry, ".."))
            continue;
        int len = snprintf(path, sizeof(path), "%s/%s", folder, entry);
        HMXFileAttr attr;
        if (len < 0 || len >= (int)sizeof(path) || HMX_GetFileAttr(path, &attr) != 0 ||
            !attr.isDir)
            continue;
        if (n == cap) {
            int grown = cap ? cap * 2 : 64;
            char **more = HMX_REALLOC(names, (uint64_t)grown * sizeof(*names));
            if (!more)
                break;
            names = more;
            cap = grown;
        }
        names[n] = HMX_MALLOC(len + 1);
        if (!names[n])
            break;
        memcpy(names[n], path, len + 1);
        n++;
    }
    HMX_FileCloseDir(dir);
    if (n)
        qsort(names, n, sizeof(names[0]), compare_names);
    *count = n;
    return names;
}

int HMXUtil_FileSearch(const char *folder, const char *name, char *out, uint32_t outSize)
{
    if (!folder || !name)
        return 0;
    int n;
    char **folders = list_folders(folder, &n);
    int found = 0;
    char path[SEARCH_PATH_MAX];
    for (int i = 0; i < n && i < SEARCH_MAX_FOLDERS && !found; i++) {
        int len = snprintf(path, sizeof(path), "%s/%s", folders[i], name);
        /* a cut path would name another file */
        if (len > 0 && len < (int)sizeof(path) && HMX_FileExist(path, F_OK) == 0) {
            found = 1;
            if (out && outSize) {
                strncpy(out, path, outSize - 1);
                out[outSize - 1] = '\0';
            }
        }
    }
    free_names(folders, n);
    return found;
}

static float nmea_degrees(float v)
{
    return truncf(v / 100.0f) + fmodf(v, 100.0f) / 60.0f;
}

static int32_t to_units(float degrees)
{
    float u = truncf(degrees * 100000.0f);
    if (!isfinite(u) || u >= 2147483648.0f || u < -2147483648.0f)
        return 0;
    return (int32_t)u;
}

HMXMapPoint HMXUtil_GPSConvToMap(uint8_t latNorth, uint8_t lngEast, float latitude,
                                 float longitude)
{
    HMXMapPoint p;
    p.latitude = nmea_degrees(latitude);
    p.longitude = nmea_degrees(longitude);
    if (latNorth == 0)
        p.latitude = -p.latitude;
    if (lngEast == 0)
        p.longitude = -p.longitude;
    p.lat = to_units(p.latitude);
    p.lng = to_units(p.longitude);
    return p;
}
