/*
 * Holds one process-wide attachment, made of a table, a language reader and the attaching thread,
 * and answers text lookups from it. Attach, TranslatedText and Detach share one mutex. A second
 * mutex guards the session languages, kept by settings file path, which take precedence over the
 * file's own value.
 */
#include "texts/LanguageContext.h"

#include "platform/Ini.h"
#include "texts/LanguageTable.h"
#include "texts/TextFields.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace {

struct Attachment
{
    const CLanguageTable *table = nullptr;
    CLanguageContext::LanguageReader readLanguage;
    std::thread::id frameThread;
};

std::mutex attachmentMutex;
Attachment attachment;

// Settings file path → the language of the session.
std::mutex sessionMutex;
std::map<std::string, std::string> sessionLanguages;
std::atomic<std::uint64_t> sessionLanguageChanges{0};

} // namespace

void CLanguageContext::Attach(const CLanguageTable &table, LanguageReader readLanguage)
{
    const std::lock_guard lock(attachmentMutex);
    attachment.table = &table;
    attachment.readLanguage = std::move(readLanguage);
    attachment.frameThread = std::this_thread::get_id();
}

void CLanguageContext::Attach(const CLanguageTable &table, const CIni &settings)
{
    struct ReadLanguage
    {
        std::uint64_t generation = 0;
        std::uint64_t sessionChanges = 0;
        std::string language;
    };
    // The cache sits behind a shared_ptr so that the lambda, whose call operator is const, can
    // update it, and copies of the std::function share it. The settings are captured by reference
    // and must outlive the attachment.
    Attach(table, [&settings, read = std::make_shared<ReadLanguage>()] {
        // Both counters are taken before the setting is read: a change that lands in between
        // leaves the older count stored, so the next lookup reads again.
        const std::uint64_t generation = settings.ChangeGeneration();
        const std::uint64_t sessionChanges = sessionLanguageChanges;
        // Generation 0 never counts as cached, so the setting is then read on each call.
        if (generation == 0 || generation != read->generation || sessionChanges != read->sessionChanges) {
            read->language = LanguageSetting(settings);
            read->generation = generation;
            read->sessionChanges = sessionChanges;
        }
        return read->language;
    });
}

std::string CLanguageContext::LanguageSetting(const CIni &settings)
{
    {
        const std::lock_guard lock(sessionMutex);
        if (const auto session = sessionLanguages.find(settings.GetPathName());
            session != sessionLanguages.end())
            return session->second;
    }
    return settings.GetString("Settings", "Language", "1");
}

void CLanguageContext::SetSessionLanguage(const CIni &settings, const std::string &language)
{
    const std::lock_guard lock(sessionMutex);
    if (language.empty())
        sessionLanguages.erase(settings.GetPathName());
    else
        sessionLanguages[settings.GetPathName()] = language;
    // Raised after the map has changed and still under the lock, so whoever sees the new count
    // also finds the new language.
    ++sessionLanguageChanges;
}

void CLanguageContext::Detach()
{
    const std::lock_guard lock(attachmentMutex);
    attachment.table = nullptr;
    attachment.readLanguage = nullptr;
    attachment.frameThread = std::thread::id();
}

std::string CLanguageContext::TranslatedText(int textId)
{
    const std::lock_guard lock(attachmentMutex);
    if (!attachment.table || std::this_thread::get_id() != attachment.frameThread) {
        return "";
    }
    // The reader runs with attachmentMutex held, so it must not call Attach, Detach or
    // TranslatedText: std::mutex is not recursive.
    const int language = TextToInt(attachment.readLanguage ? attachment.readLanguage() : "1");
    return attachment.table->Find(language, textId);
}
