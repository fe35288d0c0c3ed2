/*
 * Builds the complete result document in memory from the grid and the tree of pre-entered persons,
 * then hands it to the stream. Each course row becomes a class: its competitors come first, with
 * times computed from the start, the result text and the punches, and then the pre-entered persons
 * whose course name matches. Status texts are recognised by comparison with m_texts, so these must
 * be in the language in which the grid's results were written. The helpers at the top write the
 * small repeated elements and convert between texts and seconds.
 */
#include "reports/Export.h"

#include "texts/LanguageString.h"
#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "competition/BPreinputTree.h"
#include "competition/CalculationHandler.h"
#include "competition/Person.h"
#include "texts/TextFields.h"
#include "competition/TimeTexts.h"
#include "reports/ReportTextIds.h"
#include "reports/XmlByteWriter.h"

#include <algorithm>
#include <cstdio>

namespace {

const char *const DECLARATION = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
const char *const DOCUMENT_TYPE = "<!DOCTYPE ResultList SYSTEM \"iofData.dtd\">";
// Written as the start of a pre-entered person who has no start time.
const char *const NO_START = "99:99:99";

struct NameParts
{
    std::string family;
    std::string given;
};

// Family is the part before the first blank and Given the rest after it; a name without a blank is
// all family name, so that it reads back as it stands.
NameParts SplitName(const std::string &name)
{
    const std::size_t blank = name.find(' ');
    if (blank == std::string::npos)
        return {name, ""};
    // "A B C" gives the family name "A" and the given name "B C".
    return {name.substr(0, blank), name.substr(blank + 1)};
}

// Every "." becomes ":" and a clock of hours and minutes gets its seconds.
std::string ClockText(std::string start)
{
    std::replace(start.begin(), start.end(), '.', ':');
    // Fewer than two colons means that the seconds are absent: "10.15" becomes "10:15" and then
    // "10:15:00", while "10.15.30" only changes its dots. An empty text stays empty instead of
    // becoming ":00".
    if (!start.empty() && std::count(start.begin(), start.end(), ':') < 2)
        start += ":00";
    return start;
}

int Seconds(std::string timeText)
{
    return static_cast<int>(TimeTextToSeconds(timeText, 0));
}

// The running time of a result text: the part after its first "-", read as h.mm.ss; 0 for a status.
int RunningSeconds(const std::string &result)
{
    // Only the first dash separates: "3-1.02.03" leaves "1.02.03", which is 3723 seconds. A text
    // without a dash is read whole.
    const std::size_t dash = result.find('-');
    return Seconds(TrimText(dash == std::string::npos ? result : result.substr(dash + 1)));
}

std::string Clock(int seconds)
{
    return FormatSecondsAsClock(seconds, true, ":");
}

std::string CourseLengthInMetres(const std::string &kilometres)
{
    char metres[64];
    // Rounds to whole metres without a decimal point, so 4.85 kilometres give "4850".
    std::snprintf(metres, sizeof metres, "%.0lf", TextToDouble(kilometres) * 1000);
    return metres;
}

void WritePerson(CXmlByteWriter &document, const std::string &name)
{
    const NameParts parts = SplitName(name);
    document.Start("Person");
    document.Start("PersonName");
    document.TextElement("Family", parts.family);
    document.TextElement("Given", parts.given);
    document.End("PersonName");
    // The id element is written without content, as is the club's below; persons and clubs are
    // identified by name only.
    document.Start("PersonId");
    document.End("PersonId");
    document.Start("Nationality");
    document.Start("CountryId");
    document.Attribute("value", "other");
    document.End("CountryId");
    document.End("Nationality");
    document.End("Person");
}

void WriteClub(CXmlByteWriter &document, const std::string &club)
{
    document.Start("Club");
    document.Start("ClubId");
    document.End("ClubId");
    document.TextElement("ShortName", club);
    document.Start("CountryId");
    document.Attribute("value", "other");
    document.End("CountryId");
    document.End("Club");
}

void WriteClockElement(CXmlByteWriter &document, const char *name, const std::string &clock)
{
    document.Start(name);
    document.Start("Clock");
    document.Attribute("clockFormat", "HH:MM:SS");
    document.Text(clock);
    document.End("Clock");
    document.End(name);
}

void WriteTimeElement(CXmlByteWriter &document, const std::string &time)
{
    document.Start("Time");
    document.Attribute("timeFormat", "HH:MM:SS");
    document.Text(time);
    document.End("Time");
}

void WriteStatus(CXmlByteWriter &document, const char *value)
{
    document.Start("CompetitorStatus");
    document.Attribute("value", value);
    document.End("CompetitorStatus");
}

} // namespace

