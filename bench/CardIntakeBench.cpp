// One pre-entered card through card intake: the line parsed, the card resolved against a register
// of 100,000 persons, the row added under its course, checked and logged, the beep through the
// test beeper; with 2,000 and with 20,000 competitor rows in the grid.

#include "app/MainFrame.h"
#include "bench/support/BenchRegister.h"
#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "competition/BPreinputTree.h"
#include "competition/CardRegister.h"
#include "competition/CompetitorResolver.h"
#include "platform/ScriptedPrompts.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <fstream>

namespace {

constexpr int kPersons = 100000;
constexpr int kCourses = 200;

const char *const kFillRegister = R"(
EXECUTE BLOCK AS
DECLARE i INTEGER = 1;
BEGIN
  INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles OK', 'Suomi', 'FSO');
  WHILE (i <= 100000) DO
  BEGIN
    INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER)
      VALUES (:i, 1, :i, 'Juoksija ' || :i, 0, 1);
    i = i + 1;
  END
END)";

std::string CardLine(int card)
{
    const std::string number = std::to_string(card);
    return "\"X\",\"0\",\"0\",\"" + number + "\",\"21.12.2026 10:15:30.123\",\"21.12.2026 10:15:30.123\"," +
           number + ",0000,0000,000,00000,031,00100,032,00200,100,00300,250,00320,000,00000,0000000";
}

// A register of kPersons persons (cards 1 ... kPersons) in a temporary program folder.
class BenchProgram
{
public:
    BenchProgram() { std::ofstream(Folder() + "/KELVORALITE.INI") << "[Settings]\r\nDevice=10\r\n"; }

    std::string Folder() const { return m_register.Folder(); }

private:
    BenchRegister m_register{kFillRegister};
};

BenchProgram &Program()
{
    static BenchProgram program;
    return program;
}

// A started frame (with the grid's tree view when withView) whose grid holds the given number of competitor
// rows in kCourses courses.
std::unique_ptr<CMainFrame> FrameWithRows(int rows, bool withView)
{
    auto frame = std::make_unique<CMainFrame>();
    frame->InitProgramFolder(Program().Folder() + "/KelvoraLite");
    frame->InitFromSettings();
    if (withView)
        frame->ActivateFrame();
    CMainGrid *grid = frame->GetMainGrid();
    for (int course = 0; course < kCourses; ++course)
        grid->AddCourse("Rata " + std::to_string(course), "031|032|100|", "");
    for (int row = 0; row < rows; ++row) {
        const std::string key = "row" + std::to_string(row);
        CPerson person;
        person.SetName("Kilpailija " + std::to_string(row));
        person.SetPunches({{"031", 100 + row % 50}, {"032", 200}, {"100", 300}, {"250", 320}});
        frame->m_competitorPersons[key] = person;
        grid->AddCompetitor(grid->GetRootItem(row % kCourses), std::to_string(kPersons + 1 + row),
                            "031|032|100|", key, {person}, "", "");
    }
    return frame;
}

void PreEnteredCard(benchmark::State &state)
{
    ScriptedPrompts prompts;
    Program();
    auto frame = FrameWithRows(static_cast<int>(state.range(0)), state.range(2) != 0);
    frame->m_sortAfterEachCard = static_cast<int>(state.range(1));
    int card = 1;
    for (auto _ : state) {
        frame->m_preEnteredTree->Insert(new CBEnnakkoonSyotettyjenSolmu(
            std::to_string(card), "Juoksija " + std::to_string(card), "AOK",
            "Rata " + std::to_string(card % kCourses), "", 0, 1, 0, "21.12.2026 9:00:00"));
        frame->CardIntake().ProcessCardLine(CardLine(card), "");
        ++card;
    }
    state.counters["rows"] = static_cast<double>(frame->m_competitorCount);
    QApplication::processEvents();
}
// Arguments: competitor rows, SortAfterEachCard, whether the grid is shown in its tree view.
BENCHMARK(PreEnteredCard)
    ->Args({2000, 1, 1})
    ->Args({20000, 1, 1})
    ->Args({2000, 0, 1})
    ->Args({20000, 0, 1})
    ->Args({2000, 1, 0})
    ->Args({20000, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// The register part alone: one card resolved over the connection that card intake keeps open.
void ResolveCard(benchmark::State &state)
{
    ScriptedPrompts prompts;
    Program();
    CardRegister cardRegister;
    int card = 1;
    for (auto _ : state) {
        cardRegister.BeginCard();
        CPerson person;
        std::vector<CPerson> persons;
        CCompetitorResolver::ResolveCompetitor(cardRegister.Handler(), "Juoksija " + std::to_string(card),
                                               "AOK", std::to_string(card), false, {}, person, persons,
                                               nullptr);
        benchmark::DoNotOptimize(person);
        ++card;
    }
}
BENCHMARK(ResolveCard)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
