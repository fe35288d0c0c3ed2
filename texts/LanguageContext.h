#pragma once

#include <functional>
#include <string>

class CIni;
class CLanguageTable;

// Where LoadLanguageString finds the main frame's language table and the [Settings] Language value,
// without knowing the frame. The frame attaches at start-up on the user-interface thread; only that
// thread sees the table, every other thread gets the built-in texts.
class CLanguageContext
{
public:
    using LanguageReader = std::function<std::string()>;

    // table and readLanguage must stay valid until Detach; readLanguage must be safe on any thread.
    static void Attach(const CLanguageTable &table, LanguageReader readLanguage);
    // Each lookup sees [Settings] Language as the settings file holds it: read again whenever the
    // file's change generation moves, so a lookup is a memory read while nothing changes.
    static void Attach(const CLanguageTable &table, const CIni &settings);
    static void Detach();

    // [Settings] Language as it stands in the file, "1" when absent; the session's language of the
    // file when one is set.
    static std::string LanguageSetting(const CIni &settings);
    // The language in force while the program runs when it could not be written into the file; ""
    // drops it.
    static void SetSessionLanguage(const CIni &settings, const std::string &language);

    // The text of the current language on a frame thread; "" elsewhere or when the table has none.
    static std::string TranslatedText(int textId);
};
