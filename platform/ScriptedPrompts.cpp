/*
 * Stands in for the installed prompts until destroyed, then puts the earlier ones back, so nested
 * instances have to end in reverse order. Each prompt call is recorded first and then answered
 * from the front of its queue. One mutex guards queues and records alike, and the reading methods
 * return copies, so a test can look at them while other threads go on prompting.
 */
#include "platform/ScriptedPrompts.h"

#include "platform/QtPrompts.h"

ScriptedPrompts::ScriptedPrompts() : m_previous(Prompts::Install(this)) {}

ScriptedPrompts::~ScriptedPrompts()
{
    Prompts::Install(m_previous);
}

void ScriptedPrompts::QueueAnswer(int answer)
{
    std::lock_guard lock(m_mutex);
    m_answers.push_back(answer);
}

// An empty optional scripts a cancelled dialog at its place in the queue.
void ScriptedPrompts::QueueFile(std::optional<std::string> path)
{
    std::lock_guard lock(m_mutex);
    m_files.push_back(std::move(path));
}

std::vector<ScriptedPrompts::ShownMessage> ScriptedPrompts::Messages() const
{
    std::lock_guard lock(m_mutex);
    return m_messages;
}

std::vector<FileDialogRequest> ScriptedPrompts::FileDialogs() const
{
    std::lock_guard lock(m_mutex);
    return m_fileDialogs;
}

std::vector<unsigned> ScriptedPrompts::MessageBeeps() const
{
    std::lock_guard lock(m_mutex);
    return m_messageBeeps;
}

std::vector<ScriptedPrompts::Tone> ScriptedPrompts::Tones() const
{
    std::lock_guard lock(m_mutex);
    return m_tones;
}

int ScriptedPrompts::WaitCursorDepth() const
{
    std::lock_guard lock(m_mutex);
    return m_waitCursorDepth;
}

int ScriptedPrompts::WaitCursorCount() const
{
    std::lock_guard lock(m_mutex);
    return m_waitCursorCount;
}

int ScriptedPrompts::MessageBox(const std::string &text, const std::string &caption, unsigned type, QWidget *)
{
    std::lock_guard lock(m_mutex);
    m_messages.push_back({text, caption, type});
    // With one answer 6 queued, the first box returns 6 and the second its cancelling answer; both
    // are recorded.
    if (m_answers.empty())
        return QtPrompts::CancellingAnswer(type);
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

std::optional<std::string> ScriptedPrompts::FileDialog(const FileDialogRequest &request)
{
    std::lock_guard lock(m_mutex);
    m_fileDialogs.push_back(request);
    if (m_files.empty())
        return std::nullopt;
    // The path is moved out before pop_front destroys its element.
    std::optional<std::string> path = std::move(m_files.front());
    m_files.pop_front();
    return path;
}

void ScriptedPrompts::BeginWaitCursor()
{
    std::lock_guard lock(m_mutex);
    // Depth falls again with each end, the count does not: two begins and one end leave depth 1
    // and count 2.
    ++m_waitCursorDepth;
    ++m_waitCursorCount;
}

void ScriptedPrompts::EndWaitCursor()
{
    std::lock_guard lock(m_mutex);
    --m_waitCursorDepth;
}

void ScriptedPrompts::MessageBeep(unsigned type)
{
    std::lock_guard lock(m_mutex);
    m_messageBeeps.push_back(type);
}

void ScriptedPrompts::Beep(unsigned frequency, unsigned durationMilliseconds)
{
    std::lock_guard lock(m_mutex);
    m_tones.push_back({frequency, durationMilliseconds});
}
