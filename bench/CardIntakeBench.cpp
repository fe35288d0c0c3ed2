// One pre-entered card through card intake: the line parsed, the card resolved against a register
// of 100,000 persons, the row added under its course, checked and logged, the beep through the
// test beeper; with 1,000 and with 20,000 competitor rows in the grid.

#include "app/MainFrame.h"
#include "bench/support/BenchFrame.h"
#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "competition/BPreinputTree.h"
#include "competition/CardRegister.h"
#include "competition/CompetitorResolver.h"
#include "platform/ScriptedPrompts.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCourses = BenchProgram::kCourses;

std::string CardLine(int card)
{
    const std::string number = std::to_string(card);
    return "\"X\",\"0\",\"0\",\"" + number + "\",\"21.12.2026 10:15:30.123\",\"21.12.2026 10:15:30.123\"," +
           number + ",0000,0000,000,00000,031,00100,032,00200,100,00300,250,00320,000,00000,0000000";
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
    ->Args({1000, 1, 1})
    ->Args({20000, 1, 1})
    ->Args({1000, 0, 1})
    ->Args({20000, 0, 1})
    ->Args({1000, 1, 0})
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
