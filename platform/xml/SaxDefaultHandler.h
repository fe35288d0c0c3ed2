#pragma once

#include "platform/xml/SaxAttributes.h"

#include <string>

// Content and error handler of a SAX parse whose every event is ignored; handlers derive from it
// and override the events they read. Names are the elements' local names (any prefix removed),
// texts UTF-8.
class CSaxDefaultHandler
{
public:
    virtual ~CSaxDefaultHandler() = default;

    virtual void startElement(const std::string &localName, const CSaxAttributes &attributes);
    virtual void endElement(const std::string &localName);
    // Character data; one element's text may come in several pieces.
    virtual void characters(const std::string &text);

    virtual void error(const std::string &message);
    // The parse ends after a fatal error; what was reported before it stays reported.
    virtual void fatalError(const std::string &message);
};
