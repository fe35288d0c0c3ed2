/*
 * Takes apart a card's readout line: eleven header fields, then pairs of code and time.
 * ParsePunches walks the pairs up to the reading unit's code 250 and yields the punches, the
 * course key and the finish and reading times. ComputeStartOffset works out what the card's clock
 * showed at the start, and ShiftPunchTimes subtracts such an offset from the punches. For a finish
 * recorded as 999, FindFinishCode looks for the real code among the courses and
 * ReplaceFinishPlaceholder writes a code into the line. No state is kept between calls.
 */
#include "competition/CardParser.h"

#include "competition/ReadoutRecord.h"
#include "competition/TimeTexts.h"
#include "texts/TextFields.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kHeaderFields = 11;
constexpr int kLowBatteryCode = 99;
const char *const kReadingUnitCode = "250";
const char *const kFinishPlaceholder = "999";

// The ","-terminated field at the position, which moves past it; a last field without its ","
// ends the line.
std::string TakeField(const std::string &line, size_t &position)
{
    const size_t comma = line.find(',', position);
    const size_t end = comma == std::string::npos ? line.size() : comma;
    std::string field = line.substr(position, end - position);
    position = comma == std::string::npos ? line.size() : comma + 1;
    return field;
}

std::string LineField(std::string line, int n)
{
    return GetField(line, n, true, ',');
}

// A punch time is a time of day in seconds, carried past midnight at most once (readouts of cards
// that ran over midnight); any other number reads as no time.
int PunchTime(const std::string &field)
{
    constexpr int kLongestPunchTime = 2 * SECONDS_PER_DAY;
    const int time = TextToInt(field);
    return time >= 0 && time < kLongestPunchTime ? time : 0;
}

} // namespace

