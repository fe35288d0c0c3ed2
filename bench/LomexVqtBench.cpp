/*
 * Measures how fast the VqtReading control turns bytes on a simulated line into events, and how
 * much processor time it takes when the line is quiet. Each benchmark creates a simulated unit,
 * opens a BenchHost on its device path, writes bytes to the line and runs the Qt event loop until
 * the expected number of events has come. The handler stamps the time of each event, and the
 * latency is that stamp minus the time taken just before sending. Control, handler and benchmark
 * share one thread's event loop, so nothing arrives unless the loop is run.
 */
#include "components/lomexvqt/VqtIds.h"
#include "components/lomexvqt/VqtReading.h"
#include "platform/automation/HostedControl.h"
#include "tools/lomex_units/BkxRecorder.h"
#include "tools/lomex_units/ReadingUnit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <random>

namespace {

// The path function given to the control ignores the port number and returns the simulated device,
// so this value does not choose the line.
constexpr int UnitPort = 5;

// Processor time used by the whole process, all threads included. Only the difference between two
// readings is of use.
double ProcessCpuSeconds()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

// A control on the simulated unit's line, logging into a temporary folder and counting its events.
class BenchHost
{
public:
    explicit BenchHost(const std::string &device, std::int16_t unit)
    {
        host.AttachControl(std::make_unique<VqtReading>([device](int) { return device; }), nullptr);
        // The handler is set before StartComm, so an event raised during the start is counted too.
        host.SetEventHandler([this](DispId, Arguments &) {
            ++events;
            // Stamping here ends the measured time at the event itself, not when RunUntil next
            // looks at the count.
            eventTime = std::chrono::steady_clock::now();
        });
        host.SetProperty(VqtId::LogFile, Variant(folder.filePath("bench.log").toStdString()));
        host.SetProperty(VqtId::Unit, Variant(unit));
        host.SetProperty(VqtId::ComPrt, Variant(std::int16_t{UnitPort}));
        started = host.InvokeHelper(VqtId::StartComm, InvokeKind::Method).ToInteger() == 1;
    }

