/*
 * Unpacks the bit-packed time records of cards and stations into text properties. decodePunch is
 * the way in: it checks index and length, tests for an empty record, has Decode build a Decoded
 * value and hands that to Store, which picks the target properties by index. Decode also leaves
 * the seconds text in the control's shared state. The static helpers read card numbers, station
 * numbers, dates and backup seconds on their own, while punchCodeNo depends on whether the current
 * reply is extended.
 */
#include "components/kd_comm/KdPunchDecoder.h"

#include "components/kd_comm/Conversions.h"
#include "components/kd_comm/KdComm.h"
#include "components/kd_comm/KdStationTime.h"
#include "platform/Clock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int HighestPunch = 192;
constexpr int OldFirmware = 554;
constexpr std::uint8_t ExtendedPunchReply = 0xD3;

bool IsSeries5Reply(std::uint8_t replyCode)
{
    return replyCode == 0xB1 || replyCode == 0x31;
}

// Gives three truncated decimals, so 200/256 = 0.78125 becomes ".781". The tiny addend keeps a
// product that lands just below a whole number from being floored to one less.
std::string FractionText(double fraction)
{
    char text[8];
    std::snprintf(text, sizeof text, ".%03d", static_cast<int>(std::floor(fraction * 1000.0 + 1e-9)));
    return text;
}

// Ten significant digits hold the five digits of a day's seconds plus the fraction, and %g drops
// trailing zeros.
std::string DecimalText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

int Bit(std::uint8_t byte, int bit)
{
    return (byte >> bit) & 1;
}

// Years of dated records: 0-29 are 2000-2029, 30-63 are 1930-1963.
int DatedRecordYear(int year)
{
    return year < 30 ? 2000 + year : 1900 + year;
}

} // namespace

// Series-5 replies are judged by two bytes and the listed series-6 and X replies by four. Records
// under another reply code always count as filled.
bool KdPunchDecoder::IsEmptyRecord(std::uint8_t replyCode, const ByteArray &record) const
{
    if (IsSeries5Reply(replyCode))
        return KdConversions::isNoPunch(Variant(KdConversions::midBytes(record, 4, 2)));
    if (replyCode == 0xE1 || replyCode == 0x61 || replyCode == 0xEF)
        return KdConversions::isNoPunch(Variant(KdConversions::midBytes(record, 2, 4)));
    return false;
}

bool KdPunchDecoder::UsesDatedLayout(int n) const
{
    if (n > DatedPunchBase)
        return true;
    if (n != StationPunch)
        return false;
    // An unknown, empty firmware text counts as new firmware, so the dated layout is assumed.
    return !IsOldFirmware(m_control.m_properties.KdS_Software);
}

bool KdPunchDecoder::IsOldFirmware(const std::string &software)
{
    // atoi stops at the first non-digit, so "554" is old and "555" is not. A text that doesn't
    // start with a number gives 0 and counts as old.
    return !software.empty() && std::atoi(software.c_str()) <= OldFirmware;
}

