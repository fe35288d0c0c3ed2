/*
 * Appends one line per call to the log file, opening and closing it around the write. OpenLog
 * closes any file still open before it takes the new path.
 */
#include "components/lomexvqt/VqtLog.h"

#include "components/lomexvqt/VqtErrorRecord.h"

VqtLog::~VqtLog()
{
    if (m_file)
        std::fclose(m_file);
}

void VqtLog::WriteLog(const std::string &path, const std::string &text)
{
    if (path.empty() || !OpenLog(path))
        return;
    std::fwrite(text.data(), 1, text.size(), m_file);
    std::fwrite("\r\n", 1, 2, m_file);
    CloseLog();
}

bool VqtLog::OpenLog(const std::string &path)
{
    CloseLog();
    m_path = path;
    m_file = std::fopen(path.c_str(), "ab");
    if (!m_file)
        m_errors.Raise(OpenFailed, "Can not open file: " + path);
    return m_file != nullptr;
}

bool VqtLog::CloseLog()
{
    if (!m_file)
        return true;
    const bool closed = std::fclose(m_file) == 0;
    // Cleared even when closing failed, because the stream may not be used after fclose and the
    // destructor would close it again.
    m_file = nullptr;
    if (!closed)
        m_errors.Raise(CloseFailed, "Cannot not close file: " + m_path);
    return closed;
}
