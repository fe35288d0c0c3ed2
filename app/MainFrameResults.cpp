#include "app/MainFrame.h"
#include "competition/BPreinputTree.h"
#include "competition/MainGrid.h"
#include "reports/ResultsInput.h"

CResultsInput CMainFrame::ResultsInput(bool withRegisterClubs)
{
    CResultsInput input;
    input.options = {m_courseLinks != 0, m_clubInResults != 0, m_longClubNames != 0};
    if (m_mainGrid) {
        input.ReadGrid(
            *m_mainGrid,
            [this](const std::string &key) -> const CPerson * { return FindCompetitorPerson(key); },
            m_preEnteredTree.get());
    }
    if (withRegisterClubs) {
        input.LoadRegisterClubs();
    }
    return input;
}
