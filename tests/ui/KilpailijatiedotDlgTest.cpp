#include "ui/competition/KilpailijatiedotDlg.h"

#include "competition/CardRegister.h"
#include "competition/MainGrid.h"
#include "kit/LanguageTexts.h"
#include "register/RegisterCheckHost.h"
#include "tests/register/RegisterFixture.h"
#include "texts/LanguageString.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/HenkiloComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Registers itself as the frame's register check and records each question, answering "found".
class RecordingRegisterCheck : public CRegisterCheckHost
{
public:
    // The host is shared by the whole program, so the destructor has to withdraw this object;
    // otherwise the pointer would outlive the test.
    RecordingRegisterCheck() { CRegisterCheckHost::Set(this); }
    ~RecordingRegisterCheck() override { CRegisterCheckHost::Set(nullptr); }
    bool EnsurePersonInRegister(const std::string &card, int noCard, int loanCard, int mainUser,
                                const std::string &name, const std::string &club,
                                const std::string &personId) override
    {
        // All arguments are joined into one text, so a single comparison covers both their values
        // and their order.
        calls.push_back(card + "|" + std::to_string(noCard) + "|" + std::to_string(loanCard) + "|" +
                        std::to_string(mainUser) + "|" + name + "|" + club + "|" + personId);
        return true;
    }
    std::vector<std::string> calls;
};

class KilpailijatiedotDlgTest : public RegisterFixture
{
protected:
    KilpailijatiedotDlgTest()
    {
        LanguageTexts::SetSource([](int textId) { return LoadLanguageString(textId); });
        grid.AddCourse("Rata A", "031|032|", "");
        // B and C have the same codes, which lets a test see which of two equally fitting courses
        // is chosen.
        grid.AddCourse("Rata B", "031|045|", "");
        grid.AddCourse("Rata C", "031|045|", "");
        dialog.cardNumber = "12";
        dialog.punchedCodes = "031|045|";
        dialog.punches = {{"031", 100}, {"045", 200}, {"250", 3720}};
        // These values fit together for the time tests: the reading clock less the delay is
        // 10:59:30, and the card's own result of 3700 seconds is 1.01.40.
        dialog.readingClock = "11.00.00";
        dialog.readingDelay = 30;
        dialog.cardResult = 3700;
    }

