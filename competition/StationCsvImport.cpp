/*
 * Converts a punch station's ";"-separated export into "M" card lines, the kind CReadingLogReplay
 * accepts. ReadBatchLines skips the heading line, then passes each filled line through
 * ParseReadout and FormatBatchLine. ParseReadout picks the columns and corrects the times of
 * 12-hour cards; FormatBatchLine settles the finish code and lets ReadoutRecord write the line.
 * The course codes are taken from the grid once, before the loop, and serve the whole file.
 */
#include "competition/StationCsvImport.h"

#include "competition/CardParser.h"
#include "competition/KordaneHandler.h"
#include "competition/MainGrid.h"
#include "competition/WorkspaceFields.h"
#include "competition/WorkspaceHost.h"
#include "texts/TextFields.h"

#include <algorithm>
#include <climits>

namespace {

constexpr char SEPARATOR = ';';
const char *const TWELVE_HOUR_CARD = "B1";

namespace Column {
constexpr int ReadingTime = 2;
constexpr int Card = 3;
constexpr int FirstName = 6;
constexpr int Surname = 7;
constexpr int Club = 8;
constexpr int Start = 25;
constexpr int FinishCode = 26;
constexpr int Finish = 28;
constexpr int PunchCount = 29;
constexpr int FirstPunchCode = 30;
constexpr int FirstPunchTime = 32;
// Each punch takes three fields: the first has its code in 30 and time in 32, the second in 33 and
// 35.
constexpr int PerPunch = 3;
} // namespace Column

std::string Field(std::string line, int number)
{
    return GetField(line, number, true, SEPARATOR);
}

// Every piece between separators, trimmed; piece n of the fields is pieces[n - 1].
std::vector<std::string> Pieces(const std::string &line)
{
    std::vector<std::string> pieces;
    size_t begin = 0;
    for (size_t end = line.find(SEPARATOR); end != std::string::npos; end = line.find(SEPARATOR, begin)) {
        pieces.push_back(TrimText(line.substr(begin, end - begin)));
        begin = end + 1;
    }
    // The text after the last separator is a piece too, so even an empty line gives one piece.
    pieces.push_back(TrimText(line.substr(begin)));
    return pieces;
}

// A number outside the line gives empty text, which ParseReadout treats as a missing value.
std::string Piece(const std::vector<std::string> &pieces, int number)
{
    return number >= 1 && static_cast<size_t>(number) <= pieces.size()
               ? pieces[static_cast<size_t>(number) - 1]
               : std::string();
}

// The punches whose code and time fields the line holds, whatever count it claims.
int PunchesHeld(const std::vector<std::string> &pieces)
{
    const int count = static_cast<int>(std::min<size_t>(pieces.size(), INT_MAX));
    // A punch counts once its time field exists: 34 pieces hold (34 - 32) / 3 + 1 = 1 punch and 35
    // hold 2. Below 32 the result is 0.
    return count < Column::FirstPunchTime ? 0 : (count - Column::FirstPunchTime) / Column::PerPunch + 1;
}

// The card goes unquoted and quoted into a ","-separated line.
std::string CardField(std::string card)
{
    // A comma or quote inside the card would shift the fields after it, so both become blanks.
    std::replace_if(
        card.begin(), card.end(), [](char character) { return character == ',' || character == '"'; }, ' ');
    return card;
}

} // namespace

CStationCsvImport::CStationCsvImport(CWorkspaceHost &host) : m_host(host) {}

ReadoutRecord CStationCsvImport::ParseReadout(const std::string &line)
{
    ReadoutRecord readout;
    readout.card = CardField(Field(line, Column::Card));
    readout.firstName = Field(line, Column::FirstName);
    readout.surname = Field(line, Column::Surname);
    readout.club = Field(line, Column::Club);
    readout.finishCode = Field(line, Column::FinishCode);
    const int punchCount = TextToInt(Field(line, Column::PunchCount));
    const std::string start = Field(line, Column::Start);
    const std::string finish = Field(line, Column::Finish);
    std::string readingTime = Field(line, Column::ReadingTime);
    const size_t blank = readingTime.find(' ');
    // Only the clock after the blank is kept, because FormatLine takes the date from its own
    // argument. Without a blank the reading time is empty.
    readingTime = blank == std::string::npos ? std::string() : readingTime.substr(blank + 1);

    // An empty finish code marks the card as a 12-hour one. Each correction gets the start and
    // finish as read from the line, so these two locals must stay uncorrected.
    const bool twelveHourCard = readout.finishCode.empty();
    const auto corrected = [&](const std::string &value) {
        return twelveHourCard ? CKordaneHandler::FixTime(TWELVE_HOUR_CARD, start, finish, value) : value;
    };
    readout.start = corrected(start);
    readout.finish = corrected(finish);
    readout.readTime = corrected(readingTime);

    const std::vector<std::string> pieces = Pieces(line);
    // The loop stops at the smaller of the claimed count and the punches the line holds, so a huge
    // claim costs nothing and a negative one gives no punches.
    for (int punch = 0; punch < std::min(punchCount, PunchesHeld(pieces)); ++punch) {
        const std::string code = Piece(pieces, Column::FirstPunchCode + Column::PerPunch * punch);
        const std::string time = Piece(pieces, Column::FirstPunchTime + Column::PerPunch * punch);
        // A punch lacking its code or time is dropped whole; adding one half would pair the later
        // codes with the wrong times.
        if (code.empty() || time.empty())
            continue;
        readout.punchCodes.push_back(code);
        readout.punchTimes.push_back(corrected(time));
    }
    // The count is taken from what was kept, not from the line's own count field.
    readout.punchCount = static_cast<int>(readout.punchCodes.size());
    return readout;
}

std::string CStationCsvImport::FormatBatchLine(ReadoutRecord readout,
                                               const std::vector<std::string> &courseCodes,
                                               const QDateTime &now)
{
    // The courses are consulted only when there is a finish time but no finish code. The readout
    // was passed by value, so the caller's record keeps its empty code.
    if (readout.finishCode.empty() && !readout.finish.empty())
        readout.finishCode = CCardParser::FindFinishCode(readout, courseCodes);
    std::string line = readout.FormatLine(now);
    // Index 1 is the letter after the opening quote, so "X" becomes "M" and the rest of the line
    // is unchanged.
    line[1] = 'M';
    return line;
}

std::vector<std::string> CStationCsvImport::ReadBatchLines(std::istream &stream, const QDateTime &now)
{
    std::vector<std::string> batchLines;
    std::string line;
    // The first line is read and dropped as the heading; a stream without any line returns before
    // the grid is touched.
    if (!ReadWorkspaceLine(stream, line))
        return batchLines;
    m_host.StepProgress();
    const std::vector<std::string> courseCodes = CourseCodes();
    while (ReadWorkspaceLine(stream, line)) {
        m_host.StepProgress();
        // A blank line still moves the progress but gives no card line, so the result may be
        // shorter than the file.
        if (TrimText(line).empty())
            continue;
        const ReadoutRecord readout = ParseReadout(line);
        m_host.MarkCardInUse(readout.card);
        batchLines.push_back(FormatBatchLine(readout, courseCodes, now));
    }
    return batchLines;
}

std::vector<std::string> CStationCsvImport::CourseCodes() const
{
    std::vector<std::string> codes;
    const CMainGrid &grid = m_host.Grid();
    // One entry per root row, in grid order, even when its code text is empty.
    for (int index = 0; index < grid.GetRootCount(); ++index)
        codes.push_back(grid.GetRootItem(index)->GetCourseCodes());
    return codes;
}
