/*
 * Tests the person dialog against a small register of four persons, from opening and input checks
 * to the saved row. The usual path is to set the dialog's properties, show it, fill its controls,
 * click OK and then compare the register row, the dialog's resulting person and the recorded
 * messages. Tests that involve the find dialog or the cache first load a PersonCache from the
 * register and publish it. Properties such as the preset club or the person to edit are set before
 * the dialog is shown.
 */
#include "ui/register/PersonDlg.h"

#include "texts/LanguageString.h"
#include "competition/BPersonNode.h"
#include "kit/OpenDialogs.h"
#include "platform/TextConversion.h"
#include "register/DatabaseHandler.h"
#include "ui/controls/HenkiloComboBox.h"
#include "register/PersonCache.h"
#include "tests/ui/register/RegisterDialogFixture.h"
#include "ui/register/FindPersonDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace {


class PersonDlgTest : public RegisterDialogFixture
{
protected:
    // Shows the dialog without blocking, so the test can go on to drive its controls.
    void Open() { dialog.show(); }

    void Enter(const std::string &name, const std::string &card)
    {
        dialog.Control<QLineEdit>(CPersonDlg::kNameId)->setText(ToQString(name));
        dialog.Control<QLineEdit>(CPersonDlg::kCardId)->setText(ToQString(card));
    }
    // findText gives -1 for an acronym that is not in the list, and setting that index clears the
    // selection.
    void ChooseClub(const std::string &acronym)
    {
        auto *clubs = dialog.Control<QComboBox>(CPersonDlg::kClubListId);
        clubs->setCurrentIndex(clubs->findText(ToQString(acronym)));
    }
    // Qt text is turned back into CP1252 bytes, the encoding in which the expected strings here
    // are written.
    std::string ShownClub()
    {
        return ToCp1252(dialog.Control<QComboBox>(CPersonDlg::kClubListId)->currentText());
    }
    QComboBox *Types() { return dialog.Control<QComboBox>(CPersonDlg::kTypeListId); }
    QCheckBox *Check(int id) { return dialog.Control<QCheckBox>(id); }
    // True when OK closed the dialog.
    bool PressOk()
    {
        // A hidden dialog alone could also mean Cancel, so the result code is checked as well.
        dialog.Control<QPushButton>(IDOK)->click();
        return !dialog.isVisible() && dialog.result() == IDOK;
    }
    // Gives an empty string when nothing has been shown, because back() needs a non-empty list.
    std::string LastMessage() { return prompts.Messages().empty() ? "" : prompts.Messages().back().text; }

    // Builds the person cache from the register and publishes it.
    void BuildCache()
    {
        CDatabaseHandler handler;
        cache.LoadFromRegister(handler);
        // The published object is the fixture member, so a save made by a dialog can be seen
        // through cache afterwards.
        PersonCache::Publish(&cache);
    }
    // Picks the tree for the name, then looks up the key made of name, comma and club, for example
    // "Korhonen Matti,AOK". A missing tree counts as not cached.
    bool Cached(const std::string &name, const std::string &club)
    {
        CBPersonTree *tree = cache.FindTree(name);
        return tree && tree->FindByKey(name + "," + club);
    }

    // Declared before the dialog, so it is destroyed after it.
    PersonCache cache;
    CPersonDlg dialog;
};

// The preset "h" selects "HS", so a preset matches the start of an acronym and ignores case. The
// find button stays hidden unless ShowFindButton asks for it.
TEST_F(PersonDlgTest, OpensForAddingWithTheFirstTypeAndThePresetClub)
{
    dialog.presetClub = "h";
    Open();
    EXPECT_EQ(dialog.GetWindowText(), "Henkil\xF6n lis\xE4ys");
    EXPECT_EQ(dialog.GetDlgItemText(IDOK), "&Lis\xE4\xE4");
    EXPECT_EQ(ShownClub(), "HS");
    ASSERT_EQ(Types()->count(), 4);
    EXPECT_EQ(ToCp1252(Types()->currentText()), "Mies");
    EXPECT_EQ(ToCp1252(Types()->itemText(3)), "Tytt\xF6");
    EXPECT_TRUE(Check(CPersonDlg::kMainCardUserId)->isChecked());
    EXPECT_FALSE(dialog.GetDlgItem(CPersonDlg::kFindId)->isVisible());
}

