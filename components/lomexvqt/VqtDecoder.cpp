/*
 * Turns a received text into the control's badge or status record and then into a line for the log
 * and the host. DecodeBadge picks the layout by the Unit property, clears the badge, lets one of
 * three readers fill it and reports the line; Interpretbuff does the same for status frames. The
 * records, the properties and the last badge number live in the VqtReading that the decoder refers
 * to. Neither entry point calls ChecksumOk, so a caller that wants the sum tested has to do it
 * beforehand.
 */
#include "components/lomexvqt/VqtDecoder.h"

#include "components/lomexvqt/VqtIds.h"
#include "components/lomexvqt/VqtLines.h"
#include "components/lomexvqt/VqtReading.h"
#include "platform/Clock.h"
#include "platform/ComputerClock.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint8_t LineMask = 0xDF;
constexpr int LatestTwoDigitYearOf2000s = 29;

std::uint8_t ByteAt(const std::string &text, std::size_t position)
{
    // Bounds are checked here, so the readers can ask for fixed positions in a short text. DataAt
    // masks the 0 as well and so gives 223 for a position past the end.
    return position >= 1 && position <= text.size() ? static_cast<std::uint8_t>(text[position - 1]) : 0;
}

// A data byte of the reading unit: the byte on the line XOR-ed with the line mask.
std::int64_t DataAt(const std::string &text, std::size_t position)
{
    return ByteAt(text, position) ^ LineMask;
}

std::int32_t ReadingUnitBadge(const std::string &text)
{
    // Least significant byte first: data bytes 57, 48, 0, 0 give 57 + 48 * 256 = 12345. The sum is
    // 64 bits wide because the top byte alone can exceed 32 bits. If byte 6 is missing, its 223
    // pushes the number over the limit and the badge reads 0.
    const std::int64_t number = DataAt(text, 3) + DataAt(text, 4) * 256 + DataAt(text, 5) * 65536 +
                                DataAt(text, 6) * 16777216;
    return number > VqtDecoder::HighestBadgeNumber ? 0 : static_cast<std::int32_t>(number);
}

std::int32_t RecorderBadge(const std::string &text)
{
    const std::int32_t number = ByteAt(text, 21) + ByteAt(text, 22) * 256 + ByteAt(text, 23) * 65536;
    return number > VqtDecoder::HighestBadgeNumber ? 0 : number;
}

// A four-byte little-endian count of the recorder; a top byte above 15 reads as 0.
std::int32_t RecorderCount(const std::string &text, std::size_t position)
{
    // The limit also keeps the shift by 24 below the sign bit; the largest result is 0x0FFFFFFF.
    if (ByteAt(text, position + 3) > 15)
        return 0;
    return ByteAt(text, position) | ByteAt(text, position + 1) << 8 | ByteAt(text, position + 2) << 16 |
           ByteAt(text, position + 3) << 24;
}

// The recorder's date and time at bytes 9..14; the time of decoding when they are no real date.
QDateTime RecorderTime(const std::string &text)
{
    const int twoDigitYear = ByteAt(text, 9);
    const QDate date(twoDigitYear <= LatestTwoDigitYearOf2000s ? 2000 + twoDigitYear : 1900 + twoDigitYear,
                     ByteAt(text, 10), ByteAt(text, 11));
    const QTime time(ByteAt(text, 12), ByteAt(text, 13), ByteAt(text, 14));
    // Years 0 to 29 become 2000 to 2029 and 30 to 99 become 1930 to 1999. The test for more than
    // 99 is needed because 1900 + 100 would pass as a valid year 2000.
    if (twoDigitYear > 99 || !date.isValid() || !time.isValid())
        return VqtLines::Now();
    return QDateTime(date, time);
}

std::string UnitNumberText(const std::string &text)
{
    return std::to_string(ByteAt(text, 7) + ByteAt(text, 8) * 256);
}

