/*
 * Answers card intake's requests with the frame's own state: the containers and logs are handed
 * out by reference, so intake changes the frame's data directly. Where an operator must decide, a
 * modal dialog is filled from the caller's structure and its answers are copied back only after
 * OK. Other requests go on to the base window, the message queue, the automatic save or the split
 * report worker.
 */
#include "app/MainFrame.h"
#include "competition/BPreinputTree.h"
#include "competition/CardAcceptance.h"
#include "competition/MainGrid.h"
#include "platform/Prompts.h"
#include "platform/WindowMessage.h"
#include "ui/ProgressDlg.h"
#include "ui/competition/KilpailijatiedotDlg.h"
#include "ui/competition/PunchesDlg.h"

namespace {

constexpr int kTagReaderDevice = 2;

// Punched codes, reading clock, card result, reading delay and punches travel only this way;
// TakeAnswersOfDialog does not bring them back.
void ShowCardToDialog(const CardAcceptance &acceptance, CKilpailijatiedotDlg &dialog)
{
    dialog.cardNumber = acceptance.cardNumber;
    dialog.name = acceptance.name;
    dialog.club = acceptance.club;
    dialog.punchedCodes = acceptance.punchedCodes;
    dialog.readingClock = acceptance.readingClock;
    dialog.cardResult = acceptance.cardResult;
    dialog.readingDelay = acceptance.readingDelay;
    dialog.punches = acceptance.punches;
    dialog.timeFromComputer = acceptance.timeFromComputer;
    dialog.startTime = acceptance.startTime;
}

// Runs only after OK. Besides the fields the operator could edit, it brings back choices that
// ShowCardToDialog never sets, such as the course and the loan card mark.
void TakeAnswersOfDialog(const CKilpailijatiedotDlg &dialog, CardAcceptance &acceptance)
{
    acceptance.cardNumber = dialog.cardNumber;
    acceptance.name = dialog.name;
    acceptance.club = dialog.club;
    acceptance.timeFromComputer = dialog.timeFromComputer;
    acceptance.startTime = dialog.startTime;
    acceptance.choice = dialog.choice;
    acceptance.course = dialog.course;
    acceptance.timeText = dialog.timeText;
    acceptance.startOffsetText = dialog.startOffsetText;
    acceptance.noTime = dialog.noTime;
    acceptance.disqualified = dialog.disqualified;
    acceptance.didNotFinish = dialog.didNotFinish;
    acceptance.loanCard = dialog.loanCard;
    acceptance.mainCardUser = dialog.mainCardUser;
    acceptance.foundInRegister = dialog.foundInRegister;
}

} // namespace

CCardIntakeHost::Options CMainFrame::IntakeOptions() const
{
    // The values are positional, so their order must match Options. The second is inverted:
    // m_handlePunchesAfterEvent 0 gives true, 1 gives false.
    return {m_sortAfterEachCard != 0, m_handlePunchesAfterEvent == 0, m_saveAfterEachCard != 0,
            m_device == kTagReaderDevice};
}

CMainGrid *CMainFrame::Grid()
{
    return m_mainGrid;
}

CBPreinputTree &CMainFrame::PreEnteredPersons()
{
    // The tree must exist before this is called, as the pointer is dereferenced without a test.
    return *m_preEnteredTree;
}

CompetitorPersonMap &CMainFrame::CompetitorPersons()
{
    return m_competitorPersons;
}

std::map<int, std::string> &CMainFrame::CardStartTimes()
{
    return m_cardStartTimes;
}

std::string &CMainFrame::LastOnlineCard()
{
    return m_lastOnlineCard;
}

CLineLog &CMainFrame::ReadingLog()
{
    return m_readingLog;
}

CLineLog &CMainFrame::PreEntryLog()
{
    return m_preEntryLog;
}

void CMainFrame::SetPaneText(int paneId, const std::string &text)
{
    // The base class must be named here; an unqualified call would find this override again and
    // recurse without end.
    CNewFrameWnd::SetPaneText(paneId, text);
}

void CMainFrame::ShowMessage(const std::string &text)
{
    ShowMessageBox(text, MB_OK, {}, this);
}

// A step runs the pending events; a step asked for by one of them is left out, so that a burst of
// reader lines is handled one after another, not each inside the step of the one before.
void CMainFrame::StepProgress()
{
    if (!m_progressDialog || m_progressSteps > 0)
        return;
    CProgressDlg *dialog = m_progressDialog.get();
    ++m_progressSteps;
    dialog->StepIt();
    // Retired dialogs are freed only after StepIt has returned, so one put on the list by an event
    // during the step is not destroyed while its own function is still running.
    if (--m_progressSteps == 0)
        m_retiredProgressDialogs.clear();
}

bool CMainFrame::PostToWindow(int message, std::unique_ptr<std::string> text)
{
    // Ownership of the text passes on with the message; a null text posts the message alone.
    return text ? PostMessage(this, message, std::move(text)) : PostMessage(this, message);
}

void CMainFrame::SaveWorkspaceNow()
{
    // Calls the timer's handler directly, so the save does not wait for the interval to run out.
    OnTimer(AUTOSAVE_TIMER);
}

bool CMainFrame::AcceptCard(CardAcceptance &acceptance, CardRegister &cardRegister)
{
    CKilpailijatiedotDlg dialog;
    // The flags are references, so changes made by the punch editing reach the caller's variables
    // before the dialog closes.
    dialog.SetSources(m_mainGrid, &cardRegister,
                      [this](CPerson &person, const std::string &status, const std::string &course,
                             bool &noTime, bool &disqualified, bool &didNotFinish) {
                          m_cardIntake.EditPunches(&person, status, course, noTime, disqualified,
                                                   didNotFinish);
                      });
    ShowCardToDialog(acceptance, dialog);
    if (dialog.DoModal() != IDOK)
        return false;
    TakeAnswersOfDialog(dialog, acceptance);
    return true;
}

bool CMainFrame::EditPunches(const CMainGrid::CTreeItem &course, CPerson &person, PunchMarks &marks)
{
    CPunchesDlg dialog(course.GetCourseCodes(), course.GetCountedLegs(), &person, this);
    dialog.noTime = marks.noTime;
    dialog.disqualified = marks.disqualified;
    dialog.didNotFinish = marks.didNotFinish;
    if (dialog.DoModal() != IDOK)
        return false;
    // Cancel has already returned above, leaving the caller's marks as they were.
    marks = {dialog.noTime, dialog.disqualified, dialog.didNotFinish};
    dialog.ApplyToPerson();
    return true;
}

void CMainFrame::StartSplitReport(CMainGrid::CTreeItem &row)
{
    // With the setting off nothing is collected. Collecting comes first because it fills
    // m_splitReportRecord, from which the job is built; a course row yields false and starts no
    // report.
    if (m_printSplitsReportAutomatically && CollectSplitReport(&row))
        m_splitReports.Start(SplitReportJobOf(m_splitReportRecord));
}
