#pragma once

#include <string>

class CSaxDefaultHandler;

// SAX parse driver over expat. Its success flag is true from construction until a parse meets an
// error (a malformed or unreadable file); nothing sets it back. A parse never throws: after an
// error it ends at that point, and what the handler received before stays received.
class CXmlSaxParsing
{
public:
    virtual ~CXmlSaxParsing() = default;

    // Parses the file with the handler as content and error handler.
    void ParseFile(const std::string &path, CSaxDefaultHandler &handler);

    bool IsOk() const;

protected:
    // The flag the handlers of the file types clear on their own errors.
    bool *SuccessFlag() { return &m_ok; }

private:
    bool m_ok = true;
};
