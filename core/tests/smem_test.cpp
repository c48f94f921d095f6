#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "TraceCapture.h"
#include "hmx_mem.h"
#include "hmx_smem.h"

namespace {

class SizePool : public ::testing::Test {
protected:
    void SetUp() override { HMX_SMalloc_Init(); }
    void TearDown() override
    {
        for (uint32_t s : {12u, 16u, 24u, 32u, 40u, 48u, 56u, 64u, 72u, 80u, 88u})
            HMX_SMalloc_UnRegister(s);
        HMX_SMalloc_Deinit();
    }
};

TEST_F(SizePool, RegistersRoundedSizesUpToTen)
{
    TraceCapture trace("hmxsmem:2");
    EXPECT_EQ(HMX_SMalloc_Register(10, "ten"), 0);
    EXPECT_EQ(HMX_SMalloc_Register(12, "twelve"), 0);
    EXPECT_TRUE(trace.saw("already registered regsize(12) size(12)\n"));
    EXPECT_EQ(HMX_SMemIsReg(9), 1);
    EXPECT_STREQ(HMX_SMemGetName(12), "ten");
    EXPECT_EQ(HMX_SMemIsReg(20), 0);
    EXPECT_EQ(HMX_SMemGetName(20), nullptr);
    for (uint32_t s : {16u, 24u, 32u, 40u, 48u, 56u, 64u, 72u, 80u})
        ASSERT_EQ(HMX_SMalloc_Register(s, nullptr), 0) << s;
    EXPECT_STREQ(HMX_SMemGetName(16), "smem");
    EXPECT_EQ(HMX_SMalloc_Register(88, nullptr), -1);
    EXPECT_TRUE(trace.saw("No more smemory register cur(10)\n"));
    EXPECT_EQ(HMX_SMalloc_UnRegister(100), -1);
    // A freed slot takes the next size.
    EXPECT_EQ(HMX_SMalloc_UnRegister(40), 0);
    EXPECT_EQ(HMX_SMalloc_Register(88, nullptr), 0);
    EXPECT_EQ(HMX_SMemIsReg(88), 1);
}

TEST_F(SizePool, GrowsByChunksAndReusesReturnedBlocksZeroed)
{
    ASSERT_EQ(HMX_SMalloc_Register(16, "blocks"), 0);
    std::vector<void *> blocks;
    for (int i = 0; i < HMX_SMEM_CHUNK_BLOCKS + 1; i++) {
        void *b = HMX_SMalloc(16);
        ASSERT_NE(b, nullptr) << i;
        memset(b, 0xAB, 16);
        blocks.push_back(b);
    }
    EXPECT_EQ(std::set<void *>(blocks.begin(), blocks.end()).size(), blocks.size());
    uint32_t reserved = 0, used = 0, freeBytes = 0;
    HMX_SMemStatus(&reserved, &used, &freeBytes);
    EXPECT_EQ(reserved, 2u * HMX_SMEM_CHUNK_BLOCKS * 16);
    EXPECT_EQ(used, (HMX_SMEM_CHUNK_BLOCKS + 1u) * 16);
    EXPECT_EQ(freeBytes, 0u);

    void *victim = blocks[100];
    EXPECT_EQ(HMX_SFree(victim, 16), 0);
    auto *again = static_cast<uint8_t *>(HMX_SMalloc(16));
    EXPECT_EQ(again, victim);
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(again[i], 0) << i;
    for (void *b : blocks)
        EXPECT_EQ(HMX_SFree(b, 16), 0);
    reserved = used = freeBytes = 0;
    HMX_SMemStatus(&reserved, &used, &freeBytes);
    EXPECT_EQ(used, 0u);
    EXPECT_EQ(freeBytes, (HMX_SMEM_CHUNK_BLOCKS + 1u) * 16);
}

TEST_F(SizePool, RefusesDoubleAndForeignFrees)
{
    ASSERT_EQ(HMX_SMalloc_Register(32, nullptr), 0);
    void *a = HMX_SMalloc(32);
    void *b = HMX_SMalloc(32);
    ASSERT_NE(a, nullptr);
    TraceCapture trace("hmxsmem:1");
    EXPECT_EQ(HMX_SFree(a, 32), 0);
    EXPECT_EQ(HMX_SFree(a, 32), -1);
    EXPECT_TRUE(trace.saw("double free"));
    // The block given back twice is handed out once only.
    void *c = HMX_SMalloc(32);
    void *d = HMX_SMalloc(32);
    EXPECT_EQ(c, a);
    EXPECT_NE(d, a);
    EXPECT_NE(d, b);

    char foreign[32];
    EXPECT_EQ(HMX_SFree(foreign, 32), -1);
    EXPECT_EQ(HMX_SFree(static_cast<char *>(b) + 4, 32), -1);
    EXPECT_EQ(HMX_SFree(b, 48), -1);
    EXPECT_TRUE(trace.saw("can not find registerd memroy size(48)\n"));
    EXPECT_EQ(HMX_SMalloc(48), nullptr);
    for (void *p : {b, c, d})
        EXPECT_EQ(HMX_SFree(p, 32), 0);
}

class VirtualHeap : public ::testing::Test {
protected:
    HMXVHeap *heap = nullptr;
    void SetUp() override
    {
        heap = HMX_VMemCreate(nullptr, 4096);
        ASSERT_NE(heap, nullptr);
    }
    void TearDown() override { HMX_VMemDestroy(heap); }
};

TEST_F(VirtualHeap, CarvesAndMergesBlocks)
{
    EXPECT_EQ(HMX_VGetFree(heap), 4040u);
    void *a = HMX_VMalloc(heap, 100);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);
    EXPECT_EQ(HMX_VGetFree(heap), 3880u);
    void *b = HMX_VMalloc(heap, 200);
    void *c = HMX_VMalloc(heap, 300);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    memset(a, 1, 100);
    memset(b, 2, 200);
    memset(c, 3, 300);
    EXPECT_EQ(HMX_VFree(heap, b), 0);
    EXPECT_EQ(HMX_VFree(heap, a), 0); // merges with b's space
    EXPECT_EQ(HMX_VFree(heap, c), 0); // and everything with the rest
    EXPECT_EQ(HMX_VGetFree(heap), 4040u);
    // One free block again: the largest request fits.
    void *all = HMX_VMalloc(heap, 4040);
    EXPECT_NE(all, nullptr);
    EXPECT_EQ(HMX_VGetFree(heap), 0u);
    EXPECT_EQ(HMX_VMalloc(heap, 8), nullptr);
}

