#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "TraceCapture.h"
#include "hmx_library.h"
#include "hmx_string.h"
#include "hmx_thread.h"
#include "hmx_threadpool.h"

namespace {

int return_seven(void *)
{
    return 7;
}

struct Gate {
    std::atomic<bool> open{false};
    std::atomic<int> started{0};
};

int wait_at_gate(void *arg)
{
    auto *g = static_cast<Gate *>(arg);
    g->started++;
    while (!g->open)
        HMX_ThreadSleep(1);
    return 1;
}

TEST(ThreadPool, RunsOneJobPerWorkerAndCollectsResults)
{
    HMXThreadPool *pool = HMX_ThreadPool_Create("pool", 0, 0, 2);
    ASSERT_NE(pool, nullptr);
    Gate gate;
    int a = HMX_ThreadPool_Run(pool, wait_at_gate, &gate);
    int b = HMX_ThreadPool_Run(pool, wait_at_gate, &gate);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(HMX_ThreadPool_Run(pool, return_seven, nullptr), -1);
    gate.open = true;
    int result = 0;
    EXPECT_EQ(HMX_ThreadPool_Stop(pool, a, &result), 0);
    EXPECT_EQ(result, 1);
    int c = HMX_ThreadPool_Run(pool, return_seven, nullptr);
    EXPECT_EQ(c, a);
    EXPECT_EQ(HMX_ThreadPool_Stop(pool, c, &result), 0);
    EXPECT_EQ(result, 7);
    EXPECT_EQ(HMX_ThreadPool_Stop(pool, c, &result), -1);
    EXPECT_EQ(HMX_ThreadPool_Stop(pool, b, nullptr), 0);
    EXPECT_EQ(HMX_ThreadPool_Stop(pool, -1, nullptr), -1);
    EXPECT_EQ(HMX_ThreadPool_Stop(pool, 2, nullptr), -1);
    EXPECT_EQ(HMX_ThreadPool_Stop(nullptr, 0, nullptr), -1);
    EXPECT_EQ(HMX_ThreadPool_Delete(pool), 0);
}

int thread_name(void *arg)
{
    pthread_getname_np(pthread_self(), static_cast<char *>(arg), 16);
    return 0;
}

TEST(ThreadPool, NamesWorkersAfterThePool)
{
    HMXThreadPool *pool = HMX_ThreadPool_Create("dec", 0, 0x20000, 3);
    ASSERT_NE(pool, nullptr);
    const char *expected[] = {"dec_rt_0000", "dec_rt_0001", "dec_rt_0002"};
    char names[3][16] = {};
    int w[3];
    for (int i = 0; i < 3; i++)
        w[i] = HMX_ThreadPool_Run(pool, thread_name, names[i]);
    for (int i = 0; i < 3; i++) {
        ASSERT_EQ(HMX_ThreadPool_Stop(pool, w[i], nullptr), 0);
        EXPECT_STREQ(names[i], expected[w[i]]);
    }
    HMX_ThreadPool_Delete(pool);
}

TEST(ThreadPool, DeleteEndsIdleWorkersPromptlyAndWaitsForRunningOnes)
{
    HMXThreadPool *pool = HMX_ThreadPool_Create("idle", 0, 0, 4);
    ASSERT_NE(pool, nullptr);
    uint64_t t0 = HMX_GetSystemTick();
    EXPECT_EQ(HMX_ThreadPool_Delete(pool), 0);
    EXPECT_LT(HMX_GetSystemTick() - t0, 2000u);

    // A job still running when the pool goes: Delete joins its worker
    // before the events it waits on are destroyed.
    pool = HMX_ThreadPool_Create("busy", 0, 0, 1);
    Gate gate;
    ASSERT_EQ(HMX_ThreadPool_Run(pool, wait_at_gate, &gate), 0);
    while (gate.started == 0)
        HMX_ThreadSleep(1);
    std::thread opener([&] {
        HMX_ThreadSleep(50);
        gate.open = true;
    });
    EXPECT_EQ(HMX_ThreadPool_Delete(pool), 0);
    EXPECT_TRUE(gate.open);
    opener.join();
    EXPECT_EQ(HMX_ThreadPool_Create("none", 0, 0, 0), nullptr);
}

using AddFunc = int (*)(void);

TEST(Library, LoadsAndFindsFunctions)
{
    TraceCapture trace("hmxlibrary:1");
    EXPECT_EQ(HMX_LibraryLoad("/nonexistent/libnothing.so"), nullptr);
    EXPECT_TRUE(trace.saw("Cannot load library err(/nonexistent/libnothing.so"));
    void *lib = HMX_LibraryLoad(DVSYSENV_PATH);
    ASSERT_NE(lib, nullptr);
    auto load = reinterpret_cast<AddFunc>(HMX_LibraryGetFunc(lib, "sysenv_load"));
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load(), 0);
    EXPECT_EQ(load(), 0);
    EXPECT_EQ(HMX_LibraryGetFunc(lib, "no_such_symbol"), nullptr);
    EXPECT_TRUE(trace.saw("Cannot load symbol 'no_such_symbol', err("));
    EXPECT_EQ(HMX_LibraryUnLoad(lib), 0);
    EXPECT_EQ(HMX_LibraryUnLoad(nullptr), 0);
}

} // namespace
