// The personal split report: its text, the frame's collection from a grid row, the file and the
// print request, and the worker that writes automatic reports.
#include "app/MainFrame.h"
#include "competition/MainGrid.h"
#include "platform/FixedClock.h"
#include "platform/RecordingShell.h"
#include "reports/SplitReportWorker.h"
#include "reports/SplitReportWriter.h"
#include "tests/register/RegisterFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

using CTreeItem = CMainGrid::CTreeItem;

const QDateTime kPrintedAt(QDate(2026, 12, 21), QTime(10, 16, 0));

// Binary mode keeps the "\r\n" line ends as they are in the file. A file that cannot be opened
// reads as an empty string.
std::string ReadBytes(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Sets up a frame with one course and no automatic reports of its own: the tests add rows by hand
// and call PrintSplitReport on them directly, so no card intake is involved.
class FrameSplitReportTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        MakeRegister(Schema::Shipped);
        frame = std::make_unique<CMainFrame>();
        // The path names a program inside the folder, and the report is expected beside it, as
        // ReportPath shows.
        frame->InitProgramFolder(folder.path().toStdString() + "/KelvoraLite");
        frame->LoadLanguageStrings();
        frame->InitFromSettings();
        frame->ActivateFrame();
        course = frame->GetMainGrid()->AddCourse("Rata A", "031|032|100|", "");
    }

    CTreeItem *AddFinisher(const std::string &card, const std::string &name,
                           const std::vector<CPunchInfo> &punches)
    {
        CPerson person("-1", "", card, name, "", "", "", 0, 0, CClub("", "KR", "", "", ""));
        person.SetPunches(punches);
        // The same key goes to the person map and to the grid row; it is the link from a row back
        // to the punches. It is built from the card number, so two finishers in one test need
        // different cards.
        const std::string key = "key-" + card;
        frame->m_competitorPersons[key] = person;
        return frame->GetMainGrid()->AddCompetitor(course, card, "031|032|100|", key, {person}, "", "");
    }

    std::string ReportPath() const { return folder.path().toStdString() + "/personReport.txt"; }

    FixedClock clock{kPrintedAt};
    RecordingShell shell;
    std::unique_ptr<CMainFrame> frame;
    CTreeItem *course = nullptr;
};

TEST_F(FrameSplitReportTest, PrintedReportMatchesTheFixtureByteForByte)
{
    CTreeItem *row = AddFinisher("101", "Virtanen Matti", {{"031", 252}, {"032", 633}, {"100", 3605}});
    ASSERT_NE(row, nullptr);
    // The report shows the result cell trimmed.
    row->GetData()->SetSubItemText(2, " 1.00.20 ");

    EXPECT_TRUE(frame->PrintSplitReport(row));

    EXPECT_EQ(ReadBytes(ReportPath()),
              ReadBytes(std::string(KELVORA_TEST_DATA) + "/results/personReport.txt"));
    // One request, holding the full path of the file just compared.
    EXPECT_EQ(shell.Printed(), std::vector<std::string>{ReportPath()});
    EXPECT_EQ(frame->m_splitReportRecord.competitor.key, "key-101");
}

TEST_F(FrameSplitReportTest, CourseRowOrNoRowGivesNoReport)
{
    // Gives the course a child row, so the refusal below is not due to an empty course.
    AddFinisher("101", "Virtanen Matti", {{"031", 252}});

    EXPECT_FALSE(frame->PrintSplitReport(course));
    EXPECT_FALSE(frame->PrintSplitReport(nullptr));

    EXPECT_FALSE(std::filesystem::exists(ReportPath()));
    EXPECT_TRUE(shell.Printed().empty());
    // A refused row also leaves the frame's record unfilled.
    EXPECT_TRUE(frame->m_splitReportRecord.competitor.name.empty());
}

TEST_F(FrameSplitReportTest, SecondReportOverwritesTheFirst)
{
    // Has one punch more than the second competitor, so a file that was not cut to length would
    // still show a second punch line.
    CTreeItem *first = AddFinisher("101", "Virtanen Matti", {{"031", 252}, {"032", 633}});
    CTreeItem *second = AddFinisher("102", "Lahti Pekka", {{"031", 280}});
    ASSERT_TRUE(frame->PrintSplitReport(first));
    ASSERT_TRUE(frame->PrintSplitReport(second));

    const std::string report = ReadBytes(ReportPath());
    EXPECT_NE(report.find("Nimi           Lahti Pekka\r\n"), std::string::npos);
    EXPECT_EQ(report.find("Virtanen"), std::string::npos);
    // Finds the punch number 2 in its column; the second report has a single punch and must not
    // contain it.
    EXPECT_EQ(report.find("  2 "), std::string::npos);
    EXPECT_EQ(shell.Printed().size(), 2u);
}

// A job as the frame would copy it, with the built-in captions.
SplitReportJob Job(const std::vector<CPunchInfo> &punches, const std::string &language = "1")
{
    // The record serves only as the source of the captions and of the competitor's initial values,
    // which are then partly replaced. The program folder is not set here, so a test that writes a
    // file has to set it on the job.
    CSplitReportRecord record;
    record.LoadCaptions();
    SplitReportJob job;
    job.competitor = record.competitor;
    job.captions = record.captions;
    job.competitor.name = "Aho Anna";
    job.competitor.course = "Rata B";
    job.competitor.result = "Hyl\xe4tty";
    job.punches = punches;
    job.language = language;
    return job;
}

