/* AVI reader, first half: open, the walk over the header lists that fills
 * HMXMediaInfo, and the frame index of every stream (OpenDML standard
 * indexes, else idx1). Frames and seeks are in avi_frame.c. */
#define HMX_TRACE_MODULE "HMXAVIR"

#include <string.h>

#include "avi_reader.h"
#include "hmx_core.h"
#include "hmx_stream_format.h"

/* Zero chunk headers in a row that end the walk: unwritten space. */
#define WALK_ZERO_PAIRS 2048u
/* The most that walk_strf reads of a stream format; a longer "strf" is cut to this and the walk
   steps over the rest. */
#define FORMAT_BLOCK_USED (HMX_VIDEO_FORMAT_MIN + HMX_CODEC_DATA_SIZE)
#define STD_INDEX_BATCH 10000u

/* One unit lasts scale / rate seconds: 300 units at 1001 / 30000 give 10010 ms. A rate of 0 gives
   0, and results too large for 32 bits are held at UINT32_MAX. */
uint32_t avi_units_to_ms(uint64_t count, uint32_t scale, uint32_t rate)
{
    if (rate == 0)
        return 0;
    /* A 64-bit count times a 32-bit scale times 1000 can exceed 64 bits, so the product is formed
       in 128. */
    unsigned __int128 ms = (unsigned __int128)count * scale * 1000u / rate;
    return ms > UINT32_MAX ? UINT32_MAX : (uint32_t)ms;
}

/* Also takes streams that were only partly set up, such as undescribed ones with no handle of
   their own. That relies on the fields not yet set being zero, as HMX_MALLOC is expected to leave
   them. The scan goes before the stream it borrows. */
static void free_stream(AVIStream *s)
{
    if (!s)
        return;
    avi_scan_close(&s->scan);
    HMX_FREE(s->entries);
    HMX_FREE(s->super);
    HMXStreamBuf_Close(s->stream);
    HMX_FREE(s);
}

static void free_streams(AVIReader *r)
{
    for (uint32_t i = 0; i < r->streamCount; i++) {
        free_stream(r->streams[i]);
        r->streams[i] = NULL;
    }
    /* With the count back at 0 a second call does nothing, so get_info and AVIReaderClose can both
       call this. */
    r->streamCount = 0;
}

/* Checks the first 12 bytes, "RIFF", size and form, and gives back a reader that has no streams
   yet; AVIReaderGetInfo or AVIReaderGetInfo2 fills those in. The reader borrows the stream:
   AVIReaderClose releases the cursor taken here but does not close the stream. On a failure after
   the argument check *out is NULL. */
int32_t AVIReaderOpen(void **out, HMXStreamBuf *stream)
{
    if (!out || !stream)
        return HMX_ERR_FAIL;
    *out = NULL;
    AVIReader *r = HMX_MALLOC(sizeof(*r));
    if (!r) {
        HMX_TRACE_E("AVIReaderOpen - alloc failed size(%zu)\n", sizeof(*r));
        return HMX_ERR_NOMEM;
    }
    r->stream = stream;
    int64_t size = HMXStreamBuf_Size(stream);
    /* An unknown size becomes 0, and the size checks of the walk then find nothing to read. */
    r->fileSize = size < 0 ? 0 : (uint32_t)size;
    int32_t ret = HMXStreamBuf_Index(stream, &r->cursor, 0);
    if (ret < 0) {
        /* No cursor was obtained, so only the memory is given back; AVIReaderClose would release a
           cursor as well. */
        HMX_FREE(r);
        return ret;
    }
    uint8_t head[12];
    ret = HMXStreamBuf_Seek(stream, r->cursor, 0);
    if (ret >= 0)
        ret = HMXStreamBuf_ReadBuffer(stream, r->cursor, head, sizeof(head));
    /* ret is the byte count of the read or an error code. A short head leaves form at 0, so bytes
       that were not filled are never looked at. */
    uint32_t form = ret == (int32_t)sizeof(head) ? avi_le32(head + 8) : 0;
    if (ret != (int32_t)sizeof(head) || avi_le32(head) != AVI_RIFF ||
        (form != AVI_FORM_AVI && form != AVI_FORM_AVIX && form != AVI_FORM_MENU)) {
        HMX_TRACE_E("AVIReaderOpen - File is not AVI\n");
        /* From here on the cursor exists, so the full close is the right cleanup. */
        AVIReaderClose(r);
        return HMX_ERR_FAIL;
    }
    r->avix = form == AVI_FORM_AVIX;
    *out = r;
    return 0;
}

/* A NULL handle is accepted. The streams go first, then the reader's cursor, then the reader
   itself. */
int32_t AVIReaderClose(void *handle)
{
    AVIReader *r = handle;
    if (!r)
        return 0;
    free_streams(r);
    HMXStreamBuf_Release(r->stream, r->cursor);
    HMX_FREE(r);
    return 0;
}

/* Appends one index entry; entries must move forward through the file,
 * so a repeated or backward entry is dropped. */
static int32_t AVIReaderAddStreamIndex(AVIStream *s, uint32_t offset, uint32_t size, uint32_t flags)
{
    /* Keeps the offsets of each stream strictly rising: after an entry at 5000, another at 5000 or
       one at 4000 is dropped and 0 is still returned. */
    if (s->entryCount && offset <= s->entries[s->entryCount - 1].offset)
        return 0;
    if (s->entryCount == s->entryCap) {
        /* Keeps the array's size in bytes within 32 bits. */
        const uint32_t maxCap = UINT32_MAX / sizeof(AVIIndexEntry);
        if (s->entryCap >= maxCap)
            return HMX_ERR_NOMEM;
        uint32_t cap = s->entryCap ? s->entryCap : 256;
        /* Grows to 256, 512, 1024 and so on. Doubling stops at maxCap, and the test against maxCap
           / 2 comes first so that cap * 2 cannot overflow. */
        cap = s->entryCap ? (cap > maxCap / 2 ? maxCap : cap * 2) : cap;
        /* The result goes to e first, so that on failure s->entries still points to the old array
           and free_stream can free it. */
        AVIIndexEntry *e = HMX_REALLOC(s->entries, (uint64_t)cap * sizeof(AVIIndexEntry));
        if (!e) {
            HMX_TRACE_E("index alloc failed entries(%u)\n", cap);
            return HMX_ERR_NOMEM;
        }
        s->entries = e;
        s->entryCap = cap;
    }
    s->entries[s->entryCount++] = (AVIIndexEntry){offset, size, flags};
    /* Only entries that were kept add to the total. */
    s->totalIndexBytes += size;
    return 0;
}

