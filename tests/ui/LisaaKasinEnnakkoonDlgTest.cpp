/*
 * Drives a dialog that takes a person's card, name, club, start time and course, and checks what
 * each action leaves in its controls and public fields. Tests call Show, which sets fields before
 * the window opens, then act through FindByCard, Click or a control itself and read back with
 * Text, Checked and NameList. The fixture owns the current dialog, so a second Show replaces it
 * and ends the life of each control pointer taken from the first. Where a test presses OK, a
 * recording host takes the register check and keeps its arguments.
 */
#include "ui/preentry/LisaaKasinEnnakkoonDlg.h"
#include "kit/LanguageTexts.h"
#include "register/RegisterCheckHost.h"
#include "texts/LanguageString.h"
#include "tests/register/RegisterFixture.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/controls/HenkiloComboBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Card 500 has two holders, with person 12 as its main user, while card 600 has one, person 13,
// with the loan mark set. No row holds card 777, which the search for an unknown card relies on.
const char *const Holders = R"(
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles OK', 'Suomi', 'FSO');
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (2, 'KR', 'Kalevan Rasti', 'Suomi', 'FSO');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER) VALUES (11, 1, 500, 'Virtanen Matti', 0, 0);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER) VALUES (12, 2, 500, 'Virtanen Maija', 0, 1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER) VALUES (13, 2, 600, 'Kivi Kalle', 1, 0);
)";

// Records the register checks of OK.
class RecordingRegisterCheck : public CRegisterCheckHost
{
public:
    // Construction installs the object as the register host and destruction sets the host to null,
    // not to an earlier one, so use one at a time.
    RecordingRegisterCheck() { Set(this); }
    ~RecordingRegisterCheck() override { Set(nullptr); }

    bool EnsurePersonInRegister(const std::string &card, int noCard, int loanCard, int mainUser,
                                const std::string &name, const std::string &club,
                                const std::string &personId) override
    {
        // The three flags are joined without separators in the order noCard, loanCard, mainUser:
        // "001" means that just mainUser was set. The person id comes last, so it can be cut out
        // after the final bar.
        calls.push_back(card + "|" + std::to_string(noCard) + std::to_string(loanCard) +
                        std::to_string(mainUser) + "|" + name + "|" + club + "|" + personId);
        // Success here is what the OK test later expects to find in inRegister.
        return true;
    }

    std::vector<std::string> calls;
};

class LisaaKasinEnnakkoonDlgTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        // The tables must exist before the rows of Holders can be inserted.
        MakeRegister(Schema::Shipped);
        Execute(Holders);
        LanguageTexts::SetSource([](int textId) { return LoadLanguageString(textId); });
    }

    // The dialog shown (not modal), its members set by the preparation first.
    CLisaaKasinEnnakkoonDlg &Show(const std::function<void(CLisaaKasinEnnakkoonDlg &)> &prepare = {})
    {
        // A new dialog is built before the assignment destroys the old one. The returned reference
        // is good until the next call.
        CLisaaKasinEnnakkoonDlg::Sources sources;
        // "Rata 10" also begins with "Rata 1", so a course chosen by its beginning has two
        // candidates.
        sources.courses = {"Rata 1", "Rata 10", "Rata 2"};
        // The callback counts up before it answers, so the first number handed out is 41. It
        // captures the fixture, which outlives the dialog it owns.
        sources.takeFreeNumber = [this] { return std::to_string(++freeNumbers); };
        dialog = std::make_unique<CLisaaKasinEnnakkoonDlg>(sources);
        // The fields are filled between construction and show, so the dialog has them when it
        // opens. An empty function is skipped, as calling it would throw.
        if (prepare)
            prepare(*dialog);
        dialog->show();
        QApplication::processEvents();
        return *dialog;
    }

    // Calls the search handler directly, so the result depends on neither focus nor key handling.
    void FindByCard(const std::string &card)
    {
        dialog->Control<QLineEdit>(CLisaaKasinEnnakkoonDlg::kCardId)->setText(QString::fromStdString(card));
        dialog->OnFindPerson();
    }

    // Gives each entry as name/club in list order, so a comparison also checks the sorting. The
    // names come out as UTF-8, unlike the single-byte texts of the dialog, which makes no
    // difference for ASCII names.
    std::vector<std::string> NameList() const
    {
        auto *names = dialog->Control<CHenkiloComboBox>(CLisaaKasinEnnakkoonDlg::kNameId);
        std::vector<std::string> texts;
        for (int i = 0; i < names->count(); ++i)
            texts.push_back(names->itemText(i).toStdString() + "/" + names->GetItemClub(i));
        return texts;
    }

    std::string Text(int id) const { return dialog->GetDlgItemText(id); }
    bool Checked(int id) const { return dialog->IsDlgButtonChecked(id); }
    // Going through QAbstractButton lets one helper serve both check boxes and push buttons.
    void Click(int id) { dialog->Control<QAbstractButton>(id)->click(); }

    int freeNumbers = 40;
    std::unique_ptr<CLisaaKasinEnnakkoonDlg> dialog;
};

