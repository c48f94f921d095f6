/* Stream handles over a table of backend operations, with integer readers
 * and writers of both byte orders at any cursor. The handle only forwards
 * and checks that the slot exists; the backend does the work. */
#define HMX_TRACE_MODULE "hmxstreambuf"

#include <string.h>

#include "hmx_core.h"
#include "hmx_stream_buf.h"
#include "hmxstream_ops.h"
#include "hmxstream_priv.h"

struct HMXStreamBuf {
    /* Created by the open or dup slot and handed back as the first argument of the other slots;
       this file never looks inside it. */
    HMXStreamFile *backend;
    int32_t error; /* nothing here sets it; kept for HMXStreamBuf_GetError */
    /* A copy of the table held by value, so each handle carries its own slots. A NULL slot means
       the operation is not supported. */
    HMXStreamOps ops;
};

/* Trace marks only. Early error returns skip LEAVE, and the plain forwarders use ENTER alone, so
   the two do not pair up in a log. */
#define ENTER() HMX_TRACE_T("Enter.\n")
#define LEAVE() HMX_TRACE_T("Leave.\n")

/* Every slot of the file backend but the current size, which falls back to
 * the size slot. */
static const HMXStreamOps kFileOps = {
    .open = HMXStreamFile_Open,
    .dup = HMXStreamFile_Dup,
    .close = HMXStreamFile_Close,
    .index = HMXStreamFile_Index,
    .release = HMXStreamFile_Release,
    .size = HMXStreamFile_Size,
    .curSize = NULL,
    .getName = HMXStreamFile_GetName,
    .read = HMXStreamFile_ReadBuffer,
    .write = HMXStreamFile_WriteBuffer,
    .skip = HMXStreamFile_Skip,
    .seek = HMXStreamFile_Seek,
    .seekEnd = HMXStreamFile_SeekEnd,
    .pos = HMXStreamFile_Pos,
    .showBuffer = HMXStreamFile_ShowBuffer,
    .showSkip = HMXStreamFile_ShowSkip,
    .showPos = HMXStreamFile_ShowPos,
    .showReset = HMXStreamFile_ShowReset,
    .getFileSize = HMXStreamFile_GetFilesize,
    .setSync = HMXStreamFile_SetSync,
};

/* Fails the calling function when the handle or its slot is missing. */
#define NEED_SLOT(stream, slot, what)                                          \
    do {                                                                       \
        if (!(stream) || !(stream)->ops.slot) {                                \
            HMX_TRACE_E("not support " what " function\n");                    \
            return HMX_ERR_NOTSUPPORTED;                                       \
        }                                                                      \
    } while (0)

/* The size is accepted but ignored. On any failure with a valid out, the caller finds NULL there
   and gets the error as the return value. */
int32_t HMXStreamBuf_Open(HMXStreamBuf **out, const char *path, uint32_t size, int write)
{
    (void)size;
    ENTER();
    if (!out)
        return HMX_ERR_OPEN;
    *out = NULL;
    HMXStreamBuf *stream = HMX_MALLOC(sizeof(*stream));
    if (!stream) {
        HMX_TRACE_E("HMXStreamBuf malloc failed size(%zu)\n", sizeof(*stream));
        return HMX_ERR_NOMEM;
    }
    /* Must precede the open, which is itself called through the table. */
    stream->ops = kFileOps;
    int32_t r = stream->ops.open(&stream->backend, path, write, 1);
    if (r < 0) {
        HMX_TRACE_E("Open failed ret(%ld)\n", (long)r);
        /* Only the handle is freed: the backend did not open, so there is nothing to close. */
        HMX_FREE(stream);
        return r;
    }
    *out = stream;
    LEAVE();
    return 0;
}

/* Gives a second handle with the same slots and a backend pointer of its own from the dup slot.
   Each handle must be closed separately. */
