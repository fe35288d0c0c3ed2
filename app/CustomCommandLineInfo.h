#pragma once

#include <string>
#include <vector>

// Reads the program's command line: the last non-empty argument is the file to open.
class CCustomCommandLineInfo
{
public:
    virtual ~CCustomCommandLineInfo() = default;

    // One argument, a flag already stripped of its leading "-".
    virtual void ParseParam(const std::string &parameter, bool flag, bool last);

    // Feeds every argument after the program name to ParseParam.
    void ParseCommandLine(const std::vector<std::string> &arguments);

    std::string FileToOpen() const { return m_fileToOpen; }

private:
    std::string m_fileToOpen;
};