// The decimal number characters first..last spell; 0 when they spell none.
std::int32_t DecimalAt(const std::string &text, std::size_t first, std::size_t last)
{
    std::int64_t number = 0;
    bool digits = false;
    for (std::size_t position = first; position <= last; ++position) {
        const std::uint8_t character = ByteAt(text, position);
        // Blanks are skipped only ahead of the first digit; any later non-digit ends the number,
        // so " 12 4" gives 12. The callers read at most six characters, which keeps the final cast
        // in range.
        if (character == ' ' && !digits)
            continue;
        if (character < '0' || character > '9')
            break;
        digits = true;
        number = number * 10 + (character - '0');
    }
    return static_cast<std::int32_t>(number);
}

// The nibble-pair byte at position: each nibble 0..15 written as "0" to "?".
std::int32_t NibblePair(const std::string &text, std::size_t position)
{
    const int high = ByteAt(text, position);
    const int low = ByteAt(text, position + 1);
    // Positions past the end read as 0, which is below '0', so an incomplete pair counts as 0. As
    // an example, "3:" is 3 * 16 + 10 = 58.
    if (high < '0' || low < '0')
        return 0;
    return (high - '0') * 16 + (low - '0');
}

// The four nibble-pair bytes at 30..37, least significant first; 0 when they exceed a long.
std::int32_t Znk2BadgeNumber(const std::string &text)
{
    // The LL factors force 64-bit arithmetic, since a top byte of 128 or more would overflow 32
    // bits. The limit of 999999 is not applied to these numbers.
    const std::int64_t number = NibblePair(text, 30) + NibblePair(text, 32) * 256LL + NibblePair(text, 34) * 65536LL +
                                NibblePair(text, 36) * 16777216LL;
    return number > INT32_MAX ? 0 : static_cast<std::int32_t>(number);
}

// Characters 1..9 of a record as the line takes them: a quote, comma or line break becomes a blank,
// so that a unit cannot split or shift the fields of the line.
std::string LineSafe(std::string text)
{
    for (char &character : text)
        if (character == '"' || character == ',' || character == '\r' || character == '\n')
            character = ' ';
    return text;
}

std::string Characters(const std::string &text, std::size_t first, std::size_t count)
{
    return first <= text.size() ? LineSafe(text.substr(first - 1, count)) : std::string();
}

bool LetterIn(char letter, const char *letters)
{
    // strchr also finds the terminating zero, so without the first test an empty record would
    // match every letter list.
    return letter != '\0' && std::strchr(letters, letter) != nullptr;
}

} // namespace

bool VqtDecoder::ChecksumOk(std::string_view buffer, std::size_t length, std::size_t checksumPosition)
{
    if (buffer.empty() || length < 2 || checksumPosition < 1 || checksumPosition > buffer.size())
        return false;
    unsigned sum = 0;
    // The test adds 2 to the position instead of subtracting from the unsigned length. With length
    // 5 and characters 200, 100 and 10 the sum is 310, and 310 modulo 256 = 54 must stand at the
    // checksum position.
    for (std::size_t position = 1; position + 2 <= length && position <= buffer.size(); ++position)
        sum += static_cast<std::uint8_t>(buffer[position - 1]);
    return (sum & 0xFF) == static_cast<std::uint8_t>(buffer[checksumPosition - 1]);
}

