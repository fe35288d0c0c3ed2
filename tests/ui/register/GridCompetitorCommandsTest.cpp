// The main grid's competitor commands against the register: "Muokkaa" opens the person dialog through
// the frame; a competitor added or copied by hand is offered to the register when it is not there.
#include "app/MainFrame.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "competition/MainGridMenuIds.h"
#include "kit/OpenDialogs.h"
#include "tests/ui/register/RegisterDialogFixture.h"
#include "texts/LanguageString.h"
#include "ui/competition/UusiKilpailijaDlg.h"
#include "ui/register/PersonDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;

// The fixture ties a real main frame to the test register. SetUp leaves one new course selected,
// the helpers add rows or script a dialog, and the tests then run a grid command through
// OnCommand. Dialog handlers and prompt answers must be in place before OnCommand, because the
// checks right after the call expect its dialogs to be finished.
class GridCompetitorCommandsTest : public RegisterDialogFixture
{
protected:
    void SetUp() override
    {
        RegisterDialogFixture::SetUp();
        // The frame's own cache is the one published, so code using the published cache and code
        // using the frame work on the same object.
        PersonCache::Publish(&frame.m_personCache);
        frame.ActivateFrame(false);
        grid = frame.GetMainGrid();
        course = grid->AddCourse("Rata 1", "031|", "");
        // OnCommand gets no row as a parameter, so the selection tells it where a new competitor
        // belongs.
        grid->SelectNode(course);
    }

    // Stores the person under one key both in the frame's map and in the grid row, so a test can
    // check the two sides of the same competitor. The new row is picked up as the last child of
    // the course and is returned already selected for the next command.
    CTreeItem *AddCompetitor(const std::string &key, const CPerson &person)
    {
        CPerson withPunches = person;
        withPunches.SetPunches({{"031", 100}, {"250", 300}});
        frame.m_competitorPersons[key] = withPunches;
        grid->AddCompetitor(course, person.GetCardNumber(), "031|", key, {withPunches}, "", "");
        CTreeItem *row = course->GetChild(course->GetChildCount() - 1);
        grid->SelectNode(row);
        return row;
    }

    // Registers the answer for the next dialog with this id, so call it before the command. The
    // name goes in as free text and need not be an item of the combo box list.
    void AnswerNewCompetitorDialog(const std::string &name, const std::string &club)
    {
        WhenDialogOpens(CUusiKilpailijaDlg::kDialogId, [name, club](CNewDialog &dialog) {
            dialog.Control<QComboBox>(CUusiKilpailijaDlg::kNameId)->setEditText(QString::fromLatin1(name));
            dialog.Control<QLineEdit>(CUusiKilpailijaDlg::kClubId)->setText(QString::fromLatin1(club));
            dialog.accept();
        });
    }

    std::vector<std::string> Texts()
    {
        std::vector<std::string> texts;
        for (const auto &message : prompts.Messages())
            texts.push_back(message.text);
        return texts;
    }

    CMainFrame frame;
    CMainGrid *grid = nullptr;
    CTreeItem *course = nullptr;
};

// The new name has to reach the grid row and the register row of person 1, while the two punches
// set by AddCompetitor stay in the frame's map.
TEST_F(GridCompetitorCommandsTest, ARegisterPersonIsEditedAndKeepsThePunches)
{
    CTreeItem *row = AddCompetitor(
        "k1", CPerson("1", "", "12", "Virtanen Matti", "", "", "3", 0, 1, CClub("1", "AOK", "", "", "")));
    WhenDialogOpens(CPersonDlg::kDialogId, [](CNewDialog &dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(CPersonDlg::kNameId), "Virtanen Matti");
        EXPECT_TRUE(dialog.GetDlgItem(CPersonDlg::kFindId)->isVisible());
        dialog.SetDlgItemText(CPersonDlg::kNameId, "Virtanen Matti Juhani");
        dialog.Control<QPushButton>(IDOK)->click();
    });
    grid->OnCommand(GridMenuCommand::EditCompetitor);
    EXPECT_EQ(row->GetData()->GetSubItemText(CompetitorCell::Name), "Virtanen Matti Juhani");
    EXPECT_EQ(row->GetData()->GetSubItemText(CompetitorCell::Club), "AOK");
    // The name is the first column of the row text, and the new name is 21 characters long, so the
    // cut leaves the name alone.
    EXPECT_EQ(PersonRow(1).substr(0, 21), "Virtanen Matti Juhani");
    EXPECT_EQ(frame.m_competitorPersons["k1"].GetPunches().size(), 2u);
    EXPECT_EQ(grid->GetRowImage(row), RowImage::RegisteredCompetitor);
}

