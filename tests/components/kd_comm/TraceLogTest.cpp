/*
 * Checks when the trace log is written and what it holds. The test argument of Initialize decides:
 * 0 writes no file, 1 writes the heading, and 1 with 64 added also writes the frames. The last
 * test calls the file functions directly, without a station.
 */
#include "components/kd_comm/KdTraceLog.h"
#include "tests/components/kd_comm/StationFixture.h"

#include <QFile>

#include <fstream>

namespace {

using TraceLog = StationFixture;

std::vector<std::string> LinesOf(const std::string &path)
{
    // Opened as binary so that the CR stays in the text; getline removes only the LF, and the CR
    // is checked and cut off here.
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        EXPECT_FALSE(line.empty() || line.back() != '\r') << "lines end with CR LF";
        lines.push_back(line.substr(0, line.size() - 1));
    }
    return lines;
}

} // namespace

TEST_F(TraceLog, TheFolderIsMadeAtCreationAndNothingIsWrittenWithoutTracing)
{
    // The fixture points the data folder at a temporary directory, so the log path can be given in
    // full.
    const std::string folder = dataFolder.path().toStdString() + "/Kordane/Comm/LOG";
    EXPECT_EQ(Control().TraceLog().LogFolder(), folder);
    EXPECT_TRUE(KdTraceLog::folderExists(folder));
    OpenStation(0);
    Call(KdCommId::GetTime);
    // By then a command and its reply have passed, which would have left lines in the file if
    // tracing were on.
    WaitForReceive("F7");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Control().TraceLog().LogFile())));
}

TEST_F(TraceLog, TracingWithoutRawFramesWritesOnlyTheHeading)
{
    OpenStation(1);
    Call(KdCommId::GetTime);
    WaitForReceive("F7");
    const auto lines = LinesOf(Control().TraceLog().LogFile());
    // An assertion, because the checks after it read the first line and need it to exist.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(",Testausgabe"), std::string::npos);
    EXPECT_EQ(lines[0].find("AESonly"), std::string::npos);
}

TEST_F(TraceLog, RawFrameTracingWritesTheFrameLines)
{
    OpenStation(1 | 64);
    Call(KdCommId::GetTime);
    ASSERT_TRUE(WaitForReceive("F7"));
    const auto lines = LinesOf(Control().TraceLog().LogFile());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(",Testausgabe, AESonly"), std::string::npos);
    // Looks for a part anywhere in a line, since the checks leave out what stands before and after
    // it.
    const auto has = [&lines](const std::string &part) {
        return std::any_of(lines.begin(), lines.end(), [&part](const std::string &line) {
            return line.find(part) != std::string::npos;
        });
    };
    EXPECT_TRUE(has(", Send:   0.Command FF-02-F7-00-F7-00-03"));
    EXPECT_TRUE(has(", Empf.KZ=F7 xi:"));
    EXPECT_TRUE(has(" Complete, KZ=F7 AnzComm: 0 bNur1malWrite:False"));
    EXPECT_TRUE(has(", Reset> NAK:False len:"));
    EXPECT_TRUE(has(", Ini0> NAK:False len:"));
    EXPECT_TRUE(has(", ResetCommand:   0.Command F7"));
    EXPECT_FALSE(host.GetProperty(KdCommId::AES_Input).ToBytes().empty()) << "raw-frame mode copies the frame";
}

TEST(KdTraceLog, AppendFileWritesTheHeadingOnlyToANewFile)
{
    QTemporaryDir folder;
    // The folder "own" does not exist yet: AppendFile creates it. Further down, where the parent
    // is absent as well, it writes nothing and reports no error.
    const std::string path = folder.filePath("own/trace.log").toStdString();
    KdTraceLog::AppendFile(path, "first", "heading");
    // The heading is passed again but not repeated, because the file exists by now.
    KdTraceLog::AppendFile(path, "second", "heading");
    EXPECT_EQ(LinesOf(path), (std::vector<std::string>{"heading", "first", "second"}));
    KdTraceLog::AppendFile(folder.filePath("missing/parent/trace.log").toStdString(), "skipped");
    EXPECT_FALSE(QFile::exists(folder.filePath("missing/parent/trace.log")));
    // Just one slash separates the parts, whether or not the folder already ends with one.
    // folderOf keeps the slash at the end, so its result can be passed on to joinPath.
    EXPECT_EQ(KdTraceLog::joinPath("/x/", "LOG"), "/x/LOG");
    EXPECT_EQ(KdTraceLog::joinPath("/x", "LOG"), "/x/LOG");
    EXPECT_EQ(KdTraceLog::folderOf("/x/y.log"), "/x/");
}
