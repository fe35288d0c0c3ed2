/*
 * Exercises the file, process, UUID and shell helpers against the running system: real files, real
 * child processes and the program's own entry under /proc. Tests that touch the disk share a
 * fixture whose temporary folder exists for one test, so leftovers of one can't sway another.
 * Where a started program has to show what it received, it writes files into that folder and the
 * test reads them back. The recording shell needs no such files: its test reads the requested
 * paths from the object itself.
 */
#include "platform/DesktopShell.h"
#include "platform/FileReplacement.h"
#include "platform/FileSystem.h"
#include "platform/FileVersion.h"
#include "platform/Process.h"
#include "platform/RecordingShell.h"
#include "platform/Sleep.h"
#include "platform/Uuid.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUuid>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SystemServicesTest : public testing::Test
{
protected:
    fs::path Folder() const { return m_folder.path().toStdString(); }

    // The stream is a temporary that is destroyed at the end of the statement, so the text is
    // flushed and the file closed before the next line of a test looks at it. An existing file is
    // truncated.
    void WriteFile(const fs::path &path, const std::string &text) const { std::ofstream(path) << text; }

    // Gives an empty string when the file can't be opened, so a missing file shows as a text
    // mismatch in the comparison instead of an error here.
    static std::string ReadFile(const fs::path &path)
    {
        std::ifstream file(path);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Removes the folder with its contents when destroyed. GoogleTest builds a new fixture object
    // for each test, so each one starts with an empty folder.
    QTemporaryDir m_folder;
};

TEST_F(SystemServicesTest, FileExistsFindsFilesFoldersAndWildcardMatches)
{
    WriteFile(Folder() / "kelvora.fbk", "x");
    fs::create_directory(Folder() / "logfiles");
    struct Case
    {
        const char *name;
        std::string path;
        bool exists;
    };
    // The folder holds just kelvora.fbk and logfiles. "kelvora.fb?" matches because the question
    // mark stands for the k, while "kelvora.fbk?" fails because no character is left for it.
    const std::vector<Case> cases = {
        {"file", (Folder() / "kelvora.fbk").string(), true},
        {"folder", (Folder() / "logfiles").string(), true},
        {"missing", (Folder() / "kelvora.fdb").string(), false},
        {"star matches", (Folder() / "*.fbk").string(), true},
        {"question mark matches one character", (Folder() / "kelvora.fb?").string(), true},
        {"star matches nothing", (Folder() / "*.dat").string(), false},
        {"question mark needs a character", (Folder() / "kelvora.fbk?").string(), false},
        {"empty path", "", false},
    };
    for (const Case &row : cases)
        EXPECT_EQ(FileExists(row.path), row.exists) << row.name;
}

TEST_F(SystemServicesTest, MakeFolderPathCreatesEveryLevelAndIgnoresExisting)
{
    const fs::path nested = Folder() / "a" / "b" / "logfiles";
    MakeFolderPath(nested.string());
    EXPECT_TRUE(fs::is_directory(nested));
    // Repeating the call on an existing folder, here with a trailing slash that leaves an empty
    // last level, must do no harm.
    MakeFolderPath(nested.string() + "/");
    // Folders can't be created under /proc. The call must return quietly, since an exception would
    // end the test as failed.
    MakeFolderPath("/proc/not-creatable/x");
    EXPECT_TRUE(fs::is_directory(nested));
}

TEST_F(SystemServicesTest, ReplaceFileContentsLeavesOnlyTheNewFile)
{
    const fs::path target = Folder() / "kisa.dat";
    WriteFile(target, "old contents");
    ASSERT_TRUE(ReplaceFileContents(target.string(), "L,1\r\nE,2\r\n"));
    // The carriage returns must arrive byte for byte, without any line end conversion.
    EXPECT_EQ(ReadFile(target), "L,1\r\nE,2\r\n");
    EXPECT_FALSE(ReplaceFileContents((Folder() / "missing" / "kisa.dat").string(), "x"));
    // One entry means the target alone: a temporary file left behind by the successful or the
    // failed call would raise the count to 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()), 1);
}

TEST_F(SystemServicesTest, ReplaceFileContentsRemovesLeftoversOfAnInterruptedReplacement)
{
    // A child that has ended and been reaped supplies a process number that no longer belongs to a
    // running process. Without the waitpid it would linger as a zombie, and its number would still
    // look in use.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const fs::path target = Folder() / "kisa.dat";
    // Leftover names consist of the target's name, ".tmp", a process number, an underscore and a
    // counter. The first belongs to the ended child, the second to this very process with a
    // counter far above those used here.
    const std::vector<std::string> leftovers = {"kisa.dat.tmp" + std::to_string(ended) + "_0",
                                                "kisa.dat.tmp" + std::to_string(::getpid()) + "_99999"};
    // Each of these misses one condition for removal: another suffix, a counter that is no number,
    // another target's name, and the number of the parent process, which is still running.
    const std::vector<std::string> kept = {"kisa.dat.backup", "kisa.dat.tmp1_x", "muu.dat.tmp1_0",
                                           "kisa.dat.tmp" + std::to_string(::getppid()) + "_0"};
    for (const std::string &name : leftovers)
        WriteFile(Folder() / name, "complete and newer");
    for (const std::string &name : kept)
        WriteFile(Folder() / name, "someone else's");
    EXPECT_FALSE(ReplaceFileContents((Folder() / "missing" / "kisa.dat").string(), "x"));
    EXPECT_TRUE(fs::exists(Folder() / leftovers[0])) << "a failed save removes nothing";
    ASSERT_TRUE(ReplaceFileContents(target.string(), "new"));
    for (const std::string &name : leftovers)
        EXPECT_FALSE(fs::exists(Folder() / name)) << name;
    for (const std::string &name : kept)
        EXPECT_TRUE(fs::exists(Folder() / name)) << name;
}

TEST(Uuid, NewUuidTextIsCanonicalLowerCaseAndNew)
{
    // regex_match has to cover the whole text, so braces, capitals or surrounding blanks would
    // fail.
    const std::regex canonical("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    const std::string first = NewUuidText();
    EXPECT_TRUE(std::regex_match(first, canonical)) << first;
    EXPECT_NE(NewUuidText(), first);
}

TEST(Uuid, NewUuidTextIsARandomVersionFourUuidAsQtReadsIt)
{
    // Inserting a text that is already in the set gives false, so a single repeat among the 20000
    // fails the test.
    std::set<std::string> seen;
    for (int count = 0; count < 20000; ++count) {
        const std::string text = NewUuidText();
        const QUuid uuid = QUuid::fromString(QString::fromStdString(text));
        ASSERT_EQ(uuid.version(), QUuid::Random) << text;
        ASSERT_EQ(uuid.variant(), QUuid::DCE) << text;
        // Writing the parsed value out again must give the same text, which shows that Qt read all
        // of its digits.
        ASSERT_EQ(uuid.toString(QUuid::WithoutBraces).toStdString(), text);
        ASSERT_TRUE(seen.insert(text).second) << text;
    }
}

TEST_F(SystemServicesTest, FileVersionOfTheProgramFileIsTheBuildsVersion)
{
    // The link /proc/self/exe leads to the running test program, whose path is thus known wherever
    // it was built.
    const std::string program = fs::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(GetFileVersionText(program), "1.0.0.0|1.0.0.0");
    // The same version is expected with ".exe" appended to the name, although the program file
    // itself is named without it.
    EXPECT_EQ(GetFileVersionText(program + ".exe"), "1.0.0.0|1.0.0.0");
    WriteFile(Folder() / "notes.txt", "no version");
    // A file without a version gives the bare separator with both halves empty, whereas a missing
    // file gives an empty text. Callers can tell the two apart.
    EXPECT_EQ(GetFileVersionText((Folder() / "notes.txt").string()), "|");
    EXPECT_EQ(GetFileVersionText((Folder() / "missing.exe").string()), "");
}

TEST_F(SystemServicesTest, RunProcessWaitsInTheWorkingFolderAndGivesTheExitCode)
{
    // The "sh" after the script becomes $0, so the last element arrives as $1. Its blank,
    // semicolon and star must come through as plain text; if the arguments were joined into one
    // command line, a shell would interpret them.
    const ProcessOutcome outcome =
        RunProcess({"/bin/sh", "-c", "pwd -P > where.txt; printf '%s' \"$1\" > argument.txt; exit 3", "sh",
                    "a b; rm -rf *"},
                   Folder().string());
    EXPECT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.exitedNormally);
    EXPECT_EQ(outcome.exitCode, 3);
    // pwd -P prints the path with symbolic links resolved, so the expected folder has to be made
    // canonical too.
    EXPECT_EQ(ReadFile(Folder() / "where.txt"), fs::canonical(Folder()).string() + "\n");
    EXPECT_EQ(ReadFile(Folder() / "argument.txt"), "a b; rm -rf *");
}

TEST(Process, ProgramReadingItsInputGetsEndOfInputInsteadOfWaiting)
{
    // At end of input "read" fails at once and the script goes on to exit with 4. With an
    // inherited terminal as input it would wait for a line instead.
    EXPECT_EQ(RunProcess({"/bin/sh", "-c", "read line; exit 4"}, {}).exitCode, 4);
}

TEST_F(SystemServicesTest, ProgramThatCannotStartIsReported)
{
    EXPECT_FALSE(RunProcess({(Folder() / "no-such-program").string()}, {}).started);
    // A program that can't be started must be reported with either value of the last argument, and
    // an empty argument list counts as a failure as well.
    EXPECT_FALSE(RunCommandLine({(Folder() / "no-such-program").string()}, {}, true));
    EXPECT_FALSE(RunCommandLine({(Folder() / "no-such-program").string()}, {}, false));
    EXPECT_FALSE(RunCommandLine({}, {}, true));
    EXPECT_TRUE(RunCommandLine({"/bin/true"}, Folder().string(), true));
}

TEST_F(SystemServicesTest, PrintPassesThePathAsOneArgument)
{
    const fs::path printer = Folder() / "print.sh";
    WriteFile(printer, "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$2\" > \"$(dirname \"$0\")/printed.txt\"\n");
    fs::permissions(printer, fs::perms::owner_all);
    const std::string report = (Folder() / "person report; x.txt").string();

    // The command text is split at its blank into program and option, and the path is then added
    // as one more element, with its own blank and semicolon untouched.
    DesktopShell shell(printer.string() + " -o");
    EXPECT_EQ(shell.PrintArguments(report), (std::vector<std::string>{printer.string(), "-o", report}));
    ASSERT_TRUE(shell.Print(report));
    // Print doesn't wait for the printer to finish, so the result is polled for up to 200 times 10
    // ms, about 2 seconds.
    for (int wait = 0; wait < 200 && !fs::exists(Folder() / "printed.txt"); ++wait)
        Sleep(10);
    // The shell creates printed.txt for the redirection before printf fills it, so the file may
    // exist while still empty. This pause lets the text arrive.
    Sleep(20);
    EXPECT_EQ(ReadFile(Folder() / "printed.txt"), "-o|" + report);
    // With no print command configured, "lp" is used.
    EXPECT_EQ(DesktopShell("").PrintArguments("f"), (std::vector<std::string>{"lp", "f"}));
}

TEST(RecordingShell, RecordsWhatWouldHaveBeenOpenedOrPrinted)
{
    // ShellOpen and ShellPrint are not handed this object, so it has to exist before they are
    // called for it to receive their requests.
    RecordingShell shell;
    EXPECT_TRUE(ShellOpen("/opt/kelvora/help/fin/index.html"));
    // The outcome set here is what the later calls return. A request that reports failure is still
    // recorded.
    shell.SetOutcome(false);
    EXPECT_FALSE(ShellPrint("/tmp/personReport.txt"));
    EXPECT_EQ(shell.Opened(), std::vector<std::string>{"/opt/kelvora/help/fin/index.html"});
    EXPECT_EQ(shell.Printed(), std::vector<std::string>{"/tmp/personReport.txt"});
}

} // namespace
