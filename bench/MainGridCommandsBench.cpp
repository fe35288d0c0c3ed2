/*
 * Times the main grid's commands and keys, repaint included, with 1,000 and 20,000 competitors. A
 * Competition joins the grid, its window, a host that answers dialogs at once and scripted
 * prompts. Most benchmarks share one Competition per size, so what one leaves behind is what the
 * next starts from; those that add a row or course therefore take it away again untimed.
 * Benchmarks that would spoil the big course or shift rows between courses build their own. The
 * usual round selects a row, sends the command or key, and lets Settle process the events that
 * follow.
 */
#include "bench/support/BenchCompetitionHost.h"
#include "competition/MainGrid.h"
#include "competition/MainGridMenuIds.h"
#include "kit/gridctrl/GridCellCombo.h"
#include "kit/gridctrl/GridCtrl.h"
#include "kit/gridctrl/InPlaceList.h"
#include "kit/supergrid/SuperGridView.h"
#include "platform/Prompts.h"
#include "platform/ScriptedPrompts.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <numeric>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;
namespace cmd = GridMenuCommand;

constexpr int kCourses = 100;
constexpr int kBigCourse = 0;

// A main window whose dialogs answer at once.
class BenchHost : public BenchCompetitionHost
{
public:
    // The first number handed out is 1000001, well above the numbers of the loaded rows, which end
    // at 19999.
    std::string TakeFreeNumber() override { return std::to_string(++lastNumber); }
    bool AskCourse(CourseDetails &details) override
    {
        // Taken from a field so that a benchmark can set other codes before it sends the command.
        details.codes = courseCodes;
        details.name = "Course";
        return true;
    }
    bool AskNewCompetitor(NewCompetitorDetails &details) override
    {
        details.name = "Hand Typed";
        details.result = "1.02.03";
        return true;
    }
    bool AskCompetitorPerson(CompetitorPersonDetails &details) override
    {
        // The name is written both to the details and to the person, so the two agree.
        details.name = "Edited";
        details.person.SetName("Edited");
        return true;
    }
    std::optional<int> AskSortMode() override { return 3; }
    PunchesAnswer EditPunches(CTreeItem *, const std::string &, CPerson *) override
    {
        return {true, true, false, false};
    }

    std::string courseCodes = "31,32,33";
    int lastNumber = 1000000;
};

// Course 0 gives 31|100| and course 41 gives 32|141|. First codes repeat after 40 courses, but the
// second keeps each list distinct.
std::string Codes(int course)
{
    return std::to_string(31 + course % 40) + "|" + std::to_string(100 + course) + "|";
}

// The competition of the speed goals, shown in a window: the rows in 100 courses, the first (the
// big course) holding a quarter of them: 5,000 of 20,000, 250 of 1,000.
struct Competition
{
    explicit Competition(int rows) : bigRows(rows / 4)
    {
        grid.InitializeGrid();
        for (int course = 0; course < kCourses; ++course)
            grid.AddCourse("Course " + std::to_string(course), Codes(course), "");
        for (int row = 0; row < rows; ++row) {
            // The first quarter of the rows goes to the big course and the rest is dealt out in
            // turn over the other 99. With 20,000 rows those courses get 151 or 152 each, with
            // 1,000 rows 7 or 8.
            const int course = row < bigRows ? kBigCourse : 1 + row % (kCourses - 1);
            AddRow(grid.GetRootItem(course), row);
        }
        // Redrawing is off while the 100 courses are expanded, so the grid need not be redrawn for
        // each of them.
        grid.SetRedraw(false);
        for (int course = 0; course < kCourses; ++course)
            grid.Expand(grid.GetRootItem(course));
        grid.SetRedraw(true);
        view.resize(900, 700);
        view.show();
        // Handles the events of the first showing here, so that they do not fall into the first
        // measurement.
        QApplication::processEvents();
    }

