#include "app/MainFrame.h"
#include "register/DatabaseHandler.h"
#include "texts/LanguageString.h"
#include "ui/ProgressDlg.h"

namespace {

constexpr int kWaitCaption = 63364;
constexpr int kFetchingPersonsText = 63369;
const char *const kUnused = "-1";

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
    progress.SetRange(0, static_cast<int>(PersonCache::Letters().size()));
    progress.SetStep(1);
    progress.SetPos(0);
    CDatabaseHandler handler;
    for (const char letter : PersonCache::Letters()) {
        auto tree = std::make_unique<CBPersonTree>();
        handler.SearchPersonsToTree(*tree, kUnused, std::string(1, letter), kUnused, kUnused, kUnused,
                                    kUnused, kUnused, kUnused, kUnused, kUnused);
        m_personCache.SetTree(std::string(1, letter), std::move(tree));
        progress.StepIt();
    }
    progress.DestroyWindow();
}

void CMainFrame::FreePersonCache()
{
    m_personCache.Free();
}
