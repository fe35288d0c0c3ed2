// The readers in the program's frame, through both built component libraries and the simulators
// of their devices, with 20,000 competitor rows and a register of 100,000 persons: the time from
// the component's last event of a card to its row in the grid, the longest stall of the
// user-interface thread during a recorder download of 1,000 cards, and the processor time of an
// open, idle reader.

#include "app/MainFrame.h"
#include "app/VqtReading.h"
#include "app/VqtReadingIds.h"
#include "bench/support/BenchFrame.h"
#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "competition/BPreinputTree.h"
#include "competition/KordaneHandler.h"
#include "competition/KordaneIds.h"
#include "kit/NewDialog.h"
#include "kit/OpenDialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedPrompts.h"
#include "tools/kordane_station/Card6Model.h"
#include "tools/kordane_station/StationSimulator.h"
#include "tools/lomex_units/BkxRecorder.h"
#include "tools/lomex_units/ReadingUnit.h"
#include "ui/competition/IstuntoDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

constexpr int kRows = 20000;
constexpr int kUnitPort = 6;
constexpr int kStationPort = 7;
constexpr int kDownloadCards = 1000;
constexpr int kIdleSeconds = 30;
constexpr qint64 kReaderWaitMs = 300;

using Clock = std::chrono::steady_clock;

