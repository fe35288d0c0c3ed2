/*
 * Tests the person register dialog: its lists, searching, editing in the grid, adding persons,
 * removing clubs and clearing the register. A typical test opens the dialog, searches by club,
 * ends a cell edit directly on the grid, and then clicks a button with a prompt answer or dialog
 * handler queued beforehand. Results are read both from the grid rows and by queries on the
 * register, since the two may differ while edits are unsaved. The helpers for the grid are called
 * after Open.
 */
#include "ui/register/PersonsDlg.h"

#include "texts/LanguageString.h"
#include "kit/OpenDialogs.h"
#include "platform/TextConversion.h"
#include "tests/ui/register/RegisterDialogFixture.h"
#include "ui/register/AreaSelectionDlg.h"
#include "ui/register/AreaSelectionGrid.h"
#include "ui/register/ClubDlg.h"
#include "ui/register/PersonDlg.h"
#include "ui/register/PersonsGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;

class PersonsDlgTest : public RegisterDialogFixture
{
protected:
    // Waits until the window is exposed, so that the events of showing it have been handled before
    // the grid is used.
    void Open()
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }
    void Click(int id) { dialog.Control<QPushButton>(id)->click(); }
    // Sets the club field only; a name, type or area chosen earlier stays in force for the search.
    void Search(const std::string &club)
    {
        dialog.Control<QLineEdit>(CPersonsDlg::kClubId)->setText(ToQString(club));
        Click(CPersonsDlg::kSearchId);
    }
    CPersonsGrid &Grid() { return *dialog.Grid(); }
    // Starts from row 1, because row 0 is the heading. An empty grid therefore has one row and
    // gives no names.
    Strings Names()
    {
        Strings names;
        for (int row = 1; row < Grid().GetRowCount(); ++row)
            names.push_back(Grid().GetItemText(row, CPersonsGrid::NameColumn));
        return names;
    }
    // Gives the texts in CP1252, the encoding of the expected strings.
    static Strings Items(const QComboBox *combo)
    {
        Strings items;
        for (int index = 0; index < combo->count(); ++index)
            items.push_back(ToCp1252(combo->itemText(index)));
        return items;
    }
    std::string LastMessage() { return prompts.Messages().empty() ? "" : prompts.Messages().back().text; }

    CPersonsDlg dialog;
};

TEST_F(PersonsDlgTest, OpensWithItsListsTextsAndAnEmptyGrid)
{
    Open();
    EXPECT_EQ(dialog.GetWindowText(), "Henkil\xF6rekisteri");
    EXPECT_EQ(dialog.GetDlgItemText(IDOK), "Poistu");
    EXPECT_EQ(dialog.GetDlgItemText(CPersonsDlg::kSearchId), "Hae");
    auto *types = dialog.Control<QComboBox>(CPersonsDlg::kTypeId);
    EXPECT_EQ(Items(types), (Strings{"", "Mies", "Nainen", "Poika", "Tytt\xF6"}));
    // The list has a blank first item with the value -1, but the dialog opens with no item
    // selected at all.
    EXPECT_EQ(types->currentIndex(), -1);
    EXPECT_EQ(types->itemData(0).toInt(), -1);
    EXPECT_EQ(Items(dialog.Control<QComboBox>(CPersonsDlg::kAreaId)),
              (Strings{"", "FSO", "Savo-Karjala", "Uusimaa"}));
    auto *sources = dialog.Control<QComboBox>(CPersonsDlg::kImportSourceId);
    ASSERT_EQ(sources->count(), 5);
    // The sources are not listed in the order of their values, so a choice has to be read from the
    // item data and not from its position.
    const int order[] = {1, 3, 4, 5, 2};
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(sources->itemData(index).toInt(), order[index]);
    EXPECT_EQ(sources->currentIndex(), 0);
    ASSERT_NE(dialog.Grid(), nullptr);
    EXPECT_EQ(dialog.GetDlgItem(CPersonsGrid::kControlId), dialog.Grid());
    EXPECT_EQ(Grid().GetRowCount(), 1);
    EXPECT_EQ(Grid().GetColumnCount(), 7);
}

TEST_F(PersonsDlgTest, SearchWithoutCriteriaAsksForThemAndATypeOrAreaAloneIsEnough)
{
    Open();
    Click(CPersonsDlg::kSearchId);
    EXPECT_EQ(LastMessage(), "Sy\xF6t\xE4 hakuehdot.");
    auto *types = dialog.Control<QComboBox>(CPersonsDlg::kTypeId);
    // Chosen by the item's value, not by its position in the list.
    types->setCurrentIndex(types->findData(4));
    Click(CPersonsDlg::kSearchId);
    EXPECT_EQ(Names(), Strings{"Korhonen Kalle"});
    // Clears the type, so the next search has the area as its sole criterion.
    types->setCurrentIndex(-1);
    auto *areas = dialog.Control<QComboBox>(CPersonsDlg::kAreaId);
    areas->setCurrentIndex(areas->findText("FSO"));
    Click(CPersonsDlg::kSearchId);
    // This order differs from a search by club, where the same two persons come the other way
    // round.
    EXPECT_EQ(Names(), (Strings{"Virtanen Matti", "Virtanen Maija"})) << "by club, main card users first";
    // The one message is from the first search; the two with a criterion showed none.
    EXPECT_EQ(MessageCount(), 1u);
}