int32_t HMXStreamBuf_Dup(HMXStreamBuf *stream, HMXStreamBuf **out)
{
    ENTER();
    if (!out)
        return HMX_ERR_OPEN;
    *out = NULL;
    NEED_SLOT(stream, dup, "duplicate");
    HMXStreamBuf *copy = HMX_MALLOC(sizeof(*copy));
    if (!copy) {
        HMX_TRACE_E("HMXStreamBuf malloc failed size(%zu)\n", sizeof(*copy));
        return HMX_ERR_NOMEM;
    }
    /* The duplicate must use the same table, since its backend is of the same kind as the
       source's. */
    copy->ops = stream->ops;
    int32_t r = stream->ops.dup(stream->backend, &copy->backend);
    if (r < 0) {
        HMX_TRACE_E("Dup failed ret(%ld)\n", (long)r);
        HMX_FREE(copy);
        return r;
    }
    *out = copy;
    LEAVE();
    return 0;
}

/* The handle is freed even when the backend reports a failure, so the caller must not use it or
   close it again. The backend's result is still returned, and HMXWriterClose passes it on. Closing
   NULL succeeds. */
int32_t HMXStreamBuf_Close(HMXStreamBuf *stream)
{
    ENTER();
    if (!stream)
        return 0;
    int32_t r = stream->ops.close ? stream->ops.close(stream->backend) : 0;
    HMX_FREE(stream);
    LEAVE();
    return r;
}

/* The cursor number is not checked here or in the calls below that take one; judging it is up to
   the backend. */
int32_t HMXStreamBuf_Index(HMXStreamBuf *stream, uint32_t *cursor, uint32_t cacheSize)
{
    ENTER();
    NEED_SLOT(stream, index, "index");
    return stream->ops.index(stream->backend, cursor, cacheSize);
}

int32_t HMXStreamBuf_Release(HMXStreamBuf *stream, uint32_t cursor)
{
    ENTER();
    NEED_SLOT(stream, release, "release");
    return stream->ops.release(stream->backend, cursor);
}

/* Failure codes share the return value with the size, so callers must test the sign before using
   it, as HMXWriterGetSize does. */
int64_t HMXStreamBuf_Size(HMXStreamBuf *stream)
{
    ENTER();
    NEED_SLOT(stream, size, "size");
    return stream->ops.size(stream->backend);
}

int64_t HMXStreamBuf_CurSize(HMXStreamBuf *stream)
{
    ENTER();
    /* Empty for the file backend, so there the size slot answers. A NULL stream also falls
       through, and NEED_SLOT below rejects it. */
    if (stream && stream->ops.curSize)
        return stream->ops.curSize(stream->backend);
    NEED_SLOT(stream, size, "cursize");
    return stream->ops.size(stream->backend);
}

/* A slot of its own beside the size. The writer uses this one for the bytes on disk when it
   measures its budget. */
int64_t HMXStreamBuf_GetFileSize(HMXStreamBuf *stream)
{
    ENTER();
    NEED_SLOT(stream, getFileSize, "getfilesize");
    return stream->ops.getFileSize(stream->backend);
}

/* Not a slot of the table: only the file backend can cut its file. */
int32_t hmxstream_truncate(HMXStreamBuf *stream, uint32_t size)
{
    ENTER();
    /* The open slot serves as a type check: the backend pointer may go to the file function only
       if the file backend made it. A table with any other open function is refused. */
    if (!stream || stream->ops.open != HMXStreamFile_Open) {
        HMX_TRACE_E("not support truncate function\n");
        return HMX_ERR_NOTSUPPORTED;
    }
    return hmxstream_file_truncate(stream->backend, size);
}

const char *HMXStreamBuf_GetName(HMXStreamBuf *stream)
{
    ENTER();
    /* Written out because NEED_SLOT returns an error code, which would not do as a string pointer. */
    if (!stream || !stream->ops.getName) {
        HMX_TRACE_E("not support getname function\n");
        return NULL;
    }
    return stream->ops.getName(stream->backend);
}

