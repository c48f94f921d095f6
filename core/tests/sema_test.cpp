#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

// The results callers see through the message channel: EAGAIN when time-out 0
// finds no unit, ETIMEDOUT when a timed wait ends without one.
TEST(Sema, KeepsItsResultsAndLimits)
{
    HMXSema *s = HMX_SemaCreate("limits", 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(HMX_SemaGet(s, 0), EAGAIN);
    EXPECT_EQ(HMX_SemaGet(s, 20), ETIMEDOUT);
    EXPECT_EQ(HMX_SemaDestroy(s), 0);

    s = HMX_SemaCreate("full", INT_MAX);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(HMX_SemaPut(s), EOVERFLOW);
    EXPECT_EQ(HMX_SemaGet(s, 0), 0);
    EXPECT_EQ(HMX_SemaPut(s), 0);
    EXPECT_EQ(HMX_SemaDestroy(s), 0);

    TraceCapture trace("hmxsema:1");
    EXPECT_EQ(HMX_SemaCreate("too many", (uint32_t)INT_MAX + 1u), nullptr);
    EXPECT_TRUE(trace.saw("semaphore_create failed. err(22)\n"));
}

// A thread inside HMX_SemaGet. start() returns once the thread sleeps in
// the kernel, which it does only in the wait itself: a waiter started after
// it arrives after it.
class Waiter {
public:
    Waiter(HMXSema *s, uint32_t timeout) : m_sema(s), m_timeout(timeout) {}
    ~Waiter()
    {
        // A test that failed half-way may leave it asleep: units end the wait.
        while (m_thread.joinable() && !m_done) {
            HMX_SemaPut(m_sema);
            HMX_ThreadSleep(10);
        }
        if (m_thread.joinable())
            m_thread.join();
    }
    bool start()
    {
        m_thread = std::thread([this] {
            m_tid = (pid_t)syscall(SYS_gettid);
            m_result = HMX_SemaGet(m_sema, m_timeout);
            m_done = true;
        });
        return wait_for([this] { return m_done || (m_tid != 0 && sleeps_in_futex(m_tid)); });
    }
    bool finish()
    {
        return wait_for([this] { return m_done.load(); });
    }
    // Returned, with a unit.
    bool took_a_unit() { return finish() && m_result == 0; }
    bool done() const { return m_done; }
    int result() const { return m_result; }

    template <typename Ready>
    static bool wait_for(Ready ready)
    {
        for (uint64_t t0 = HMX_GetSystemTick(); HMX_GetSystemTick() - t0 < 10000;) {
            if (ready())
                return true;
            HMX_ThreadSleep(1);
        }
        return ready();
    }

private:
    static bool sleeps_in_futex(pid_t tid)
    {
        std::ifstream f("/proc/self/task/" + std::to_string(tid) + "/syscall");
        long number = -1;
        f >> number; // "running" leaves it at -1
        return number == SYS_futex;
    }

    HMXSema *m_sema;
    uint32_t m_timeout;
    std::thread m_thread;
    std::atomic<pid_t> m_tid{0};
    std::atomic<int> m_result{-1};
    std::atomic<bool> m_done{false};
};

// Every case starts from an empty semaphore and leaves no unit behind.
class SemaOrder : public testing::Test {
protected:
    void SetUp() override { ASSERT_NE(s = HMX_SemaCreate("order", 0), nullptr); }
    void TearDown() override
    {
        if (!s)
            return;
        EXPECT_NE(HMX_SemaGet(s, 0), 0) << "a unit was left over";
        HMX_SemaDestroy(s);
    }
    HMXSema *s = nullptr;
};

TEST_F(SemaOrder, WakesWaitersInTheOrderTheyArrived)
{
    std::vector<std::unique_ptr<Waiter>> waiters;
    for (int i = 0; i < 6; i++) {
        waiters.push_back(std::make_unique<Waiter>(s, HMX_WAIT_FOREVER));
        ASSERT_TRUE(waiters.back()->start()) << i;
    }
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(HMX_SemaPut(s), 0);
        ASSERT_TRUE(waiters[i]->took_a_unit()) << "waiter " << i << " was not woken";
        for (int j = i + 1; j < 6; j++)
            EXPECT_FALSE(waiters[j]->done()) << "waiter " << j << " before " << i;
    }
}

// The unit a put gives back belongs to the longest waiter even before that
// waiter runs again: the posting thread itself, asking at once, finds none.
// A kernel semaphore lets such a late arrival take it.
TEST_F(SemaOrder, ALateArrivalDoesNotTakeTheWokenWaitersUnit)
{
    const struct {
        const char *name;
        uint32_t lateTimeout;
        int lateResult;
    } cases[] = {
        {"late try", 0, EAGAIN},
        {"late timed wait", 30, ETIMEDOUT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 10; round++) {
            Waiter first(s, HMX_WAIT_FOREVER);
            ASSERT_TRUE(first.start());
            EXPECT_EQ(HMX_SemaPut(s), 0);
            int late = HMX_SemaGet(s, c.lateTimeout);
            EXPECT_EQ(late, c.lateResult) << "round " << round;
            if (late == 0)
                HMX_SemaPut(s); // the unit was taken from the waiter: free it
            EXPECT_TRUE(first.took_a_unit());
        }
    }
}

