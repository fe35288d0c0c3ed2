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
    if (PersonCache::Published() != &m_personCache)
        return;
    FreePersonCache();
    CProgressDlg progress(kWaitCaption);
    progress.ShowCancelButton(false);
    progress.Create(this);
    progress.SetStatus(LoadLanguageString(kFetchingPersonsText));
    progress.SetRange(0, 1);
    progress.SetStep(1);
    progress.SetPos(0);
    for (const char letter : PersonCache::Letters())
        m_personCache.SetTree(std::string(1, letter), std::make_unique<CBPersonTree>());
    CDatabaseHandler handler;
    handler.SearchPersonsToTrees([this](const std::string &name) { return m_personCache.FindTree(name); });
    progress.StepIt();
    progress.DestroyWindow();
}

void CMainFrame::FreePersonCache()
{
    m_personCache.Free();
}
