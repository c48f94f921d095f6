// The core's queue, message channel, thread pool, buffer pool and CRC-32,
// each against the plain thing a caller would otherwise write: a mutex and
// condition variable around a deque, a thread per job, malloc/free, zlib's
// crc32.
//   build/bin/hmx_bench_core [--benchmark_filter=Queue]
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "hmx_buffer.h"
#include "hmx_hash.h"
#include "hmx_msg.h"
#include "hmx_queue.h"
#include "hmx_threadpool.h"
#include "hmx_types.h"

namespace {

constexpr int kItemsPerProducer = 20000;

// The peer: what a caller writes without the library.
class PlainQueue {
public:
    // The lock is released before the notify, so the woken consumer does not run straight into a
    // mutex the producer still holds. One item wakes one waiter.
    void push(void *p)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_items.push_back(p);
        }
        m_ready.notify_one();
    }
    void *pop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The condition is checked under the lock before sleeping and after each wake-up, so an
        // item pushed earlier is not missed and a spurious wake-up never reaches front() on an
        // empty deque.
        m_ready.wait(lock, [this] { return !m_items.empty(); });
        void *p = m_items.front();
        m_items.pop_front();
        return p;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<void *> m_items;
};

// Runs pairs producers and pairs consumers once; each moves
// kItemsPerProducer items.
template <typename Push, typename Pop>
void run_pairs(int pairs, Push push, Pop pop)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < pairs; t++) {
        // t is captured by value because the loop goes on changing it while the thread runs. The
        // rest can go by reference, since all threads are joined before this function returns.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kItemsPerProducer; i++)
                push(t, i);
        });
        // Consumers take from whichever producer comes first. Pushes and pops match in total, so
        // every blocking pop gets its item and the joins return: 4 pairs make 80000 of each.
        threads.emplace_back([&] {
            for (int i = 0; i < kItemsPerProducer; i++)
                pop();
        });
    }
    for (auto &th : threads)
        th.join();
}

void set_items(benchmark::State &state)
{
    // Counts an item once for its whole way, not once for the push and once for the pop: 10
    // iterations with 4 pairs are 10 * 4 * 20000 = 800000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0) * kItemsPerProducer);
}

void BM_PlainQueue(benchmark::State &state)
{
    const int pairs = (int)state.range(0);
    static int token;
    for (auto _ : state) {
        // A new queue for each iteration; starting and joining the threads is inside the timed
        // part, here and in the library's runs alike.
        PlainQueue q;
        run_pairs(pairs, [&](int, int) { q.push(&token); }, [&] { benchmark::DoNotOptimize(q.pop()); });
    }
    set_items(state);
}

// maxItems 0: records per push; above 0: the fixed pool, where a full queue
// makes the producer try again.
void hmx_queue_pairs(benchmark::State &state, int maxItems)
{
    const int pairs = (int)state.range(0);
    static int token;
    for (auto _ : state) {
        HMXQueue *q = HMX_QueueCreate("bench", maxItems);
        run_pairs(
            pairs,
            [&](int, int) {
                // Any result but 0 means another try; yielding gives a consumer the chance to make
                // room.
                while (HMX_QueuePush(q, &token, 4) != 0)
                    std::this_thread::yield();
            },
            [&] { benchmark::DoNotOptimize(HMX_QueuePop(q, nullptr, HMX_WAIT_FOREVER)); });
        // Comes after run_pairs has joined its threads, so none of them can still be using the
        // queue.
        HMX_QueueDestroy(q);
    }
    set_items(state);
}

void BM_HmxQueueUnbounded(benchmark::State &state)
{
    hmx_queue_pairs(state, 0);
}

void BM_HmxQueueFixed(benchmark::State &state)
{
    hmx_queue_pairs(state, 1024);
}

void BM_HmxMessageChannel(benchmark::State &state)
{
    const int pairs = (int)state.range(0);
    // The channel passes pointers: every sender keeps its records alive.
    std::vector<std::vector<HMXMsgItem>> items(pairs, std::vector<HMXMsgItem>(kItemsPerProducer));
    for (auto _ : state) {
        HMXMsg *m = HMX_MsgCreate("bench", 1024, 64);
        run_pairs(
            pairs,
            [&](int t, int i) {
                // Each producer sends only from its own row t, so no two threads send the same
                // record. The rows are used again in the next iteration, on a new channel.
                while (HMX_MsgSend(m, &items[t][i]) == HMX_MSG_FULL)
                    std::this_thread::yield();
            },
            [&] {
                HMXMsgItem *got = nullptr;
                HMX_MsgReceive(m, &got, HMX_WAIT_FOREVER);
                benchmark::DoNotOptimize(got);
            });
        HMX_MsgDestroy(m);
    }
    set_items(state);
}

// The argument is the number of pairs, so 8 means 16 threads. Real time is used because the work
// happens in those threads, while the benchmark's own thread mostly waits in join.
BENCHMARK(BM_PlainQueue)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HmxQueueUnbounded)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HmxQueueFixed)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HmxMessageChannel)->Arg(1)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

constexpr int kJobsPerWorker = 2000;

// Does next to nothing, so that the time measured is that of the hand-over and not of the job.
int one_job(void *)
{
    return 1;
}

