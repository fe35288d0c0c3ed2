/*
 * Opens a progress window only when asked and passes steps on to it; m_progress stays null
 * otherwise, which turns Step into a no-op.
 */
#include "register/RegisterProgress.h"

#include "platform/Progress.h"
#include "register/RegisterTextIds.h"
#include "texts/LanguageString.h"

CRegisterProgress::CRegisterProgress(bool shown, int statusTextId, int upper, std::optional<int> step)
{
    if (!shown)
        return;
    m_progress = CProgress::Open(TEXT_WAIT, true);
    if (!m_progress)
        return;
    m_progress->SetStatus(LoadLanguageString(statusTextId));
    m_progress->SetRange(0, upper);
    if (step)
        m_progress->SetStep(*step);
    m_progress->SetPos(0);
}

// Defined here because unique_ptr needs the complete CProgress to delete it.
CRegisterProgress::~CRegisterProgress() = default;

void CRegisterProgress::Step()
{
    if (m_progress)
        m_progress->StepIt();
}
