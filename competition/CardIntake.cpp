#include "competition/CardIntake.h"

#include "app/LanguageString.h"
#include "app/MainFrame.h"
#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "competition/BPreinputTree.h"
#include "competition/CalculationHandler.h"
#include "competition/CardParser.h"
#include "competition/CompetitorRecord.h"
#include "competition/CompetitorResolver.h"
#include "competition/IntakeTextIds.h"
#include "competition/MainGridIds.h"
#include "competition/ReadoutRecord.h"
#include "competition/TextFields.h"
#include "competition/TimeTexts.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Prompts.h"
#include "platform/Sleep.h"
#include "platform/Uuid.h"
#include "platform/WaitCursor.h"
#include "platform/WindowMessage.h"
#include "reports/SplitReportJob.h"
#include "ui/KilpailijatiedotDlg.h"
#include "ui/ProgressDlg.h"
#include "ui/PunchesDlg.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned kBeepFrequency = 2200;
constexpr unsigned kBeepMilliseconds = 150;
constexpr int kSortByResult = 3;
constexpr int kTagReaderDevice = 2;

template <class Post> void PostUntilDone(const Post &post)
{
    while (!post())
        Sleep(0);
}

std::string DotsForColons(std::string text)
{
    std::replace(text.begin(), text.end(), ':', '.');
    return text;
}

std::string StatusOfMarks(bool noTime, bool disqualified, bool didNotFinish)
{
    if (noTime)
        return LoadLanguageString(MainGridText::NoTime);
    if (disqualified)
        return LoadLanguageString(MainGridText::Disqualified);
    if (didNotFinish)
        return LoadLanguageString(MainGridText::DidNotFinish);
    return "";
}

} // namespace

CCardIntake::CCardIntake(CMainFrame &frame) : m_frame(frame) {}

CMainGrid *CCardIntake::Grid() const
{
    return m_frame.GetMainGrid();
}

bool CCardIntake::OnWindowMessage(WindowMessage &message)
{
    switch (message.Message()) {
    case WM_TAG_LINE:
        if (const auto line = message.TakePayload<std::string>())
            OnReaderLine(*line);
        message.SetResult(1);
        return true;
    case WM_STATION_READOUT:
        if (const auto record = message.TakePayload<ReadoutRecord>())
            OnStationReadout(*record);
        message.SetResult(1);
        return true;
    case WM_STATION_ERROR:
        if (const auto text = message.TakePayload<std::string>())
            OnStationError(*text);
        message.SetResult(1);
        return true;
    case WM_ADD_COMPETITOR:
        if (const auto record = message.TakePayload<CompetitorRecord>())
            OnAddCompetitor(*record);
        message.SetResult(1);
        return true;
    case WM_LOW_BATTERY_CODES:
        if (const auto codes = message.TakePayload<std::string>())
            message.SetResult(OnLowBatteryCodes(*codes));
        return true;
    default:
        return false;
    }
}

void CCardIntake::OnGetNextBadge(const std::string &badgeData)
{
    PostUntilDone(
        [&] { return PostMessage(&m_frame, WM_TAG_LINE, std::make_unique<std::string>(badgeData)); });
}

void CCardIntake::OnReaderLine(const std::string &line)
{
    if (m_frame.m_recorderHeaderRequest) {
        if (QObject *window = m_frame.SessionsWindow())
            PostMessage(window, WM_SESSION_HEADER);
        m_frame.m_recorderHeaderRequest = 0;
        return;
    }
    if (m_frame.m_recorderLineForwarding) {
        m_frame.StepProgress();
        if (QObject *window = m_frame.SessionsWindow())
            PostMessage(window, WM_SESSION_LINE);
        return;
    }
    const char type = CCardParser::RecordType(line);
    if (type == 'X')
        ProcessCardLine(line, "");
    else if (type == 'M')
        m_frame.OnRecorderMessage(line);
}

