#pragma once

#include "platform/Prompts.h"

// The prompts as Qt widgets. Off the user-interface thread no widget is touched: a box with only
// an OK button is shown later on that thread, any other box is written to the error stream and
// answered with its cancelling button.
class QtPrompts : public Prompts
{
public:
    int MessageBox(const std::string &text, const std::string &caption, unsigned type, QWidget *owner) override;
    std::optional<std::string> FileDialog(const FileDialogRequest &request) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void MessageBeep(unsigned type) override;
    void Beep(unsigned frequency, unsigned durationMilliseconds) override;

    // The answer of a box that is not asked: its cancelling or negative button.
    static int CancellingAnswer(unsigned type);
};