// A course row with its codes read once for all of its competitors.
struct CExport::CourseView
{
    // Refers to the grid's own row, so the view is valid only while that row exists.
    const CSuperGridCtrl::CTreeItem &row;
    std::string countedLegs;
    // Numbers in course order; WriteSplitTimes() puts out one split for each.
    std::vector<int> codes;
    std::string lengthInMetres;
};

CExport::Texts CExport::Texts::Current()
{
    return {LoadLanguageString(report_text_id::Disqualified),
            LoadLanguageString(report_text_id::DidNotFinish), LoadLanguageString(report_text_id::NoTime),
            LoadLanguageString(report_text_id::UnknownCourse)};
}

CExport::CExport(const CSuperGridCtrl *grid, PersonLookup findPerson, CBPreinputTree *preEntered, Texts texts)
    : m_grid(grid), m_findPerson(std::move(findPerson)), m_preEntered(preEntered), m_texts(std::move(texts))
{
}

CExport::~CExport() = default;

void CExport::WriteResultList(std::ostream &stream)
{
    // The document is finished before anything is written, so an exception while building it
    // leaves the stream untouched.
    const std::string document = ResultListDocument();
    if (stream.good())
        stream << document;
}

std::string CExport::ResultListDocument()
{
    CXmlByteWriter document;
    // The declaration and document type are not elements, so they go straight into the buffer
    // ahead of the root.
    document.Buffer() = std::string(DECLARATION) + DOCUMENT_TYPE;
    document.Start("ResultList");
    document.Start("IOFVersion");
    document.Attribute("version", "2.0.3");
    document.End("IOFVersion");
    WriteClassResults(document);
    document.End("ResultList");
    document.Buffer() += "\r\n";
    // Buffer() returns a reference, so without the move the whole document would be copied; the
    // writer is not used again.
    return std::move(document.Buffer());
}

void CExport::WriteClassResults(CXmlByteWriter &document)
{
    CBSolmu *preEnteredRoot = m_preEntered != nullptr ? m_preEntered->GetRoot() : nullptr;
    // Without a grid no class is written at all, not even the one for the undetermined course.
    if (m_grid == nullptr)
        return;
    for (int index = 0; index < m_grid->GetRootCount(); ++index) {
        const CSuperGridCtrl::CTreeItem &courseRow = *m_grid->GetRootItem(index);
        CourseView course{
            courseRow, courseRow.GetCountedLegs(), {}, CourseLengthInMetres(courseRow.GetCourseLength())};
        std::string codes = courseRow.GetCourseCodes();
        // Each code ends in a bar, so the bars give the number of codes: "31|32|" has two.
        const int codeCount = CountChars(codes, "|");
        for (int field = 1; field <= codeCount; ++field)
            course.codes.push_back(GetFieldInt(codes, field, true, '|'));

        const std::string courseName = courseRow.GetData()->GetItemText();
        document.Start("ClassResult");
        document.TextElement("ClassShortName", courseName);
        WritePersonResults(document, course);
        // Runs through the whole tree once for each course and keeps only the persons of this one.
        WritePreEntered(courseName, document, preEnteredRoot);
        document.End("ClassResult");
    }
    bool unknownCourseEntries = false;
    // The tree is searched first so that no empty class is written when nobody lacks a course.
    HasUnknownCourseEntries(preEnteredRoot, unknownCourseEntries);
    if (!unknownCourseEntries)
        return;
    document.Start("ClassResult");
    document.TextElement("ClassShortName", m_texts.unknownCourse);
    WritePreEntered(m_texts.unknownCourse, document, preEnteredRoot);
    document.End("ClassResult");
}

void CExport::WritePersonResults(CXmlByteWriter &document, const CourseView &course)
{
    for (int child = 0; child < course.row.GetChildCount(); ++child) {
        const CSuperGridCtrl::CTreeItem &row = *course.row.GetChild(child);
        const CItemInfo &data = *row.GetData();
        document.Start("PersonResult");
        WritePerson(document, data.GetSubItemText(0));
        WriteClub(document, data.GetSubItemText(1));
        WriteResult(document, course, row);
        document.End("PersonResult");
    }
}

void CExport::WriteResult(CXmlByteWriter &document, const CourseView &course,
                          const CSuperGridCtrl::CTreeItem &row)
{
    const std::string result = row.GetData()->GetResultText();
    // The start is brought to full clock form before it is read. A start of "10.15" is 36900
    // seconds; with a running time of 3723 the finish is 40623, written as 11:17:03.
    const int start = Seconds(ClockText(row.GetStartTime()));
    // A status text gives 0, so the finish equals the start and the status element tells the
    // difference.
    const int running = RunningSeconds(result);
    document.Start("Result");
    document.TextElement("CCardId", row.GetData()->GetItemText());
    WriteClockElement(document, "StartTime", Clock(start));
    WriteClockElement(document, "FinishTime", Clock(start + running));
    WriteTimeElement(document, Clock(running));
    WriteStatus(document, StatusValue(result).c_str());
    document.TextElement("CourseLength", course.lengthInMetres);
    WriteSplitTimes(document, course, row);
    document.End("Result");
}

