/*
 * Looks a text up in the attached translation before the built-in table, and cuts command texts at
 * their # marks.
 */
#include "texts/LanguageString.h"

#include "texts/BuiltinStrings.h"
#include "texts/LanguageContext.h"

namespace {

const size_t kTooltipMaxChars = 79;

} // namespace

std::string LoadLanguageString(int textId)
{
    std::string text = CLanguageContext::TranslatedText(textId);
    return text.empty() ? BuiltinString(textId) : text;
}

std::string CommandStatusText(const std::string &commandText)
{
    // Without a mark find gives npos, and substr then returns the whole text.
    return commandText.substr(0, commandText.find('#'));
}

std::string CommandTooltipText(const std::string &commandText)
{
    const size_t firstHash = commandText.find('#');
    if (firstHash == std::string::npos) {
        return "";
    }
    const size_t secondHash = commandText.find('#', firstHash + 1);
    // In "Open#Open a file#x" the marks are at 4 and 16, so the length is 11.
    const size_t length = secondHash == std::string::npos ? std::string::npos : secondHash - firstHash - 1;
    return commandText.substr(firstHash + 1, length).substr(0, kTooltipMaxChars);
}
