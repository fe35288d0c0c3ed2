// The register with 100,000 persons in 700 clubs: card and name searches, reading every person into
// search trees, and inserting 100,000 queued persons.

#include "bench/support/BenchRegister.h"
#include "competition/BPersonTree.h"
#include "platform/ScriptedPrompts.h"
#include "register/DatabaseHandler.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int PersonCount = BenchRegister::PersonCount;

void SearchByCardNumber(benchmark::State &state)
{
    BenchRegister::Filled();
    CDatabaseHandler handler;
    int card = 1000000;
    for (auto _ : state) {
        std::vector<CPerson> persons;
        handler.Reset();
        handler.SearchPersons(persons, std::to_string(card), "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1");
        if (persons.size() != 1)
            state.SkipWithError("card not found");
        card = 1000000 + (card + 7919) % PersonCount;
    }
}
BENCHMARK(SearchByCardNumber)->Unit(benchmark::kMillisecond);

void SearchByCardNumberWithConnection(benchmark::State &state)
{
    BenchRegister::Filled();
    for (auto _ : state) {
        CDatabaseHandler handler;
        std::vector<CPerson> persons;
        handler.SearchPersons(persons, "1054321", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1");
        benchmark::DoNotOptimize(persons.data());
    }
}
BENCHMARK(SearchByCardNumberWithConnection)->Unit(benchmark::kMillisecond);

void SearchByNamePrefix(benchmark::State &state, const char *prefix)
{
    BenchRegister::Filled();
    CDatabaseHandler handler;
    size_t found = 0;
    for (auto _ : state) {
        std::vector<CPerson> persons;
        handler.Reset();
        handler.SearchPersons(persons, "-1", prefix, "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1");
        found = persons.size();
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK_CAPTURE(SearchByNamePrefix, surname_and_two_letters, "korhonen mi")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SearchByNamePrefix, whole_name, "korhonen mikko24")->Unit(benchmark::kMillisecond);

// The person cache's start-up: one tree per initial letter, all over one connection.
void ReadAllPersonsIntoLetterTrees(benchmark::State &state)
{
    BenchRegister::Filled();
    const std::string letters = "abcdefghijklmnopqrstuvwxyz\xe5\xe4\xf6\xfc\xe9";
    for (auto _ : state) {
        CDatabaseHandler handler;
        int count = 0;
        for (const char letter : letters) {
            CBPersonTree tree;
            handler.SearchPersonsToTree(tree, "-1", std::string(1, letter), "-1", "-1", "-1", "-1", "-1", "-1",
                                        "-1", "-1");
            count += tree.GetCount();
        }
        if (count != PersonCount)
            state.SkipWithError("not every person was read");
    }
}
BENCHMARK(ReadAllPersonsIntoLetterTrees)->Unit(benchmark::kMillisecond)->Iterations(3);

void ReadAllPersonsIntoOneTree(benchmark::State &state)
{
    BenchRegister::Filled();
    for (auto _ : state) {
        CDatabaseHandler handler;
        CBPersonTree tree;
        handler.SearchPersonsToTree(tree, "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1");
        if (tree.GetCount() != PersonCount)
            state.SkipWithError("not every person was read");
    }
}
BENCHMARK(ReadAllPersonsIntoOneTree)->Unit(benchmark::kMillisecond)->Iterations(3);

void InsertQueuedPersons(benchmark::State &state)
{
    static ScriptedPrompts prompts;
    for (auto _ : state) {
        state.PauseTiming();
        BenchRegister bench;
        state.ResumeTiming();
        bench.Fill(PersonCount);
    }
}
BENCHMARK(InsertQueuedPersons)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