TEST_F(PersonDlgTest, APresetThatMatchesNoClubSelectsTheFirst)
{
    for (const std::string preset : {"", "zz"}) {
        // A new dialog for each preset, as the preset has to be set before show.
        CPersonDlg other;
        other.presetClub = preset;
        other.show();
        EXPECT_EQ(ToCp1252(other.Control<QComboBox>(CPersonDlg::kClubListId)->currentText()), "AOK")
            << preset;
    }
}

TEST_F(PersonDlgTest, RefusesInputWithItsMessageAndWritesNothing)
{
    struct Case
    {
        const char *label;
        std::string name;
        std::string club;
        int textId;
    };
    // The empty club is not in the list, so findText gives -1 and the dialog is left with no club
    // selected. Each case breaks one rule and keeps the other fields valid, which ties the message
    // to that rule.
    const Case cases[] = {{"one letter", "V", "AOK", 63280},
                          {"comma in the name", "Aho, Anna", "AOK", 63424},
                          {"no club", "Aho Anna", "", 63453}};
    for (const Case &c : cases) {
        CPersonDlg refused;
        refused.show();
        refused.Control<QLineEdit>(CPersonDlg::kNameId)->setText(ToQString(c.name));
        auto *clubs = refused.Control<QComboBox>(CPersonDlg::kClubListId);
        clubs->setCurrentIndex(clubs->findText(ToQString(c.club)));
        refused.Control<QPushButton>(IDOK)->click();
        EXPECT_TRUE(refused.isVisible()) << c.label;
        EXPECT_EQ(LastMessage(), LoadLanguageString(c.textId)) << c.label;
        EXPECT_EQ(PersonCount(), 4) << c.label;
    }
}

// Adding turns into an update when the whole name matches regardless of case, the club is the same
// and the card is the same or left empty. Anything else inserts a new person, even if the name is
// already there.
TEST_F(PersonDlgTest, AddingUpdatesOnlyAWholeNameOfTheSameClubAndCard)
{
    struct Case
    {
        const char *label;
        std::string name;
        std::string card;
        std::string club;
        int updatedId; // -1: a new person
    };
    const Case cases[] = {{"same name, card and club", "Virtanen Matti", "12", "AOK", 1},
                          {"name in other case, no card", "virtanen matti", "", "AOK", 1},
                          {"name prefix", "Virtanen", "12", "AOK", -1},
                          {"other card", "Virtanen Matti", "99", "AOK", -1},
                          {"other club", "Virtanen Matti", "12", "HS", -1}};
    for (const Case &c : cases) {
        // Both outcomes write to the register, so each case needs a new one: person 1 must have
        // its first values again, and the next free id must again be 11.
        std::filesystem::remove(databasePath);
        SetUp();
        CPersonDlg adding;
        adding.show();
        adding.Control<QLineEdit>(CPersonDlg::kNameId)->setText(ToQString(c.name));
        adding.Control<QLineEdit>(CPersonDlg::kCardId)->setText(ToQString(c.card));
        auto *clubs = adding.Control<QComboBox>(CPersonDlg::kClubListId);
        clubs->setCurrentIndex(clubs->findText(ToQString(c.club)));
        adding.Control<QPushButton>(IDOK)->click();
        ASSERT_FALSE(adding.isVisible()) << c.label;
        if (c.updatedId > 0) {
            EXPECT_EQ(PersonCount(), 4) << c.label;
            // No id was handed out, so the new person id stays at -1, while GetPerson carries the
            // id of the person that was updated.
            EXPECT_EQ(adding.GetNewPersonId(), -1) << c.label;
            EXPECT_EQ(adding.GetPerson().GetId(), std::to_string(c.updatedId)) << c.label;
            // Name and card are overwritten with what was typed, and the other columns stay. For
            // the second case the row begins "virtanen matti|<null>|1980", so an empty card also
            // clears the stored 12.
            EXPECT_EQ(PersonRow(c.updatedId),
                      c.name + "|" + (c.card.empty() ? "<null>" : c.card) + "|1980|1|501|3|0|1|1")
                << c.label;
        } else {
            EXPECT_EQ(PersonCount(), 5) << c.label;
            EXPECT_EQ(adding.GetNewPersonId(), 11) << c.label;
            EXPECT_EQ(adding.GetPerson().GetId(), "11") << c.label;
            // The insert must leave the similar person 1 exactly as it was.
            EXPECT_EQ(PersonRow(1), "Virtanen Matti|12|1980|1|501|3|0|1|1") << c.label;
        }
    }
}

