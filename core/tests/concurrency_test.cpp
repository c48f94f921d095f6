// Several producers and consumers on the shared objects of the core. These
// run in every tree, the thread-sanitizer one included.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "hmx_buffer.h"
#include "hmx_list.h"
#include "hmx_msg.h"
#include "hmx_queue.h"
#include "hmx_sema.h"
#include "hmx_smem.h"
#include "hmx_string.h"
#include "hmx_thread.h"
#include "hmx_threadpool.h"

namespace {

// Items for each producer; with four of them a test moves 8000.
constexpr int kPerProducer = 2000;

// One counter for each item, all starting at 0. The vector gets its full size at once because
// atomics can't be moved when a vector grows. Any thread may mark an item; a count of 0 at the end
// means it was lost, and 2 that it was handed out twice.
struct Tally {
    explicit Tally(int n) : seen(n) {}
    std::vector<std::atomic<int>> seen;
    void mark(int i) { seen[i]++; }
    void expect_each_once() const
    {
        for (size_t i = 0; i < seen.size(); i++)
            ASSERT_EQ(seen[i].load(), 1) << "item " << i;
    }
};

// Every item pushed by four producers is popped by exactly one of four
// consumers; a full fixed queue makes producers retry.
void run_queue(int maxItems)
{
    HMXQueue *q = HMX_QueueCreate("mpmc", maxItems);
    ASSERT_NE(q, nullptr);
    const int producers = 4, consumers = 4, total = producers * kPerProducer;
    // The queue carries pointers into this vector, so it is sized before the threads start and
    // never grows, which keeps the addresses valid.
    std::vector<int> payload(total);
    Tally tally(total);
    std::atomic<int> popped{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; p++) {
        threads.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; i++) {
                // Numbers are unique across producers: producer 2 has 4000 to 5999. The number
                // travels both as the payload and as the size, so a consumer can tell whether
                // pointer and size still belong together.
                int id = p * kPerProducer + i;
                payload[id] = id;
                while (HMX_QueuePush(q, &payload[id], id) != 0)
                    std::this_thread::yield();
            }
        });
    }
    for (int c = 0; c < consumers; c++) {
        threads.emplace_back([&, c] {
            // The pops time out after 20 ms so that a consumer looks at the count again; without
            // this one could wait for good after another took the last item.
            while (popped.load() < total) {
                int size = -1;
                // Odd consumers use one end of the queue and even ones the other, so both removal
                // paths run against each other.
                void *d = c % 2 ? HMX_QueuePop(q, &size, 20) : HMX_QueuePopTail(q, &size, 20);
                if (!d)
                    continue;
                EXPECT_EQ(*static_cast<int *>(d), size);
                tally.mark(size);
                popped++;
            }
        });
    }
    for (auto &t : threads)
        t.join();
    tally.expect_each_once();
    EXPECT_EQ(HMX_QueueGetSize(q), 0);
    HMX_QueueDestroy(q);
}

TEST(Concurrency, QueueFixedManyProducersAndConsumers)
{
    run_queue(64);
}

TEST(Concurrency, QueueUnboundedManyProducersAndConsumers)
{
    run_queue(0);
}

// Four consumers wait on an empty queue; four pushes wake all four.
TEST(Concurrency, QueueWakesEveryWaitingConsumer)
{
    HMXQueue *q = HMX_QueueCreate("wake", 8);
    ASSERT_NE(q, nullptr);
    // Only the addresses are used, so the values need no setting.
    int data[4];
    std::atomic<int> got{0};
    std::vector<std::thread> consumers;
    for (int c = 0; c < 4; c++) {
        consumers.emplace_back([&] {
            if (HMX_QueuePop(q, nullptr, 10000))
                got++;
        });
    }
    HMX_ThreadSleep(100); // let them wait
    uint64_t t0 = HMX_GetSystemTick();
    for (int i = 0; i < 4; i++)
        ASSERT_EQ(HMX_QueuePush(q, &data[i], i), 0);
    for (auto &t : consumers)
        t.join();
    EXPECT_EQ(got, 4);
    // A consumer that missed its wake-up would sit out its 10 s time-out, far beyond the 5 s
    // allowed here.
    EXPECT_LT(HMX_GetSystemTick() - t0, 5000u);
    HMX_QueueDestroy(q);
}