    // Runs the event loop until the count of events is reached; false after 60 s.
    bool RunUntil(long count)
    {
        // The count is the total since the host was made, not the number still to come, so callers
        // add to an earlier reading. processEvents returns when nothing is pending, so this loop
        // polls instead of sleeping.
        QElapsedTimer waited;
        waited.start();
        while (events < count) {
            if (waited.elapsed() > 60000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        return true;
    }

    // Declared before the host so that it is destroyed after it: the folder with the log file
    // outlives the control that writes there.
    QTemporaryDir folder;
    HostedControl host;
    bool started = false;
    long events = 0;
    std::chrono::steady_clock::time_point eventTime;
};

// From writing a reading-unit frame's last byte on the line to GetNextBadge.
void ReadingUnitFrameToGetNextBadge(benchmark::State &state)
{
    ReadingUnit unit;
    BenchHost host(unit.DevicePath(), READUNIT);
    std::int64_t badge = 1;
    for (auto _ : state) {
        QByteArray next = LomexWire::ReadingUnitFrame(ReadingUnit::TypicalBadge(++badge, 20), true);
        // All but the last byte goes ahead and the loop gets a turn to read it, so the measured
        // time starts with the byte that completes the frame.
        unit.Line().SendRaw(next.left(next.size() - 1));
        QCoreApplication::processEvents();
        const long before = host.events;
        const auto sent = std::chrono::steady_clock::now();
        unit.Line().SendRaw(next.right(1));
        if (!host.RunUntil(before + 1)) {
            state.SkipWithError("no event");
            // SkipWithError only marks the run as failed; the loop has to be left explicitly.
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(host.eventTime - sent).count());
    }
}
BENCHMARK(ReadingUnitFrameToGetNextBadge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// From writing a recorder message's last byte on the line to GetNextBadge.
void RecorderMessageToGetNextBadge(benchmark::State &state)
{
    BkxRecorder recorder;
    BenchHost host(recorder.DevicePath(), BKX);
    // A recorder host is expected to raise one event before any message is sent. Waiting for it
    // here keeps it from being taken for the first message's event.
    host.RunUntil(1);
    std::uint32_t number = 0;
    for (auto _ : state) {
        ++number;
        const QByteArray frame =
            LomexWire::RecorderMessage(17, QDateTime::currentDateTime(), number, ReadingUnit::TypicalBadge(number, 30));
        recorder.Line().SendRaw(frame.left(frame.size() - 1));
        QCoreApplication::processEvents();
        const long before = host.events;
        const auto sent = std::chrono::steady_clock::now();
        recorder.Line().SendRaw(frame.right(1));
        if (!host.RunUntil(before + 1)) {
            state.SkipWithError("no event");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(host.eventTime - sent).count());
    }
}
BENCHMARK(RecorderMessageToGetNextBadge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

// A burst of recorder messages on the line, each decoded, logged and raised; the per-message cost
// of 10,000 is compared with that of 1,000.
void RecorderBurst(benchmark::State &state)
{
    const auto count = static_cast<std::uint32_t>(state.range(0));
    BkxRecorder recorder;
    QByteArray burst;
    for (std::uint32_t number = 1; number <= count; ++number)
        burst += LomexWire::RecorderMessage(17, QDateTime::currentDateTime(), number,
                                            ReadingUnit::TypicalBadge(number % 900000 + 1, 30));
    double seconds = 0;
    for (auto _ : state) {
        // A new host for each round starts again with zero events, so the target below is the
        // opening event plus the burst: 1,001 for 1,000 messages.
        BenchHost host(recorder.DevicePath(), BKX);
        host.RunUntil(1);
        const auto sent = std::chrono::steady_clock::now();
        recorder.Line().SendRaw(burst);
        if (!host.RunUntil(1 + count)) {
            state.SkipWithError("messages missing");
            break;
        }
        // eventTime holds the latest event, so this spans the burst from sending to its last
        // message.
        const double taken = std::chrono::duration<double>(host.eventTime - sent).count();
        seconds += taken;
        state.SetIterationTime(taken);
        host.host.InvokeHelper(VqtId::StopComm, InvokeKind::Method);
    }
    // Three rounds taking 0.6 s together with 1,000 messages each give 200 microseconds per
    // message. Without a round there is nothing to divide by.
    if (state.iterations() > 0)
        state.counters["per_message_us"] = 1e6 * seconds / static_cast<double>(state.iterations()) / count;
}
BENCHMARK(RecorderBurst)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Junk on the recorder's line (random bytes with runs of 0xFF and frame heads that fail) followed by
// one good frame: the time until that frame's line, for 1 MiB and 4 MiB.
void RecorderJunk(benchmark::State &state)
{
    const auto size = static_cast<qsizetype>(state.range(0));
    std::mt19937 random(13);
    QByteArray junk;
    junk.reserve(size);
    while (junk.size() < size) {
        // Of 16 kinds, one adds a frame head, one adds zero to four 0xFF bytes, and the rest add
        // one byte from 0 to 254. The head's length is given because it contains a zero byte. The
        // last piece can carry the junk at most five bytes past the size.
        const unsigned kind = random() % 16;
        if (kind == 0)
            junk += QByteArray("\xFF\xFF\xFF\xFF\x00M", 6);
        else if (kind == 1)
            junk += QByteArray(static_cast<qsizetype>(random() % 5), '\xFF');
        else
            junk += static_cast<char>(random() % 255);
    }
    BkxRecorder recorder;
    const QByteArray good = LomexWire::RecorderMessage(17, QDateTime::currentDateTime(), 1, ReadingUnit::TypicalBadge(7));
    for (auto _ : state) {
        BenchHost host(recorder.DevicePath(), BKX);
        host.RunUntil(1);
        const auto sent = std::chrono::steady_clock::now();
        recorder.Line().SendRaw(junk + good);
        // The two events are the opening one and the good frame.
        if (!host.RunUntil(2)) {
            state.SkipWithError("good frame lost");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(host.eventTime - sent).count());
        host.host.InvokeHelper(VqtId::StopComm, InvokeKind::Method);
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(RecorderJunk)->Arg(1 << 20)->Arg(4 << 20)->Arg(8 << 20)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// An open port without traffic for 30 s: the share of one core the process uses.
void IdleOpenPort(benchmark::State &state)
{
    BkxRecorder recorder;
    ReadingUnit unit;
    BenchHost recorderHost(recorder.DevicePath(), BKX);
    BenchHost readerHost(unit.DevicePath(), READUNIT);
    recorderHost.RunUntil(1);
    for (auto _ : state) {
        const double cpuBefore = ProcessCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        // exec sleeps until something is due, unlike RunUntil, so polling by the benchmark does
        // not hide the controls' own use. 0.3 s of processor time in 30 s gives 1 percent.
        loop.exec();
        state.counters["core_share_percent"] =
            100.0 * (ProcessCpuSeconds() - cpuBefore) / (static_cast<double>(wall.elapsed()) / 1000.0);
    }
}
BENCHMARK(IdleOpenPort)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