void CCardIntake::ProcessCardLine(const std::string &line, const std::string &name)
{
    const std::string card = CCardParser::CardNumber(line);
    const std::string readingClock = CCardParser::ReadingClock(line);
    if (card != m_frame.m_lastOnlineCard) {
        WaitCursor waitCursor;
        m_register.BeginCard();
        m_frame.StepProgress();
        m_frame.SetPaneText(IntakePane::LastCard, LoadLanguageString(IntakeText::Card) + ": " + card);
        std::vector<CPunchInfo> punches;
        std::string lowBatteryCodes, courseKey, startText;
        int readingTime = 0, finishTime = 0;
        CCardParser::ParsePunches(line, punches, lowBatteryCodes, courseKey, readingTime, finishTime);
        const std::string key = NewUuidText();
        CTreeItem *row = nullptr;
        auto *node = static_cast<CBEnnakkoonSyotettyjenSolmu *>(m_frame.m_preEnteredTree->FindByText(card));
        if (node) {
            startText = DotsForColons(node->GetStartTime());
            const int offset = CCardParser::ComputeStartOffset(finishTime, readingTime - finishTime,
                                                               node->GetStartTime(), readingClock);
            CCardParser::ShiftPunchTimes(punches, offset);
            std::vector<CPerson> persons;
            ResolveCompetitor(node->GetName(), node->GetClub(), card, node->IsLoanCard(), punches, key,
                              persons);
            row = AddPreEnteredFinisher(*node, punches, line, card, courseKey, readingTime, finishTime,
                                        readingClock, key, persons, offset);
        } else {
            row = RunAcceptanceDialog(punches, line, card, name, courseKey, readingTime, finishTime,
                                      readingClock, key, startText);
        }
        FinishCard(row, card, readingClock, readingTime, startText, lowBatteryCodes);
        if (m_frame.m_saveAfterEachCard)
            m_frame.OnTimer(CMainFrame::AUTOSAVE_TIMER);
    }
    m_frame.m_lastOnlineCard = card;
    if (m_frame.m_device == kTagReaderDevice)
        PostUntilDone([&] { return PostMessage(&m_frame, WM_START_TAG_READER); });
}

CCardIntake::CTreeItem *CCardIntake::RunAcceptanceDialog(const std::vector<CPunchInfo> &punches,
                                                         const std::string &line, const std::string &card,
                                                         const std::string &name,
                                                         const std::string &courseKey, int readingTime,
                                                         int finishTime, const std::string &readingClock,
                                                         const std::string &key, std::string &startText)
{
    CKilpailijatiedotDlg dialog;
    dialog.SetSources(Grid(), &m_register, this);
    dialog.cardNumber = card;
    dialog.name = name;
    dialog.club = "";
    dialog.punchedCodes = courseKey;
    dialog.readingClock = readingClock;
    dialog.cardResult = finishTime;
    dialog.readingDelay = readingTime - finishTime;
    dialog.punches = punches;
    dialog.timeFromComputer = m_rememberedTimeFromComputer;
    dialog.startTime = m_rememberedStartTime;
    if (dialog.DoModal() != IDOK)
        return nullptr;
    if (dialog.choice == CKilpailijatiedotDlg::kChoiceFinished) {
        m_rememberedTimeFromComputer = dialog.timeFromComputer;
        m_rememberedStartTime = dialog.startTime;
        startText = DotsForColons(dialog.timeFromComputer ? dialog.startTime : "");
    }
    return AcceptCardFromDialog(dialog, punches, line, card, courseKey, readingTime, finishTime, readingClock,
                                key);
}

void CCardIntake::FinishCard(CTreeItem *row, const std::string &card, const std::string &readingClock,
                             int readingTime, std::string startText, const std::string &lowBatteryCodes)
{
    if (!lowBatteryCodes.empty()) {
        const std::string codes = lowBatteryCodes.substr(0, lowBatteryCodes.size() - 1);
        PostUntilDone([&] {
            return PostMessage(&m_frame, WM_LOW_BATTERY_CODES, std::make_unique<std::string>(codes));
        });
    }
    CMainGrid *grid = Grid();
    if (row && m_frame.m_sortAfterEachCard && grid)
        grid->SortChildren(grid->GetParentItem(row), kSortByResult);
    RefreshGrid();
    if (startText.empty()) {
        std::string clock = readingClock;
        const int seconds = static_cast<int>(std::trunc(TimeTextToSeconds(clock, 0)));
        startText = FormatSecondsAsClock(seconds - readingTime, true, ":");
    }
    if (!row || !grid)
        return;
    m_frame.m_cardStartTimes[TextToInt(card)] = startText;
    row->SetStartTime(startText);
    grid->Expand(grid->GetParentItem(row));
    grid->SelectNode(row);
    grid->EnsureVisible(row);
}

void CCardIntake::RefreshGrid()
{
    if (CMainGrid *grid = Grid())
        grid->SetRedraw(true);
}

void CCardIntake::ResolveCompetitor(const std::string &name, const std::string &club, const std::string &card,
                                    bool loanCard, const std::vector<CPunchInfo> &punches,
                                    const std::string &key, std::vector<CPerson> &persons)
{
    CPerson person;
    CCompetitorResolver::ResolveCompetitor(m_register.Handler(), name, club, card, loanCard, punches, person,
                                           persons, nullptr);
    m_register.CheckHandler();
    m_frame.m_competitorPersons[key] = person;
}

CCardIntake::CTreeItem *CCardIntake::FindNamedCourse(const std::string &courseName) const
{
    CMainGrid *grid = Grid();
    if (!grid || courseName == LoadLanguageString(IntakeText::UnknownCourse))
        return nullptr;
    return grid->FindCourseByName(courseName);
}

