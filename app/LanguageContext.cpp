/*
 * Answers text lookups from one shared attachment, made up of a table, a way to read the language
 * and the frame's thread, all guarded by one mutex. Threads other than the frame's get texts once
 * they adopt the current attachment.
 */
#include "app/LanguageContext.h"

#include "app/LanguageTable.h"
#include "competition/TextFields.h"
#include "platform/Ini.h"

#include <mutex>
#include <thread>

namespace {

struct Attachment
{
    const CLanguageTable *table = nullptr;
    CLanguageContext::LanguageReader readLanguage;
    std::thread::id frameThread;
    unsigned generation = 0;
};

std::mutex attachmentMutex;
Attachment attachment;
// The attachment this thread has adopted; 0 means none. A thread that adopted generation 3 gets
// empty texts once Detach makes it 4, until it adopts again.
thread_local unsigned adoptedGeneration = 0;

} // namespace

void CLanguageContext::Attach(const CLanguageTable &table, LanguageReader readLanguage)
{
    const std::lock_guard lock(attachmentMutex);
    // The table is kept by address, so it must outlive the attachment or be detached first.
    attachment.table = &table;
    attachment.readLanguage = std::move(readLanguage);
    attachment.frameThread = std::this_thread::get_id();
    ++attachment.generation;
}

void CLanguageContext::Attach(const CLanguageTable &table, const CIni &settings)
{
    Attach(table, [&settings] { return LanguageSetting(settings); });
}

std::string CLanguageContext::LanguageSetting(const CIni &settings)
{
    return settings.GetString("Settings", "Language", "1");
}

void CLanguageContext::Detach()
{
    const std::lock_guard lock(attachmentMutex);
    attachment.table = nullptr;
    attachment.readLanguage = nullptr;
    attachment.frameThread = std::thread::id();
    ++attachment.generation;
}

void CLanguageContext::AdoptFrameThread()
{
    const std::lock_guard lock(attachmentMutex);
    adoptedGeneration = attachment.table ? attachment.generation : 0;
}

std::string CLanguageContext::TranslatedText(int textId)
{
    const std::lock_guard lock(attachmentMutex);
    const bool onFrameThread = std::this_thread::get_id() == attachment.frameThread ||
                               (adoptedGeneration != 0 && adoptedGeneration == attachment.generation);
    if (!attachment.table || !onFrameThread) {
        return "";
    }
    // The reader runs with the mutex held, so it must not call anything here that locks it;
    // LanguageSetting does not.
    const int language = TextToInt(attachment.readLanguage ? attachment.readLanguage() : "1");
    return attachment.table->Find(language, textId);
}
