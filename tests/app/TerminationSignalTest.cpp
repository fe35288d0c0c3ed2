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

// The program in a folder of its own, started on the station workspace (unsaved once read).
class TerminationSignalTest : public ::testing::Test
{
protected:
    void Start()
    {
        fs::copy(KELVORA_PROGRAM_DIR, program, fs::copy_options::recursive);
        fs::remove_all(logs);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        started.setProcessEnvironment(environment);
        started.setWorkingDirectory(QString::fromStdString(program.string()));
        started.start(QString::fromStdString((program / "KelvoraLite").string()),
                      {QString(KELVORA_TEST_DATA) + "/workspace/station.csv"});
        ASSERT_TRUE(started.waitForStarted(10000));
    }

    // Waits until the program has made its logs: its main window exists, its start-up may still run.
    bool WaitForLogs()
    {
        QElapsedTimer timer;
        timer.start();
        while (!HasFileStartingWith(logs, "T38") && timer.elapsed() < 120000 &&
               started.state() == QProcess::Running)
            QThread::msleep(20);
        return HasFileStartingWith(logs, "T38");
    }

    void ExpectEndedWithTheAutomaticSave()
    {
        ::kill(static_cast<pid_t>(started.processId()), SIGTERM);
        EXPECT_TRUE(started.waitForFinished(30000)) << "SIGTERM did not end the program";
        if (started.state() != QProcess::NotRunning) {
            started.kill();
            started.waitForFinished(5000);
        }
        EXPECT_EQ(started.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(started.exitCode(), 0);
        EXPECT_TRUE(HasFileStartingWith(logs, "temp_")) << "no automatic save copy";
    }

    QTemporaryDir folder;
    const fs::path program = folder.path().toStdString();
    const fs::path logs = program / "logfiles";
    QProcess started;
};

TEST_F(TerminationSignalTest, SigtermEndsTheProgramWithTheAutomaticSaveOfAnUnsavedWorkspace)
{
    Start();
    ASSERT_TRUE(WaitUntilIdle(started, logs, 120000)) << "the program did not come up";
    ExpectEndedWithTheAutomaticSave();
}

// The start-up's register steps and message boxes (a serial port that cannot be opened) run loops of
// their own; a signal among them still ends the program, once the start-up is through.
TEST_F(TerminationSignalTest, SigtermDuringTheStartUpEndsTheProgram)
{
    Start();
    ASSERT_TRUE(WaitForLogs()) << "the program did not make its logs";
    ExpectEndedWithTheAutomaticSave();
}

} // namespace