// Every worker gets a job, then every job is collected: each job is one
// hand-over through the worker's start event and one through its done event.
void BM_HmxThreadPool(benchmark::State &state)
{
    const int workers = (int)state.range(0);
    // Created before the timed loop, so the cost of setting up the pool stays out of the figure.
    HMXThreadPool *pool = HMX_ThreadPool_Create("bench", 0, 0, workers);
    if (!pool) {
        state.SkipWithError("HMX_ThreadPool_Create failed");
        return;
    }
    std::vector<int> running(workers);
    for (auto _ : state) {
        for (int round = 0; round < kJobsPerWorker; round++) {
            // All jobs of a round are started before the first is collected, so the workers can
            // overlap. running[k] keeps what Run returned, which Stop needs to find the job again.
            for (int k = 0; k < workers; k++)
                running[k] = HMX_ThreadPool_Run(pool, one_job, nullptr);
            for (int k = 0; k < workers; k++) {
                int result = 0;
                HMX_ThreadPool_Stop(pool, running[k], &result);
                benchmark::DoNotOptimize(result);
            }
        }
    }
    HMX_ThreadPool_Delete(pool);
    state.SetItemsProcessed(state.iterations() * workers * kJobsPerWorker);
}

// The peer: a thread started and joined for every job. It is so much slower
// that a tenth of the rounds gives a steady figure.
void BM_ThreadPerJob(benchmark::State &state)
{
    const int workers = (int)state.range(0);
    // 200 rounds instead of 2000. The item count below uses the same number, so jobs per second
    // still compare directly with the pool's.
    const int rounds = kJobsPerWorker / 10;
    std::vector<std::thread> running;
    for (auto _ : state) {
        for (int round = 0; round < rounds; round++) {
            for (int k = 0; k < workers; k++)
                running.emplace_back([] { benchmark::DoNotOptimize(one_job(nullptr)); });
            for (auto &th : running)
                th.join();
            // The joined threads have to go before the next round: joining one a second time would
            // throw.
            running.clear();
        }
    }
    state.SetItemsProcessed(state.iterations() * workers * rounds);
}

BENCHMARK(BM_HmxThreadPool)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreadPerJob)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

// One frame through the pool: reserve, commit, read, release.
void BM_BufferPoolGetPut(benchmark::State &state)
{
    const uint32_t size = (uint32_t)state.range(0);
    HMXBufParam param{};
    // Room for 64 frames: 262144 bytes for frames of 4096, 16 MiB for frames of 256 KiB.
    param.bufSize = size * 64;
    param.minSize = size;
    param.nodeCount = 32;
    param.align = 16;
    param.media = HMXBUF_MEDIA_VIDEO;
    HMXBuf *pool = HMXBuf_Create(&param, nullptr);
    if (!pool) {
        state.SkipWithError("HMXBuf_Create failed");
        return;
    }
    for (auto _ : state) {
        HMXBufNode w{};
        // SkipWithError does not leave the loop by itself, hence the break; the pool is still
        // destroyed below.
        if (HMXBuf_GetWBuf(pool, &w) != 0) {
            state.SkipWithError("HMXBuf_GetWBuf failed");
            break;
        }
        // Only one byte is touched, as in the malloc run, so the figure shows the cost of handing
        // out the buffer and not of filling it.
        w.buf[0] = 1;
        w.size = size;
        HMXBuf_FillWBuf(pool, &w);
        // Writer and reader are the same thread, and the frame is released before the next is
        // reserved, so there is no contention in this figure.
        HMXBufNode r{};
        HMXBuf_GetRBuf(pool, &r);
        benchmark::DoNotOptimize(r.buf[0]);
        HMXBuf_DelRBuf(pool, &r);
    }
    HMXBuf_Destroy(pool);
    state.SetItemsProcessed(state.iterations());
}

void BM_MallocFree(benchmark::State &state)
{
    const size_t size = (size_t)state.range(0);
    for (auto _ : state) {
        auto *p = static_cast<unsigned char *>(std::malloc(size));
        p[0] = 1;
        benchmark::DoNotOptimize(p[0]);
        std::free(p);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_BufferPoolGetPut)->Arg(4096)->Arg(256 * 1024);
BENCHMARK(BM_MallocFree)->Arg(4096)->Arg(256 * 1024);

// The seed is fixed, so both CRC runs get the same 1 MiB. The multiplication wraps modulo 2^32,
// and the top byte is taken because the low bits of such a generator repeat after short periods.
std::vector<unsigned char> crc_input()
{
    std::vector<unsigned char> bytes(1 << 20);
    uint32_t x = 0x12345678;
    for (auto &b : bytes) {
        x = x * 1664525u + 1013904223u;
        b = (unsigned char)(x >> 24);
    }
    return bytes;
}

void BM_HmxCrc32(benchmark::State &state)
{
    auto bytes = crc_input();
    for (auto _ : state)
        benchmark::DoNotOptimize(HMX_Hash_crc32(bytes.data(), (uint32_t)bytes.size()));
    state.SetBytesProcessed(state.iterations() * (int64_t)bytes.size());
}

void BM_ZlibCrc32(benchmark::State &state)
{
    // Built outside the timed loop; only the checksum itself is measured.
    auto bytes = crc_input();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32(0L, bytes.data(), (uInt)bytes.size()));
    state.SetBytesProcessed(state.iterations() * (int64_t)bytes.size());
}

BENCHMARK(BM_HmxCrc32);
BENCHMARK(BM_ZlibCrc32);

} // namespace

BENCHMARK_MAIN();
