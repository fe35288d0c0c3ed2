/*
 * Rebuilds the main grid from the SAX events of a result list. The counting pass only counts
 * competitors, to set the progress range. In the loading pass, the end of an element stores its
 * text in the values of the current result, and the end of Result turns those values into a grid
 * row or a pre-entered person. A class name waits until its first result ends, because that
 * result's splits and length describe the course. The order of elements in the input therefore
 * matters: class before results, card before start clock, control code before split time.
 */
#include "competition/HandlerLoadGrid.h"

#include "competition/BPreinputTree.h"
#include "competition/CardParser.h"
#include "competition/IntakeTextIds.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "competition/TimeTexts.h"
#include "competition/WorkspaceHost.h"
#include "competition/WorkspaceTextIds.h"
#include "platform/Progress.h"
#include "platform/Uuid.h"
#include "resources/FrameTextIds.h"
#include "texts/LanguageString.h"
#include "texts/TextEncodings.h"
#include "texts/TextFields.h"

#include <algorithm>
#include <cstdio>

namespace {

// Empty header fields for ParsePunches, which skips eleven fields before the first pair.
const char *const CARD_LINE_HEADER = ",,,,,,,,,,,";
const char *const NO_START = "99:99:99";
const char *const INACTIVE = "Inactive";
const size_t CLOCK_LENGTH = 8; // "00:00:00"

std::string Latin1(std::string utf8)
{
    Utf8ToLatin1(utf8);
    return utf8;
}

std::string Replaced(std::string text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// Metres as kilometres with one decimal, a ".0" dropped: 5200 gives 5.2 and 10000 gives 10.
std::string Kilometres(const std::string &metres)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02.1f", TextToDouble(metres) / 1000);
    std::string length = text;
    for (size_t found = length.find(".0"); found != std::string::npos; found = length.find(".0"))
        length.erase(found, 2);
    return length;
}

// Returns 0 for a status without a text of its own.
int StatusTextId(const std::string &status)
{
    if (status == "Disqualified")
        return MainGridText::Disqualified;
    if (status == "DidNotFinish")
        return MainGridText::DidNotFinish;
    if (status == "NotCompeting")
        return MainGridText::NoTime;
    return 0;
}

} // namespace

CHandlerLoadGrid::CHandlerLoadGrid(CWorkspaceHost &host, CBPersonTree &registerPersons, bool *success)
    : m_host(host), m_registerPersons(registerPersons), m_success(success),
      m_progress(CProgress::Open(text_id::WaitCaption, false))
{
    // The progress window may be missing; loading then goes on without it, so later uses check the
    // pointer too.
    if (!m_progress)
        return;
    m_progress->SetStatus(LoadLanguageString(WorkspaceText::LoadingWorkspace));
    m_progress->SetRange(0, 100);
    m_progress->SetPos(0);
}

CHandlerLoadGrid::~CHandlerLoadGrid() = default;

void CHandlerLoadGrid::SetCountPass(int countPass)
{
    m_countPass = countPass != 0;
}

void CHandlerLoadGrid::startElement(const std::string &localName, const CSaxAttributes &attributes)
{
    // Clearing at each start tag leaves a leaf element with just its own text when it ends.
    m_elementText.clear();
    if (localName == "CompetitorStatus") {
        // Both passes react to the same element, so the steps of the loading pass add up to the
        // counted range.
        if (m_countPass)
            ++m_resultCount;
        else
            m_host.StepProgress();
        if (attributes.getLength() > 0)
            m_result.status = Latin1(attributes.getValue(0));
    }
    if (m_countPass)
        return;
    if (localName == "StartTime")
        m_inStartTime = true;
    else if (localName == "SplitTime")
        m_inSplitTime = true;
}

void CHandlerLoadGrid::characters(const std::string &text)
{
    // A SAX parser may deliver one text in several pieces, so they are joined until the element
    // ends.
    m_elementText += text;
}

void CHandlerLoadGrid::endElement(const std::string &localName)
{
    if (m_countPass) {
        if (localName == "ResultList")
            m_host.SetProgressRange(m_resultCount);
        return;
    }
    EndLoadElement(localName, Latin1(m_elementText));
}