/* The chunk types that count as frames in the standard indexes and in the frame count. "sb" is not
   among them; AVIReaderReadIndex lets it in by a check of its own. */
static int frame_type(uint32_t type)
{
    return type == AVI_TYPE_WB || type == AVI_TYPE_DC || type == AVI_TYPE_DB ||
           type == AVI_TYPE_TX;
}

/* A scan on a cursor of its own over the reader's handle, for one pass
 * over an index or over the movi list. */
typedef struct TempScan {
    AVIScan scan;
    /* Kept next to the scan because avi_scan_close does not release the cursor; temp_scan_close
       does both. */
    uint32_t cursor;
    HMXStreamBuf *stream;
} TempScan;

static int32_t temp_scan_open(TempScan *t, HMXStreamBuf *stream, uint32_t end)
{
    t->stream = stream;
    int32_t r = HMXStreamBuf_Index(stream, &t->cursor, 0);
    if (r < 0)
        return r;
    r = avi_scan_open(&t->scan, stream, t->cursor, AVI_SCAN_BLOCK, end);
    /* On failure nothing stays held, so a caller must not call temp_scan_close after an error from
       here. */
    if (r < 0)
        HMXStreamBuf_Release(stream, t->cursor);
    return r;
}

static void temp_scan_close(TempScan *t)
{
    avi_scan_close(&t->scan);
    HMXStreamBuf_Release(t->stream, t->cursor);
}

/* The legacy index. Offsets are relative to the "movi" fourcc unless the
 * first entry's is 9 or more: some cameras write absolute file offsets. */
static int32_t AVIReaderReadIndex(AVIReader *r, uint32_t pos, uint32_t size)
{
    /* The walk has read this chunk's header, so pos is at most the file size and this cannot wrap. */
    uint32_t avail = r->fileSize - pos;
    int complete = size <= avail;
    /* Division drops a trailing part entry: 40 bytes hold two entries of 16. */
    uint32_t count = (complete ? size : avail) / AVI_IDX1_ENTRY;
    TempScan t;
    int32_t ret = temp_scan_open(&t, r->stream, r->fileSize);
    if (ret < 0)
        return ret;
    ret = avi_scan_seek(&t.scan, pos);
    int relative = 1;
    for (uint32_t i = 0; ret >= 0 && i < count; i++) {
        uint8_t raw[AVI_IDX1_ENTRY];
        ret = avi_scan_read(&t.scan, raw, sizeof(raw));
        if (ret < 0)
            break;
        AVIIdx1Entry e;
        avi_parse_idx1_entry(raw, &e);
        /* Decided once, before the entry is filtered, so it holds even if entry 0 belongs to a
           stream that is not indexed. With moviPos 2048, a first offset of 4 means the chunk at
           2052, right after the "movi" fourcc, while a first offset of 2052 is used as it stands. */
        if (i == 0 && e.offset >= 9) {
            relative = 0;
            HMX_TRACE_E("index position start at file start position pos(%u)\n", e.offset);
        }
        uint32_t number, type;
        if (!avi_stream_chunk(e.id, &number, &type) || number >= r->streamCount)
            continue;
        if (!frame_type(type) && type != AVI_TYPE_SB)
            continue;
        AVIStream *s = r->streams[number];
        uint64_t offset = (uint64_t)e.offset + (relative ? r->moviPos : 0);
        /* Streams that were not described get no index, and neither do offsets that do not fit the
           32-bit entries. */
        if (s->media == 0 || offset > UINT32_MAX)
            continue;
        /* Of the entry's flags only the key frame bit is kept. */
        ret = AVIReaderAddStreamIndex(s, (uint32_t)offset, e.size, e.flags & AVI_IDX1_KEY);
    }
    temp_scan_close(&t);
    if (ret < 0)
        return ret;
    /* A truncated index leaves its entries in the streams but does not count as loaded. That is
       not an error, so the caller still gets 0. */
    r->indexLoaded = complete;
    if (!complete)
        HMX_TRACE_I("idx1 cut short: %u of %u bytes, frames are found by scanning\n", avail,
                    size);
    return 0;
}

/* Each chunk becomes one frame once the whole index is known: a sample
 * size on a video stream would make its frames byte counts. */
static void AVIReaderCheckSampleSize(AVIReader *r)
{
    for (uint32_t i = 0; i < r->streamCount; i++)
        if (r->streams[i]->media == HMX_MEDIA_VIDEO)
            r->streams[i]->sampleSize = 0;
}

/* Reads one standard index chunk of stream s at off; *end receives where
 * the chunk ends. Returns 1 when the chunk lies whole inside the file. */
