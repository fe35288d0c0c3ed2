/*
 * Copies the station's clock, system data, backup memory and baud replies from the received frame
 * into the control's properties. The extended and legacy forms place the same data at different
 * positions, so the public methods choose the layout by isExtendedReply, by frame length or by the
 * software text read earlier. State outlives a single reply: the battery capacity is kept for
 * later battery texts, and opCode decides whether a reply also sets the PC clock or sends a
 * follow-up command. Properties are filled before such a command goes out.
 */
#include "components/kd_comm/KdStationReplies.h"

#include "components/kd_comm/Conversions.h"
#include "components/kd_comm/KdComm.h"
#include "components/kd_comm/KdPunchDecoder.h"
#include "components/kd_comm/KdStationTime.h"
#include "components/kd_comm/KdSystemBlock.h"
#include "platform/ComputerClock.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int ExtendedClockLength = 11;
// Keeps the station time plus the delay, at most one second, below the 86400 seconds of a day,
// beyond which QTime would be invalid.
constexpr double LastSettableSecond = 86398;
constexpr double LegacyDelay = 1.0;
constexpr double ExtendedDelay = 0.53;
constexpr std::uint8_t SetPcTimeOperation = 2;
// Indexed by the baud code of the reply: 0 is 4800, 1 is 38400. BaudReply's range check must match
// the number of entries.
constexpr int BaudTable[] = {4800, 38400};

constexpr int SecondsPerMinute = 60;
constexpr int SecondsPerHour = 3600;
constexpr double VoltUnits = 13100;
constexpr std::uint8_t ClearingCard = 10;
constexpr std::uint8_t SwitchOn = 13;
constexpr std::uint8_t SwitchOff = 14;
constexpr std::uint8_t ClearCardCode = 0xE0;
constexpr std::uint8_t WriteSystemValueCode = 0x82;
constexpr std::uint8_t ProtocolAddress = 0x74;
constexpr std::uint8_t BackupCode = 0x81;
// Code, length, station code, three address bytes, one byte read and the CRC.
constexpr int ShortestBackupReply = 10;
constexpr int LongRecordReply = 17;
constexpr int ShortRecordReply = 15;

// The number as the system writes a decimal: no trailing zeros, the system's decimal separator.
std::string NumberText(double value)
{
    return QString::number(value, 'g', 15).replace('.', QLocale::system().decimalPoint()).toStdString();
}

std::string Trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

// The PC stamps are set first, so they are updated even when an extended frame proves too short
// and the rest is skipped.
void KdStationReplies::ClockReply()
{
    KdCommState &state = m_control.m_state;
    KdCommProperties &p = m_control.m_properties;
    const ByteArray &frame = state.rxFrame;
    StampPcClock();
    KdPunchDecoder decoder(m_control);
    if (state.isExtendedReply) {
        // Index 10 is the last byte used, so anything shorter than 11 bytes is left undecoded and
        // the PC clock is not set from it.
        if (state.RxCount() < ExtendedClockLength)
            return;
        p.KdS_Date = KdConversions::dateText(KdConversions::midBytes(frame, 5, 3));
        decoder.decodePunch(KdPunchDecoder::Ticks, KdPunchDecoder::StationClock, state.replyCode,
                            {frame[2], frame[7], frame[3], frame[8], frame[9], frame[10]});
    } else {
        // The legacy form reads up to index 7, which the dispatch's eight-byte condition on code
        // 0x77 covers.
        p.KdS_Date = KdConversions::dateText(KdConversions::midBytes(frame, 3, 3));
        decoder.decodePunch(KdPunchDecoder::NoSubSeconds, KdPunchDecoder::StationClock, state.replyCode,
                            {0, frame[5], frame[1], frame[6], frame[7]});
    }
    // Has to follow the decoding, because the PC date is taken from the KdS_Date just written.
    if (state.opCode == SetPcTimeOperation)
        SetPcClockFromStation();
}

