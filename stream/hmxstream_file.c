/* Cached file backend: cursors with read caches over one file handle, a show
 * position, and a ring of write-cache nodes in write mode. The record
 * remembers where the file handle is, so that sequential reads and flushes
 * do not seek. */
#define HMX_TRACE_MODULE "hmxstreamfile"

#include <stdio.h>
#include <string.h>

#include "hmx_core.h"
#include "hmx_stream_file.h"
#include "hmxstream_priv.h"

/* The handle position is an int64_t, so this value equals no uint32_t offset, not even 0xFFFFFFFF,
   and the next transfer has to seek. */
#define POS_UNKNOWN (-1)
#define MAX_POSITION 0xFFFFFFFFu
#define PERF_PERIOD_MS 2999u

enum { OP_NONE, OP_READ, OP_WRITE };

/* The caller's position is position minus cached, because position runs ahead by the bytes waiting
   in the cache: with position 4096 and cached 4000 the caller stands at 96. In write mode cached
   stays 0. */
typedef struct Cursor {
    uint32_t position; /* file offset of the next byte still to be fetched */
    uint8_t *cache;    /* NULL without a read cache */
    uint8_t *readPtr;  /* next cached byte to hand out */
    uint32_t cacheSize;
    uint32_t cached;   /* bytes in the cache not yet handed out */
} Cursor;

/* A node covers one unbroken run of the file, from offset to offset + used. The offset counts only
   while used is not 0. */
typedef struct WCacheNode {
    uint8_t *buffer;
    uint32_t used;   /* bytes of the buffer holding data */
    uint32_t offset; /* file offset of the buffer's first byte */
    uint8_t full;    /* closed for writing, waits for its flush */
} WCacheNode;

struct HMXStreamFile {
    HMXFile *file;
    char path[HMX_STREAM_PATH_SIZE];
    uint8_t writeMode;
    /* In read mode this is the length found at open, or the source's after Dup. In write mode it
       starts at 0 even over an existing file, grows to the highest end written, and bounds seeks
       and read-back. */
    uint32_t size;
    Cursor *cursors[HMX_STREAM_CURSORS];
    uint32_t cursorCount;
    int64_t handlePos; /* where the file handle is, POS_UNKNOWN when not known */
    int lastOp;        /* stdio needs a seek between a write and a read */
    uint32_t showPos;
    /* Write cache: nodes filled in ring order; every node but the head that
     * holds data is older than the head and reaches the file first. */
    WCacheNode nodes[HMX_STREAM_WCACHE_NODES];
    uint32_t nodeCount; /* 0 without a write cache */
    uint32_t head;
    uint32_t nodeSize;
    int32_t writeError; /* first write failure; sticky */
    uint8_t sync;
    /* Write statistics, kept per file: recordings are written from several
     * threads at once and shared counters would mix them. */
    uint64_t statBytes;
    uint64_t statWriteMs;
    uint64_t statStart;
};

/* Process-wide: read at open, where it forces truncation for writing, and again at close, so a
   change also reaches records already open. */
static uint32_t g_writeOption;
static HMXStreamOptionCallback g_optionCallback;

static Cursor *get_cursor(HMXStreamFile *f, uint32_t cursor)
{
    if (!f || cursor >= HMX_STREAM_CURSORS || !f->cursors[cursor]) {
        HMX_TRACE_E("invalid cursor(%u)\n", cursor);
        return NULL;
    }
    return f->cursors[cursor];
}

/* Brings the file handle to pos for the given direction. */
static int32_t place_handle(HMXStreamFile *f, uint32_t pos, int op)
{
    /* The seek is skipped only when the offset matches and the direction is unchanged. After a
       read of 100 bytes at 0, a read at 100 goes straight on, while a write at 100 seeks first. */
    if (f->handlePos != (int64_t)pos || (f->lastOp != op && f->lastOp != OP_NONE)) {
        if (HMX_FileSeek(f->file, pos, HMX_SEEK_SET) != 0) {
            HMX_TRACE_E("HMX_FileSeek pos(%x)error.\n", pos);
            f->handlePos = POS_UNKNOWN;
            return HMX_ERR_SEEK;
        }
        f->handlePos = pos;
    }
    f->lastOp = op;
    return 0;
}