int32_t HMXStreamBuf_GetError(HMXStreamBuf *stream)
{
    ENTER();
    return stream ? stream->error : HMX_ERR_NOTSUPPORTED;
}

int32_t HMXStreamBuf_SetSync(HMXStreamBuf *stream, int flag)
{
    ENTER();
    NEED_SLOT(stream, setSync, "setsync");
    return stream->ops.setSync(stream->backend, flag);
}

/* Options have no stream argument and go straight to the file backend, bypassing the slots. They
   can therefore be used before any stream exists, as HMXWriterOpen does. */
uint32_t HMXStreamBuf_GetOption(HMXStreamOptionCallback *callback)
{
    ENTER();
    return HMXStreamFile_GetOption(callback);
}

int32_t HMXStreamBuf_SetOption(uint32_t option, HMXStreamOptionCallback callback)
{
    ENTER();
    return HMXStreamFile_SetOption(option, callback);
}

/* Hands back the backend's result as it is, so a count below length can reach the caller. The
   integer readers go through read_exact, which treats that as a failure. */
int32_t HMXStreamBuf_ReadBuffer(HMXStreamBuf *stream, uint32_t cursor, void *buffer,
                                uint32_t length)
{
    ENTER();
    NEED_SLOT(stream, read, "readbuffer");
    return stream->ops.read(stream->backend, cursor, buffer, length);
}

/* As with reading, a short count is returned unchanged here, while write_bytes turns it into an
   error. */
int32_t HMXStreamBuf_WriteBuffer(HMXStreamBuf *stream, uint32_t cursor, const void *data,
                                 uint32_t length)
{
    ENTER();
    NEED_SLOT(stream, write, "writebuffer");
    return stream->ops.write(stream->backend, cursor, data, length);
}

/* The count is signed and passed on unchanged; whether a negative one is accepted is the backend's
   decision. */
int32_t HMXStreamBuf_Skip(HMXStreamBuf *stream, uint32_t cursor, int32_t count)
{
    ENTER();
    NEED_SLOT(stream, skip, "skip");
    return stream->ops.skip(stream->backend, cursor, count);
}

int32_t HMXStreamBuf_Seek(HMXStreamBuf *stream, uint32_t cursor, uint32_t position)
{
    ENTER();
    NEED_SLOT(stream, seek, "seek");
    return stream->ops.seek(stream->backend, cursor, position);
}

int32_t HMXStreamBuf_SeekEnd(HMXStreamBuf *stream, uint32_t cursor, int32_t offset)
{
    ENTER();
    NEED_SLOT(stream, seekEnd, "seekend");
    return stream->ops.seekEnd(stream->backend, cursor, offset);
}

int64_t HMXStreamBuf_Pos(HMXStreamBuf *stream, uint32_t cursor)
{
    ENTER();
    NEED_SLOT(stream, pos, "pos");
    return stream->ops.pos(stream->backend, cursor);
}

/* The show calls take no cursor: the position they work from is kept by the backend and moved by
   ShowSkip and ShowReset. */
int32_t HMXStreamBuf_ShowBuffer(HMXStreamBuf *stream, void *buffer, uint32_t length)
{
    ENTER();
    NEED_SLOT(stream, showBuffer, "showbuffer");
    return stream->ops.showBuffer(stream->backend, buffer, length);
}

int32_t HMXStreamBuf_ShowSkip(HMXStreamBuf *stream, int32_t count)
{
    ENTER();
    NEED_SLOT(stream, showSkip, "showskip");
    return stream->ops.showSkip(stream->backend, count);
}

int64_t HMXStreamBuf_ShowPos(HMXStreamBuf *stream)
{
    ENTER();
    NEED_SLOT(stream, showPos, "showpos");
    return stream->ops.showPos(stream->backend);
}

int32_t HMXStreamBuf_ShowReset(HMXStreamBuf *stream)
{
    ENTER();
    NEED_SLOT(stream, showReset, "showreset");
    return stream->ops.showReset(stream->backend);
}

