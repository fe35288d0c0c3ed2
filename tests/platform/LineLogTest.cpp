/*
 * Tests that CLineLog loses no line when the disk fills up. The log writes through a function
 * given to its constructor, which the fixture routes to FillingDisk; tests switch that between
 * full and working while appending. Failed lines wait in the log and are written before newer
 * ones, and the file is read back to check that no fragment stays.
 */
#include "platform/LineLog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

namespace {

// A disk that fills on demand: while full, a write takes at most a few bytes and then fails.
struct FillingDisk
{
    bool full = false;
    size_t room = 0;

    // While full, it accepts bytes until room is used up, then fails with ENOSPC as the system
    // call does. With room 4, writing "card 71" first takes "card", and the following attempt
    // returns -1.
    ssize_t Write(int descriptor, const void *bytes, size_t count)
    {
        if (!full)
            return ::write(descriptor, bytes, count);
        if (room == 0) {
            errno = ENOSPC;
            return -1;
        }
        const size_t taken = std::min(room, count);
        room -= taken;
        return ::write(descriptor, bytes, taken);
    }
};

class LineLogTest : public testing::Test
{
protected:
    std::string Text() const
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    QTemporaryDir folder;
    // The order of these members matters: path is built from folder, and log calls into disk, so
    // disk is constructed before log and destroyed after it.
    std::string path = folder.path().toStdString() + "/T38.log";
    FillingDisk disk;
    CLineLog log{[this](int descriptor, const void *bytes, size_t count) {
        return disk.Write(descriptor, bytes, count);
    }};
    std::vector<std::string> reports;
};

TEST_F(LineLogTest, LinesOfAFullDiskAreKeptWholeAndWrittenInOrderWhenSpaceReturns)
{
    ASSERT_TRUE(log.Open(path));
    log.SetFailureReport([this](const std::string &failed) { reports.push_back(failed); });
    log.Append("card 70");
    disk.full = true;
    disk.room = 4;
    log.Append("card 71");
    log.Append("card 72");
    EXPECT_EQ(Text(), "card 70\r\n") << "no part of card 71 stays in the file";
    EXPECT_EQ(log.KeptLines(), 2u);
    EXPECT_EQ(reports, std::vector<std::string>{path}) << "a run of failures is reported once";

    disk.full = false;
    // This append must first write the kept cards 71 and 72, otherwise 73 would overtake them.
    log.Append("card 73");
    EXPECT_EQ(Text(), "card 70\r\ncard 71\r\ncard 72\r\ncard 73\r\n");
    EXPECT_EQ(log.KeptLines(), 0u);

    // The room was used up by the first run, so card 74 fails without a partial write. Flush then
    // writes it without needing another append.
    disk.full = true;
    log.Append("card 74");
    EXPECT_EQ(reports.size(), 2u) << "a new run of failures after a working write is reported again";
    disk.full = false;
    EXPECT_TRUE(log.Flush());
    EXPECT_EQ(Text(), "card 70\r\ncard 71\r\ncard 72\r\ncard 73\r\ncard 74\r\n");
}

TEST_F(LineLogTest, ExistingLogIsAppendedTo)
{
    std::ofstream(path, std::ios::binary) << "earlier\r\n";
    ASSERT_TRUE(log.Open(path));
    log.Append("later");
    EXPECT_EQ(Text(), "earlier\r\nlater\r\n");
    // Open creates a missing file but not a missing folder.
    EXPECT_FALSE(log.Open(folder.path().toStdString() + "/missing/T38.log"));
}

} // namespace
