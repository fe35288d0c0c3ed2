#pragma once

#include <functional>
#include <string>

// Where the kit's windows get the text of a language text id (cp1252). The program installs its
// lookup at start-up; until then every text is empty.
class LanguageTexts
{
public:
    using Source = std::function<std::string(int textId)>;

    static void SetSource(Source source);
    static std::string Text(int textId);
};