void CExport::WriteSplitTimes(CXmlByteWriter &document, const CourseView &course,
                              const CSuperGridCtrl::CTreeItem &row)
{
    // The lookup may be an empty function, which calling would turn into an exception. Without a
    // person the punch list is empty, yet every control still gets its element.
    const CPerson *person = m_findPerson ? m_findPerson(row.GetKey()) : nullptr;
    const std::vector<CPunchInfo> punches =
        person != nullptr ? person->GetPunches() : std::vector<CPunchInfo>();
    // Both values live across the loop: each search is given the position and the cumulative time
    // left by the controls before it.
    int position = 0;
    int cumulative = 0;
    // The first leg has no control before it, so the code "0" stands in for its start.
    std::string previousCode = "0";
    for (std::size_t index = 0; index < course.codes.size(); ++index) {
        const std::string code = std::to_string(course.codes[index]);
        document.Start("SplitTime");
        document.Attribute("sequence", std::to_string(index + 1));
        document.TextElement("ControlCode", code);
        // Kept because the search may change the cumulative time even when the split is then left
        // blank.
        const int before = cumulative;
        const bool found = CCalculationHandler::FindNextControl(course.codes[index], course.countedLegs,
                                                                punches, position, cumulative);
        std::string time;
        // A time is written only for a control that was found, for a result that has a time, and
        // on a counted leg.
        if (found && !IsWithoutTime(row, cumulative) &&
            CCalculationHandler::IsLegCounted(course.countedLegs, previousCode, code))
            time = Clock(cumulative);
        else
            cumulative = before;
        WriteTimeElement(document, time);
        document.End("SplitTime");
        // Advances even after a blank split, because a leg is defined by neighbouring codes of the
        // course and not by the punches found.
        previousCode = code;
    }
}

void CExport::WritePreEntered(const std::string &courseName, CXmlByteWriter &document, CBSolmu *node)
{
    if (node == nullptr)
        return;
    // First subtree, node, second subtree: the persons come out in the tree's own order.
    WritePreEntered(courseName, document, node->m_first);
    WritePreEnteredPerson(courseName, document, node);
    WritePreEntered(courseName, document, node->m_second);
}

void CExport::WritePreEnteredPerson(const std::string &courseName, CXmlByteWriter &document, CBSolmu *node)
{
    // The tree is typed by its base node, so a node of another kind gives null here and is
    // skipped.
    const auto *person = dynamic_cast<const CBEnnakkoonSyotettyjenSolmu *>(node);
    if (person == nullptr || person->GetCourse() != courseName)
        return;
    const std::string start = person->GetStartTime();
    document.Start("PersonResult");
    WritePerson(document, person->GetName());
    WriteClub(document, person->GetClub());
    document.Start("Result");
    document.TextElement("CCardId", person->GetKey());
    // An existing start is only rewritten as a clock text, not converted to seconds. No finish,
    // time or splits follow, as the person has no result.
    WriteClockElement(document, "StartTime", start.empty() ? std::string(NO_START) : ClockText(start));
    WriteStatus(document, "Inactive");
    document.End("Result");
    document.End("PersonResult");
}

void CExport::HasUnknownCourseEntries(CBSolmu *node, bool &found) const
{
    // Must be entered with found false. Once it is true, the remaining calls return at once.
    if (node == nullptr || found)
        return;
    HasUnknownCourseEntries(node->m_first, found);
    const auto *person = dynamic_cast<const CBEnnakkoonSyotettyjenSolmu *>(node);
    if (person != nullptr && person->GetCourse() == m_texts.unknownCourse)
        found = true;
    HasUnknownCourseEntries(node->m_second, found);
}

bool CExport::IsWithoutTime(const CSuperGridCtrl::CTreeItem &row, int cumulativeSeconds) const
{
    const std::string result = row.GetData()->GetResultText();
    // A cumulative time of 0 also counts as no time, so such a split stays blank instead of
    // showing a zero clock.
    return result == m_texts.disqualified || result == m_texts.didNotFinish || result == m_texts.noTime ||
           cumulativeSeconds == 0;
}

std::string CExport::StatusValue(const std::string &result) const
{
    // The comparison is exact and covers the whole text, so a result with a rank and a time falls
    // through to "OK", as does an empty one.
    if (result == m_texts.disqualified)
        return "Disqualified";
    if (result == m_texts.didNotFinish)
        return "DidNotFinish";
    if (result == m_texts.noTime)
        return "NotCompeting";
    return "OK";
}
