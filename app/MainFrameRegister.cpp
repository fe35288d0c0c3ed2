/*
 * Keeps the person register and the competitors on the grid in step. One path adds a person the
 * register does not know, after asking the user, and may offer the same person to the server
 * register. The other opens the register window, rebuilds the person cache and then relinks the
 * grid's competitor rows to the persons found in it. The rebuild must come first, since the
 * relinking searches only the cache.
 */
#include "app/MainFrame.h"

#include "competition/BPersonNode.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "kit/LanguageTexts.h"
#include "platform/Prompts.h"
#include "preentry/PreEnteredClient.h"
#include "preentry/ServerRegisterOffer.h"
#include "register/DatabaseHandler.h"
#include "register/RegisterTextIds.h"
#include "texts/TextFields.h"
#include "ui/register/PersonDlg.h"
#include "ui/register/PersonsDlg.h"

namespace {

// Marks a search criterion that is not to be used.
const char *const kUnused = "-1";

std::string CriterionOf(const std::string &text)
{
    // An empty text would otherwise be passed on as a criterion of its own.
    return text.empty() ? kUnused : text;
}

} // namespace

bool CMainFrame::EnsurePersonInRegister(const std::string &card, int noCard, int loanCard, int mainUser,
                                        const std::string &name, const std::string &club,
                                        const std::string &personId)
{
    std::vector<CPerson> found;
    {
        // The inner block destroys the database handler before any dialog opens.
        CDatabaseHandler handler;
        // A loan card's number says nothing about who the person is, so it is left out of the
        // search. The person id is passed as it stands, so a caller without one gives \"-1\".
        const int result = handler.SearchPersons(found, loanCard ? kUnused : CriterionOf(card),
                                                 CriterionOf(name), CriterionOf(club), kUnused, kUnused,
                                                 personId, kUnused, kUnused, kUnused, kUnused);
        if (result == CDatabaseHandler::RESULT_FOUND && !found.empty())
            return true;
        // Only a clear answer that nothing was found leads on to the question; other results
        // return false without asking.
        if (result != CDatabaseHandler::RESULT_NOTHING_FOUND)
            return false;
    }
    // The question mentions the card only when it would be stored: an empty, loaned or missing
    // card selects the plain text.
    const bool withoutCard = card.empty() || loanCard || noCard;
    const int question = withoutCard ? RegisterText::AddToRegister : RegisterText::AddToRegisterForCard;
    if (ShowMessageBox(LanguageTexts::Text(question), MB_YESNO | MB_ICONQUESTION, {}, this) != IDYES)
        return false;
    CPersonDlg dialog;
    if (personId != kUnused)
        dialog.SetPersonToEdit(TextToInt(personId), "");
    if (!loanCard && !noCard)
        dialog.cardNumber = card;
    dialog.name = name;
    dialog.presetClub = club;
    dialog.mainCardUser = mainUser != 0;
    if (dialog.DoModal() != IDOK)
        return false;
    // The offer needs a link to the server computer and does not affect the result: the person was
    // accepted in the dialog.
    if (const std::optional<CPreEnteredClient> client = PreEntryClient())
        OfferPersonToServerRegister(*client, dialog.GetPerson());
    return true;
}

void CMainFrame::OnPersonRegister()
{
    {
        CPersonsDlg dialog(this);
        dialog.SetProgramFolder(GetProgramFolder());
        dialog.DoModal();
    }
    // Runs however the dialog was closed, as edits can be made in it without a final OK.
    BuildPersonCache();
    if (m_mainGrid && RelinkRegisteredCompetitors())
        RedrawCourses();
}

// Every competitor row whose name and club the register knows shows a registered person, which
// keeps the punches of the person held for the row.
bool CMainFrame::RelinkRegisteredCompetitors()
{
    bool changed = false;
    for (int course = 0; course < m_mainGrid->GetRootCount(); ++course) {
        CMainGrid::CTreeItem *courseRow = m_mainGrid->GetRootItem(course);
        for (int index = 0; index < courseRow->GetChildCount(); ++index) {
            CMainGrid::CTreeItem *row = courseRow->GetChild(index);
            const std::string name = row->GetData()->GetSubItemText(CompetitorCell::Name);
            if (row->GetKey().empty() || name.empty())
                continue;
            CBPersonTree *tree = m_personCache.FindTree(name);
            // The tree is found by name alone and the node by name and club joined with a comma,
            // as in \"Name,Club\", so the same name in another club does not match.
            CBPersonNode *node =
                tree ? tree->FindByKey(name + "," + row->GetData()->GetSubItemText(CompetitorCell::Club))
                     : nullptr;
            if (!node)
                continue;
            CPerson person = node->GetPersonCopy();
            if (CPerson *held = FindCompetitorPerson(row->GetKey())) {
                // The punches are moved into the register's copy before it replaces the held
                // person; the other way round the competitor's punches would be lost.
                person.SetPunches(held->GetPunches());
                *held = person;
            }
            row->GetData()->SetImage(RowImage::RegisteredCompetitor);
            changed = true;
        }
    }
    return changed;
}

void CMainFrame::RedrawCourses()
{
    // Drawing is off while the courses are closed and reopened, and must be turned on again at the
    // end. Every course is left expanded, including those that were collapsed before.
    m_mainGrid->SetRedraw(false);
    for (int course = 0; course < m_mainGrid->GetRootCount(); ++course) {
        CMainGrid::CTreeItem *courseRow = m_mainGrid->GetRootItem(course);
        m_mainGrid->Collapse(courseRow);
        m_mainGrid->Expand(courseRow);
    }
    m_mainGrid->SetRedraw(true);
}
