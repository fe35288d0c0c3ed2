/*
 * Passes workspace loading and saving on to m_workspaceFiles and works off the card lines queued
 * in m_batchLines. EndReading stops the reader, empties the queue through ProcessBatchLines and
 * then resets the display. For each line, ProcessBatchLine parses the card, resolves the
 * competitor, adds a grid row and appends the line to the reading log.
 */
#include "app/MainFrame.h"
#include "competition/CardParser.h"
#include "competition/CompetitorResolver.h"
#include "competition/IntakeTextIds.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "competition/TimeTexts.h"
#include "competition/WorkspaceTextIds.h"
#include "platform/Messages.h"
#include "platform/Sleep.h"
#include "platform/Uuid.h"
#include "platform/WaitCursor.h"
#include "platform/WindowMessage.h"
#include "texts/LanguageString.h"
#include "ui/ProgressDlg.h"

void CMainFrame::ReadWorkspace(std::istream &stream)
{
    m_workspaceFiles.ReadWorkspace(stream);
}

void CMainFrame::OpenXmlWorkspace(const std::string &path)
{
    m_workspaceFiles.OpenXmlWorkspace(path);
}

void CMainFrame::ImportStationCsv(const std::string &path)
{
    m_workspaceFiles.ImportStationCsv(path);
}

void CMainFrame::ReplayReadingLog(std::istream &stream, const std::vector<std::string> &cards)
{
    m_workspaceFiles.ReplayReadingLog(stream, cards);
}

void CMainFrame::SaveWorkspace()
{
    // Waiting card messages are taken in before writing; handled afterwards, their changes would
    // be absent from the saved workspace. SaveWorkspaceAs and AutoSaveWorkspace keep the same
    // order.
    m_cardIntake.TakeWaitingMessages();
    m_workspaceFiles.SaveWorkspace();
}

bool CMainFrame::SaveWorkspaceAs()
{
    m_cardIntake.TakeWaitingMessages();
    return m_workspaceFiles.SaveWorkspaceAs();
}

void CMainFrame::AutoSaveWorkspace()
{
    m_cardIntake.TakeWaitingMessages();
    m_workspaceFiles.AutoSaveWorkspace();
}

void CMainFrame::OnNewWorkspace()
{
    m_workspaceFiles.OnNewWorkspace();
}

void CMainFrame::OnTimer(int timerId)
{
    if (timerId == AUTOSAVE_TIMER)
        AutoSaveWorkspace();
}

void CMainFrame::EndReading()
{
    // The reader stops before the queue is emptied, so that it does not go on adding lines behind
    // the final batch. The empty status text selects the standard batch text.
    StopTagReader();
    ProcessBatchLines("");
    DeleteProgressDialog();
    SetPaneText(IntakePane::LastCard, LoadLanguageString(IntakeText::Card) + ": ");
    SetPaneText(IntakePane::Time, LoadLanguageString(MainGridText::TimePrefix));
    m_mainGrid->SetRedraw(true);
}

void CMainFrame::ProcessBatchLines(const std::string &statusText)
{
    if (m_progressDialog)
        m_progressDialog->SetStatus(statusText.empty() ? LoadLanguageString(WorkspaceText::RecorderBatch)
                                                       : statusText);
    m_cardIntake.Register().BeginCard();
    std::string lowBatteryCodes;
    while (!m_batchLines.empty()) {
        // The line is copied because erasing the front element would invalidate a reference to it.
        // It leaves the queue before processing, so an exception does not bring it back.
        const std::string line = m_batchLines.front();
        m_batchLines.erase(m_batchLines.begin());
        ProcessBatchLine(line, lowBatteryCodes);
    }
    if (lowBatteryCodes.empty())
        return;
    // Drops the final character of the collected text; the check above guarantees the non-empty
    // string that pop_back needs.
    lowBatteryCodes.pop_back();
    // Repeats until the message is accepted, yielding between tries. Each try needs a new string,
    // since the previous one was handed over with its unique_ptr.
    while (!PostMessage(this, WM_LOW_BATTERY_CODES, std::make_unique<std::string>(lowBatteryCodes)))
        Sleep(0);
}

void CMainFrame::ProcessBatchLine(const std::string &line, std::string &lowBatteryCodes)
{
    // In either of these modes the line gets no row and no log entry, though the caller has
    // already removed it from the queue.
    if (m_recorderHeaderRequest || m_recorderLineForwarding)
        return;
    const std::string card = CCardParser::CardNumber(line);
    const WaitCursor waitCursor;
    StepProgress();
    SetPaneText(IntakePane::LastCard, LoadLanguageString(IntakeText::Card) + ": " + card);

    std::vector<CPunchInfo> punches;
    std::string courseKey;
    int readingTime = 0;
    int finishTime = 0;
    CCardParser::ParsePunches(line, punches, lowBatteryCodes, courseKey, readingTime, finishTime);
    // The same new key goes to the person map and the grid row, which ties the two together; a
    // card read twice therefore gets two entries.
    const std::string key = NewUuidText();
    const std::string timeText =
        FormatElapsedTime(LoadLanguageString(MainGridText::TimePrefix), finishTime, '.');
    SetPaneText(IntakePane::Time, timeText);

    CPerson person;
    std::vector<CPerson> persons;
    CCompetitorResolver::ResolveCompetitor(m_cardIntake.Register().Handler(), "", "", card, false, punches,
                                           person, persons, nullptr);
    m_cardIntake.Register().CheckHandler();
    m_competitorPersons[key] = person;
    m_mainGrid->AddCompetitorByCodes(card, courseKey, key, persons, timeText, "");
    m_readingLog.Append(line);
}
