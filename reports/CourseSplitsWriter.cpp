/*
 * Prints a course as fixed-width columns, with tags around them when the stream is HTML. Write()
 * puts out the heading, then two lines per competitor, building the cells of each line in a reused
 * string. The cell functions write into one shared buffer and return the end of the text, and
 * AppendCell() turns that range into an aligned or coloured column. Alignment rests on the column
 * widths below, which heading and rows share.
 */
#include "reports/CourseSplitsWriter.h"

#include "competition/TimeTexts.h"
#include "reports/CourseSplits.h"
#include "reports/ReportStream.h"

#include <array>

namespace {

constexpr std::size_t kCellWidth = 11;
// The cell functions are given no limit, so a cell's text must fit in this many characters.
constexpr std::size_t kLongestCell = 64;
constexpr std::size_t kResultWidth = 10;
constexpr std::size_t kRankWidth = 5;
constexpr std::size_t kNameWidth = 28;
// Rank, one blank and name take 34 characters; the heading and the leg lines indent by this much
// to meet the first cell.
constexpr std::size_t kNameColumnsWidth = kRankWidth + 1 + kNameWidth;

bool IsColouredRank(int rank)
{
    return rank >= 1 && rank <= 3;
}

const char *ShadeOf(std::size_t competitor)
{
    // The first competitor, index 0, gets the grey shade and the next one the yellow.
    return (competitor + 1) % 2 == 1 ? "<span style=\"background:#f4f4f4;\">"
                                     : "<span style=\"background:#ffffde;\">";
}

// The cell texts: a dash, or the rank, a dash and the time.
char *WriteCumulativeCell(char *cell, const CCourseSplits::Competitor &competitor, const CSplitEntry &entry)
{
    if (competitor.IsDash(entry.cumulativeTime)) {
        *cell++ = '-';
        return cell;
    }
    // Rank 2 gives "2-" followed by the elapsed time with dots.
    cell = WriteNumberText(cell, entry.cumulativeRank);
    *cell++ = '-';
    return WriteElapsedTime(cell, entry.cumulativeTime, '.');
}

char *WriteLegCell(char *cell, const CCourseSplits::Competitor &competitor, const CSplitEntry &entry)
{
    if (competitor.IsDash(entry.legTime)) {
        *cell++ = '-';
        return cell;
    }
    // Minutes are not folded into hours: 3725 seconds give 62 minutes and 5 seconds. Rounding down
    // keeps the seconds between 0 and 59 even for a negative time, as -30 gives -1 minute and 30
    // seconds.
    const long long minutes = FloorDivide(entry.legTime, 60);
    cell = WriteNumberText(cell, entry.legRank);
    *cell++ = '-';
    cell = WriteTwoDigitText(cell, minutes);
    *cell++ = '.';
    return WriteTwoDigitText(cell, entry.legTime - 60 * minutes);
}

} // namespace

void CCourseSplitsWriter::Write(CReportStream &out, const CCourseSplits &course)
{
    if (!course.HasCompetitors()) {
        return;
    }
    WriteHeading(out, course);
    const std::vector<CCourseSplits::Competitor> &competitors = course.GetCompetitors();
    const bool html = out.IsHtml();
    // Each cell's text is written after a column's width of blanks, so that the cell right-aligned
    // in its column is one piece of the buffer.
    std::array<char, kCellWidth + kLongestCell> buffer;
    buffer.fill(' ');
    // Texts start here, and nothing writes in front of this point, so the leading blanks last for
    // the whole loop.
    char *const cell = buffer.data() + kCellWidth;
    std::string cells;
    for (std::size_t row = 0; row < competitors.size(); ++row) {
        const CCourseSplits::Competitor &competitor = competitors[row];
        if (html) {
            // The span stays open over both lines of the competitor and is closed after the
            // second.
            out.Markup(ShadeOf(row));
        }
        out.Right(std::to_string(competitor.rank) + ".", kRankWidth)
            .Blanks(1)
            .Left(competitor.name, kNameWidth);
        cells.clear();
        for (const CSplitEntry *entry : competitor.countedLegs) {
            // The cell is written while the arguments are evaluated, so the buffer holds this
            // entry's text when AppendCell() copies it. A zero time is not coloured, whatever its
            // rank.
            AppendCell(cells, cell, WriteCumulativeCell(cell, competitor, *entry), entry->cumulativeRank,
                       html && entry->cumulativeTime != 0);
        }
        out.Markup(cells).Right(competitor.result, kResultWidth).EndLine();
        cells.clear();
        for (const CSplitEntry *entry : competitor.countedLegs) {
            AppendCell(cells, cell, WriteLegCell(cell, competitor, *entry), entry->legRank,
                       html && entry->legTime != 0);
        }
        // The leg line has no result; blanks of the same width fill that column.
        out.Blanks(kNameColumnsWidth).Markup(cells).Blanks(kResultWidth).EndLine(2);
        if (html) {
            out.Markup("</span>");
        }
    }
    if (html) {
        // Closes the element that WriteHeading() opened.
        out.Markup("</PRE>").EndLine();
    }
}

void CCourseSplitsWriter::ColourRankCell(int rank, std::string &cell)
{
    static constexpr std::array<const char *, 3> kOpenings = {"<span style=\"color:#ef0000\">",
                                                              "<span style=\"color:#0b00ef;\">",
                                                              "<span style=\"color:#5149f1;\">"};
    // This also keeps the index below within the three openings.
    if (!IsColouredRank(rank)) {
        return;
    }
    // The padding is measured on the bare text, before the tags lengthen it, and stays outside the
    // span. A cell of 7 characters gets 4 blanks.
    std::string blanks(cell.size() < kCellWidth ? kCellWidth - cell.size() : 0, ' ');
    cell = blanks + kOpenings.at(rank - 1) + cell + "</span>";
}

void CCourseSplitsWriter::WriteHeading(CReportStream &out, const CCourseSplits &course)
{
    const CResultsInput::ListTexts &texts = course.GetTexts();
    out.EndLine();
    if (out.IsHtml()) {
        out.Markup("<H3>");
    }
    out.Markup(" ").Text(course.GetCourseName() + ", " + texts.atControls + ", " + texts.legTimes);
    if (out.IsHtml()) {
        out.Markup("</H3>");
    }
    out.EndLine(2);
    if (out.IsHtml()) {
        // The columns are made of blanks, which HTML would collapse outside this element.
        out.Markup("<PRE>").EndLine();
    }
    out.Blanks(kNameColumnsWidth);
    const std::vector<std::string> &items = course.GetLegendItems();
    for (std::size_t item = 0; item < items.size(); ++item) {
        out.Right(std::to_string(item + 1) + ". [" + items[item] + "]", kCellWidth);
    }
    out.Right(texts.result, kResultWidth).EndLine(2);
}

void CCourseSplitsWriter::AppendCell(std::string &cells, const char *cell, const char *end, int rank,
                                     bool colour)
{
    const auto length = static_cast<std::size_t>(end - cell);
    if (colour && IsColouredRank(rank)) {
        std::string coloured(cell, end);
        ColourRankCell(rank, coloured);
        cells += coloured;
    } else {
        // For "3-12.34", 7 characters long, the copy starts 4 characters before the cell and takes
        // in 4 blanks. A text of 11 characters or more is copied as it is and widens its column.
        cells.append(length < kCellWidth ? end - kCellWidth : cell, end);
    }
}
