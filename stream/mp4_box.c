/* MP4 box reader: headers, bounded child walks and table dispatch. Every
 * box is checked against the end of its parent before a handler sees it,
 * so a handler can trust box->end; the walk moves on from the box's end
 * whatever the handler read, and nesting is capped. */
#define HMX_TRACE_MODULE "HMXMP4R"

#include <string.h>

#include "hmx_core.h"
#include "mp4_box.h"

void mp4_source_file(MP4Source *src, HMXStreamBuf *stream, uint32_t cursor, uint64_t fileSize)
{
    /* The zeroed data pointer is what marks a file source: mp4_source_read takes the stream path
       whenever data is NULL. */
    memset(src, 0, sizeof(*src));
    src->stream = stream;
    src->cursor = cursor;
    src->fileSize = fileSize;
}

void mp4_source_memory(MP4Source *src, const uint8_t *data, uint64_t base, uint64_t size)
{
    /* data is borrowed, not copied, so the buffer must outlive the source, and it must not be NULL
       or reads would go to the stream, which is NULL here. Offsets stay absolute: with base 1000
       and size 50, offset 1010 reads data[10]. */
    memset(src, 0, sizeof(*src));
    src->data = data;
    src->base = base;
    src->size = size;
    src->fileSize = base + size;
}

int32_t mp4_source_read(MP4Source *src, uint64_t offset, void *dst, uint32_t n)
{
    if (n == 0)
        return 0;
    if (src->data) {
        /* Testing the range first keeps the subtraction below from wrapping. */
        if (offset < src->base || offset >= src->base + src->size)
            return 0;
        uint64_t avail = src->base + src->size - offset;
        uint32_t take = avail < n ? (uint32_t)avail : n;
        memcpy(dst, src->data + (offset - src->base), take);
        return (int32_t)take;
    }
    if (offset >= src->fileSize)
        return 0;
    /* A read across the end is cut to what is left: offset 90 of a 100-byte file with n 16 reads
       10 bytes. Callers that need every byte compare the result with n. */
    if (src->fileSize - offset < n)
        n = (uint32_t)(src->fileSize - offset);
    /* The stream's positions are 32-bit; fileSize never passes 4 GiB. */
    int32_t r = HMXStreamBuf_Seek(src->stream, src->cursor, (uint32_t)offset);
    if (r < 0)
        return r;
    return HMXStreamBuf_ReadBuffer(src->stream, src->cursor, dst, n);
}

const char *mp4_type_text(uint32_t type, char out[5])
{
    for (int i = 0; i < 4; i++) {
        uint8_t c = (uint8_t)(type >> (24 - 8 * i));
        out[i] = (c >= 0x20 && c < 0x7F) ? (char)c : '?';
    }
    out[4] = 0;
    return out;
}

int32_t mp4_box_header(MP4Source *src, uint64_t pos, uint64_t end, const MP4Box *parent,
                       MP4Box *box)
{
    uint8_t h[16];
    /* pos >= end has to be tested first, since end - pos is unsigned and would wrap to a huge
       room. */
    if (pos >= end || end - pos < 8)
        return 0;
    int32_t r = mp4_source_read(src, pos, h, 8);
    if (r < 0)
        return r;
    if (r < 8)
        return 0;
    uint64_t size = mp4_be32(h);
    uint32_t headerSize = 8;
    if (size == 1) {
        if (end - pos < 16)
            return 0;
        r = mp4_source_read(src, pos + 8, h + 8, 8);
        if (r < 0)
            return r;
        if (r < 8)
            return 0;
        size = mp4_be64(h + 8);
        headerSize = 16;
    } else if (size == 0) {
        /* "To the end of the file" exists only at the top level. */
        if (parent)
            return 0;
        size = end - pos;
    }
    /* Comparing with end - pos avoids the sum pos + size, which a 64-bit size could overflow. At
       pos 100 with end 200, a size of 120 is refused. box is written only after this test, so a
       result of 0 leaves the caller's box untouched. */
    if (size < headerSize || size > end - pos)
        return 0;
    memset(box, 0, sizeof(*box));
    box->type = mp4_be32(h + 4);
    box->parent = parent ? parent->type : MP4_ROOT;
    box->start = pos;
    box->payload = pos + headerSize;
    box->end = pos + size;
    box->depth = parent ? parent->depth + 1 : 0;
    return 1;
}

static const MP4BoxRule *find_rule(const MP4BoxRule *rules, uint32_t type, uint32_t parent)
{
    /* The first match wins, so a rule for one parent must stand before an MP4_ANY rule of the same
       type. Type 0 ends the table, so a box of type 0 finds no rule. */
    for (const MP4BoxRule *rule = rules; rule->type; rule++) {
        if (rule->type == type && (rule->parent == parent || rule->parent == MP4_ANY))
            return rule;
    }
    return NULL;
}

int32_t mp4_box_walk(void *ctx, MP4Source *src, const MP4BoxRule *rules, const MP4Box *parent,
                     uint64_t start, uint64_t end)
{
    /* A parent at depth 11 may still have children at 12; below a parent at 12 the walk gives 0,
       so the rest of the file is still read. */
    if (parent && parent->depth + 1 > MP4_MAX_DEPTH) {
        char name[5];
        HMX_TRACE_E("boxes nested too deeply below %s\n", mp4_type_text(parent->type, name));
        return 0;
    }
    uint64_t pos = start;
    for (;;) {
        MP4Box box;
        int32_t r = mp4_box_header(src, pos, end, parent, &box);
        if (r <= 0)
            return r;
        const MP4BoxRule *rule = find_rule(rules, box.type, parent ? parent->type : MP4_ROOT);
        if (rule && rule->handler) {
            r = rule->handler(ctx, src, &box);
            if (r < 0)
                return r;
            if (r == MP4_WALK_STOP)
                return 0;
        }
        /* Boxes are at least 8 bytes, so the walk always moves on. */
        pos = box.end;
    }
}

int32_t mp4_box_children(void *ctx, MP4Source *src, const MP4BoxRule *rules, const MP4Box *box,
                         uint32_t skip)
{
    /* Without this test the start could pass box->end when the box is shorter than its own leading
       fields. */
    if (mp4_box_size(box) < skip)
        return 0;
    return mp4_box_walk(ctx, src, rules, box, box->payload + skip, box->end);
}

int32_t mp4_box_read(MP4Source *src, const MP4Box *box, uint64_t offset, void *dst, uint32_t n)
{
    memset(dst, 0, n);
    uint64_t size = mp4_box_size(box);
    if (offset >= size)
        return 0;
    uint32_t take = size - offset < n ? (uint32_t)(size - offset) : n;
    int32_t r = mp4_source_read(src, box->payload + offset, dst, take);
    /* A failed read may have written part of dst, so it is cleared again and the caller sees
       zeros. */
    if (r < 0) {
        memset(dst, 0, n);
        return r;
    }
    return r;
}