TEST_F(VirtualHeap, TakesTheWholeBlockWhenTheRestWouldBeTooSmall)
{
    // 4096 - 56 - 3984 = 56 left over: not split.
    void *a = HMX_VMalloc(heap, 3984);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(HMX_VGetFree(heap), 0u);
    EXPECT_EQ(HMX_VFree(heap, a), 0);
    EXPECT_EQ(HMX_VGetFree(heap), 4040u);
}

TEST_F(VirtualHeap, FindsSpaceBehindTheRovingBlock)
{
    void *a = HMX_VMalloc(heap, 1000);
    void *b = HMX_VMalloc(heap, 1000);
    void *c = HMX_VMalloc(heap, 1000);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(HMX_VFree(heap, a), 0);
    // The rover is past a; the only space that fits 900 is a's.
    void *d = HMX_VMalloc(heap, 900);
    EXPECT_EQ(d, a);
    HMX_VFree(heap, b);
    HMX_VFree(heap, c);
    HMX_VFree(heap, d);
    EXPECT_EQ(HMX_VGetFree(heap), 4040u);
}

TEST_F(VirtualHeap, ReallocationKeepsTheDataOrTheOldBlock)
{
    auto *a = static_cast<uint8_t *>(HMX_VMalloc(heap, 100));
    auto *b = static_cast<uint8_t *>(HMX_VMalloc(heap, 100));
    ASSERT_NE(b, nullptr);
    for (int i = 0; i < 100; i++)
        a[i] = static_cast<uint8_t>(i);
    // b is in the way: a moves, its bytes with it.
    auto *moved = static_cast<uint8_t *>(HMX_VReAlloc(heap, a, 500));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, a);
    for (int i = 0; i < 100; i++)
        ASSERT_EQ(moved[i], i);
    // The last block grows in place into the free space after it.
    EXPECT_EQ(HMX_VReAlloc(heap, moved, 1000), moved);
    // Too large for the heap: nothing changes for the caller.
    uint32_t before = HMX_VGetFree(heap);
    EXPECT_EQ(HMX_VReAlloc(heap, b, 8000), nullptr);
    EXPECT_EQ(HMX_VGetFree(heap), before);
    memset(b, 0x5A, 100);
    EXPECT_EQ(HMX_VFree(heap, b), 0);
    // Shrinking stays in place and gives the rest back.
    before = HMX_VGetFree(heap);
    EXPECT_EQ(HMX_VReAlloc(heap, moved, 200), moved);
    EXPECT_GT(HMX_VGetFree(heap), before);
    for (int i = 0; i < 100; i++)
        ASSERT_EQ(moved[i], i);
    EXPECT_EQ(HMX_VFree(heap, moved), 0);
    EXPECT_EQ(HMX_VGetFree(heap), 4040u);
}