/* The file read behind every cursor read: up to length bytes at the
 * cursor's position. */
static int32_t fetch(HMXStreamFile *f, Cursor *c, void *dst, uint32_t length)
{
    int32_t r = place_handle(f, c->position, OP_READ);
    if (r < 0)
        return r;
    size_t got = HMX_FileRead(f->file, dst, length);
    /* End of file and a real failure return the same code here. A short read is a success with a
       smaller count. */
    if (got < 1) {
        HMX_TRACE_E("HMX_FileRead error. len(%u) ret(%zu)\n", length, got);
        f->handlePos = POS_UNKNOWN;
        return HMX_ERR_READ;
    }
    f->handlePos = (int64_t)c->position + (int64_t)got;
    c->position += (uint32_t)got;
    return (int32_t)got;
}

/* The caller must keep n within cached. Position is left alone, so the caller's position grows by
   n as cached shrinks. */
static void take_cached(Cursor *c, uint8_t *dst, uint32_t n)
{
    memcpy(dst, c->readPtr, n);
    c->readPtr += n;
    c->cached -= n;
}

/* Drains the cache, then makes at most one file read for the rest, so the result can be shorter
   than length. If that read fails after cached bytes were copied, their count is returned; an
   error code comes only when nothing was delivered. */
static int32_t read_file_mode(HMXStreamFile *f, Cursor *c, uint8_t *dst, uint32_t length)
{
    uint32_t done = 0;
    if (c->cached) {
        done = length < c->cached ? length : c->cached;
        take_cached(c, dst, done);
    }
    if (done < length) {
        uint32_t rest = length - done;
        /* The cache is empty here, so overwriting it loses nothing. With 4096 bytes of cache, a
           rest of 20 reads up to 4096 bytes and leaves up to 4076 for later calls. */
        if (c->cache && rest < c->cacheSize && c->position < f->size) {
            /* Refill: many small integer reads become one file read. */
            int32_t r = fetch(f, c, c->cache, c->cacheSize);
            if (r > 0) {
                c->readPtr = c->cache;
                c->cached = (uint32_t)r;
                uint32_t n = rest < c->cached ? rest : c->cached;
                take_cached(c, dst + done, n);
                done += n;
            } else {
                HMX_TRACE_E("HMXStreamFile_Read failed. ret(%d)\n", r);
            }
        } else {
            /* A rest at least as large as the cache goes directly into the caller's buffer: with
               100 bytes cached and 8000 requested on a 4096-byte cache, up to 7900 come from here. */
            int32_t r = fetch(f, c, dst + done, rest);
            if (r > 0)
                done += (uint32_t)r;
        }
    }
    if (done == 0) {
        HMX_TRACE_E("nothing to read at pos(%u)\n", c->position);
        return HMX_ERR_READ;
    }
    return (int32_t)done;
}

/* Copies the part of a node's data that overlaps [pos, pos + n). */
static void overlay_node(const WCacheNode *node, uint32_t pos, uint8_t *dst, uint32_t n)
{
    /* A flushed node keeps its old offset and buffer contents, which must not cover newer data. */
    if (!node->used)
        return;
    /* Both ranges are half open, and the ends are 64-bit so that the sums cannot wrap. For pos
       100, n 50 and a node with offset 120 and used 100, start is 120 and end 150: 30 bytes go
       from the start of the buffer to dst + 20. */
    uint64_t start = pos > node->offset ? pos : node->offset;
    uint64_t end = (uint64_t)pos + n;
    uint64_t nodeEnd = (uint64_t)node->offset + node->used;
    if (nodeEnd < end)
        end = nodeEnd;
    if (start >= end)
        return;
    memcpy(dst + (start - pos), node->buffer + (start - node->offset), (size_t)(end - start));
}

/* Reading back a file being written: what is on disk, then the newer bytes
 * still in the write cache over it, oldest node first. */
