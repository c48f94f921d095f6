/*
 * Tests a pool that hands out pieces of one memory area in ring order. A writer reserves a window
 * with HMXBuf_GetWBuf and commits the used part with HMXBuf_FillWBuf; a reader takes the oldest
 * node with HMXBuf_GetRBuf and gives it back with HMXBuf_DelRBuf, which is what frees space for
 * the writer. The helpers commit and release each do one such pair, so a test can fill or drain
 * the pool step by step and then check its status, the returned addresses or the traced error.
 */
#include <gtest/gtest.h>

#include <thread>

#include "TraceCapture.h"
#include "hmx_buffer.h"
#include "hmx_string.h"
#include "hmx_thread.h"

namespace {

// Fields not set here stay zero, so a test adds an alignment, an allocator or its own area only
// where it needs one. Media and index choose the usage entry video[3] that a test reads, and the
// index comes back in each node.
HMXBufParam pool_param(uint32_t size, uint32_t minSize, uint32_t nodes)
{
    HMXBufParam p = {};
    p.bufSize = size;
    p.minSize = minSize;
    p.nodeCount = nodes;
    p.media = HMXBUF_MEDIA_VIDEO;
    p.index = 3;
    return p;
}

// Reserves a window and commits size bytes of it; the window's start.
uint8_t *commit(HMXBuf *b, uint32_t size, int64_t ts = 0)
{
    HMXBufNode n = {};
    EXPECT_EQ(HMXBuf_GetWBuf(b, &n), 0);
    // EXPECT only records a failure and goes on, so a refused reservation has to stop here, before
    // the commit.
    if (!n.buf)
        return nullptr;
    n.size = size;
    n.timestamp = ts;
    // Marker values that the full-pool test expects back from the read side.
    n.attr[0] = 0xA1;
    n.value[1] = 0xB2;
    EXPECT_EQ(HMXBuf_FillWBuf(b, &n), 0);
    return n.buf;
}

// Takes the next unread node and gives it back at once. The result is the first code that is not
// 0, HMXBUF_ERR_NONODE when nothing is left to read.
int release(HMXBuf *b)
{
    HMXBufNode n = {};
    int r = HMXBuf_GetRBuf(b, &n);
    if (r == 0)
        r = HMXBuf_DelRBuf(b, &n);
    return r;
}

TEST(BufferPool, WrapsToTheStartOnceTheOldestIsReleased)
{
    // Nine commits of 100 bytes fill the area up to byte 900 and use nine of ten node slots, so
    // the refusal that follows is about space, not slots. Releasing the oldest node frees bytes 0
    // to 99, and the next window is exactly those.
    HMXBufParam p = pool_param(1000, 100, 10);
    HMXBuf *b = HMXBuf_Create(&p, nullptr);
    ASSERT_NE(b, nullptr);
    uint8_t *first = commit(b, 100);
    for (int i = 1; i < 9; i++)
        EXPECT_EQ(commit(b, 100), first + 100 * i);
    EXPECT_EQ(HMXBuf_GetUsage()->video[3], 90); // (1000 + 100 - 200) / 1000 at the ninth
    EXPECT_EQ(HMXBuf_GetUsage()->highUsage, 1);

    // Level 1 is HMX_TRACE_ERROR. The capture starts right before the call that must fail, so
    // earlier lines can't satisfy the check.
    TraceCapture trace("hmxbuffer:1");
    HMXBufNode n = {};
    EXPECT_EQ(HMXBuf_GetWBuf(b, &n), HMXBUF_ERR_NOSPACE);
    EXPECT_TRUE(trace.saw("not enough write buffer space"));
    EXPECT_EQ(release(b), 0);
    EXPECT_EQ(HMXBuf_GetWBuf(b, &n), 0);
    EXPECT_EQ(n.buf, first);
    EXPECT_EQ(n.windowSize, 100u);
    HMXBuf_Destroy(b);
}

TEST(BufferPool, TellsFullFromEmptyWhenEveryNodeIsUsed)
{
    // Four nodes of 50 bytes use all slots but only 200 of 1000 bytes, so here the node count is
    // the limit. The time stamps run from 1000 to 1120, hence a span of 120.
    HMXBufParam p = pool_param(1000, 50, 4);
    HMXBuf *b = HMXBuf_Create(&p, nullptr);
    ASSERT_NE(b, nullptr);
    HMXBufNode n = {};
    EXPECT_EQ(HMXBuf_GetRBuf(b, &n), HMXBUF_ERR_NONODE);
    EXPECT_EQ(HMXBuf_DelRBuf(b, &n), HMXBUF_ERR_NONODE);
    for (int i = 0; i < 4; i++)
        commit(b, 50, 1000 + i * 40);
    // Every slot used: the write index is back at the read index, and the
    // pool is full, not empty.
    HMXBufStatus s = {};
    ASSERT_EQ(HMXBuf_BufStatus(b, &s), 0);
    EXPECT_EQ(s.count, 4u);
    EXPECT_EQ(s.writeIndex, s.readIndex);
    EXPECT_EQ(s.heldBytes, 200u);
    EXPECT_EQ(s.timeSpan, 120);
    EXPECT_EQ(HMXBuf_GetWBuf(b, &n), HMXBUF_ERR_NOSPACE);
    TraceCapture trace("hmxbuffer:1");
    // No window can be reserved from a full pool, so the node is made up by hand. Its size of 10
    // fits its window of 50, which leaves the missing slot as the reason for the refusal.
    n.buf = reinterpret_cast<uint8_t *>(&s);
    n.size = 10;
    n.windowSize = 50;
    EXPECT_EQ(HMXBuf_FillWBuf(b, &n), HMXBUF_ERR_NOSPACE);
    EXPECT_TRUE(trace.saw("not enough write buffer count\n"));
    for (int i = 0; i < 4; i++) {
        HMXBufNode r = {};
        ASSERT_EQ(HMXBuf_GetRBuf(b, &r), 0) << i;
        EXPECT_EQ(r.timestamp, 1000 + i * 40);
        EXPECT_EQ(r.size, 50u);
        EXPECT_EQ(r.windowSize, 50u);
        EXPECT_EQ(r.attr[0], 0xA1u);
        EXPECT_EQ(r.value[1], 0xB2u);
        EXPECT_EQ(r.index, 3);
        ASSERT_EQ(HMXBuf_DelRBuf(b, &r), 0);
    }
    EXPECT_EQ(release(b), HMXBUF_ERR_NONODE);
    ASSERT_EQ(HMXBuf_BufStatus(b, &s), 0);
    EXPECT_EQ(s.count, 0u);
    EXPECT_EQ(s.heldBytes, 0u);
    EXPECT_EQ(s.timeSpan, 0);
    HMXBuf_Destroy(b);
}

TEST(BufferPool, RefusesBadCommits)
{
    HMXBufParam p = pool_param(1000, 100, 4);
    p.align = 16;
    HMXBuf *b = HMXBuf_Create(&p, nullptr);
    ASSERT_NE(b, nullptr);
    HMXBufNode n = {};
    ASSERT_EQ(HMXBuf_GetWBuf(b, &n), 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(n.buf) % 16, 0u);
    // Each bad node starts as a fresh copy of the reserved one, with just the fields under test
    // changed. The reservation itself survives the refusals and is committed further down.
    HMXBufNode bad = n;
    bad.size = 0;
    EXPECT_EQ(HMXBuf_FillWBuf(b, &bad), HMXBUF_ERR_INVAL);
    bad = n;
    bad.size = 101;
    EXPECT_EQ(HMXBuf_FillWBuf(b, &bad), HMXBUF_ERR_INVAL);
    bad = n;
    // Size 150 fits the claimed window of 200, but the pool was set up for windows of 100, so a
    // window size changed by the caller must not be believed.
    bad.windowSize = 200;
    bad.size = 150;
    EXPECT_EQ(HMXBuf_FillWBuf(b, &bad), HMXBUF_ERR_INVAL);
    // Ten bytes round up to the alignment of 16, so the next window starts 16 bytes on and 16
    // bytes count as held.
    n.size = 10; // held as 16
    EXPECT_EQ(HMXBuf_FillWBuf(b, &n), 0);
    HMXBufNode next = {};
    ASSERT_EQ(HMXBuf_GetWBuf(b, &next), 0);
    EXPECT_EQ(next.buf, n.buf + 16);
    HMXBufStatus s = {};
    HMXBuf_BufStatus(b, &s);
    EXPECT_EQ(s.heldBytes, 16u);
    EXPECT_EQ(HMXBuf_GetWBuf(nullptr, &next), HMXBUF_ERR_INVAL);
    EXPECT_EQ(HMXBuf_GetBufRefCnt(nullptr), HMXBUF_ERR_INVAL);
    HMXBuf_Destroy(b);

    HMXBufParam none = pool_param(0, 0, 4);
    EXPECT_EQ(HMXBuf_Create(&none, nullptr), nullptr);
    EXPECT_EQ(HMXBuf_Create(nullptr, nullptr), nullptr);
}

TEST(BufferPool, ADuplicateKeepsANodeUntilBothReleasedIt)
{
    HMXBufParam p = pool_param(1000, 100, 4);
    HMXBuf *a = HMXBuf_Create(&p, nullptr);
    ASSERT_NE(a, nullptr);
    // Passing an existing handle makes a second one on the same pool. Each handle reads at its own
    // pace, so a node written once has to be released through both before its space is free.
    HMXBuf *b = HMXBuf_Create(&p, a);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(HMXBuf_GetBufRefCnt(a), 2);
    uint8_t *node = commit(a, 100);
    EXPECT_EQ(release(a), 0);
    HMXBufStatus s = {};
    HMXBuf_BufStatus(a, &s);
    EXPECT_EQ(s.count, 1u) << "b still holds it";
    HMXBufNode r = {};
    ASSERT_EQ(HMXBuf_GetRBuf(b, &r), 0);
    EXPECT_EQ(r.buf, node);
    EXPECT_TRUE(HMXBuf_CheckBuf(b, &r, node));
    EXPECT_FALSE(HMXBuf_CheckBuf(b, &r, node + 1));
    EXPECT_EQ(HMXBuf_DelRBuf(b, &r), 0);
    HMXBuf_BufStatus(a, &s);
    EXPECT_EQ(s.count, 0u);

    // A handle that goes away lets go of what it never read.
    commit(a, 100);
    // b never read the second node, yet destroying b drops its claim, so the single release
    // through a empties the pool.
    HMXBuf_Destroy(b);
    EXPECT_EQ(HMXBuf_GetBufRefCnt(a), 1);
    EXPECT_EQ(release(a), 0);
    HMXBuf_BufStatus(a, &s);
    EXPECT_EQ(s.count, 0u);
    HMXBuf_Destroy(a);
}

TEST(BufferPool, FindsANodeByItsAddress)
{
    HMXBufParam p = pool_param(1000, 100, 8);
    HMXBuf *b = HMXBuf_Create(&p, nullptr);
    uint8_t *at[3];
    for (int i = 0; i < 3; i++)
        at[i] = commit(b, 100, i);
    HMXBufNode n = {};
    // Only the exact start address of a node matches; one byte further finds nothing.
    EXPECT_EQ(HMXBuf_FindRBuf(b, at[2] + 1, &n), -1);
    // Finding the third node also lets go of the two before it: the next read gives that node, and
    // the count is down to 1.
    ASSERT_EQ(HMXBuf_FindRBuf(b, at[2], &n), 0);
    EXPECT_EQ(n.timestamp, 2);
    HMXBufNode r = {};
    ASSERT_EQ(HMXBuf_GetRBuf(b, &r), 0);
    EXPECT_EQ(r.buf, at[2]);
    HMXBufStatus s = {};
    HMXBuf_BufStatus(b, &s);
    EXPECT_EQ(s.count, 1u);
    HMXBuf_Destroy(b);
}

// Counts allocations minus frees, so 0 at the end means the pool gave back what it took.
int allocations = 0;
void *ext_alloc(uint32_t size)
{
    allocations++;
    return malloc(size);
}
void ext_free(void *p)
{
    allocations--;
    free(p);
}

TEST(BufferPool, UsesTheCallersAreaOrAllocator)
{
    HMXBufParam p = pool_param(1000, 100, 4);
    p.extAlloc = ext_alloc;
    p.extFree = ext_free;
    HMXBuf *b = HMXBuf_Create(&p, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(allocations, 1);
    HMXBuf_Destroy(b);
    EXPECT_EQ(allocations, 0);

    // An allocator without its matching free function is refused at creation.
    p.extFree = nullptr;
    EXPECT_EQ(HMXBuf_Create(&p, nullptr), nullptr);

    // The area belongs to the caller and has static storage, so destroying the pool must not free
    // it. The first window starts at its first byte.
    static uint8_t area[1000];
    HMXBufParam q = pool_param(1000, 100, 4);
    q.extBuf = area;
    b = HMXBuf_Create(&q, nullptr);
    EXPECT_EQ(commit(b, 10), area);
    HMXBuf_Destroy(b);
}

TEST(BufferPool, ExternalLockTimeOutIsAFailure)
{
    HMXBufParam p = pool_param(1000, 100, 4);
    HMXBuf *b = HMXBuf_Create(&p, nullptr);
    ASSERT_EQ(HMXBuf_LockEnter(b), 0);
    int other = 0;
    uint64_t took = 0;
    // The main thread keeps the lock for the whole attempt, so the second thread has to wait out
    // the pool's own limit of about 3 s; 2999 leaves one millisecond for tick rounding.
    std::thread t([&] {
        uint64_t t0 = HMX_GetSystemTick();
        other = HMXBuf_LockEnter(b);
        took = HMX_GetSystemTick() - t0;
    });
    // The join has to come before other and took are read, since the thread writes both without a
    // lock.
    t.join();
    EXPECT_EQ(other, HMXBUF_ERR_TIMEOUT);
    EXPECT_GE(took, 2999u);
    EXPECT_EQ(HMXBuf_LockLeave(b), 0);
    EXPECT_EQ(HMXBuf_LockEnter(b), 0);
    EXPECT_EQ(HMXBuf_LockLeave(b), 0);
    HMXBuf_Destroy(b);
}

} // namespace
