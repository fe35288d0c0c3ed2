/*
 * Turns each language element of a SAX parse into one AddLanguage call on the dialog and reports
 * parser errors through the caller's flag. The flag is only ever cleared here, so success is
 * whatever value it held before the parse.
 */
#include "texts/HandlerLanguageSettings.h"

#include "texts/LanguageListTarget.h"
#include "texts/TextEncodings.h"

CHandlerLanguageSettings::CHandlerLanguageSettings(bool *parseOk, CLanguageListTarget &dialog)
    : m_parseOk(parseOk), m_dialog(dialog)
{
}

void CHandlerLanguageSettings::startElement(const std::string &localName, const CSaxAttributes &attributes)
{
    if (localName != "language" || attributes.getLength() == 0) {
        return;
    }
    // The parser hands over UTF-8; the dialog shows single-byte texts like every other text.
    std::string displayName = attributes.getValue(1);
    // Only the display name is converted; the number and the icon path keep the parser's bytes.
    Utf8ToLatin1(displayName);
    m_dialog.AddLanguage(attributes.getValue(0), displayName,
                         m_dialog.ProgramFolder() + "/" + attributes.getValue(2));
}

void CHandlerLanguageSettings::error(const std::string &)
{
    *m_parseOk = false;
}

void CHandlerLanguageSettings::fatalError(const std::string &)
{
    *m_parseOk = false;
}
