#include "platform/FileFilter.h"
#include "platform/FixedClock.h"
#include "platform/ScriptedPrompts.h"
#include "platform/WaitCursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ScriptedPrompts, AnswersInOrderAndRecordsWhatWasShown)
{
    ScriptedPrompts prompts;
    prompts.QueueAnswer(IDYES);
    prompts.QueueAnswer(IDNO);
    prompts.QueueFile(std::string("/tmp/kisa.dat"));

    EXPECT_EQ(ShowMessageBox("Tallennetaanko?", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(ShowMessageBox("Poistetaanko?", MB_YESNO, "Otsikko"), IDNO);
    FileDialogRequest request;
    request.open = false;
    // The text is in a single-byte encoding, where F6 is the letter ö. The escape ends there
    // because the next character, t, is not a hexadecimal digit.
    request.filter = "Ty\xF6tilan tallennustiedostot (*.dat) |*.dat||";
    EXPECT_EQ(ShowFileDialog(request), std::optional<std::string>("/tmp/kisa.dat"));
    // The only queued file is used up, so this dialog counts as cancelled. It is recorded all the
    // same, which makes two dialogs below.
    EXPECT_EQ(ShowFileDialog(request), std::nullopt);

    const auto messages = prompts.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "Tallennetaanko?");
    EXPECT_EQ(messages[0].type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(messages[1].caption, "Otsikko");
    ASSERT_EQ(prompts.FileDialogs().size(), 2u);
    EXPECT_FALSE(prompts.FileDialogs()[0].open);
}

TEST(ScriptedPrompts, UnscriptedBoxGetsItsCancellingAnswer)
{
    struct Case
    {
        const char *name;
        unsigned type;
        int answer;
    };
    // The fallback is the least committing button the box has: Cancel where there is one, No for a
    // plain yes or no question, and OK when nothing else is offered.
    const std::vector<Case> cases = {
        {"ok", MB_OK | MB_ICONERROR, IDOK},
        {"ok cancel", MB_OKCANCEL, IDCANCEL},
        {"yes no", MB_YESNO | MB_ICONQUESTION, IDNO},
        {"yes no cancel", MB_YESNOCANCEL, IDCANCEL},
    };
    ScriptedPrompts prompts;
    for (const Case &row : cases)
        EXPECT_EQ(ShowMessageBox("?", row.type), row.answer) << row.name;
}

TEST(ScriptedPrompts, InstallsItselfForItsLifetime)
{
    // Remembers the prompts in force before the test. Nested objects must hand back to the one
    // they replaced, from inner to outer and then to this one.
    Prompts &before = Prompts::Current();
    {
        ScriptedPrompts outer;
        {
            ScriptedPrompts inner;
            EXPECT_EQ(&Prompts::Current(), &inner);
            MessageBeep(MB_ICONWARNING);
            Beep(2000, 150);
            EXPECT_EQ(inner.MessageBeeps(), std::vector<unsigned>{MB_ICONWARNING});
            ASSERT_EQ(inner.Tones().size(), 1u);
            EXPECT_EQ(inner.Tones()[0].frequency, 2000u);
        }
        EXPECT_EQ(&Prompts::Current(), &outer);
        {
            WaitCursor busy;
            WaitCursor nested;
            EXPECT_EQ(outer.WaitCursorDepth(), 2);
        }
        EXPECT_EQ(outer.WaitCursorDepth(), 0);
        // The depth falls back when the cursors end, while the count keeps the total number of
        // wait cursors started.
        EXPECT_EQ(outer.WaitCursorCount(), 2);
    }
    EXPECT_EQ(&Prompts::Current(), &before);
}

TEST(FileFilter, FilterTextBecomesQtNameFilters)
{
    struct Case
    {
        const char *name;
        std::string filter;
        QStringList expected;
    };
    // Descriptions and patterns alternate between the bars, and a double bar ends the list. A
    // description that already shows its patterns is used as it is, losing only the trailing
    // space; the double space inside the CSV text stays. Otherwise the patterns are added in
    // brackets, with semicolons turned into spaces.
    const std::vector<Case> cases = {
        {"description with its patterns", "IOF XML -siirtotiedostot (*.xml) |*.xml||",
         {"IOF XML -siirtotiedostot (*.xml)"}},
        {"several pairs",
         "Tallennetut ty\xF6tilat (*.dat) |*.dat|Lokitiedostot (*.log) |*.log|Kordane KD-Config CSV-tiedostot  (*.csv) |*.csv||",
         {QString::fromUtf8("Tallennetut työtilat (*.dat)"), "Lokitiedostot (*.log)",
          "Kordane KD-Config CSV-tiedostot  (*.csv)"}},
        {"description without patterns", "Tekstit|*.txt;*.csv||", {"Tekstit (*.txt *.csv)"}},
        {"empty", "", {}},
    };
    for (const Case &row : cases)
        EXPECT_EQ(NameFiltersFromFilterText(row.filter), row.expected) << row.name;
}

TEST(FixedClock, FixesNowForItsLifetime)
{
    const QDateTime start(QDate(2024, 5, 18), QTime(10, 59, 59));
    {
        FixedClock clock(start);
        EXPECT_EQ(LocalNow(), start);
        clock.AdvanceMilliseconds(1500);
        // From 10:59:59, 1500 milliseconds lead to 11:00:00.500, carrying over into both the
        // minute and the hour.
        EXPECT_EQ(LocalNow(), QDateTime(QDate(2024, 5, 18), QTime(11, 0, 0, 500)));
    }
    EXPECT_GT(LocalNow().date().year(), 2020);
}

} // namespace