static int32_t AVIReaderReadStdIndex(AVIReader *r, AVIScan *scan, AVIStream *s, uint64_t off,
                                     uint64_t *end)
{
    if (off + AVI_CHUNK_HEADER + AVI_INDEX_HEADER > r->fileSize)
        return 0;
    uint8_t head[AVI_CHUNK_HEADER + AVI_INDEX_HEADER];
    int32_t ret = avi_scan_seek(scan, (uint32_t)off);
    if (ret >= 0)
        ret = avi_scan_read(scan, head, sizeof(head));
    if (ret < 0)
        return ret;
    /* The head holds the chunk's identifier and size followed by the 24-byte index header. */
    uint32_t chunkSize = avi_le32(head + 4);
    AVIIndexHeader h;
    avi_parse_index_header(head + AVI_CHUNK_HEADER, &h);
    *end = off + AVI_CHUNK_HEADER + chunkSize;
    /* This negative result passes through read_std_indexes and finish, so it fails the whole
       get-info call, not just this index. */
    if (h.reserved != 0) {
        HMX_TRACE_I("[Reaser] AVIReaderReadStdIndex - Standard Index is not valid.\n");
        return HMX_ERR_FAIL;
    }
    /* An index of chunks that are not frames adds nothing. It returns 1 so that it does not make
       the index as a whole count as incomplete. */
    if (!frame_type(h.chunkId >> 16) || chunkSize < AVI_INDEX_HEADER)
        return 1;
    uint64_t room = chunkSize - AVI_INDEX_HEADER;
    /* What the file still holds after the 32 bytes just read. */
    uint64_t inFile = r->fileSize - (off + sizeof(head));
    int whole = room <= inFile;
    uint64_t n = h.entriesInUse;
    uint64_t fit = (whole ? room : inFile) / AVI_STD_ENTRY;
    /* The entry count is bounded by the chunk and by the file. With chunkSize 824 there is room
       for 800 / 8 = 100 entries, so a count of 120 reads 100 and the result becomes 0. */
    if (n > fit) {
        whole = whole && n <= room / AVI_STD_ENTRY;
        n = fit;
    }
    uint8_t raw[AVI_STD_ENTRY];
    for (uint64_t i = 0; i < n; i++) {
        ret = avi_scan_read(scan, raw, sizeof(raw));
        if (ret < 0)
            return ret;
        uint32_t size = avi_le32(raw + 4);
        /* A standard entry points at the payload, but the stream index stores where the chunk
           header starts, as idx1 does. Base 4096 and entry offset 520 give 4616 - 8 = 4608. */
        uint64_t chunk = h.baseOffset + avi_le32(raw) - AVI_CHUNK_HEADER;
        /* Drops entries whose header would lie before the file's start or beyond 32 bits. */
        if (h.baseOffset + avi_le32(raw) < AVI_CHUNK_HEADER || chunk > UINT32_MAX)
            continue;
        /* The top bit of the size means "not a key frame" and is turned into the idx1 flag:
           0x80001000 is stored as size 0x1000 with flags 0, and 0x1000 alone gets AVI_IDX1_KEY. */
        ret = AVIReaderAddStreamIndex(s, (uint32_t)chunk, size & ~AVI_STD_NOT_KEY,
                        (size & AVI_STD_NOT_KEY) ? 0 : AVI_IDX1_KEY);
        if (ret < 0)
            return ret;
    }
    return whole;
}

/* The OpenDML standard indexes named by every stream's super index. They
 * must follow each other through the file: an entry that points back into
 * a chunk already read is dropped, so a hostile super index cannot make
 * the same entries be read again and again. */
static int32_t read_std_indexes(AVIReader *r)
{
    TempScan t;
    int32_t ret = temp_scan_open(&t, r->stream, r->fileSize);
    if (ret < 0)
        return ret;
    int whole = 1;
    for (uint32_t i = 0; ret >= 0 && i < r->streamCount; i++) {
        AVIStream *s = r->streams[i];
        /* Starts again for each stream, so the order is checked only within one super index. */
        uint64_t done = 0;
        for (uint32_t k = 0; k < s->superCount; k++) {
            uint64_t off = s->super[k].offset;
            if (off < done) {
                HMX_TRACE_I("standard index at %llu overlaps the one before\n",
                            (unsigned long long)off);
                continue;
            }
            /* Preset because a chunk whose header does not fit in the file returns 0 without
               setting end; done then stays as it was. */
            uint64_t end = off;
            ret = AVIReaderReadStdIndex(r, &t.scan, s, off, &end);
            if (ret < 0)
                break;
            /* One incomplete index chunk does not stop the others from being read; it only keeps
               indexLoaded at 0. */
            if (ret == 0)
                whole = 0;
            if (end > off)
                done = end;
        }
        /* The super index is needed only for this pass. The pointer is cleared so that free_stream
           does not free it a second time. */
        HMX_FREE(s->super);
        s->super = NULL;
        s->superCount = 0;
    }
    temp_scan_close(&t);
    if (ret < 0)
        return ret;
    /* Set only when every index chunk that was read lay whole inside the file. Otherwise the
       entries collected so far remain in the streams. */
    r->indexLoaded = whole;
    HMX_TRACE_T("Standard Index Parsing Successful\n");
    return 0;
}

/* Counts a stream's frames (or, with a sample size, its samples) by walking
 * the chunk headers of the first movi list, for headers that leave the
 * length 0. Chunks that reach past the list or the file are not counted. */
