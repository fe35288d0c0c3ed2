/*
 * Turns each course that has rows into one text paragraph. CourseParagraph goes through the rows
 * once in their given order, puts numbered entries straight into the paragraph and gathers status
 * rows in three strings that are joined on at the end. CTieRank carries the places from row to
 * row, so its calls have to follow the row order. The results are held by reference and must
 * outlive the writer.
 */
#include "reports/MagazineResultsWriter.h"

#include "reports/ReportStream.h"
#include "reports/ResultsListWriter.h"
#include "reports/TieRank.h"
#include "texts/TextFields.h"

#include <fstream>

namespace {

// The search goes on behind the inserted text, so the loop ends even when to contains from. from
// must not be empty, as an empty string is found at every position.
std::string ReplaceAll(std::string text, const std::string &from, const std::string &to)
{
    std::size_t position = 0;
    while ((position = text.find(from, position)) != std::string::npos) {
        text.replace(position, from.size(), to);
        position += to.size();
    }
    return text;
}

} // namespace

CMagazineResultsWriter::CMagazineResultsWriter(const CResultsInput &input, bool firstNameFirst,
                                               bool includeStatusRows, int rowLimit)
    : m_input(input), m_firstNameFirst(firstNameFirst), m_includeStatusRows(includeStatusRows), m_rowLimit(rowLimit)
{
}

void CMagazineResultsWriter::Write(const std::string &path, const std::string &caption) const
{
    std::ofstream file;
    if (OpenReportFile(file, path)) {
        Write(file, caption);
    }
}

void CMagazineResultsWriter::Write(std::ostream &out, const std::string &caption) const
{
    CReportStream stream(out, ReportFormat::Text);
    stream.Text(caption).EndLine(2);
    for (const CResultsInput::Course &course : m_input.courses) {
        if (course.rows.empty()) {
            continue;
        }
        stream.Text(course.name + "  ");
        if (m_includeStatusRows) {
            stream.Text(CountsText(course));
        }
        stream.Text(CourseParagraph(course)).Markup(".").EndLine(2);
    }
}

std::string CMagazineResultsWriter::CourseParagraph(const CResultsInput::Course &course) const
{
    std::string paragraph;
    StatusLists lists;
    CTieRank rank;
    for (std::size_t row = 0; row < course.rows.size(); ++row) {
        const std::string &result = course.rows[row].result;
        // Without status rows such a row is passed over before any text is added, but the tie rank
        // is still told of it.
        if (!m_includeStatusRows && m_input.IsStatus(result)) {
            rank.Skip();
            continue;
        }
        int place = rank.Rank(result);
        std::string name = TrimText(m_input.NameOf(course.rows[row], m_firstNameFirst));
        std::string club = m_input.ClubOf(course.rows[row]);
        // Only an exact match with one of the three status texts goes into a list; any other
        // result becomes a numbered entry.
        if (std::string *list = StatusListFor(lists, result)) {
            *list += (list->empty() ? "" : ", ") + ListEntry(name, club);
        } else {
            // Place 3, "Ann Lee", "OK X" and "41:07" give "3) Ann Lee OK X, 41:07"; without the
            // club it is "3) Ann Lee 41:07".
            paragraph += std::to_string(place) + ") ";
            paragraph += name.empty() ? "" : name + " ";
            paragraph += club.empty() ? "" : club + ", ";
            paragraph += result;
        }
        // The separator is added after a listed status row too, although that row put nothing
        // here, so several can meet; CollapseSeparators reduces them afterwards.
        if (row + 1 < course.rows.size()) {
            paragraph += ", ";
        }
        rank.Next(result);
        if (rank.GetPosition() == m_rowLimit) {
            break;
        }
    }
    return CollapseSeparators(paragraph + JoinStatusLists(m_input.texts, lists));
}

// The text ends in a blank because the paragraph follows it directly on the same line.
std::string CMagazineResultsWriter::CountsText(const CResultsInput::Course &course) const
{
    const CResultsInput::ListTexts &texts = m_input.texts;
    CResultsListWriter::StatusCounts counts = CResultsListWriter::CountCourseStatuses(course, texts);
    return "(" + texts.startedShort + ". " + std::to_string(CResultsListWriter::CountStarted(course)) + ", " +
           texts.didNotFinishRank + ". " + std::to_string(counts.didNotFinish) + ", " + texts.disqualifiedRank + ". " +
           std::to_string(counts.disqualified) + ") ";
}

std::string CMagazineResultsWriter::ListEntry(const std::string &name, const std::string &club) const
{
    return name + (club.empty() ? "" : " " + club);
}

std::string *CMagazineResultsWriter::StatusListFor(StatusLists &lists, const std::string &result) const
{
    const CResultsInput::ListTexts &texts = m_input.texts;
    if (result == texts.noTime) {
        return &lists.noTime;
    }
    if (result == texts.disqualified) {
        return &lists.disqualified;
    }
    return result == texts.didNotFinish ? &lists.didNotFinish : nullptr;
}

// A list is followed by a comma only when a later one is not empty, so the last list gets none.
std::string CMagazineResultsWriter::JoinStatusLists(const CResultsInput::ListTexts &texts, const StatusLists &lists)
{
    std::string joined;
    if (!lists.noTime.empty()) {
        joined += texts.noTime + ": " + lists.noTime;
        joined += lists.disqualified.empty() && lists.didNotFinish.empty() ? "" : ", ";
    }
    if (!lists.disqualified.empty()) {
        joined += texts.disqualified + ": " + lists.disqualified;
        joined += lists.didNotFinish.empty() ? "" : ", ";
    }
    if (!lists.didNotFinish.empty()) {
        joined += texts.didNotFinish + ": " + lists.didNotFinish;
    }
    return joined;
}

std::string CMagazineResultsWriter::CollapseSeparators(const std::string &paragraph)
{
    // The inner pass takes the wider gap first and turns ", , , " into ", "; a pair such as ", , "
    // is left to the outer one.
    return ReplaceAll(ReplaceAll(paragraph, ", , ,", ","), ", ,", ",");
}
