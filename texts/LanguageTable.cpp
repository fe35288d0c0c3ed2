/*
 * Stores texts in nested maps, language first and text id second; lookups use find, so asking
 * never creates an entry.
 */
#include "texts/LanguageTable.h"

void CLanguageTable::Insert(int language, int textId, const std::string &text)
{
    // The language's inner map appears with its first text, from which point HasLanguage is true.
    m_languages[language].emplace(textId, text);
}

std::string CLanguageTable::Find(int language, int textId) const
{
    const auto languageTexts = m_languages.find(language);
    if (languageTexts == m_languages.end()) {
        return "";
    }
    const auto text = languageTexts->second.find(textId);
    return text == languageTexts->second.end() ? "" : text->second;
}

bool CLanguageTable::HasLanguage(int language) const
{
    return m_languages.count(language) != 0;
}