// Has to agree with the values set in Job and with kPrintedAt. The letter ä is given as its single
// Windows-1252 byte, and the "t" after it ends the escape because it is not a hex digit.
const std::string kHeading = "Tulostettu 21.12.2026 10:16:00\r\n"
                             "Nimi           Aho Anna\r\n"
                             "Rata           Rata B\r\n"
                             "Tulos          Hyl\xe4tty\r\n"
                             "\r\n";

// The expected text leaves out the heading, which is the same for these cases and is put in front
// by the test.
struct TextCase
{
    const char *name;
    SplitReportJob job;
    std::string expectedAfterHeading;
};

class SplitReportTextTest : public testing::TestWithParam<TextCase>
{
};

TEST_P(SplitReportTextTest, LinesAfterTheHeading)
{
    EXPECT_EQ(SplitReportText(GetParam().job, kPrintedAt), kHeading + GetParam().expectedAfterHeading);
}

// Takes the job by value, so the caller's job keeps its caption.
SplitReportJob WithTimeCaption(SplitReportJob job, const std::string &caption)
{
    job.captions.time = caption;
    return job;
}

// Leg times are differences between neighbouring punches: 3900 - 3605 = 295 seconds, 04.55. The
// leg column is 12 characters wide, or 23 with language "6". A time caption without a colon leaves
// the heading blank, but the column keeps its width. A repeated control is listed twice, and the
// code "x7" reads as 0. The names become part of the test names, so they may hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitReportTextTest,
    testing::Values(
        TextCase{"NoPunchesGivesTheColumnHeadingOnly", Job({}), "Nro   Koodi        Aika   Rastiv\xe4li\r\n"},
        TextCase{"HoursOnlyWhereTheTimeReachesThem", Job({{"031", 3605}, {"032", 3900}}),
                 "Nro   Koodi        Aika   Rastiv\xe4li\r\n"
                 "  1      31     1.00.05     1.00.05\r\n"
                 "  2      32     1.05.00       04.55\r\n"},
        TextCase{"LanguageSixWidensTheLegColumn", Job({{"31", 65}}, "6"),
                 "Nro   Koodi        Aika              Rastiv\xe4li\r\n"
                 "  1      31       01.05                  01.05\r\n"},
        TextCase{"TimeCaptionWithoutColonGivesAnEmptyHeading", WithTimeCaption(Job({{"031", 65}}), "Time"),
                 "Nro   Koodi               Rastiv\xe4li\r\n"
                 "  1      31       01.05       01.05\r\n"},
        TextCase{"CodesAsIntegersAndEveryPunchInCardOrder", Job({{"100", 120}, {"100", 300}, {"x7", 400}}),
                 "Nro   Koodi        Aika   Rastiv\xe4li\r\n"
                 "  1     100       02.00       02.00\r\n"
                 "  2     100       05.00       03.00\r\n"
                 "  3       0       06.40       01.40\r\n"}),
    [](const testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

TEST(SplitReportWriterTest, FileThatCannotBeWrittenIsNotPrinted)
{
    FixedClock clock{kPrintedAt};
    RecordingShell shell;
    QTemporaryDir folder;
    SplitReportJob job = Job({{"031", 65}});

    // The folder is never created, so opening the file in it fails. The second call covers a job
    // with no folder at all. Both give 0, so the checks that follow look at the print list and the
    // disk.
    job.programFolder = folder.path().toStdString() + "/missing";
    EXPECT_EQ(WriteSplitReport(job), 0);
    job.programFolder.clear();
    EXPECT_EQ(WriteSplitReport(job), 0);

    EXPECT_TRUE(shell.Printed().empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path().toStdString() + "/missing/personReport.txt"));
}

TEST(SplitReportWorkerTest, WritesEveryJobInOrderOffTheCallingThread)
{
    // Declared outside the inner block so that they outlive the worker, whose thread appends to
    // them.
    std::vector<std::string> written;
    std::vector<std::thread::id> threads;
    {
        // The vectors are filled on the worker's thread without a lock. They may be read here only
        // after WaitUntilIdle or after the worker is destroyed.
        CSplitReportWorker worker([&](const SplitReportJob &job) {
            written.push_back(job.competitor.name);
            threads.push_back(std::this_thread::get_id());
            return 0;
        });
        for (const char *name : {"first", "second", "third"}) {
            // This job ends with its turn of the loop, perhaps before the worker reaches it.
            SplitReportJob job;
            job.competitor.name = name;
            worker.Start(job);
        }
        worker.WaitUntilIdle();
        EXPECT_EQ(written, (std::vector<std::string>{"first", "second", "third"}));
        // Started without a wait, so only the end of the block makes sure that it gets written.
        SplitReportJob last;
        last.competitor.name = "last";
        worker.Start(last);
    }
    // The worker writes a job still waiting when it is destroyed.
    EXPECT_EQ(written.back(), "last");
    // Covers the last job too, since the block has ended by now.
    for (const std::thread::id &thread : threads)
        EXPECT_NE(thread, std::this_thread::get_id());
}

} // namespace