TEST_F(LisaaKasinEnnakkoonDlgTest, SearchByCardFillsFromTheRegisterByHowManyHoldIt)
{
    // A new dialog starts with the main user box ticked. Clearing it first lets the check below
    // show that a search with two holders does not tick it, though the first one listed is the
    // main user.
    Show([](CLisaaKasinEnnakkoonDlg &d) { d.mainUser = 0; });
    FindByCard("500");
    EXPECT_EQ(NameList(), (std::vector<std::string>{"Virtanen Maija/KR", "Virtanen Matti/AOK"}))
        << "the main user first";
    EXPECT_EQ(Text(CLisaaKasinEnnakkoonDlg::kNameId), "Virtanen Maija");
    EXPECT_EQ(Text(CLisaaKasinEnnakkoonDlg::kClubId), "KR");
    EXPECT_EQ(dialog->personId, "-1") << "two holders: no person taken over";
    EXPECT_FALSE(Checked(CLisaaKasinEnnakkoonDlg::kMainUserId));

    // A single holder is taken over whole: the id 13 and the loan mark come from the register row.
    FindByCard("600");
    EXPECT_EQ(NameList(), std::vector<std::string>{"Kivi Kalle/KR"});
    EXPECT_EQ(Text(CLisaaKasinEnnakkoonDlg::kNameId), "Kivi Kalle");
    EXPECT_EQ(dialog->personId, "13");
    EXPECT_TRUE(Checked(CLisaaKasinEnnakkoonDlg::kLoanCardId));
    EXPECT_FALSE(Checked(CLisaaKasinEnnakkoonDlg::kMainUserId));
    // A search that finds its person moves the focus to OK, which the editing mode below does not
    // do.
    EXPECT_EQ(QApplication::focusWidget(), dialog->GetDlgItem(IDOK));

    // This step needs the list and texts left by the search for 600, so the order of the three
    // searches matters.
    FindByCard("777");
    EXPECT_EQ(NameList(), std::vector<std::string>{"Kivi Kalle/KR"}) << "nobody holds it: the list stays";
    EXPECT_EQ(Text(CLisaaKasinEnnakkoonDlg::kNameId), "Kivi Kalle");
    EXPECT_EQ(Text(CLisaaKasinEnnakkoonDlg::kClubId), "KR");
}

TEST_F(LisaaKasinEnnakkoonDlgTest, EditingKeepsTheFocusAndSearchAtOpenRunsOnce)
{
    Show([](CLisaaKasinEnnakkoonDlg &d) {
        d.card = "600";
        d.editing = true;
        d.searchAtOpen = true;
    });
    // Runs the event loop for a moment so that a search delayed until after opening is finished
    // before the checks.
    QTest::qWait(20);
    EXPECT_EQ(Text(CLisaaKasinEnnakkoonDlg::kNameId), "Kivi Kalle");
    EXPECT_NE(QApplication::focusWidget(), dialog->GetDlgItem(IDOK));
    // The escape is one cp1252 byte, so window texts are compared in that encoding and not as
    // UTF-8.
    EXPECT_EQ(dialog->GetWindowText(), "Ennakkoon sy\xf6tettyjen muokkaus");
    EXPECT_EQ(Text(IDOK), "Muokkaa");
}

TEST_F(LisaaKasinEnnakkoonDlgTest, EnterInTheCardFieldSearchesAndNeverCloses)
{
    Show();
    auto *card = dialog->Control<QLineEdit>(CLisaaKasinEnnakkoonDlg::kCardId);
    card->setFocus();
    card->setText("600");
    // Return in a QDialog normally presses the default button, so the window must still be visible
    // afterwards. The wait gives a delayed search or close time to happen.
    QTest::keyClick(card, Qt::Key_Return);
    QTest::qWait(20);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Text(CLisaaKasinEnnakkoonDlg::kNameId), "Kivi Kalle");
}

TEST_F(LisaaKasinEnnakkoonDlgTest, UnreachableRegisterEmptiesTheListAndFillsNothing)
{
    Show([](CLisaaKasinEnnakkoonDlg &d) { d.name = "Oma Nimi"; });
    FindByCard("600");
    // Makes sure that the list has an entry to lose, or the empty list below would prove nothing.
    ASSERT_EQ(NameList().size(), 1U);
    PointAtMissingRegister();
    FindByCard("500");
    // A failed lookup differs from an unknown card: the list is emptied, while the name already
    // found stays in the field.
    EXPECT_TRUE(NameList().empty());
    EXPECT_EQ(Text(CLisaaKasinEnnakkoonDlg::kNameId), "Kivi Kalle");
}