void KdStationReplies::StampPcClock()
{
    const KdCommState &state = m_control.m_state;
    KdCommProperties &p = m_control.m_properties;
    const QDate date = QDate::fromString(QString::fromStdString(state.stxDate), "dd.MM.yyyy");
    const int dayOfWeek = KdStationTime::DayOfWeek(date);
    const double whole = std::floor(state.stxTimer);
    const double fraction = state.stxTimer - whole;
    char fractionText[16];
    std::snprintf(fractionText, sizeof fractionText, "%.3f", fraction);
    p.PC_Date = state.stxDate;
    p.PC_DayOfWeek = std::to_string(dayOfWeek);
    // The fraction prints as "0.250" and the pointer skips its leading zero, so an stxTimer of
    // 36000.25 gives "10:00:00.250".
    p.PC_Time = KdStationTime::zeit(std::to_string(static_cast<long>(whole))) + (fractionText + 1);
    // Ticks since the start of Sunday: whole seconds, full days and the fraction, each scaled to
    // ticks, with the fraction rounded to the nearest tick.
    p.PC_TimeKD = std::to_string(static_cast<long>(whole) * KdStationTime::TicksPerSecond +
                                 dayOfWeek * KdStationTime::TicksPerDay +
                                 static_cast<long>(std::nearbyint(fraction * KdStationTime::TicksPerSecond)));
}

void KdStationReplies::SetPcClockFromStation()
{
    const KdCommState &state = m_control.m_state;
    const KdCommProperties &p = m_control.m_properties;
    QDateTime moment = QDateTime::currentDateTime();
    // Without a station date the PC keeps its own.
    if (!p.KdS_Date.empty())
        moment.setDate(QDate::fromString(QString::fromStdString(p.KdS_Date), "dd.MM.yyyy"));
    const double stationSeconds = std::atof(state.lastSecondsText.c_str());
    // In the last two seconds of the day the time part stays the PC's current time and only the
    // date is taken from the station.
    if (stationSeconds < LastSettableSecond) {
        const bool extended = state.protocolLevel == 2;
        // The legacy path waits until the PC clock is just short of a full second and then adds
        // one whole second. The extended path does not wait and adds 0.53 seconds instead.
        if (!extended)
            KdStationTime::WaitForSecondFraction(0.98, 1.0);
        const double seconds = stationSeconds + (extended ? ExtendedDelay : LegacyDelay);
        moment.setTime(QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::floor(seconds * 1000.0))));
    }
    SetComputerClock(moment);
}

void KdStationReplies::BaudReply()
{
    const KdCommState &state = m_control.m_state;
    const int position = state.isExtendedReply ? 4 : 2;
    // Position is an index, so the frame must be longer than it. A short reply or a code outside
    // the table leaves the port settings alone.
    if (state.RxCount() <= position)
        return;
    const std::uint8_t baudCode = state.rxFrame[static_cast<std::size_t>(position)];
    if (baudCode > 1)
        return;
    m_control.m_port.SetSettings(std::to_string(BaudTable[baudCode]) + ",n,8,1");
}

void KdStationReplies::SystemData()
{
    if (m_control.m_state.isExtendedReply)
        ExtendedSystemData();
    else
        LegacySystemData();
}

// A reply may hold only part of the system memory, so each field is taken only if the block covers
// all its addresses; the others keep their earlier values. The capacity must be stored before
// SetBatteryText, which reads it from the state.
void KdStationReplies::ExtendedSystemData()
{
    KdCommState &state = m_control.m_state;
    KdCommProperties &p = m_control.m_properties;
    const KdSystemBlock block(state.rxFrame);
    if (block.Covers(0x71, 0x71))
        p.KdS_OpMode = std::to_string(block.At(0x71));
    // The value is in minutes: 120 becomes 7200 seconds and the text "02:00:00".
    if (block.Covers(0x7E, 0x7F))
        p.KdS_ActTime = KdStationTime::zeit(std::to_string(block.Number(0x7E, 2) * SecondsPerMinute));
    if (block.Covers(0x15, 0x17))
        SetBatteryDate(block.At(0x15), block.At(0x16), block.At(0x17));
    if (block.Covers(0x19, 0x1B))
        state.batteryCapacity = block.Number(0x19, 3) / SecondsPerHour;
    BatteryUse battery;
    if (block.Covers(0x34, 0x37))
        battery.used = block.Number(0x34, 4) / static_cast<double>(SecondsPerHour);
    // Rounded to two decimals: a raw 40000 divided by 13100 is 3.053, stored as 3.05.
    if (block.Covers(0x50, 0x51))
        battery.volt = std::nearbyint(block.Number(0x50, 2) / VoltUnits * 100.0) / 100.0;
    SetBatteryText(battery);
    ExtendedStationFields(block);
}

