#pragma once

#include <string>

class CSaxDefaultHandler;
class CLanguageTable;
class CLanguageListTarget;
class CWorkspaceHost;

// SAX parse driver over expat. Its success flag is true from construction until a parse meets an
// error (a malformed or unreadable file); nothing sets it back. A parse never throws: after an
// error it ends at that point, and what the handler received before stays received.
class CXmlSaxParsing
{
public:
    virtual ~CXmlSaxParsing() = default;

    // The translations of the language strings file into the table.
    void ParseLanguageStrings(const std::string &path, CLanguageTable &table);
    // The languages of the language settings file into the dialog; nothing without a dialog.
    void ParseLanguageSettings(const std::string &path, CLanguageListTarget *dialog);
    // An IOF XML result list as the workspace: a count pass, then a load pass.
    void LoadWorkspaceXml(const std::string &path, CWorkspaceHost &host);
    // Parses the file with the handler as content and error handler.
    void ParseFile(const std::string &path, CSaxDefaultHandler &handler);

    bool IsOk() const;

private:
    bool m_ok = true;
};
