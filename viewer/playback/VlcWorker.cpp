/*
 * Runs posted jobs on one thread, which sleeps on m_wake while the queue is empty; m_lock guards
 * the queue and both flags.
 */
#include "VlcWorker.h"

#include <utility>

VlcWorker::VlcWorker()
    : m_thread(&VlcWorker::run, this)
{
}

VlcWorker::~VlcWorker()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_quit = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void VlcWorker::post(std::function<void()> job)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

bool VlcWorker::busy() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_running || !m_jobs.empty();
}

void VlcWorker::run()
{
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
        // Quitting alone does not end the loop: with two jobs queued, both still run first.
        if (m_jobs.empty())
            return;  // quit, with nothing left to do
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_running = true;
        // Unlocked so that post() and busy() need not wait for the job, and a job may itself post.
        lock.unlock();
        job();
        lock.lock();
        m_running = false;
    }
}
