/*
 * Checks how a text id becomes a text: the attached table is asked in the current language, and an
 * absent or empty entry gives way to the built-in text, which is empty for an unknown id. Table
 * and language source are shared through CLanguageContext, so a test that attaches them must
 * detach before they are destroyed. The closing tests cover the table's rule for duplicates and
 * the split of command texts at the hash.
 */
#include "platform/Ini.h"
#include "texts/BuiltinStrings.h"
#include "texts/LanguageContext.h"
#include "texts/LanguageString.h"
#include "texts/LanguageTable.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

const int kGridNameHeader = 63072;
const int kReadyText = 57345;
const int kUnknownId = 12345;

class LoadLanguageStringTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_table.Insert(4, kGridNameHeader, "NAME");
        m_table.Insert(2, kReadyText, "Klar");
        m_table.Insert(4, kReadyText, "");
        // The context reads this table and calls the lambda at lookup time, so tests may change
        // m_language or insert texts after this point and see the effect at once.
        CLanguageContext::Attach(m_table, [this] { return m_language; });
    }
    // Runs before the fixture's members are destroyed, so the context never keeps a table or a
    // captured this that is gone.
    void TearDown() override { CLanguageContext::Detach(); }

    std::string TextOnOtherThread(int textId)
    {
        std::string text;
        std::thread worker([&] { text = LoadLanguageString(textId); });
        // The join makes the worker's write to text complete before it is read here.
        worker.join();
        return text;
    }

    CLanguageTable m_table;
    std::string m_language = "4";
};

TEST_F(LoadLanguageStringTest, TranslationOfCurrentLanguage)
{
    EXPECT_EQ(LoadLanguageString(kGridNameHeader), "NAME");
}

TEST_F(LoadLanguageStringTest, OtherLanguagesTextIsNotUsed)
{
    m_language = "1";
    // The table has this id for language 2 ("Klar") and as an empty text for 4, but nothing for 1,
    // so the built-in text is used.
    EXPECT_EQ(LoadLanguageString(kReadyText), "Valmis");
}

TEST_F(LoadLanguageStringTest, EmptyTranslationFallsBackToBuiltIn)
{
    EXPECT_EQ(LoadLanguageString(kReadyText), "Valmis");
}

TEST_F(LoadLanguageStringTest, UnknownIdGivesEmptyText)
{
    EXPECT_EQ(LoadLanguageString(kUnknownId), "");
}

TEST_F(LoadLanguageStringTest, LanguageIsReadAtEveryCall)
{
    EXPECT_EQ(LoadLanguageString(kGridNameHeader), "NAME");
    m_language = "1";
    EXPECT_EQ(LoadLanguageString(kGridNameHeader), "NIMI");
    // The setting is read as a leading number: the space is skipped and reading stops after the 4.
    m_language = " 4 (English)";
    EXPECT_EQ(LoadLanguageString(kGridNameHeader), "NAME");
}

TEST_F(LoadLanguageStringTest, LettersReadAsLanguageZero)
{
    // Text without a leading number counts as 0, which is an ordinary table key and not an error:
    // once a text is stored under 0, it is found.
    m_language = "english";
    EXPECT_EQ(LoadLanguageString(kGridNameHeader), "NIMI");
    m_table.Insert(0, kGridNameHeader, "zero");
    EXPECT_EQ(LoadLanguageString(kGridNameHeader), "zero");
}

TEST_F(LoadLanguageStringTest, ForeignThreadGetsBuiltInText)
{
    // On the attaching thread the same lookup gives "NAME"; another thread does not get the
    // attached table.
    EXPECT_EQ(TextOnOtherThread(kGridNameHeader), "NIMI");
}

