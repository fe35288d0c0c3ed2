#include "components/kd_comm/KdStationReplies.h"

#include "components/kd_comm/Conversions.h"
#include "components/kd_comm/KdComm.h"
#include "components/kd_comm/KdPunchDecoder.h"
#include "components/kd_comm/KdStationTime.h"
#include "platform/ComputerClock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int ExtendedClockLength = 11;
constexpr double LastSettableSecond = 86398;
constexpr double LegacyDelay = 1.0;
constexpr double ExtendedDelay = 0.53;
constexpr std::uint8_t SetPcTimeOperation = 2;
constexpr int BaudTable[] = {4800, 38400};

} // namespace

void KdStationReplies::ClockReply()
{
    KdCommState &state = m_control.m_state;
    KdCommProperties &p = m_control.m_properties;
    const ByteArray &frame = state.rxFrame;
    StampPcClock();
    KdPunchDecoder decoder(m_control);
    if (state.isExtendedReply) {
        if (state.RxCount() < ExtendedClockLength)
            return;
        p.KdS_Date = KdConversions::dateText(KdConversions::midBytes(frame, 5, 3));
        decoder.decodePunch(KdPunchDecoder::Ticks, KdPunchDecoder::StationClock, state.replyCode,
                            {frame[2], frame[7], frame[3], frame[8], frame[9], frame[10]});
    } else {
        p.KdS_Date = KdConversions::dateText(KdConversions::midBytes(frame, 3, 3));
        decoder.decodePunch(KdPunchDecoder::NoSubSeconds, KdPunchDecoder::StationClock, state.replyCode,
                            {0, frame[5], frame[1], frame[6], frame[7]});
    }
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
    p.PC_Time = KdStationTime::zeit(std::to_string(static_cast<long>(whole))) + (fractionText + 1);
    p.PC_TimeKD = std::to_string(static_cast<long>(whole) * KdStationTime::TicksPerSecond +
                                 dayOfWeek * KdStationTime::TicksPerDay +
                                 static_cast<long>(std::nearbyint(fraction * KdStationTime::TicksPerSecond)));
}

void KdStationReplies::SetPcClockFromStation()
{
    const KdCommState &state = m_control.m_state;
    const KdCommProperties &p = m_control.m_properties;
    QDateTime moment = QDateTime::currentDateTime();
    if (!p.KdS_Date.empty())
        moment.setDate(QDate::fromString(QString::fromStdString(p.KdS_Date), "dd.MM.yyyy"));
    const double stationSeconds = std::atof(state.lastSecondsText.c_str());
    if (stationSeconds < LastSettableSecond) {
        const bool extended = state.protocolLevel == 2;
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
    if (state.RxCount() <= position)
        return;
    const std::uint8_t baudCode = state.rxFrame[static_cast<std::size_t>(position)];
    if (baudCode > 1)
        return;
    m_control.m_port.SetSettings(std::to_string(BaudTable[baudCode]) + ",n,8,1");
}
