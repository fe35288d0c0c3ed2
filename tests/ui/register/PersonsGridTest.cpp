/*
 * Tests the persons grid on its own, without the dialog that normally holds it. SetUp seeds the
 * register and prepares the columns, a test then fills the grid from a search, edits cells through
 * the same calls that the cell editors make, and saves or deletes. Results are read from the
 * cells, the modified flag and the register. The search that the grid asks for after a delete is
 * replaced by a counter, so the grid is not filled again by itself.
 */
#include "ui/register/PersonsGrid.h"

#include "texts/LanguageString.h"
#include "kit/gridctrl/GridCellCombo.h"
#include "tests/ui/register/RegisterDialogFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

class PersonsGridTest : public RegisterDialogFixture
{
protected:
    void SetUp() override
    {
        // The base creates the register first, and the columns must be there before a fill. One
        // test calls SetUp again for a fresh register with the same grid object.
        RegisterDialogFixture::SetUp();
        grid.SetUpColumns();
        grid.SetSearchAgain([this] { ++searches; });
    }

    // The persons of club AOK, in name order: Virtanen Maija (row 1), Virtanen Matti (row 2).
    void FillAok() { grid.FillFromSearch("-1", "AOK", "-1", "-1", -1); }
    // Gives null when the cell is not a combo cell.
    CGridCellCombo *Combo(int row, int column)
    {
        return dynamic_cast<CGridCellCombo *>(grid.GetCell(row, column));
    }
    // As the cell's editor does: the chosen index is stored, then the edit ends with its text.
    void ChooseClub(int row, int clubId)
    {
        CGridCellCombo *club = Combo(row, CPersonsGrid::ClubColumn);
        // Goes by the club id in the item data, where -1 is the empty first entry. An id that is
        // not offered leaves the cell unchanged.
        for (int index = 0; index < club->GetOptionCount(); ++index) {
            if (club->GetItemData(index) == clubId) {
                club->SetSelectedIndex(index);
                grid.OnEndEditCell(row, CPersonsGrid::ClubColumn, club->GetOptions()[index]);
            }
        }
    }
    // A click in a check cell, with its notifications routed back as the register dialog does.
    void ClickCheck(int row, int column)
    {
        // The two check columns have separate handlers, so the column decides which one gets the
        // notification.
        auto route = [&](int code) {
            column == CPersonsGrid::LoanCardColumn ? grid.OnLoanCardCheck(row, column, code)
                                                   : grid.OnMainCardUserCheck(row, column, code);
        };
        // The first notification goes out before the check flips and the second after it, so a
        // handler can compare the two states.
        route(GVN_CHECKCHANGING);
        grid.SetCheck(row, column, !grid.GetCheck(row, column));
        route(GVN_CHECKCHANGED);
    }
    std::string LastMessage() { return prompts.Messages().empty() ? "" : prompts.Messages().back().text; }

    CPersonsGrid grid;
    // Counts the searches requested by the grid.
    int searches = 0;
};

// Row 1 is person 2 and row 2 is person 1, because the rows follow the names and not the ids.
TEST_F(PersonsGridTest, FillShowsClubAndTypeSelectedAndTheAreaReadOnly)
{
    EXPECT_EQ(grid.GetItemText(0, 0), "Nimi");
    EXPECT_EQ(grid.GetItemText(0, 6), "Kortin omistaja/p\xE4\xE4k\xE4ytt\xE4j\xE4");
    FillAok();
    ASSERT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetItemText(1, CPersonsGrid::NameColumn), "Virtanen Maija");
    // The name cell carries the person id as its item data, here 2 for Virtanen Maija.
    EXPECT_EQ(grid.GetItemData(1, CPersonsGrid::NameColumn), 2);
    EXPECT_EQ(grid.GetItemText(2, CPersonsGrid::CardColumn), "12");
    CGridCellCombo *club = Combo(2, CPersonsGrid::ClubColumn);
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(club->GetStyle(), CBS_DROPDOWNLIST);
    // An empty choice comes first, then the acronyms in alphabetical order. AOK is at index 1 and
    // its club id is 1 as well.
    EXPECT_EQ(club->GetOptions(), (std::vector<std::string>{"", "AOK", "HS", "KR"}));
    EXPECT_EQ(club->GetItemData(club->GetSelectedIndex()), 1);
    EXPECT_EQ(club->GetText(), "AOK");
    EXPECT_EQ(grid.GetItemText(2, CPersonsGrid::AreaColumn), "FSO");
    EXPECT_TRUE(grid.IsItemReadOnly(2, CPersonsGrid::AreaColumn));
    CGridCellCombo *type = Combo(2, CPersonsGrid::TypeColumn);
    EXPECT_EQ(type->GetText(), "Mies");
    EXPECT_EQ(type->GetItemData(type->GetSelectedIndex()), 3);
    EXPECT_TRUE(grid.GetCheck(1, CPersonsGrid::LoanCardColumn));
    EXPECT_FALSE(grid.GetCheck(1, CPersonsGrid::MainCardUserColumn));
    EXPECT_EQ(grid.GetItemText(1, CPersonsGrid::LoanCardColumn), "Lainakortti");
    // Setting texts, choices and checks during a fill must not count as editing.
    EXPECT_FALSE(grid.IsModified());
}

