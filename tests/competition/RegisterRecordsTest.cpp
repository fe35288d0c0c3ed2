/*
 * Checks the parts of the person records and grid that read the club and person register, using a
 * register that the fixture fills with one club and one person before each test. A person built
 * from a club id looks the club up itself, and a name chosen in the grid turns a row's unknown
 * person into the registered one.
 */
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "competition/Person.h"
#include "tests/competition/FakeCompetitionHost.h"
#include "tests/register/RegisterFixture.h"

#include <gtest/gtest.h>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;

const char *const Register = R"(
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (12, 'AOK', 'Akilles OK', 'Suomi', 'FSO');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (7, 12, 1299, 'Virtanen Matti', 1980, 1, 501, 3, 0, 1);
)";

class RegisterRecordsTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        // The tables must exist before the INSERT statements can run.
        MakeRegister(Schema::Shipped);
        Execute(Register);
    }
};

} // namespace

TEST_F(RegisterRecordsTest, PersonReadsItsClubFromTheRegister)
{
    // The second argument is a club id, not a licence number; the club's four other fields come
    // from the register.
    CPerson person("7", "12", "501", "1299", "Virtanen Matti", "1980", "1", "3", 0, 1);
    EXPECT_EQ(person.GetClubId(), "12");
    EXPECT_EQ(person.GetClubAcronym(), "AOK");
    EXPECT_EQ(person.GetClubName(), "Akilles OK");
    EXPECT_EQ(person.GetClubCountry(), "Suomi");
    EXPECT_EQ(person.GetClubArea(), "FSO");
    EXPECT_EQ(person.GetBirthYear(), "1980");
    EXPECT_EQ(person.GetMainCardUser(), 1);
}

TEST_F(RegisterRecordsTest, PersonWithAnUnknownClubKeepsTheDefaultClub)
{
    CPerson person("7", "99", "", "1299", "Virtanen Matti", "", "", "", 0, 0);
    EXPECT_TRUE(person.GetClub() == CClub());
    EXPECT_EQ(person.GetClubId(), "");

    // An unreachable register has the same effect as an unknown club: the person is still built,
    // with an empty club acronym.
    PointAtMissingRegister();
    CPerson unreachable("7", "12", "", "", "Virtanen Matti", "", "", "", 0, 0);
    EXPECT_EQ(unreachable.GetClubAcronym(), "");
    EXPECT_EQ(unreachable.GetName(), "Virtanen Matti");
}

TEST_F(RegisterRecordsTest, ChosenCandidateBecomesTheCompetitor)
{
    FakeCompetitionHost host;
    CMainGrid grid;
    CTreeItem *course = grid.AddCourse("A", "31", "");
    CPerson readCard("-1", "", "", "1299", "", "", "", 0, 0, CClub());
    readCard.SetPunches({CPunchInfo("31", 100)});
    host.persons["k"] = readCard;
    CTreeItem *row = grid.AddCompetitor(course, "1299", "31|", "k", {readCard}, "", "");
    const int listRow = grid.GetCurIndex(row);

    // No chosen text leaves the person unchanged.
    grid.OnPersonChosen({listRow, 1, std::nullopt}, 0);
    EXPECT_EQ(host.persons["k"].GetId(), "-1");

    // A name the register lacks is only shown in the row; the stored person stays unknown.
    grid.OnPersonChosen({listRow, 1, std::string("Nobody Known")}, 1);
    EXPECT_EQ(host.persons["k"].GetId(), "-1");
    EXPECT_EQ(row->GetData()->GetSubItemText(CompetitorCell::Name), "Nobody Known");
    EXPECT_EQ(row->GetData()->GetSubItemText(CompetitorCell::Club), "");

    // A registered name replaces the person but carries over the punches read from the card.
    grid.OnPersonChosen({listRow, 1, std::string("Virtanen Matti")}, 0);
    const CPerson &chosen = host.persons["k"];
    EXPECT_EQ(chosen.GetId(), "7");
    EXPECT_EQ(chosen.GetClubAcronym(), "AOK");
    ASSERT_EQ(chosen.GetPunches().size(), 1u);
    EXPECT_EQ(chosen.GetPunches()[0].GetTime(), 100);
    EXPECT_EQ(row->GetData()->GetSubItemText(CompetitorCell::Name), "Virtanen Matti");
    EXPECT_EQ(row->GetData()->GetSubItemText(CompetitorCell::Club), "AOK");
    EXPECT_EQ(prompts.Messages().size(), 0u);

    // A row index outside the grid must be tolerated.
    grid.OnPersonChosen({99, 1, std::string("Virtanen Matti")}, 0);
}
