#pragma once

#include <functional>
#include <memory>
#include <string>

// The progress a long operation shows: a status text, a range, a position moved by steps, and
// whether the user cancelled. The user interface registers how a progress window is opened; without
// one (no window system, or a program that shows none) nothing is shown.
class CProgress
{
public:
    // captionTextId: the window's caption; overMainWindow: owned by the main window, else by none.
    // The window has no Cancel button.
    using Opener = std::function<std::unique_ptr<CProgress>(int captionTextId, bool overMainWindow)>;

    virtual ~CProgress() = default;

    static void SetOpener(Opener opener);
    // Null when no opener is registered.
    static std::unique_ptr<CProgress> Open(int captionTextId, bool overMainWindow);

    virtual void SetStatus(const std::string &text) = 0;
    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetStep(int step) = 0;
    virtual void SetPos(int position) = 0;
    virtual void StepIt() = 0;
    // True once after each Cancel.
    virtual bool CheckCancelButton() = 0;
};