static int32_t read_write_mode(HMXStreamFile *f, Cursor *c, uint8_t *dst, uint32_t length)
{
    if (c->position >= f->size) {
        HMX_TRACE_E("nothing to read at pos(%u) size(%u)\n", c->position, f->size);
        return HMX_ERR_READ;
    }
    /* At least 1, since position is below size. Clipping at size keeps out old bytes that an
       existing file holds beyond what this record has written. */
    uint32_t n = f->size - c->position;
    if (length < n)
        n = length;
    /* The file may end early because later bytes are still in the nodes. Zeroing first gives a
       defined value to whatever neither the file nor a node supplies. */
    memset(dst, 0, n);
    int32_t r = place_handle(f, c->position, OP_READ);
    if (r < 0)
        return r;
    size_t got = HMX_FileRead(f->file, dst, n);
    /* A short or empty read is no error here, unlike in fetch, so ferror has to tell a failure
       from the end of the file. The flag is sticky and must be cleared, or later read-backs would
       fail too. */
    if (ferror(f->file)) {
        HMX_TRACE_E("HMX_FileRead error. len(%u)\n", n);
        clearerr(f->file);
        f->handlePos = POS_UNKNOWN;
        return HMX_ERR_READ;
    }
    f->handlePos = (int64_t)c->position + (int64_t)got;
    /* The walk ends at head + nodeCount, which is the head itself. With 4 nodes and head 2 the
       order would be 3, 0, 1, 2, so where nodes overlap the latest write wins. Without a write
       cache nothing is laid over. */
    for (uint32_t i = 1; i <= f->nodeCount; i++)
        overlay_node(&f->nodes[(f->head + i) % f->nodeCount], c->position, dst, n);
    c->position += n;
    return (int32_t)n;
}

/* The period includes idle time between writes, but the rate divides by the time spent inside
   them: 1000000 bytes in 500 ms of writing give 16000000 bps. A report can come only with a write. */
static void perf_account(HMXStreamFile *f, uint32_t bytes, uint64_t begin, uint64_t end)
{
    if (f->statStart == 0)
        f->statStart = begin;
    f->statBytes += bytes;
    f->statWriteMs += end - begin;
    uint64_t elapsed = end - f->statStart;
    if (elapsed > PERF_PERIOD_MS) {
        uint64_t bps = f->statWriteMs ? f->statBytes * 8000u / f->statWriteMs : 0;
        HMX_TRACE_I("PERF elapse time(%llu)ms, size(%llu)byte, (%llu)bps\n",
                    (unsigned long long)elapsed, (unsigned long long)f->statBytes,
                    (unsigned long long)bps);
        f->statBytes = 0;
        f->statWriteMs = 0;
        f->statStart = 0;
    }
}

/* Anything less than a full write is a failure, and handlePos is dropped because part of the data
   may have moved the handle. Advancing the cursor is left to the callers. */
static int32_t write_file(HMXStreamFile *f, uint32_t pos, const void *data, uint32_t length)
{
    int32_t r = place_handle(f, pos, OP_WRITE);
    if (r < 0)
        return r;
    uint64_t begin = HMX_GetSystemTick();
    size_t put = HMX_FileWrite(f->file, data, length);
    if (put != length) {
        HMX_TRACE_E("HMX_FileWrite error pos(%x) size(%x) ret(%zu)\n", pos, length, put);
        f->handlePos = POS_UNKNOWN;
        return HMX_ERR_WRITE;
    }
    f->handlePos = (int64_t)pos + length;
    perf_account(f, length, begin, HMX_GetSystemTick());
    return 0;
}

/* On failure the node keeps its data and used count, so read-back still finds the bytes. */
static int32_t flush_node(HMXStreamFile *f, WCacheNode *node)
{
    if (node->used) {
        int32_t r = write_file(f, node->offset, node->buffer, node->used);
        if (r < 0)
            return r;
    }
    node->used = 0;
    node->full = 0;
    return 0;
}

/* Closes the head node and moves on, writing out the next node first when
 * it still holds data. */
