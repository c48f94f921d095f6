#include <gtest/gtest.h>

#include <thread>

#include "TraceCapture.h"
#include "hmx_msg.h"
#include "hmx_queue.h"
#include "hmx_smem.h"
#include "hmx_string.h"
#include "hmx_thread.h"

namespace {

char items[8];

// Fixed (a pool of 4 records) and unbounded queues behave alike here.
class QueueModes : public ::testing::TestWithParam<int> {
protected:
    HMXQueue *q = nullptr;
    void SetUp() override
    {
        q = HMX_QueueCreate("frames", GetParam());
        ASSERT_NE(q, nullptr);
    }
    void TearDown() override { EXPECT_EQ(HMX_QueueDestroy(q), 0); }
};

TEST_P(QueueModes, PopsFromBothEnds)
{
    EXPECT_STREQ(HMX_QueueGetName(q), "frames");
    EXPECT_EQ(HMX_QueueEmpty(q), 1);
    EXPECT_EQ(HMX_QueuePush(q, &items[0], 10), 0);
    EXPECT_EQ(HMX_QueuePush(q, &items[1], 11), 0);
    EXPECT_EQ(HMX_QueuePush2Head(q, &items[2], 12), 0);
    EXPECT_EQ(HMX_QueueGetSize(q), 3);
    EXPECT_EQ(HMX_QueueEmpty(q), 0);
    int size = 0;
    EXPECT_EQ(HMX_QueuePeek(q, &size), &items[2]);
    EXPECT_EQ(size, 12);
    EXPECT_EQ(HMX_QueuePopTail(q, &size, 0), &items[1]);
    EXPECT_EQ(size, 11);
    EXPECT_EQ(HMX_QueuePop(q, &size, 0), &items[2]);
    EXPECT_EQ(HMX_QueuePop(q, nullptr, 0), &items[0]);
    EXPECT_EQ(HMX_QueueGetSize(q), 0);
    EXPECT_EQ(HMX_QueuePeek(q, &size), nullptr);
    // Still usable after an empty peek.
    EXPECT_EQ(HMX_QueuePush(q, &items[3], 13), 0);
    EXPECT_EQ(HMX_QueuePop(q, nullptr, 0), &items[3]);
}

TEST_P(QueueModes, TimedPopWaitsForItsTimeOutOrAPush)
{
    uint64_t t0 = HMX_GetSystemTick();
    EXPECT_EQ(HMX_QueuePop(q, nullptr, 0), nullptr);
    EXPECT_LT(HMX_GetSystemTick() - t0, 100u);
    t0 = HMX_GetSystemTick();
    EXPECT_EQ(HMX_QueuePop(q, nullptr, 200), nullptr);
    uint64_t took = HMX_GetSystemTick() - t0;
    EXPECT_GE(took, 199u);
    EXPECT_LT(took, 2000u);

    std::thread producer([this] {
        HMX_ThreadSleep(50);
        HMX_QueuePush(q, &items[4], 4);
    });
    EXPECT_EQ(HMX_QueuePop(q, nullptr, 5000), &items[4]);
    producer.join();
}

TEST_P(QueueModes, ResetEmptiesAndReleaseWakesAWaiter)
{
    HMX_QueuePush(q, &items[0], 0);
    HMX_QueuePush(q, &items[1], 0);
    EXPECT_EQ(HMX_QueueReset(q), 0);
    EXPECT_EQ(HMX_QueueGetSize(q), 0);
    EXPECT_EQ(HMX_QueueEmpty(q), 1);
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(HMX_QueuePush(q, &items[i], 0), 0) << "records back after a reset";
    HMX_QueueReset(q);

    std::thread releaser([this] {
        HMX_ThreadSleep(50);
        HMX_QueuePopRelease(q);
    });
    uint64_t t0 = HMX_GetSystemTick();
    EXPECT_EQ(HMX_QueuePop(q, nullptr, HMX_WAIT_FOREVER), nullptr);
    EXPECT_LT(HMX_GetSystemTick() - t0, 4000u);
    releaser.join();
    // The release was used up: the next wait runs its time-out.
    t0 = HMX_GetSystemTick();
    EXPECT_EQ(HMX_QueuePop(q, nullptr, 100), nullptr);
    EXPECT_GE(HMX_GetSystemTick() - t0, 99u);
}

INSTANTIATE_TEST_SUITE_P(Queue, QueueModes, ::testing::Values(4, 0),
                         [](const auto &info) { return info.param ? "Fixed" : "Unbounded"; });

TEST(Queue, FixedModeRefusesPushesPastItsMaximum)
{
    HMXQueue *q = HMX_QueueCreate(nullptr, 2);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(HMX_QueueGetName(q), nullptr);
    EXPECT_EQ(HMX_QueuePush(q, &items[0], 0), 0);
    EXPECT_EQ(HMX_QueueFull(q), 0);
    EXPECT_EQ(HMX_QueuePush(q, &items[1], 0), 0);
    TraceCapture trace("hmxqueue:1");
    EXPECT_EQ(HMX_QueuePush(q, &items[2], 0), -1);
    EXPECT_TRUE(trace.saw(" freenode list is empty busy(2) free(0)\n"));
    EXPECT_EQ(HMX_QueuePush2Head(q, &items[2], 0), -1);
    EXPECT_EQ(HMX_QueueFull(q), 1);
    EXPECT_EQ(HMX_QueuePop(q, nullptr, 0), &items[0]);
    EXPECT_EQ(HMX_QueueFull(q), 0);
    HMX_QueueDestroy(q);
}

TEST(Queue, UnboundedModeNeverFillsAndUsesTheSizePool)
{
    HMX_SMalloc_Init();
    ASSERT_EQ(HMX_SMalloc_Register(sizeof(HMXQueueNode), "queue"), 0);
    HMXQueue *q = HMX_QueueCreate("many", 0);
    ASSERT_NE(q, nullptr);
    for (int i = 0; i < 10000; i++)
        ASSERT_EQ(HMX_QueuePush(q, &items[i % 8], i), 0);
    EXPECT_EQ(HMX_QueueFull(q), 0);
    uint32_t reserved = 0, used = 0, freeBytes = 0;
    HMX_SMemStatus(&reserved, &used, &freeBytes);
    EXPECT_EQ(used, 10000u * sizeof(HMXQueueNode));
    int size = -1;
    for (int i = 0; i < 5000; i++) {
        ASSERT_EQ(HMX_QueuePop(q, &size, 0), &items[i % 8]);
        ASSERT_EQ(size, i);
    }
    HMX_QueueDestroy(q); // frees the 5000 left
    reserved = used = freeBytes = 0;
    HMX_SMemStatus(&reserved, &used, &freeBytes);
    EXPECT_EQ(used, 0u);
    HMX_SMalloc_UnRegister(sizeof(HMXQueueNode));
    HMX_SMalloc_Deinit();
}

TEST(Queue, NullQueue)
{
    EXPECT_EQ(HMX_QueuePush(nullptr, nullptr, 0), -1);
    EXPECT_EQ(HMX_QueuePop(nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(HMX_QueueGetSize(nullptr), 0);
    EXPECT_EQ(HMX_QueueFull(nullptr), -1);
    EXPECT_EQ(HMX_QueueEmpty(nullptr), -1);
    EXPECT_EQ(HMX_QueueReset(nullptr), -1);
    EXPECT_EQ(HMX_QueueDestroy(nullptr), -1);
    EXPECT_EQ(HMX_QueueGetName(nullptr), nullptr);
}

TEST(Msg, SendsPointersUpToItsCapacity)
{
    HMXMsg *m = HMX_MsgCreate("msg", 2, 64);
    ASSERT_NE(m, nullptr);
    HMXMsgItem a = {1, 4, items}, b = {2, 0, nullptr}, c = {3, 8, items + 1};
    EXPECT_EQ(HMX_MsgSend(m, &a), 0);
    EXPECT_EQ(HMX_MsgSend(m, &b), 0);
    TraceCapture trace("hmxmsg:1");
    EXPECT_EQ(HMX_MsgSend(m, &c), HMX_MSG_FULL);
    EXPECT_TRUE(trace.saw("msg queue full cur(2) max(2)\n"));
    HMXMsgItem *got = nullptr;
    EXPECT_EQ(HMX_MsgReceive(m, &got, 0), 0);
    EXPECT_EQ(got, &a);
    EXPECT_EQ(HMX_MsgSend(m, &c), 0);
    EXPECT_EQ(HMX_MsgReceive(m, &got, 100), 0);
    EXPECT_EQ(got, &b);
    EXPECT_EQ(HMX_MsgReceive(m, &got, HMX_WAIT_FOREVER), 0);
    EXPECT_EQ(got, &c);
    EXPECT_EQ(HMX_MsgDestroy(m), 0);
}

TEST(Msg, RefusesBadItems)
{
    HMXMsg *m = HMX_MsgCreate(nullptr, 4, 16);
    ASSERT_NE(m, nullptr);
    struct Case {
        const char *name;
        HMXMsgItem item;
        const char *trace;
    } cases[] = {
        {"data without size", {0, 0, items}, "invalid arguments data("},
        {"size without data", {0, 4, nullptr}, "invalid arguments data("},
        {"too big", {0, 17, items}, "data size is too big max(16)\n"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.name);
        TraceCapture trace("hmxmsg:1");
        EXPECT_EQ(HMX_MsgSend(m, &c.item), -22);
        EXPECT_TRUE(trace.saw(c.trace));
    }
    EXPECT_EQ(HMX_MsgSend(m, nullptr), -22);
    EXPECT_EQ(HMX_MsgSend(nullptr, &cases[0].item), -22);
    EXPECT_EQ(HMX_MsgReceive(m, nullptr, 0), -1);
    HMX_MsgDestroy(m);
}

TEST(Msg, ReceiveTimesOut)
{
    HMXMsg *m = HMX_MsgCreate("msg", 1, 16);
    ASSERT_NE(m, nullptr);
    TraceCapture trace("hmxmsg:1");
    HMXMsgItem *got = reinterpret_cast<HMXMsgItem *>(items);
    uint64_t t0 = HMX_GetSystemTick();
    EXPECT_NE(HMX_MsgReceive(m, &got, 100), 0);
    EXPECT_GE(HMX_GetSystemTick() - t0, 99u);
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(trace.saw("sema get failed.\n"));
    HMX_MsgDestroy(m);
}

} // namespace