void VqtDecoder::DecodeBadge(const std::string &text)
{
    const std::int16_t unit = m_control.m_properties.Unit;
    VqtState &state = m_control.m_state;
    std::int32_t badgeNumber = 0;
    if (unit == READUNIT) {
        badgeNumber = ReadingUnitBadge(text);
        // An unreadable number or the badge reported last ends the call before any state changes,
        // so a badge left on the reading unit is reported once. Recorder messages are not filtered
        // this way.
        if (badgeNumber == 0 || badgeNumber == state.lLastBadgeNo)
            return;
    } else if (unit == BKX) {
        badgeNumber = RecorderBadge(text);
    } else if (unit != ZNK2 && unit != ZNK2LOW) {
        return;
    }
    // ZNK2 records store 0 here, as their own number is decoded later and kept only in the badge.
    state.lLastBadgeNo = badgeNumber;
    // The ZNK2 reader sets only the fields that belong to its record letter, so the badge has to
    // be cleared before any reader runs.
    m_control.ClearBadge();
    tBadge &badge = m_control.m_badge;
    // A frame of at most BadgeNumberFrame length carries no punches. Its line is logged, but the
    // host gets the number through RaiseGetNextBadgeNo instead of the line through Report.
    if (unit == READUNIT && state.iFrameLen <= VqtState::BadgeNumberFrame) {
        badge.lBadgeNo = badgeNumber;
        // Without this test a text that ends before byte 8 would yield 223 as a value.
        if (text.size() > 7) {
            badge.lValue1 = static_cast<std::int32_t>(DataAt(text, 7));
            badge.lValue2 = static_cast<std::int32_t>(DataAt(text, 8));
        }
        badge.dtTime2 = VqtLines::Now();
        m_control.WriteLog(m_control.BadgeLine());
        m_control.RaiseGetNextBadgeNo(badgeNumber);
        return;
    }
    if (unit == READUNIT)
        DecodeReadingUnit(text, badgeNumber);
    else if (unit == BKX)
        DecodeRecorderMessage(text, badgeNumber);
    else
        DecodeZnk2Record(text);
    Report(m_control.BadgeLine());
}

void VqtDecoder::DecodeReadingUnit(const std::string &text, std::int32_t badgeNumber)
{
    tBadge &badge = m_control.m_badge;
    for (std::size_t pair = 0; pair < tBadge::UsedPunches; ++pair) {
        // Each punch takes three bytes, the code and then the time with its low byte first: the
        // first punch is at 11 to 13, the second at 14 to 16.
        const std::size_t position = 11 + 3 * pair;
        badge.aPunch[pair].lCode = static_cast<std::int32_t>(DataAt(text, position));
        badge.aPunch[pair].lTime = static_cast<std::int32_t>(DataAt(text, position + 1) + DataAt(text, position + 2) * 256);
    }
    badge.lValue1 = static_cast<std::int32_t>(DataAt(text, 7));
    badge.lValue2 = static_cast<std::int32_t>(DataAt(text, 8));
    badge.lBadgeNo = badgeNumber;
    badge.dtTime2 = VqtLines::Now();
    badge.sKind = "X";
    badge.sField2 = "0";
    badge.sField3 = "0";
    badge.sCard = VqtLines::ZeroFilled(badgeNumber, 6);
}

void VqtDecoder::DecodeRecorderMessage(const std::string &text, std::int32_t badgeNumber)
{
    tBadge &badge = m_control.m_badge;
    badge.lValue1 = ByteAt(text, 24);
    badge.lValue2 = ByteAt(text, 25);
    // The recorder sends its own time, so the badge gets that instead of the moment of decoding
    // used for the reading unit.
    badge.dtTime2 = RecorderTime(text);
    badge.lBadgeNo = badgeNumber;
    badge.sKind = "M";
    badge.sField2 = "0";
    badge.sField3 = UnitNumberText(text);
    badge.sCard = VqtLines::ZeroFilled(badgeNumber, 6);
    badge.lMessageNo = RecorderCount(text, 17);
    for (std::size_t pair = 0; pair < tBadge::UsedPunches; ++pair) {
        // The same three-byte punches as the reading unit's, but starting at byte 27 and without
        // the line mask.
        const std::size_t position = 27 + 3 * pair;
        badge.aPunch[pair].lCode = ByteAt(text, position);
        badge.aPunch[pair].lTime = ByteAt(text, position + 1) + ByteAt(text, position + 2) * 256;
    }
}

