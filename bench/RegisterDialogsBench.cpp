// The person register's windows over a register of 100,000 persons in 700 clubs, 20,000 of them
// under "h": opening the register dialog, searches painted in its grid, the find-person combo on
// its first letter and on each keystroke, and closing command 30088 with 20,000 competitor rows.
// The name search is painted over a register of 10,000 persons too, finding the same 500 rows.

#include "app/MainFrame.h"
#include "bench/support/BenchRegister.h"
#include "competition/MainGrid.h"
#include "kit/LanguageTexts.h"
#include "kit/OpenDialogs.h"
#include "platform/Prompts.h"
#include "platform/ScriptedPrompts.h"
#include "platform/TextConversion.h"
#include "register/DatabaseHandler.h"
#include "register/PersonCache.h"
#include "register/RegisterSettings.h"
#include "texts/LanguageString.h"
#include "ui/controls/HenkiloComboBox.h"
#include "ui/register/FindPersonDlg.h"
#include "ui/register/PersonsDlg.h"
#include "ui/register/PersonsGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kPersons = 100000;
constexpr int kSmallRegister = 10000;
constexpr int kClubs = 700;

// 700 clubs C1 ... C700 and 100,000 persons "Surname Enn i" (the register's person i), a fifth of
// them "Heikkinen", 500 of each surname and first-name pair. A smaller register holds every
// "Virtanen E07" (i mod 200 = 36) and the first of the others.
std::string FillStatement(int persons)
{
    return R"(
EXECUTE BLOCK AS
DECLARE i INTEGER = 1;
DECLARE others INTEGER = 0;
DECLARE surname VARCHAR(20);
BEGIN
  WHILE (i <= 700) DO
  BEGIN
    INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA)
      VALUES (:i, 'C' || :i, 'Club ' || :i, 'Suomi', 'Area ' || MOD(:i, 14));
    i = i + 1;
  END
  i = 1;
  WHILE (i <= 100000) DO
  BEGIN
    IF (MOD(:i, 200) = 36 OR others < )" +
           std::to_string(persons - kPersons / 200) + R"() THEN
    BEGIN
      IF (MOD(:i, 200) <> 36) THEN others = others + 1;
      surname = DECODE(MOD(:i, 5), 0, 'Heikkinen', 1, 'Virtanen', 2, 'Korhonen', 3, 'Nieminen', 'Laine');
      INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, GENDERTYPE, LOANCARD, MAINCARDUSER)
        VALUES (:i, 1 + MOD(:i, 700), 1000000 + :i,
                :surname || ' E' || LPAD(CAST(MOD(:i / 5, 40) AS VARCHAR(2)), 2, '0') || ' ' || :i,
                1 + MOD(:i, 4), 0, IIF(MOD(:i, 3) = 0, 1, 0));
    END
    i = i + 1;
  END
END)";
}

// A filled register and the settings that make it current.
struct FilledRegister
{
    explicit FilledRegister(int persons) : bench(FillStatement(persons).c_str()) {}

    BenchRegister bench;
    CRegisterSettings settings = CRegisterSettings::Current();
};

// Makes the register of the given size current, filling it on first use.
void FillRegister(int persons = kPersons)
{
    static ScriptedPrompts prompts;
    static std::map<int, std::unique_ptr<FilledRegister>> made;
    std::unique_ptr<FilledRegister> &filled = made[persons];
    if (!filled)
        filled = std::make_unique<FilledRegister>(persons);
    CRegisterSettings::SetCurrent(filled->settings);
}

// Person i of the register as a competitor: its name and club acronym, its card.
CPerson RegisterPerson(int index)
{
    static const char *const surnames[] = {"Heikkinen", "Virtanen", "Korhonen", "Nieminen", "Laine"};
    const int firstName = (index / 5) % 40;
    const std::string name = std::string(surnames[index % 5]) + " E" + (firstName < 10 ? "0" : "") +
                             std::to_string(firstName) + " " + std::to_string(index);
    return CPerson("-1", "", std::to_string(1000000 + index), name, "", "", "", 0, 0,
                   CClub("-1", "C" + std::to_string(1 + index % kClubs), "", "", ""));
}

void UseProgramTexts()
{
    LanguageTexts::SetSource([](int textId) { return LoadLanguageString(textId); });
}

// A key typed into the edit, as the keyboard delivers it.
void Type(QWidget *edit, const std::string &text)
{
    for (const char character : text) {
        const QString typed = ToQString(std::string(1, character));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(edit, &release);
    }
}

