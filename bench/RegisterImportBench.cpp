// The register imports, export and maintenance at 10,000 persons and at federation size, 100,000
// persons, in 700 clubs: the list imported into an empty register, the same list with every card
// changed (updates), the CSV export of the whole register, and a backup and a restore by the
// shipped scripts; both sizes in one run so that the growth shows.

#include "bench/support/BenchRegister.h"
#include "competition/ImportLineTypes.h"
#include "platform/ProgramFolder.h"
#include "platform/Progress.h"
#include "platform/ScriptedPrompts.h"
#include "register/DatabaseMaintenance.h"
#include "register/RegisterCsvExport.h"
#include "register/RegisterImport.h"
#include "ui/ProgressDlg.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// Measures importing, exporting, backing up and restoring a person register, with each benchmark
// working in a BenchRegister and folder of its own. The import runs start from text files written
// by WriteFederationFiles; ImportFederation reads them while CountingProgress objects add to one
// ProgressFigures, which ReportProgress turns into counters. Export, backup and restore need no
// such files and fill the register through FillStatement. BothSizes registers the person counts
// and Persons reads the current one back. Setup stays out of the measured time, either before the
// loop or between PauseTiming and ResumeTiming.
constexpr int ClubCount = 700;

// Totals of one whole import: every progress window opened during it adds to the same instance.
struct ProgressFigures
{
    long steps = 0;
    int passes = 0;
    int fullPasses = 0;
};

// The progress window the register dialog gives an import (with Cancel, pumping the events at
// every call), counting the steps and the passes whose bar ended full.
class CountingProgress : public CProgress
{
public:
    // Keeps a reference to the figures, so they must outlive this object, whose destructor still
    // writes to them.
    CountingProgress(int captionTextId, ProgressFigures &figures)
        : m_window(captionTextId), m_figures(figures)
    {
        m_window.Create(nullptr);
        ++m_figures.passes;
    }
    ~CountingProgress() override
    {
        // Whether the bar ended full is known only when the pass is over, hence the check on
        // destruction. After SetRange(0, 3) and three StepIt calls the position 3 equals the upper
        // bound and the pass counts; a pass that never got a range keeps the bound 0 and does not.
        if (m_upper > 0 && m_position == m_upper)
            ++m_figures.fullPasses;
    }
    void SetStatus(const std::string &text) override { m_window.SetStatus(text); }
    void SetRange(int lower, int upper) override
    {
        m_upper = upper;
        m_window.SetRange(lower, upper);
    }
    void SetStep(int step) override { m_window.SetStep(step); }
    void SetPos(int position) override
    {
        m_position = position;
        m_window.SetPos(position);
    }
    void StepIt() override
    {
        // The position is tracked here as well as in the window, because the destructor compares
        // it with the upper bound.
        ++m_position;
        ++m_figures.steps;
        m_window.StepIt();
    }
    bool CheckCancelButton() override { return m_window.CheckCancelButton(); }

private:
    CProgressDlg m_window;
    ProgressFigures &m_figures;
    int m_upper = 0;
    int m_position = 0;
};

// Replaces files left by an earlier call, and both streams are closed on return, so an import can
// read them at once. Returning the folder lets the call stand as the argument of ImportFederation.
std::string WriteFederationFiles(const std::string &folder, int personCount, int cardOffset)
{
    std::ofstream clubs(folder + "/clubs.txt", std::ios::binary);
    for (int club = 1; club <= ClubCount; ++club)
        clubs << "Seura " << club << ";S" << club << ";Alue " << club % 20 << "\r\n";
    std::ofstream persons(folder + "/persons.txt", std::ios::binary);
    persons << "header\r\n";
    // Person 701 becomes "100701;Etunimi22;Sukunimi701;H;1991;S2;;;1000701" with offset 0. The
    // offset moves the card number alone, so two lists of the same size differ in nothing else.
    for (int person = 0; person < personCount; ++person)
        persons << 100000 + person << ";Etunimi" << person % 97 << ";Sukunimi" << person << ";"
                << (person % 2 ? "H" : "D") << ";" << 1950 + person % 60 << ";S" << 1 + person % ClubCount
                << ";;;" << 1000000 + cardOffset + person << "\r\n";
    return folder;
}

ProgressFigures ImportFederation(const std::string &folder)
{
    ProgressFigures figures;
    // The club callback leaves the map as it is and answers true. The other one makes a new
    // counting window at each call, all sharing the local figures.
    CRegisterImport(
        [](CRegisterImport::ClubMap &) { return true; },
        [&figures](int captionTextId) { return std::make_unique<CountingProgress>(captionTextId, figures); })
        .Run(folder + "/clubs.txt", IMPORT_LINE_FEDERATION_CLUBS, folder + "/persons.txt",
             IMPORT_LINE_FEDERATION_PERSONS, true);
    return figures;
}

void ReportProgress(benchmark::State &state, const ProgressFigures &figures)
{
    state.counters["progress_steps"] = static_cast<double>(figures.steps);
    state.counters["passes"] = figures.passes;
    state.counters["passes_ending_full"] = figures.fullPasses;
}

