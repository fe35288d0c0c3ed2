// The register with 100,000 persons in 700 clubs: card and name searches, reading every person into
// search trees, and inserting 100,000 queued persons.

#include "competition/BPersonTree.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedPrompts.h"
#include "register/DatabaseHandler.h"
#include "register/RegisterSettings.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <stdexcept>

namespace {

constexpr int PersonCount = 100000;
constexpr int ClubCount = 700;

const std::array<const char *, 20> Surnames = {
    "Virtanen", "Korhonen",  "Nieminen", "M\xe4kinen",  "M\xe4kel\xe4", "H\xe4m\xe4l\xe4inen",
    "Laine",    "Heikkinen", "Koskinen", "J\xe4rvinen", "Lehtonen",     "Lehtinen",
    "Saarinen", "Salminen",  "Heinonen", "Niemi",       "Heikkil\xe4",  "Kinnunen",
    "Salonen",  "Turunen"};
const std::array<const char *, 10> FirstNames = {"Matti", "Maija", "Mikko", "Anna",  "Juha",
                                                 "Liisa", "Timo",  "Kaisa", "Pekka", "Sari"};

// Person i: one of 200 names with a number, so that a name prefix finds a few dozen persons.
CPerson BenchPerson(int index)
{
    const std::string name = std::string(Surnames[index % Surnames.size()]) + " " +
                             FirstNames[(index / Surnames.size()) % FirstNames.size()] +
                             std::to_string(index % 500);
    return CPerson("-1", std::to_string(index), std::to_string(1000000 + index), name,
                   std::to_string(1950 + index % 60), std::to_string(index % 2),
                   std::to_string(1 + index % 4), 0, index % 3 == 0 ? 1 : 0,
                   CClub(std::to_string(1 + index % ClubCount), "", "", "", ""));
}

// A copy of the shipped register in a temporary folder, made current for every new handler.
class BenchRegister
{
public:
    BenchRegister()
    {
        const std::string shipped = ProgramFolder::Path() + "/../program/kelvora.fdb";
        std::filesystem::copy_file(shipped, m_path);
        CRegisterSettings settings;
        settings.database = m_path;
        settings.user = "SYSDBA";
        CRegisterSettings::SetCurrent(settings);
    }

    void Fill(int persons) const
    {
        CDatabaseHandler handler;
        for (int club = 1; club <= ClubCount; ++club)
            handler.AddPendingClub(CClub("-1", "C" + std::to_string(club), "Club " + std::to_string(club),
                                         "Suomi", "Area " + std::to_string(club % 14)));
        for (int index = 0; index < persons; ++index)
            handler.AddPendingPerson(BenchPerson(index));
        if (handler.InsertPending() != CDatabaseHandler::RESULT_INSERTED)
            throw std::runtime_error("filling the register failed: " + handler.GetLastError());
    }

private:
    QTemporaryDir m_folder;
    std::string m_path = m_folder.filePath("kelvora.fdb").toStdString();
};

BenchRegister &FilledRegister()
{
    static ScriptedPrompts prompts;
    static BenchRegister bench;
    static const bool filled = (bench.Fill(PersonCount), true);
    (void)filled;
    return bench;
}

void SearchByCardNumber(benchmark::State &state)
{
    FilledRegister();
    CDatabaseHandler handler;
    int card = 1000000;
    for (auto _ : state) {
        std::vector<CPerson> persons;
        handler.Reset();
        handler.SearchPersons(persons, std::to_string(card), "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1",
                              "-1");
        if (persons.size() != 1)
            state.SkipWithError("card not found");
        card = 1000000 + (card + 7919) % PersonCount;
    }
}
BENCHMARK(SearchByCardNumber)->Unit(benchmark::kMillisecond);

void SearchByCardNumberWithConnection(benchmark::State &state)
{
    FilledRegister();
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
    FilledRegister();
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
    FilledRegister();
    const std::string letters = "abcdefghijklmnopqrstuvwxyz\xe5\xe4\xf6\xfc\xe9";
    for (auto _ : state) {
        CDatabaseHandler handler;
        int count = 0;
        for (const char letter : letters) {
            CBPersonTree tree;
            handler.SearchPersonsToTree(tree, "-1", std::string(1, letter), "-1", "-1", "-1", "-1", "-1",
                                        "-1", "-1", "-1");
            count += tree.GetCount();
        }
        if (count != PersonCount)
            state.SkipWithError("not every person was read");
    }
}
BENCHMARK(ReadAllPersonsIntoLetterTrees)->Unit(benchmark::kMillisecond)->Iterations(3);

void ReadAllPersonsIntoOneTree(benchmark::State &state)
{
    FilledRegister();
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