// Shows the window and paints it once, as its first paint on the screen does.
void ShowPainted(QWidget &window)
{
    window.show();
    QCoreApplication::processEvents();
    window.repaint();
}

void OpenRegisterDialog(benchmark::State &state)
{
    FillRegister();
    UseProgramTexts();
    for (auto _ : state) {
        CPersonsDlg dialog;
        ShowPainted(dialog);
        state.PauseTiming();
        dialog.close();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenRegisterDialog)->Unit(benchmark::kMillisecond)->Iterations(5);

// A search from the dialog's criteria, its rows painted in the grid.
void SearchPainted(benchmark::State &state, const char *name, const char *club, size_t expectedRows)
{
    FillRegister(static_cast<int>(state.range(0)));
    UseProgramTexts();
    CPersonsDlg dialog;
    ShowPainted(dialog);
    dialog.SetDlgItemText(CPersonsDlg::kNameId, name);
    dialog.SetDlgItemText(CPersonsDlg::kClubId, club);
    for (auto _ : state) {
        dialog.OnSearch();
        dialog.Grid()->repaint();
    }
    const size_t rows = static_cast<size_t>(dialog.Grid()->GetRowCount() - 1);
    state.counters["rows"] = static_cast<double>(rows);
    if (rows != expectedRows)
        state.SkipWithError("unexpected row count");
}
BENCHMARK_CAPTURE(SearchPainted, name_500_rows, "Virtanen E07 ", "", 500)
    ->ArgName("persons")
    ->Arg(kSmallRegister)
    ->Arg(kPersons)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchPainted, all_100000_rows, "", "C", kPersons)
    ->ArgName("persons")
    ->Arg(kPersons)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

PersonCache &FilledCache()
{
    static PersonCache cache;
    if (cache.IsEmpty()) {
        CDatabaseHandler handler;
        cache.LoadFromRegister(handler);
    }
    PersonCache::Publish(&cache);
    return cache;
}

// The first letter fills the list with the letter's 20,000 persons; the next keystrokes complete
// from the list. Each iteration types the letters into an emptied combo.
void FindPersonCombo(benchmark::State &state, const char *typed)
{
    FillRegister();
    UseProgramTexts();
    FilledCache();
    CFindPersonDlg dialog;
    ShowPainted(dialog);
    CHenkiloComboBox *names = dialog.NameCombo();
    const std::string text = typed;
    for (auto _ : state) {
        state.PauseTiming();
        names->lineEdit()->selectAll();
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QCoreApplication::sendEvent(names->lineEdit(), &erase);
        Type(names->lineEdit(), text.substr(0, text.size() - 1));
        state.ResumeTiming();
        Type(names->lineEdit(), text.substr(text.size() - 1));
        QCoreApplication::processEvents();
    }
    state.counters["items"] = static_cast<double>(names->count());
    names->hidePopup();
}
BENCHMARK_CAPTURE(FindPersonCombo, first_letter_h, "h")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindPersonCombo, keystroke_he, "he")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FindPersonCombo, keystroke_heik, "heik")->Unit(benchmark::kMillisecond);

// Command 30088 closed at once: the cache rebuilt from the register and 20,000 competitor rows
// in 100 courses linked to their register persons.
void ClosePersonRegisterCommand(benchmark::State &state)
{
    FillRegister();
    CMainFrame frame;
    PersonCache::Publish(&frame.m_personCache);
    frame.ActivateFrame(true);
    CMainGrid *grid = frame.GetMainGrid();
    for (int course = 0; course < 100; ++course) {
        const std::string codes = std::to_string(100 + course) + "|";
        CMainGrid::CTreeItem *courseRow = grid->AddCourse("Rata " + std::to_string(course), codes, "");
        for (int index = 1 + course * 200; index <= (course + 1) * 200; ++index) {
            const CPerson person = RegisterPerson(index);
            const std::string key = "k" + std::to_string(index);
            frame.m_competitorPersons[key] = person;
            grid->AddCompetitor(courseRow, person.GetCardNumber(), codes, key, {person}, "", "");
        }
    }
    for (auto _ : state) {
        WhenDialogOpens(CPersonsDlg::kDialogId,
                        [](CNewDialog &dialog) { dialog.Control<QPushButton>(IDOK)->click(); });
        frame.OnPersonRegister();
    }
    state.counters["competitors"] = static_cast<double>(frame.m_competitorCount);
}
BENCHMARK(ClosePersonRegisterCommand)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