TEST_F(GridCompetitorCommandsTest, CancelChangesNothing)
{
    CTreeItem *row = AddCompetitor(
        "k2", CPerson("-1", "", "55", "Aho Anna", "", "", "", 0, 0, CClub("-1", "HS", "", "", "")));
    // With no entry in the frame's map, the dialog has to take the name and card from the row
    // itself.
    frame.m_competitorPersons.erase("k2");
    WhenDialogOpens(CPersonDlg::kDialogId, [](CNewDialog &dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(CPersonDlg::kNameId), "Aho Anna") << "preset from the row";
        EXPECT_EQ(dialog.GetDlgItemText(CPersonDlg::kCardId), "55");
        dialog.Control<QPushButton>(IDCANCEL)->click();
    });
    grid->OnCommand(GridMenuCommand::EditCompetitor);
    EXPECT_EQ(row->GetData()->GetSubItemText(CompetitorCell::Name), "Aho Anna");
    EXPECT_EQ(PersonCount(), 4);
}

TEST_F(GridCompetitorCommandsTest, AnAddedCompetitorIsOfferedToTheRegisterOnlyWhenItIsNotThere)
{
    struct Case
    {
        const char *label;
        const char *name;
        const char *club;
        int answer; // 0: no question expected
        bool personDialog;
        std::int64_t persons;
    };
    // The register starts with four persons. The first case matches one of them by name and club;
    // in the others No leaves the count at 4, and Yes followed by OK in the person dialog makes it
    // 5.
    const Case cases[] = {
        {"in the register", "Virtanen Matti", "AOK", 0, false, 4},
        {"unknown, No", "Aho Anna", "HS", IDNO, false, 4},
        {"unknown, Yes and saved", "Aho Anna", "HS", IDYES, true, 5},
    };
    for (const Case &c : cases) {
        // Starts the round from a new register. SetUp also points course at a newly added course,
        // so the child count of 1 below holds in each round.
        std::filesystem::remove(databasePath);
        SetUp();
        // Counted after SetUp, so that messages from earlier rounds do not enter the checks below.
        const size_t shown = prompts.Messages().size();
        bool personDialogOpened = false;
        if (c.answer != 0)
            prompts.QueueAnswer(c.answer);
        if (c.personDialog) {
            // The handler holds references to c and the flag; it runs inside OnCommand below,
            // while both still exist.
            WhenDialogOpens(CPersonDlg::kDialogId, [&](CNewDialog &dialog) {
                personDialogOpened = true;
                EXPECT_EQ(dialog.GetDlgItemText(CPersonDlg::kNameId), c.name) << c.label;
                EXPECT_EQ(dialog.GetDlgItemText(CPersonDlg::kCardId), "") << "added without a card";
                dialog.Control<QPushButton>(IDOK)->click();
            });
        }
        AnswerNewCompetitorDialog(c.name, c.club);
        grid->OnCommand(GridMenuCommand::NewCompetitor);

        ASSERT_EQ(course->GetChildCount(), 1) << c.label << ": the row is added whatever the answer";
        EXPECT_EQ(course->GetChild(0)->GetData()->GetSubItemText(CompetitorCell::Name), c.name) << c.label;
        const auto texts = Texts();
        if (c.answer == 0) {
            EXPECT_EQ(texts.size(), shown) << c.label;
        } else {
            ASSERT_EQ(texts.size(), shown + 1) << c.label;
            EXPECT_EQ(texts.back(), LoadLanguageString(63399)) << c.label;
        }
        EXPECT_EQ(personDialogOpened, c.personDialog) << c.label;
        EXPECT_EQ(PersonCount(), c.persons) << c.label;
    }
}

// The source row holds an empty person, and the name and club come from the dialog. Comparing the
// whole message list proves that the question came once and that nothing else was shown.
TEST_F(GridCompetitorCommandsTest, ACopyOfAnUnknownPersonIsOfferedOnce)
{
    grid->AddCompetitor(course, "12", "031|", "k1", {CPerson()}, "", "");
    grid->SelectNode(course->GetChild(0));
    prompts.QueueAnswer(IDNO);
    AnswerNewCompetitorDialog("Aho Anna", "HS");
    grid->OnCommand(GridMenuCommand::CopyCompetitor);
    ASSERT_EQ(course->GetChildCount(), 2);
    EXPECT_EQ(Texts(), std::vector<std::string>{LoadLanguageString(63399)});
}

} // namespace