void CHandlerLoadGrid::EndLoadElement(const std::string &localName, const std::string &text)
{
    if (localName == "ClassShortName") {
        // The name stays set until the first result of the class ends; while it is set, control
        // codes are gathered for the course.
        m_className = text;
        m_courseCodes.clear();
    } else if (localName == "StartTime") {
        m_inStartTime = false;
    } else if (localName == "SplitTime") {
        m_inSplitTime = false;
    } else if (localName == "ControlCode") {
        if (!m_className.empty()) {
            char code[16];
            // Code 31 is stored as "031,".
            std::snprintf(code, sizeof code, "%03d,", TextToInt(TrimText(text)));
            m_courseCodes += code;
        }
        // Remembered for the Time element of the same split, which needs the code to form its
        // punch.
        m_controlCode = TrimText(text);
    } else if (localName == "Clock" && m_inStartTime) {
        EndStartClock(text);
    } else if (localName == "Time" && m_inSplitTime) {
        // Tested before the plain Time below, which would otherwise take split times for the
        // running time.
        EndSplitTime(text);
    } else if (localName == "Time") {
        m_result.runningTime = text;
    } else if (localName == "Family") {
        // A family name begins a new person, so punches gathered before it are dropped.
        m_result.punchList.clear();
        m_result.name = text;
    } else if (localName == "Given") {
        if (!text.empty())
            m_result.name = m_result.name.empty() ? text : m_result.name + " " + text;
    } else if (localName == "ShortName") {
        m_result.club = text;
    } else if (localName == "CCardId") {
        m_result.card = text;
        m_host.MarkCardInUse(text);
    } else if (localName == "CourseLength") {
        m_result.courseLength = Kilometres(text);
    } else if (localName == "Result") {
        EndResult();
    }
}

void CHandlerLoadGrid::EndStartClock(const std::string &text)
{
    // The clock 99:99:99 means that there is no start time.
    m_result.startClock = text == NO_START ? std::string() : text;
    if (m_result.card.empty() || m_result.startClock.empty())
        return;
    // The card must have been read by now, since the start time is filed under its number, where
    // AddCompetitorRow looks it up.
    m_result.startClock = Replaced(m_result.startClock, ':', '.');
    m_host.CardStartTimes()[TextToInt(m_result.card)] = m_result.startClock;
}

void CHandlerLoadGrid::EndSplitTime(const std::string &text)
{
    if (text.size() != CLOCK_LENGTH)
        return;
    const double seconds = ClockTextSeconds(Replaced(text, ':', '.')).value_or(0);
    char punch[48];
    // Code 31 at 00:10:05 adds "031,00605,", the pair layout that ParsePunches reads. A clock that
    // cannot be read counts as 0 seconds.
    std::snprintf(punch, sizeof punch, "%.03d,%.05d,", TextToInt(m_controlCode), static_cast<int>(seconds));
    m_result.punchList += punch;
}

// The result's own running time in whole seconds; 0 without one or beyond a day.
int CHandlerLoadGrid::RunningSeconds() const
{
    return static_cast<int>(ClockTextSeconds(Replaced(m_result.runningTime, ':', '.')).value_or(0));
}

std::string CHandlerLoadGrid::LastSplitSeconds() const
{
    const std::string &punchList = m_result.punchList;
    if (punchList.empty())
        return "";
    // The list ends with a comma, so the search starts one character before it. In "031,00605," it
    // finds the comma at 3, and the five characters from 4 are "00605".
    const std::size_t lastComma = punchList.rfind(',', punchList.size() - 2);
    return punchList.substr(lastComma + 1, punchList.size() - lastComma - 2);
}

void CHandlerLoadGrid::EndResult()
{
    // The course must exist before the row is added to it. Only the first result of a class gets
    // here with a name, as CreateClassCourse clears it.
    if (!m_className.empty())
        CreateClassCourse();
    if (m_result.status != INACTIVE)
        AddCompetitorRow();
    else
        AddInactivePerson();
    // Inactive persons are left out because they have no row; m_competitor may still point to the
    // row of an earlier result.
    if (!m_result.status.empty() && m_result.status != "OK" && m_result.status != INACTIVE)
        MarkStatus();
    if (m_progress)
        m_progress->StepIt();
    // Without this reset, an element absent from the next result would keep this competitor's
    // value.
    m_result = ResultValues();
}

