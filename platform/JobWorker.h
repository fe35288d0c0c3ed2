#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

// Runs jobs on one worker thread, one at a time, each on the copy it was given, so the worker
// touches nothing but its jobs. The thread starts with the first job; the destructor writes the
// jobs still waiting before it returns.
template <typename Job>
class JobWorker
{
public:
    using Writer = std::function<void(const Job &)>;
    enum class Queueing
    {
        EveryJobInOrder,
        NewestReplacesWaiting,
    };

    JobWorker(Writer writer, Queueing queueing) : m_writer(std::move(writer)), m_queueing(queueing) {}
    JobWorker(const JobWorker &) = delete;
    JobWorker &operator=(const JobWorker &) = delete;

    ~JobWorker()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_changed.notify_all();
        if (m_worker.joinable())
            m_worker.join();
    }

    // Returns at once; the job is written on the worker.
    void Start(Job job)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_queueing == Queueing::NewestReplacesWaiting)
                m_waiting.clear();
            m_waiting.push_back(std::move(job));
            if (!m_worker.joinable())
                m_worker = std::thread([this] { Run(); });
        }
        m_changed.notify_all();
    }

    // Blocks until no job is waiting or being written.
    void WaitUntilIdle()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting.empty() && !m_writing; });
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return !m_waiting.empty() || m_stopping; });
            if (m_waiting.empty())
                return;
            const Job job = std::move(m_waiting.front());
            m_waiting.pop_front();
            m_writing = true;
            lock.unlock();
            m_writer(job);
            lock.lock();
            m_writing = false;
            m_changed.notify_all();
        }
    }

    Writer m_writer;
    const Queueing m_queueing;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_waiting;
    bool m_writing = false;
    bool m_stopping = false;
    std::thread m_worker;
};
