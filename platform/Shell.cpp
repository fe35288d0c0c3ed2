/*
 * Sends open and print requests to the installed shell, or to a desktop shell while none is
 * installed.
 */
#include "platform/Shell.h"

#include "platform/DesktopShell.h"

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<Shell *> installedShell{nullptr};

// The print command of the user's environment, else "lp".
std::string ConfiguredPrintCommand()
{
    const char *command = std::getenv("KELVORA_PRINT_COMMAND");
    return command && *command ? command : "lp";
}

} // namespace

Shell &Shell::Current()
{
    // Built on the first call, so later changes to the print command's variable have no effect.
    static DesktopShell desktopShell(ConfiguredPrintCommand());
    Shell *shell = installedShell.load();
    return shell ? *shell : desktopShell;
}

Shell *Shell::Install(Shell *shell)
{
    // Returns the shell replaced, for the caller to put back; null brings back the desktop shell.
    return installedShell.exchange(shell);
}

bool ShellOpen(const std::string &pathOrAddress)
{
    return Shell::Current().Open(pathOrAddress);
}

bool ShellPrint(const std::string &path)
{
    return Shell::Current().Print(path);
}
