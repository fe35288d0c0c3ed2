#pragma once

#include "platform/xml/XmlSaxParsing.h"

#include <string>

class CWorkspaceHost;

// The SAX parse of an IOF XML result list read back as the workspace.
class CIofXmlParsing : public CXmlSaxParsing
{
public:
    // A count pass, then a load pass.
    void LoadWorkspaceXml(const std::string &path, CWorkspaceHost &host);
};
