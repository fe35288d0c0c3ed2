// Time records of cards and stations through the punch decoder, and card-number and date bytes.
// The first bytes pick the decoding mode, the record index and the reply code; the rest is the record.
#include "components/kd_comm/KdComm.h"
#include "components/kd_comm/KdPunchDecoder.h"
#include "tests/fuzz/support/FuzzSupport.h"

namespace {

constexpr std::size_t kHeaderBytes = 4;

// Indexes of every kind: the special records below 0, the punches and the dated punches.
int RecordIndex(std::uint8_t first, std::uint8_t second)
{
    const int value = first << 8 | second;
    return value % (KdPunchDecoder::DatedPunchBase + 200) + KdPunchDecoder::StationPunch;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < kHeaderBytes)
        return 0;
    const ByteArray record(data + kHeaderBytes, data + size);
    const int n = RecordIndex(data[1], data[2]);
    KdComm control;
    KdPunchDecoder decoder(control);
    decoder.decodePunch(data[0] % 3, n, data[3], record);
    for (const int series : {-1, 0, 5, 6})
        KdPunchDecoder::cardNoText(series, record);
    KdPunchDecoder::aGibKdSNr(Variant(record));
    KdPunchDecoder::recordDate(record, n);
    KdPunchDecoder::recordSeconds(record);
    decoder.punchCodeNo(record);
    return 0;
}
