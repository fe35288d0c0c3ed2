/*
 * Turns lines into CR LF records, queues them and drains the queue from the front through the
 * supplied write function. Append goes through Flush, which stops at the first record WriteWhole
 * cannot put down, so later lines cannot overtake it. The queue outlives Close and Open, so lines
 * appended with no file open go out at a later Flush.
 */
#include "platform/LineLog.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kNewFileMode = 0644;

} // namespace

CLineLog::CLineLog(WriteFunction write) : m_write(std::move(write)) {}

CLineLog::~CLineLog()
{
    Flush();
    Close();
}

bool CLineLog::Open(const std::string &path)
{
    Close();
    m_path = path;
    m_descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kNewFileMode);
    return IsOpen();
}

void CLineLog::Close()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

void CLineLog::Append(const std::string &line)
{
    m_kept.push_back(line + "\r\n");
    Flush();
}

bool CLineLog::Flush()
{
    if (!IsOpen())
        return m_kept.empty();
    while (!m_kept.empty()) {
        if (!WriteWhole(m_kept.front())) {
            // m_failing mutes further reports until a flush has emptied the queue.
            if (!m_failing && m_report)
                m_report(m_path);
            m_failing = true;
            return false;
        }
        m_kept.pop_front();
    }
    m_failing = false;
    return true;
}

bool CLineLog::WriteWhole(const std::string &record)
{
    struct stat before
    {
    };
    // The size is taken before writing so that a partial record can be cut back to it: 7 of 20
    // bytes after offset 100 truncates to 100.
    if (::fstat(m_descriptor, &before) != 0)
        return false;
    size_t written = 0;
    while (written < record.size()) {
        const ssize_t count = m_write(m_descriptor, record.data() + written, record.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            // A part of the line is taken off again; when even that fails it cannot be helped.
            const bool cut = written == 0 || ::ftruncate(m_descriptor, before.st_size) == 0;
            static_cast<void>(cut);
            return false;
        }
        written += static_cast<size_t>(count);
    }
    return true;
}
