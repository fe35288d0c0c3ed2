#pragma once

#include <string>

// The desktop's open and print actions. The program uses the installed shell, so that tests can
// see what would have been opened or printed.
class Shell
{
public:
    virtual ~Shell() = default;

    // Opens a file with the desktop's handler for its type, or a web address ("http:", "https:",
    // "mailto:") in the desktop's browser. False when nothing could be started.
    virtual bool Open(const std::string &pathOrAddress) = 0;
    // Prints a file through the print command; false when it could not be started.
    virtual bool Print(const std::string &path) = 0;

    // The installed shell; the desktop's when none is installed.
    static Shell &Current();
    // Installs the shell (not owned) and returns the previous one; null restores the desktop's.
    static Shell *Install(Shell *shell);
};

bool ShellOpen(const std::string &pathOrAddress);
bool ShellPrint(const std::string &path);