void KdStationReplies::ExtendedStationFields(const KdSystemBlock &block)
{
    KdCommProperties &p = m_control.m_properties;
    if (block.Covers(0x00, 0x03))
        p.KdS_ID = std::to_string(block.Number(0x00, 4));
    // Only the low five bits count: 0x91 gives 17.
    if (block.Covers(0x0C, 0x0C))
        p.KdS_ProductID = std::to_string(block.At(0x0C) & 0x1F);
    if (block.Covers(0x05, 0x07))
        SetSoftware({static_cast<char>(block.At(0x05)), static_cast<char>(block.At(0x06)),
                     static_cast<char>(block.At(0x07))});
    if (block.Covers(0x3D, 0x3D))
        p.KdS_BackupFull_NewBoard = block.At(0x3D) != 0;
    // The address is split: its high half is at 0x1C and 0x1D, its low half at 0x21 and 0x22.
    // Bytes 00 01 and 02 10 give 0x00010210, shown as 66064.
    if (block.Covers(0x1C, 0x22))
        p.KdS_LastAdr = std::to_string(static_cast<std::uint32_t>(block.At(0x1C)) << 24 |
                                       block.At(0x1D) << 16 | block.At(0x21) << 8 | block.At(0x22));
    if (block.Covers(0x74, 0x74))
        SetProtocolByte(block.At(0x74));
}

// A legacy station answers with 14 bytes of one of four blocks, each with fields at fixed positions.
void KdStationReplies::LegacySystemData()
{
    KdCommState &state = m_control.m_state;
    KdCommProperties &p = m_control.m_properties;
    const ByteArray &frame = state.rxFrame;
    // Takes a position counted from zero, like the direct frame indexes around it, and adds one
    // for midBytes.
    const auto number = [&frame](int position, int count) {
        return static_cast<std::uint32_t>(
            KdConversions::BinToNum(Variant(KdConversions::midBytes(frame, position + 1, count))).ToDouble());
    };
    BatteryUse battery;
    const std::uint8_t blockStart = frame[2];
    if (blockStart == 0xD0) {
        p.KdS_OpMode = std::to_string(frame[4]);
        const std::int32_t from = KdPunchDecoder::recordSeconds(KdConversions::midBytes(frame, 12, 3));
        const std::int32_t to = KdPunchDecoder::recordSeconds(KdConversions::midBytes(frame, 15, 3));
        // The active time is the difference of two record times. If either is not set there is no
        // span, and the text is emptied.
        const bool set = from != KdPunchDecoder::NotSetSeconds && to != KdPunchDecoder::NotSetSeconds;
        p.KdS_ActTime = set ? KdStationTime::zeit(std::to_string(to - from)) : std::string();
    } else if (blockStart == 0x10) {
        SetBatteryDate(frame[8], frame[9], frame[10]);
        // Integer division drops the fraction of a unit, so 3601000 gives 1000.
        state.batteryCapacity = number(12, 3) / SecondsPerHour;
    } else if (blockStart == 0x30) {
        battery.used = number(7, 4) / static_cast<double>(SecondsPerHour);
    }
    // Runs for all four blocks. The use from block 0x30 becomes a percentage only if a capacity
    // was stored by an earlier reply, since this block does not carry one.
    SetBatteryText(battery);
    // The character at index 8 decides the width of the number: two bytes below '5', otherwise
    // four.
    if (blockStart == 0x00)
        p.KdS_ID = std::to_string(frame[8] < '5' ? number(3, 2) : number(3, 4));
    // Kept last because it may send a command, which should find the other properties of this
    // block already set.
    if (blockStart == 0xD0)
        SetProtocolByte(frame[7]);
}

void KdStationReplies::SetBatteryDate(std::uint8_t year, std::uint8_t month, std::uint8_t day)
{
    // Two-digit years turn at 90: 89 is 2089 and 90 is 1990. An impossible date such as month 0
    // gives the fixed text instead.
    const QDate date = KdConversions::DateSerial(year < 90 ? 2000 + year : 1900 + year, month, day);
    m_control.m_properties.KdS_BattDate =
        date.isValid() ? KdConversions::ShortDateText(date) : "ung\xFCltig!";
}

// Parts that are zero are left out. Capacity 1000, use 125.5 and 3.05 volts give "1000mAh 12%
// 3.05V" with a decimal point, the percentage rounded down. Without a capacity there is no
// percentage either, which also avoids a division by zero.
void KdStationReplies::SetBatteryText(const BatteryUse &battery)
{
    const double capacity = m_control.m_state.batteryCapacity;
    std::string text;
    if (capacity > 0) {
        text += NumberText(capacity) + "mAh ";
        if (battery.used > 0)
            text += std::to_string(static_cast<long long>(std::floor(battery.used * 100 / capacity))) + "% ";
    }
    if (battery.volt > 0)
        text += NumberText(battery.volt) + "V";
    m_control.m_properties.KdS_BattValue = Trimmed(text);
}

