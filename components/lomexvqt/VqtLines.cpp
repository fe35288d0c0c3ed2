/*
 * Empties the badge and status records and formats them as comma-separated lines. Texts and times
 * are quoted, numbers are zero-filled and unquoted. Milliseconds are held apart from the times,
 * which Now cuts to the whole second, and QuotedTime joins the two again.
 */
#include "components/lomexvqt/VqtLines.h"

#include "platform/Clock.h"

#include <cstdlib>

namespace {

// Equal to ZNK2LOW in eUnit; the two values must stay the same.
constexpr int UnitWithoutPunches = 3;

std::string Quoted(const std::string &text)
{
    return "\"" + text + "\"";
}

std::string QuotedTime(const QDateTime &moment, std::int16_t milliseconds)
{
    // The fraction comes from the separate field, not from the moment itself: 7 milliseconds give
    // ".007".
    return Quoted(VqtLines::DateTimeText(moment) + "." + VqtLines::ZeroFilled(milliseconds, 3));
}

} // namespace

void VqtLines::ClearBadge(tBadge &badge)
{
    badge = tBadge{};
    badge.dtTime1 = Now();
    // Copied rather than read again, so both times are equal even if the second changes in
    // between.
    badge.dtTime2 = badge.dtTime1;
}

void VqtLines::ClearStatus(tStatus &status)
{
    status = tStatus{};
    status.dtTime = Now();
}

std::string VqtLines::BadgeLine(const tBadge &badge, int unit)
{
    std::string line;
    line.reserve(1024);
    for (const std::string *text : {&badge.sKind, &badge.sField2, &badge.sField3, &badge.sCard})
        line += Quoted(*text) + ",";
    line += QuotedTime(badge.dtTime1, badge.iMs1) + ",";
    line += QuotedTime(badge.dtTime2, badge.iMs2) + ",";
    line += ZeroFilled(badge.lBadgeNo, 5) + "," + ZeroFilled(badge.lValue1, 4) + "," + ZeroFilled(badge.lValue2, 4);
    // Four texts, two times and three numbers make the 9 fields; the punch pairs and the message
    // number follow for other units.
    if (unit == UnitWithoutPunches)
        return line;
    for (int pair = 0; pair < tBadge::UsedPunches; ++pair) {
        const tBadge::Punch &punch = badge.aPunch[static_cast<std::size_t>(pair)];
        line += "," + ZeroFilled(punch.lCode, 3) + "," + ZeroFilled(punch.lTime, 5);
    }
    return line + "," + ZeroFilled(badge.lMessageNo, 7);
}

std::string VqtLines::StatusLine(const tStatus &status)
{
    std::string line = Quoted(status.sKind) + "," + Quoted(status.sUnit) + "," + QuotedTime(status.dtTime, status.iMs);
    for (std::int32_t counter : status.lCounter)
        line += "," + ZeroFilled(counter, 6);
    return line + "," + std::to_string(status.iLast);
}

std::string VqtLines::DateTimeText(const QDateTime &moment)
{
    return moment.toString("dd.MM.yyyy HH:mm:ss").toStdString();
}

std::string VqtLines::DateTimeTextWithMilliseconds(const QDateTime &moment)
{
    return moment.toString("dd.MM.yyyy HH:mm:ss.zzz").toStdString();
}

std::string VqtLines::ZeroFilled(std::int64_t value, int digits)
{
    std::string text = std::to_string(std::llabs(value));
    // The sign is not counted as a digit: -5 with 3 digits gives "-005", while 12345 with 3 digits
    // stays whole.
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

QDateTime VqtLines::Now()
{
    const QDateTime now = LocalNow();
    return now.addMSecs(-now.time().msec());
}