TEST_F(LisaaKasinEnnakkoonDlgTest, StartTimeCourseAndTheCheckBoxes)
{
    Show([](CLisaaKasinEnnakkoonDlg &d) {
        d.startTime = "08.05.30";
        d.course = "Rata 1";
        d.timeFromComputer = 1;
    });
    auto *start = dialog->Control<CDateTimeEdit>(CLisaaKasinEnnakkoonDlg::kStartTimeId);
    EXPECT_EQ(start->GetDateTime().time(), QTime(8, 5, 30));
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(Text(CLisaaKasinEnnakkoonDlg::kCourseId), "Rata 1") << "the first course beginning with it";
    // With timeFromComputer at 1 the start time can be edited, and one click on the box locks it.
    Click(CLisaaKasinEnnakkoonDlg::kTimeFromComputerId);
    EXPECT_FALSE(start->isEnabled());

    // The box is ticked although nothing above set it. Ticking the loan card clears it, and
    // clearing the loan card does not bring it back.
    EXPECT_TRUE(Checked(CLisaaKasinEnnakkoonDlg::kMainUserId));
    Click(CLisaaKasinEnnakkoonDlg::kLoanCardId);
    EXPECT_FALSE(Checked(CLisaaKasinEnnakkoonDlg::kMainUserId));
    Click(CLisaaKasinEnnakkoonDlg::kLoanCardId);
    EXPECT_FALSE(Checked(CLisaaKasinEnnakkoonDlg::kMainUserId)) << "clearing the loan card sets nothing";

    auto *card = dialog->Control<QLineEdit>(CLisaaKasinEnnakkoonDlg::kCardId);
    // The first free number is 41 and the card field is locked. Unticking unlocks the field but
    // takes no further number, or the text would become 42.
    Click(CLisaaKasinEnnakkoonDlg::kNoCardId);
    EXPECT_EQ(card->text(), "41");
    EXPECT_FALSE(card->isEnabled());
    Click(CLisaaKasinEnnakkoonDlg::kNoCardId);
    EXPECT_EQ(card->text(), "41");
    EXPECT_TRUE(card->isEnabled());

    // A separate edit with the same mask supplies the expected text, so the test does not fix how
    // an unset time looks.
    CDateTimeEdit plain;
    plain.SetMask("hh.mm.ss");
    // From here on start and card point to controls of the destroyed dialog and must not be used.
    Show();
    EXPECT_EQ(Text(CLisaaKasinEnnakkoonDlg::kStartTimeId), plain.text().toStdString())
        << "an empty start time leaves the edit as the mask shows it";
    EXPECT_EQ(Text(CLisaaKasinEnnakkoonDlg::kCourseId), "Ei tiedossa");
}

TEST_F(LisaaKasinEnnakkoonDlgTest, OkRefusesCommasAndChecksTheRegisterUnlessTheCardIsLent)
{
    RecordingRegisterCheck check;
    const struct
    {
        const char *name;
        const char *club;
        bool loanCard;
        bool closes;
        // A null call means that OK must not reach the register check: both comma cases are
        // refused before it, and the loan card case closes without it.
        const char *call;
    } cases[] = {
        {"Virtanen, Matti", "AOK", false, false, nullptr},
        {"Virtanen Matti", "A,OK", false, false, nullptr},
        {"Virtanen Matti", "AOK", true, true, nullptr},
        {"Virtanen Matti", "AOK", false, true, "500|001|Virtanen Matti|AOK|-1"},
    };
    for (const auto &c : cases) {
        check.calls.clear();
        // Messages add up over the cases, so each case compares against the count at its own
        // start.
        const std::size_t messages = MessageCount();
        Show([&c](CLisaaKasinEnnakkoonDlg &d) {
            d.card = "500";
            d.name = c.name;
            d.club = c.club;
            d.loanCard = c.loanCard;
        });
        Click(IDOK);
        EXPECT_EQ(!dialog->isVisible(), c.closes) << c.name << "/" << c.club;
        EXPECT_EQ(MessageCount() - messages, c.closes ? 0U : 1U);
        if (!c.closes) {
            EXPECT_EQ(prompts.Messages().back().text,
                      "Pilkut eiv\xe4t ole sallittuja merkkej\xe4 nimi tai seura kent\xe4ss\xe4.");
        }
        // In the last case 001 reads as card in use, not lent, main user, and -1 as no register
        // person chosen.
        EXPECT_EQ(check.calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
        EXPECT_EQ(dialog->inRegister, c.call != nullptr);
    }
}

TEST_F(LisaaKasinEnnakkoonDlgTest, OkPassesTheChosenRegisterPerson)
{
    RecordingRegisterCheck check;
    Show();
    FindByCard("500");
    auto *names = dialog->Control<CHenkiloComboBox>(CLisaaKasinEnnakkoonDlg::kNameId);
    // Two holders leave the person unchosen. Index 1 is Virtanen Matti, id 11, because the main
    // user is sorted to index 0.
    names->setCurrentIndex(1);
    Click(IDOK);
    ASSERT_EQ(check.calls.size(), 1U);
    EXPECT_EQ(check.calls[0].substr(check.calls[0].rfind('|') + 1), "11");
    EXPECT_EQ(dialog->personId, "11");
}

} // namespace
