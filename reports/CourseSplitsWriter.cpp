#include "reports/CourseSplitsWriter.h"

#include "competition/TimeTexts.h"
#include "reports/CourseSplits.h"
#include "reports/ReportStream.h"

#include <array>

namespace {

constexpr std::size_t kCellWidth = 11;
constexpr std::size_t kResultWidth = 10;
constexpr std::size_t kRankWidth = 5;
constexpr std::size_t kNameWidth = 28;
constexpr std::size_t kNameColumnsWidth = kRankWidth + 1 + kNameWidth;

bool IsColouredRank(int rank)
{
    return rank >= 1 && rank <= 3;
}

const char *ShadeOf(std::size_t competitor)
{
    return (competitor + 1) % 2 == 1 ? "<span style=\"background:#f4f4f4;\">"
                                     : "<span style=\"background:#ffffde;\">";
}

void MakeCumulativeCell(std::string &cell, const CCourseSplits::Competitor &competitor,
                        const CSplitEntry &entry)
{
    cell.clear();
    if (competitor.IsDash(entry.cumulativeTime)) {
        cell += '-';
        return;
    }
    AppendNumberText(cell, entry.cumulativeRank);
    cell += '-';
    AppendElapsedTime(cell, entry.cumulativeTime, ".");
}

void MakeLegCell(std::string &cell, const CCourseSplits::Competitor &competitor, const CSplitEntry &entry)
{
    cell.clear();
    if (competitor.IsDash(entry.legTime)) {
        cell += '-';
        return;
    }
    const long long minutes = FloorDivide(entry.legTime, 60);
    AppendNumberText(cell, entry.legRank);
    cell += '-';
    AppendTwoDigitText(cell, minutes);
    cell += '.';
    AppendTwoDigitText(cell, entry.legTime - 60 * minutes);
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
    std::string cell;
    std::string cells;
    for (std::size_t row = 0; row < competitors.size(); ++row) {
        const CCourseSplits::Competitor &competitor = competitors[row];
        if (out.IsHtml()) {
            out.Markup(ShadeOf(row));
        }
        out.Right(std::to_string(competitor.rank) + ".", kRankWidth)
            .Blanks(1)
            .Left(competitor.name, kNameWidth);
        cells.clear();
        for (const CSplitEntry *entry : competitor.countedLegs) {
            MakeCumulativeCell(cell, competitor, *entry);
            AppendCell(cells, cell, entry->cumulativeRank, html && entry->cumulativeTime != 0);
        }
        out.Markup(cells).Right(competitor.result, kResultWidth).EndLine();
        cells.clear();
        for (const CSplitEntry *entry : competitor.countedLegs) {
            MakeLegCell(cell, competitor, *entry);
            AppendCell(cells, cell, entry->legRank, html && entry->legTime != 0);
        }
        out.Blanks(kNameColumnsWidth).Markup(cells).Blanks(kResultWidth).EndLine(2);
        if (out.IsHtml()) {
            out.Markup("</span>");
        }
    }
    if (out.IsHtml()) {
        out.Markup("</PRE>").EndLine();
    }
}

void CCourseSplitsWriter::ColourRankCell(int rank, std::string &cell)
{
    static constexpr std::array<const char *, 3> kOpenings = {"<span style=\"color:#ef0000\">",
                                                              "<span style=\"color:#0b00ef;\">",
                                                              "<span style=\"color:#5149f1;\">"};
    if (!IsColouredRank(rank)) {
        return;
    }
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
        out.Markup("<PRE>").EndLine();
    }
    out.Blanks(kNameColumnsWidth);
    const std::vector<std::string> &items = course.GetLegendItems();
    for (std::size_t item = 0; item < items.size(); ++item) {
        out.Right(std::to_string(item + 1) + ". [" + items[item] + "]", kCellWidth);
    }
    out.Right(texts.result, kResultWidth).EndLine(2);
}

void CCourseSplitsWriter::AppendCell(std::string &cells, std::string &cell, int rank, bool colour)
{
    if (colour && IsColouredRank(rank)) {
        ColourRankCell(rank, cell);
    } else if (cell.size() < kCellWidth) {
        cells.append(kCellWidth - cell.size(), ' ');
    }
    cells += cell;
}