TEST_F(PersonsDlgTest, NamesWithApostrophesAndWildcardsAreSearchedLiterally)
{
    // The doubled apostrophes are SQL quoting, so the stored names have a single one.
    Execute("INSERT INTO PERSON (PERSONID, CLUBID, NAME) VALUES (20, 1, 'O''Brien 100%_x');"
            "INSERT INTO PERSON (PERSONID, CLUBID, NAME) VALUES (21, 1, 'O''Brien 1000');");
    Open();
    // Names are matched from the start and without regard to case. As a wildcard, "%" in the first
    // case would also find "O'Brien 1000", and "_" in the second would match the character after
    // "100" in both names; taken literally they find one name and none.
    for (const auto &[typed, found] : std::vector<std::pair<std::string, Strings>>{
             {"o'brien 100%", {"O'Brien 100%_x"}}, {"O'Brien 100_", {}}, {"\xC5", {}}}) {
        dialog.Control<QLineEdit>(CPersonsDlg::kNameId)->setText(ToQString(typed));
        Click(CPersonsDlg::kSearchId);
        EXPECT_EQ(Names(), found) << typed;
    }
}

// Cancel keeps the old rows and the edit, No drops the edit and searches, Yes saves it first. The
// same edit is made twice, because No has thrown the first one away.
TEST_F(PersonsDlgTest, ASearchOverUnsavedEditsAsksYesNoOrCancel)
{
    Open();
    Search("AOK");
    // Row 2 is person 1: the heading is row 0, and the search by club puts the other person of AOK
    // in row 1. Ending the edit directly on the grid changes the cell without opening an editor.
    Grid().OnEndEditCell(2, CPersonsGrid::CardColumn, "13");
    prompts.QueueAnswer(IDCANCEL);
    Search("HS");
    EXPECT_EQ(LastMessage(), LoadLanguageString(63291));
    EXPECT_EQ(prompts.Messages().back().type, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(Names(), (Strings{"Virtanen Maija", "Virtanen Matti"})) << "Cancel stops the search";
    prompts.QueueAnswer(IDNO);
    // The edit survived Cancel, so this search asks again and takes the queued No.
    Search("HS");
    EXPECT_EQ(Names(), Strings{"Korhonen Kalle"});
    // The register still has the old card after No.
    EXPECT_EQ(QueryText("select cardcode from person where personid = 1"), "12");

    Search("AOK");
    Grid().OnEndEditCell(2, CPersonsGrid::CardColumn, "13");
    prompts.QueueAnswer(IDYES);
    Search("HS");
    EXPECT_EQ(QueryText("select cardcode from person where personid = 1"), "13");
}

TEST_F(PersonsDlgTest, PoistuAsksAboutEditsAndEscapeClosesWithoutAsking)
{
    Open();
    Search("AOK");
    Grid().OnEndEditCell(2, CPersonsGrid::CardColumn, "13");
    prompts.QueueAnswer(IDCANCEL);
    Click(IDOK);
    EXPECT_TRUE(dialog.isVisible());
    // The dialog is still open with its edit after Cancel, so a second click asks again; Yes saves
    // and then closes.
    prompts.QueueAnswer(IDYES);
    Click(IDOK);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QueryText("select cardcode from person where personid = 1"), "13");

    CPersonsDlg other;
    other.show();
    other.Control<QLineEdit>(CPersonsDlg::kClubId)->setText("AOK");
    other.Control<QPushButton>(CPersonsDlg::kSearchId)->click();
    other.Grid()->OnEndEditCell(2, CPersonsGrid::CardColumn, "14");
    const size_t before = MessageCount();
    // Escape drops the edit without a prompt: the message count stays the same and the register
    // keeps 13 from the first half, not 14.
    QTest::keyClick(&other, Qt::Key_Escape);
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(MessageCount(), before);
    EXPECT_EQ(QueryText("select cardcode from person where personid = 1"), "13");
}

// No leaves the four persons in place. Yes empties both persons and clubs, while the grid goes on
// showing its two rows, because it is refilled by a search and not by the clearing.
TEST_F(PersonsDlgTest, ClearingTheRegisterLeavesTheRowsShownUntilTheNextSearch)
{
    Open();
    Search("AOK");
    prompts.QueueAnswer(IDNO);
    Click(CPersonsDlg::kClearRegisterId);
    EXPECT_EQ(PersonCount(), 4);
    prompts.QueueAnswer(IDYES);
    Click(CPersonsDlg::kClearRegisterId);
    EXPECT_EQ(LastMessage(), LoadLanguageString(63483));
    EXPECT_EQ(PersonCount(), 0);
    EXPECT_EQ(QueryInt("select count(*) from club"), 0);
    EXPECT_EQ(Names().size(), 2u);
    Search("AOK");
    EXPECT_TRUE(Names().empty());
}

