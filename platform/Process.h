#pragma once

#include <string>
#include <vector>

// How a started process ended.
struct ProcessOutcome
{
    bool started = false;
    bool exitedNormally = false; // ended by itself, not by a signal
    int exitCode = -1;
};

// Runs arguments[0] with the rest of the arguments (no shell, no command line is composed) in the
// working folder (empty: the current one) and waits without a time limit until it ends. Its output
// goes to the program's own; its input is empty.
ProcessOutcome RunProcess(const std::vector<std::string> &arguments, const std::string &workingFolder);

// Starts the program like RunProcess; waits for it to end only when wait is set. True when the
// process was started.
bool RunCommandLine(const std::vector<std::string> &arguments, const std::string &workingFolder, bool wait);