// A pop that returns nothing has waited its whole time-out: no wake-up left
// over from another consumer's wait ends it early.
TEST(Concurrency, QueueEmptyPopWaitsItsFullTimeOut)
{
    HMXQueue *q = HMX_QueueCreate("timeouts", 0);
    ASSERT_NE(q, nullptr);
    const int total = 300;
    std::vector<int> payload(total);
    std::atomic<int> popped{0};
    std::atomic<int> early{0};
    std::thread producer([&] {
        for (int i = 0; i < total; i++) {
            HMX_QueuePush(q, &payload[i], i);
            // Most gaps are 0.3 ms, so consumers often wake for an item that another has already
            // taken. Every seventh gap is 9 ms, longer than the 5 ms time-out, so pops also come
            // back empty.
            HMX_ThreadUSleep(i % 7 ? 300 : 9000);
        }
    });
    std::vector<std::thread> consumers;
    for (int c = 0; c < 3; c++) {
        consumers.emplace_back([&] {
            while (popped.load() < total) {
                uint64_t t0 = HMX_GetSystemTick();
                if (HMX_QueuePop(q, nullptr, 5)) {
                    // One millisecond less than the time-out allows for the tick's resolution. An
                    // empty return sooner than that means the wait was cut short.
                    popped++;
                } else if (HMX_GetSystemTick() - t0 < 4) {
                    early++;
                }
            }
        });
    }
    producer.join();
    for (auto &t : consumers)
        t.join();
    EXPECT_EQ(popped, total);
    EXPECT_EQ(early, 0);
    HMX_QueueDestroy(q);
}

TEST(Concurrency, MessageChannelManySendersAndReceivers)
{
    HMXMsg *m = HMX_MsgCreate("mpmc", 16, 64);
    ASSERT_NE(m, nullptr);
    const int senders = 4, receivers = 4, total = senders * kPerProducer;
    std::vector<HMXMsgItem> records(total);
    Tally tally(total);
    std::atomic<int> received{0};
    std::vector<std::thread> threads;
    for (int s = 0; s < senders; s++) {
        threads.emplace_back([&, s] {
            for (int i = 0; i < kPerProducer; i++) {
                int id = s * kPerProducer + i;
                // The kind field holds the record's number, which leads a receiver back to the
                // record it should have got.
                records[id] = {id, 0, nullptr};
                int r;
                // Only a full channel is worth another try; any other code falls through to the
                // check below.
                while ((r = HMX_MsgSend(m, &records[id])) == HMX_MSG_FULL)
                    std::this_thread::yield();
                ASSERT_EQ(r, 0);
            }
        });
    }
    for (int c = 0; c < receivers; c++) {
        threads.emplace_back([&] {
            while (received.load() < total) {
                HMXMsgItem *item = nullptr;
                if (HMX_MsgReceive(m, &item, 20) != 0)
                    continue;
                ASSERT_NE(item, nullptr);
                // The channel hands over the sender's pointer, not a copy, so a record has to stay
                // in place until it is received.
                EXPECT_EQ(item, &records[item->kind]);
                tally.mark(item->kind);
                received++;
            }
        });
    }
    for (auto &t : threads)
        t.join();
    tally.expect_each_once();
    HMX_MsgDestroy(m);
}

int echo_job(void *arg)
{
    // A short sleep keeps the worker busy long enough for callers to find none idle.
    HMX_ThreadUSleep(20);
    return *static_cast<int *>(arg);
}

// Callers on four threads share three workers. A worker handed to two
// callers at once would run one caller's job with the other's argument.
TEST(Concurrency, ThreadPoolHandsEachWorkerToOneCaller)
{
    const int callers = 4, jobs = 150;
    HMXThreadPool *pool = HMX_ThreadPool_Create("cc", 0, 0, 3);
    ASSERT_NE(pool, nullptr);
    std::vector<std::thread> threads;
    std::atomic<int> done{0};
    for (int c = 0; c < callers; c++) {
        threads.emplace_back([&, c] {
            for (int i = 0; i < jobs; i++) {
                // Unique for each job, as i stays below 1000: caller 2's job 7 is 2007. The job
                // reads it through a pointer to this stack variable, which stays alive because
                // HMX_ThreadPool_Stop waits for the job to end.
                int value = c * 1000 + i;
                int w;
                // With four callers and three workers, -1 is an expected answer and just means
                // trying again.
                while ((w = HMX_ThreadPool_Run(pool, echo_job, &value)) < 0)
                    std::this_thread::yield();
                int result = -1;
                ASSERT_EQ(HMX_ThreadPool_Stop(pool, w, &result), 0);
                ASSERT_EQ(result, value);
                done++;
            }
        });
    }
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(done, callers * jobs);
    EXPECT_EQ(HMX_ThreadPool_Delete(pool), 0);
}