static uint32_t AVIReaderGetStreamSize(AVIReader *r, AVIStream *s)
{
    /* Works on the stream's own handle and cursor, so open_stream_handle must have succeeded
       before. */
    AVIScan scan;
    if (avi_scan_open(&scan, s->stream, s->cursor, AVI_SCAN_BLOCK, r->fileSize) < 0)
        return 0;
    /* The search starts behind the 12-byte RIFF header. end stays 0 if no "movi" list turns up;
       the counting loop then does not run and the result is 0. */
    uint64_t pos = 12, end = 0;
    uint8_t h[12];
    while (pos + sizeof(h) <= r->fileSize) {
        if (avi_scan_seek(&scan, (uint32_t)pos) < 0 || avi_scan_read(&scan, h, sizeof(h)) < 0)
            break;
        uint32_t id = avi_le32(h), size = avi_le32(h + 4);
        if (id == AVI_LIST && avi_le32(h + 8) == AVI_MOVI) {
            end = pos + AVI_CHUNK_HEADER + size;
            pos += 12;
            break;
        }
        /* A RIFF header is entered, anything else is stepped over whole, header lists included.
           Chunks of odd size are followed by one padding byte. */
        pos += (id == AVI_RIFF) ? 12 : AVI_CHUNK_HEADER + (uint64_t)size + (size & 1);
    }
    if (end > r->fileSize)
        end = r->fileSize;
    uint64_t count = 0, bytes = 0, entries = 0;
    while (pos + AVI_CHUNK_HEADER <= end) {
        if (avi_scan_seek(&scan, (uint32_t)pos) < 0 || avi_scan_read(&scan, h, 8) < 0)
            break;
        uint32_t id = avi_le32(h), size = avi_le32(h + 4), number, type;
        /* Lists inside "movi" are entered by stepping over their 12-byte header, so the chunks
           grouped in them are counted too. */
        if (id == AVI_LIST) {
            pos += 12;
            continue;
        }
        uint64_t next = pos + AVI_CHUNK_HEADER + size;
        if (next > end)
            break;
        if (avi_stream_chunk(id, &number, &type) && number == s->number && frame_type(type)) {
            count++;
            bytes += size;
        }
        entries++;
        pos = next + (size & 1);
    }
    avi_scan_close(&scan);
    /* With a sample size the length counts samples, not chunks: 176400 bytes at 4 bytes each give
       44100. */
    uint64_t n = s->sampleSize ? bytes / s->sampleSize : count;
    HMX_TRACE_I("AVIReaderGetStreamSize index(%u) size(%llu) cnt(%llu) entry(%llu)\n", s->number,
                (unsigned long long)bytes, (unsigned long long)n, (unsigned long long)entries);
    return n > UINT32_MAX ? UINT32_MAX : (uint32_t)n;
}

/* State of one get-info walk. */
typedef struct Walk {
    AVIReader *r;
    HMXMediaInfo *info;
    int readIndex;
    int full; /* 0 for AVIReaderGetInfo2: no index, stream length or ADAS */
    AVIScan scan;
    AVIStreamHeader strh;
    /* Set by "strh" and cleared by the "strf" that uses it, so one header cannot describe two
       streams. */
    int haveStrh;
    int metaTaken;
    int audioTaken;
    /* The next free places in info->video and info->text. They are separate from stream numbers,
       which also count audio and undescribed streams. */
    uint32_t videoSlots, textSlots;
    uint32_t junkCount;
    /* Tells an "indx" chunk which stream it belongs to; NULL between the start of a stream list
       and its "strf". */
    AVIStream *lastCreated; /* in the current stream list */
} Walk;

static uint32_t clamp_u32(uint64_t v)
{
    return v > UINT32_MAX ? UINT32_MAX : (uint32_t)v;
}

static uint32_t min_u32(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}

/* Describes a video stream into the next video record; 0 leaves the stream
 * undescribed. */
static int describe_video(Walk *w, AVIStream *s, const uint8_t *block, uint32_t size)
{
    AVIStreamHeader *h = &w->strh;
    /* Repairs the header itself, as walk_strf copies scale and rate from it afterwards. A frame
       time of 40000 microseconds gives 40000 / 1000000, or 25 frames a second; without one, 1 / 25
       is used. */
    if (h->scale == 0 || h->rate == 0) {
        h->scale = w->r->microSecPerFrame ? w->r->microSecPerFrame : 1;
        h->rate = w->r->microSecPerFrame ? 1000000 : 25;
    }
    /* This check must come before the codec is read at block + 16. */
    if (size < HMX_VIDEO_FORMAT_MIN) {
        HMX_TRACE_E("video format block too short size(%u), stream(%u) ignored\n", size,
                    s->number);
        return 0;
    }
    /* Subtitle streams in "vids" clothing are not pictures. Their record
     * stays, so that the chunk numbers of the streams after it still match. */
    if (avi_le32(block + 16) == AVI_DXSB)
        return 0;
    if (w->videoSlots >= HMX_MEDIA_MAX_VIDEO) {
        HMX_TRACE_E("more than %d video streams, stream(%u) ignored\n", HMX_MEDIA_MAX_VIDEO,
                    s->number);
        return 0;
    }
    s->slot = w->videoSlots++;
    HMXVideoStreamInfo *v = &w->info->video[s->slot];
    GetVideoFormatMem(block, size, v);
    /* Frames per 1000 seconds: 30000 / 1001 gives 29970. */
    v->frameRate = clamp_u32((uint64_t)h->rate * 1000 / h->scale);
    v->maxFrameSize = min_u32(h->suggestedBufferSize, HMX_VIDEO_MAX_FRAME);
    v->frameCount = h->length;
    s->fourcc = v->codec;
    char cc[5];
    HMX_TRACE_I("video fourcc(%x : %s)\n", v->codec, HMX_FourCC_String(v->codec, cc));
    /* The first video stream that is described becomes the current one. */
    if (!w->r->curVideoSet) {
        w->r->curVideo = s->number;
        w->r->curVideoSet = 1;
    }
    return 1;
}

static int describe_audio(Walk *w, AVIStream *s, const uint8_t *block, uint32_t size)
{
    AVIStreamHeader *h = &w->strh;
    if (h->scale == 0 || h->rate == 0) {
        h->scale = 1;
        h->rate = 25;
    }
    if (w->audioTaken) {
        HMX_TRACE_E("second audio stream(%u) ignored\n", s->number);
        return 0;
    }
    HMXAudioStreamInfo *a = &w->info->audio;
    /* A format that cannot be parsed does not use up the one audio place, so a later audio stream
       can still take it. */
    if (GetAudioFormatMem(block, size, a) < 0)
        return 0;
    w->audioTaken = 1;
    /* The two limits apply one after the other. A suggested size of 20000 with a sample size set
       becomes 16384, and then 8192 if the codec is not 1. */
    uint32_t max = h->suggestedBufferSize;
    if (h->sampleSize)
        max = min_u32(max, 16384);
    if (a->codec != 1)
        max = min_u32(max, 8192);
    a->maxFrameSize = max;
    a->present = 1;
    a->frameCount = h->length;
    if (!w->r->curAudioSet) {
        w->r->curAudio = s->number;
        w->r->curAudioSet = 1;
    }
    return 1;
}