TEST_F(VirtualHeap, NoticesBrokenHeadersAndBadFrees)
{
    auto *a = static_cast<uint8_t *>(HMX_VMalloc(heap, 64));
    ASSERT_NE(a, nullptr);
    TraceCapture trace("hmxvirtmem:1");
    EXPECT_EQ(HMX_VFree(heap, a + 8), -1);
    char outside[64];
    EXPECT_EQ(HMX_VFree(heap, outside), -1);
    EXPECT_EQ(HMX_VFree(heap, a), 0);
    EXPECT_EQ(HMX_VFree(heap, a), -1);
    a = static_cast<uint8_t *>(HMX_VMalloc(heap, 64));
    // An overrun from the block before damages the header: it is not followed.
    uint8_t saved[HMX_VBLOCK_HEADER];
    uint8_t *header = a - HMX_VBLOCK_HEADER;
    memcpy(saved, header, sizeof(saved));
    memset(header + 8, 0x7F, 8);
    EXPECT_EQ(HMX_VFree(heap, a), -1);
    EXPECT_TRUE(trace.saw("heap header is broken"));
    memcpy(header, saved, sizeof(saved));
    EXPECT_EQ(HMX_VFree(heap, a), 0);
    EXPECT_EQ(HMX_VMalloc(heap, 0), nullptr);
    EXPECT_TRUE(trace.saw("invalid argument size(0) asize(0)\n"));
}

TEST(VirtualHeapRegion, OwnsTheCallersRegionAndResets)
{
    void *region = HMX_Malloc(2048, 8, 0, HMX_SRC_POS);
    HMXVHeap *heap = HMX_VMemCreate(region, 2048);
    ASSERT_NE(heap, nullptr);
    void *a = HMX_VMalloc(heap, 500);
    EXPECT_GE(static_cast<uint8_t *>(a), static_cast<uint8_t *>(region));
    EXPECT_EQ(HMX_VMemReset(heap), heap);
    EXPECT_EQ(HMX_VGetFree(heap), 2048u - HMX_VBLOCK_HEADER);
    HMX_VMemDestroy(heap); // frees the region too: ASan would see a leak otherwise
    EXPECT_EQ(HMX_VMemCreate(nullptr, 0), nullptr);
}

} // namespace
