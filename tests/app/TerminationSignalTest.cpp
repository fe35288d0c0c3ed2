#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The CPU ticks the process has used so far, from /proc.
long CpuTicks(qint64 pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long user = 0, system = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14)
            user = std::stol(field);
        if (index == 15) {
            system = std::stol(field);
            break;
        }
    }
    return user + system;
}

bool HasFileStartingWith(const fs::path &folder, const std::string &prefix)
{
    std::error_code error;
    for (const auto &entry : fs::directory_iterator(folder, error))
        if (entry.path().filename().string().rfind(prefix, 0) == 0)
            return true;
    return false;
}

// Waits until the started program has opened its logs and then stayed idle for a second: it is
// then in its event loop.
bool WaitUntilIdle(QProcess &program, const fs::path &logs, int timeoutMilliseconds)
{
    QElapsedTimer timer;
    timer.start();
    long ticks = -1;
    int idleChecks = 0;
    while (timer.elapsed() < timeoutMilliseconds && program.state() == QProcess::Running) {
        QThread::msleep(250);
        if (!HasFileStartingWith(logs, "T38"))
            continue;
        const long now = CpuTicks(program.processId());
        idleChecks = now == ticks ? idleChecks + 1 : 0;
        ticks = now;
        if (idleChecks >= 4)
            return true;
    }
    return false;
}

TEST(TerminationSignalTest, SigtermEndsTheProgramWithTheAutomaticSaveOfAnUnsavedWorkspace)
{
    QTemporaryDir folder;
    const fs::path program = folder.path().toStdString();
    fs::copy(KELVORA_PROGRAM_DIR, program, fs::copy_options::recursive);
    fs::remove_all(program / "logfiles");
    QProcess started;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    started.setProcessEnvironment(environment);
    started.setWorkingDirectory(QString::fromStdString(program.string()));
    started.start(QString::fromStdString((program / "KelvoraLite").string()),
                  {QString(KELVORA_TEST_DATA) + "/workspace/station.csv"});
    ASSERT_TRUE(started.waitForStarted(10000));
    ASSERT_TRUE(WaitUntilIdle(started, program / "logfiles", 120000)) << "the program did not come up";

    ::kill(static_cast<pid_t>(started.processId()), SIGTERM);
    EXPECT_TRUE(started.waitForFinished(30000)) << "SIGTERM did not end the program";
    if (started.state() != QProcess::NotRunning) {
        started.kill();
        started.waitForFinished(5000);
    }
    EXPECT_EQ(started.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(started.exitCode(), 0);
    EXPECT_TRUE(HasFileStartingWith(program / "logfiles", "temp_")) << "no automatic save copy";
}

} // namespace
