#pragma once

#include "platform/Shell.h"

#include <vector>

// The desktop's handlers for opening; printing runs the print command (its words as the argument
// vector, the file's path appended as one more argument, no shell).
class DesktopShell : public Shell
{
public:
    explicit DesktopShell(const std::string &printCommand = "lp");

    bool Open(const std::string &pathOrAddress) override;
    bool Print(const std::string &path) override;

    // The argument vector that prints the path.
    std::vector<std::string> PrintArguments(const std::string &path) const;

private:
    std::vector<std::string> m_printCommand;
};
