/*
 * Runs CRegisterImport on files written by the tests and compares the clubs, persons, messages and
 * progress steps that result. A full run has four passes in order: read clubs, store clubs, read
 * persons, store persons, with the choice of clubs between the first two; each pass opens its own
 * progress window. The fixture's members steer the choice and the cancelling, so they have to be
 * set before Run. One kind of progress window counts steps and cancels at a chosen check, the
 * other records a whole bar by its caption.
 */
#include "register/RegisterImport.h"
#include "competition/ImportLineTypes.h"
#include "platform/Progress.h"
#include "register/RegisterTextIds.h"
#include "tests/register/RegisterFixture.h"
#include "texts/LanguageString.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// A progress window whose Cancel button is pressed at the given check of the given pass.
class CancellingProgress : public CProgress
{
public:
    // A null checksLeft means the window is never cancelled. steps must already hold an entry for
    // this pass, since StepIt counts up the last one.
    CancellingProgress(int *checksLeft, std::vector<int> *steps) : m_checksLeft(checksLeft), m_steps(steps) {}
    void SetStatus(const std::string &) override {}
    void SetRange(int, int) override {}
    void SetStep(int) override {}
    void SetPos(int) override {}
    void StepIt() override { ++m_steps->back(); }
    // Counts down and reports a press at exactly one check: from 2 the first check leaves 1, the
    // second leaves 0 and cancels, and later checks go below zero and answer false.
    bool CheckCancelButton() override { return m_checksLeft && --*m_checksLeft == 0; }

private:
    int *m_checksLeft;
    std::vector<int> *m_steps;
};

// What a pass did with its bar; onStep sees the number of steps so far after every step. Cancel
// is pressed from the given step on.
struct BarRecord
{
    int upper = -1;
    int position = 0;
    // Counts StepIt calls alone, while position also follows SetPos, so the two can differ.
    int steps = 0;
    int cancelFromStep = std::numeric_limits<int>::max();
    // The step count at each check for Cancel, which tells a test how late in the pass the last
    // check came.
    std::vector<int> cancelChecksAtStep;
    std::function<void(int steps)> onStep;
};

class RecordingProgress : public CProgress
{
public:
    explicit RecordingProgress(BarRecord &record) : m_record(record) {}
    void SetStatus(const std::string &) override {}
    void SetRange(int, int upper) override { m_record.upper = upper; }
    void SetStep(int) override {}
    void SetPos(int position) override { m_record.position = position; }
    void StepIt() override
    {
        ++m_record.position;
        if (m_record.onStep)
            m_record.onStep(++m_record.steps);
        else
            ++m_record.steps;
    }
    bool CheckCancelButton() override
    {
        m_record.cancelChecksAtStep.push_back(m_record.steps);
        return m_record.steps >= m_record.cancelFromStep;
    }

private:
    BarRecord &m_record;
};

class RegisterImportTest : public RegisterFixture
{
protected:
    void SetUp() override { MakeRegister(Schema::Shipped); }

    std::string WriteFile(const std::string &name, const std::string &text)
    {
        const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
        // Binary mode, since tests write \r, a byte order mark and bare Latin-1 bytes that must
        // reach the file as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The choice erases removedClubs from the map and returns choiceAccepted. Each window adds its
    // own entry to steps, and only the pass whose caption is cancelCaption gets the countdown. The
    // countdown works on the member itself, so a run uses up cancelAtCheck and it has to be set
    // again before the next.
    CRegisterImport MakeImport()
    {
        return CRegisterImport(
            [this](CRegisterImport::ClubMap &clubs) {
                for (const std::string &acronym : removedClubs)
                    clubs.erase(acronym);
                return choiceAccepted;
            },
            [this](int captionTextId) {
                steps.push_back(0);
                int *checks = captionTextId == cancelCaption ? &cancelAtCheck : nullptr;
                return std::make_unique<CancellingProgress>(checks, &steps);
            });
    }

    void Import(const std::string &path, int lineType) { MakeImport().Run(path, lineType, path, lineType); }

    std::vector<std::string> Clubs()
    {
        return QueryRows("SELECT ACRONYM, NAME, COUNTRY, AREA FROM CLUB ORDER BY ACRONYM");
    }
    // The inner join would hide a person whose club isn't in CLUB. The columns end with licence
    // number, gender type, loan card and main card user.
    std::vector<std::string> Persons()
    {
        return QueryRows("SELECT P.NAME, C.ACRONYM, P.CARDCODE, P.BIRTHYEAR, P.GENDER, P.LICENSENUMBER, "
                         "P.GENDERTYPE, P.LOANCARD, P.MAINCARDUSER FROM PERSON P JOIN CLUB C ON C.CLUBID = "
                         "P.CLUBID ORDER BY P.NAME, P.PERSONID");
    }
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto &message : prompts.Messages())
            texts.push_back(message.text);
        return texts;
    }

    std::vector<std::string> removedClubs;
    bool choiceAccepted = true;
    int cancelCaption = 0;
    int cancelAtCheck = 0;
    std::vector<int> steps;
};

