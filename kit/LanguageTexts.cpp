/*
 * Keeps one process-wide text lookup behind a mutex and answers text ids through it.
 */
#include "kit/LanguageTexts.h"

#include <mutex>

namespace {

std::mutex sourceMutex;
LanguageTexts::Source &InstalledSource()
{
    static LanguageTexts::Source source;
    return source;
}

} // namespace

void LanguageTexts::SetSource(Source source)
{
    std::lock_guard lock(sourceMutex);
    InstalledSource() = std::move(source);
}

std::string LanguageTexts::Text(int textId)
{
    // The lookup runs on a copy after unlocking, so it may itself call Text or SetSource without
    // deadlock.
    Source source;
    {
        std::lock_guard lock(sourceMutex);
        source = InstalledSource();
    }
    return source ? source(textId) : std::string();
}