// While a card is being cleared, this is the check between the system-data reply and the clear
// command: old firmware ends in an error, other firmware is sent 0xE0.
void KdStationReplies::SetSoftware(const std::string &software)
{
    KdCommState &state = m_control.m_state;
    m_control.m_properties.KdS_Software = software;
    if (state.opCode != ClearingCard)
        return;
    if (KdPunchDecoder::IsOldFirmware(m_control.m_properties.KdS_Software)) {
        m_control.RaiseError(KdCommError::NoClearCard, "noClearCard SW555+");
        return;
    }
    // Undoes the preset of the dispatch, so the operation stays open until the clear command has
    // been answered.
    state.Complete = false;
    m_control.Command(Variant(ByteArray{ClearCardCode}));
}

void KdStationReplies::SetProtocolByte(std::uint8_t byte)
{
    KdCommState &state = m_control.m_state;
    KdCommProperties &p = m_control.m_properties;
    state.protocolByte = byte;
    p.KdS_ReadOutCard = (byte & 0x80) != 0;
    p.KdS_OnlyPassword = (byte & 0x10) != 0;
    p.KdS_Sprint4ms = (byte & 0x08) != 0;
    p.KdS_CommProtocolActiv = (byte & 0x04) != 0;
    p.KdS_AutoSend = (byte & 0x02) != 0;
    p.KdS_ExtendedProtocol = (byte & 0x01) != 0;
    if (state.opCode != SwitchOn && state.opCode != SwitchOff)
        return;
    // The byte just read goes back with bit 0 set for opCode 13 or cleared for 14, so the other
    // settings survive: 0x14 becomes 0x15 when switching on. This is why the system data has to be
    // read before the switch.
    m_control.Command(Variant(ByteArray{WriteSystemValueCode, ProtocolAddress,
                                        KdConversions::setBit(0, byte, state.opCode == SwitchOn)}));
    state.followUpSent = true;
}

void KdStationReplies::BackupMemory()
{
    KdCommState &state = m_control.m_state;
    KdCommProperties &p = m_control.m_properties;
    const int count = state.RxCount();
    if (count < ShortestBackupReply) {
        p.KdS_BackUp.clear();
        return;
    }
    // Drops the four leading bytes and the two CRC bytes. The copy starts with the three address
    // bytes, followed by the data.
    p.KdS_BackUp = KdConversions::midBytes(state.rxFrame, 5, count - 6);
    const std::uint32_t address =
        static_cast<std::uint32_t>(p.KdS_BackUp[0]) << 16 | p.KdS_BackUp[1] << 8 | p.KdS_BackUp[2];
    // Nine bytes of the frame are not data, so count minus 9 is the number of bytes read: 17 bytes
    // at address 0x100 carry 8, and the next address is 264.
    p.KdS_NextAdr = std::to_string(address + static_cast<std::uint32_t>(count - 9));
    if (count == LongRecordReply || count == ShortRecordReply)
        BackupRecord();
}

// Relies on the length check in BackupMemory, and on KdS_Software from an earlier system-data
// reply to choose the record layout. Indexes 0 to 2 of the copy are the address, so the record
// starts at index 3.
void KdStationReplies::BackupRecord()
{
    KdCommProperties &p = m_control.m_properties;
    const ByteArray &b = p.KdS_BackUp;
    p.KdS_PunchingCodeNumber = p.KdS_No;
    KdPunchDecoder decoder(m_control);
    if (KdPunchDecoder::IsOldFirmware(m_control.m_properties.KdS_Software)) {
        p.KdS_PunchingCardID = KdPunchDecoder::cardNoText(-1, {b[8], b[3], b[4]});
        // The shorter record ends at index 8, so b[9] may be read only for the 17-byte reply.
        const std::uint8_t subSecond = m_control.m_state.RxCount() == LongRecordReply ? b[9] : 0;
        decoder.decodePunch(KdPunchDecoder::Ticks, KdPunchDecoder::StationPunch, BackupCode,
                            {0, b[7], 0, b[5], b[6], subSecond});
        return;
    }
    // Three bytes, highest first: 01 E2 40 gives 123456.
    p.KdS_PunchingCardID = std::to_string(static_cast<std::uint32_t>(b[3]) << 16 | b[4] << 8 | b[5]);
    decoder.decodePunch(KdPunchDecoder::Ticks, KdPunchDecoder::StationPunch, BackupCode,
                        KdConversions::midBytes(b, 4, 8));
}
