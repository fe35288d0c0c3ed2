/*
 * Times the pre-entered persons window: showing it, making it, rebuilding and sorting its grid,
 * and importing a text file through it. Apart from the import, which starts from an emptied tree,
 * the persons are put straight into the frame's tree. Each benchmark sends the PreEnteredWindow
 * command before it uses PreEntryWindow(), and those that measure display run processEvents inside
 * the timed part, so that queued painting and updates count.
 */
#include "bench/support/BenchFrame.h"
#include "competition/BPreinputTree.h"
#include "competition/MainGrid.h"
#include "resources/CommandIds.h"
#include "ui/preentry/EnnakkoonSyotetytDlg.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

namespace {

constexpr int kCourses = 100;

// Courses, pre-entered persons and import lines all take their course name from here, so that they
// match exactly.
std::string CourseName(int course)
{
    return "Rata " + std::to_string(course);
}

int Persons(const benchmark::State &state)
{
    return static_cast<int>(state.range(0));
}

// 250 and 5,000 pre-entered persons, against the register of 100,000.
void BothSizes(benchmark::internal::Benchmark *bench)
{
    bench->ArgName("persons")->Arg(250)->Arg(5000)->Unit(benchmark::kMillisecond);
}

// A shown frame with 100 courses and, in its pre-entered tree, the given persons spread over them.
std::unique_ptr<CMainFrame> FrameWithPreEntered(int persons)
{
    Program().WriteSettings("[Settings]\r\nDevice=4\r\n");
    auto frame = FrameWithRows(0, true);
    for (int course = 0; course < kCourses; ++course)
        frame->GetMainGrid()->AddCourse(CourseName(course), "031|032|100|", "");
    // Person 7 goes to "Rata 7" with start time 10.17.00, while person 6, divisible by three, has
    // an empty one. The minutes stay within 10 to 59, so they have two digits without padding.
    for (int person = 1; person <= persons; ++person)
        frame->m_preEnteredTree->Insert(new CBEnnakkoonSyotettyjenSolmu(
            std::to_string(person), "Sukunimi" + std::to_string(person), "SK", CourseName(person % kCourses),
            person % 3 ? "10." + std::to_string(10 + person % 50) + ".00" : "", 0, 1, 0,
            "26.12.2026 10:" + std::to_string(10 + person % 50) + ":00"));
    return frame;
}

void BM_CommandToFilledShownWindow(benchmark::State &state)
{
    auto frame = FrameWithPreEntered(Persons(state));
    for (auto _ : state) {
        frame->OnCommandRange(command::PreEnteredWindow);
        QApplication::processEvents();
        // Hiding is left out of the time but must be finished, events included, so that the next
        // pass again starts from a hidden window.
        state.PauseTiming();
        frame->PreEntryWindow()->ShowWindow(CEnnakkoonSyotetytDlg::kHide);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CommandToFilledShownWindow)->Apply(BothSizes);

void BM_FirstCommandMakesTheWindow(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto frame = FrameWithPreEntered(Persons(state));
        state.ResumeTiming();
        frame->OnCommandRange(command::PreEnteredWindow);
        QApplication::processEvents();
        state.PauseTiming();
        // Destroyed while the timer is paused; left to the end of the scope, the destruction would
        // be timed.
        frame.reset();
        state.ResumeTiming();
    }
}
// The count is fixed because the library would choose it from the timed part alone, while each
// pass also builds a whole frame.
BENCHMARK(BM_FirstCommandMakesTheWindow)->Apply(BothSizes)->Iterations(3);

void BM_RebuildAfterDialog(benchmark::State &state)
{
    auto frame = FrameWithPreEntered(Persons(state));
    frame->OnCommandRange(command::PreEnteredWindow);
    CEnnakkoonSyotetytGrid &grid = frame->PreEntryWindow()->Grid();
    for (auto _ : state) {
        grid.Rebuild();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RebuildAfterDialog)->Apply(BothSizes);

void BM_HeaderClickSortsEveryCourse(benchmark::State &state)
{
    auto frame = FrameWithPreEntered(Persons(state));
    frame->OnCommandRange(command::PreEnteredWindow);
    CEnnakkoonSyotetytDlg &window = *frame->PreEntryWindow();
    // Moves through columns 0 to 4 and back to 0, so no two clicks in a row hit the same column.
    int column = 0;
    for (auto _ : state) {
        window.OnHeaderClick(column);
        QApplication::processEvents();
        column = (column + 1) % 5;
    }
}
BENCHMARK(BM_HeaderClickSortsEveryCourse)->Apply(BothSizes);

void BM_ImportLinesAgainstTheRegister(benchmark::State &state)
{
    QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/import.txt";
    {
        std::ofstream file(path, std::ios::binary);
        // Every other line is the register's holder of the card, the others another person.
        for (int person = 1; person <= Persons(state); ++person)
            file << person << "|" << CourseName(person % kCourses)
                 << (person % 2 ? "|Sukunimi " : "|Juoksija ") << person << "|" << (person % 2 ? "SK" : "AOK")
                 << "|10.15|0|0|"
                 << "26.12.2026 10:15:00|1|\r\n";
    }
    Program().WriteSettings("[Settings]\r\nDevice=4\r\n");
    auto frame = FrameWithRows(0, true);
    frame->OnCommandRange(command::PreEnteredWindow);
    CEnnakkoonSyotetytDlg &window = *frame->PreEntryWindow();
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied before each import, so that the count checked after the loop is that of one
        // import and not a sum.
        frame->m_preEnteredTree->DeleteAll();
        state.ResumeTiming();
        window.ImportFile(path);
    }
    if (frame->m_preEnteredTree->GetCount() != Persons(state))
        state.SkipWithError("not every line was imported");
    state.counters["persons"] = frame->m_preEnteredTree->GetCount();
    int inRegister = 0;
    auto [nodes, count] = frame->m_preEnteredTree->GetNodeArray();
    // The cast is unchecked: every node in this tree must be a CBEnnakkoonSyotettyjenSolmu.
    for (int i = 0; i < count; ++i)
        inRegister += static_cast<CBEnnakkoonSyotettyjenSolmu *>(nodes[i])->IsRegisterPerson() ? 1 : 0;
    state.counters["in register"] = inRegister;
}
BENCHMARK(BM_ImportLinesAgainstTheRegister)->Apply(BothSizes)->Iterations(1);

} // namespace