// An import whose passes record their bars by caption; the choice takes every club or none.
CRegisterImport RecordingImport(std::map<int, BarRecord> &bars, bool acceptClubs)
{
    // bars is held by reference and must outlive the import. A record is made when its window
    // opens unless the test made it before, which is how a test sets cancelFromStep or onStep in
    // advance.
    return CRegisterImport(
        [acceptClubs](CRegisterImport::ClubMap &) { return acceptClubs; },
        [&bars](int captionTextId) { return std::make_unique<RecordingProgress>(bars[captionTextId]); });
}

const std::string CLUBS = "Akilles OK;AOK;Uusimaa\n"
                          "Kalevan Rasti;KR;Savo\n"
                          "Club Abroad;CA;Ulkomaat\n"
                          "Akilles Again;AOK;Other\n";
const std::string PERSONS = "header\n"
                            "101;Matti;Virtanen;H;1980;AOK;;;5001\n"
                            "101;Matti;Virtanen;H;1981;AOK;;;5002\n"
                            "102;Liisa;Koski;D;;KR;;;\n"
                            "103;Pekka;Aalto;H;1990;XYZ;;;5003\n"
                            "104;;;H;1990;AOK;;;5004\n";

TEST_F(RegisterImportTest, FederationListsFillAnEmptyRegister)
{
    const std::string clubs = WriteFile("clubs.txt", CLUBS);
    const std::string persons = WriteFile("persons.txt", PERSONS);
    MakeImport().Run(clubs, IMPORT_LINE_FEDERATION_CLUBS, persons, IMPORT_LINE_FEDERATION_PERSONS, true);
    // The first club of an acronym stays; a club abroad has no acronym and stays out.
    EXPECT_EQ(Clubs(),
              (std::vector<std::string>{"AOK|Akilles OK|Suomi|Uusimaa", "KR|Kalevan Rasti|Suomi|Savo"}));
    // The first of two equal keys stays; a club not in the register and an empty name pass over.
    EXPECT_EQ(Persons(), (std::vector<std::string>{"Koski Liisa|KR|<null>|0|0|102|1|0|1",
                                                   "Virtanen Matti|AOK|5001|1980|1|101|3|0|1"}));
    // The nameless line is reported once.
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_NE(MessageTexts()[0].find(" 1 "), std::string::npos);
}

TEST_F(RegisterImportTest, ClubsRemovedInTheChoiceBringNoPersons)
{
    // Koski's club is gone from the map before the clubs are stored, so her line ends up like that
    // of the unknown club XYZ.
    removedClubs = {"KR"};
    const std::string clubs = WriteFile("clubs.txt", CLUBS);
    const std::string persons = WriteFile("persons.txt", PERSONS);
    MakeImport().Run(clubs, IMPORT_LINE_FEDERATION_CLUBS, persons, IMPORT_LINE_FEDERATION_PERSONS);
    EXPECT_EQ(Clubs(), (std::vector<std::string>{"AOK|Akilles OK|Suomi|Uusimaa"}));
    EXPECT_EQ(Persons(), (std::vector<std::string>{"Virtanen Matti|AOK|5001|1980|1|101|3|0|1"}));
}

