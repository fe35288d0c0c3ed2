/*
 * Pins down how CIni reads, writes and deletes entries, using real files in a temporary folder.
 * Tests prepare a file with WriteFile or let CIni create it, act through one or more CIni objects,
 * then compare values or the raw bytes from ReadFile. Several tests open the same path through
 * separate objects or change it with a plain stream, because the file and not the object is what
 * users share. The rest cover the failure side: missing folders, read-only files, file modes and
 * values with line breaks.
 */
#include "platform/Ini.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

class IniTest : public testing::Test
{
protected:
    // Only builds the path; nothing is created, so tests about missing files can use it too.
    std::string PathOf(const std::string &name) const
    {
        return m_folder.filePath(QString::fromStdString(name)).toStdString();
    }

    // Binary mode keeps the line ends exactly as given, and an existing file is replaced. The
    // temporary stream closes at the end of its statement, so the file is complete when the path
    // is returned.
    std::string WriteFile(const std::string &name, const std::string &text) const
    {
        const std::string path = PathOf(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Returns the bytes untranslated so that CR LF can be compared. A missing file and an empty
    // one both give an empty string.
    static std::string ReadFile(const std::string &path)
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // GoogleTest builds a new fixture for each test, so each has its own folder, which is removed
    // with the fixture. Equal file names in different tests do not meet.
    QTemporaryDir m_folder;
};

TEST_F(IniTest, ReadsNamesWithoutRegardToCase)
{
    CIni ini(WriteFile("case.ini", "[settings]\r\ncomport=3\r\n[MruPaths]\r\nMRU1=/a/b.dat\r\n"));
    EXPECT_EQ(ini.GetInt("Settings", "Comport", 1), 3);
    EXPECT_EQ(ini.GetInt("SETTINGS", "COMPORT", 1), 3);
    EXPECT_EQ(ini.GetString("mrupaths", "mru1"), "/a/b.dat");
}

TEST_F(IniTest, MissingFileSectionOrKeyGivesTheDefault)
{
    CIni missingFile(PathOf("none.ini"));
    EXPECT_EQ(missingFile.GetInt("Settings", "Device", 2), 2);
    EXPECT_EQ(missingFile.GetString("Settings", "Language", "1"), "1");
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(std::filesystem::exists(PathOf("none.ini")));

    CIni ini(WriteFile("some.ini", "[Settings]\nDevice=4\n"));
    EXPECT_EQ(ini.GetInt("Settings", "Comport", 1), 1);
    EXPECT_EQ(ini.GetInt("Other", "Device", 2), 2);
    EXPECT_EQ(ini.GetString("Settings", "Language"), "");
}

TEST_F(IniTest, ReadsIntegersAsUnsignedDecimalFromTheFirst64Characters)
{
    struct Case
    {
        const char *name;
        std::string stored;
        int expected;
    };
    // Two rows need arithmetic. In the 64 character row the value is 63 zeros followed by "12";
    // the cut falls after the "1", so the result is 1 and not 12. In the overflow row the number
    // exceeds 32 bits and is held at 4294967295, which reads as -1 when taken as an int. An empty
    // value counts as missing and gives 77, while text without digits gives 0.
    const std::vector<Case> cases = {
        {"plain", "12", 12},
        {"trailing text ignored", "12abc", 12},
        {"no digits reads as zero", "abc", 0},
        {"empty gives default", "", 77},
        {"leading blanks skipped", "\t 7", 7},
        {"minus one round trips", "-1", -1},
        {"plus sign", "+5", 5},
        {"two signs read as zero", "--5", 0},
        {"only 64 characters read", std::string(63, '0') + "12", 1},
        {"overflow reads as the largest unsigned", "99999999999", -1},
    };
    for (const Case &row : cases) {
        // The same file is rewritten for each row, so a result must not be left over from the row
        // before.
        CIni ini(WriteFile("int.ini", "[S]\r\nKey=" + row.stored + "\r\n"));
        EXPECT_EQ(ini.GetInt("S", "Key", 77), row.expected) << row.name;
    }
}

TEST_F(IniTest, ReadsTextsTrimmedAndWithoutEnclosingQuotes)
{
    // The first equals sign ends the key, so "Eq=a=b" keeps "a=b". Quotes are dropped only as a
    // pair, which leaves the lone one in Half. A line starting with a semicolon is not an entry,
    // even when asked for by its full text.
    CIni ini(WriteFile(
        "texts.ini", "[S]\r\n  Spaced  =  a b  \r\nQuoted=\"x y\"\r\nHalf=\"x\r\n; Comment=1\r\nEq=a=b\r\n"));
    EXPECT_EQ(ini.GetString("S", "Spaced"), "a b");
    EXPECT_EQ(ini.GetString("S", "Quoted"), "x y");
    EXPECT_EQ(ini.GetString("S", "Half"), "\"x");
    EXPECT_EQ(ini.GetString("S", "; Comment", "none"), "none");
    EXPECT_EQ(ini.GetString("S", "Eq"), "a=b");
}

TEST_F(IniTest, WritesCreateTheFileWithCrLfAndKeepOtherLines)
{
    const std::string path = PathOf("KELVORALITE.INI");
    CIni ini(path);
    ASSERT_TRUE(ini.WriteInt("Settings", "Comport", 1));
    ASSERT_TRUE(ini.WriteInt("Settings", "Device", 2));
    ASSERT_TRUE(ini.WriteString("MruPaths", "mru1", "/home/u/kisa.dat"));
    // The names match the existing entry despite their case, so the value is replaced in place and
    // the stored spelling "Comport" stays.
    ASSERT_TRUE(ini.WriteString("settings", "COMPORT", "-1"));
    // Settings is no longer the last section by now. The new key must go after Device and before
    // the blank line that separates MruPaths, not to the end of the file.
    ASSERT_TRUE(ini.WriteString("Settings", "Language", "4"));
    ASSERT_TRUE(ini.WriteString("MruPaths", "mru2", ""));

    EXPECT_EQ(ReadFile(path), "[Settings]\r\nComport=-1\r\nDevice=2\r\nLanguage=4\r\n\r\n"
                              "[MruPaths]\r\nmru1=/home/u/kisa.dat\r\nmru2=\r\n");
    EXPECT_EQ(ini.GetInt("Settings", "Comport", 1), -1);
    // For texts a stored empty value differs from a missing key: the default is not used. GetInt
    // treats an empty value the other way.
    EXPECT_EQ(ini.GetString("MruPaths", "mru2", "default"), "");
}

TEST_F(IniTest, WriteKeepsCommentsAndForeignLines)
{
    const std::string path = WriteFile("keep.ini", "; made by hand\n[A]\nx=1\n\n[B]\ny=2\n");
    CIni ini(path);
    ASSERT_TRUE(ini.WriteString("A", "z", "3"));
    // A write turns the bare line feeds of the whole file into CR LF. The new key lands directly
    // after x=1, ahead of the blank line, and the comment and section B survive.
    EXPECT_EQ(ReadFile(path), "; made by hand\r\n[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n");
}

TEST_F(IniTest, DeleteSectionRemovesItAndOnlyIt)
{
    const std::string path = WriteFile("delete.ini", "[Settings]\r\nA=1\r\n[ResultsDlgSettings_temp]\r\n"
                                                     "ResultFile=/t.txt\r\n[RemoteUsage]\r\nPort=5000\r\n");
    CIni ini(path);
    ASSERT_TRUE(ini.DeleteSection("resultsdlgsettings_TEMP"));
    EXPECT_EQ(ini.GetString("ResultsDlgSettings_temp", "ResultFile"), "");
    EXPECT_EQ(ReadFile(path), "[Settings]\r\nA=1\r\n[RemoteUsage]\r\nPort=5000\r\n");
    // Deleting a section that does not exist counts as success, since the wanted state is already
    // there.
    EXPECT_TRUE(ini.DeleteSection("NotThere"));
}

// Both objects exist before the file does, so neither may hold on to what it saw at construction.
// A change must be visible to the next read, whether it came from the other object or from outside
// CIni.
TEST_F(IniTest, EveryObjectOnThePathSeesTheLatestWrite)
{
    const std::string path = PathOf("shared.ini");
    CIni frame(path);
    CIni window(path);
    ASSERT_TRUE(frame.WriteString("RemoteUsage", "Port", "5000"));
    EXPECT_EQ(window.GetString("RemoteUsage", "Port"), "5000");

    // Another program changes the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << "[RemoteUsage]\r\nPort=6001\r\nRemoteMode=1\r\n";
    EXPECT_EQ(window.GetString("RemoteUsage", "Port"), "6001");
    EXPECT_EQ(frame.GetInt("RemoteUsage", "RemoteMode", 0), 1);
}

TEST_F(IniTest, ChangeGenerationMovesWithEveryChangeOfTheFile)
{
    const std::string path = PathOf("generation.ini");
    CIni frame(path);
    CIni other(PathOf("other.ini"));
    const std::uint64_t first = frame.ChangeGeneration();
    EXPECT_EQ(frame.ChangeGeneration(), first) << "nothing changed";
    // Neither file exists yet, and still their generations differ, so a remembered generation
    // cannot be mistaken for that of another path.
    EXPECT_NE(other.ChangeGeneration(), first) << "files never share a generation";

    ASSERT_TRUE(CIni(path).WriteString("Settings", "Language", "4"));
    const std::uint64_t written = frame.ChangeGeneration();
    EXPECT_NE(written, first) << "a write of this process counts at once";
    ASSERT_TRUE(frame.WriteString("Settings", "Language", "4"));
    EXPECT_EQ(frame.ChangeGeneration(), written) << "writing the same text changes nothing";

    std::ofstream(path, std::ios::binary | std::ios::trunc) << "[Settings]\r\nLanguage=1\r\n";
    // Changes from outside are looked for at intervals, so the test waits 20 milliseconds longer
    // than one interval. Writes made through CIni in this process need no such wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(CIni::CHANGE_CHECK_MILLISECONDS + 20));
    EXPECT_NE(frame.ChangeGeneration(), written) << "a change from outside is seen within the interval";
    // Zero is kept for an object without a file.
    EXPECT_EQ(CIni().ChangeGeneration(), 0u) << "no file, no generation";
}

// Four threads write 25 keys each into one file, 100 in all. Each thread has its own CIni, so a
// lock inside the object would not be enough: two overlapping read-change-write rounds could drop
// a key.
TEST_F(IniTest, ConcurrentWritersLoseNoKey)
{
    const std::string path = PathOf("threads.ini");
    std::vector<std::thread> writers;
    for (int thread = 0; thread < 4; ++thread) {
        writers.emplace_back([path, thread] {
            CIni ini(path);
            for (int index = 0; index < 25; ++index)
                ini.WriteInt("T" + std::to_string(thread), "K" + std::to_string(index), index);
        });
    }
    for (std::thread &writer : writers)
        writer.join();
    CIni ini(path);
    for (int thread = 0; thread < 4; ++thread) {
        // The default of -5 lies outside the written values 0 to 24, so a lost key shows up even
        // for index 0.
        for (int index = 0; index < 25; ++index)
            EXPECT_EQ(ini.GetInt("T" + std::to_string(thread), "K" + std::to_string(index), -5), index);
    }
}

TEST_F(IniTest, FailedWriteReportsAndChangesNothing)
{
    // The parent folder is missing and must not be created by the write. The read afterwards shows
    // that the refused value is not kept in memory either.
    const std::string path = PathOf("missing-folder/x.ini");
    CIni ini(path);
    EXPECT_FALSE(ini.WriteString("S", "K", "v"));
    EXPECT_EQ(ini.GetString("S", "K", "default"), "default");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(IniTest, ReadOnlyFileStaysReadOnlyAndUnchanged)
{
    namespace fs = std::filesystem;
    const std::string path = WriteFile("settings.ini", "[S]\r\nK=old\r\n");
    // Takes away write permission for the owner as well. Replacing a file by renaming another over
    // it needs permission on the folder only, so a writer working that way has to check the file's
    // own mode to refuse here.
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    CIni ini(path);
    EXPECT_FALSE(ini.WriteString("S", "K", "new"));
    EXPECT_FALSE(ini.DeleteSection("S"));
    EXPECT_EQ(ini.GetString("S", "K"), "old");
    EXPECT_EQ(ReadFile(path), "[S]\r\nK=old\r\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(IniTest, WriteKeepsTheModeOfTheFile)
{
    namespace fs = std::filesystem;
    const std::string path = WriteFile("settings.ini", "[S]\r\nK=old\r\n");
    // A newly created file gets its mode from the process defaults. A writer that replaces the
    // file must carry the old mode over, or a private file would become readable to others.
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(path, ownerOnly);
    ASSERT_TRUE(CIni(path).WriteString("S", "K", "new"));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, ownerOnly);
}

TEST_F(IniTest, ValueWithLineBreakStaysOneLine)
{
    const std::string path = PathOf("lines.ini");
    CIni ini(path);
    // CR and LF each become a space, hence the two spaces in the result. Written as they are, they
    // would end the entry and make "[Injected]" a section header of its own.
    ASSERT_TRUE(ini.WriteString("S", "Caption", "Tulokset\r\n[Injected]"));
    EXPECT_EQ(ini.GetString("S", "Caption"), "Tulokset  [Injected]");
    EXPECT_EQ(ReadFile(path), "[S]\r\nCaption=Tulokset  [Injected]\r\n");
}

} // namespace