// The new person is appended after the rows shown and not sorted in, as by name it would come
// first. The card edit made before adding must be in the register afterwards, with the grid no
// longer marked as modified.
TEST_F(PersonsDlgTest, AnAddedPersonComesLastAndEarlierEditsAreSaved)
{
    Open();
    Search("AOK");
    Grid().OnEndEditCell(2, CPersonsGrid::CardColumn, "13");
    WhenDialogOpens(CPersonDlg::kDialogId, [](CNewDialog &person) {
        person.Control<QLineEdit>(CPersonDlg::kNameId)->setText("Aho Anna");
        person.Control<QPushButton>(IDOK)->click();
    });
    Click(CPersonsDlg::kAddId);
    EXPECT_EQ(Names(), (Strings{"Virtanen Maija", "Virtanen Matti", "Aho Anna"}));
    EXPECT_EQ(QueryText("select cardcode from person where personid = 1"), "13");
    EXPECT_FALSE(Grid().IsModified());
}

TEST_F(PersonsDlgTest, RemovingAClubInTheAreasDeletesItAndItsPersons)
{
    Open();
    WhenDialogOpens(CAreaSelectionDlg::kDialogId, [](CNewDialog &areas) {
        auto &selection = static_cast<CAreaSelectionDlg &>(areas);
        // The handler can run before the area dialog has made its grid, so wait for the grid
        // before using it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return selection.Grid() != nullptr; }));
        CAreaSelectionGrid &grid = *selection.Grid();
        // The first club of the first area, which is AOK as the remaining clubs show. Its two
        // persons go with it, bringing the count from 4 to 2.
        grid.SelectNode(grid.GetRootItem(0)->GetChild(0));
        grid.OnRemoveCommand();
        areas.Control<QPushButton>(IDOK)->click();
    });
    Click(CPersonsDlg::kAreasAndClubsId);
    EXPECT_EQ(QueryRows("select acronym from club order by acronym"), (Strings{"HS", "KR"}));
    EXPECT_EQ(PersonCount(), 2);
    EXPECT_EQ(MessageCount(), 0u);
}

TEST_F(PersonsDlgTest, RemovingOneClubWhileAddingAnotherStillDeletesTheRemovedOne)
{
    Open();
    WhenDialogOpens(CAreaSelectionDlg::kDialogId, [](CNewDialog &areas) {
        auto &selection = static_cast<CAreaSelectionDlg &>(areas);
        ASSERT_TRUE(QTest::qWaitFor([&] { return selection.Grid() != nullptr; }));
        // Registered inside the outer handler and before the click, since the club dialog opens
        // from the area dialog.
        WhenDialogOpens(CClubDlg::kDialogId, [](CNewDialog &club) {
            club.Control<QLineEdit>(CClubDlg::kAcronymId)->setText("ZZ");
            club.Control<QLineEdit>(CClubDlg::kNameId)->setText("Uusi");
            club.Control<QPushButton>(IDOK)->click();
        });
        areas.Control<QPushButton>(CAreaSelectionDlg::kAddClubId)->click();
        CAreaSelectionGrid &grid = *selection.Grid();
        // The row is looked up by its text after the club has been added, so the new club may
        // change the row numbers without harm.
        for (int row = 0; row < grid.GetItemCount(); ++row)
            if (grid.GetTreeItem(row)->GetData()->GetItemText() == "KR")
                grid.SelectNode(grid.GetTreeItem(row));
        grid.OnRemoveCommand();
        areas.Control<QPushButton>(IDOK)->click();
    });
    Click(CPersonsDlg::kAreasAndClubsId);
    // Both changes of one visit take effect: ZZ is in the register, KR is gone, and its one person
    // with it.
    EXPECT_EQ(QueryRows("select acronym from club order by acronym"), (Strings{"AOK", "HS", "ZZ"}));
    EXPECT_EQ(PersonCount(), 3);
}

TEST_F(PersonsDlgTest, AnUnreachableRegisterShowsOneMessagePerOperation)
{
    PointAtMissingRegister();
    Open();
    // Opening may show more than one message, so the search is measured against the count reached
    // here and must add exactly one.
    const size_t opened = MessageCount();
    EXPECT_GE(opened, 1u);
    Search("AOK");
    EXPECT_EQ(MessageCount(), opened + 1);
    EXPECT_EQ(Grid().GetRowCount(), 1);
    EXPECT_TRUE(dialog.isVisible());
}

} // namespace
