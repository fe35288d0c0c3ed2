/*
 * Forwards the free prompt functions to the implementation installed at the moment of the call.
 * The pointer is atomic, so threads may read and swap it, but the installed object must outlive
 * calls already using it.
 */
#include "platform/Prompts.h"

#include "platform/QtPrompts.h"

#include <atomic>

namespace {

std::atomic<Prompts *> installedPrompts{nullptr};

} // namespace

Prompts &Prompts::Current()
{
    static QtPrompts qtPrompts;
    Prompts *prompts = installedPrompts.load();
    return prompts ? *prompts : qtPrompts;
}

Prompts *Prompts::Install(Prompts *prompts)
{
    // Swaps in one step, so the caller can hand the returned pointer back later to restore the
    // earlier prompts.
    return installedPrompts.exchange(prompts);
}

int ShowMessageBox(const std::string &text, unsigned type, const std::string &caption, QWidget *owner)
{
    return Prompts::Current().MessageBox(text, caption, type, owner);
}

std::optional<std::string> ShowFileDialog(const FileDialogRequest &request)
{
    return Prompts::Current().FileDialog(request);
}

void MessageBeep(unsigned type)
{
    Prompts::Current().MessageBeep(type);
}

void Beep(unsigned frequency, unsigned durationMilliseconds)
{
    Prompts::Current().Beep(frequency, durationMilliseconds);
}
