#pragma once

#include "platform/Prompts.h"

#include <deque>
#include <mutex>
#include <vector>

// Prompts for tests: installs itself for its lifetime, answers from queues filled by the test and
// records everything that would have been shown. An unscripted message box gets its cancelling
// (or negative) answer, an unscripted file dialog is cancelled.
class ScriptedPrompts : public Prompts
{
public:
    struct ShownMessage
    {
        std::string text;
        std::string caption;
        unsigned type;
    };
    struct Tone
    {
        unsigned frequency;
        unsigned durationMilliseconds;
    };

    ScriptedPrompts();
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts &) = delete;
    ScriptedPrompts &operator=(const ScriptedPrompts &) = delete;

    void QueueAnswer(int answer);
    void QueueFile(std::optional<std::string> path);

    std::vector<ShownMessage> Messages() const;
    std::vector<FileDialogRequest> FileDialogs() const;
    std::vector<unsigned> MessageBeeps() const;
    std::vector<Tone> Tones() const;
    int WaitCursorDepth() const;
    int WaitCursorCount() const;

    int MessageBox(const std::string &text, const std::string &caption, unsigned type, QWidget *owner) override;
    std::optional<std::string> FileDialog(const FileDialogRequest &request) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void MessageBeep(unsigned type) override;
    void Beep(unsigned frequency, unsigned durationMilliseconds) override;

private:
    Prompts *m_previous;
    mutable std::mutex m_mutex;
    std::deque<int> m_answers;
    std::deque<std::optional<std::string>> m_files;
    std::vector<ShownMessage> m_messages;
    std::vector<FileDialogRequest> m_fileDialogs;
    std::vector<unsigned> m_messageBeeps;
    std::vector<Tone> m_tones;
    int m_waitCursorDepth = 0;
    int m_waitCursorCount = 0;
};