// Runs the events for the time.
void Wait(int milliseconds)
{
    // Events are handled during the wait, so timers, readers and windows go on working, which a
    // plain sleep would prevent.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the events until the condition holds or the time is up; whether it holds.
bool WaitFor(const std::function<bool()> &condition, int milliseconds)
{
    // The condition is tested once more after the time is up, so one that came true in the last
    // round still counts. A slow event handler can stretch the wait beyond the limit.
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition() && elapsed.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// The registration is removed when the program ends: the folder is shared by every benchmark
// program, and the others start their frames without readers.
void RemoveReaderRegistration()
{
    // A file that does not exist is no error for remove, so this also works when only one of them
    // was written.
    const std::string folder = ProgramFolder::Path();
    std::filesystem::remove(folder + "/controls.ini");
    std::filesystem::remove(folder + "/KELVORALITE.INI");
}

// Both component libraries registered in this program's folder, ports 6 and 7 mapped to devices.
void RegisterReaders(const std::string &unitPath, const std::string &stationPath)
{
    // The static makes the routine register once, however many benchmarks call this function. Qt
    // runs it when the application object is destroyed.
    static const bool removedAtExit = (qAddPostRoutine(RemoveReaderRegistration), true);
    (void)removedAtExit;
    const std::string folder = ProgramFolder::Path();
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete when the function returns. They are written anew for every benchmark, because the
    // device paths belong to that benchmark's simulators.
    std::ofstream(folder + "/controls.ini")
        << "[Controls]\r\n"
        << KordaneId::ClassId << "=" << folder << "/../program/libKD_Comm.so\r\n"
        << CVqtReading::ClassId << "=" << folder << "/../program/libLomexVqt.so\r\n";
    std::ofstream(folder + "/KELVORALITE.INI") << "[SerialPorts]\r\n"
                                               << kUnitPort << "=" << unitPath << "\r\n"
                                               << kStationPort << "=" << stationPath << "\r\n";
}

// The readers must be registered before this call. The settings with the device and port are
// written before the frame is made, and the short wait lets the frame's start-up events run before
// the first card.
std::unique_ptr<CMainFrame> StartFrame(int device, int port)
{
    Program().WriteSettings("[Settings]\r\nDevice=" + std::to_string(device) +
                            "\r\nComport=" + std::to_string(port) + "\r\nSortAfterEachCard=1\r\n");
    auto frame = FrameWithRows(kRows, true);
    Wait(100);
    return frame;
}

// The person's card code is the number of the card about to be read, and the course name repeats
// after 200 cards: card 205 gets "Rata 5".
void PreEnter(CMainFrame &frame, int card)
{
    frame.m_preEnteredTree->Insert(new CBEnnakkoonSyotettyjenSolmu(std::to_string(card), "Juoksija", "AOK",
                                                                   "Rata " + std::to_string(card % 200), "",
                                                                   0, 1, 0, "21.12.2026 9:00:00"));
}

// The reading unit and the station simulated on ports 6 and 7, both libraries registered.
struct SimulatedDevices
{
    // The body runs after the members are made, so both simulators already have their device
    // paths. The benchmarks declare this object before the frame, which is therefore destroyed
    // while the devices still exist.
    SimulatedDevices() { RegisterReaders(unit.DevicePath(), station.DevicePath()); }

    ScriptedPrompts prompts;
    ReadingUnit unit;
    StationSimulator station;
};

// Runs the events until the grid holds the count of competitor rows; the moment it does.
Clock::time_point WaitForRows(CMainFrame &frame, int rows)
{
    while (frame.m_competitorCount < rows)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    return Clock::now();
}

void BadgeToRow(benchmark::State &state)
{
    SimulatedDevices devices;
    auto frame = StartFrame(2, kUnitPort);
    Clock::time_point lastEvent;
    // This handler receives the control's events, so it must pass each badge on to the card intake
    // itself. It reads the clock first, which puts the intake's own work inside the measured time.
    frame->TagControl()->SetEventHandler([&](DispId id, Arguments &arguments) {
        lastEvent = Clock::now();
        if (id == VqtReadingId::GetNextBadge)
            frame->CardIntake().OnGetNextBadge(arguments.at(0).ToString());
    });
    // Counts both cards and expected rows: each card must add exactly one row, so card 3 is filed
    // when the grid holds 20,003.
    int card = 1;
    for (auto _ : state) {
        PreEnter(*frame, card);
        devices.unit.ReadBadge({card, 2, 1, {{0, 100}, {31, 212}, {32, 272}, {100, 332}, {250, 500}}});
        const Clock::time_point filed = WaitForRows(*frame, kRows + card);
        // Only the time from the last event to the row is reported, in seconds. Entering the
        // person and sending the badge stay outside it, which is why the benchmark is registered
        // with manual time.
        state.SetIterationTime(std::chrono::duration<double>(filed - lastEvent).count());
        ++card;
    }
}
BENCHMARK(BadgeToRow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

void StationCardToRow(benchmark::State &state)
{
    SimulatedDevices devices;
    auto frame = StartFrame(10, kStationPort);
    CKordaneHandler *handler = frame->StationHandler();
    Clock::time_point cardComplete;
    handler->Control().SetEventHandler([&](DispId id, Arguments &arguments) {
        if (id == KordaneId::ReceiveComplete) {
            const std::string code = arguments.at(0).ToString();
            // Just these three codes set the start of the measurement. Every code is still passed
            // on below, since the handler needs them all to file the card.
            if (code == "B1" || code == "E1" || code == "EF")
                cardComplete = Clock::now();
            handler->OnReceiveComplete(code);
        } else if (id == KordaneId::Error) {
            handler->OnError(arguments.at(0).ToString(), arguments.at(1).ToString());
        }
    });
    // The first card is held back until the station has beeped, for at most five seconds.
    WaitFor([&] { return devices.station.StationBeeps() > 0; }, 5000);
    int card = 1;
    for (auto _ : state) {
        PreEnter(*frame, card);
        // A new model for every pass, since the station shares ownership of the one inserted. The
        // three punch times lie between start and finish.
        auto model = std::make_shared<Card6Model>(card);
        model->start = CardTime{36000, 1, 0, 0, {}};
        model->finish = CardTime{37000, 1, 0, 0, {}};
        model->punches = {{31, CardTime{36100, 1, 0, 0, {}}},
                          {32, CardTime{36200, 1, 0, 0, {}}},
                          {100, CardTime{36300, 1, 0, 0, {}}}};
        devices.station.InsertCard(model);
        const Clock::time_point filed = WaitForRows(*frame, kRows + card);
        state.SetIterationTime(std::chrono::duration<double>(filed - cardComplete).count());
        // Taken out after the time has been set, so that removal is not measured and the next card
        // finds the station empty.
        devices.station.RemoveCard();
        ++card;
    }
}
BENCHMARK(StationCardToRow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The gaps between the beats of a 10 ms timer on the user-interface thread.
class StallMeter
{
public:
    StallMeter()
    {
        m_beat.setInterval(10);
        // The connection keeps the address of this object, so a meter must stay where it was made.
        QObject::connect(&m_beat, &QTimer::timeout, [this] { Beat(); });
    }
    // Resets the clock and the last beat together, so the first gap is counted from here. Gaps
    // already collected are kept.
    void Start()
    {
        m_clock.start();
        m_last = 0;
        m_beat.start();
    }
    void Stop() { m_beat.stop(); }
    const std::vector<qint64> &Gaps() const { return m_gaps; }

private:
    // Beats at 10, 20 and 350 ms give gaps of 10, 10 and 330. A blocked timer does not make up its
    // missed beats, so one stall shows as one long gap.
    void Beat()
    {
        const qint64 now = m_clock.elapsed();
        m_gaps.push_back(now - m_last);
        m_last = now;
    }
    QTimer m_beat;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    std::vector<qint64> m_gaps;
};

void RecorderDownload(benchmark::State &state)
{
    ScriptedPrompts prompts;
    BkxRecorder recorder;
    StationSimulator station;
    // The recorder is filled before the frame starts, so that the whole download is ready to be
    // fetched.
    for (int card = 1; card <= kDownloadCards; ++card)
        recorder.Record({card, 2, 1, {{0, 100}, {31, 212}, {32, 272}, {100, 332}, {250, 500}}});
    RegisterReaders(recorder.DevicePath(), station.DevicePath());
    auto frame = StartFrame(4, kUnitPort);
    StallMeter stalls;
    frame->TagControl()->SetEventHandler([&](DispId id, Arguments &arguments) {
        if (id != VqtReadingId::GetNextBadge)
            return;
        const std::string line = arguments.at(0).ToString();
        // Measuring starts with the first such line of a running download, which leaves the dialog
        // and its waiting out of the gaps. Once a beat has been recorded the meter is not started
        // again.
        if (line.rfind("\"M\"", 0) == 0 && frame->m_recorderDownloadRunning && stalls.Gaps().empty())
            stalls.Start();
        frame->CardIntake().OnGetNextBadge(line);
    });
    for (auto _ : state) {
        // Must be set up before the download is started, because that call opens the dialog. The
        // callback waits for the session list before it chooses all sessions and accepts.
        WhenDialogOpens(
            CIstuntoDlg::kDialogId,
            [](CNewDialog &dialog) {
                WaitFor([&] { return static_cast<CIstuntoDlg &>(dialog).SessionsKnown(); }, 10000);
                dialog.Control<QAbstractButton>(CIstuntoDlg::kAllRadioId)->click();
                dialog.Control<QAbstractButton>(IDOK)->click();
            },
            20000);
        const Clock::time_point start = Clock::now();
        frame->DownloadRecorderSessions();
        const Clock::time_point filed = WaitForRows(*frame, kRows + kDownloadCards);
        stalls.Stop();
        state.SetIterationTime(std::chrono::duration<double>(filed - start).count());
    }
    // A copy, sorted with the longest gap first, so that the gaps of 300 ms and more stand at the
    // front.
    std::vector<qint64> gaps = stalls.Gaps();
    std::sort(gaps.begin(), gaps.end(), std::greater<>());
    // The reader's one 300 ms wait when the download stops it is reported apart.
    const auto stopWait =
        std::find_if(gaps.begin(), gaps.end(), [](qint64 gap) { return gap < kReaderWaitMs; });
    // With gaps 330, 120, 40 and 10, stopWait points at 120: the stop wait is 330, the longest
    // other gap 120, and one gap is over 100. If no gap reaches 300 the stop wait is 0, and an
    // empty list gives 0 for all three without being read.
    state.counters["stop_wait_ms"] = stopWait == gaps.begin() ? 0.0 : static_cast<double>(gaps.front());
    state.counters["longest_other_gap_ms"] = stopWait == gaps.end() ? 0.0 : static_cast<double>(*stopWait);
    state.counters["gaps_over_100ms"] =
        static_cast<double>(std::count_if(stopWait, gaps.end(), [](qint64 gap) { return gap > 100; }));
}
// One pass only: the rows stay in the grid and the meter does not restart, so a second pass would
// have nothing to wait for.
BENCHMARK(RecorderDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// User and system time of all threads in the process, so threads started by a reader library are
// included, as is anything the simulators use here.
double ProcessSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Arguments: the device (2 the reading unit, 10 the station).
void IdleReader(benchmark::State &state)
{
    SimulatedDevices devices;
    const int device = static_cast<int>(state.range(0));
    auto frame = StartFrame(device, device == 10 ? kStationPort : kUnitPort);
    // Lets the start-up work die down, so that it is not counted as idle load.
    Wait(1000);
    for (auto _ : state) {
        const double before = ProcessSeconds();
        Wait(kIdleSeconds * 1000);
        // 0.6 seconds of processor time in the 30 seconds give 2 percent.
        state.counters["cpu_percent_of_a_core"] = 100.0 * (ProcessSeconds() - before) / kIdleSeconds;
    }
}
BENCHMARK(IdleReader)->Arg(2)->Arg(10)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