/* Takes everything from the stream header, so a text stream needs no format block. */
static int describe_text(Walk *w, AVIStream *s)
{
    if (w->textSlots >= HMX_MEDIA_MAX_TEXT) {
        HMX_TRACE_E("more than %d text streams, stream(%u) ignored\n", HMX_MEDIA_MAX_TEXT,
                    s->number);
        return 0;
    }
    s->slot = w->textSlots++;
    w->info->text[s->slot].frameCount = w->strh.length;
    w->info->text[s->slot].maxFrameSize = w->strh.suggestedBufferSize;
    return 1;
}

/* Gives a described stream its own file handle and cursor. */
static int32_t open_stream_handle(AVIReader *r, AVIStream *s)
{
    /* When a step here fails the stream is already in r->streams, so free_streams does the cleanup
       later. */
    int32_t ret = HMXStreamBuf_Dup(r->stream, &s->stream);
    if (ret < 0) {
        HMX_TRACE_I("AVIReaderOpen - HMXStreamBuf_Dup error!!!\n");
        return ret;
    }
    ret = HMXStreamBuf_Index(s->stream, &s->cursor, 0);
    if (ret < 0) {
        HMX_TRACE_I("AVIReaderOpen - HMXStreamBuf_Index error!!!\n");
        return ret;
    }
    s->hasCursor = 1;
    return 0;
}

/* "strf": the stream record, described by the header type of the "strh"
 * before it. */
static int32_t walk_strf(Walk *w, uint32_t size)
{
    AVIReader *r = w->r;
    /* This also fails the call when the "strh" before it was rejected for its size, since
       walk_strh then leaves haveStrh at 0. */
    if (!w->haveStrh) {
        HMX_TRACE_E("stream format without stream header\n");
        return HMX_ERR_FAIL;
    }
    w->haveStrh = 0;
    /* lastCreated is still NULL from the start of this stream list, so an "indx" that follows is
       ignored too. */
    if (r->streamCount >= AVI_MAX_STREAMS) {
        HMX_TRACE_E("more than %d streams, the rest is ignored\n", AVI_MAX_STREAMS);
        return 0;
    }
    uint8_t block[FORMAT_BLOCK_USED];
    /* Bounded by the chunk, the local buffer and what the file still holds. */
    uint32_t n = min_u32(min_u32(size, sizeof(block)), avi_scan_left(&w->scan));
    int32_t ret = avi_scan_read(&w->scan, block, n);
    if (ret < 0)
        return ret;
    AVIStream *s = HMX_MALLOC(sizeof(*s));
    if (!s) {
        HMX_TRACE_E("stream record alloc failed\n");
        return HMX_ERR_NOMEM;
    }
    /* A stream's number is its place among the "strf" chunks and has to match the two digits of
       its chunk identifiers. Undescribed streams therefore keep their record, with media 0.
       Storing the record before anything else can fail also lets free_streams find it. */
    s->number = r->streamCount;
    r->streams[r->streamCount++] = s;
    w->lastCreated = s;
    int described = 0;
    if (w->strh.type == AVI_VIDS) {
        described = describe_video(w, s, block, n);
        s->media = described ? HMX_MEDIA_VIDEO : 0;
    } else if (w->strh.type == AVI_AUDS) {
        described = describe_audio(w, s, block, n);
        s->media = described ? HMX_MEDIA_AUDIO : 0;
    } else if (w->strh.type == AVI_TXTS) {
        described = describe_text(w, s);
        s->media = described ? HMX_MEDIA_TEXT : 0;
    }
    /* Copied after the describe step, which may have replaced a zero scale or rate. */
    s->scale = w->strh.scale;
    s->rate = w->strh.rate;
    s->sampleSize = w->strh.sampleSize;
    s->length = w->strh.length;
    if (!described)
        return 0;
    ret = open_stream_handle(r, s);
    if (ret < 0)
        return ret;
    /* Has to come after the handle is open and sampleSize is set, as AVIReaderGetStreamSize uses
       both. The record in info was filled with the header's 0 and is corrected here. */
    if (s->length == 0 && w->full) {
        s->length = AVIReaderGetStreamSize(r, s);
        if (s->media == HMX_MEDIA_VIDEO)
            w->info->video[s->slot].frameCount = s->length;
        else if (s->media == HMX_MEDIA_AUDIO)
            w->info->audio.frameCount = s->length;
        else
            w->info->text[s->slot].frameCount = s->length;
    }
    /* The start is given in the same units as the length: 10 units at 1 / 25 are 400 ms. */
    s->startTime = avi_units_to_ms(w->strh.start, s->scale, s->rate);
    return 0;
}

/* "strh": kept until the "strf" after it. Headers longer than 56 bytes
 * (some writers give the frame rectangle as four 32-bit values) are read
 * for their first 56. */
static int32_t walk_strh(Walk *w, uint32_t pos, uint32_t size)
{
    /* Cleared first, so a rejected header does not leave an earlier one in force. */
    w->haveStrh = 0;
    if (size < AVI_STRH_MIN || size > avi_scan_left(&w->scan)) {
        HMX_TRACE_E("invalid StreamHeader size dwsize(%u) header(%u)\n", size, AVI_STRH_SIZE);
        return 0;
    }
    uint8_t raw[AVI_STRH_SIZE];
    /* Reads 48 to 56 bytes. A shorter header leaves the end of raw unset, which avi_parse_strh
       does not read. */
    int32_t ret = avi_scan_read(&w->scan, raw, min_u32(size, sizeof(raw)));
    if (ret < 0)
        return ret;
    avi_parse_strh(raw, &w->strh);
    w->haveStrh = 1;
    if (w->strh.type == AVI_VIDS && !w->metaTaken) {
        w->metaTaken = 1;
        /* The file offset of the language field: 8 bytes of chunk header plus 14 into the payload.
           A "strh" at 200 gives 222. Only the first video header is recorded. */
        w->info->metaOffset = pos + AVI_CHUNK_HEADER + 14;
        w->info->metaValue = w->strh.language;
    }
    return 0;
}

