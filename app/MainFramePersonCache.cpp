/*
 * Reloads the frame's person cache from the register behind a progress window without a cancel
 * button.
 */
#include "app/MainFrame.h"
#include "register/DatabaseHandler.h"
#include "texts/LanguageString.h"
#include "ui/ProgressDlg.h"

namespace {

constexpr int kWaitCaption = 63364;
constexpr int kFetchingPersonsText = 63369;

} // namespace

void CMainFrame::BuildPersonCache()
{
    // Only the frame whose cache is the published one rebuilds it.
    if (PersonCache::Published() != &m_personCache)
        return;
    FreePersonCache();
    CProgressDlg progress(kWaitCaption);
    progress.ShowCancelButton(false);
    progress.Create(this);
    progress.SetStatus(LoadLanguageString(kFetchingPersonsText));
    // The load is a single call, so the bar has one step, taken when it returns.
    progress.SetRange(0, 1);
    progress.SetStep(1);
    progress.SetPos(0);
    CDatabaseHandler handler;
    m_personCache.LoadFromRegister(handler);
    progress.StepIt();
    progress.DestroyWindow();
}

void CMainFrame::FreePersonCache()
{
    m_personCache.Free();
}