int Persons(const benchmark::State &state)
{
    return static_cast<int>(state.range(0));
}

void BothSizes(benchmark::internal::Benchmark *bench)
{
    // Persons reads range(0), so the person count has to stay the first argument.
    bench->ArgName("persons")->Arg(10000)->Arg(100000);
}

// The 700 clubs and the given persons in one statement.
std::string FillStatement(int persons)
{
    // The club count is spelled out inside the SQL, so a change to ClubCount must be repeated
    // here. Clubs run from 1 but persons from 0: i = 700 gives person 701 in club 1, with card
    // 1000700.
    return "execute block as declare i integer = 1; begin "
           "while (i <= 700) do begin insert into club(clubid, acronym, name, country, area) "
           "values(:i, 'S' || :i, 'Seura ' || :i, 'Suomi', 'Alue'); i = i + 1; end "
           "i = 0; while (i < " +
           std::to_string(persons) +
           ") do begin insert into person(personid, clubid, cardcode, name, birthyear, "
           "gender, licensenumber, gendertype, loancard, mainCardUser) values(:i + 1, 1 + mod(:i, 700), "
           "1000000 + :i, 'Sukunimi' || :i || ' Etunimi', 1950 + mod(:i, 60), mod(:i, 2), 100000 + :i, 3, "
           "0, 1); i = i + 1; end end";
}

void BM_FederationImportIntoEmptyRegister(benchmark::State &state)
{
    ScriptedPrompts prompts;
    for (auto _ : state) {
        state.PauseTiming();
        // The statement only reads, so the register gets no clubs or persons before the import.
        BenchRegister bench("select 1 from rdb$database");
        WriteFederationFiles(bench.Folder(), Persons(state), 0);
        state.ResumeTiming();
        ReportProgress(state, ImportFederation(bench.Folder()));
    }
    // Any message recorded during the import fails the run, so figures from an import that
    // complained are not reported.
    if (!prompts.Messages().empty())
        throw std::runtime_error("the import showed a message: " + prompts.Messages().front().text);
}
BENCHMARK(BM_FederationImportIntoEmptyRegister)->Apply(BothSizes)->Unit(benchmark::kSecond)->Iterations(1);

void BM_FederationImportUpdatingEveryCard(benchmark::State &state)
{
    ScriptedPrompts prompts;
    for (auto _ : state) {
        state.PauseTiming();
        BenchRegister bench("select 1 from rdb$database");
        // The first import only prepares the register, and its progress figures are dropped.
        ImportFederation(WriteFederationFiles(bench.Folder(), Persons(state), 0));
        // With at most 100,000 persons the first cards end at 1099999 and these begin at 1500000,
        // so no new card equals an old one.
        WriteFederationFiles(bench.Folder(), Persons(state), 500000);
        state.ResumeTiming();
        ReportProgress(state, ImportFederation(bench.Folder()));
    }
}
BENCHMARK(BM_FederationImportUpdatingEveryCard)->Apply(BothSizes)->Unit(benchmark::kSecond)->Iterations(1);

void BM_ExportRegisterCsv(benchmark::State &state)
{
    BenchRegister bench(FillStatement(Persons(state)).c_str());
    const std::string path = bench.Folder() + "/register.csv";
    for (auto _ : state) {
        if (CRegisterCsvExport::Export(path) != CRegisterCsvExport::Result::Written)
            throw std::runtime_error("export failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_ExportRegisterCsv)->Apply(BothSizes)->Unit(benchmark::kMillisecond)->Iterations(3);

void CopyScripts(const std::string &folder)
{
    // copy_file throws if the target already exists, so this can run only once per folder.
    for (const char *script : {"backup.sh", "restore.sh"})
        std::filesystem::copy_file(ProgramFolder::Path() + "/../program/" + script, folder + "/" + script);
}

void BM_BackupDatabase(benchmark::State &state)
{
    BenchRegister bench(FillStatement(Persons(state)).c_str());
    CopyScripts(bench.Folder());
    CDatabaseMaintenance maintenance(bench.Folder(), [] {});
    const std::string target = bench.Folder() + "/copy.fbk";
    for (auto _ : state) {
        if (!maintenance.Backup(target))
            throw std::runtime_error("backup failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(target));
}
BENCHMARK(BM_BackupDatabase)->Apply(BothSizes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreDatabase(benchmark::State &state)
{
    BenchRegister bench(FillStatement(Persons(state)).c_str());
    CopyScripts(bench.Folder());
    CDatabaseMaintenance maintenance(bench.Folder(), [] {});
    const std::string source = bench.Folder() + "/copy.fbk";
    // One backup made before the loop serves as the source of every restore and is not timed.
    if (!maintenance.Backup(source))
        throw std::runtime_error("backup failed");
    for (auto _ : state) {
        if (!maintenance.Restore(source))
            throw std::runtime_error("restore failed");
    }
}
BENCHMARK(BM_RestoreDatabase)->Apply(BothSizes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
