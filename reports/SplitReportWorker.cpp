/*
 * Runs split report jobs on one background thread fed by a queue. One mutex guards the queue and
 * both flags, and one condition variable signals new work, finished work and stopping.
 */
#include "reports/SplitReportWorker.h"

#include "reports/SplitReportWriter.h"

#include <utility>

CSplitReportWorker::CSplitReportWorker(Writer writer) : m_writer(std::move(writer)) {}

CSplitReportWorker::CSplitReportWorker() : CSplitReportWorker(WriteSplitReport) {}

CSplitReportWorker::~CSplitReportWorker()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void CSplitReportWorker::Start(SplitReportJob job)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting.push_back(std::move(job));
        // Checked under the lock, so two callers cannot both create the thread.
        if (!m_worker.joinable())
            m_worker = std::thread([this] { Run(); });
    }
    m_changed.notify_all();
}

void CSplitReportWorker::WaitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_waiting.empty() && !m_writing; });
}

void CSplitReportWorker::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_waiting.empty() || m_stopping; });
        // The queue is tested before stopping matters, so waiting jobs are still written at
        // shutdown.
        if (m_waiting.empty())
            return;
        const SplitReportJob job = std::move(m_waiting.front());
        m_waiting.pop_front();
        // Set before unlocking; otherwise WaitUntilIdle could see an empty queue while this job is
        // being written.
        m_writing = true;
        lock.unlock();
        m_writer(job);
        lock.lock();
        m_writing = false;
        m_changed.notify_all();
    }
}
