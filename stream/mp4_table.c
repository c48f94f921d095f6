/* Sample tables read in place: an entry comes from its table's cache, and a
 * miss refills the cache with the next MP4_CACHE_SIZE bytes of the file
 * through the reader's one table cursor. Reading forward costs one file
 * read per kilobyte of table; jumping (seeks) costs one read per jump. */
#define HMX_TRACE_MODULE "HMXMP4R"

#include <string.h>

#include "hmx_core.h"
#include "mp4_reader_priv.h"

int32_t mp4_cache_read(MP4Reader *r, MP4Cache *cache, uint64_t pos, void *dst, uint32_t n)
{
    if (n > MP4_CACHE_SIZE || pos > r->fileSize || r->fileSize - pos < n) {
        HMX_TRACE_E("table read outside the file pos(%llu) n(%u)\n", (unsigned long long)pos, n);
        return HMX_ERR_EOD;
    }
    if (cache->len && pos >= cache->pos && pos + n <= cache->pos + cache->len) {
        memcpy(dst, cache->data + (pos - cache->pos), n);
        return 0;
    }
    uint64_t want = r->fileSize - pos;
    if (want > MP4_CACHE_SIZE)
        want = MP4_CACHE_SIZE;
    cache->len = 0;
    int32_t got = HMXStreamBuf_Seek(r->stream, r->tableCursor, (uint32_t)pos);
    if (got >= 0)
        got = HMXStreamBuf_ReadBuffer(r->stream, r->tableCursor, cache->data, (uint32_t)want);
    if (got < 0 || (uint32_t)got < n) {
        HMX_TRACE_E("table read failed pos(%llu) ret(%d)\n", (unsigned long long)pos, got);
        return got < 0 ? got : HMX_ERR_EOD;
    }
    cache->pos = pos;
    cache->len = (uint32_t)got;
    memcpy(dst, cache->data, n);
    return 0;
}

int32_t mp4_table_entry(MP4Reader *r, MP4Cache *cache, const MP4Table *table, uint32_t i,
                        uint8_t *dst)
{
    if (i >= table->count || table->entrySize == 0)
        return HMX_ERR_EOD;
    return mp4_cache_read(r, cache, table->offset + (uint64_t)i * table->entrySize, dst,
                          table->entrySize);
}

int32_t mp4_table_u32(MP4Reader *r, MP4Cache *cache, const MP4Table *table, uint32_t i,
                      uint32_t field, uint32_t *value)
{
    uint8_t b[4];
    if (i >= table->count || (field + 1) * 4 > table->entrySize)
        return HMX_ERR_EOD;
    int32_t ret =
        mp4_cache_read(r, cache, table->offset + (uint64_t)i * table->entrySize + field * 4, b, 4);
    if (ret < 0)
        return ret;
    *value = mp4_be32(b);
    return 0;
}

int32_t mp4_chunk_offset(MP4Reader *r, MP4ReaderTrack *t, uint32_t chunk, uint64_t *offset)
{
    uint8_t b[8];
    int32_t ret = mp4_table_entry(r, &t->stcoCache, &t->stco, chunk, b);
    if (ret < 0)
        return ret;
    *offset = t->stco.entrySize == 8 ? mp4_be64(b) : mp4_be32(b);
    return 0;
}