    void Open(CardRegister *cardRegister = nullptr)
    {
        // The sources come before show, because the course list and the card's persons are filled
        // in as the dialog opens. A null register leaves the persons out.
        dialog.SetSources(&grid, cardRegister, nullptr);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    QCheckBox *Check(int id) { return dialog.Control<QCheckBox>(id); }
    std::string Text(int id) { return dialog.GetDlgItemText(id); }

    CMainGrid grid;
    CKilpailijatiedotDlg dialog;
};

TEST_F(KilpailijatiedotDlgTest, OpensWithTextsTimeAndTheCourseOfThePunchedCodes)
{
    Open();
    EXPECT_EQ(dialog.GetWindowText(), "Kilpailijatietojen hyv\xE4ksynt\xE4");
    EXPECT_EQ(Text(CKilpailijatiedotDlg::kAcceptFinishedId), "Hyv\xE4ksy maaliin");
    EXPECT_EQ(Text(CKilpailijatiedotDlg::kCardId), "12");
    EXPECT_EQ(Text(CKilpailijatiedotDlg::kTimeId), "1.01.40");
    auto *courses = dialog.Control<QComboBox>(CKilpailijatiedotDlg::kCourseId);
    // The three courses of the grid follow a first entry for an unknown course, so Rata A is at
    // index 1.
    ASSERT_EQ(courses->count(), 4);
    EXPECT_EQ(courses->itemText(0), "Ei tiedossa");
    // The punched codes fit both B and C, and the later one is taken.
    EXPECT_EQ(courses->currentText(), "Rata C");
    EXPECT_EQ(dialog.GetStatusIcon(), CKilpailijatiedotDlg::kCourseOkIcon);
    // Rata A needs code 032, which was not punched. The unknown course at index 0 does not count
    // as passed either.
    courses->setCurrentIndex(1);
    EXPECT_EQ(dialog.GetStatusIcon(), CKilpailijatiedotDlg::kCourseFailedIcon);
    courses->setCurrentIndex(0);
    EXPECT_EQ(dialog.GetStatusIcon(), CKilpailijatiedotDlg::kCourseFailedIcon);
    EXPECT_TRUE(Check(CKilpailijatiedotDlg::kMainCardUserId)->isChecked());
    EXPECT_FALSE(dialog.Control<CDateTimeEdit>(CKilpailijatiedotDlg::kStartTimeId)->isEnabled());
}

TEST_F(KilpailijatiedotDlgTest, StartTimeFromTheComputerGivesTheTimeAndTheOffset)
{
    dialog.startTime = "10.00.00";
    Open();
    auto *start = dialog.Control<CDateTimeEdit>(CKilpailijatiedotDlg::kStartTimeId);
    EXPECT_EQ(start->text(), "10.00.00");
    Check(CKilpailijatiedotDlg::kTimeFromComputerId)->click();
    EXPECT_TRUE(start->isEnabled());
    // From 10:00:00 to 10:59:30 is 59.30, or 3570 seconds. The card says 3700, so the offset is
    // the difference, 130.
    EXPECT_EQ(Text(CKilpailijatiedotDlg::kTimeId), "59.30");
    EXPECT_EQ(dialog.startOffsetText, "130");
    // From 9:00:00 the time would be 1.59.30, longer than the card's 1.01.40, so the card's time
    // is kept and the offset stays empty.
    start->setText("9.00.00");
    EXPECT_EQ(Text(CKilpailijatiedotDlg::kTimeId), "1.01.40");
    EXPECT_EQ(dialog.startOffsetText, "");
    start->setText("10.00.00");
    // Unticking the box brings back the card's time and drops the offset, even though the start
    // time would fit.
    Check(CKilpailijatiedotDlg::kTimeFromComputerId)->click();
    EXPECT_EQ(Text(CKilpailijatiedotDlg::kTimeId), "1.01.40");
    EXPECT_EQ(dialog.startOffsetText, "");
}

TEST_F(KilpailijatiedotDlgTest, MarksExcludeEachOtherAndLoanCardClearsTheMainUser)
{
    Open();
    Check(CKilpailijatiedotDlg::kNoTimeId)->click();
    // No time, disqualified and not finished are separate check boxes, yet ticking one must clear
    // the one ticked before.
    Check(CKilpailijatiedotDlg::kDisqualifiedId)->click();
    EXPECT_FALSE(Check(CKilpailijatiedotDlg::kNoTimeId)->isChecked());
    Check(CKilpailijatiedotDlg::kDidNotFinishId)->click();
    EXPECT_FALSE(Check(CKilpailijatiedotDlg::kDisqualifiedId)->isChecked());
    Check(CKilpailijatiedotDlg::kLoanCardId)->click();
    EXPECT_FALSE(Check(CKilpailijatiedotDlg::kMainCardUserId)->isChecked());
    // Unticking the loan card does not bring the main user mark back; the user has to tick it
    // again.
    Check(CKilpailijatiedotDlg::kLoanCardId)->click();
    EXPECT_FALSE(Check(CKilpailijatiedotDlg::kMainCardUserId)->isChecked());
}

TEST_F(KilpailijatiedotDlgTest, AcceptButtonsSetTheChoiceAndCancelLeavesIt)
{
    Open();
    dialog.Control<QPushButton>(CKilpailijatiedotDlg::kAcceptStartedId)->click();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(dialog.choice, CKilpailijatiedotDlg::kChoiceStarted);
    EXPECT_FALSE(dialog.foundInRegister);
    EXPECT_EQ(dialog.course, "Rata C");

    // These two dialogs are given no sources, which shows that accepting and cancelling work
    // without a grid or register.
    CKilpailijatiedotDlg second;
    second.show();
    second.Control<QPushButton>(CKilpailijatiedotDlg::kAcceptFinishedId)->click();
    EXPECT_EQ(second.choice, CKilpailijatiedotDlg::kChoiceFinished);
    CKilpailijatiedotDlg third;
    third.show();
    third.Control<QPushButton>(IDCANCEL)->click();
    EXPECT_EQ(third.result(), IDCANCEL);
    EXPECT_EQ(third.choice, 0);
}

TEST_F(KilpailijatiedotDlgTest, CardOfTwoRegisterPersonsListsBothMainUserFirst)
{
    MakeRegister(Schema::Shipped);
    // The main user is inserted second and has the higher id, so being listed first can only come
    // from the main user flag.
    Execute(R"(
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles OK', 'Suomi', 'FSO');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER) VALUES (1, 1, 12, 'Virtanen Matti', 1, 0);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER) VALUES (2, 1, 12, 'Aho Kalle', 0, 1);
)");
    CardRegister cardRegister;
    Open(&cardRegister);
    auto *names = dialog.Control<CHenkiloComboBox>(CKilpailijatiedotDlg::kNameId);
    ASSERT_EQ(names->count(), 2);
    EXPECT_EQ(names->GetItemText(0), "Aho Kalle");
    EXPECT_EQ(names->currentText(), "Aho Kalle");
    EXPECT_EQ(Text(CKilpailijatiedotDlg::kClubId), "AOK");
    EXPECT_FALSE(Check(CKilpailijatiedotDlg::kLoanCardId)->isChecked());
    EXPECT_TRUE(Check(CKilpailijatiedotDlg::kMainCardUserId)->isChecked());
    // Installed only now, just before the click, so it records the question asked on accepting and
    // nothing from the opening.
    RecordingRegisterCheck check;
    dialog.Control<QPushButton>(CKilpailijatiedotDlg::kAcceptFinishedId)->click();
    EXPECT_TRUE(dialog.foundInRegister);
    // In order: card 12, not without a card, not a loan card, main user, name, club acronym and
    // the id of the listed person.
    EXPECT_EQ(check.calls, std::vector<std::string>{"12|0|0|1|Aho Kalle|AOK|2"});
    EXPECT_EQ(dialog.name, "Aho Kalle");
    EXPECT_EQ(dialog.club, "AOK");
}

TEST_F(KilpailijatiedotDlgTest, OnlyRegisterPersonOfTheCardSetsTheCardFlags)
{
    MakeRegister(Schema::Shipped);
    Execute(R"(
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles OK', 'Suomi', 'FSO');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER) VALUES (1, 1, 12, 'Virtanen Matti', 1, 0);
)");
    CardRegister cardRegister;
    Open(&cardRegister);
    // The person's own flags replace the state the dialog otherwise opens with, where the main
    // user box is ticked.
    EXPECT_TRUE(Check(CKilpailijatiedotDlg::kLoanCardId)->isChecked());
    EXPECT_FALSE(Check(CKilpailijatiedotDlg::kMainCardUserId)->isChecked());
}

} // namespace
