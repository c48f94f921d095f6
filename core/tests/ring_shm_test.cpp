#include <gtest/gtest.h>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <string>

#include "TraceCapture.h"
#include "hmx_hash.h"
#include "hmx_ring.h"

namespace {

void write_bytes(HMXRing *r, uint32_t n, uint8_t first)
{
    uint32_t window = 0;
    uint8_t *w = HMXRing_GetWBuf(r, &window);
    ASSERT_GE(window, n);
    for (uint32_t i = 0; i < n; i++)
        w[i] = static_cast<uint8_t>(first + i);
    HMXRing_FillWBuf(r, n);
}

TEST(Ring, KeepsUnreadBytesContiguousAndMovesThemBack)
{
    HMXRing *r = HMXRing_Create(1000);
    ASSERT_NE(r, nullptr);
    uint32_t len = 1;
    uint8_t *start = HMXRing_GetRBuf(r, &len);
    EXPECT_EQ(len, 0u);

    write_bytes(r, 600, 0);
    EXPECT_EQ(HMXRing_DelRBuf(r, 400), 200u);
    uint8_t *p = HMXRing_GetRBuf(r, &len);
    EXPECT_EQ(p, start + 400);
    EXPECT_EQ(len, 200u);
    write_bytes(r, 700, static_cast<uint8_t>(600)); // unread: bytes 400..1299
    EXPECT_EQ(HMXRing_GetRBuf(r, &len), start + 400);
    EXPECT_EQ(len, 900u);
    // The offset would reach 1100: the last 200 move to the start.
    EXPECT_EQ(HMXRing_DelRBuf(r, 700), 200u);
    p = HMXRing_GetRBuf(r, &len);
    EXPECT_EQ(p, start);
    ASSERT_EQ(len, 200u);
    for (uint32_t i = 0; i < len; i++)
        ASSERT_EQ(p[i], static_cast<uint8_t>(1100 + i)) << i;

    HMXRing_Reset(r);
    HMXRing_GetRBuf(r, &len);
    EXPECT_EQ(len, 0u);
    EXPECT_EQ(HMXRing_Destroy(r), 0);
}

TEST(Ring, FullAndEmptyEdges)
{
    HMXRing *r = HMXRing_Create(100);
    ASSERT_NE(r, nullptr);
    uint32_t window = 0;
    HMXRing_GetWBuf(r, &window);
    EXPECT_EQ(window, 100u);
    // Twice the ring size is all the buffer holds: the window shrinks to what
    // is left behind the unread bytes, and a larger count is cut to it.
    EXPECT_EQ(HMXRing_FillWBuf(r, 100), 100u);
    EXPECT_EQ(HMXRing_DelRBuf(r, 50), 50u);
    EXPECT_EQ(HMXRing_FillWBuf(r, 100), 150u);
    HMXRing_GetWBuf(r, &window);
    EXPECT_EQ(window, 0u);
    TraceCapture trace("hmxring:1");
    EXPECT_EQ(HMXRing_FillWBuf(r, 10), 150u);
    EXPECT_TRUE(trace.saw("exceeds the window"));
    // Consuming more than is there empties the ring, no further.
    EXPECT_EQ(HMXRing_DelRBuf(r, 500), 0u);
    uint32_t len = 1;
    EXPECT_EQ(HMXRing_GetRBuf(r, &len), HMXRing_GetWBuf(r, &window));
    EXPECT_EQ(len, 0u);
    EXPECT_EQ(window, 100u);
    HMXRing_Destroy(r);

    EXPECT_EQ(HMXRing_Destroy(nullptr), -1);
    EXPECT_EQ(HMXRing_GetWBuf(nullptr, &window), nullptr);
    EXPECT_TRUE(trace.saw("invalid ring buffer handle\n"));
    EXPECT_EQ(HMXRing_Create(0), nullptr);
}

// A name per test process, so parallel runs never meet.
std::string segment_name(const char *what)
{
    return std::string("hmxtest_") + what + "_" + std::to_string(getpid());
}

TEST(Shm, SameNameSharesOneSegmentForItsUserOnly)
{
    std::string name = segment_name("same");
    uint8_t created = 9;
    auto *a = static_cast<uint8_t *>(HMX_ShmMalloc(name.c_str(), 100, &created, HMX_SRC_POS));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    memset(a, 0x42, 100);
    auto *b = static_cast<uint8_t *>(HMX_ShmMalloc(name.c_str(), 100, &created, HMX_SRC_POS));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(created, 0);
    EXPECT_EQ(b[99], 0x42);
    a[0] = 7;
    EXPECT_EQ(b[0], 7);

    // The segment id sits in the word before the header's end.
    int id = *reinterpret_cast<int32_t *>(a - 16);
    struct shmid_ds ds;
    ASSERT_EQ(shmctl(id, IPC_STAT, &ds), 0);
    EXPECT_EQ(ds.shm_perm.mode & 0777, 0600u);
    EXPECT_EQ(ds.shm_perm.uid, geteuid());

    // The same name with another size is not that segment.
    testing::internal::CaptureStdout();
    EXPECT_EQ(HMX_ShmMalloc(name.c_str(), 200, &created, HMX_SRC_POS), nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("size mismatch"), std::string::npos);

    HMX_ShmFree(b);
    HMX_ShmFree(a);
    HMX_ShmFree(nullptr);
    EXPECT_NE(shmctl(id, IPC_STAT, &ds), 0); // removed once both let go
}

TEST(Shm, NamesWithTheSameCrcGetSegmentsOfTheirOwn)
{
    // Two names whose CRC-16 collide.
    std::map<uint16_t, std::string> seen;
    std::string first, second;
    for (int i = 0; second.empty(); i++) {
        std::string n = segment_name(("c" + std::to_string(i)).c_str());
        uint16_t crc = HMX_Hash_crc16(n.data(), static_cast<uint32_t>(n.size()));
        auto it = seen.find(crc);
        if (it != seen.end()) {
            first = it->second;
            second = n;
        }
        seen.emplace(crc, n);
    }
    uint8_t created = 0;
    auto *a = static_cast<uint8_t *>(HMX_ShmMalloc(first.c_str(), 64, &created, HMX_SRC_POS));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(created, 1);
    auto *b = static_cast<uint8_t *>(HMX_ShmMalloc(second.c_str(), 64, &created, HMX_SRC_POS));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(created, 1);
    a[0] = 1;
    b[0] = 2;
    EXPECT_EQ(a[0], 1);
    // Each name finds its own segment again.
    auto *a2 = static_cast<uint8_t *>(HMX_ShmMalloc(first.c_str(), 64, &created, HMX_SRC_POS));
    auto *b2 = static_cast<uint8_t *>(HMX_ShmMalloc(second.c_str(), 64, &created, HMX_SRC_POS));
    ASSERT_NE(a2, nullptr);
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(created, 0);
    EXPECT_EQ(a2[0], 1);
    EXPECT_EQ(b2[0], 2);
    for (uint8_t *p : {a2, b2, a, b})
        HMX_ShmFree(p);
}

} // namespace