void CHandlerLoadGrid::CreateClassCourse()
{
    m_courseName = m_className;
    // The class of the persons without a course makes no course row: they stay pre-entered.
    if (m_className == LoadLanguageString(IntakeText::UnknownCourse)) {
        m_course = nullptr;
    } else {
        m_course = m_host.Grid().AddCourse(m_className, m_courseCodes, "");
        m_course->SetCourseLength(m_result.courseLength);
    }
    m_courseCodes.clear();
    m_className.clear();
}

void CHandlerLoadGrid::AddCompetitorRow()
{
    std::string cardLine = CARD_LINE_HEADER;
    const int running = RunningSeconds();
    // The result's own running time comes first, and the last split is the substitute.
    const std::string finishSeconds = running > 0 ? std::to_string(running) : LastSplitSeconds();
    // The closing 250 pair makes ParsePunches set the finish time. Splits "031,00300,100,00605,"
    // give 605, the time before that pair. With no splits and a running time of 1800, no earlier
    // time exists, so the pair's own 1800 becomes the finish time.
    if (!finishSeconds.empty())
        cardLine += m_result.punchList + "250," + finishSeconds;
    std::vector<CPunchInfo> punches;
    std::string lowBatteryCodes;
    std::string courseKey;
    int readingTime = 0;
    int finishTime = 0;
    CCardParser::ParsePunches(cardLine, punches, lowBatteryCodes, courseKey, readingTime, finishTime);

    const std::string key = NewUuidText();
    CPerson person;
    std::vector<CPerson> persons;
    m_host.ResolveCompetitor(m_result.name, m_result.club, m_result.card, false, punches, person, persons,
                             &m_registerPersons);
    m_host.CompetitorPersons()[key] = person;
    const std::string timeText =
        FormatElapsedTime(LoadLanguageString(MainGridText::TimePrefix), finishTime, '.');
    CMainGrid &grid = m_host.Grid();
    m_competitor = grid.AddCompetitor(m_course, m_result.card, courseKey, key, persons, timeText, "");
    // The null stays in m_competitor, which makes MarkStatus skip this result.
    if (m_competitor == nullptr)
        return;
    const auto start = m_host.CardStartTimes().find(TextToInt(m_result.card));
    if (start != m_host.CardStartTimes().end())
        m_competitor->SetStartTime(start->second);
    // A card number of 0 shows "00.00" even when there is a running time. Otherwise the running
    // time from the input replaces the row's result text, so it wins over the last split.
    if (TextToInt(m_result.card) == 0)
        grid.SetResultText("00.00", m_competitor);
    else if (running > 0)
        grid.SetResultText(FormatElapsedTime("", running, '.'), m_competitor);
}

void CHandlerLoadGrid::AddInactivePerson()
{
    // Uses m_courseName, which lasts for the whole class, since m_className is already empty here.
    m_host.PreEnteredPersons().Insert(new CBEnnakkoonSyotettyjenSolmu(
        m_result.card, m_result.name, m_result.club, m_courseName, m_result.startClock, 0, 1, 0, ""));
}

void CHandlerLoadGrid::MarkStatus()
{
    if (m_competitor == nullptr)
        return;
    const int textId = StatusTextId(m_result.status);
    CMainGrid &grid = m_host.Grid();
    // Runs after AddCompetitorRow, so the status replaces the time shown there; a status without a
    // text empties the result.
    grid.SetResultText(textId != 0 ? LoadLanguageString(textId) : std::string(), m_competitor);
    if (m_course != nullptr) {
        grid.SelectNode(m_course);
        grid.EnsureVisible(m_course);
    }
}

// Errors only ever set the flag to false and nothing here sets it to true, so the caller must
// start it as true and keep it alive as long as the handler.
void CHandlerLoadGrid::error(const std::string &)
{
    *m_success = false;
}

void CHandlerLoadGrid::fatalError(const std::string &)
{
    *m_success = false;
}