/* "indx" of the stream just created: an OpenDML super index. */
static int32_t AVIReaderReadStreamIndex(Walk *w, uint32_t size)
{
    AVIStream *s = w->lastCreated;
    /* Leaves the stream without a super index when no index is wanted, when the stream was not
       described or when the chunk is too short or runs past the file. */
    if (!w->readIndex || !s || s->media == 0 || size < AVI_INDEX_HEADER ||
        size > avi_scan_left(&w->scan))
        return 0;
    uint8_t raw[AVI_INDEX_HEADER];
    int32_t ret = avi_scan_read(&w->scan, raw, sizeof(raw));
    if (ret < 0)
        return ret;
    AVIIndexHeader h;
    avi_parse_index_header(raw, &h);
    /* Index types other than a super index are logged and ignored without an error. odmlIndex
       stays as it was, so idx1 can still be used. */
    if (h.type == AVI_INDEX_OF_CHUNKS) {
        HMX_TRACE_I("AVIReaderReadStreamIndex - Index Type is AVI_INDEX_OF_CHUNKS\n");
        if (h.subType != 1)
            HMX_TRACE_I("[Reader] AVIReaderReadStreamIndex - Field Index's sub-type is not valid.\n");
        return 0;
    }
    if (h.type == AVI_INDEX_IS_DATA) {
        HMX_TRACE_I("[Reader] AVIReaderReadStreamIndex - Index Type is AVI_INDEX_IS_DATA\n");
        return 0;
    }
    if (h.type != AVI_INDEX_OF_INDEXES) {
        HMX_TRACE_I("[Reader] AVIReaderReadStreamIndex - Not-supported/Unknown Sub type defined.\n");
        return 0;
    }
    if (h.subType != 0 && h.subType != 1) {
        HMX_TRACE_I("[Reader] AVIReaderReadStreamIndex - Super Index's sub-type is not valid.\n");
        return 0;
    }
    /* The stated count cannot exceed what the chunk holds: a size of 88 has room for (88 - 24) /
       16 = 4 entries, even if the header says 256. */
    uint32_t n = min_u32(h.entriesInUse, (size - AVI_INDEX_HEADER) / AVI_SUPER_ENTRY);
    if (n == 0)
        return 0;
    AVISuperEntry *e = HMX_MALLOC((uint64_t)n * sizeof(*e));
    if (!e) {
        HMX_TRACE_E("super index alloc failed entries(%u)\n", n);
        return HMX_ERR_NOMEM;
    }
    for (uint32_t i = 0; i < n; i++) {
        uint8_t b[AVI_SUPER_ENTRY];
        ret = avi_scan_read(&w->scan, b, sizeof(b));
        if (ret < 0) {
            /* The array is attached to the stream only once it is complete, so an error on the way
               has to free it here. */
            HMX_FREE(e);
            return ret;
        }
        avi_parse_super_entry(b, &e[i]);
    }
    /* A second "indx" for the same stream replaces the first. */
    HMX_FREE(s->super);
    s->super = e;
    s->superCount = n;
    /* From now on walk_movi steps over leading "ix" chunks, walk_chunk no longer reads idx1, and
       finish loads the standard indexes. */
    w->r->odmlIndex = 1;
    return 0;
}

/* The second "JUNK" of the file carries the camera's ADAS block when its
 * payload starts with "ADAS"; the copy is bounded by the caller's buffer
 * and by the chunk. */
static int32_t walk_junk(Walk *w, uint32_t size)
{
    HMXMediaInfo *info = w->info;
    /* The increment stands first in the condition so that each "JUNK" is counted, even when no
       ADAS buffer was given. */
    if (++w->junkCount != 2 || !w->full || !info->adasBuffer || !info->adasSize)
        return 0;
    uint8_t magic[4];
    if (size < sizeof(magic) || avi_scan_left(&w->scan) < sizeof(magic))
        return 0;
    int32_t ret = avi_scan_read(&w->scan, magic, sizeof(magic));
    if (ret < 0 || avi_le32(magic) != AVI_ADAS)
        return ret < 0 ? ret : 0;
    /* n includes the 4 magic bytes, which have already been read, hence the + 4. With a buffer of
       100 and a chunk of 60, 4 bytes come from magic and 56 from the file. */
    uint32_t n = min_u32(min_u32(info->adasSize, size), avi_scan_left(&w->scan) + 4);
    /* The buffer may be smaller than the magic itself, so this copy is bounded as well. */
    memcpy(info->adasBuffer, magic, min_u32(sizeof(magic), n));
    if (n > sizeof(magic))
        ret = avi_scan_read(&w->scan, info->adasBuffer + sizeof(magic), n - sizeof(magic));
    return ret < 0 ? ret : 0;
}

/* A "movi" list: where its chunks start, past the "ix" chunks an OpenDML
 * writer puts at its head. */
