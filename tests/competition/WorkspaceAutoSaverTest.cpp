/*
 * Checks that workspaces are saved in the background from a snapshot while the live data goes on
 * changing. Jobs pass through a saver that writes one at a time and keeps the newest of those
 * waiting. WaitUntilIdle or the end of the saver's life must come before a test looks at the
 * result. Two tests write real files, and one puts in its own write function to watch the order.
 */
#include "competition/WorkspaceAutoSaver.h"
#include "competition/WorkspaceReader.h"
#include "platform/TextConversion.h"
#include "tests/competition/FakeWorkspaceHost.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

std::string FileText(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void AddCompetitors(FakeWorkspaceHost &host, int courseNumber, int count)
{
    CSuperGridCtrl::CTreeItem *course =
        host.grid.AddCourse("Rata " + std::to_string(courseNumber), "31,32,", "");
    for (int index = 0; index < count; ++index) {
        // Cards run from courseNumber * 1000, so more than 1000 rows reach into the next course's
        // numbers. With 2000 rows, course 1 covers 1000 to 2999.
        const std::string card = std::to_string(courseNumber * 1000 + index);
        CPerson person("-1", "", card, "Nimi " + card, "", "", "", 0, 0, CClub("-1", "OK", "", "", ""));
        person.SetPunches({CPunchInfo("031", 100 + index), CPunchInfo("032", 200 + index)});
        host.persons[card] = person;
        host.grid.AddCompetitor(course, card, "031|032|", card, {person}, "", "");
    }
}

WorkspaceSnapshot SnapshotOf(FakeWorkspaceHost &host)
{
    return WorkspaceSnapshot::Take(
        host.grid, host.cardStartTimes, host.preEntered,
        [&host](const std::string &key) { return host.FindCompetitorPerson(key); });
}

TEST(WorkspaceAutoSaverTest, SnapshotStaysConsistentWhileRowsChange)
{
    QTemporaryDir folder;
    const std::string path = QStringToPath(folder.path()) + "/temp.dat";
    FakeWorkspaceHost host;
    AddCompetitors(host, 1, 2000);
    const WorkspaceSnapshot snapshot = SnapshotOf(host);
    // Formatted before the rows change, so it is the text the background save has to match.
    const std::string expected = CWorkspaceWriter::FormatWorkspace(snapshot);
    {
        CWorkspaceAutoSaver saver;
        saver.Start({path, snapshot});
        // Round 2 also replaces persons 2000 to 2199 of the snapshot with other punch times: the
        // first punch of card 2000 goes from 1100 to 100.
        for (int round = 2; round < 6; ++round)
            AddCompetitors(host, round, 200);
        host.grid.DeleteAllRows();
        host.persons.clear();
        saver.WaitUntilIdle();
    }
    EXPECT_EQ(FileText(path), expected);
}

TEST(WorkspaceAutoSaverTest, SavesNeverOverlapAndTheNewestWaitingJobWins)
{
    std::atomic<int> writing{0};
    std::atomic<bool> overlapped{false};
    // Has no lock, so it depends on writes that do not overlap and on WaitUntilIdle before it is
    // read.
    std::vector<std::string> written;
    CWorkspaceAutoSaver saver([&](const WorkspaceSaveJob &job) {
        if (++writing > 1)
            overlapped = true;
        // Makes a write slower than the loop below, so jobs pile up and the waiting ones get
        // replaced.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        written.push_back(job.path);
        --writing;
        return 0;
    });
    for (int job = 0; job < 10; ++job)
        saver.Start({"job" + std::to_string(job), {}});
    saver.WaitUntilIdle();
    EXPECT_FALSE(overlapped);
    ASSERT_FALSE(written.empty());
    EXPECT_LT(written.size(), 10u) << "jobs that waited behind a newer one are dropped";
    EXPECT_EQ(written.back(), "job9");
}

TEST(WorkspaceAutoSaverTest, WaitingJobIsWrittenBeforeTheSaverEnds)
{
    QTemporaryDir folder;
    const std::string path = QStringToPath(folder.path()) + "/last.dat";
    FakeWorkspaceHost host;
    AddCompetitors(host, 1, 3);
    {
        // There is no WaitUntilIdle here: leaving the block has to finish the job before the file
        // is opened.
        CWorkspaceAutoSaver saver;
        saver.Start({path, SnapshotOf(host)});
    }
    std::ifstream file(path, std::ios::binary);
    // A second host, so the rows counted below can come only from the file.
    FakeWorkspaceHost reread;
    CWorkspaceReader(reread).Read(file);
    ASSERT_EQ(reread.grid.GetRootCount(), 1);
    EXPECT_EQ(reread.grid.GetRootItem(0)->GetChildCount(), 3);
}

} // namespace
