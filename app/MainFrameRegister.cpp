#include "app/MainFrame.h"

#include "competition/BPersonNode.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "competition/TextFields.h"
#include "kit/LanguageTexts.h"
#include "platform/Prompts.h"
#include "preentry/ServerRegisterLink.h"
#include "register/DatabaseHandler.h"
#include "register/RegisterTextIds.h"
#include "ui/register/PersonDlg.h"

namespace {

const char *const kUnused = "-1";

std::string CriterionOf(const std::string &text)
{
    return text.empty() ? kUnused : text;
}

} // namespace

bool CMainFrame::EnsurePersonInRegister(const std::string &card, int noCard, int loanCard, int mainUser,
                                        const std::string &name, const std::string &club,
                                        const std::string &personId)
{
    std::vector<CPerson> found;
    {
        CDatabaseHandler handler;
        const int result = handler.SearchPersons(found, loanCard ? kUnused : CriterionOf(card),
                                                 CriterionOf(name), CriterionOf(club), kUnused, kUnused,
                                                 personId, kUnused, kUnused, kUnused, kUnused);
        if (result == CDatabaseHandler::RESULT_FOUND && !found.empty())
            return true;
        if (result != CDatabaseHandler::RESULT_NOTHING_FOUND)
            return false;
    }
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
    OfferPersonToServerRegister(dialog.GetPerson());
    return true;
}

void CMainFrame::OfferPersonToServerRegister(const CPerson &person)
{
    CServerRegisterLink &link = ServerRegisterLink();
    if (link.SearchFromServer(person.GetCardNumber()) != CServerRegisterLink::SearchStatus::NotFound)
        return;
    if (ShowMessageBox(LanguageTexts::Text(RegisterText::AddToServerRegister), MB_YESNO | MB_ICONQUESTION, {},
                       this) == IDYES)
        link.AddPersonToServerRegister(person);
}

CServerRegisterLink &CMainFrame::ServerRegisterLink()
{
    return CServerRegisterLink::NoClientLink();
}
