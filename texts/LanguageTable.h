#pragma once

#include <map>
#include <string>

// Translated texts by language number and text id, as read from the language strings file.
class CLanguageTable
{
public:
    // Keeps the first text met for a language and id: a later one (an empty one too) is dropped.
    void Insert(int language, int textId, const std::string &text);
    // The text, or "" when the language or the id has none.
    std::string Find(int language, int textId) const;
    bool HasLanguage(int language) const;

private:
    std::map<int, std::map<int, std::string>> m_languages;
};