TEST(Concurrency, BufferPoolProducerAndConsumer)
{
    HMXBufParam p = {};
    p.bufSize = 4096;
    p.minSize = 256;
    p.nodeCount = 16;
    p.media = HMXBUF_MEDIA_AUDIO;
    HMXBuf *b = HMXBuf_Create(&p, nullptr);
    ASSERT_NE(b, nullptr);
    const int total = 20000;
    std::thread producer([&] {
        for (int i = 0; i < total; i++) {
            HMXBufNode n = {};
            while (HMXBuf_GetWBuf(b, &n) != 0)
                std::this_thread::yield();
            // Sizes run from 8 to 207, so each fits the minimum window of 256. About 2 MB pass
            // through 4096 bytes, which takes the pool round its area some 500 times.
            n.size = 8 + static_cast<uint32_t>(i % 200);
            // Each node is filled with the low byte of its number, so memory reused too early
            // shows up as a wrong byte at the consumer.
            memset(n.buf, i & 0xFF, n.size);
            n.timestamp = i;
            ASSERT_EQ(HMXBuf_FillWBuf(b, &n), 0);
        }
    });
    std::thread consumer([&] {
        for (int i = 0; i < total; i++) {
            HMXBufNode n = {};
            while (HMXBuf_GetRBuf(b, &n) != 0)
                std::this_thread::yield();
            ASSERT_EQ(n.timestamp, i);
            ASSERT_EQ(n.size, 8u + static_cast<uint32_t>(i % 200));
            for (uint32_t k = 0; k < n.size; k++)
                ASSERT_EQ(n.buf[k], i & 0xFF) << i;
            // Released only after the bytes are checked, because from here on the producer may
            // overwrite them.
            ASSERT_EQ(HMXBuf_DelRBuf(b, &n), 0);
        }
    });
    producer.join();
    consumer.join();
    HMXBufStatus s = {};
    HMXBuf_BufStatus(b, &s);
    EXPECT_EQ(s.count, 0u);
    HMXBuf_Destroy(b);
}

TEST(Concurrency, SizePoolAndLockedListFromManyThreads)
{
    HMX_SMalloc_Init();
    // Registers the size of a list node, so the status read at the end can show whether all of
    // them were given back.
    ASSERT_EQ(HMX_SMalloc_Register(sizeof(HMXListNode), "nodes"), 0);
    HMXList *list = HMX_ListCreate();
    ASSERT_NE(list, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++) {
        threads.emplace_back([&, t] {
            // Each thread unlinks only nodes it added: finding a node and
            // unlinking it are two calls.
            std::vector<HMXListNode *> mine;
            for (int i = 0; i < 3000; i++) {
                HMXListNode *n = HMX_List_Node_new_data(reinterpret_cast<void *>(intptr_t(t)));
                ASSERT_NE(n, nullptr);
                // Every third node goes to the head and the others to the tail, so both ends
                // change under contention.
                ASSERT_EQ(i % 3 ? HMX_ListAddTail(list, n) : HMX_ListAddHead(list, n), 0);
                mine.push_back(n);
                if (i % 2) {
                    // The second last entry is the node added in the round before. Odd rounds
                    // remove one, so 3000 rounds leave 1500 nodes for each thread.
                    HMXListNode *x = mine[mine.size() - 2];
                    ASSERT_EQ(HMX_ListDel(list, x), 0);
                    ASSERT_EQ(HMX_List_Node_delete(x), 0);
                    mine.erase(mine.end() - 2);
                }
            }
        });
    }
    for (auto &t : threads)
        t.join();
    int left = HMX_ListGetNum(list);
    EXPECT_EQ(left, 4 * 1500);
    HMXListNode *n;
    int freed = 0;
    // Getting the head does not unlink it; each node must be taken off the list before it is
    // freed, or the loop would meet it again.
    while ((n = HMX_ListGetHead(list))) {
        HMX_ListDel(list, n);
        HMX_List_Node_delete(n);
        freed++;
    }
    EXPECT_EQ(freed, left);
    uint32_t reserved = 0, used = 0, freeBytes = 0;
    // Read while the size pool is still set up. All nodes are deleted by now, so any used bytes
    // would be a leaked node.
    HMX_SMemStatus(&reserved, &used, &freeBytes);
    EXPECT_EQ(used, 0u);
    HMX_ListDestroy(list);
    HMX_SMalloc_UnRegister(sizeof(HMXListNode));
    HMX_SMalloc_Deinit();
}

TEST(Concurrency, SemaphoreUnitsAreNeitherLostNorDoubled)
{
    HMXSema *s = HMX_SemaCreate("units", 0);
    ASSERT_NE(s, nullptr);
    const int total = 4 * 5000;
    std::atomic<int> taken{0};
    std::vector<std::thread> threads;
    for (int p = 0; p < 4; p++)
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; i++)
                HMX_SemaPut(s);
        });
    for (int c = 0; c < 4; c++)
        threads.emplace_back([&] {
            // The 10 ms limit brings a consumer back to the count once the others have taken the
            // last units. A lost unit would keep this loop from ending, as the total would not be
            // reached.
            while (taken.load() < total) {
                if (HMX_SemaGet(s, 10) == 0)
                    taken++;
            }
        });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(taken, total);
    // A time-out of 0 does not wait. Success here would mean that more units came out than the
    // 20000 put in.
    EXPECT_NE(HMX_SemaGet(s, 0), 0);
    HMX_SemaDestroy(s);
}

} // namespace
