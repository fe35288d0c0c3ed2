/*
 * Stores the current competition as an event for the statistics and opens the statistics window.
 * Saving asks for the event's details, collects participants from the main grid and goes to the
 * database only when at least one was found. Cancelling the dialog ends it before anything is
 * collected.
 */
#include "app/MainFrame.h"

#include "platform/Prompts.h"
#include "register/DatabaseHandler.h"
#include "reports/EventParticipants.h"
#include "texts/LanguageString.h"
#include "ui/reports/EventDlg.h"
#include "ui/reports/StatisticsDlg.h"

#include <cstdio>

namespace {

constexpr int kNothingStoredText = 64000;

std::string EventDateText(const QDate &date)
{
    // Zero padding keeps the text at eight digits for four-digit years: 5 March 2024 gives
    // "20240305".
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year(), date.month(), date.day());
    return text;
}

} // namespace

void CMainFrame::SaveEventToStatistics()
{
    CEventDlg dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    CEvent event(0, EventDateText(dialog.GetDate().date()), dialog.GetName(), dialog.GetOrganizer());
    if (m_mainGrid != nullptr)
        CollectEventParticipants(
            *m_mainGrid, [this](const std::string &key) -> const CPerson * { return FindCompetitorPerson(key); },
            m_personCache, event);
    if (event.GetParticipantCount() == 0) {
        ShowMessageBox(LoadLanguageString(kNothingStoredText), MB_OK | MB_ICONINFORMATION, {}, this);
        return;
    }
    // The database handler is created only past the empty check, and the event must be added
    // before InsertPending runs.
    CDatabaseHandler database;
    database.AddPendingEvent(event);
    database.InsertPending();
}

void CMainFrame::OnStatistics()
{
    CStatisticsDlg dialog(this);
    dialog.DoModal();
}