// Expects at least five bytes, which decodePunch has checked; an empty record would make
// upperBound wrap around. The dated layout takes its sub-seconds from its own byte and overrides
// what mode selected.
KdPunchDecoder::Decoded KdPunchDecoder::Decode(std::uint8_t mode, int n, std::uint8_t replyCode,
                                               const ByteArray &record)
{
    Decoded decoded;
    const std::size_t upperBound = record.size() - 1;
    int steps = 0;
    int subTicks = 0;
    double fraction = 0;
    if (upperBound > 4 && (mode == Twentieths || mode == Ticks)) {
        steps = mode == Twentieths ? 20 : 256;
        const std::uint8_t tss = record[5];
        // Twentieths are scaled to 1/256 s so that ticks have one unit: 5 of 20 gives 64, and 1 of
        // 20 gives 12.8, rounded to 13.
        subTicks = steps == 256 ? tss : static_cast<int>(std::nearbyint(tss * 256.0 / 20.0));
        fraction = static_cast<double>(tss) / steps;
    }
    int seconds = 0;
    int afternoon = 0;
    int dayOfWeek = 0;
    int weekCounter = 0;
    int code = 0;
    // A station punch shorter than eight bytes falls back to the undated layout. Here the day of
    // week is computed from the date, and code and week counter stay 0.
    if (UsesDatedLayout(n) && record.size() >= 8) {
        decoded.dated = true;
        steps = 256;
        subTicks = record[7];
        fraction = record[7] / 256.0;
        seconds = record[5] * 256 + record[6];
        afternoon = Bit(record[4], 0);
        const QDate date = RecordQDate(record[3], record[4], n);
        decoded.date = KdConversions::ShortDateText(date);
        dayOfWeek = KdStationTime::DayOfWeek(date);
    } else {
        seconds = record[3] * 256 + record[4];
        // Byte 1 packs four values: bit 0 the half day, bits 1-3 the day of week, bits 4-5 the
        // week counter, bits 6-7 the high bits of the code. With 0x5B and 31 in byte 2 this gives
        // afternoon, day 5, week 1 and code 31 + 256 = 287.
        afternoon = Bit(record[1], 0);
        dayOfWeek = (record[1] >> 1) & 0x07;
        weekCounter = (record[1] >> 4) & 0x03;
        code = record[2] + Bit(record[1], 6) * 256 + Bit(record[1], 7) * 512;
        if (replyCode == ExtendedPunchReply)
            code += record[0] * 256;
    }
    const int daySeconds = seconds + afternoon * KdStationTime::HalfDaySeconds;
    decoded.ticks =
        daySeconds * KdStationTime::TicksPerSecond + dayOfWeek * KdStationTime::TicksPerDay + subTicks;
    decoded.time = KdStationTime::zeit(std::to_string(daySeconds));
    // Half a millisecond is taken off only when sub-seconds were read: 36000 s with a fraction of
    // 0.5 is kept as "36000.4995", without sub-seconds as "36000".
    m_control.m_state.lastSecondsText = DecimalText(daySeconds + (steps > 0 ? fraction - 0.0005 : 0.0));
    // Check and clear records and the undated punches 0-192 keep whole seconds in the time text,
    // even when a fraction was read.
    if ((n < CheckRecord || n > DatedPunchBase) && steps > 0)
        decoded.time += FractionText(fraction);
    decoded.dayOfWeek = std::to_string(dayOfWeek);
    decoded.weekCounter = std::to_string(weekCounter);
    // In start and finish records a code of 128 or more, or any 1/256 s reading, is taken as
    // sub-second data, so no code number is reported.
    const bool codeHeldSubSecond = (n == FinishRecord || n == StartRecord) && (code >= 128 || steps == 256);
    decoded.code = codeHeldSubSecond ? std::string() : std::to_string(code);
    // Only the texts are blanked; the ticks computed above still include the day of week.
    if (IsSeries5Reply(replyCode) && n < 0) {
        decoded.code.clear();
        decoded.dayOfWeek.clear();
    }
    return decoded;
}

void KdPunchDecoder::decodePunch(std::uint8_t mode, int n, std::uint8_t replyCode, const ByteArray &record)
{
    // Indexes 193-1000 are refused, 1000 itself included, because dated punches start at 1001.
    // Records too short for their layout are dropped and leave the properties as they were.
    const bool knownIndex = (n >= StationPunch && n <= HighestPunch) ||
                            (n > DatedPunchBase && n <= DatedPunchBase + HighestPunch);
    if (!knownIndex || record.size() < 5 || (n > DatedPunchBase && record.size() < 8))
        return;
    // An empty record is still stored, as blank texts and 0 ticks, so values of an earlier card
    // don't remain in its punch slot.
    Decoded decoded;
    if (!IsEmptyRecord(replyCode, record))
        decoded = Decode(mode, n, replyCode, record);
    Store(n, decoded, record);
}