// The first character selects the layout. The letter lists overlap on purpose of the format: K
// takes the card, both times, the badge number and the punches, while D takes only two numbers. A
// letter found in no list yields just the first three fields and the card "000000".
void VqtDecoder::DecodeZnk2Record(const std::string &text)
{
    tBadge &badge = m_control.m_badge;
    const char letter = text.empty() ? '\0' : text[0];
    badge.sKind = Characters(text, 1, 1);
    badge.sField2 = Characters(text, 2, 1);
    badge.sField3 = Characters(text, 3, 1);
    badge.sCard = "000000";
    if (LetterIn(letter, "ABIJKL"))
        badge.sCard = Characters(text, 4, 6);
    if (LetterIn(letter, "ACFGKL"))
        ReadZnk2Time(text, 10, badge.dtTime1, badge.iMs1);
    // This has to follow the time reading above, whose list includes G, because the clock is set
    // from the values just stored.
    if (letter == 'G')
        SetClockFromZnk2(badge.dtTime1, badge.iMs1);
    if (letter == 'D') {
        badge.lValue1 = DecimalAt(text, 5, 8);
        badge.lValue2 = DecimalAt(text, 10, 13);
    } else if (letter == 'I') {
        badge.lValue1 = DecimalAt(text, 15, 20);
    } else if (letter == 'J') {
        badge.lValue1 = DecimalAt(text, 14, 19);
        badge.lValue2 = DecimalAt(text, 22, 22);
    } else if (LetterIn(letter, "KL")) {
        ReadZnk2Time(text, 20, badge.dtTime2, badge.iMs2);
        badge.lBadgeNo = Znk2BadgeNumber(text);
        badge.lValue1 = NibblePair(text, 38);
        badge.lValue2 = NibblePair(text, 40);
        ReadZnk2Punches(text);
    }
}

// T(a): minutes at a..a+2, seconds at a+4..a+5, thousandths at a+7..a+9, counted from ZNK2Start.
void VqtDecoder::ReadZnk2Time(const std::string &text, std::size_t position, QDateTime &time,
                              std::int16_t &milliseconds) const
{
    const std::int64_t seconds = DecimalAt(text, position, position + 2) * 60LL + DecimalAt(text, position + 4, position + 5);
    const QDateTime start = m_control.m_properties.ZNK2Start;
    // The start's own milliseconds are dropped, so the time holds whole seconds and the record's
    // thousandths stay apart in milliseconds. "012:34.567" gives the start plus 12 * 60 + 34 = 754
    // s, and 567.
    time = start.addMSecs(-start.time().msec()).addSecs(seconds);
    milliseconds = static_cast<std::int16_t>(DecimalAt(text, position + 7, position + 9));
}

void VqtDecoder::ReadZnk2Punches(const std::string &text)
{
    tBadge &badge = m_control.m_badge;
    for (std::size_t pair = 0; pair < tBadge::UsedPunches; ++pair) {
        // Each punch takes six characters, a pair for the code and two for the time, low byte
        // first: 46 to 51, then 52 to 57.
        const std::size_t position = 46 + 6 * pair;
        badge.aPunch[pair].lCode = NibblePair(text, position);
        badge.aPunch[pair].lTime = NibblePair(text, position + 2) + NibblePair(text, position + 4) * 256;
    }
}

// The computer's time of day becomes the record's; its date stays.
void VqtDecoder::SetClockFromZnk2(const QDateTime &time, std::int16_t milliseconds) const
{
    // The time has no milliseconds of its own after ReadZnk2Time, so adding the thousandths does
    // not count any twice.
    SetComputerClock(QDateTime(LocalNow().date(), time.time().addMSecs(milliseconds)));
}

void VqtDecoder::Interpretbuff(const std::string &frame)
{
    m_control.ClearStatus();
    tStatus &status = m_control.m_status;
    // The unit number and the time stand at the same positions as in a recorder message, so both
    // kinds share these helpers.
    status.sUnit = UnitNumberText(frame);
    status.dtTime = RecorderTime(frame);
    const std::uint8_t last = ByteAt(frame, 17);
    status.iLast = static_cast<std::int16_t>(last >= '0' && last <= '9' ? last - '0' : 0);
    // Counters follow one another in four bytes each: the first at 18 to 21, the second at 22 to
    // 25.
    for (std::size_t counter = 0; counter < tStatus::Counters; ++counter)
        status.lCounter[counter] = RecorderCount(frame, 18 + 4 * counter);
    Report(m_control.StatusLine());
}

void VqtDecoder::Report(const std::string &line)
{
    // The log is written first, so the line is recorded before any handler of the host runs.
    m_control.WriteLog(line);
    m_control.RaiseGetNextBadge(line);
}
