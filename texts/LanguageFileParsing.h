#pragma once

#include "platform/xml/XmlSaxParsing.h"

#include <string>

class CLanguageListTarget;
class CLanguageTable;

// The SAX parse of the two language files: the strings file into the language table, the settings
// file into the language list of a dialog.
class CLanguageFileParsing : public CXmlSaxParsing
{
public:
    // The translations of the language strings file into the table.
    void ParseLanguageStrings(const std::string &path, CLanguageTable &table);
    // The languages of the language settings file into the dialog; nothing without a dialog.
    void ParseLanguageSettings(const std::string &path, CLanguageListTarget *dialog);
};
