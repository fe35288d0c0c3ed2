// Card writing: the turn-around from a write acknowledgement to the next write, and whole writes
// against the simulated station on a pseudo-terminal (no wire time).
#include "components/kd_comm/KdComm.h"
#include "components/kd_comm/KdReceiver.h"
#include "platform/PseudoTerminal.h"
#include "tools/kordane_station/Card6Model.h"
#include "tools/kordane_station/CardXModel.h"
#include "tools/kordane_station/StationSimulator.h"
#include "tools/kordane_station/StationWire.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int StationPort = 7;

Variant WriteEveryField(KdComm &control)
{
    return control.Write_Kd6(Variant(std::int32_t{123}), Variant("H21"), Variant("Virtanen-Korhonen"),
                             Variant("Anna-Maria Kaarina"), Variant("FIN"),
                             Variant("Orienteering Club Vilkas"), Variant("U-77"), Variant("+358401234567"),
                             Variant("anna@example.org"), Variant("33100"), Variant("Tampere"),
                             Variant("Katu 12"), Variant("F"), Variant("15.03.2001"));
}

ByteArray Acknowledgement()
{
    const QByteArray ack = StationWire::ExtendedReply(0xE4, QByteArray::fromHex("001F"));
    return ByteArray(ack.begin(), ack.end());
}

// From the last byte of an acknowledgement in the receiver to the next write handed to the port.
void AcknowledgementToNextWrite(benchmark::State &state)
{
    PseudoTerminal station;
    KdComm control([&station](int) { return station.SlavePath(); });
    control.Port().SetSettings("38400,n,8,1");
    control.Port().SetPortOpen(true);
    KdReceiver receiver(control);
    const ByteArray ack = Acknowledgement();
    for (auto _ : state) {
        if (control.State().QueueTop() <= 1) {
            state.PauseTiming();
            station.ReadAll();
            WriteEveryField(control);
            state.ResumeTiming();
        }
        receiver.Receive(ack);
    }
    control.Port().SetPortOpen(false);
}
BENCHMARK(AcknowledgementToNextWrite);

// A station on a pseudo-terminal with a card in it, the control opened as the host opens it.
struct StationOnLine
{
    explicit StationOnLine(std::shared_ptr<SimulatedCard> card)
        : control([this](int port) { return port == StationPort ? simulator.DevicePath() : std::string(); })
    {
        control.Initialize(Variant(StationPort), Variant(std::int32_t{38400}), Variant(ms_no), "");
        control.PutPortOpen(true);
        simulator.InsertCard(std::move(card));
        Pump();
    }

    void Pump()
    {
        QElapsedTimer waited;
        waited.start();
        while (control.State().cmdPending && waited.elapsed() < 1000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    StationSimulator simulator;
    KdComm control;
};

// Write_Kd6 with every field: 17 frames, from the call to the last acknowledgement.
void FullSeries6WriteOnThePseudoTerminal(benchmark::State &state)
{
    StationOnLine line(std::make_shared<Card6Model>(500123));
    for (auto _ : state) {
        if (!(WriteEveryField(line.control) == Variant(true)))
            state.SkipWithError("the write was refused");
        line.Pump();
    }
    state.counters["frames"] =
        line.simulator.CardWrites().WritesTaken() / static_cast<double>(state.iterations());
}
BENCHMARK(FullSeries6WriteOnThePseudoTerminal)->UseRealTime()->Unit(benchmark::kMillisecond);

// A series-15 personal text of 126 bytes: 32 page writes.
void Series15TextOf32PagesOnThePseudoTerminal(benchmark::State &state)
{
    StationOnLine line(std::make_shared<CardXModel>(Series15, 700123));
    const Variant surName(std::string(70, 's'));
    const Variant firstName(std::string(46, 'f'));
    for (auto _ : state) {
        if (!(line.control.Write_KdCardX(surName, firstName) == Variant(true)))
            state.SkipWithError("the write was refused");
        line.Pump();
    }
    state.counters["frames"] =
        line.simulator.CardWrites().WritesTaken() / static_cast<double>(state.iterations());
}
BENCHMARK(Series15TextOf32PagesOnThePseudoTerminal)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