TEST_F(RegisterImportTest, KnownPersonsAreUpdatedOnlyWhenTheyAreTheSamePerson)
{
    // The generators are moved to the highest ids used here, so that ids drawn from them don't
    // collide with these rows.
    Execute(
        "INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles OK', 'Suomi', "
        "'Uusimaa');"
        "SET GENERATOR GEN_CLUB_ID TO 1;"
        "INSERT INTO PERSON VALUES (1, 1, 7000, 'Virtanen Matti', 1980, 1, 101, 3, 1, 0);"
        "INSERT INTO PERSON VALUES (2, 1, 7001, 'Koski Liisa', 1985, 0, 900, 1, 0, 1);"
        "INSERT INTO PERSON VALUES (3, 1, 7002, 'Aalto Aino', 1985, 0, 901, 1, 0, 1);"
        "SET GENERATOR GEN_PERSON_ID TO 3;");
    // Virtanen is matched by licence 101 although the card goes from 7000 to 5001. Koski shares
    // only the name, with 555 and 6000 against the stored 900 and 7001. Aalto has no licence and
    // is matched by card 7002.
    const std::string path = WriteFile("register.csv", "#header\n"
                                                       "101;5001;Virtanen;Matti;AOK;1980;H;3;0;1\n"
                                                       "555;6000;Koski;Liisa;AOK;1985;D;1;0;1\n"
                                                       ";7002;Aalto;Aino;AOK;1985;D;1;0;1\n"
                                                       "1;8000;Uusi;Henkilö;AOK;2015;H;;1;1;\n");
    Import(path, IMPORT_LINE_REGISTER_CSV);
    EXPECT_EQ(Persons(), (std::vector<std::string>{
                             "Aalto Aino|AOK|7002|1985|0|901|1|0|1",     // same card, nothing changed
                             "Koski Liisa|AOK|7001|1985|0|900|1|0|1",    // another licence and card: dropped
                             "Uusi Henkil\xF6|AOK|8000|2015|1|1|4|1|1",  // new, type computed
                             "Virtanen Matti|AOK|5001|1980|1|101|3|0|1", // same licence: every field written
                         }));
    // A club of the register CSV carries only its acronym and never updates the register's club.
    EXPECT_EQ(Clubs(), (std::vector<std::string>{"AOK|Akilles OK|Suomi|Uusimaa"}));
}

TEST_F(RegisterImportTest, LicenceListRenamesItsClubToTheAcronym)
{
    Execute("INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'COLE', 'Club Orient', "
            "'France', 'IDF');"
            "SET GENERATOR GEN_CLUB_ID TO 1;");
    const std::string path = WriteFile("licences.csv", "\"licence\";\"card\"\n"
                                                       "\"120\";\"5001\";\"Dupont\";\"Jean\";\"1975\";\"H\";"
                                                       "\"x\";\"COLE\";\"IDF\";\"France\"\n");
    // The list carries no club name, so the acronym is written over 'Club Orient'. The club is
    // found by its acronym, and no second row is added.
    Import(path, IMPORT_LINE_LICENCE_FILE);
    EXPECT_EQ(Clubs(), (std::vector<std::string>{"COLE|COLE|France|IDF"}));
    EXPECT_EQ(Persons(), (std::vector<std::string>{"Dupont Jean|COLE|5001|1975|1|120|3|0|1"}));
}

