/*
 * Checks how the results options are read from, proposed for and written back to the program's ini
 * file, and how file names and the csv separator are derived from them. The loading tests run one
 * load sequence against an ini in a temporary test folder with the day fixed at 20 December 2026,
 * so the proposed names and captions are predictable. The last two tests need no ini.
 */
#include "platform/Ini.h"
#include "reports/ResultsDlgSettings.h"
#include "tests/app/FrameTestFolder.h"

#include <gtest/gtest.h>

namespace {

// The order matters: the day's proposals come before the run's texts, so that a saved file name or
// caption replaces the proposal instead of being overwritten by it.
void LoadForDay(CResultsDlgSettings &options, const CIni &ini, const QDate &today)
{
    options.LoadOptions(ini, "/ohjelma");
    options.ProposeForDay(today);
    options.LoadRunTexts(ini);
}

class ProgramSectionsTest : public testing::Test
{
protected:
    FrameTestFolder folder;
    CIni ini{folder.IniPath()};
    const QDate today{2026, 12, 20};
};

TEST_F(ProgramSectionsTest, ResultsOptionsDefaultWithoutAnyKey)
{
    CResultsDlgSettings options;
    LoadForDay(options, ini, today);

    EXPECT_EQ(options.newspaperResultsAmount, 10);
    EXPECT_EQ(options.linksBeginningOfCourses, 1);
    EXPECT_EQ(options.firstnameBeforeLastname, 1);
    EXPECT_EQ(options.clubInResults, 1);
    // One sum covers six options that should each be 0.
    EXPECT_EQ(options.normalResults + options.magazineResults + options.splittimeResults + options.fileType +
                  options.csvDelimiter + options.longClubNames,
              0);
    // The name holds the day as yymmdd: 20.12.2026 gives 261220, after t for results and v for
    // split times.
    EXPECT_EQ(options.resultFile, "/ohjelma/t261220.txt");
    EXPECT_EQ(options.splittimeFile, "/ohjelma/v261220.txt");
    EXPECT_EQ(options.resultCaption, "Tulokset 20.12.2026");
    EXPECT_EQ(options.splittimeCaption, "V\xe4liajat 20.12.2026");
}

TEST_F(ProgramSectionsTest, ResultsOptionsOfThisRunReplaceTheDefaultsAndTheFoldersFollowTheFiles)
{
    CResultsDlgSettings options;
    LoadForDay(options, ini, today);
    options.resultFile = "/tulokset/kisa.txt";
    options.splittimeFile = "";
    options.resultCaption = "SM-viesti";
    options.fileType = 2;
    options.Save(ini);

    CResultsDlgSettings reloaded;
    LoadForDay(reloaded, ini, today);
    EXPECT_EQ(ini.GetString("ResultsDlgSettings", "ResultsPath"), "/tulokset");
    // The split time file was saved empty, so no folder was written and the fallback comes back.
    EXPECT_EQ(ini.GetString("ResultsDlgSettings", "SplitTimesPath", "unwritten"), "unwritten");
    EXPECT_EQ(reloaded.resultFile, "/tulokset/kisa.txt");
    EXPECT_EQ(reloaded.splittimeFile, "/ohjelma/v261220.txt");
    EXPECT_EQ(reloaded.resultCaption, "SM-viesti");
    EXPECT_EQ(reloaded.fileType, 2);
}

TEST_F(ProgramSectionsTest, FileTypeOutsideTextHtmlAndCsvReadsAsText)
{
    // Valid types are 0 to 2: 3 and -1 lie just outside, and x is no number.
    for (const char *stored : {"3", "-1", "x"}) {
        ini.WriteString("ResultsDlgSettings", "FileType", stored);
        CResultsDlgSettings options;
        LoadForDay(options, ini, today);
        EXPECT_EQ(options.fileType, 0) << stored;
    }
}

TEST_F(ProgramSectionsTest, ExtensionChangeCutsOnlyTheLastPathComponent)
{
    // A dot in a folder name is no extension, only the last extension is replaced, an empty name
    // stays empty, and a bare .txt counts as an extension.
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"/a.b/results", ".txt", "/a.b/results.txt"},
        {"results", ".html", "results.html"},
        {"/t/t261220.txt", ".csv", "/t/t261220.csv"},
        {"/t/kisa.v1.txt", ".html", "/t/kisa.v1.html"},
        {"", ".txt", ""},
        {"/t/.txt", ".csv", "/t/.csv"}};
    for (const auto &[name, extension, changed] : cases)
        EXPECT_EQ(CResultsDlgSettings::WithExtension(name, extension), changed) << name;
}

TEST_F(ProgramSectionsTest, CsvDelimiterOneIsACommaAndEveryOtherValueASemicolon)
{
    const std::pair<int, char> cases[] = {{0, ';'}, {1, ','}, {2, ';'}, {-1, ';'}};
    for (const auto &[value, separator] : cases) {
        CResultsDlgSettings options;
        options.csvDelimiter = value;
        EXPECT_EQ(options.CsvSeparator(), separator) << value;
    }
}

} // namespace
