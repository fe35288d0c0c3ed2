/*
 * Starts a program from an argument vector through QProcess, waited for or detached. With wait
 * set, RunCommandLine goes through RunProcess and keeps just the start result, so a program that
 * exits with an error still gives true.
 */
#include "platform/Process.h"

#include "platform/TextConversion.h"

#include <QProcess>
#include <QStringList>

namespace {

QStringList ArgumentsAfterProgram(const std::vector<std::string> &arguments)
{
    QStringList list;
    for (std::size_t index = 1; index < arguments.size(); ++index)
        list.append(PathToQString(arguments[index]));
    return list;
}

} // namespace

ProcessOutcome RunProcess(const std::vector<std::string> &arguments, const std::string &workingFolder)
{
    ProcessOutcome outcome;
    if (arguments.empty())
        return outcome;
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setWorkingDirectory(PathToQString(workingFolder));
    process.start(PathToQString(arguments.front()), ArgumentsAfterProgram(arguments));
    if (!process.waitForStarted(-1))
        return outcome;
    outcome.started = true;
    // Gives the child end of file on its input; a program that reads until then would otherwise
    // hold up the unlimited wait below.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    outcome.exitedNormally = process.exitStatus() == QProcess::NormalExit;
    // Qt's exit code is valid just for a normal exit, so a crash reports -1.
    outcome.exitCode = outcome.exitedNormally ? process.exitCode() : -1;
    return outcome;
}

bool RunCommandLine(const std::vector<std::string> &arguments, const std::string &workingFolder, bool wait)
{
    if (wait)
        return RunProcess(arguments, workingFolder).started;
    if (arguments.empty())
        return false;
    return QProcess::startDetached(PathToQString(arguments.front()), ArgumentsAfterProgram(arguments),
                                   PathToQString(workingFolder));
}
