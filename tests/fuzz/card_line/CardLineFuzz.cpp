// Card lines as the readers deliver them, one per input line, taken apart the way card intake and
// the log replay do: fields, punches, the start offset against a start time, the shift, the
// finish placeholder and the result.
#include "competition/CardParser.h"
#include "competition/MainGrid.h"
#include "competition/TimeTexts.h"
#include "tests/fuzz/support/FuzzSupport.h"
#include "texts/TextFields.h"

#include <sstream>

namespace {

void ParseCardLine(const std::string &line, const std::string &startText)
{
    CCardParser::RecordType(line);
    CCardParser::CardNumber(line);
    const std::string readingClock = CCardParser::ReadingClock(line);
    std::vector<CPunchInfo> punches;
    std::string lowBatteryCodes, courseKey;
    int readingTime = 0, finishTime = 0;
    CCardParser::ParsePunches(line, punches, lowBatteryCodes, courseKey, readingTime, finishTime);
    const int offset =
        CCardParser::ComputeStartOffset(finishTime, readingTime - finishTime, startText, readingClock);
    CCardParser::ShiftPunchTimes(punches, offset);
    CCardParser::ReplaceFinishPlaceholder(line, "100");
    FormatElapsedTime("", finishTime, '.');
    CMainGrid::ComputeResult(punches, "");
    CMainGrid::ComputeResult(punches, "0-31|31-32|");
}

} // namespace

// Each line against a plain start time and against its own third field as the start time.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::istringstream input(InputText(data, size));
    std::string line;
    while (std::getline(input, line)) {
        ParseCardLine(line, "10.00.00");
        std::string fields = line;
        ParseCardLine(line, GetField(fields, 3, true, ','));
    }
    return 0;
}
