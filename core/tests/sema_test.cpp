#include <gtest/gtest.h>

#include <thread>

#include "TraceCapture.h"
#include "hmx_ipc.h"
#include "hmx_sema.h"
#include "hmx_string.h"
#include "hmx_thread.h"

namespace {

TEST(Sema, CountsUnitsAndWaitsOnlyWhenEmpty)
{
    HMXSema *s = HMX_SemaCreate("three", 3);
    ASSERT_NE(s, nullptr);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(HMX_SemaGet(s, 0), 0) << i;
    EXPECT_NE(HMX_SemaGet(s, 0), 0);
    EXPECT_EQ(HMX_SemaPut(s), 0);
    EXPECT_EQ(HMX_SemaGet(s, HMX_WAIT_FOREVER), 0);
    EXPECT_EQ(HMX_SemaStatus(s), 0);
    EXPECT_EQ(HMX_SemaReset(s), 0);
    EXPECT_EQ(HMX_SemaDestroy(s), 0);
}

TEST(Event, KeepsSendsNobodyWaitedFor)
{
    HMXSema *e = HMX_EventCreate("ev");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(HMX_EventSend(e), 0);
    EXPECT_EQ(HMX_EventSend(e), 0);
    EXPECT_EQ(HMX_EventWait(e, 0), 0);
    EXPECT_EQ(HMX_EventWait(e, 0), 0);
    uint64_t t0 = HMX_GetSystemTick();
    EXPECT_NE(HMX_EventWait(e, 0), 0);
    EXPECT_LT(HMX_GetSystemTick() - t0, 100u);
    EXPECT_EQ(HMX_EventStatus(e), 0);
    EXPECT_EQ(HMX_EventDestroy(e), 0);
}

TEST(Event, TimedWaitEndsAfterItsTimeOutOrAtTheSend)
{
    HMXSema *e = HMX_EventCreate(nullptr);
    ASSERT_NE(e, nullptr);
    uint64_t t0 = HMX_GetSystemTick();
    EXPECT_NE(HMX_EventWait(e, 500), 0);
    uint64_t took = HMX_GetSystemTick() - t0;
    EXPECT_GE(took, 499u);
    EXPECT_LT(took, 3000u);

    std::thread sender([e] {
        HMX_ThreadSleep(50);
        HMX_EventSend(e);
    });
    t0 = HMX_GetSystemTick();
    EXPECT_EQ(HMX_EventWait(e, 5000), 0);
    EXPECT_LT(HMX_GetSystemTick() - t0, 4000u);
    sender.join();
    HMX_EventDestroy(e);
}

TEST(Sema, NullHandlesAreRefused)
{
    TraceCapture trace("hmxsema:1");
    EXPECT_EQ(HMX_SemaGet(nullptr, 0), -22);
    EXPECT_EQ(HMX_SemaPut(nullptr), -22);
    EXPECT_EQ(HMX_SemaStatus(nullptr), -22);
    EXPECT_EQ(HMX_SemaDestroy(nullptr), -22);
    EXPECT_EQ(HMX_EventWait(nullptr, 0), -22);
    EXPECT_EQ(HMX_EventSend(nullptr), -22);
    EXPECT_EQ(HMX_EventStatus(nullptr), -22);
    EXPECT_EQ(HMX_EventDestroy(nullptr), -22);
    EXPECT_TRUE(trace.saw("invalid sema\n"));
}

TEST(IPC, HandsOutItsBufferAndChecksArguments)
{
    HMXIPC *ipc = HMX_IPCOpen("ipc", 1, 100, 0);
    ASSERT_NE(ipc, nullptr);
    int size = 0;
    void *msg = HMX_IPCGetMsg(ipc, &size);
    EXPECT_NE(msg, nullptr);
    EXPECT_EQ(size, 116);
    EXPECT_EQ(HMX_IPCGetMsg(ipc, nullptr), msg);
    EXPECT_EQ(HMX_IPCGetMsg(nullptr, &size), nullptr);
    EXPECT_EQ(HMX_IPCPutMsg(ipc), 0);

    TraceCapture trace("hmxipc:1");
    char data[4] = {};
    EXPECT_EQ(HMX_IPCSend(ipc, nullptr, 0, 0), -22);
    EXPECT_TRUE(trace.saw("invalid ipc handle("));
    EXPECT_EQ(HMX_IPCSend(nullptr, data, 0, 0), -22);
    EXPECT_EQ(HMX_IPCReceive(ipc, nullptr, 0), -22);
    EXPECT_EQ(HMX_IPCReceive(ipc, data, 0), 0);
    EXPECT_EQ(HMX_IPCSend(ipc, data, 0, 0), 0);
    EXPECT_EQ(HMX_IPCClose(ipc), 0);
    EXPECT_EQ(HMX_IPCClose(nullptr), 0);
}

} // namespace
