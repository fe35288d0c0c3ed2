#pragma once

#include "competition/PunchInfo.h"

#include <string>
#include <vector>

class ReadoutRecord;

// "%0<width>s": the text right-aligned in width characters, filled with '0' on the left; a
// longer text is not cut.
std::string ZeroFilled(const std::string &text, size_t width);

// Takes a card line apart: its record type, card, reading clock, punches, course key, times and
// low-battery codes, and the start offset and shift that put the punches on the real start.
class CCardParser
{
public:
    // The character after the opening quote of field 1 ('X', 'M', 'S'); 0 when there is none.
    static char RecordType(const std::string &line);
    // Field 4 with every double quote removed.
    static std::string CardNumber(const std::string &line);
    // Field 6 as "hh.mm.ss": after its first blank, cut before its last ".", ":" read as ".".
    static std::string ReadingClock(const std::string &line);

    // The caller passes empty texts and zero times; the texts are appended to. A time below 0 or of two
    // days or more reads as 0 (no time).
    static void ParsePunches(const std::string &line, std::vector<CPunchInfo> &punches,
                             std::string &lowBatteryCodes, std::string &courseKey, int &readingTime,
                             int &finishTime);
    // The card's clock at the start moment; 0 without a complete start time "hh.mm.ss" or when
    // either clock is not a time of day.
    static int ComputeStartOffset(int finishTime, int readingMinusFinish, std::string startText,
                                  std::string readingClock);
    static void ShiftPunchTimes(std::vector<CPunchInfo> &punches, int offset);
    // The last code of the first course whose other codes are the station card's punch codes;
    // "999" when none is.
    static std::string FindFinishCode(const ReadoutRecord &record,
                                      const std::vector<std::string> &courseCodes);
    // The line with the code of its finish pair (the pair before the reading unit's record) set to
    // finishCode when that code is the placeholder "999"; nothing else changes.
    static std::string ReplaceFinishPlaceholder(const std::string &line, const std::string &finishCode);
};