static int32_t advance_head(HMXStreamFile *f)
{
    f->nodes[f->head].full = 1;
    uint32_t next = (f->head + 1) % f->nodeCount;
    /* The next node is the oldest in the ring and has to reach the file before its buffer takes
       new data. On failure the head stays put, so unwritten bytes are not overwritten. */
    int32_t r = flush_node(f, &f->nodes[next]);
    if (r < 0) {
        f->writeError = r;
        return r;
    }
    f->head = next;
    return 0;
}

static int32_t write_cached(HMXStreamFile *f, Cursor *c, const uint8_t *src, uint32_t length)
{
    WCacheNode *h = &f->nodes[f->head];
    /* A write that neither falls into the head's data nor directly follows it needs a new node.
       With offset 1000 and used 200, positions 1000 to 1200 stay in this node, while 999 or 1201
       moves on. */
    if (h->used && (c->position < h->offset || c->position > h->offset + h->used)) {
        int32_t r = advance_head(f);
        if (r < 0)
            return r;
    }
    uint32_t taken = 0;
    while (taken < length) {
        h = &f->nodes[f->head];
        if (!h->used)
            h->offset = c->position;
        uint32_t at = c->position - h->offset;
        if (at > f->nodeSize) {
            HMX_TRACE_E("invaild buffer access at(%u) node(%u)\n", at, f->nodeSize);
            return HMX_ERR_WRITE;
        }
        /* The head is filled to its last byte. A successful advance leaves an empty head, so the
           next pass gets at equal to 0 and makes progress. */
        if (at == f->nodeSize) {
            int32_t r = advance_head(f);
            if (r < 0)
                return r;
            continue;
        }
        uint32_t n = f->nodeSize - at;
        if (length - taken < n)
            n = length - taken;
        memcpy(h->buffer + at, src + taken, n);
        /* Overwriting inside the node must not shorten it: with used 200, writing 50 bytes at 20
           leaves used at 200. */
        if (at + n > h->used)
            h->used = at + n;
        taken += n;
        c->position += n;
    }
    return 0;
}

static void free_nodes(HMXStreamFile *f)
{
    /* Walks the whole array instead of nodeCount, because alloc_nodes calls this before nodeCount
       is set. Unwritten data is discarded, so a flush has to come first. */
    for (uint32_t i = 0; i < HMX_STREAM_WCACHE_NODES; i++) {
        HMX_FREE(f->nodes[i].buffer);
        f->nodes[i].buffer = NULL;
        f->nodes[i].used = 0;
        f->nodes[i].full = 0;
    }
    f->nodeCount = 0;
    f->head = 0;
}

/* Writes out every node that holds data, oldest first. */
static int32_t flush_all(HMXStreamFile *f)
{
    if (!f->nodeCount)
        return 0;
    if (f->writeError < 0) {
        HMX_TRACE_E("can not flush, has error(%x)\n", (unsigned)f->writeError);
        return f->writeError;
    }
    for (uint32_t i = 1; i <= f->nodeCount; i++) {
        int32_t r = flush_node(f, &f->nodes[(f->head + i) % f->nodeCount]);
        if (r < 0) {
            HMX_TRACE_E("HMXStreamFile_WriteCache failed\n");
            f->writeError = r;
            return r;
        }
    }
    return 0;
}

static int32_t alloc_nodes(HMXStreamFile *f, uint32_t cacheSize)
{
    f->nodeSize = cacheSize / 2;
    for (uint32_t i = 0; i < HMX_STREAM_WCACHE_NODES; i++) {
        f->nodes[i].buffer = HMX_MALLOC_RAW(f->nodeSize);
        if (!f->nodes[i].buffer) {
            HMX_TRACE_E("m_pBuffer of HMXWCacheNode alloc failed. size(%u)\n", f->nodeSize);
            free_nodes(f);
            return HMX_ERR_NOMEM;
        }
    }
    /* Set only once every buffer exists, since a nonzero nodeCount switches writes, read-back and
       flushes to the nodes. */
    f->nodeCount = HMX_STREAM_WCACHE_NODES;
    f->head = 0;
    return 0;
}

