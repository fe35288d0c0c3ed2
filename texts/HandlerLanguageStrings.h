#pragma once

#include "platform/xml/SaxDefaultHandler.h"

class CLanguageTable;

// Reads the language strings file: a "string" element names the text id (its first attribute)
// of the "caption" elements after it, each giving a language number and the text in that
// language (first and second attribute, whatever their names).
class CHandlerLanguageStrings : public CSaxDefaultHandler
{
public:
    CHandlerLanguageStrings(bool *parseOk, CLanguageTable &table);

    void startElement(const std::string &localName, const CSaxAttributes &attributes) override;
    void error(const std::string &message) override;
    void fatalError(const std::string &message) override;

private:
    bool *m_parseOk;
    CLanguageTable &m_table;
    int m_textId = 0;
};
