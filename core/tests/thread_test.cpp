#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "hmx_string.h"
#include "hmx_thread.h"

namespace {

TEST(Mutex, NullHandlesAreRefused)
{
    EXPECT_EQ(HMX_MutexLock(nullptr, HMX_WAIT_FOREVER), -1);
    EXPECT_EQ(HMX_MutexUnLock(nullptr), -1);
    EXPECT_EQ(HMX_MutexDestroy(nullptr), -1);
}

struct Holder {
    HMXMutex *mutex;
    std::atomic<bool> locked{false};
    std::atomic<bool> release{false};
};

void *hold(void *arg)
{
    auto *h = static_cast<Holder *>(arg);
    HMX_MutexLock(h->mutex, HMX_WAIT_FOREVER);
    h->locked = true;
    while (!h->release)
        HMX_ThreadSleep(1);
    HMX_MutexUnLock(h->mutex);
    HMX_ThreadExit(0);
    return nullptr;
}

TEST(Mutex, TimedLockGivesUpAfterItsTimeOut)
{
    Holder h;
    h.mutex = HMX_MutexCreate();
    ASSERT_NE(h.mutex, nullptr);
    HMXThread *t = HMX_ThreadCreate("holder", 0, 0, hold, &h);
    ASSERT_NE(t, nullptr);
    while (!h.locked)
        HMX_ThreadSleep(1);

    struct Case {
        uint32_t timeout;
        uint64_t atLeast, below;
    } cases[] = {{0, 0, 100}, {50, 49, 1000}, {300, 299, 2000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.timeout);
        uint64_t t0 = HMX_GetSystemTick();
        EXPECT_NE(HMX_MutexLock(h.mutex, c.timeout), 0);
        uint64_t took = HMX_GetSystemTick() - t0;
        EXPECT_GE(took, c.atLeast);
        EXPECT_LT(took, c.below);
    }

    // Without a limit the lock is taken as soon as the holder lets go.
    std::thread releaser([&] {
        HMX_ThreadSleep(100);
        h.release = true;
    });
    uint64_t t0 = HMX_GetSystemTick();
    EXPECT_EQ(HMX_MutexLock(h.mutex, HMX_WAIT_FOREVER), 0);
    EXPECT_GE(HMX_GetSystemTick() - t0, 90u);
    EXPECT_EQ(HMX_MutexUnLock(h.mutex), 0);
    releaser.join();
    EXPECT_EQ(HMX_ThreadDelete(t, nullptr), 0);

    // A timed lock on a free mutex succeeds at once.
    EXPECT_EQ(HMX_MutexLock(h.mutex, 3000), 0);
    EXPECT_EQ(HMX_MutexUnLock(h.mutex), 0);
    EXPECT_EQ(HMX_MutexDestroy(h.mutex), 0);
}

struct Job {
    void *seen = nullptr;
    std::atomic<int> done{0};
};

void *run_job(void *arg)
{
    auto *job = static_cast<Job *>(arg);
    job->seen = arg;
    HMX_ThreadSleep(50);
    job->done = 1;
    return nullptr;
}

TEST(Thread, RunsTheRoutineWithItsArgumentAndDeleteJoins)
{
    const uint32_t stacks[] = {0, 0x20000, 1}; // a tiny request gets the minimum
    for (uint32_t stack : stacks) {
        SCOPED_TRACE(stack);
        Job job;
        HMXThread *t = HMX_ThreadCreate("ReaderMakeIndex", 0, stack, run_job, &job);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(HMX_ThreadDelete(t, nullptr), 0);
        // Delete waited for the routine: its last write is visible.
        EXPECT_EQ(job.done.load(), 1);
        EXPECT_EQ(job.seen, &job);
    }
    EXPECT_EQ(HMX_ThreadCreate("none", 0, 0, nullptr, nullptr), nullptr);
}

TEST(Thread, PlaceholdersChangeNothing)
{
    EXPECT_EQ(HMX_ThreadDetach(nullptr), 0);
    EXPECT_EQ(HMX_ThreadSetStatus(nullptr, 3), 0);
    EXPECT_EQ(HMX_ThreadGetStatus(nullptr), 0);
    EXPECT_EQ(HMX_ThreadDetachSelf(), 0);
    EXPECT_EQ(HMX_ThreadGetCurrentID(), 0);
}

} // namespace