static int32_t open_record(HMXStreamFile **out, const char *path, int write, int truncate)
{
    HMXStreamFile *f = NULL;
    if (!out || !path) {
        HMX_TRACE_E("no path\n");
        return HMX_ERR_OPEN;
    }
    *out = NULL;
    /* A cut path would name another file. */
    if (strlen(path) >= HMX_STREAM_PATH_SIZE) {
        HMX_TRACE_E("path too long (%zu)\n", strlen(path));
        return HMX_ERR_OPEN;
    }
    /* Failing to get attributes is not an error here, because a file about to be created has none
       yet. */
    HMXFileAttr attr;
    if (HMX_GetFileAttr(path, &attr) == 0 && attr.isDir) {
        HMX_TRACE_E("is a directory. path(%s)\n", path);
        return HMX_ERR_OPEN;
    }
    /* The cursors, nodes, size, writeError and statistics are not set below but are used as zero,
       so the record depends on HMX_MALLOC returning zeroed memory. */
    f = HMX_MALLOC(sizeof(*f));
    if (!f) {
        HMX_TRACE_E("HMXStreamFile alloc failed. size(%zu)\n", sizeof(*f));
        return HMX_ERR_NOMEM;
    }
    f->writeMode = write ? 1 : 0;
    f->handlePos = 0;
    f->lastOp = OP_NONE;
    /* Writing keeps an existing file's bytes and starts at offset 0 (a
     * camera writes into files it preallocated; the writers cover what is
     * left behind their end at close), unless asked to truncate. */
    uint32_t mode = HMX_FILE_READ;
    if (write)
        mode = truncate ? (HMX_FILE_CREATE | HMX_FILE_RDWR)
                        : (HMX_FILE_CREATE | HMX_FILE_RDWR | HMX_FILE_READ);
    f->file = HMX_FileOpen(path, mode);
    if (!f->file) {
        HMX_TRACE_E("HMX_FileOpen failed. path(%s) write(%d)\n", path, write);
        HMX_FREE(f);
        return HMX_ERR_OPEN;
    }
    if (!write) {
        int64_t size = HMX_FileSize(f->file);
        if (size < 0 || size > (int64_t)MAX_POSITION) {
            HMX_TRACE_E("file size(%lld) not supported. path(%s)\n", (long long)size, path);
            HMX_FileClose(f->file);
            HMX_FREE(f);
            return size < 0 ? HMX_ERR_OPEN : HMX_ERR_NOTSUPPORTED;
        }
        f->size = (uint32_t)size;
    }
    strcpy(f->path, path);
    HMX_TRACE_D("File handle(%p) size(%u) file(%s)\n", (void *)f, f->size, f->path);
    *out = f;
    return 0;
}

/* Truncation is asked for when create is 0 or the global option is set; open_record looks at it
   only for writing. */
int32_t HMXStreamFile_Open(HMXStreamFile **out, const char *path, int write, int create)
{
    return open_record(out, path, write, g_writeOption != 0 || create == 0);
}

/* Opens the path again, so the copy has its own handle, cursors and show position and needs its
   own close. It takes over the source's size instead of the one just found, so both records end at
   the same offset. */
int32_t HMXStreamFile_Dup(HMXStreamFile *file, HMXStreamFile **out)
{
    if (!file || !out)
        return HMX_ERR_OPEN;
    if (file->writeMode) {
        HMX_TRACE_E("can not support in write mode\n");
        return HMX_ERR_OPEN;
    }
    int32_t r = open_record(out, file->path, 0, 0);
    if (r < 0) {
        HMX_TRACE_E("HMX_FileOpen failed. path(%s)\n", file->path);
        return r;
    }
    (*out)->size = file->size;
    return 0;
}

static void free_cursor(Cursor *c)
{
    if (c) {
        HMX_FREE(c->cache);
        HMX_FREE(c);
    }
}

/* Past the null check the record is freed whatever goes wrong, so the pointer is invalid
   afterwards even when an error code comes back. */