void KdPunchDecoder::Store(int n, const Decoded &decoded, const ByteArray &record)
{
    KdCommProperties &p = m_control.m_properties;
    const std::string ticks = std::to_string(decoded.ticks);
    struct RecordTargets
    {
        std::string *code, *dayOfWeek, *weekCounter, *time, *ticks;
        ByteArray *record;
    };
    auto storeCardRecord = [&](const RecordTargets &targets) {
        *targets.code = decoded.code;
        *targets.dayOfWeek = decoded.dayOfWeek;
        *targets.weekCounter = decoded.weekCounter;
        *targets.time = decoded.time;
        // Without a time the four texts are blanked, but the ticks and the raw record keep their
        // previous values.
        if (decoded.time.empty())
            return;
        *targets.ticks = ticks;
        *targets.record = KdConversions::midBytes(record, 2, 4);
    };
    switch (n) {
    case StationPunch:
        p.KdS_PunchingDayOfWeek = decoded.dayOfWeek;
        p.KdS_PunchingWeekCounter = decoded.weekCounter;
        p.KdS_PunchingDate = decoded.dated ? decoded.date : std::string();
        p.KdS_PunchingTime = decoded.time;
        p.KdS_PunchingTimeKD = ticks;
        return;
    case TriggerPunch:
        p.KdC_TriggerPunchCodeNumber = decoded.code;
        p.KdC_TriggerPunchDayOfWeek = decoded.dayOfWeek;
        p.KdC_TriggerPunchWeekCounter = decoded.weekCounter;
        p.KdC_TriggerPunchTime = decoded.time;
        p.KdC_TriggerPunchTimeKD = ticks;
        return;
    case StationClock:
        p.KdS_No = decoded.code;
        p.KdS_DayOfWeek = decoded.dayOfWeek;
        p.KdS_WeekCounter = decoded.weekCounter;
        p.KdS_Time = decoded.time;
        p.KdS_TimeKD = ticks;
        // The PC date only fills a gap; a date already present is kept.
        if (p.KdS_Date.empty())
            p.KdS_Date = KdConversions::ShortDateText(LocalNow().date());
        return;
    case FinishRecord:
        storeCardRecord({&p.KdC_FinishCodeNumber, &p.KdC_FinishDayOfWeek, &p.KdC_FinishWeekCounter,
                         &p.KdC_FinishTime, &p.KdC_FinishTimeKD, &p.KdC_FinishRecord});
        return;
    case StartRecord:
        storeCardRecord({&p.KdC_StartCodeNumber, &p.KdC_StartDayOfWeek, &p.KdC_StartWeekCounter,
                         &p.KdC_StartTime, &p.KdC_StartTimeKD, &p.KdC_StartRecord});
        return;
    case CheckRecord:
        storeCardRecord({&p.KdC_CheckCodeNumber, &p.KdC_CheckDayOfWeek, &p.KdC_CheckWeekCounter,
                         &p.KdC_CheckTime, &p.KdC_CheckTimeKD, &p.KdC_CheckRecord});
        return;
    case ClearRecord:
        storeCardRecord({&p.KdC_ClearCodeNumber, &p.KdC_ClearDayOfWeek, &p.KdC_ClearWeekCounter,
                         &p.KdC_ClearTime, &p.KdC_ClearTimeKD, &p.KdC_ClearRecord});
        return;
    default:
        StoreCardRecord(n, decoded, record);
    }
}

void KdPunchDecoder::StoreCardRecord(int n, const Decoded &decoded, const ByteArray &record)
{
    KdCommProperties &p = m_control.m_properties;
    const bool dated = n > DatedPunchBase;
    // Dated punch 1001 shares slot 1 with undated punch 1. The slot is not checked here:
    // decodePunch has limited it to 0-192, and the tables must be that large.
    const auto index = static_cast<std::size_t>(dated ? n - DatedPunchBase : n);
    // The dated layout has a one-byte code, so the high byte is passed as 0 and both forms of
    // punchCodeNo give the same number.
    p.KdC_PunchingCodeNumbers[index] = dated ? punchCodeNo({0, record[0]}) : decoded.code;
    p.KdC_PunchingDaysOfWeek[index] = decoded.dayOfWeek;
    p.KdC_PunchingWeekCounters[index] = decoded.weekCounter;
    p.KdC_PunchingTimes[index] = decoded.time;
    p.KdC_PunchingTimesKD[index] = std::to_string(decoded.ticks);
    if (dated) {
        p.KdC_PunchingRecords[index] = ByteArray(record.begin(), record.begin() + 8);
        p.KdC_PunchingDates[index] = decoded.date;
        p.KdC_PunchingKdS_IDs[index] = aGibKdSNr(Variant(KdConversions::midBytes(record, 2, 3)));
    } else {
        p.KdC_PunchingRecords[index] = record.size() == 5 ? KdConversions::midBytes(record, 2) : record;
        // Undated records carry neither date nor station number, so whatever a dated punch left in
        // this slot is removed.
        p.KdC_PunchingDates[index].clear();
        p.KdC_PunchingKdS_IDs[index].clear();
    }
}

