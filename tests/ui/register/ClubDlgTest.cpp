/*
 * The club dialog checks typed texts, may complete them from a built-in club list and inserts a
 * row into the register's club table. Add drives it from show to OK and reports whether it closed;
 * the tests then compare the last message, the stored row and the club count. The register starts
 * with three clubs, so an unchanged count of 3 means nothing was written.
 */
#include "ui/register/ClubDlg.h"

#include "texts/LanguageString.h"
#include "platform/TextConversion.h"
#include "tests/ui/register/RegisterDialogFixture.h"

#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class ClubDlgTest : public RegisterDialogFixture
{
protected:
    struct Typed
    {
        std::string acronym;
        std::string name;
        std::string area;
        std::string country;
    };

    // Opens a dialog, types the texts and presses OK; true when the dialog closed.
    bool Add(CClubDlg &dialog, const Typed &typed)
    {
        dialog.show();
        const std::pair<int, std::string> texts[] = {{CClubDlg::kAcronymId, typed.acronym},
                                                     {CClubDlg::kNameId, typed.name},
                                                     {CClubDlg::kAreaId, typed.area},
                                                     {CClubDlg::kCountryId, typed.country}};
        for (const auto &[id, text] : texts)
            dialog.Control<QLineEdit>(id)->setText(ToQString(text));
        dialog.Control<QPushButton>(IDOK)->click();
        // Both parts matter: a refused dialog is still visible, and one closed by Cancel would be
        // hidden but with another result.
        return !dialog.isVisible() && dialog.result() == IDOK;
    }
    // Messages pile up over the cases of a test, so the newest is read. An empty text stands for
    // no message at all.
    std::string LastMessage() { return prompts.Messages().empty() ? "" : prompts.Messages().back().text; }
    std::int64_t ClubCount() { return QueryInt("select count(*) from club"); }
};

TEST_F(ClubDlgTest, OpensWithItsTextsAndFiftyCharacterEdits)
{
    CClubDlg dialog;
    dialog.show();
    // Texts are compared as Windows-1252 bytes, where \xE4 is the letter ä.
    EXPECT_EQ(dialog.GetWindowText(), "Seuran lis\xE4ys");
    EXPECT_EQ(dialog.GetDlgItemText(1077), "Lyhenne:");
    EXPECT_EQ(dialog.GetDlgItemText(1081), "Maa:");
    EXPECT_EQ(dialog.GetDlgItemText(IDOK), "&Lis\xE4\xE4");
    for (int id : {CClubDlg::kAcronymId, CClubDlg::kNameId, CClubDlg::kAreaId, CClubDlg::kCountryId})
        EXPECT_EQ(dialog.Control<QLineEdit>(id)->maxLength(), 50);
}

TEST_F(ClubDlgTest, RefusesWithItsMessageAndStaysOpen)
{
    struct Case
    {
        const char *label;
        Typed typed;
        std::string message;
    };
    // The last case is refused because the register already has AOK: the duplicate check ignores
    // case, while the message repeats the acronym as typed.
    const Case cases[] = {
        {"no acronym", {"", "Seura", "", ""}, LoadLanguageString(63288)},
        {"no name", {"XY", "", "", ""}, LoadLanguageString(63288)},
        {"comma in the acronym", {"X,Y", "Seura", "", ""}, LoadLanguageString(63424)},
        {"comma in the name", {"XY", "Seura, ry", "", ""}, LoadLanguageString(63424)},
        {"acronym in other case", {"aok", "Akilles", "", ""}, "Seura aok on jo olemassa."},
    };
    for (const Case &c : cases) {
        CClubDlg dialog;
        EXPECT_FALSE(Add(dialog, c.typed)) << c.label;
        EXPECT_EQ(LastMessage(), c.message) << c.label;
        EXPECT_EQ(ClubCount(), 3) << c.label;
    }
}

TEST_F(ClubDlgTest, TheBuiltInListCompletesOnlyItsExactAcronymWithItsCountry)
{
    struct Case
    {
        const char *label;
        Typed typed;
        std::string stored;
    };
    // A match needs both the exact acronym and Suomi, and then replaces the typed name and area.
    // An empty area is stored as null, and commas are accepted in area and country though not in
    // acronym and name.
    const Case cases[] = {
        {"built-in acronym in Suomi",
         {"AngA", "Typed", "Typed area", "Suomi"},
         "AngA|Angelniemen Ankkuri|Suomi|Varsinais-Suomi"},
        {"built-in acronym abroad",
         {"AngA", "Typed", "Typed area", "Sverige"},
         "AngA|Typed|Sverige|Typed area"},
        {"built-in acronym in other case", {"anga", "Typed", "", "Suomi"}, "anga|Typed|Suomi|<null>"},
        {"commas in area and country", {"XY", "Seura", "A, B", "C, D"}, "XY|Seura|C, D|A, B"},
    };
    for (const Case &c : cases) {
        // Removes the previous case's row; otherwise the second AngA would be refused as a
        // duplicate and the query could see two rows.
        Execute("delete from club where clubid > 3;");
        CClubDlg dialog;
        ASSERT_TRUE(Add(dialog, c.typed)) << c.label;
        EXPECT_EQ(QueryText("select acronym, name, country, area from club where clubid > 3"), c.stored)
            << c.label;
        // Cuts the expected row at its second bar. For "AngA|Angelniemen Ankkuri|Suomi|..." that
        // bar is at index 24, leaving acronym and name, so the dialog's own members must hold the
        // completed name too.
        EXPECT_EQ(dialog.acronym + "|" + dialog.name,
                  c.stored.substr(0, c.stored.find('|', c.stored.find('|') + 1)))
            << c.label;
    }
}

TEST_F(ClubDlgTest, AFailedInsertKeepsTheDialogOpen)
{
    // With the generator back at 0 the next id is 1, which an existing club already has, so the
    // insert fails.
    Execute("SET GENERATOR GEN_CLUB_ID TO 0;");
    CClubDlg dialog;
    EXPECT_FALSE(Add(dialog, {"XY", "Seura", "", ""}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(MessageCount(), 1u);
    EXPECT_EQ(ClubCount(), 3);
}

} // namespace