TEST_F(RegisterImportTest, FixedWidthListInsertsClubsWithOnlyTheirAcronym)
{
    // The name starts at offset 5, the licence number at 35, the club at 41 and the card at 103,
    // with spaces filling the gaps. The \r must not end up in the card number, and the empty last
    // line must not be reported as skipped.
    std::string line = "     Virtanen Matti";
    line.resize(35, ' ');
    line += "4321  OK-Ra";
    line.resize(103, ' ');
    line += "98765\r";
    const std::string path = WriteFile("entries.txt", line + "\n\n");
    Import(path, IMPORT_LINE_FIXED_WIDTH);
    EXPECT_EQ(Clubs(), (std::vector<std::string>{"OK-Ra|<null>|<null>|<null>"}));
    EXPECT_EQ(Persons(),
              (std::vector<std::string>{"Virtanen Matti|OK-Ra|98765|<null>|<null>|4321|<null>|0|1"}));
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(RegisterImportTest, RegisterCsvReadsUtf8AfterItsByteOrderMarkAndLatin1Otherwise)
{
    // One file mixes both encodings, so the choice can't be made once for the whole file. In the
    // second person's line byte C4 stands before an m, which is not valid UTF-8, and it is kept as
    // Latin-1. Both spellings of the club become the same bytes, hence one club row.
    const std::string path = WriteFile("register.csv", "\xEF\xBB\xBF#header\n"
                                                       "1;1;Äijälä;Öljy;ÅK;1980;H;3;0;1\n"
                                                       "2;2;\xC4mm\xE4;Liisa;\xC5K;1980;D;1;0;1\n");
    Import(path, IMPORT_LINE_REGISTER_CSV);
    EXPECT_EQ(Clubs(), (std::vector<std::string>{"\xC5K|<null>|<null>|<null>"}));
    EXPECT_EQ(Persons(), (std::vector<std::string>{"\xC4ij\xE4l\xE4 \xD6ljy|\xC5K|1|1980|1|1|3|0|1",
                                                   "\xC4mm\xE4 Liisa|\xC5K|2|1980|0|2|1|0|1"}));
}

TEST_F(RegisterImportTest, CancelAndFailuresLeaveTheRegisterAsThePassesSay)
{
    struct Case
    {
        const char *what;
        int cancelCaption;
        int cancelAtCheck;
        bool choiceAccepted;
        std::vector<std::string> clubs;
        std::vector<std::string> persons;
        std::vector<int> messages;
    };
    const std::vector<std::string> bothClubs = {"AOK|<null>|<null>|<null>", "KR|<null>|<null>|<null>"};
    // Passes before the cancelled one keep what they stored. While persons are read, the countdown
    // of 2 ends at the second line: C D is kept, E F isn't imported, and the run goes on to store
    // two persons without a message. Cancelling a store pass drops that pass's rows and shows the
    // cancelled text.
    const std::vector<Case> cases = {
        {"choice not accepted", 0, 0, false, {}, {}, {TEXT_IMPORT_CANCELLED}},
        {"cancel while clubs are stored", TEXT_STORING_CLUBS, 2, true, {}, {}, {TEXT_IMPORT_CANCELLED}},
        {"cancel while persons are read keeps the line in hand",
         TEXT_LOADING_PERSONS,
         2,
         true,
         bothClubs,
         {"A B|AOK|1|0|-1|1|-1|0|0", "C D|KR|2|0|-1|2|-1|0|0"},
         {}},
        {"cancel while persons are stored",
         TEXT_STORING_PERSONS,
         1,
         true,
         bothClubs,
         {},
         {TEXT_IMPORT_CANCELLED}},
    };
    for (const Case &testCase : cases) {
        PointAtMissingRegister();
        MakeRegister(Schema::Shipped);
        // Messages pile up over the cases, and only those added after this count belong to the
        // case.
        const size_t before = prompts.Messages().size();
        choiceAccepted = testCase.choiceAccepted;
        cancelCaption = testCase.cancelCaption;
        cancelAtCheck = testCase.cancelAtCheck;
        const std::string path = WriteFile("cancel.csv", "1;1;A;B;AOK\n2;2;C;D;KR\n3;3;E;F;KR\n");
        Import(path, IMPORT_LINE_REGISTER_CSV);
        EXPECT_EQ(Clubs(), testCase.clubs) << testCase.what;
        EXPECT_EQ(Persons(), testCase.persons) << testCase.what;
        std::vector<std::string> expected;
        for (const int textId : testCase.messages)
            expected.push_back(LoadLanguageString(textId));
        const std::vector<std::string> shown = MessageTexts();
        EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<long>(before), shown.end()), expected)
            << testCase.what;
    }
}

TEST_F(RegisterImportTest, UnreadableFileShowsImportFailedAndWritesNothing)
{
    Import(folder.filePath("missing.csv").toStdString(), IMPORT_LINE_REGISTER_CSV);
    // Both reads are given the same missing path, yet there is one message: the first failure ends
    // the run.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{LoadLanguageString(TEXT_IMPORT_FAILED)}));
    EXPECT_TRUE(Clubs().empty());
}

TEST_F(RegisterImportTest, OverlongLinesAreSkippedCountedAndReadingGoesOn)
{
    // The first line would be a good person but for its 1212 characters. The last has 999 and no
    // line end, and is counted as well. The count is 2 and not 4, though the file is read once for
    // clubs and once for persons.
    const std::string path = WriteFile("long.csv", "1;1;A;B;AOK;" + std::string(1200, 'x') +
                                                       "\n2;2;C;D;AOK\n" + std::string(999, 'y'));
    Import(path, IMPORT_LINE_REGISTER_CSV);
    EXPECT_EQ(Persons(), (std::vector<std::string>{"C D|AOK|2|0|-1|2|-1|0|0"}));
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_NE(MessageTexts()[0].find(" 2 "), std::string::npos);
}

TEST_F(RegisterImportTest, FailedInsertAtRow2001KeepsTheFirst2000Rows)
{
    std::string text;
    for (int row = 1; row <= 2001; ++row) {
        // Row 2001 gets a name of 90 letters, which makes its insert fail. It is the first row of
        // the second batch of 2000, so the first batch is already committed and stays.
        const std::string name = row == 2001 ? std::string(90, 'N') : "Name" + std::to_string(row);
        text += std::to_string(10000 + row) + ";;" + name + ";F;AOK\n";
    }
    Import(WriteFile("many.csv", text), IMPORT_LINE_REGISTER_CSV);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM PERSON"), 2000);
    ASSERT_FALSE(MessageTexts().empty());
    EXPECT_EQ(MessageTexts().back(), LoadLanguageString(TEXT_IMPORT_FAILED));
}