    CTreeItem *AddRow(CTreeItem *course, int number)
    {
        // The running count keeps keys apart when a number is used again:
        // DeleteCompetitorOfBigCourse adds number 99 in every round, and the same key would
        // overwrite the earlier person.
        const std::string key = "key" + std::to_string(number) + "-" + std::to_string(++added);
        CPerson person;
        person.SetName("Competitor " + std::to_string(number));
        const std::string codes = course->GetCourseCodes();
        // Only the course's first code is punched, followed by 250 exactly 600 later: number 7
        // gives times 107 and 707.
        person.SetPunches({CPunchInfo(codes.substr(0, codes.find('|')), 100 + number % 500),
                           CPunchInfo("250", 700 + number % 500)});
        host.persons[key] = person;
        return grid.AddCompetitor(course, std::to_string(number), codes, key, {person}, "", "");
    }

    CTreeItem *Course(int index) const { return grid.GetRootItem(index); }

    // Called inside the timed part, so that the repainting and posted events a command causes
    // count towards its cost.
    void Settle() { QApplication::processEvents(); }

    const int bigRows;
    // Members are built in this order and destroyed in reverse. The view is constructed from the
    // grid and must come after it; the host and the prompts outlive both.
    BenchHost host;
    ScriptedPrompts prompts;
    CMainGrid grid;
    CSuperGridView view{grid};
    int added = 0;
};

int Competitors(const benchmark::State &state)
{
    return static_cast<int>(state.range(0));
}

// The competition of the benchmark's size, made once per size and kept to the end.
Competition &Shared(const benchmark::State &state)
{
    static std::map<int, Competition *> made;
    // A reference to the map's own slot, so the assignment below is remembered for the next call.
    // A size seen for the first time starts as null.
    Competition *&competition = made[Competitors(state)];
    if (!competition)
        competition = new Competition(Competitors(state));
    return *competition;
}

// Both sizes of the grid: 1,000 and 20,000 competitors.
void BothSizes(benchmark::internal::Benchmark *bench)
{
    bench->ArgName("competitors")->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
}

// Sends one command per round to the course row or to its middle child, which is child 2,500 of
// 5,000 or 125 of 250. The item is looked up anew each time, since a command may have moved or
// replaced rows. Unless courseRow is set, the course must have at least one child.
void RunCommandOnRow(benchmark::State &state, int command, int course, bool courseRow)
{
    Competition &competition = Shared(state);
    for (auto _ : state) {
        CTreeItem *courseItem = competition.Course(course);
        competition.grid.SelectNode(courseRow ? courseItem
                                              : courseItem->GetChild(courseItem->GetChildCount() / 2));
        competition.grid.OnCommand(command);
        competition.Settle();
    }
}

void MarkDisqualifiedInBigCourse(benchmark::State &state)
{
    RunCommandOnRow(state, cmd::MarkDisqualified, kBigCourse, false);
}
BENCHMARK(MarkDisqualifiedInBigCourse)->Apply(BothSizes);

void RecomputeResultInBigCourse(benchmark::State &state)
{
    RunCommandOnRow(state, cmd::RecomputeResult, kBigCourse, false);
}
BENCHMARK(RecomputeResultInBigCourse)->Apply(BothSizes);

void ShowPunchesInBigCourse(benchmark::State &state)
{
    RunCommandOnRow(state, cmd::ShowPunches, kBigCourse, false);
}
BENCHMARK(ShowPunchesInBigCourse)->Apply(BothSizes);

void EditCompetitorInBigCourse(benchmark::State &state)
{
    RunCommandOnRow(state, cmd::EditCompetitor, kBigCourse, false);
}
BENCHMARK(EditCompetitorInBigCourse)->Apply(BothSizes);

void SortBigCourse(benchmark::State &state)
{
    // BenchHost answers mode 3 each time, so rounds after the first begin with rows already put in
    // that order.
    RunCommandOnRow(state, cmd::SortCourse, kBigCourse, true);
}
BENCHMARK(SortBigCourse)->Apply(BothSizes);

void BuildCompetitorMenu(benchmark::State &state)
{
    Competition &competition = Shared(state);
    CTreeItem *course = competition.Course(kBigCourse);
    // Selected once outside the loop, so only the building of the menu is timed.
    competition.grid.SelectNode(course->GetChild(10));
    for (auto _ : state)
        benchmark::DoNotOptimize(competition.grid.BuildContextMenu());
}
BENCHMARK(BuildCompetitorMenu)->Apply(BothSizes);