std::string ZeroFilled(const std::string &text, size_t width)
{
    return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

char CCardParser::RecordType(const std::string &line)
{
    const std::string type = LineField(line, 1);
    return type.size() >= 2 ? type[1] : 0;
}

std::string CCardParser::CardNumber(const std::string &line)
{
    std::string card = LineField(line, 4);
    card.erase(std::remove(card.begin(), card.end(), '"'), card.end());
    return card;
}

std::string CCardParser::ReadingClock(const std::string &line)
{
    std::string clock = LineField(line, 6);
    const size_t blank = clock.find(' ');
    if (blank != std::string::npos)
        clock.erase(0, blank + 1);
    // The fraction must go before the colons become dots, or a clock without a fraction would lose
    // its seconds. A field "x 12:34:56.789" gives "12.34.56".
    const size_t lastDot = clock.rfind('.');
    if (lastDot != std::string::npos)
        clock.erase(lastDot);
    std::replace(clock.begin(), clock.end(), ':', '.');
    return clock;
}

void CCardParser::ParsePunches(const std::string &line, std::vector<CPunchInfo> &punches,
                               std::string &lowBatteryCodes, std::string &courseKey, int &readingTime,
                               int &finishTime)
{
    size_t position = 0;
    for (int field = 0; field < kHeaderFields && position < line.size(); ++field)
        TakeField(line, position);
    // Stands in for the code before the first pair, should that pair already be a low-battery
    // record.
    std::string previousCode = "000";
    int previousTime = 0;
    bool allZero = true;
    while (position < line.size()) {
        const std::string code = TakeField(line, position);
        const int time = PunchTime(TakeField(line, position));
        const bool lowBattery = TextToInt(code) == kLowBatteryCode;
        // Code 99 is no punch but a remark on the pair before it: 031 followed by 99 adds "031,"
        // to the low-battery codes, once per code.
        if (!lowBattery)
            punches.emplace_back(code, time);
        else if (lowBatteryCodes.find(previousCode + ",") == std::string::npos)
            lowBatteryCodes += previousCode + ",";
        // The reading unit's pair is already among the punches but stays out of the course key.
        // With the pairs 031,00100,250,00160 the finish time is 100 and the reading time 160;
        // anything after this pair is ignored.
        if (code == kReadingUnitCode) {
            readingTime = time;
            finishTime = previousTime;
            break;
        }
        if (time != 0)
            allZero = false;
        if (!lowBattery)
            courseKey += code + "|";
        previousCode = code;
        previousTime = time;
    }
    // With no time before the reading unit's pair, the reading time has to serve as the finish
    // time.
    if (allZero)
        finishTime = readingTime;
}

int CCardParser::ComputeStartOffset(int finishTime, int readingMinusFinish, std::string startText,
                                    std::string readingClock)
{
    if (startText.size() < 8)
        return 0;
    const std::optional<double> reading = ClockTextSeconds(readingClock);
    const std::optional<double> start = ClockTextSeconds(startText);
    if (!reading || !start)
        return 0;
    // Example: finish time 3600, read at 12.00.00, 60 seconds after the finish, started at
    // 11.00.00. The run took 43200 - 60 - 39600 = 3540 seconds, so the card's clock stood at 60 at
    // the start.
    const double offset = finishTime - std::trunc((*reading - readingMinusFinish) - *start);
    // The range is checked before the cast because converting a double that does not fit an int is
    // undefined.
    return offset >= INT_MIN && offset <= INT_MAX ? static_cast<int>(offset) : 0;
}

void CCardParser::ShiftPunchTimes(std::vector<CPunchInfo> &punches, int offset)
{
    if (offset < 1)
        return;
    for (CPunchInfo &punch : punches) {
        const int shifted = punch.GetTime() - offset;
        // A punch made at or before the start keeps its time, as 0 would read as no time. With
        // offset 60, a time of 100 becomes 40 while 45 stays 45.
        if (shifted > 0)
            punch.SetTime(shifted);
    }
}

std::string CCardParser::FindFinishCode(const ReadoutRecord &record,
                                        const std::vector<std::string> &courseCodes)
{
    std::string key;
    for (const std::string &code : record.punchCodes)
        if (code != kFinishPlaceholder)
            key += ZeroFilled(code, 3) + "|";
    for (const std::string &codes : courseCodes) {
        const size_t lastBar = codes.rfind('|');
        if (lastBar == std::string::npos)
            continue;
        // The last code is taken as the three characters before the last bar. In "031|032|100|"
        // the bar is at 11 and the code starts at 8, so "031|032|" is compared with the key.
        const size_t lastStart = lastBar >= 3 ? lastBar - 3 : 0;
        const std::string last = codes.substr(lastStart, lastBar - lastStart);
        if (!last.empty() && last != kFinishPlaceholder && codes.substr(0, lastStart) == key)
            return last;
    }
    return kFinishPlaceholder;
}

std::string CCardParser::ReplaceFinishPlaceholder(const std::string &line, const std::string &finishCode)
{
    size_t position = 0;
    // A line with fewer than eleven commas leaves the position at npos, skips the loop below and
    // is returned unchanged.
    for (int field = 0; field < kHeaderFields && position != std::string::npos; ++field) {
        position = line.find(',', position);
        if (position != std::string::npos)
            ++position;
    }
    size_t previousPair = std::string::npos;
    while (position != std::string::npos && position < line.size()) {
        const size_t codeEnd = line.find(',', position);
        const std::string code =
            line.substr(position, codeEnd == std::string::npos ? std::string::npos : codeEnd - position);
        if (code == kReadingUnitCode) {
            // Comparing with the comma makes sure the whole code is 999, and replacing three
            // characters keeps that comma: 999,01200,250 becomes 100,01200,250 for finish code
            // 100.
            if (previousPair != std::string::npos &&
                line.compare(previousPair, 4, std::string(kFinishPlaceholder) + ",") == 0)
                return line.substr(0, previousPair) + finishCode + line.substr(previousPair + 3);
            return line;
        }
        previousPair = position;
        const size_t timeEnd = codeEnd == std::string::npos ? std::string::npos : line.find(',', codeEnd + 1);
        position = timeEnd == std::string::npos ? std::string::npos : timeEnd + 1;
    }
    return line;
}