TEST_F(RegisterImportTest, ProgressMovesInEveryPass)
{
    const std::string path = WriteFile("steps.csv", "#header\n1;1;A;B;AOK\n2;2;C;D;KR\n");
    Import(path, IMPORT_LINE_REGISTER_CSV);
    // Club read, club store (matching, then one insert per club), person read, person store.
    EXPECT_EQ(steps, (std::vector<int>{2, 4, 2, 4}));
}

TEST_F(RegisterImportTest, EveryBarEndsFullAlsoWhenTheStoresWriteNothing)
{
    const std::string path = WriteFile("again.csv", "1;1;A;B;AOK\n2;2;C;D;KR\n");
    Import(path, IMPORT_LINE_REGISTER_CSV);
    std::map<int, BarRecord> bars;
    // The second run meets the same rows again, so no insert moves the store bars. Position is
    // checked because steps alone need not fill them.
    RecordingImport(bars, true).Run(path, IMPORT_LINE_REGISTER_CSV, path, IMPORT_LINE_REGISTER_CSV);
    ASSERT_EQ(bars.size(), 4u);
    for (const auto &[caption, bar] : bars) {
        EXPECT_GT(bar.upper, 0) << caption;
        EXPECT_EQ(bar.position, bar.upper) << caption;
    }
}

TEST_F(RegisterImportTest, TheStoreBarMovesWithEveryWrittenRowWhileTheBatchesCommit)
{
    // 4001 rows make two full batches of 2000 and one row over. Matching takes steps 1 to 4001 and
    // the inserts 4002 to 8002, so step 6001 is the 2000th insert.
    constexpr int personCount = 4001;
    std::string text;
    for (int row = 1; row <= personCount; ++row)
        text += std::to_string(row) + ";;Name" + std::to_string(row) + ";F;AOK\n";
    const std::string path = WriteFile("batches.csv", text);
    std::map<int, BarRecord> bars;
    std::map<int, std::int64_t> committedAtStep;
    // Only these two steps are watched, as each look opens a connection of its own. A -1 left over
    // would show that a step was not reached.
    for (const int step : {personCount + 2000, personCount + 2001})
        committedAtStep[step] = -1;
    bars[TEXT_STORING_PERSONS].cancelFromStep = personCount;
    bars[TEXT_STORING_PERSONS].onStep = [&](int steps) {
        if (committedAtStep.contains(steps))
            committedAtStep[steps] = QueryInt("SELECT COUNT(*) FROM PERSON");
    };
    RecordingImport(bars, true).Run(path, IMPORT_LINE_REGISTER_CSV, path, IMPORT_LINE_REGISTER_CSV);
    ASSERT_EQ(QueryInt("SELECT COUNT(*) FROM PERSON"), personCount);
    const BarRecord &store = bars[TEXT_STORING_PERSONS];
    EXPECT_EQ(store.upper, 2 * personCount);
    EXPECT_EQ(store.steps, 2 * personCount) << "matching, then one step per insert";
    // The 2000th row's step comes before its batch commits, the 2001st after it.
    EXPECT_EQ(committedAtStep,
              (std::map<int, std::int64_t>{{personCount + 2000, 0}, {personCount + 2001, 2000}}));
    // Cancel, pressed once every person was matched, is not asked while the rows are written.
    ASSERT_FALSE(store.cancelChecksAtStep.empty());
    EXPECT_LT(store.cancelChecksAtStep.back(), personCount);
    EXPECT_EQ(bars[TEXT_STORING_CLUBS].steps, 2) << "one club matched and inserted";
}

TEST_F(RegisterImportTest, APassLargerThanTheBarMovesItInSharesAndEndsFull)
{
    // More lines than the bar's 65535 steps, so 4465 of the 70000 lines bring no step.
    constexpr int lineCount = 70000;
    std::string text;
    for (int row = 1; row <= lineCount; ++row)
        text += std::to_string(row) + ";;N;F;C" + std::to_string(row) + "\n";
    const std::string path = WriteFile("wide.csv", text);
    std::map<int, BarRecord> bars;
    // Refusing the clubs ends the run after the first pass, so nothing of this size is stored.
    RecordingImport(bars, false).Run(path, IMPORT_LINE_REGISTER_CSV, path, IMPORT_LINE_REGISTER_CSV);
    const BarRecord &read = bars[TEXT_LOADING_CLUBS];
    EXPECT_EQ(read.upper, 0xFFFF);
    EXPECT_EQ(read.steps, 0xFFFF);
    EXPECT_EQ(read.position, 0xFFFF);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{LoadLanguageString(TEXT_IMPORT_CANCELLED)}));
}

} // namespace
