#pragma once

#include "competition/WorkspaceWriter.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// Runs automatic saves on a worker thread, one at a time: a job asked for while another is being
// written waits, and a newer job replaces a waiting one. The worker touches only its jobs.
class CWorkspaceAutoSaver
{
public:
    using Writer = std::function<int(const WorkspaceSaveJob &)>;

    explicit CWorkspaceAutoSaver(Writer writer = WriteWorkspace);
    CWorkspaceAutoSaver(const CWorkspaceAutoSaver &) = delete;
    CWorkspaceAutoSaver &operator=(const CWorkspaceAutoSaver &) = delete;
    // Writes a waiting job before it ends.
    ~CWorkspaceAutoSaver();

    // Returns at once; the job is written on the worker.
    void Start(WorkspaceSaveJob job);
    // Blocks until no job is waiting or being written.
    void WaitUntilIdle();

private:
    void Run();

    Writer m_writer;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<WorkspaceSaveJob> m_waiting;
    bool m_writing = false;
    bool m_stopping = false;
    std::thread m_worker;
};
