// Registers of 10,000 and of 100,000 persons in 700 clubs: card and name searches, reading every
// person into search trees, and inserting the queued persons. Each search finds the same persons in
// both registers, so the two figures differ only by the register's size.

#include "competition/BPersonTree.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedPrompts.h"
#include "register/DatabaseHandler.h"
#include "register/RegisterSettings.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int SmallRegister = 10000;
constexpr int LargeRegister = 100000;
constexpr int ClubCount = 700;

// The order matters, because FoundByNameSearches relies on "Korhonen" being at position 1 here and
// "Mikko" at position 2 of the first names. A \x escape takes in every hex digit after it, so a
// name with a letter from a to f right behind one must be split into two literals.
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
    // Index 241 gives surname 1, first name 12 % 10 = 2 and number 241, so "Korhonen Mikko241".
    // The surname changes with every index and the first name with every twentieth, which makes
    // the 200 pairs repeat after 200 persons.
    const std::string name = std::string(Surnames[index % Surnames.size()]) + " " +
                             FirstNames[(index / Surnames.size()) % FirstNames.size()] +
                             std::to_string(index % 500);
    return CPerson("-1", std::to_string(index), std::to_string(1000000 + index), name,
                   std::to_string(1950 + index % 60), std::to_string(index % 2),
                   std::to_string(1 + index % 4), 0, index % 3 == 0 ? 1 : 0,
                   CClub(std::to_string(1 + index % ClubCount), "", "", "", ""));
}

// Every "Korhonen Mikko" of the 100,000: the persons the name searches find.
bool FoundByNameSearches(int index)
{
    // 41 is surname position 1 plus 20 times first-name position 2. It holds for 500 of the
    // 100,000 indices.
    return index % 200 == 41;
}

// The persons of a register of the given size in index order: every person the name searches find
// among the 100,000, and the first of the others.
std::vector<int> PersonIndices(int persons)
{
    std::vector<int> indices;
    for (int index = 0; index < LargeRegister; ++index) {
        if (FoundByNameSearches(index))
            indices.push_back(index);
    }
    for (int index = 0; static_cast<int>(indices.size()) < persons; ++index) {
        if (!FoundByNameSearches(index))
            indices.push_back(index);
    }
    // The matching persons were added first, so sorting is needed to bring back index order, in
    // which they are inserted.
    std::sort(indices.begin(), indices.end());
    return indices;
}

// A copy of the shipped register in a temporary folder, made current for every new handler.
class BenchRegister
{
public:
    BenchRegister()
    {
        const std::string shipped = ProgramFolder::Path() + "/../program/kelvora.fdb";
        std::filesystem::copy_file(shipped, m_path);
        MakeCurrent();
    }

    // The settings are shared by the whole program, so a handler must be made after this call to
    // work on this register.
    void MakeCurrent() const
    {
        CRegisterSettings settings;
        settings.database = m_path;
        settings.user = "SYSDBA";
        CRegisterSettings::SetCurrent(settings);
    }

    void Fill(const std::vector<int> &indices)
    {
        CDatabaseHandler handler;
        // The clubs are queued before the persons and in the order 1 to 700, the range from which
        // BenchPerson takes its club ids.
        for (int club = 1; club <= ClubCount; ++club)
            handler.AddPendingClub(CClub("-1", "C" + std::to_string(club), "Club " + std::to_string(club),
                                         "Suomi", "Area " + std::to_string(club % 14)));
        for (const int index : indices)
            handler.AddPendingPerson(BenchPerson(index));
        // Throws rather than letting a benchmark run on a register that was not filled. The
        // indices are stored only after success, so Size() and CardAt() describe what was
        // inserted.
        if (handler.InsertPending() != CDatabaseHandler::RESULT_INSERTED)
            throw std::runtime_error("filling the register failed: " + handler.GetLastError());
        m_indices = indices;
    }

    int Size() const { return static_cast<int>(m_indices.size()); }
    // The position is not checked and must be from 0 to Size() - 1.
    std::string CardAt(int position) const { return std::to_string(1000000 + m_indices[position]); }

private:
    QTemporaryDir m_folder;
    // Initialised from the folder, so it must stay declared after it. The folder removes the
    // copied register when this object is destroyed.
    std::string m_path = m_folder.filePath("kelvora.fdb").toStdString();
    std::vector<int> m_indices;
};

// The filled register of the given size, made once and made current.
const BenchRegister &FilledRegister(int persons)
{
    static ScriptedPrompts prompts;
    static std::map<int, std::unique_ptr<BenchRegister>> made;
    // A size asked for the first time gets an empty entry, which is then filled. The register is
    // made current on every call, because a benchmark of the other size may have run in between.
    std::unique_ptr<BenchRegister> &bench = made[persons];
    if (!bench) {
        bench = std::make_unique<BenchRegister>();
        bench->Fill(PersonIndices(persons));
    }
    bench->MakeCurrent();
    return *bench;
}

