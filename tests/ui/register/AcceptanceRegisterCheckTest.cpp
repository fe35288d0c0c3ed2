/*
 * A card line is run through a fully started main frame, from the acceptance dialog to the offer
 * to add the person to the register. SetUp starts the frame from a settings file and adds one
 * course; AcceptTyped arms the dialog's answer and then feeds in the card. The tests differ in the
 * queued answer: Yes leads on to the person dialog and a registered row, while No leaves the row
 * unregistered.
 */
#include "app/MainFrame.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "kit/OpenDialogs.h"
#include "platform/FixedClock.h"
#include "tests/app/FrameTestFolder.h"
#include "tests/ui/register/RegisterDialogFixture.h"
#include "texts/LanguageString.h"
#include "ui/competition/KilpailijatiedotDlg.h"
#include "ui/controls/HenkiloComboBox.h"
#include "ui/register/PersonDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using CTreeItem = CMainGrid::CTreeItem;

// The card number goes in twice, once quoted and once bare. The pairs 031/00100 and 032/00200
// carry the two codes of the course "031|032|" that SetUp adds.
std::string CardLine(const std::string &card)
{
    return "\"X\",\"0\",\"0\",\"" + card + "\",\"21.12.2026 10:15:30.123\",\"21.12.2026 10:15:30.123\"," +
           card + ",0000,0000,000,00000,031,00100,032,00200,250,00320,000,00000,0000000";
}

class AcceptanceRegisterCheckTest : public RegisterDialogFixture
{
protected:
    void SetUp() override
    {
        RegisterDialogFixture::SetUp();
        program.Write("KELVORALITE.INI", "[Settings]\r\nDevice=4\r\n");
        // Built here and not with the fixture, so that the base set-up and the settings file come
        // before the frame.
        frame = std::make_unique<CMainFrame>();
        frame->InitProgramFolder(program.ModulePath());
        frame->LoadLanguageStrings();
        frame->InitFromSettings();
        frame->ActivateFrame();
        course = frame->GetMainGrid()->AddCourse("Rata A", "031|032|", "");
        QApplication::processEvents();
    }

    // Accepts the card to the finish with the name and club typed in the acceptance dialog.
    void AcceptTyped(const std::string &card, const std::string &name, const std::string &club)
    {
        // Armed before the card is processed, because the dialog opens inside ProcessCardLine. The
        // texts are captured by copy.
        WhenDialogOpens(CKilpailijatiedotDlg::kDialogId, [=](CNewDialog &dialog) {
            auto *names = dialog.Control<CHenkiloComboBox>(CKilpailijatiedotDlg::kNameId);
            names->setEditText(QString::fromStdString(name));
            dialog.Control<QLineEdit>(CKilpailijatiedotDlg::kClubId)->setText(QString::fromStdString(club));
            dialog.Control<QAbstractButton>(CKilpailijatiedotDlg::kAcceptFinishedId)->click();
        });
        frame->CardIntake().ProcessCardLine(CardLine(card), "");
    }

    FrameTestFolder program;
    FixedClock clock{QDateTime(QDate(2026, 12, 21), QTime(10, 16, 0))};
    // Declared after program and clock, so it is destroyed before them.
    std::unique_ptr<CMainFrame> frame;
    CTreeItem *course = nullptr;
};

TEST_F(AcceptanceRegisterCheckTest, AnUnknownCardAcceptedAfterYesAndOkBecomesARegisteredRow)
{
    prompts.QueueAnswer(IDYES);
    bool personDialogShown = false;
    // Capturing the local flag by reference works because this handler runs while AcceptTyped is
    // still on the stack.
    WhenDialogOpens(CPersonDlg::kDialogId, [&](CNewDialog &person) {
        personDialogShown = true;
        EXPECT_EQ(person.GetDlgItemText(CPersonDlg::kCardId), "555");
        EXPECT_EQ(person.GetDlgItemText(CPersonDlg::kNameId), "Aho Anna");
        person.Control<QAbstractButton>(IDOK)->click();
    });
    AcceptTyped("555", "Aho Anna", "HS");
    EXPECT_TRUE(personDialogShown);
    ASSERT_EQ(course->GetChildCount(), 1);
    CTreeItem *row = course->GetChild(0);
    EXPECT_EQ(row->GetData()->GetSubItemText(CompetitorCell::Name), "Aho Anna");
    EXPECT_EQ(frame->GetMainGrid()->GetRowImage(row), RowImage::RegisteredCompetitor);
    // The typed acronym HS has to be stored as club id 2, not as text.
    EXPECT_EQ(QueryText("select name, cardcode, clubid from person where personid = 11"), "Aho Anna|555|2");
    EXPECT_EQ(prompts.Messages().front().text, LoadLanguageString(63104));
}

TEST_F(AcceptanceRegisterCheckTest, AnUnknownCardAcceptedAfterNoStaysAnUnregisteredRow)
{
    prompts.QueueAnswer(IDNO);
    AcceptTyped("555", "Aho Anna", "HS");
    ASSERT_EQ(course->GetChildCount(), 1);
    EXPECT_EQ(frame->GetMainGrid()->GetRowImage(course->GetChild(0)), RowImage::Competitor);
    // Four is the count before the test, so No must not have written a person.
    EXPECT_EQ(PersonCount(), 4);
}

} // namespace