static void walk_movi(Walk *w, uint32_t pos)
{
    AVIReader *r = w->r;
    uint64_t start = (uint64_t)pos + 12;
    /* Moving the scan here does not disturb the walk, which seeks before reading each header. */
    while (r->odmlIndex && start + AVI_CHUNK_HEADER <= r->fileSize) {
        uint8_t h[8];
        if (avi_scan_seek(&w->scan, (uint32_t)start) < 0 || avi_scan_read(&w->scan, h, 8) < 0 ||
            !avi_is_ix_chunk(avi_le32(h)))
            break;
        uint32_t size = avi_le32(h + 4);
        start += AVI_CHUNK_HEADER + (uint64_t)size + (size & 1);
    }
    if (start > r->fileSize)
        start = r->fileSize;
    /* moviPos is the offset of the "movi" fourcc, the base for relative idx1 offsets. Since the
       walk starts at byte 12 it cannot be 0 for a real list, so 0 stands for "none yet". The
       second list found fills moviDataStart2, and later ones are not recorded. */
    if (!r->moviPos) {
        r->moviPos = pos + AVI_CHUNK_HEADER;
        r->moviDataStart = (uint32_t)start;
    } else if (!r->moviDataStart2) {
        r->moviDataStart2 = (uint32_t)start;
    }
}

static int valid_form(uint32_t form)
{
    return form == AVI_FORM_AVI || form == AVI_FORM_AVIX || form == AVI_FORM_MENU;
}

/* A list header at pos: returns 1 when the walk descends into it. */
static int32_t walk_list(Walk *w, uint32_t id, uint32_t type, uint32_t pos)
{
    AVIReader *r = w->r;
    if (id == AVI_RIFF) {
        /* Applies to RIFF headers after the first, which AVIReaderOpen has checked. Another form
           in the middle of the file fails the walk. */
        if (!valid_form(type)) {
            HMX_TRACE_E("AVIReaderOpen - File is not AVI\n");
            return HMX_ERR_FAIL;
        }
        if (type == AVI_FORM_AVIX)
            r->avix = 1;
        return 1;
    }
    if (type == AVI_HDRL || type == AVI_DMNU)
        return 1;
    if (type == AVI_STRL) {
        /* Without this an "indx" ahead of the new list's "strf" would be given to the stream
           before it. */
        w->lastCreated = NULL;
        /* Once a "MENU" chunk has been seen, stream lists are stepped over whole and create no
           streams. */
        return !r->menu;
    }
    /* The function returns 0 for "movi", so the walk does not visit the frames one by one but
       jumps over the list by its size. */
    if (type == AVI_MOVI)
        walk_movi(w, pos);
    else if (type == AVI_ODML)
        r->odmlList = 1;
    return 0;
}

/* One chunk that is not a list; 1 ends the walk. */
static int32_t walk_chunk(Walk *w, uint32_t id, uint32_t pos, uint32_t size)
{
    AVIReader *r = w->r;
    switch (id) {
    case AVI_AVIH:
        /* The frame time is the first field of the main header and the only one used.
           describe_video falls back on it, so it has to be met before the stream formats. */
        if (size >= 4 && avi_scan_left(&w->scan) >= 4)
            return avi_scan_u32(&w->scan, &r->microSecPerFrame);
        return 0;
    case AVI_STRH:
        return walk_strh(w, pos, size);
    case AVI_STRF:
        return walk_strf(w, size);
    case AVI_INDX:
        return AVIReaderReadStreamIndex(w, size);
    case AVI_IDX1: {
        r->idx1Pos = pos + AVI_CHUNK_HEADER;
        int32_t ret = 0;
        /* idx1 is read only when no super index was found before it. AVIReaderGetInfo2 records its
           position and no more. */
        if (!r->odmlIndex && w->readIndex && w->full) {
            ret = AVIReaderReadIndex(r, r->idx1Pos, size);
            if (ret >= 0 && r->indexLoaded && !r->avix)
                AVIReaderCheckSampleSize(r);
        }
        /* The walk stops at idx1 whether or not it was read, so lists after it are not visited. */
        return ret < 0 ? ret : 1;
    }
    case AVI_JUNK:
        return walk_junk(w, size);
    case AVI_MENU:
        r->menu = 1;
        return 0;
    default:
        return 0;
    }
}

/* The flat walk over the file's chunks from byte 12: lists that hold
 * headers are entered, every other chunk is stepped over by its size. A
 * chunk that runs past the end of the file (a recording cut short) ends
 * the walk like the end of the file does. */
static int32_t walk(Walk *w)
{
    AVIReader *r = w->r;
    uint32_t zeroPairs = 0;
    uint64_t pos = 12;
    while (pos + AVI_CHUNK_HEADER <= r->fileSize) {
        uint8_t h[12];
        /* Needed on every turn, as the handlers leave the scan wherever their own reads ended. */
        int32_t ret = avi_scan_seek(&w->scan, (uint32_t)pos);
        if (ret >= 0)
            ret = avi_scan_read(&w->scan, h, AVI_CHUNK_HEADER);
        if (ret < 0)
            return ret;
        uint32_t id = avi_le32(h), size = avi_le32(h + 4);
        /* 64-bit, so a huge size ends the loop instead of wrapping back into the file. Odd sizes
           are padded: a chunk at 1000 with size 13 is followed by one at 1022. */
        uint64_t next = pos + AVI_CHUNK_HEADER + size + (size & 1);
        if (id == 0 && size == 0) {
            if (++zeroPairs > WALK_ZERO_PAIRS)
                break;
            /* Unwritten space is crossed one 8-byte header at a time. */
            pos += AVI_CHUNK_HEADER;
            continue;
        }
        if (id == AVI_RIFF || id == AVI_LIST) {
            if (pos + 12 > r->fileSize)
                break;
            ret = avi_scan_read(&w->scan, h + 8, 4);
            if (ret >= 0)
                ret = walk_list(w, id, avi_le32(h + 8), (uint32_t)pos);
            if (ret < 0)
                return ret;
            /* Entering a list means continuing right behind its 12-byte header; its chunks then
               pass through this same loop, without recursion. */
            pos = ret == 1 ? pos + 12 : next;
            continue;
        }
        ret = walk_chunk(w, id, (uint32_t)pos, size);
        if (ret < 0)
            return ret;
        if (ret == 1)
            break;
        pos = next;
    }
    return 0;
}

