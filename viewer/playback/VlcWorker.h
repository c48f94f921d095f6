#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// The engine's libvlc worker: one thread that runs the libvlc calls which
// may wait for a player's input thread (stop, binding, play) one after the
// other, in the order they were posted.  In libvlc 3.0 stop() waits for the
// input thread to end, seconds after a seek while paused; here it never
// holds up the GUI thread, and a later binding cannot overtake a stop.
class VlcWorker
{
public:
    VlcWorker();
    // Runs what is still queued, then ends the thread.
    ~VlcWorker();

    VlcWorker(const VlcWorker&) = delete;
    VlcWorker& operator=(const VlcWorker&) = delete;

    void post(std::function<void()> job);
    // True while a job runs or waits.
    bool busy() const;

private:
    void run();

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_running = false;  // a job is running
    bool m_quit = false;
    std::thread m_thread;
};
