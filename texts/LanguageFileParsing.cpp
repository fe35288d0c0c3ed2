/*
 * Runs each language file through ParseFile with a handler that lives for that one call and
 * reports errors through the pointer from SuccessFlag.
 */
#include "texts/LanguageFileParsing.h"

#include "texts/HandlerLanguageSettings.h"
#include "texts/HandlerLanguageStrings.h"

void CLanguageFileParsing::ParseLanguageStrings(const std::string &path, CLanguageTable &table)
{
    CHandlerLanguageStrings handler(SuccessFlag(), table);
    ParseFile(path, handler);
}

void CLanguageFileParsing::ParseLanguageSettings(const std::string &path, CLanguageListTarget *dialog)
{
    if (dialog == nullptr) {
        return;
    }
    CHandlerLanguageSettings handler(SuccessFlag(), *dialog);
    ParseFile(path, handler);
}
