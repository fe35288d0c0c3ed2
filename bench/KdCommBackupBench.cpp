#include "components/kd_comm/FrameFormat.h"
#include "components/kd_comm/KdComm.h"
#include "components/kd_comm/KdReceiver.h"
#include "platform/PseudoTerminal.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int ReplyBytes = 128;

// A backup reply of station 31 as it comes off the line: STX, code, length, station code, the
// three address bytes, the memory read, the CRC and ETX.
ByteArray BackupReply(std::uint32_t address, const ByteArray &memory)
{
    ByteArray covered = {0x81,
                         static_cast<std::uint8_t>(5 + memory.size()),
                         0x00,
                         0x1F,
                         static_cast<std::uint8_t>(address >> 16),
                         static_cast<std::uint8_t>(address >> 8),
                         static_cast<std::uint8_t>(address)};
    for (std::uint8_t byte : memory)
        covered.push_back(byte);
    const std::uint16_t crc = FrameFormat::calcCRC(covered);
    ByteArray frame(1, 0x02);
    for (std::uint8_t byte : covered)
        frame.push_back(byte);
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
    frame.push_back(static_cast<std::uint8_t>(crc));
    frame.push_back(0x03);
    return frame;
}

ByteArray MemoryAt(std::uint32_t address, int count)
{
    ByteArray memory(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index)
        memory[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>((address + index) * 7 % 251);
    return memory;
}

// A control on an open port whose far side, the station, drops what the control sends.
struct OpenControl
{
    PseudoTerminal station;
    KdComm control{[this](int) { return station.SlavePath(); }};

    OpenControl()
    {
        control.Port().SetSettings("38400,n,8,1");
        control.Port().SetPortOpen(true);
    }
};

// The whole backup memory read as a host reads it: each request from the next address the last
// reply gave, the reply (a 128-byte block) fed to the receiver as it arrives.
void ReadingTheBackupMemory(benchmark::State &state)
{
    const auto memoryBytes = static_cast<std::uint32_t>(state.range(0));
    OpenControl open;
    std::vector<ByteArray> replies;
    for (std::uint32_t address = 0; address < memoryBytes; address += ReplyBytes)
        replies.push_back(BackupReply(address, MemoryAt(address, ReplyBytes)));
    KdReceiver receiver(open.control);
    for (auto _ : state) {
        std::uint32_t address = 0;
        for (const ByteArray &reply : replies) {
            open.control.GetKdS_BackUp_NewBoard(static_cast<std::int32_t>(address), ReplyBytes);
            receiver.Receive(reply);
            address = static_cast<std::uint32_t>(std::stoul(open.control.Properties().KdS_NextAdr));
            if (address % 4096 == 0)
                open.station.ReadAll();
        }
        if (address != memoryBytes)
            state.SkipWithError("the next address did not follow the memory");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(replies.size()));
    state.counters["replies"] = static_cast<double>(replies.size());
}
BENCHMARK(ReadingTheBackupMemory)->Arg(128 * 1024)->Arg(2 * 1024 * 1024)->Unit(benchmark::kMillisecond);

// One backup reply of one 8-byte record, decoded into the station-punch properties.
void AOneRecordReply(benchmark::State &state)
{
    OpenControl open;
    KdReceiver receiver(open.control);
    const ByteArray reply = BackupReply(0x100, {0x01, 0xE2, 0x40, 0x60, 0xDF, 0x0E, 0x10, 0x80});
    for (auto _ : state) {
        receiver.Receive(reply);
        benchmark::DoNotOptimize(open.control.Properties().KdS_PunchingTime);
    }
    if (open.control.Properties().KdS_PunchingDate != "15.03.2024")
        state.SkipWithError("the record was not decoded");
}
BENCHMARK(AOneRecordReply)->Unit(benchmark::kMicrosecond);

} // namespace
