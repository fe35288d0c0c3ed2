#pragma once

#include "reports/SplitReportJob.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Writes and prints automatic split reports on a worker thread, one after another in the order
// they were asked for, so that two reports never rewrite the file at once. The worker touches only
// its jobs; it starts with the first job.
class CSplitReportWorker
{
public:
    using Writer = std::function<int(const SplitReportJob &)>;

    explicit CSplitReportWorker(Writer writer);
    CSplitReportWorker();
    CSplitReportWorker(const CSplitReportWorker &) = delete;
    CSplitReportWorker &operator=(const CSplitReportWorker &) = delete;
    // Writes the waiting jobs before it ends.
    ~CSplitReportWorker();

    // Returns at once; the job is written on the worker.
    void Start(SplitReportJob job);
    // Blocks until no job is waiting or being written.
    void WaitUntilIdle();

private:
    void Run();

    Writer m_writer;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<SplitReportJob> m_waiting;
    bool m_writing = false;
    bool m_stopping = false;
    std::thread m_worker;
};