/* After the walk: standard indexes, where each stream's search starts, the
 * durations and the counts. */
static int32_t finish(Walk *w)
{
    AVIReader *r = w->r;
    HMXMediaInfo *info = w->info;
    /* Comes after the walk because the standard indexes may lie anywhere in the file, and the walk
       has to have collected the super indexes of all streams first. */
    if (r->odmlIndex && w->readIndex && w->full) {
        int32_t ret = read_std_indexes(r);
        if (ret < 0)
            return ret;
    }
    /* Without a "movi" list the searches start at the end of the file, where there is nothing left
       to find. */
    uint32_t start = r->moviPos ? r->moviDataStart : r->fileSize;
    uint32_t duration = 0, audio = 0, video = 0, text = 0;
    for (uint32_t i = 0; i < r->streamCount; i++) {
        AVIStream *s = r->streams[i];
        s->offset = start;
        s->entryPos = 0;
        /* length counts units of scale / rate for every stream, samples of
         * PCM audio included */
        s->duration = avi_units_to_ms(s->length, s->scale, s->rate);
        if (s->media == HMX_MEDIA_AUDIO) {
            info->audio.frameSamples = s->sampleSize;
            info->audio.duration = s->duration;
            audio++;
        } else if (s->media == HMX_MEDIA_VIDEO) {
            info->video[s->slot].duration = s->duration;
            video++;
        } else if (s->media == HMX_MEDIA_TEXT) {
            text++;
        } else {
            /* Undescribed streams are left out of the counts and the total duration, though they
               stay in r->streams to keep the numbering. */
            continue;
        }
        /* The recording lasts as long as its longest stream; start times are not added. */
        if (s->duration > duration)
            duration = s->duration;
    }
    info->duration = duration;
    info->audioCount = audio;
    info->videoCount = video;
    info->textCount = text;
    info->container = HMX_CONTAINER_AVI;
    HMX_TRACE_D("AVIReaderGetInfo End\n");
    return 0;
}

/* Resets the reader, walks the file, then completes the streams in finish. It fills info but does
   not clear it first: audio.present, for one, is set to 1 and not reset here, so a caller that
   reuses the structure has to clear it. On an error the streams created so far stay with the
   reader until the next call or AVIReaderClose. */
static int32_t get_info(AVIReader *r, HMXMediaInfo *info, int readIndex, int full)
{
    if (!r || !info)
        return HMX_ERR_FAIL;
    /* a second description starts from scratch */
    free_streams(r);
    r->curAudioSet = r->curVideoSet = 0;
    r->moviPos = r->moviDataStart = r->moviDataStart2 = r->idx1Pos = 0;
    /* avix is not reset, because AVIReaderOpen took it from the first RIFF header and the walk
       starts behind that one. */
    r->indexLoaded = r->odmlIndex = r->odmlList = r->menu = 0;
    r->microSecPerFrame = 0;
    /* Members not named here start at zero, which the counters, flags and lastCreated rely on. */
    Walk w = {.r = r, .info = info, .readIndex = readIndex, .full = full};
    int32_t ret = avi_scan_open(&w.scan, r->stream, r->cursor, AVI_SCAN_BLOCK, r->fileSize);
    if (ret < 0)
        return ret;
    ret = walk(&w);
    avi_scan_close(&w.scan);
    if (ret < 0)
        return ret;
    return finish(&w);
}

/* The full form: counts frames where the header gives no length, copies the ADAS block and, if
   readIndex is set, loads the frame index. */
int32_t AVIReaderGetInfo(void *handle, HMXMediaInfo *info, int readIndex)
{
    return get_info(handle, info, readIndex, 1);
}

/* The quick form: streams and header values only. A length of 0 in a header stays 0. */
int32_t AVIReaderGetInfo2(void *handle, HMXMediaInfo *info)
{
    return get_info(handle, info, 0, 0);
}

/* Returns 1 if a "movi" list can be reached from the cursor's current position, else 0. It starts
   where the reader's cursor stands, so what was called before matters, and its own reads move that
   cursor. */
int AVIReaderIsValidInfo(void *handle)
{
    AVIReader *r = handle;
    if (!r)
        return 0;
    int64_t at = HMXStreamBuf_Pos(r->stream, r->cursor);
    uint64_t pos = at < 0 ? 0 : (uint64_t)at;
    AVIScan scan;
    if (avi_scan_open(&scan, r->stream, r->cursor, AVI_SCAN_BLOCK, r->fileSize) < 0)
        return 0;
    int found = 0;
    uint8_t h[12];
    while (pos + 12 <= r->fileSize) {
        if (avi_scan_seek(&scan, (uint32_t)pos) < 0 || avi_scan_read(&scan, h, 12) < 0)
            break;
        uint32_t id = avi_le32(h), size = avi_le32(h + 4);
        HMX_TRACE_I("CurPos=%llu Remain=%llu File=%u\n", (unsigned long long)pos,
                    (unsigned long long)(r->fileSize - pos), r->fileSize);
        if (id == AVI_LIST && avi_le32(h + 8) == AVI_MOVI) {
            found = 1;
            break;
        }
        /* Enters every list, unlike the walk, so the search also goes through the header lists
           chunk by chunk. */
        if (id == AVI_RIFF || id == AVI_LIST) {
            pos += 12;
            continue;
        }
        uint64_t next = pos + AVI_CHUNK_HEADER + size + (size & 1);
        /* A chunk that runs past the end of the file before any "movi" list ends the search with
           0. */
        if (next > r->fileSize)
            break;
        pos = next;
    }
    avi_scan_close(&scan);
    HMX_TRACE_I("AVIReaderIsValidInfo %d\n", found);
    return found;
}

int32_t AVIReaderMakeIndex(void *handle, int unused)
{
    (void)handle;
    (void)unused;
    (void)HMX_GetSystemTick();
    return 0;
}