/* Reads exactly width bytes; anything less is a failure stored through
 * error, so a value is never made up from a short read. */
static int read_exact(HMXStreamBuf *stream, uint32_t cursor, uint8_t *bytes, uint32_t width,
                      int32_t *error)
{
    int32_t r;
    /* NEED_SLOT cannot be used here: this function answers 1 or 0, and a returned error code,
       being non-zero, would pass for success. */
    if (!stream || !stream->ops.read) {
        HMX_TRACE_E("not support readbuffer function\n");
        r = HMX_ERR_NOTSUPPORTED;
    } else {
        r = stream->ops.read(stream->backend, cursor, bytes, width);
    }
    if (r == (int32_t)width)
        return 1;
    /* A backend error is kept as it is; only a short count, including 0, becomes HMX_ERR_READ.
       Three bytes for a width of 4 fail this way. */
    if (r >= 0) {
        HMX_TRACE_E("short read %d of %u\n", r, width);
        r = HMX_ERR_READ;
    }
    /* Written only on failure. A caller can set it to 0, make several reads and test it once at
       the end; a later success does not erase an earlier error. */
    if (error)
        *error = r;
    return 0;
}

/* The first byte ends up highest: 0x12 then 0x34 goes from 0x12 to 0x1234. Widths up to 8 fit the
   result. */
static uint64_t assemble_be(const uint8_t *b, uint32_t width)
{
    uint64_t v = 0;
    for (uint32_t i = 0; i < width; i++)
        v = (v << 8) | b[i];
    return v;
}

static uint64_t assemble_le(const uint8_t *b, uint32_t width)
{
    uint64_t v = 0;
    /* Runs from the last byte to the first. The index is unsigned, so it counts from width down to
       1 and subtracts inside, which lets the loop end. Bytes 0x34, 0x12 give 0x1234. */
    for (uint32_t i = width; i > 0; i--)
        v = (v << 8) | b[i - 1];
    return v;
}

/* width must not exceed the 8 bytes of the buffer. A failed read returns 0, which is also a valid
   value, so only error tells them apart. */
static uint64_t read_be(HMXStreamBuf *stream, uint32_t cursor, uint32_t width, int32_t *error)
{
    uint8_t bytes[8] = {0};
    ENTER();
    return read_exact(stream, cursor, bytes, width, error) ? assemble_be(bytes, width) : 0;
}

static uint64_t read_le(HMXStreamBuf *stream, uint32_t cursor, uint32_t width, int32_t *error)
{
    uint8_t bytes[8] = {0};
    ENTER();
    return read_exact(stream, cursor, bytes, width, error) ? assemble_le(bytes, width) : 0;
}

/* Byte order does not matter for a single byte, so this one reader serves both. */
uint8_t HMXStreamBuf_ReadByte(HMXStreamBuf *stream, uint32_t cursor, int32_t *error)
{
    return (uint8_t)read_be(stream, cursor, 1, error);
}

uint16_t HMXStreamBuf_ReadWordBE(HMXStreamBuf *stream, uint32_t cursor, int32_t *error)
{
    return (uint16_t)read_be(stream, cursor, 2, error);
}

uint16_t HMXStreamBuf_ReadWordLE(HMXStreamBuf *stream, uint32_t cursor, int32_t *error)
{
    return (uint16_t)read_le(stream, cursor, 2, error);
}

/* The top byte of the result is 0 and there is no sign extension: FF FF FF reads as 0xFFFFFF, not
   as -1. */
uint32_t HMXStreamBuf_Read3ByteBE(HMXStreamBuf *stream, uint32_t cursor, int32_t *error)
{
    return (uint32_t)read_be(stream, cursor, 3, error);
}

uint32_t HMXStreamBuf_Read3ByteLE(HMXStreamBuf *stream, uint32_t cursor, int32_t *error)
{
    return (uint32_t)read_le(stream, cursor, 3, error);
}

