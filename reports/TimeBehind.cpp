/*
 * Turns result texts into gaps to the leader. Next filters out results that are no running time,
 * remembers the seconds of the first one that is, and formats the difference for the rest. The
 * leader lives in the object, so one object serves one course and the rows must come in ranking
 * order.
 */
#include "reports/TimeBehind.h"

#include "competition/TimeTexts.h"
#include "reports/ResultsListWriter.h"

#include <charconv>
#include <cmath>

namespace {

// As "%0<width>.0f" writes a value that is not negative.
void AppendRounded(std::string &text, double value, std::size_t width)
{
    char digits[400]; // the longest double in fixed notation has 309 digits
    const std::to_chars_result written =
        std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed, 0);
    const auto length = static_cast<std::size_t>(written.ptr - digits);
    // Zeros only fill up to the width: 5 with width 2 becomes "05", while 125 stays "125".
    if (length < width) {
        text.append(width - length, '0');
    }
    text.append(digits, written.ptr);
}

} // namespace

std::string CTimeBehind::Next(const std::string &result)
{
    if (!CResultsListWriter::IsRunningTime(result)) {
        return {};
    }
    if (!m_leaderSeconds) {
        m_leaderSeconds = SecondsOf(result);
        return {};
    }
    return Format(SecondsOf(result) - *m_leaderSeconds);
}

std::string CTimeBehind::Format(double behind)
{
    // 125 seconds give 2 minutes and 5 seconds, "+2.05"; 3725 give 62 minutes, split into 1 hour
    // and 2 minutes, "+1.02.05". Below a minute all parts stay 0 and the gap itself is written, so
    // 42 becomes "+42".
    double hours = 0;
    double minutes = 0;
    double seconds = 0;
    if (behind > 59) {
        minutes = std::floor(behind / 60);
        if (minutes > 59) {
            hours = std::floor(minutes / 60);
            minutes = (minutes / 60 - hours) * 60;
            seconds = (behind / 60 - std::floor(behind / 60)) * 60;
        } else {
            seconds = (behind / 60 - minutes) * 60;
        }
    }
    std::string text;
    if (hours > 0) {
        text += '+';
        AppendRounded(text, hours, 1);
        text += '.';
        AppendRounded(text, minutes, 2);
        text += '.';
        AppendRounded(text, seconds, 2);
    } else if (minutes > 0) {
        text += '+';
        AppendRounded(text, minutes, 1);
        text += '.';
        AppendRounded(text, seconds, 2);
    } else if (behind > 0) {
        text += '+';
        AppendRounded(text, behind, 1);
    }
    return text;
}

double CTimeBehind::SecondsOf(const std::string &result)
{
    // The parser gets a copy, so the caller's text stays as it was.
    std::string consumed = result;
    return TimeTextToSeconds(consumed, 0);
}