TEST(LoadLanguageString, FollowsLanguageOfSettingsFile)
{
    QTemporaryDir folder;
    CIni settings(folder.filePath("KELVORALITE.INI").toStdString());
    CLanguageTable table;
    table.Insert(1, kGridNameHeader, "nimi suomeksi");
    table.Insert(4, kGridNameHeader, "NAME");
    CLanguageContext::Attach(table, settings);
    // The folder is new and no language has been written, so the lookup falls to language 1.
    EXPECT_EQ(LoadLanguageString(kGridNameHeader), "nimi suomeksi");
    settings.WriteString("Settings", "Language", "4");
    EXPECT_EQ(LoadLanguageString(kGridNameHeader), "NAME");
    CLanguageContext::Detach();
    EXPECT_EQ(LoadLanguageString(kGridNameHeader), "NIMI");
}

TEST(LoadLanguageString, FollowsALanguageWrittenBehindTheProgramsBack)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("KELVORALITE.INI").toStdString();
    CIni settings(path);
    settings.WriteString("Settings", "Language", "1");
    CLanguageTable table;
    table.Insert(1, kGridNameHeader, "nimi suomeksi");
    table.Insert(4, kGridNameHeader, "NAME");
    CLanguageContext::Attach(table, settings);
    EXPECT_EQ(LoadLanguageString(kGridNameHeader), "nimi suomeksi");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the wait. CIni looks for outside changes only at intervals, and the sleep outlasts
    // one by 20 ms.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "[Settings]\r\nLanguage=4\r\n";
    std::this_thread::sleep_for(std::chrono::milliseconds(CIni::CHANGE_CHECK_MILLISECONDS + 20));
    EXPECT_EQ(LoadLanguageString(kGridNameHeader), "NAME") << "seen within the check interval";
    CLanguageContext::Detach();
}

TEST(LoadLanguageString, BuiltInTextWithoutMainFrame)
{
    EXPECT_EQ(LoadLanguageString(kGridNameHeader), "NIMI");
    EXPECT_EQ(LoadLanguageString(63227), "T&y\xF6kalut");
}

TEST(LanguageTable, FirstTextForLanguageAndIdStays)
{
    CLanguageTable table;
    table.Insert(1, 5, "first");
    table.Insert(1, 5, "second");
    // An empty text takes the place as well: "later" is dropped, and the language still counts as
    // present.
    table.Insert(2, 6, "");
    table.Insert(2, 6, "later");
    EXPECT_EQ(table.Find(1, 5), "first");
    EXPECT_EQ(table.Find(2, 6), "");
    EXPECT_TRUE(table.HasLanguage(2));
    EXPECT_FALSE(table.HasLanguage(3));
    EXPECT_EQ(table.Find(3, 5), "");
}

struct CommandTextCase
{
    const char *name;
    std::string text;
    std::string status;
    std::string tooltip;
};

// GoogleTest calls this to print a parameter, so a failure shows the case's name.
void PrintTo(const CommandTextCase &row, std::ostream *stream)
{
    *stream << row.name;
}

class CommandTextSplit : public testing::TestWithParam<CommandTextCase>
{
};

TEST_P(CommandTextSplit, StatusBeforeHashTooltipAfter)
{
    EXPECT_EQ(CommandStatusText(GetParam().text), GetParam().status);
    EXPECT_EQ(CommandTooltipText(GetParam().text), GetParam().tooltip);
}

// A second hash ends the tooltip, so "a#b#c" gives "a" and "b". A tooltip is cut at 79 characters:
// the 100 x's come back as 79. The row names become test names and must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandTextSplit,
    testing::Values(CommandTextCase{"StatusAndTooltip", "Avaa tiedosto#Avaa", "Avaa tiedosto", "Avaa"},
                    CommandTextCase{"NoHashNoTooltip", "Valmis", "Valmis", ""},
                    CommandTextCase{"LeadingHashEmptiesStatus", "#Vihje", "", "Vihje"},
                    CommandTextCase{"ThirdPartIgnored", "a#b#c", "a", "b"},
                    CommandTextCase{"LongTooltipCut", "s#" + std::string(100, 'x'), "s",
                                    std::string(79, 'x')}),
    [](const testing::TestParamInfo<CommandTextCase> &info) { return std::string(info.param.name); });

} // namespace
