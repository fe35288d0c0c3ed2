/*
 * Fills the language table during a SAX parse, one Insert for each caption element, and clears the
 * caller's flag on a parser error.
 */
#include "texts/HandlerLanguageStrings.h"

#include "texts/LanguageTable.h"
#include "texts/TextEncodings.h"
#include "texts/TextFields.h"

CHandlerLanguageStrings::CHandlerLanguageStrings(bool *parseOk, CLanguageTable &table)
    : m_parseOk(parseOk), m_table(table)
{
}

void CHandlerLanguageStrings::startElement(const std::string &localName, const CSaxAttributes &attributes)
{
    if (attributes.getLength() == 0) {
        return;
    }
    if (localName == "string") {
        // Remembered between calls because SAX reports the captions as separate, later elements; a
        // caption before the first string element goes in under id 0.
        m_textId = TextToInt(attributes.getValue(0));
    } else if (localName == "caption") {
        std::string text = attributes.getValue(1);
        Utf8ToLatin1(text);
        m_table.Insert(TextToInt(attributes.getValue(0)), m_textId, text);
    }
}

void CHandlerLanguageStrings::error(const std::string &)
{
    *m_parseOk = false;
}

void CHandlerLanguageStrings::fatalError(const std::string &)
{
    *m_parseOk = false;
}