TEST_F(SemaOrder, AWaiterThatTimesOutLeavesTheQueue)
{
    Waiter timed(s, 200), behind(s, HMX_WAIT_FOREVER), last(s, HMX_WAIT_FOREVER);
    uint64_t t0 = HMX_GetSystemTick();
    ASSERT_TRUE(timed.start());
    ASSERT_TRUE(behind.start());
    ASSERT_TRUE(last.start());
    ASSERT_TRUE(timed.finish());
    EXPECT_GE(HMX_GetSystemTick() - t0, 199u);
    EXPECT_EQ(timed.result(), ETIMEDOUT);
    // The next unit goes to the one behind it, the one after to the last.
    EXPECT_EQ(HMX_SemaPut(s), 0);
    EXPECT_TRUE(behind.took_a_unit());
    EXPECT_FALSE(last.done());
    EXPECT_EQ(HMX_SemaPut(s), 0);
    EXPECT_TRUE(last.took_a_unit());
}

// A unit put just as the first waiter's time-out ends goes either to it
// (which then reports success) or to the waiter behind it; it is never lost
// and never counted twice.
TEST_F(SemaOrder, AUnitPutAsAWaiterTimesOutIsNeitherLostNorDoubled)
{
    int tookIt = 0;
    for (int round = 0; round < 40; round++) {
        const uint32_t timeout = 5 + round % 4;
        Waiter timed(s, timeout), behind(s, 10000);
        uint64_t t0 = HMX_GetSystemTick();
        ASSERT_TRUE(timed.start());
        ASSERT_TRUE(behind.start());
        while (HMX_GetSystemTick() - t0 < timeout && !timed.done()) {
        }
        EXPECT_EQ(HMX_SemaPut(s), 0);
        ASSERT_TRUE(timed.finish());
        if (timed.result() == 0) {
            tookIt++;
            EXPECT_FALSE(behind.done()) << "round " << round;
            EXPECT_NE(HMX_SemaGet(s, 0), 0) << "round " << round;
            EXPECT_EQ(HMX_SemaPut(s), 0);
        } else {
            EXPECT_EQ(timed.result(), ETIMEDOUT);
        }
        EXPECT_TRUE(behind.took_a_unit()) << "round " << round << ": the unit was lost";
        EXPECT_NE(HMX_SemaGet(s, 0), 0) << "round " << round;
    }
    RecordProperty("firstWaiterTookTheUnit", tookIt);
}

void ignore_signal(int) {}

// A signal interrupts the kernel's wait; the wait goes on to the deadline it
// had, so signals arriving faster than the time-out cannot stretch it.
TEST(Sema, SignalsDoNotMoveTheDeadline)
{
    struct sigaction action = {}, before = {};
    action.sa_handler = ignore_signal;
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);
    HMXSema *s = HMX_SemaCreate("signalled", 0);
    ASSERT_NE(s, nullptr);
    std::atomic<bool> done{false};
    std::atomic<int> result{-1};
    std::thread waiter([&] {
        result = HMX_SemaGet(s, 300);
        done = true;
    });
    uint64_t t0 = HMX_GetSystemTick();
    while (!done && HMX_GetSystemTick() - t0 < 5000) {
        pthread_kill(waiter.native_handle(), SIGUSR1);
        HMX_ThreadSleep(20);
    }
    uint64_t took = HMX_GetSystemTick() - t0;
    if (!done)
        HMX_SemaPut(s);
    waiter.join();
    EXPECT_EQ(result, ETIMEDOUT);
    EXPECT_LT(took, 3000u) << "the time-out of 300 ms restarted at every signal";
    HMX_SemaDestroy(s);
    sigaction(SIGUSR1, &before, nullptr);
}

#if defined(__SANITIZE_THREAD__)
#define UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define UNDER_TSAN 1
#endif
#endif

// Destroying a semaphore someone waits on is the caller's fault; it returns
// at once all the same, and the waiter is left asleep.
TEST_F(SemaOrder, DestroyDoesNotWaitForItsWaiters)
{
#ifdef UNDER_TSAN
    GTEST_SKIP() << "ThreadSanitizer reports the destroy as the race with the waiter it is";
#endif
    // The waiter never returns: its thread and record stay behind.
    auto *left = new Waiter(s, HMX_WAIT_FOREVER);
    ASSERT_TRUE(left->start());
    EXPECT_EQ(HMX_SemaDestroy(s), 0);
    s = nullptr;
    EXPECT_FALSE(left->done());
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