TEST_F(PersonDlgTest, LoanCardClearsTheMainCardUserAndNotTheOtherWayRound)
{
    Open();
    Check(CPersonDlg::kLoanCardId)->click();
    EXPECT_FALSE(Check(CPersonDlg::kMainCardUserId)->isChecked());
    Check(CPersonDlg::kMainCardUserId)->click();
    // The loan card was still checked here, so this click clears it and leaves the main card user
    // checked. Had the click before cleared the loan card, this one would check it again and both
    // expectations below would fail.
    Check(CPersonDlg::kLoanCardId)->click();
    EXPECT_FALSE(Check(CPersonDlg::kLoanCardId)->isChecked());
    EXPECT_TRUE(Check(CPersonDlg::kMainCardUserId)->isChecked());
}

// Name, card and club are changed; the columns that were not touched must come back from the load
// unchanged.
TEST_F(PersonDlgTest, EditingKeepsLicenceBirthYearSexAndTheLoadedFlags)
{
    dialog.SetPersonToEdit(2, "");
    Open();
    EXPECT_EQ(dialog.GetWindowText(), "Henkil\xF6n muokkaus");
    EXPECT_EQ(dialog.GetDlgItemText(IDOK), "Muokkaa");
    EXPECT_EQ(dialog.GetDlgItemText(CPersonDlg::kNameId), "Virtanen Maija");
    EXPECT_EQ(dialog.GetDlgItemText(CPersonDlg::kCardId), "123");
    EXPECT_TRUE(Check(CPersonDlg::kLoanCardId)->isChecked());
    EXPECT_FALSE(Check(CPersonDlg::kMainCardUserId)->isChecked());
    EXPECT_EQ(ShownClub(), "AOK");
    EXPECT_EQ(ToCp1252(Types()->currentText()), "Nainen");
    Enter("Virtanen Maija Liisa", "124");
    ChooseClub("KR");
    ASSERT_TRUE(PressOk());
    // 1990 and the missing licence survive, "1|0" are the loan card and main card flags as loaded,
    // and the last column is the id of the newly chosen club.
    EXPECT_EQ(PersonRow(2), "Virtanen Maija Liisa|124|1990|0|<null>|1|1|0|3");
    EXPECT_EQ(PersonCount(), 4);
    // The resulting person carries the full name of the chosen club, though the list shows its
    // acronym.
    EXPECT_EQ(dialog.GetPerson().GetClubName(), "Kalevan Rasti");
}

// Person 4 has no type, which shows as no selection in the list. Saving it must not pick the first
// type, and the empty card, birth year, sex and licence must stay null.
TEST_F(PersonDlgTest, EditingWithoutAPersonTypeWritesMinusOne)
{
    dialog.SetPersonToEdit(4, "");
    Open();
    EXPECT_EQ(Types()->currentIndex(), -1);
    ASSERT_TRUE(PressOk());
    EXPECT_EQ(PersonRow(4), "Lahti Liisa|<null>|<null>|<null>|<null>|-1|0|1|3");
}

// OK in the find dialog counts as an answer even with nothing chosen, so the name and card set
// beforehand are replaced by empty texts.
TEST_F(PersonDlgTest, FindingWithoutChoosingEmptiesCardAndName)
{
    dialog.name = "Aho Anna";
    dialog.cardNumber = "55";
    dialog.ShowFindButton(true);
    Open();
    ASSERT_TRUE(dialog.GetDlgItem(CPersonDlg::kFindId)->isVisible());
    WhenDialogOpens(CFindPersonDlg::kDialogId, [](CNewDialog &find) {
        EXPECT_EQ(find.GetWindowText(), "Henkil\xF6n etsiminen tietokannasta");
        find.Control<QPushButton>(IDOK)->click();
    });
    dialog.Control<QPushButton>(CPersonDlg::kFindId)->click();
    EXPECT_EQ(dialog.GetDlgItemText(CPersonDlg::kNameId), "");
    EXPECT_EQ(dialog.GetDlgItemText(CPersonDlg::kCardId), "");
}

