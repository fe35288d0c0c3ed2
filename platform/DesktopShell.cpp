/*
 * Opens files and addresses through the desktop's handlers and prints by running a command without
 * a shell. The constructor splits the command into words once, and each print copies them and
 * appends the path.
 */
#include "platform/DesktopShell.h"

#include "platform/Process.h"
#include "platform/TextConversion.h"

#include <QDesktopServices>
#include <QUrl>

#include <sstream>

namespace {

bool IsAddress(const std::string &text)
{
    for (const char *scheme : {"http:", "https:", "mailto:"}) {
        if (text.rfind(scheme, 0) == 0)
            return true;
    }
    return false;
}

} // namespace

DesktopShell::DesktopShell(const std::string &printCommand)
{
    // Splitting is on blanks alone and quotes have no meaning: "lp -d office" gives three
    // arguments. A blank command falls back to "lp", so the vector always has a program name.
    std::istringstream words(printCommand);
    for (std::string word; words >> word;)
        m_printCommand.push_back(word);
    if (m_printCommand.empty())
        m_printCommand.push_back("lp");
}

bool DesktopShell::Open(const std::string &pathOrAddress)
{
    const QUrl url = IsAddress(pathOrAddress) ? QUrl(QString::fromStdString(pathOrAddress))
                                              : QUrl::fromLocalFile(PathToQString(pathOrAddress));
    return QDesktopServices::openUrl(url);
}

bool DesktopShell::Print(const std::string &path)
{
    return RunCommandLine(PrintArguments(path), {}, false);
}

std::vector<std::string> DesktopShell::PrintArguments(const std::string &path) const
{
    std::vector<std::string> arguments = m_printCommand;
    arguments.push_back(path);
    return arguments;
}
