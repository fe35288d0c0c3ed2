// A competitor added or copied by hand in the main grid is offered to the register when it is not there.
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

// Each test gets its own frame, grid and register. The commands run synchronously as far as the
// tests are concerned: queue the prompt answer and the dialog handler first, call OnCommand, then
// check the row, the messages and the person count.
class NewCompetitorRegisterCheckTest : public RegisterDialogFixture
{
protected:
    void SetUp() override
    {
        RegisterDialogFixture::SetUp();
        PersonCache::Publish(&frame.m_personCache);
        frame.ActivateFrame(false);
        grid = frame.GetMainGrid();
        // The pointer is replaced on each SetUp call, which lets the loop below call SetUp again
        // and count the children of a new course.
        course = grid->AddCourse("Rata 1", "031|", "");
        grid->SelectNode(course);
    }

    // Takes name and club by copy, because the handler runs later, when the command opens the
    // dialog.
    void AnswerNewCompetitorDialog(const std::string &name, const std::string &club)
    {
        WhenDialogOpens(CUusiKilpailijaDlg::kDialogId, [name, club](CNewDialog &dialog) {
            dialog.Control<QComboBox>(CUusiKilpailijaDlg::kNameId)->setEditText(QString::fromLatin1(name));
            dialog.Control<QLineEdit>(CUusiKilpailijaDlg::kClubId)->setText(QString::fromLatin1(club));
            dialog.accept();
        });
    }

    // Copies the texts out of the recorded prompts, in order, so they can be compared as one list.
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

TEST_F(NewCompetitorRegisterCheckTest, AnAddedCompetitorIsOfferedToTheRegisterOnlyWhenItIsNotThere)
{
    struct Case
    {
        const char *label;
        const char *name;
        const char *club;
        // Also decides whether an answer is queued: with 0 the prompt queue gets nothing from this
        // round.
        int answer; // 0: no question expected
        bool personDialog;
        std::int64_t persons;
    };
    const Case cases[] = {
        {"in the register", "Virtanen Matti", "AOK", 0, false, 4},
        {"unknown, No", "Aho Anna", "HS", IDNO, false, 4},
        {"unknown, Yes and saved", "Aho Anna", "HS", IDYES, true, 5},
    };
    for (const Case &c : cases) {
        // Removing the file before SetUp brings the person count back to 4, whatever the previous
        // round saved.
        std::filesystem::remove(databasePath);
        SetUp();
        const size_t shown = prompts.Messages().size();
        bool personDialogOpened = false;
        if (c.answer != 0)
            prompts.QueueAnswer(c.answer);
        if (c.personDialog) {
            WhenDialogOpens(CPersonDlg::kDialogId, [&](CNewDialog &dialog) {
                // The flag tells a dialog that opened from a handler that was never called, since
                // the checks inside the handler are skipped in that case.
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
            // Stops the test here if the question is missing, because back() on the next check
            // needs at least one text.
            ASSERT_EQ(texts.size(), shown + 1) << c.label;
            EXPECT_EQ(texts.back(), LoadLanguageString(63399)) << c.label;
        }
        // In the No case no handler is registered and the flag must stay false; in the Yes case it
        // must have turned true.
        EXPECT_EQ(personDialogOpened, c.personDialog) << c.label;
        EXPECT_EQ(PersonCount(), c.persons) << c.label;
    }
}

TEST_F(NewCompetitorRegisterCheckTest, ACopyOfAnUnknownPersonIsOfferedOnce)
{
    // The row to be copied needs no register data, since the dialog supplies the name and club of
    // the copy.
    grid->AddCompetitor(course, "12", "031|", "k1", {CPerson()}, "", "");
    grid->SelectNode(course->GetChild(0));
    prompts.QueueAnswer(IDNO);
    AnswerNewCompetitorDialog("Aho Anna", "HS");
    grid->OnCommand(GridMenuCommand::CopyCompetitor);
    // The source row and its copy: answering No keeps the person out of the register but not the
    // row out of the grid.
    ASSERT_EQ(course->GetChildCount(), 2);
    EXPECT_EQ(Texts(), std::vector<std::string>{LoadLanguageString(63399)});
}

} // namespace
