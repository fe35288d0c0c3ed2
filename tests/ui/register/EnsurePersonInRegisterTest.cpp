/*
 * EnsurePersonInRegister answers whether a person is in the register, offering to add or edit the
 * person when no match is found. Ensure passes it one set of inputs, the queued prompt answer
 * settles the question, and AnswerPersonDialog records what the person dialog showed before
 * pressing a button. Prompt answers and dialog handlers must be set before Ensure, because
 * everything happens inside that one call. The register starts with four persons, which shows
 * whether one was added.
 */
#include "texts/LanguageString.h"
#include "app/MainFrame.h"
#include "kit/OpenDialogs.h"
#include "tests/ui/register/RegisterDialogFixture.h"
#include "ui/register/PersonDlg.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

class EnsurePersonInRegisterTest : public RegisterDialogFixture
{
protected:
    struct Input
    {
        std::string card;
        int noCard = 0;
        int loanCard = 0;
        int mainUser = 1;
        std::string name;
        std::string club;
        // The default "-1" names no register person; the test that passes "1" expects that person
        // to be edited instead of a new one added.
        std::string personId = "-1";
    };
    // What the person dialog showed when it opened, and how it was answered.
    struct Shown
    {
        std::string caption;
        std::string name;
        std::string card;
    };

    bool Ensure(const Input &input)
    {
        return frame.EnsurePersonInRegister(input.card, input.noCard, input.loanCard, input.mainUser,
                                            input.name, input.club, input.personId);
    }

    // Answers the person dialog with OK (or Cancel) when it opens.
    void AnswerPersonDialog(int button)
    {
        // Clears an earlier record, so that a dialog that fails to open cannot pass on old values.
        shown.reset();
        WhenDialogOpens(CPersonDlg::kDialogId, [this, button](CNewDialog &dialog) {
            shown = Shown{dialog.GetWindowText(), dialog.GetDlgItemText(CPersonDlg::kNameId),
                          dialog.GetDlgItemText(CPersonDlg::kCardId)};
            dialog.Control<QPushButton>(button)->click();
        });
    }

    std::vector<std::string> Questions()
    {
        std::vector<std::string> texts;
        for (const auto &message : prompts.Messages())
            texts.push_back(message.text);
        return texts;
    }

    CMainFrame frame;
    std::optional<Shown> shown;
};

using Texts = std::vector<std::string>;

TEST_F(EnsurePersonInRegisterTest, AKnownPersonWithTheCardIsFoundWithoutAQuestion)
{
    EXPECT_TRUE(Ensure({"12", 0, 0, 1, "Virtanen Matti", "AOK"}));
    // With neither card nor club given, the name alone is enough for a match.
    EXPECT_TRUE(Ensure({"", 0, 0, 1, "Korhonen", ""}));
    EXPECT_EQ(MessageCount(), 0u);
}

TEST_F(EnsurePersonInRegisterTest, AnUnknownPersonIsOfferedForAddingAsTheCardSays)
{
    struct Case
    {
        const char *label;
        Input input;
        int answer;
        int button;
        bool result;
        int question;
        const char *dialogCard; // nullptr: no dialog
    };
    // Text 63104 is asked when the card counts, and the dialog then shows that card. Text 63399 is
    // asked when the card is empty, marked as no card, or a loan card with mainUser 0; the dialog
    // then opens with an empty card field. Card 12 in the loan case belongs to Virtanen Matti, so
    // using it would point to the wrong person.
    const Case cases[] = {
        {"new card, Yes and OK", {"555", 0, 0, 1, "Aho Anna", "AOK"}, IDYES, IDOK, true, 63104, "555"},
        {"new card, No", {"555", 0, 0, 1, "Aho Anna", "AOK"}, IDNO, IDOK, false, 63104, nullptr},
        {"new card, Yes and Cancel",
         {"555", 0, 0, 1, "Aho Anna", "AOK"},
         IDYES,
         IDCANCEL,
         false,
         63104,
         "555"},
        {"loan card ignored", {"12", 0, 1, 0, "Aho Anna", "AOK"}, IDYES, IDOK, true, 63399, ""},
        {"no card", {"900", 1, 0, 1, "Aho Anna", "AOK"}, IDYES, IDOK, true, 63399, ""},
        {"empty card", {"", 0, 0, 1, "Aho Anna", "AOK"}, IDYES, IDOK, true, 63399, ""},
    };
    for (const Case &c : cases) {
        // A case that succeeds adds Aho Anna, who would be found without a question in the next
        // one, so each case starts from a new database.
        std::filesystem::remove(databasePath);
        SetUp();
        // Messages are counted from here, so those of earlier cases do not matter.
        const size_t before = MessageCount();
        prompts.QueueAnswer(c.answer);
        shown.reset();
        // After No the dialog must stay closed, so no handler is armed and that case's button goes
        // unused.
        if (c.dialogCard)
            AnswerPersonDialog(c.button);
        EXPECT_EQ(Ensure(c.input), c.result) << c.label;
        ASSERT_EQ(MessageCount(), before + 1) << c.label;
        EXPECT_EQ(Questions().back(), LoadLanguageString(c.question)) << c.label;
        ASSERT_EQ(shown.has_value(), c.dialogCard != nullptr) << c.label;
        if (shown) {
            EXPECT_EQ(shown->name, "Aho Anna") << c.label;
            EXPECT_EQ(shown->card, c.dialogCard) << c.label;
        }
        // A true result goes with exactly one added person, 4 to 5; No and Cancel both leave 4.
        EXPECT_EQ(PersonCount(), c.result ? 5 : 4) << c.label;
    }
}

TEST_F(EnsurePersonInRegisterTest, AChosenPersonWithANewCardIsEditedToTakeTheCard)
{
    prompts.QueueAnswer(IDYES);
    AnswerPersonDialog(IDOK);
    EXPECT_TRUE(Ensure({"999", 0, 0, 1, "Virtanen Matti", "AOK", "1"}));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->caption, "Henkil\xF6n muokkaus");
    EXPECT_EQ(shown->card, "999");
    // The card changes from 12 to 999 on person 1 itself, and the count stays at 4.
    EXPECT_EQ(PersonRow(1), "Virtanen Matti|999|1980|1|501|3|0|1|1");
    EXPECT_EQ(PersonCount(), 4);
    EXPECT_EQ(Questions(), Texts{LoadLanguageString(63104)})
        << "no client link: no question about the server";
}

TEST_F(EnsurePersonInRegisterTest, AnUnreachableRegisterIsFalseWithoutAQuestion)
{
    PointAtMissingRegister();
    EXPECT_FALSE(Ensure({"555", 0, 0, 1, "Aho Anna", "AOK"}));
    ASSERT_EQ(MessageCount(), 1u);
    // The one message shown must be something other than the offer to add the person, since
    // nothing can be looked up or stored.
    EXPECT_NE(Questions().front(), LoadLanguageString(63104));
}

} // namespace