int32_t HMXStreamFile_Close(HMXStreamFile *file)
{
    if (!file)
        return 0;
    for (uint32_t i = 0; i < HMX_STREAM_CURSORS; i++)
        free_cursor(file->cursors[i]);
    /* The order matters: the nodes go to stdio, fflush hands the bytes to the system, and only
       then can a sync cover them. The cursors can go earlier because the nodes belong to the
       record. */
    int32_t result = flush_all(file);
    free_nodes(file);
    if (file->writeMode && fflush(file->file) != 0) {
        HMX_TRACE_E("flush at close failed. path(%s)\n", file->path);
        if (result == 0)
            result = HMX_ERR_WRITE;
    }
    if (g_writeOption && g_optionCallback) {
        HMX_FileSync(file->file);
        g_optionCallback(fileno(file->file), file->path);
    } else if (file->sync && HMX_FileSync(file->file) != 0) {
        HMX_TRACE_E("sync failed. path(%s)\n", file->path);
        if (result == 0)
            result = HMX_ERR_WRITE;
    }
    HMX_FileClose(file->file);
    HMX_FREE(file);
    return result;
}

/* Takes the lowest free slot, so the first cursor gets slot 0, the only one allowed to write. In
   write mode cacheSize sizes the write nodes for slot 0 and is ignored for other slots. */
int32_t HMXStreamFile_Index(HMXStreamFile *file, uint32_t *cursor, uint32_t cacheSize)
{
    if (!file || !cursor)
        return HMX_ERR_NOMEM;
    uint32_t slot = 0;
    while (slot < HMX_STREAM_CURSORS && file->cursors[slot])
        slot++;
    if (slot == HMX_STREAM_CURSORS) {
        HMX_TRACE_E("opened index too many\n");
        return HMX_ERR_NOMEM;
    }
    Cursor *c = HMX_MALLOC(sizeof(*c));
    if (!c) {
        HMX_TRACE_E("HMXFileIndex alloc failed. size(%zu)\n", sizeof(*c));
        return HMX_ERR_NOMEM;
    }
    if (!file->writeMode && cacheSize) {
        c->cache = HMX_MALLOC_RAW(cacheSize);
        if (!c->cache) {
            HMX_TRACE_E("m_pCache alloc failed. size(%u)\n", cacheSize);
            HMX_FREE(c);
            return HMX_ERR_NOMEM;
        }
        c->cacheSize = cacheSize;
        c->readPtr = c->cache;
    } else if (file->writeMode && slot == 0 && cacheSize >= 2) {
        int32_t r = alloc_nodes(file, cacheSize);
        if (r < 0) {
            HMX_FREE(c);
            return r;
        }
    }
    file->cursors[slot] = c;
    file->cursorCount++;
    *cursor = slot;
    return 0;
}

/* An empty or out-of-range slot counts as already released. When the flush fails its code is
   returned, but the cursor and the nodes are gone all the same. */
int32_t HMXStreamFile_Release(HMXStreamFile *file, uint32_t cursor)
{
    if (!file || cursor >= HMX_STREAM_CURSORS || !file->cursors[cursor])
        return 0;
    int32_t result = 0;
    /* The write cache belongs to cursor 0: its bytes go to the file first. */
    if (file->writeMode && cursor == 0 && file->nodeCount) {
        result = flush_all(file);
        free_nodes(file);
    }
    free_cursor(file->cursors[cursor]);
    file->cursors[cursor] = NULL;
    file->cursorCount--;
    return result;
}

int64_t HMXStreamFile_Size(HMXStreamFile *file)
{
    return file ? (int64_t)file->size : HMX_ERR_NOTSUPPORTED;
}

const char *HMXStreamFile_GetName(HMXStreamFile *file)
{
    return file ? file->path : NULL;
}

int64_t HMXStreamFile_GetFilesize(HMXStreamFile *file)
{
    if (!file)
        return HMX_ERR_NOTSUPPORTED;
    int64_t size = HMX_FileSize(file->file);
    file->handlePos = POS_UNKNOWN;
    if (size < 0) {
        HMX_TRACE_E("file size failed. path(%s)\n", file->path);
        return HMX_ERR_READ;
    }
    return size;
}