CCardIntake::CTreeItem *CCardIntake::AddPreEnteredFinisher(CBEnnakkoonSyotettyjenSolmu &node,
                                                           const std::vector<CPunchInfo> &punches,
                                                           const std::string &line, const std::string &card,
                                                           const std::string &courseKey, int, int finishTime,
                                                           const std::string &, const std::string &key,
                                                           const std::vector<CPerson> &persons, int offset)
{
    const std::string resultText =
        FormatElapsedTime(LoadLanguageString(MainGridText::TimePrefix), finishTime - offset, ".");
    m_frame.SetPaneText(IntakePane::Time, resultText);
    const std::string status = node.IsNoTime() ? LoadLanguageString(MainGridText::NoTime) : "";
    CTreeItem *row = nullptr;
    if (CTreeItem *course = FindNamedCourse(node.GetCourse())) {
        row = Grid()->AddCompetitor(course, card, courseKey, key, persons, resultText, status);
        if (row && m_frame.m_handlePunchesAfterEvent == 0 &&
            !CCalculationHandler::CheckCourse(course->GetCourseCodes(), course->GetCountedLegs(), punches))
            HandleFailedCheck(row, key, status, node.GetCourse());
    } else if (Grid()) {
        row = Grid()->AddCompetitorByCodes(card, courseKey, key, persons, resultText, status);
    }
    Beep(kBeepFrequency, kBeepMilliseconds);
    if (node.IsLoanCard())
        ShowMessageBox(LoadLanguageString(IntakeText::LoanCardTakeBack), MB_OK, {}, &m_frame);
    m_frame.m_preEnteredTree->Remove(node);
    AppendToLog(m_frame.m_readingLog, line);
    StartSplitReport(row);
    return row;
}

void CCardIntake::HandleFailedCheck(CTreeItem *row, const std::string &key, const std::string &status,
                                    const std::string &courseName)
{
    bool noTime = false, disqualified = false, didNotFinish = false;
    EditPunches(m_frame.FindCompetitorPerson(key), status, courseName, noTime, disqualified, didNotFinish);
    const std::string markedStatus = StatusOfMarks(noTime, disqualified, didNotFinish);
    if (!markedStatus.empty())
        Grid()->SetResultText(markedStatus, row);
}

CCardIntake::CTreeItem *CCardIntake::AcceptCardFromDialog(CKilpailijatiedotDlg &dialog,
                                                          std::vector<CPunchInfo> punches,
                                                          const std::string &line, const std::string &card,
                                                          const std::string &courseKey, int, int,
                                                          const std::string &, const std::string &key)
{
    if (dialog.choice == CKilpailijatiedotDlg::kChoiceFinished)
        return AcceptAsFinished(dialog, punches, line, card, courseKey, key);
    AcceptAsStarted(dialog, line);
    return nullptr;
}

CCardIntake::CTreeItem *CCardIntake::AcceptAsFinished(CKilpailijatiedotDlg &dialog,
                                                      std::vector<CPunchInfo> &punches,
                                                      const std::string &line, const std::string &card,
                                                      const std::string &courseKey, const std::string &key)
{
    AppendToLog(m_frame.m_readingLog, line);
    m_frame.SetPaneText(IntakePane::Time, dialog.timeText);
    CCardParser::ShiftPunchTimes(punches, TextToInt(dialog.startOffsetText));
    const std::string status = StatusOfMarks(dialog.noTime, dialog.disqualified, dialog.didNotFinish);
    std::vector<CPerson> persons;
    ResolveCompetitor(dialog.name, dialog.club, card, dialog.loanCard, punches, key, persons);
    CMainGrid *grid = Grid();
    if (!grid)
        return nullptr;
    CTreeItem *row = nullptr;
    if (dialog.course == LoadLanguageString(IntakeText::UnknownCourse))
        row = grid->AddCompetitorByCodes(card, courseKey, key, persons, dialog.timeText, status);
    else if (CTreeItem *course = grid->FindCourseByName(dialog.course))
        row = grid->AddCompetitor(course, card, courseKey, key, persons, dialog.timeText, status);
    StartSplitReport(row);
    return row;
}

void CCardIntake::StartSplitReport(CTreeItem *row)
{
    if (row && m_frame.m_printSplitsReportAutomatically && m_frame.CollectSplitReport(row))
        m_splitReports.Start(SplitReportJob::FromRecord(m_frame.m_splitReportRecord));
}

