/*
 * Replays card reading logs into a FakeWorkspaceHost and checks what ends up in its grid,
 * pre-entered tree, finisher list and status fields. Each log is read twice: a first pass collects
 * the card numbers and counts the lines, and the replay then gets those numbers along with a fresh
 * stream. Tests set the host's switches and pre-entered persons before the replay, since these
 * decide whether a card is filed by its codes, through its pre-entry, or turned into a pre-entered
 * person.
 */
#include "competition/IntakeTextIds.h"
#include "competition/MainGridIds.h"
#include "competition/ReadingLogReplay.h"
#include "tests/competition/FakeWorkspaceHost.h"
#include "texts/LanguageString.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;

const std::string kReadingLog = std::string(KELVORA_TEST_DATA) + "/workspace/reading.log";

class ReadingLogReplayTest : public testing::Test
{
protected:
    ReadingLogReplayTest()
    {
        // Card 1234 is the one card the register knows, so a filed row with person id 17 proves a
        // register match and id -1 the lack of one.
        host.registerByCard["1234"] = {CPerson("17", "", "1234", "Kilpailija Kaksi", "1980", "H", "3", 0, 1,
                                               CClub("5", "OK", "Orienteering Klubi", "FIN", "1"))};
    }

    void Replay(const std::string &path)
    {
        std::ifstream counting(path, std::ios::binary);
        const std::vector<std::string> cards = CReadingLogReplay::CollectCardNumbers(counting, lineCount);
        // Collecting the card numbers consumes its stream, so the replay opens the file again
        // instead of sharing it.
        std::ifstream file(path, std::ios::binary);
        CReadingLogReplay(host).Replay(file, cards);
    }

    FakeWorkspaceHost host;
    // Set by the collecting pass, not by the replay.
    int lineCount = 0;
};

TEST_F(ReadingLogReplayTest, FinishLogFilesEveryCardByItsCodes)
{
    Replay(kReadingLog);

    ASSERT_EQ(host.queriedCards.size(), 1u) << "one register query for the whole log";
    // The query keeps log order and repeats: 1234 was read twice and is asked for twice, while the
    // grid below still gives it one row.
    EXPECT_EQ(host.queriedCards[0], (std::vector<std::string>{"1234", "5678", "900", "1234", "4321"}));
    ASSERT_EQ(host.grid.GetRootCount(), 2);
    const CTreeItem *first = host.grid.GetRootItem(0);
    EXPECT_EQ(first->GetCourseCodes(), "031|032|100|");
    ASSERT_EQ(first->GetChildCount(), 3) << "the repeated line of card 1234 adds no second row";
    EXPECT_EQ(first->GetChild(0)->GetData()->GetItemText(), "1234") << "sorted by result";
    EXPECT_EQ(first->GetChild(0)->GetData()->GetSubItemText(CompetitorCell::Name), "Kilpailija Kaksi");
    EXPECT_EQ(host.FindCompetitorPerson(first->GetChild(0)->GetKey())->GetId(), "17");
    EXPECT_EQ(first->GetChild(1)->GetData()->GetItemText(), "5678");
    EXPECT_EQ(host.FindCompetitorPerson(first->GetChild(1)->GetKey())->GetId(), "-1");
    EXPECT_EQ(first->GetChild(2)->GetData()->GetItemText(), "4321");

    const CTreeItem *second = host.grid.GetRootItem(1);
    EXPECT_EQ(second->GetCourseCodes(), "041|042|");
    ASSERT_EQ(second->GetChildCount(), 1);
    EXPECT_EQ(second->GetChild(0)->GetData()->GetItemText(), "900") << "a recorder record is replayed too";

    EXPECT_EQ(host.lowBatteryCodes, (std::vector<std::string>{"032,041"})) << "one warning for the whole log";
    // Six lines hold five card readings; progress advances for the line without a card too.
    EXPECT_EQ(lineCount, 6);
    EXPECT_EQ(host.progressSteps, 6);
    EXPECT_EQ(host.panes[IntakePane::LastCard], LoadLanguageString(IntakeText::Card) + ": 4321");
}

TEST_F(ReadingLogReplayTest, PreEnteredCardIsFiledAsCardIntakeFilesIt)
{
    host.preEntered.Insert(
        new CBEnnakkoonSyotettyjenSolmu("4321", "Kilpailija Yksi", "OK", "Rata 1", "10:49:00", 0, 1, 0, ""));
    Replay(kReadingLog);

    ASSERT_EQ(host.finishers.size(), 1u);
    EXPECT_EQ(host.finishers[0].card, "4321");
    EXPECT_EQ(host.finishers[0].readingClock, "11.10.00");
    // The finish, 30 s before the reading at 11.10.00, came 1230 s after the start at 10.49.00;
    // the card's clock read 1200 at the finish, so it read -30 at the start.
    EXPECT_EQ(host.finishers[0].offset, -30);
    EXPECT_EQ(host.finishers[0].personName, "Kilpailija Yksi");
    EXPECT_EQ(host.grid.GetRootItem(0)->GetChildCount(), 2) << "the pre-entered card gets no row by codes";
}