// Lahti Liisa is seeded with NULL for card, birth year, sex, licence and type. Saving turns the
// missing type into -1, while the birth year, sex and licence stay NULL.
TEST_F(PersonsGridTest, APersonWithoutATypeShowsAnEmptyTypeAndSavesMinusOne)
{
    grid.FillFromSearch("Lahti", "-1", "-1", "-1", -1);
    ASSERT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(Combo(1, CPersonsGrid::TypeColumn)->GetSelectedIndex(), -1);
    grid.OnEndEditCell(1, CPersonsGrid::CardColumn, "31");
    ASSERT_TRUE(grid.SaveChanges());
    EXPECT_EQ(PersonRow(4), "Lahti Liisa|31|<null>|<null>|<null>|-1|0|1|3");
}

TEST_F(PersonsGridTest, EditsAndEachCheckClickSetModified)
{
    FillAok();
    // Maija's card is already 123, so ending an edit with that text changes nothing.
    grid.OnEndEditCell(1, CPersonsGrid::CardColumn, "123");
    EXPECT_FALSE(grid.IsModified()) << "the same text is no edit";
    grid.OnEndEditCell(1, CPersonsGrid::CardColumn, "124");
    EXPECT_TRUE(grid.IsModified());

    // Filling again reads the register, which drops the unsaved 124 and clears the flag.
    FillAok();
    EXPECT_FALSE(grid.IsModified());
    ClickCheck(2, CPersonsGrid::LoanCardColumn);
    ClickCheck(2, CPersonsGrid::LoanCardColumn);
    // The flag records that a click happened and is not worked out by comparing with the stored
    // value.
    EXPECT_TRUE(grid.IsModified()) << "on, then off";
    EXPECT_FALSE(grid.GetCheck(2, CPersonsGrid::LoanCardColumn));

    FillAok();
    // Club 2 is HS, so the read-only area cell of the row has to follow to Uusimaa.
    ChooseClub(2, 2);
    EXPECT_TRUE(grid.IsModified());
    EXPECT_EQ(grid.GetItemText(2, CPersonsGrid::AreaColumn), "Uusimaa");
}

TEST_F(PersonsGridTest, SaveUpdatesEveryRowKeepingLicenceBirthYearAndSex)
{
    FillAok();
    grid.OnEndEditCell(2, CPersonsGrid::NameColumn, "Virtanen Matti Juhani");
    ChooseClub(2, 3);
    ClickCheck(2, CPersonsGrid::LoanCardColumn);
    // Sets the choice without ending an edit, so the save must take the type from the combo
    // itself. The flag is already set by the edits above.
    Combo(1, CPersonsGrid::TypeColumn)->SelectByItemData(2);
    ASSERT_TRUE(grid.SaveChanges());
    EXPECT_FALSE(grid.IsModified());
    // The edits give a new name, club 3 and loan card 1. The birth year 1980, sex 1 and licence
    // 501 were not edited and must survive the update.
    EXPECT_EQ(PersonRow(1), "Virtanen Matti Juhani|12|1980|1|501|3|1|1|3");
    EXPECT_EQ(PersonRow(2), "Virtanen Maija|123|1990|0|<null>|2|1|0|1");
    EXPECT_EQ(PersonCount(), 4);
    EXPECT_EQ(MessageCount(), 0u);
}