void CCardIntake::AcceptAsStarted(CKilpailijatiedotDlg &dialog, const std::string &line)
{
    AppendToLog(m_frame.m_preEntryLog, line);
    const QDateTime now = LocalNow();
    auto *node =
        new CBEnnakkoonSyotettyjenSolmu(dialog.cardNumber, dialog.name, dialog.club, dialog.course,
                                        dialog.timeFromComputer ? dialog.startTime : "", dialog.loanCard,
                                        dialog.mainCardUser, dialog.noTime, FormatDateTime(now));
    node->SetRegisterPerson(dialog.foundInRegister);
    if (!m_frame.m_preEnteredTree->Insert(node))
        ShowMessageBox(LoadLanguageString(IntakeText::PreEntryRefused), MB_OK, {}, &m_frame);
}

void CCardIntake::AppendToLog(std::ofstream &log, const std::string &line)
{
    log << line << "\r\n";
    log.flush();
}

void CCardIntake::EditPunches(CPerson *person, const std::string &status, const std::string &courseName,
                              bool &noTime, bool &disqualified, bool &didNotFinish)
{
    CMainGrid *grid = Grid();
    CTreeItem *course = grid ? grid->FindCourseByName(courseName) : nullptr;
    if (!course || !person)
        return;
    CPunchesDlg dialog(course->GetCourseCodes(), course->GetCountedLegs(), person, &m_frame);
    dialog.noTime = status == LoadLanguageString(MainGridText::NoTime);
    dialog.disqualified = !dialog.noTime && status == LoadLanguageString(MainGridText::Disqualified);
    dialog.didNotFinish =
        !dialog.noTime && !dialog.disqualified && status == LoadLanguageString(MainGridText::DidNotFinish);
    if (dialog.DoModal() != IDOK)
        return;
    noTime = dialog.noTime;
    disqualified = dialog.disqualified;
    didNotFinish = dialog.didNotFinish;
    dialog.ApplyToPerson();
    RecomputeSelectedResult(person);
}

void CCardIntake::RecomputeSelectedResult(const CPerson *editedPerson)
{
    CMainGrid *grid = Grid();
    CTreeItem *row = grid->GetSelectedItem();
    // The acceptance dialog edits a person of no row: the selected row is another competitor's.
    if (!row || grid->IsRoot(row) || m_frame.FindCompetitorPerson(row->GetKey()) != editedPerson)
        return;
    CTreeItem *course = grid->GetParentItem(row);
    grid->RecomputeResult(row, course, true);
    const bool passed = grid->GetResultCell(row) == LoadLanguageString(MainGridText::NoTime) ||
                        grid->CheckCompetitorCourse(course, row);
    grid->SetCheckCell(LoadLanguageString(passed ? MainGridText::CheckOk : MainGridText::CheckFailed), row,
                       passed ? MainGridColour::CheckOk : MainGridColour::CheckFailed);
    grid->SelectNode(row);
}

void CCardIntake::OnStationReadout(const ReadoutRecord &record)
{
    std::string line = record.FormatLine(LocalNow());
    std::vector<std::string> courseCodes;
    if (CMainGrid *grid = Grid())
        for (int index = 0; index < grid->GetRootCount(); ++index)
            courseCodes.push_back(grid->GetRootItem(index)->GetCourseCodes());
    line = CCardParser::ReplaceFinishPlaceholder(line, CCardParser::FindFinishCode(record, courseCodes));
    ProcessCardLine(line, record.GetFullName());
}

void CCardIntake::OnStationError(const std::string &text)
{
    ShowMessageBox(text, MB_OK, {}, &m_frame);
}

int CCardIntake::OnLowBatteryCodes(const std::string &codes)
{
    // The language text is outside input: its "%s" is replaced, it is never a printf format.
    std::string text = LoadLanguageString(IntakeText::LowBattery);
    if (const size_t placeholder = text.find("%s"); placeholder != std::string::npos)
        text.replace(placeholder, 2, codes);
    ShowMessageBox(text, MB_OK, {}, &m_frame);
    return 0;
}

void CCardIntake::OnAddCompetitor(const CompetitorRecord &record)
{
    CMainGrid *grid = Grid();
    if (!grid)
        return;
    CTreeItem *course = nullptr;
    for (int index = 0; index < grid->GetRootCount(); ++index)
        if (grid->GetRootItem(index)->GetData()->GetItemText() == record.course)
            course = grid->GetRootItem(index);
    const std::string key = NewUuidText();
    CPerson person;
    person.SetCardNumber(record.card);
    person.SetName(record.name);
    person.SetClub(CClub("-1", record.club, "", "", ""));
    const std::vector<CPerson> persons{person};
    CTreeItem *row = grid->AddCompetitor(course, record.card, course ? course->GetCourseCodes() : "", key,
                                         persons, record.result, record.status);
    if (row)
        m_frame.m_competitorPersons[key] = person;
}
