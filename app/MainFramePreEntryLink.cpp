#include "app/MainFrame.h"

#include "ui/preentry/EnnakkoonSyotetytDlg.h"

// The two-computer mode lives in the pre-entered persons window (command 30095); without the
// window there is no link to the server computer.
std::optional<CPreEnteredClient> CMainFrame::PreEntryClient()
{
    return m_preEntryWindow ? m_preEntryWindow->ClientLink() : std::nullopt;
}

bool CMainFrame::SaveAfterEachCard() const
{
    return m_saveAfterEachCard != 0;
}