int Persons(const benchmark::State &state)
{
    return static_cast<int>(state.range(0));
}

// The CPU time per person of the register, beside the total.
void CountPerPerson(benchmark::State &state)
{
    // The library multiplies the value by the iterations, divides by the time and inverts: 10,000
    // persons in 3 passes taking 6 seconds give 0.0002 seconds each.
    state.counters["per_person"] = benchmark::Counter(
        Persons(state), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BothSizes(benchmark::internal::Benchmark *bench)
{
    bench->ArgName("persons")->Arg(SmallRegister)->Arg(LargeRegister)->Unit(benchmark::kMillisecond);
}

void SearchByCardNumber(benchmark::State &state)
{
    const BenchRegister &bench = FilledRegister(Persons(state));
    CDatabaseHandler handler;
    int position = 0;
    for (auto _ : state) {
        std::vector<CPerson> persons;
        // One handler serves all passes, so it is reset before each search; the cost of connecting
        // is left to the next benchmark.
        handler.Reset();
        handler.SearchPersons(persons, bench.CardAt(position), "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1",
                              "-1");
        if (persons.size() != 1)
            state.SkipWithError("card not found");
        // The step shares no factor with either size, so every card is searched before one
        // repeats. In the small register the positions run 0, 7919, 5838.
        position = (position + 7919) % bench.Size();
    }
}
BENCHMARK(SearchByCardNumber)->Apply(BothSizes);

void SearchByCardNumberWithConnection(benchmark::State &state)
{
    const BenchRegister &bench = FilledRegister(Persons(state));
    const std::string card = bench.CardAt(bench.Size() / 2);
    for (auto _ : state) {
        // Made inside the loop, so that setting up and closing the handler is part of the time.
        CDatabaseHandler handler;
        std::vector<CPerson> persons;
        handler.SearchPersons(persons, card, "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1");
        if (persons.size() != 1)
            state.SkipWithError("card not found");
    }
}
BENCHMARK(SearchByCardNumberWithConnection)->Apply(BothSizes);

void SearchByNamePrefix(benchmark::State &state, const char *prefix)
{
    FilledRegister(Persons(state));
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
// "Mikko" is the only first name starting with these two letters, so 500 persons in either
// register have such a name.
BENCHMARK_CAPTURE(SearchByNamePrefix, surname_and_two_letters, "korhonen mi")->Apply(BothSizes);
// The numbers after "Korhonen Mikko" are 41, 141, 241, 341 and 441, so only 241 fits, which 100
// persons have.
BENCHMARK_CAPTURE(SearchByNamePrefix, whole_name, "korhonen mikko24")->Apply(BothSizes);

// The person cache's start-up: one tree per initial letter, all over one connection.
void ReadAllPersonsIntoLetterTrees(benchmark::State &state)
{
    FilledRegister(Persons(state));
    // The names start with capitals while these letters are small, so the check of the count
    // relies on a search that ignores case. It also needs every initial to be listed exactly once,
    // or persons would be missing or counted twice.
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
        if (count != Persons(state))
            state.SkipWithError("not every person was read");
    }
    CountPerPerson(state);
}
BENCHMARK(ReadAllPersonsIntoLetterTrees)->Apply(BothSizes)->Iterations(3);

void ReadAllPersonsIntoOneTree(benchmark::State &state)
{
    FilledRegister(Persons(state));
    for (auto _ : state) {
        CDatabaseHandler handler;
        CBPersonTree tree;
        // No criterion is given, so one query returns the whole register, to be compared with the
        // query for each letter above.
        handler.SearchPersonsToTree(tree, "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1");
        if (tree.GetCount() != Persons(state))
            state.SkipWithError("not every person was read");
    }
    CountPerPerson(state);
}
BENCHMARK(ReadAllPersonsIntoOneTree)->Apply(BothSizes)->Iterations(3);

void InsertQueuedPersons(benchmark::State &state)
{
    // Declared here as well, because this benchmark does not go through FilledRegister and may be
    // run alone.
    static ScriptedPrompts prompts;
    const std::vector<int> indices = PersonIndices(Persons(state));
    for (auto _ : state) {
        state.PauseTiming();
        // Every pass needs an empty register of its own, and copying the file is not timed. The
        // timed Fill covers the queueing as well as the insertion, and the 700 clubs along with
        // the persons.
        BenchRegister bench;
        state.ResumeTiming();
        bench.Fill(indices);
    }
    CountPerPerson(state);
}
BENCHMARK(InsertQueuedPersons)->Apply(BothSizes)->Iterations(1);

} // namespace