int32_t hmxstream_file_truncate(HMXStreamFile *file, uint32_t size)
{
    if (!file || !file->writeMode) {
        HMX_TRACE_E("can not support in read mode\n");
        return HMX_ERR_NOTSUPPORTED;
    }
    /* With all nodes empty, no later flush can put back bytes beyond the cut. */
    int32_t r = flush_all(file);
    if (r < 0)
        return r;
    file->handlePos = POS_UNKNOWN;
    if (HMX_FileTruncate(file->file, size) != 0) {
        HMX_TRACE_E("truncate to (%u) failed. path(%s)\n", size, file->path);
        return HMX_ERR_WRITE;
    }
    if (file->size > size)
        file->size = size;
    return 0;
}

int32_t HMXStreamFile_SetSync(HMXStreamFile *file, int flag)
{
    if (!file)
        return HMX_ERR_NOTSUPPORTED;
    file->sync = flag ? 1 : 0;
    return 0;
}

int32_t HMXStreamFile_ReadBuffer(HMXStreamFile *file, uint32_t cursor, void *buffer,
                                 uint32_t length)
{
    Cursor *c = get_cursor(file, cursor);
    if (!c || (!buffer && length))
        return HMX_ERR_READ;
    if (length == 0)
        return 0;
    /* The result is an int32_t that is either a byte count or a negative code, so a longer count
       could not be returned. */
    if (length > INT32_MAX) {
        HMX_TRACE_E("length(%u) too large\n", length);
        return HMX_ERR_BUFSIZE;
    }
    if (file->writeMode)
        return read_write_mode(file, c, buffer, length);
    return read_file_mode(file, c, buffer, length);
}

int32_t HMXStreamFile_WriteBuffer(HMXStreamFile *file, uint32_t cursor, const void *data,
                                  uint32_t length)
{
    if (!file || !file->writeMode) {
        HMX_TRACE_E("can not support in read mode\n");
        return HMX_ERR_NOTSUPPORTED;
    }
    if (cursor != 0) {
        HMX_TRACE_E("index must be zero\n");
        return HMX_ERR_NOTSUPPORTED;
    }
    Cursor *c = get_cursor(file, cursor);
    if (!c)
        return HMX_ERR_NOTSUPPORTED;
    if (file->writeError < 0) {
        HMX_TRACE_E("already has error err(%x)\n", (unsigned)file->writeError);
        return file->writeError;
    }
    if (length == 0)
        return 0;
    /* The sum is taken in 64 bits: at position 0xFFFFFFF0, 15 bytes are accepted and 16 refused. A
       refusal here does not set writeError, so a later valid write still goes through. */
    if (!data || length > INT32_MAX || (uint64_t)c->position + length > MAX_POSITION) {
        HMX_TRACE_E("write of %u bytes at pos(%u) refused\n", length, c->position);
        return HMX_ERR_WRITE;
    }
    int32_t r;
    if (file->nodeCount) {
        r = write_cached(file, c, data, length);
    } else {
        r = write_file(file, c->position, data, length);
        if (r == 0)
            c->position += length;
    }
    if (r < 0) {
        file->writeError = r;
        return r;
    }
    if (c->position > file->size)
        file->size = c->position;
    return (int32_t)length;
}

/* A target equal to size is allowed, so a cursor can stand at the end, but in write mode it cannot
   leave a gap by moving past it. The cache is dropped even when the target lies inside it. A
   refused move changes nothing. */
static int32_t move_to(HMXStreamFile *f, Cursor *c, int64_t target)
{
    uint32_t current = c->position - c->cached;
    if (target < 0 || target > (int64_t)f->size) {
        HMX_TRACE_E("Out of File size!!! cur(%u) pos(%lld)\n", current, (long long)target);
        return HMX_ERR_SEEK;
    }
    c->position = (uint32_t)target;
    c->cached = 0;
    c->readPtr = c->cache;
    return 0;
}

