#pragma once

#include "platform/xml/SaxDefaultHandler.h"

class CLanguageListTarget;

// Reads the language settings file: each "language" element offers a language by position of
// its attributes: number, display name, icon file relative to the program folder.
class CHandlerLanguageSettings : public CSaxDefaultHandler
{
public:
    CHandlerLanguageSettings(bool *parseOk, CLanguageListTarget &dialog);

    void startElement(const std::string &localName, const CSaxAttributes &attributes) override;
    void error(const std::string &message) override;
    void fatalError(const std::string &message) override;

private:
    bool *m_parseOk;
    CLanguageListTarget &m_dialog;
};
