/*
 * Converts between QDateTime, automation dates and typed text. FromVariant sends texts through
 * Parse and everything else through FromAutomationDate. Parse reports bad text as an empty
 * optional, which FromVariant turns into an error.
 */
#include "components/lomexvqt/VqtDates.h"

#include "platform/automation/AutomationError.h"
#include "platform/automation/Variant.h"

#include <QRegularExpression>

#include <cmath>

namespace {

constexpr double MillisecondsPerDay = 86400000.0;

QDate DateZero()
{
    return QDate(1899, 12, 30);
}

} // namespace

double VqtDates::ToAutomationDate(const QDateTime &moment)
{
    const double days = static_cast<double>(DateZero().daysTo(moment.date()));
    const double fraction = moment.time().msecsSinceStartOfDay() / MillisecondsPerDay;
    // Before day 0 the fraction counts away from zero but still means time after midnight: 29
    // December 1899 06:00 is -1.25, not -0.75.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime VqtDates::FromAutomationDate(double days)
{
    const double whole = std::trunc(days);
    // Rounding keeps a fraction stored slightly too small from losing a millisecond. If it rounds
    // up to a full day, addMSecs carries into the next date.
    const int milliseconds = static_cast<int>(std::llround(std::fabs(days - whole) * MillisecondsPerDay));
    QDateTime moment(DateZero().addDays(static_cast<qint64>(whole)), QTime(0, 0));
    return moment.addMSecs(milliseconds);
}

QDateTime VqtDates::FromVariant(const Variant &value)
{
    if (value.GetType() == Variant::Type::String) {
        const std::optional<QDateTime> parsed = Parse(value.StringValue());
        if (!parsed)
            throw AutomationError(AutomationError::TypeMismatch, "Type mismatch");
        return *parsed;
    }
    return FromAutomationDate(value.ToDouble());
}

std::optional<QDateTime> VqtDates::Parse(const std::string &text)
{
    static const QRegularExpression form(
        R"(^\s*(\d{1,2})\.(\d{1,2})\.(\d{4})(?:\s+(\d{1,2})[:.](\d{2})[:.](\d{2})(?:\.(\d{1,3}))?)?\s*$)");
    const QRegularExpressionMatch match = form.match(QString::fromStdString(text));
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    QTime time(0, 0);
    if (match.hasCaptured(4)) {
        // The digits are a decimal fraction, so they are filled up on the right: ".5" means 500
        // ms. A missing fraction becomes "000".
        const QString thousandths = match.captured(7).leftJustified(3, '0');
        time = QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(),
                     thousandths.toInt());
    }
    // The pattern checks only digit counts, so 31.02.2024 or an hour of 25 gets this far and is
    // refused here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}
