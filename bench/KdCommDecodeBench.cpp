#include "components/kd_comm/FrameFormat.h"
#include "components/kd_comm/KdComm.h"
#include "components/kd_comm/KdPunchDecoder.h"

#include <benchmark/benchmark.h>

namespace {

ByteArray BlockReply()
{
    ByteArray reply{0xE1, 0x83, 0x00, 0x1F, 0x06};
    for (int record = 0; record < 32; ++record)
        reply.insert(reply.end(), {0x04, static_cast<std::uint8_t>(31 + record), 0x8C, 0xA0});
    return reply;
}

// The CRC check of one series-6 block reply (code, length, station word, block number, 128 bytes).
void CrcOfABlockReply(benchmark::State &state)
{
    const ByteArray reply = BlockReply();
    for (auto _ : state)
        benchmark::DoNotOptimize(FrameFormat::calcCRC(reply));
}
BENCHMARK(CrcOfABlockReply);

void FramingACommand(benchmark::State &state)
{
    const ByteArray command{0xE1, 0x08};
    for (auto _ : state)
        benchmark::DoNotOptimize(FrameFormat::makeSendArray(command));
}
BENCHMARK(FramingACommand);

// Decoding the 192 punch records and four card records of the largest card.
void DecodingAFullCard(benchmark::State &state)
{
    KdComm control;
    KdPunchDecoder decoder(control);
    for (auto _ : state) {
        for (int punch = 1; punch <= 192; ++punch)
            decoder.decodePunch(0, punch, 0xE1, {0, 0x04, static_cast<std::uint8_t>(punch), 0x8C, 0xA0});
        for (int record = KdPunchDecoder::FinishRecord; record <= KdPunchDecoder::ClearRecord; ++record)
            decoder.decodePunch(2, record, 0xE1, {0, 0x84, 0x10, 0x8C, 0xA0, 0x40});
    }
}
BENCHMARK(DecodingAFullCard);

} // namespace