TEST_F(PersonDlgTest, FindingAPersonTakesItsCardNameClubAndType)
{
    // The name list of the find dialog is filled from the published cache, so the cache must be
    // loaded before the search.
    BuildCache();
    dialog.ShowFindButton(true);
    Open();
    WhenDialogOpens(CFindPersonDlg::kDialogId, [](CNewDialog &find) {
        auto *names = static_cast<CFindPersonDlg &>(find).NameCombo();
        // Sends key events as a user's typing would, which setting the text directly does not do.
        QTest::keyClicks(names->lineEdit(), "K");
        ASSERT_EQ(names->count(), 1);
        names->setCurrentIndex(0);
        find.Control<QPushButton>(IDOK)->click();
    });
    dialog.Control<QPushButton>(CPersonDlg::kFindId)->click();
    EXPECT_EQ(dialog.GetDlgItemText(CPersonDlg::kNameId), "Korhonen Kalle");
    EXPECT_EQ(dialog.GetDlgItemText(CPersonDlg::kCardId), "77");
    // With no preset the dialog opens on the first club, AOK, so HS must come from the person
    // found.
    EXPECT_EQ(ShownClub(), "HS");
    EXPECT_EQ(ToCp1252(Types()->currentText()), "Poika");
}

TEST_F(PersonDlgTest, AFailedInsertKeepsTheDialogOpenAndTheCacheAsItWas)
{
    BuildCache();
    // Sets the id counter back, so that the next id collides with a person already stored and the
    // insert fails.
    Execute("SET GENERATOR GEN_PERSON_ID TO 0;");
    Open();
    Enter("Aho Anna", "");
    EXPECT_FALSE(PressOk());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(MessageCount(), 1u);
    // Still -1, since a failed insert has no new person to report.
    EXPECT_EQ(dialog.GetNewPersonId(), -1);
    EXPECT_FALSE(Cached("Aho Anna", "AOK"));
}

TEST_F(PersonDlgTest, TheCacheFindsANordicCapitalAndARenameAtOnce)
{
    BuildCache();
    Open();
    // The literal is split because a hex escape takes in all hex digits that follow it, and "b"
    // and "e" are hex digits.
    Enter("\xC5"
          "berg Anna",
          "");
    ASSERT_TRUE(PressOk());
    // \xE5 is the lower case of \xC5 in CP1252: a tree is found by the initial letter regardless
    // of case, while the key keeps the name as typed.
    EXPECT_TRUE(cache.FindTree("\xE5")->FindByKey("\xC5"
                                                  "berg Anna,AOK"));

    ASSERT_TRUE(Cached("Virtanen Matti", "AOK"));
    CPersonDlg editing;
    editing.SetPersonToEdit(1, "");
    editing.show();
    // The new name starts with another letter, so the entry has to leave the tree for V and turn
    // up in the one for K.
    editing.Control<QLineEdit>(CPersonDlg::kNameId)->setText("Korhonen Matti");
    editing.Control<QPushButton>(IDOK)->click();
    ASSERT_FALSE(editing.isVisible());
    EXPECT_FALSE(Cached("Virtanen Matti", "AOK"));
    EXPECT_TRUE(Cached("Korhonen Matti", "AOK"));
}

// The lists stay empty when the register cannot be read. OK is then refused for the missing club,
// with the same text as in the input checks, and Cancel still closes the dialog.
TEST_F(PersonDlgTest, AnUnreachableRegisterShowsOneMessageAndTheDialogStaysUsable)
{
    PointAtMissingRegister();
    Open();
    EXPECT_EQ(MessageCount(), 1u);
    EXPECT_EQ(dialog.Control<QComboBox>(CPersonDlg::kClubListId)->count(), 0);
    Enter("Aho Anna", "1");
    dialog.Control<QPushButton>(IDOK)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(LastMessage(), LoadLanguageString(63453));
    dialog.Control<QPushButton>(IDCANCEL)->click();
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