TEST_F(ReadingLogReplayTest, PreEntryLogGivesEveryDistinctCardAPreEnteredPerson)
{
    // The answer makes the replay treat the log as a pre-entry log, which first clears the old
    // course and person set up here.
    host.preEntryAnswer = true;
    host.grid.AddCourse("Vanha", "31,", "");
    host.preEntered.Insert(new CBEnnakkoonSyotettyjenSolmu("1", "Vanha", "OK", "Vanha", "", 0, 1, 0, ""));
    Replay(kReadingLog);

    EXPECT_TRUE(host.queriedCards.empty()) << "a pre-entry log uses no register rows";
    EXPECT_EQ(host.clearings, 1);
    EXPECT_EQ(host.grid.GetRootCount(), 0);
    // Five readings with 1234 repeated leave four distinct cards: 1234, 5678, 900 and 4321.
    EXPECT_EQ(host.preEntered.GetCount(), 4);
    auto *person = dynamic_cast<CBEnnakkoonSyotettyjenSolmu *>(host.preEntered.FindByText("5678"));
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->GetCourse(), LoadLanguageString(IntakeText::UnknownCourse));
    EXPECT_EQ(person->GetAddedTime(), "20.12.2026 10:47:30");
    EXPECT_TRUE(person->IsMainCardUser());
    EXPECT_FALSE(person->IsRegisterPerson());
    EXPECT_EQ(person->GetName(), "");
}

TEST_F(ReadingLogReplayTest, LogWithoutCardLinesQueriesNothingAndKeepsPreEnteredPersons)
{
    // Even with the pre-entry answer given, a log without cards must not clear what was
    // pre-entered; a clearing here would lose the one person for nothing.
    host.preEntryAnswer = true;
    host.preEntered.Insert(new CBEnnakkoonSyotettyjenSolmu("1", "Vanha", "OK", "Rata", "", 0, 1, 0, ""));
    Replay(std::string(KELVORA_TEST_DATA) + "/workspace/status-only.log");
    EXPECT_TRUE(host.queriedCards.empty());
    EXPECT_EQ(host.clearings, 0);
    EXPECT_EQ(host.preEntered.GetCount(), 1);
}

TEST_F(ReadingLogReplayTest, LinesWithoutAQuotedCardRecordTypeAreSkipped)
{
    // The first three lines carry a card number and punches, so it is their type field that must
    // reject them; the rest are cut short, wrongly quoted or empty.
    const std::string punches = "0002,0001,000,00100,031,00212,250,00400,";
    const std::string junkLines[] = {
        "?X?,\"0\",\"0\",\"1234\",\"1\",\"20.12.2026 10:47:30.000\",1234," + punches,
        "XM,\"0\",\"0\",\"1234\",\"1\",\"20.12.2026 10:47:30.000\",1234," + punches,
        "\"XS\",\"0\",\"0\",\"1234\",\"1\",\"20.12.2026 10:47:30.000\",1234," + punches,
        "\"X\"", "\x01M\x02,,,,,,,", "\"M,\"X\",", "",
    };
    for (const std::string &line : junkLines) {
        std::istringstream counting(line + "\r\n");
        const std::vector<std::string> cards = CReadingLogReplay::CollectCardNumbers(counting, lineCount);
        std::istringstream file(line + "\r\n");
        CReadingLogReplay(host).Replay(file, cards);
        EXPECT_TRUE(cards.empty()) << line;
        // The host is shared by the whole loop, so a row left by an earlier line would show up
        // here as well.
        EXPECT_EQ(host.grid.GetRootCount(), 0) << line;
    }
}

TEST_F(ReadingLogReplayTest, ReplayFilesEveryCardWhenTheRegisterFails)
{
    host.registerFails = true;
    host.preEntered.Insert(
        new CBEnnakkoonSyotettyjenSolmu("4321", "Kilpailija Yksi", "OK", "Rata 1", "10:49:00", 0, 1, 0, ""));
    Replay(kReadingLog);

    EXPECT_EQ(host.queriedCards.size(), 1u) << "the register is tried once";
    EXPECT_EQ(host.resolutions, 0) << "no card tries the register again";
    ASSERT_EQ(host.grid.GetRootCount(), 2);
    // Two rows, not three: card 4321 is pre-entered and goes to the finishers instead.
    EXPECT_EQ(host.grid.GetRootItem(0)->GetChildCount(), 2);
    EXPECT_EQ(host.FindCompetitorPerson(host.grid.GetRootItem(0)->GetChild(0)->GetKey())->GetId(), "-1");
    ASSERT_EQ(host.finishers.size(), 1u);
    EXPECT_EQ(host.finishers[0].personName, "Kilpailija Yksi");
}

TEST(ReadingLogFieldsTest, ReadingDateTimeLosesQuotesAndFraction)
{
    // The sixth field is the one read; the fraction is cut off, so .250 gives the same second as
    // .000.
    EXPECT_EQ(
        CReadingLogReplay::ReadingDateTime("\"X\",\"0\",\"0\",\"1\",\"a\",\"20.12.2026 10:45:12.000\",1,"),
        "20.12.2026 10:45:12");
    EXPECT_EQ(
        CReadingLogReplay::ReadingDateTime("\"X\",\"0\",\"0\",\"1\",\"a\",\"20.12.2026 10:45:12.250\",1,"),
        "20.12.2026 10:45:12");
}

} // namespace