// Right-aligns up to four bytes and pads missing leading ones with zero. Series 0 and 6, and an
// unknown series with a non-zero first byte, use the low 24 bits. Any other series except 5 and -1
// uses the low 16.
std::string KdPunchDecoder::cardNoText(int series, const ByteArray &numberBytes)
{
    std::uint8_t b[4] = {0, 0, 0, 0};
    const std::size_t count = std::min<std::size_t>(numberBytes.size(), 4);
    for (std::size_t index = 0; index < count; ++index)
        b[4 - count + index] = numberBytes[numberBytes.size() - count + index];
    const long wide = b[1] * 65536L + b[2] * 256L + b[3];
    const long narrow = b[2] * 256L + b[3];
    if (series == 0 || series == 6 || (series == -1 && b[0] != 0))
        return std::to_string(wide);
    if (series != 5 && series != -1)
        return std::to_string(narrow);
    const std::uint8_t cardNumberSeries = b[1];
    if (cardNumberSeries == 'R' || cardNumberSeries == 'U') {
        char text[16];
        std::snprintf(text, sizeof text, "%c%05ld", cardNumberSeries, narrow);
        return text;
    }
    if (cardNumberSeries == 1)
        return std::to_string(narrow);
    // The series digit goes in front of five digits: bytes 0, 3, 4, 210 give 3 * 100000 + 1234 =
    // 301234. Series 0 adds nothing.
    if (cardNumberSeries <= 6)
        return std::to_string(cardNumberSeries * 100000L + narrow);
    return std::to_string(wide);
}

std::string KdPunchDecoder::aGibKdSNr(const Variant &record)
{
    if (record.GetType() != Variant::Type::Bytes)
        return {};
    const ByteArray &bytes = record.BytesValue();
    if (bytes.size() < 3)
        return "0";
    // Joins two bytes and the top two bits of the third into an 18-bit number: 1, 2, 0x80 gives
    // 1024 + 8 + 2 = 1034.
    return std::to_string(bytes[0] * 1024 + bytes[1] * 4 + Bit(bytes[2], 7) * 2 + Bit(bytes[2], 6));
}

std::string KdPunchDecoder::recordDate(const ByteArray &dateBytes, int n)
{
    if (dateBytes.size() < 2)
        return KdConversions::ShortDateText(KdConversions::DateSerial(2000, 0, 0));
    return KdConversions::ShortDateText(RecordQDate(dateBytes[0], dateBytes[1], n));
}

// The month is split over both bytes: 0x19, 0x68 gives year 6, month 1 * 4 + 1 = 5 and day 20, so
// 20 May 2006. Only station punches use six year bits; other records use four, which reach 2015.
// Bit 0 of dm is the half-day flag and is shifted out.
QDate KdPunchDecoder::RecordQDate(std::uint8_t s0, std::uint8_t dm, int n)
{
    const int day = (dm >> 1) & 0x1F;
    const int month = (s0 & 0x03) * 4 + (dm >> 6);
    const int year = n == StationPunch ? s0 >> 2 : (s0 >> 2) & 0x0F;
    return KdConversions::DateSerial(DatedRecordYear(year), month, day);
}

// Returns seconds counted from day 0 of the week: 0x04, 0x0E, 0x10 is day 2 plus 3600 s, so
// 176400. Short records, three 0xFF bytes and a time of 0xEEEE give NotSetSeconds, which lies far
// above any real result.
std::int32_t KdPunchDecoder::recordSeconds(const ByteArray &record)
{
    if (record.size() < 3)
        return NotSetSeconds;
    const int seconds = record[1] * 256 + record[2];
    if ((record[0] == 0xFF && record[1] == 0xFF && record[2] == 0xFF) || seconds == 0xEEEE)
        return NotSetSeconds;
    return Bit(record[0], 0) * KdStationTime::HalfDaySeconds + ((record[0] & 0x0E) / 2) * 86400 + seconds;
}

std::string KdPunchDecoder::punchCodeNo(const ByteArray &codeBytes) const
{
    if (codeBytes.size() < 2)
        return "0";
    const std::uint8_t high = codeBytes[0];
    const std::uint8_t low = codeBytes[1];
    // Extended replies carry a full 16-bit code, others only two high bits: 0x40, 31 is 16415 in
    // the first form and 287 in the second.
    if (m_control.m_state.isExtendedReply)
        return std::to_string(high * 256 + low);
    return std::to_string(low + Bit(high, 7) * 512 + Bit(high, 6) * 256);
}
