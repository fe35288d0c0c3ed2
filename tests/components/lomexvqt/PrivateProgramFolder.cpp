/*
 * Runs a single gtest case in a child process started from a second copy of the test program, and
 * writes the INI files such a case needs. RunTest is called by the parent test and judges the
 * child by its exit and its output. Register writes to whatever ProgramFolder::Path() returns in
 * the calling process, so it belongs in the child.
 */
#include "tests/components/lomexvqt/PrivateProgramFolder.h"

#include "platform/ProgramFolder.h"

#include <QProcess>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

namespace {

constexpr int ChildTimeoutMilliseconds = 120000;

} // namespace

bool PrivateProgramFolder::RunTest(const std::string &testName, std::string &output)
{
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe");
    // The folder lies beside the executable, so both are normally on one file system and the hard
    // link works; copying is the fallback. It is removed when RunTest returns.
    QTemporaryDir folder(QString::fromStdString((executable.parent_path() / "private-XXXXXX").string()));
    if (!folder.isValid())
        return false;
    const std::filesystem::path copy = std::filesystem::path(folder.path().toStdString()) / executable.filename();
    std::error_code error;
    // A symbolic link would not do, because /proc/self/exe resolves it back to the original
    // folder.
    std::filesystem::create_hard_link(executable, copy, error);
    if (error)
        std::filesystem::copy_file(executable, copy, error);
    if (error)
        return false;
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QString::fromStdString(copy.string()),
                {QString::fromStdString("--gtest_filter=" + testName), "--gtest_also_run_disabled_tests"});
    const bool finished = child.waitForFinished(ChildTimeoutMilliseconds);
    output = child.readAll().toStdString();
    // gtest also exits with 0 when the filter matches no test, so the output must report one
    // passed test as well.
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
           output.find("[  PASSED  ] 1 test") != std::string::npos;
}

void PrivateProgramFolder::Register(const std::string &classId, const std::string &library, int portNumber,
                                    const std::string &device)
{
    const std::filesystem::path folder = ProgramFolder::Path();
    std::ofstream(folder / "controls.ini") << "[Controls]\r\n" << classId << "=" << library << "\r\n";
    std::ofstream(folder / "KELVORALITE.INI") << "[SerialPorts]\r\n" << portNumber << "=" << device << "\r\n";
}
