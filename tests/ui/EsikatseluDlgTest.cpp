// The preview dialog: its captions and the choices of files that were written.
#include "ui/reports/EsikatseluDlg.h"
#include "texts/LanguageString.h"
#include "kit/LanguageTexts.h"
#include "platform/Prompts.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace {

using Dlg = CEsikatseluDlg;

// The text source belongs to LanguageTexts as a whole and not to a dialog, so it is installed
// before each test body creates its dialog and removed again afterwards.
class EsikatseluDlgTest : public testing::Test
{
protected:
    EsikatseluDlgTest()
    {
        LanguageTexts::SetSource([](int textId) { return LoadLanguageString(textId); });
    }
    ~EsikatseluDlgTest() override { LanguageTexts::SetSource({}); }
};

TEST_F(EsikatseluDlgTest, CaptionsComeFromTheLanguageTexts)
{
    Dlg dialog({});
    dialog.show();
    EXPECT_EQ(dialog.GetWindowText(), "Katseltavien tuloksien valinta");
    // The ampersands are part of the expected text, as they mark the access keys. The escape \xe4
    // is one byte and ends before the "l", which is not a hexadecimal digit, so texts are compared
    // in a one-byte encoding.
    const std::pair<int, const char *> texts[] = {{Dlg::GROUP_ID, "Valitse katseltavat tulokset"},
                                                  {Dlg::RESULTS_HTML_ID, "Tulokset (HTML)"},
                                                  {Dlg::RESULTS_TEXT_ID, "Tulokset (TXT)"},
                                                  {Dlg::SPLIT_TIMES_HTML_ID, "V\xe4liajat (HTML)"},
                                                  {Dlg::SPLIT_TIMES_TEXT_ID, "V\xe4liajat (TXT)"},
                                                  {IDOK, "Kats&ele"},
                                                  {IDCANCEL, "&Peruuta"}};
    for (const auto &[id, text] : texts)
        EXPECT_EQ(dialog.GetDlgItemText(id), text) << id;
}

TEST_F(EsikatseluDlgTest, ChoiceOfAFileNotWrittenIsDisabled)
{
    // Paths and flags run in the same order as the ids below: results as HTML and text, then split
    // times as HTML and text. An empty path means the file was not written, so the third case
    // enables only the two text choices.
    const std::pair<Dlg::Paths, std::array<bool, 4>> cases[] = {
        {{}, {false, false, false, false}},
        {{"/t.html", "", "", ""}, {true, false, false, false}},
        {{"", "/t.txt", "", "/v.txt"}, {false, true, false, true}},
        {{"/t.html", "/t.txt", "/v.html", "/v.txt"}, {true, true, true, true}}};
    const int ids[] = {Dlg::RESULTS_HTML_ID, Dlg::RESULTS_TEXT_ID, Dlg::SPLIT_TIMES_HTML_ID,
                       Dlg::SPLIT_TIMES_TEXT_ID};
    for (const auto &[paths, enabled] : cases) {
        Dlg dialog(paths);
        dialog.show();
        for (int index = 0; index < 4; ++index)
            EXPECT_EQ(dialog.GetDlgItem(ids[index])->isEnabled(), enabled[index])
                << paths.resultsHtml << paths.resultsText << paths.splitTimesHtml << paths.splitTimesText
                << " " << ids[index];
    }
}

TEST_F(EsikatseluDlgTest, OkGivesTheTickedChoices)
{
    Dlg dialog({"/t.html", "/t.txt", "/v.html", "/v.txt"});
    dialog.show();
    // One choice from each pair is ticked, one HTML and one text, so fields swapped within or
    // between the pairs would show up.
    dialog.CheckDlgButton(Dlg::RESULTS_HTML_ID, true);
    dialog.CheckDlgButton(Dlg::SPLIT_TIMES_TEXT_ID, true);
    dialog.Control<QAbstractButton>(IDOK)->click();
    EXPECT_EQ(dialog.result(), IDOK);
    // After OK each field holds 1 for a ticked choice and 0 for the others.
    EXPECT_EQ(dialog.m_resultsHtml, 1);
    EXPECT_EQ(dialog.m_resultsText, 0);
    EXPECT_EQ(dialog.m_splitTimesHtml, 0);
    EXPECT_EQ(dialog.m_splitTimesText, 1);
}

} // namespace