int32_t HMXStreamFile_Skip(HMXStreamFile *file, uint32_t cursor, int32_t count)
{
    Cursor *c = get_cursor(file, cursor);
    if (!c)
        return HMX_ERR_SEEK;
    if (c->cache) {
        uint32_t handedOut = (uint32_t)(c->readPtr - c->cache);
        if (count < 0 && (uint32_t)(-(int64_t)count) <= handedOut) {
            c->readPtr += count;
            c->cached += (uint32_t)(-(int64_t)count);
            return 0;
        }
        /* A forward skip inside the cache needs no file access: position stays and cached shrinks,
           so the caller's position grows by count. Skipping exactly the cached bytes goes through
           move_to instead. */
        if (count >= 0 && (uint32_t)count < c->cached) {
            c->readPtr += count;
            c->cached -= (uint32_t)count;
            return 0;
        }
    }
    int64_t logical = (int64_t)c->position - c->cached;
    return move_to(file, c, logical + count);
}

int32_t HMXStreamFile_Seek(HMXStreamFile *file, uint32_t cursor, uint32_t position)
{
    Cursor *c = get_cursor(file, cursor);
    if (!c)
        return HMX_ERR_SEEK;
    return move_to(file, c, position);
}

int32_t HMXStreamFile_SeekEnd(HMXStreamFile *file, uint32_t cursor, int32_t offset)
{
    Cursor *c = get_cursor(file, cursor);
    if (!c)
        return HMX_ERR_SEEK;
    return move_to(file, c, (int64_t)file->size + offset);
}

int64_t HMXStreamFile_Pos(HMXStreamFile *file, uint32_t cursor)
{
    Cursor *c = get_cursor(file, cursor);
    if (!c)
        return HMX_ERR_SEEK;
    return (int64_t)(c->position - c->cached);
}

static int check_show(HMXStreamFile *file)
{
    if (!file || file->writeMode) {
        HMX_TRACE_E("can not support in write mode\n");
        return 0;
    }
    return 1;
}

/* Reads at showPos without using a cursor or cache. The handle is shared with the cursors, so
   place_handle seeks back when a cursor read came between. A failed read leaves showPos as it was. */
int32_t HMXStreamFile_ShowBuffer(HMXStreamFile *file, void *buffer, uint32_t length)
{
    if (!check_show(file))
        return HMX_ERR_NOTSUPPORTED;
    if (length == 0)
        return 0;
    if (!buffer || length > INT32_MAX)
        return HMX_ERR_BUFSIZE;
    int32_t r = place_handle(file, file->showPos, OP_READ);
    if (r < 0) {
        HMX_TRACE_E("HMX_FileSeek failed. ret(%d)\n", r);
        return r;
    }
    size_t got = HMX_FileRead(file->file, buffer, length);
    if (got < 1) {
        HMX_TRACE_E("HMX_FileRead failed. ret(%zu)\n", got);
        file->handlePos = POS_UNKNOWN;
        return HMX_ERR_READ;
    }
    file->showPos += (uint32_t)got;
    file->handlePos = file->showPos;
    return (int32_t)got;
}

int32_t HMXStreamFile_ShowSkip(HMXStreamFile *file, int32_t count)
{
    if (!check_show(file))
        return HMX_ERR_NOTSUPPORTED;
    int64_t target = (int64_t)file->showPos + count;
    if (target < 0 || target > (int64_t)file->size) {
        HMX_TRACE_E("Out of File size!!! cur(%u) pos(%lld)\n", file->showPos, (long long)target);
        return HMX_ERR_SEEK;
    }
    file->showPos = (uint32_t)target;
    return 0;
}

int64_t HMXStreamFile_ShowPos(HMXStreamFile *file)
{
    if (!check_show(file))
        return HMX_ERR_NOTSUPPORTED;
    return file->showPos;
}

int32_t HMXStreamFile_ShowReset(HMXStreamFile *file)
{
    if (!check_show(file))
        return HMX_ERR_NOTSUPPORTED;
    file->showPos = 0;
    return 0;
}

uint32_t HMXStreamFile_GetOption(HMXStreamOptionCallback *callback)
{
    if (callback)
        *callback = g_optionCallback;
    return g_writeOption;
}

int32_t HMXStreamFile_SetOption(uint32_t option, HMXStreamOptionCallback callback)
{
    g_writeOption = option;
    g_optionCallback = callback;
    return 0;
}