uint32_t HMXStreamBuf_ReadDWordBE(HMXStreamBuf *stream, uint32_t cursor, int32_t *error)
{
    return (uint32_t)read_be(stream, cursor, 4, error);
}

uint32_t HMXStreamBuf_ReadDWordLE(HMXStreamBuf *stream, uint32_t cursor, int32_t *error)
{
    return (uint32_t)read_le(stream, cursor, 4, error);
}

/* The one width that fills the whole buffer of read_be, so the value needs no narrowing. */
uint64_t HMXStreamBuf_ReadQWordBE(HMXStreamBuf *stream, uint32_t cursor, int32_t *error)
{
    return read_be(stream, cursor, 8, error);
}

uint64_t HMXStreamBuf_ReadQWordLE(HMXStreamBuf *stream, uint32_t cursor, int32_t *error)
{
    return read_le(stream, cursor, 8, error);
}

/* Returns width on success and 0 when the backend fails or writes short, with the reason stored
   through error. A missing handle or slot returns the code itself as well. Like the readers, it
   leaves error alone on success. */
static int32_t write_bytes(HMXStreamBuf *stream, uint32_t cursor, const uint8_t *bytes,
                           uint32_t width, int32_t *error)
{
    ENTER();
    if (!stream || !stream->ops.write) {
        HMX_TRACE_E("not support writebuffer function\n");
        if (error)
            *error = HMX_ERR_NOTSUPPORTED;
        return HMX_ERR_NOTSUPPORTED;
    }
    int32_t r = stream->ops.write(stream->backend, cursor, bytes, width);
    /* A partly written integer counts as a failure, though the bytes that were accepted are not
       taken back. */
    if (r >= 0 && r != (int32_t)width)
        r = HMX_ERR_WRITE;
    if (r < 0) {
        if (error)
            *error = r;
        return 0;
    }
    return r;
}

/* width must be at most 4, the size of the buffer. Bits of value above the width are dropped
   without an error: writing 0x12345 as a word stores 0x23, 0x45. */
static int32_t write_be(HMXStreamBuf *stream, uint32_t cursor, uint32_t value, uint32_t width,
                        int32_t *error)
{
    uint8_t bytes[4];
    for (uint32_t i = 0; i < width; i++)
        bytes[i] = (uint8_t)(value >> (8 * (width - 1 - i)));
    return write_bytes(stream, cursor, bytes, width, error);
}

static int32_t write_le(HMXStreamBuf *stream, uint32_t cursor, uint32_t value, uint32_t width,
                        int32_t *error)
{
    uint8_t bytes[4];
    for (uint32_t i = 0; i < width; i++)
        bytes[i] = (uint8_t)(value >> (8 * i));
    return write_bytes(stream, cursor, bytes, width, error);
}

/* Only the low 8 bits of value are written; 0x1FF stores 0xFF. */
int32_t HMXStreamBuf_WriteByte(HMXStreamBuf *stream, uint32_t cursor, uint32_t value,
                               int32_t *error)
{
    return write_be(stream, cursor, value, 1, error);
}

int32_t HMXStreamBuf_WriteWordBE(HMXStreamBuf *stream, uint32_t cursor, uint32_t value,
                                 int32_t *error)
{
    return write_be(stream, cursor, value, 2, error);
}

int32_t HMXStreamBuf_WriteWordLE(HMXStreamBuf *stream, uint32_t cursor, uint32_t value,
                                 int32_t *error)
{
    return write_le(stream, cursor, value, 2, error);
}

/* All 32 bits of value are written, so nothing is cut off at this width. */
int32_t HMXStreamBuf_WriteDWordBE(HMXStreamBuf *stream, uint32_t cursor, uint32_t value,
                                  int32_t *error)
{
    return write_be(stream, cursor, value, 4, error);
}

int32_t HMXStreamBuf_WriteDWordLE(HMXStreamBuf *stream, uint32_t cursor, uint32_t value,
                                  int32_t *error)
{
    return write_le(stream, cursor, value, 4, error);
}
