/*
 * Checks the recent files list against a real INI file in a temporary folder. A test seeds the
 * MruPaths keys, calls Load to take them into the handler, then calls AddPath and compares the
 * handler's entries, the stored keys or the whole file text. Seeding must come before Load.
 */
#include "app/MruHandler.h"

#include "platform/Ini.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

class MruHandlerTest : public testing::Test
{
protected:
    std::string IniPath() const { return folder.filePath("KELVORALITE.INI").toStdString(); }

    std::string FileText() const
    {
        std::ifstream file(IniPath(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    void WriteList(const std::vector<std::string> &paths)
    {
        for (std::size_t index = 0; index < paths.size(); ++index)
            ini.WriteString("MruPaths", "mru" + std::to_string(index + 1), paths[index]);
    }

    QTemporaryDir folder;
    // Initialised from folder through IniPath(), so it has to stay declared after folder.
    CIni ini{IniPath()};
};

TEST_F(MruHandlerTest, LoadKeepsOnlyTheKeysThatHoldAPath)
{
    ini.WriteString("MruPaths", "mru2", "/kisat/b.dat");
    ini.WriteString("MruPaths", "mru4", "");
    CMruHandler recentFiles(ini);
    recentFiles.Load();

    ASSERT_EQ(recentFiles.Entries().size(), 1U);
    EXPECT_EQ(recentFiles.Entries().begin()->first, "mru2");
    EXPECT_EQ(recentFiles.GetEntry(2), "/kisat/b.dat");
}

TEST_F(MruHandlerTest, AddingTheNewestPathChangesNothing)
{
    WriteList({"/a.dat", "/b.dat"});
    CMruHandler recentFiles(ini);
    recentFiles.Load();
    // The whole file is compared, so a reordered or extra key would show up as well as a changed
    // path.
    const std::string before = FileText();

    recentFiles.AddPath("/a.dat");

    EXPECT_EQ(FileText(), before);
    EXPECT_EQ(recentFiles.GetEntry(1), "/a.dat");
    EXPECT_EQ(recentFiles.GetEntry(2), "/b.dat");
}

TEST_F(MruHandlerTest, APathFromLowerDownGoesOnTopAndStaysBelowToo)
{
    WriteList({"/a.dat", "/b.dat", "/c.dat", "/d.dat", "/e.dat"});
    CMruHandler recentFiles(ini);
    recentFiles.Load();

    recentFiles.AddPath("/c.dat");

    // Old entries 1 to 4 shift down one place: the old /c.dat goes from 3 to 4 and is not removed
    // as a duplicate, while /e.dat falls off the end.
    const std::vector<std::string> expected{"/c.dat", "/a.dat", "/b.dat", "/c.dat", "/d.dat"};
    for (int number = 1; number <= 5; ++number) {
        EXPECT_EQ(recentFiles.GetEntry(number), expected[number - 1]) << "mru" << number;
        EXPECT_EQ(ini.GetString("MruPaths", "mru" + std::to_string(number)), expected[number - 1])
            << "INI mru" << number;
    }
}

TEST_F(MruHandlerTest, AddingToAnEmptyListWritesAllFiveKeys)
{
    CMruHandler recentFiles(ini);
    recentFiles.Load();

    recentFiles.AddPath("/uusi.dat");

    EXPECT_EQ(recentFiles.Entries().size(), 5U);
    EXPECT_EQ(ini.GetString("MruPaths", "mru1"), "/uusi.dat");
    // The default "absent" tells a key written with an empty value from a key that was never
    // written.
    EXPECT_EQ(ini.GetString("MruPaths", "mru5", "absent"), "");
}

TEST_F(MruHandlerTest, ComparisonWithTheNewestPathIsCaseSensitive)
{
    WriteList({"/Kisa.dat"});
    CMruHandler recentFiles(ini);
    recentFiles.Load();

    recentFiles.AddPath("/kisa.dat");

    EXPECT_EQ(recentFiles.GetEntry(1), "/kisa.dat");
    EXPECT_EQ(recentFiles.GetEntry(2), "/Kisa.dat");
}

} // namespace