void NewCompetitorInBigCourse(benchmark::State &state)
{
    Competition &competition = Shared(state);
    for (auto _ : state) {
        competition.grid.SelectNode(competition.Course(kBigCourse));
        competition.grid.OnCommand(cmd::NewCompetitor);
        competition.Settle();
        state.PauseTiming();
        CTreeItem *course = competition.Course(kBigCourse);
        // Takes the last child, which relies on the command having appended the new row at the
        // end. Removing it keeps the course at the same size for each round.
        competition.grid.DeleteItem(course->GetChild(course->GetChildCount() - 1));
        competition.Settle();
        state.ResumeTiming();
    }
}
// The library does not count paused time when it picks the number of rounds itself, so the fixed
// 30 also limits the time spent on clean-up.
BENCHMARK(NewCompetitorInBigCourse)->Apply(BothSizes)->Iterations(30);

void CopyCompetitorWithExpandAll(benchmark::State &state)
{
    Competition &competition = Shared(state);
    for (auto _ : state) {
        CTreeItem *course = competition.Course(kBigCourse);
        competition.grid.SelectNode(course->GetChild(5));
        competition.grid.OnCommand(cmd::CopyCompetitor);
        competition.Settle();
        state.PauseTiming();
        // As with a new competitor, the copy is expected as the last child; if it landed
        // elsewhere, a loaded row would be deleted instead.
        competition.grid.DeleteItem(course->GetChild(course->GetChildCount() - 1));
        competition.Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(CopyCompetitorWithExpandAll)->Apply(BothSizes)->Iterations(30);

void DeleteCompetitorOfBigCourse(benchmark::State &state)
{
    Competition &competition = Shared(state);
    for (auto _ : state) {
        state.PauseTiming();
        CTreeItem *row = competition.AddRow(competition.Course(kBigCourse), 99);
        competition.grid.Expand(competition.Course(kBigCourse));
        competition.grid.SelectNode(row);
        // One answer is queued per round, before the key press, so that the confirmation finds it
        // waiting.
        competition.prompts.QueueAnswer(IDYES);
        competition.Settle();
        state.ResumeTiming();
        competition.grid.OnKeyDown({Qt::Key_Delete, false});
        competition.Settle();
    }
    // Both counters are read after the last round. Rows should again be 250 or 5,000, which shows
    // that additions and deletions balanced.
    state.counters["rows"] = competition.Course(kBigCourse)->GetChildCount();
    state.counters["shown"] = competition.grid.GetItemCount();
}
BENCHMARK(DeleteCompetitorOfBigCourse)->Apply(BothSizes)->Iterations(30);

void UpAndDownKeys(benchmark::State &state)
{
    Competition &competition = Shared(state);
    CTreeItem *course = competition.Course(kBigCourse);
    competition.grid.SelectNode(course->GetChild(competition.bigRows / 2));
    for (auto _ : state) {
        // Down and then up returns to the starting row, so the selection does not wander through
        // the course as rounds go by. One Settle covers both moves.
        competition.grid.OnKeyDown({Qt::Key_Down, false});
        competition.grid.OnKeyDown({Qt::Key_Up, false});
        competition.Settle();
    }
}
BENCHMARK(UpAndDownKeys)->Apply(BothSizes);

void CollapseAndExpandKeysOnBigCourse(benchmark::State &state)
{
    Competition &competition = Shared(state);
    for (auto _ : state) {
        competition.grid.SelectNode(competition.Course(kBigCourse));
        // No events are processed between the two keys, so the window is not repainted in the
        // collapsed state.
        competition.grid.OnKeyDown({Qt::Key_Minus, true});
        competition.grid.OnKeyDown({Qt::Key_Asterisk, true});
        competition.Settle();
    }
}
BENCHMARK(CollapseAndExpandKeysOnBigCourse)->Apply(BothSizes);

void SortEveryCourse(benchmark::State &state)
{
    Competition &competition = Shared(state);
    int mode = 0;
    for (auto _ : state) {
        // The mode runs through 0, 1, 2, 3 and back to 0, so successive rounds ask for different
        // orders and not for the one just made.
        competition.grid.SortEveryCourse(mode++ % 4);
        competition.Settle();
    }
}
BENCHMARK(SortEveryCourse)->Apply(BothSizes);

void ApplyCourseOrder(benchmark::State &state)
{
    Competition &competition = Shared(state);
    std::vector<int> reversed(kCourses);
    // Filling from the back gives 99, 98, down to 0. The order stays changed in the shared grid,
    // so index 0 may no longer be the big course afterwards; benchmarks that use kBigCourse there
    // must be registered before this one.
    std::iota(reversed.rbegin(), reversed.rend(), 0);
    for (auto _ : state) {
        competition.grid.ApplyCourseOrder(reversed);
        competition.Settle();
    }
}
BENCHMARK(ApplyCourseOrder)->Apply(BothSizes);

void NewCourse(benchmark::State &state)
{
    Competition &competition = Shared(state);
    for (auto _ : state) {
        // Clears the selection, so the command does not depend on the row an earlier benchmark
        // left selected.
        competition.grid.SelectNode(nullptr);
        competition.grid.OnCommand(cmd::NewCourse);
        competition.Settle();
        state.PauseTiming();
        // The new course is taken to be the last root item: with 101 courses that is index 100.
        competition.grid.DeleteItem(competition.Course(competition.grid.GetRootCount() - 1));
        competition.Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(NewCourse)->Apply(BothSizes)->Iterations(30);

// Each run works on a competition of its own: the big course is deleted or replaced.
void EditBigCourse(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Building, like the reset below, is untimed; otherwise creating and destroying thousands
        // of rows would be measured along with the command.
        auto competition = std::make_unique<Competition>(Competitors(state));
        competition->grid.SelectNode(competition->Course(kBigCourse));
        // The course starts with 31|100|, so the dialog's answer changes its codes.
        competition->host.courseCodes = "31,32,34";
        competition->prompts.QueueAnswer(IDOK);
        state.ResumeTiming();
        competition->grid.OnCommand(cmd::EditCourse);
        competition->Settle();
        state.PauseTiming();
        competition.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(EditBigCourse)->Apply(BothSizes)->Iterations(3);

void DeleteBigCourse(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto competition = std::make_unique<Competition>(Competitors(state));
        competition->grid.SelectNode(competition->Course(kBigCourse));
        // Queued before timing resumes, so the delete command can be confirmed without waiting for
        // a user.
        competition->prompts.QueueAnswer(IDYES);
        state.ResumeTiming();
        competition->grid.OnCommand(cmd::DeleteRow);
        competition->Settle();
        state.PauseTiming();
        competition.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(DeleteBigCourse)->Apply(BothSizes)->Iterations(3);

// A move between two small courses.
void MoveCompetitorBetweenCourses(benchmark::State &state)
{
    Competition competition(Competitors(state));
    int target = 2;
    for (auto _ : state) {
        // Courses 1 and 2 take turns: with target 2 the row comes from course 1, then with target
        // 1 from course 2. Neither course runs empty, however many rounds there are.
        CTreeItem *row = competition.Course(3 - target)->GetChild(0);
        competition.grid.SelectNode(row);
        competition.grid.OnCommand(cmd::MoveToCourseFirst + target);
        competition.Settle();
        target = 3 - target;
    }
}
BENCHMARK(MoveCompetitorBetweenCourses)->Apply(BothSizes);

void OpenComboEditorOfThousandOptions(benchmark::State &state)
{
    CGridCtrl grid;
    grid.resize(400, 300);
    grid.SetColumnCount(2);
    grid.InsertRow("row");
    auto *combo = grid.SetCellType<CGridCellCombo>(0, 1);
    for (int option = 0; option < 1000; ++option)
        combo->AddOption("Club " + std::to_string(option));
    combo->SetText("Club 500");
    grid.show();
    QApplication::processEvents();
    for (auto _ : state) {
        grid.EditCell(0, 1);
        QApplication::processEvents();
        state.PauseTiming();
        // Without closing the list, the next round would call EditCell while the cell is still
        // being edited. The check covers an editor that is already gone.
        if (auto *list = grid.viewport()->findChild<CInPlaceList *>())
            list->CancelEdit();
        // processEvents does not by itself carry out deletions requested with deleteLater at this
        // level, so they are sent explicitly. Otherwise closed editors could pile up and findChild
        // could return an old one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenComboEditorOfThousandOptions)->Unit(benchmark::kMillisecond);

} // namespace
