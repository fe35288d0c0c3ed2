#include "competition/WorkspaceAutoSaver.h"

#include <iostream>
#include <utility>

CWorkspaceAutoSaver::CWorkspaceAutoSaver(Writer writer) : m_writer(std::move(writer))
{
    m_worker = std::thread([this] { Run(); });
}

CWorkspaceAutoSaver::~CWorkspaceAutoSaver()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_worker.join();
}

void CWorkspaceAutoSaver::Start(WorkspaceSaveJob job)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_waiting = std::move(job);
    }
    m_changed.notify_all();
}

void CWorkspaceAutoSaver::WaitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_waiting && !m_writing; });
}

void CWorkspaceAutoSaver::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_waiting || m_stopping; });
        if (!m_waiting)
            return;
        WorkspaceSaveJob job = std::move(*m_waiting);
        m_waiting.reset();
        m_writing = true;
        lock.unlock();
        if (m_writer(job) != 0)
            std::cerr << "Automatic save to " << job.path << " failed\n";
        lock.lock();
        m_writing = false;
        m_changed.notify_all();
    }
}