// A save is all or nothing: one bad row also holds back the good rows. In each case row 2 gets
// card 13, and person 1 must still have 12 in the register afterwards.
TEST_F(PersonsGridTest, AShortNameOrAMissingClubBlocksTheWholeSave)
{
    struct Case
    {
        const char *label;
        std::function<void()> edit;
        int textId;
    };
    const Case cases[] = {
        {"one-letter name in another row",
         [&] {
             grid.OnEndEditCell(1, CPersonsGrid::NameColumn, "V");
             grid.OnEndEditCell(2, CPersonsGrid::CardColumn, "13");
         },
         63280},
        {"empty club",
         [&] {
             ChooseClub(1, -1);
             grid.OnEndEditCell(2, CPersonsGrid::CardColumn, "13");
         },
         63453},
        {"club gone from the register",
         [&] {
             grid.OnEndEditCell(2, CPersonsGrid::CardColumn, "13");
             // Moves AOK to id 21 behind the grid, so the id 1 held by the combos no longer
             // matches a club.
             Execute("update club set clubid = 21 where clubid = 1;");
         },
         63453},
    };
    for (const Case &c : cases) {
        // The old database file has to go before SetUp creates the register anew, so that no case
        // sees the changes of the one before.
        std::filesystem::remove(databasePath);
        SetUp();
        FillAok();
        c.edit();
        EXPECT_FALSE(grid.SaveChanges()) << c.label;
        EXPECT_EQ(LastMessage(), LoadLanguageString(c.textId)) << c.label;
        EXPECT_TRUE(grid.IsModified()) << c.label;
        EXPECT_EQ(QueryText("select cardcode from person where personid = 1"), "12") << c.label;
        // Compares two truth values. With the empty club chosen the index is 0, so both sides are
        // false; in the other cases AOK stays at index 1 and both are true.
        EXPECT_EQ(Combo(1, CPersonsGrid::ClubColumn)->GetSelectedIndex() == 1,
                  std::string(c.label) != "empty club")
            << c.label << ": the row keeps its club choice";
    }
}

TEST_F(PersonsGridTest, DeleteRemovesTheSelectedPersonsAndSearchesAgain)
{
    FillAok();
    // Row 2 is person 1, selected across its full width.
    grid.SetSelectedRange(2, 0, 2, CPersonsGrid::ColumnCount - 1);
    grid.DeleteSelected();
    EXPECT_EQ(QueryInt("select count(*) from person where personid = 1"), 0);
    EXPECT_EQ(PersonCount(), 3);
    EXPECT_EQ(searches, 1);

    // A range of -1 clears the selection. The rows are still shown, because the counter does not
    // refill the grid.
    grid.SetSelectedRange(-1, -1, -1, -1);
    grid.DeleteSelected();
    EXPECT_EQ(PersonCount(), 3);
    EXPECT_EQ(searches, 2) << "an empty selection deletes nothing and searches again";
}

// Adding a row must not reload the grid, or the unsaved card 124 would be lost. Person 3 belongs
// to HS and is appended even though the grid was filled for AOK.
TEST_F(PersonsGridTest, AnAddedPersonsRowComesLastAndKeepsTheModifiedFlag)
{
    FillAok();
    grid.OnEndEditCell(1, CPersonsGrid::CardColumn, "124");
    grid.AddPersonRow(3);
    ASSERT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(grid.GetItemText(3, CPersonsGrid::NameColumn), "Korhonen Kalle");
    EXPECT_EQ(grid.GetItemText(1, CPersonsGrid::CardColumn), "124");
    EXPECT_TRUE(grid.IsModified());
    // An id of -1 adds no row.
    grid.AddPersonRow(-1);
    EXPECT_EQ(grid.GetRowCount(), 4);
}

// AAA sorts before AOK and pushes it from index 1 to 2. The choice must therefore be found again
// by club id, since keeping index 1 would silently move the person to AAA.
TEST_F(PersonsGridTest, RefreshedClubCellsOfferANewClubAndKeepTheirChoice)
{
    FillAok();
    Execute("INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (5, 'AAA', 'Uusi', 'Suomi', "
            "'Lappi');");
    grid.RefreshClubCombos();
    CGridCellCombo *club = Combo(2, CPersonsGrid::ClubColumn);
    EXPECT_EQ(club->GetOptions(), (std::vector<std::string>{"", "AAA", "AOK", "HS", "KR"}));
    EXPECT_EQ(club->GetText(), "AOK");
    EXPECT_EQ(club->GetItemData(club->GetSelectedIndex()), 1);
}

} // namespace
