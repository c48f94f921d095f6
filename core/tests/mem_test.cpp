#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "hmx_mem.h"

namespace {

TEST(Malloc, AlignsAndFills)
{
    struct Case {
        uint32_t size, alignment;
        int fill;
        int expectByte; // -1: not checked
    } cases[] = {
        {100, 0, 0, 0x00},  {64, 16, 0x1FF, 0xFF}, {33, 32, 0xAB, 0xAB},
        {4096, 4096, 0, 0}, {1, 8, 0x7E, 0x7E},    {200, 64, -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + "/" + std::to_string(c.alignment));
        auto *p = static_cast<uint8_t *>(HMX_Malloc(c.size, c.alignment, c.fill, HMX_SRC_POS));
        ASSERT_NE(p, nullptr);
        if (c.alignment) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % c.alignment, 0u);
        }
        for (uint32_t i = 0; c.expectByte >= 0 && i < c.size; i++)
            ASSERT_EQ(p[i], c.expectByte) << "byte " << i;
        HMX_Free(p, 0);
    }
}

struct Found {
    const void *block;
    HMXMemBlockInfo info;
    bool seen;
};

void find_block(const HMXMemBlockInfo *info, void *user)
{
    auto *f = static_cast<Found *>(user);
    if (info->block == f->block) {
        f->info = *info;
        f->seen = true;
    }
}

TEST(MemTable, KnowsWhatIsStillAllocatedAndWhere)
{
    uint64_t bytesBefore = 0;
    uint32_t before = HMX_MemTblCount(&bytesBefore);
    const int line = __LINE__ + 1;
    void *a = HMX_Malloc(1000, 16, 0, "caller.c", line, "make_box");
    void *b = HMX_MALLOC(24);
    uint64_t bytes = 0;
    EXPECT_EQ(HMX_MemTblCount(&bytes), before + 2);
    EXPECT_EQ(bytes, bytesBefore + 1024);

    Found f{a, {}, false};
    HMX_MemTblReport(find_block, &f);
    ASSERT_TRUE(f.seen);
    EXPECT_EQ(f.info.size, 1000u);
    EXPECT_EQ(f.info.alignment, 16u);
    EXPECT_STREQ(f.info.file, "caller.c");
    EXPECT_EQ(f.info.line, line);
    EXPECT_STREQ(f.info.function, "make_box");

    void *grown = HMX_ReAlloc(b, 5000, 0, HMX_SRC_POS);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(HMX_MemTblCount(&bytes), before + 2);
    EXPECT_EQ(bytes, bytesBefore + 6000);

    HMX_Free(a, 0);
    HMX_Free(grown, 0);
    EXPECT_EQ(HMX_MemTblCount(&bytes), before);
    EXPECT_EQ(bytes, bytesBefore);
    Found gone{a, {}, false};
    HMX_MemTblReport(find_block, &gone);
    EXPECT_FALSE(gone.seen);
}

TEST(MemTable, FreeOfNullChangesNothing)
{
    uint32_t before = HMX_MemTblCount(nullptr);
    HMX_Free(nullptr, 0);
    EXPECT_EQ(HMX_MemTblCount(nullptr), before);
}

TEST(Calloc, IsZeroedAndTracked)
{
    uint32_t before = HMX_MemTblCount(nullptr);
    auto *p = static_cast<uint8_t *>(HMX_Calloc(10, 12, 0, HMX_SRC_POS));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 120; i++)
        ASSERT_EQ(p[i], 0);
    EXPECT_EQ(HMX_MemTblCount(nullptr), before + 1);
    HMX_Free(p, 0);
    EXPECT_EQ(HMX_MemTblCount(nullptr), before);
}

int g_customMallocs, g_customFrees;
void *custom_malloc(uint32_t size, int flags)
{
    g_customMallocs++;
    return malloc(size);
}
void custom_free(void *p, int flags)
{
    g_customFrees++;
    free(p);
}

TEST(NonCache, HooksAreInstalledOneByOne)
{
    EXPECT_EQ(HMX_MemInit(nullptr, nullptr), 0);
    void *p = HMX_NonCacheMalloc(32, 0, 0, HMX_SRC_POS);
    ASSERT_NE(p, nullptr);
    HMX_NonCacheFree(p);
    EXPECT_EQ(g_customMallocs + g_customFrees, 0);

    EXPECT_EQ(HMX_MemInit(custom_malloc, nullptr), 0);
    p = HMX_NonCacheMalloc(32, 0, 0, HMX_SRC_POS);
    HMX_NonCacheFree(p); // still the default free
    EXPECT_EQ(g_customMallocs, 1);
    EXPECT_EQ(g_customFrees, 0);

    EXPECT_EQ(HMX_MemInit(nullptr, custom_free), 0);
    p = HMX_NonCacheMalloc(32, 0, 0, HMX_SRC_POS);
    HMX_NonCacheFree(p);
    EXPECT_EQ(g_customMallocs, 2);
    EXPECT_EQ(g_customFrees, 1);
    HMX_MemInit(HMX_DefaultNCMalloc, HMX_DefaultNCFree);

    EXPECT_EQ(HMX_NonCacheGetPhys(nullptr), 0u);
    EXPECT_EQ(HMX_Memcleanup(), 0);
}

TEST(Memmem, FindsTheFirstOccurrence)
{
    const char hay[] = "abcXYZabcXYZ";
    struct Case {
        const char *pattern;
        uint32_t length;
        int offset; // -1: not found
    } cases[] = {
        {"XYZ", 3, 3}, {"abc", 3, 0}, {"cX", 2, 2}, {"ZZ", 2, -1},
        {"abcXYZabcXYZ!", 13, -1}, {"Z", 1, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern);
        void *r = HMX_Memmem(hay, 12, c.pattern, c.length);
        if (c.offset < 0)
            EXPECT_EQ(r, nullptr);
        else
            EXPECT_EQ(r, hay + c.offset);
    }
    EXPECT_EQ(HMX_Memmem(hay, 2, "abc", 3), nullptr);
}

} // namespace
