/*
 * Turns a competitor's name, club and card into a person with punches. A given tree decides alone,
 * by name and club; otherwise the register is searched, if there is a handler. When neither finds
 * anyone, a new person is made. In each case the chosen person is also added to the candidates.
 */
#include "competition/CompetitorResolver.h"

#include "competition/BPersonNode.h"
#include "competition/BPersonTree.h"
#include "register/DatabaseHandler.h"

namespace {

// Serves both as a search field left out and as the card of a competitor with a loan card.
const char *const kUnused = "-1";

} // namespace

CPerson CCompetitorResolver::NewPerson(const std::string &card, const std::string &name,
                                       const std::string &club, const std::vector<CPunchInfo> &punches)
{
    CPerson person;
    person.SetCardNumber(card);
    person.SetName(name);
    person.SetClub(CClub("-1", club, "", "", ""));
    person.SetPunches(punches);
    return person;
}

bool CCompetitorResolver::SearchRegister(CDatabaseHandler &handler, const std::string &searchCard,
                                         const std::string &name, const std::string &club,
                                         const std::vector<CPunchInfo> &punches, std::vector<CPerson> &found)
{
    const bool byCardOnly = name.empty() && club.empty();
    // A competitor without a club is nobody's in the register; only a search a user types takes an
    // empty club for any club.
    if (!byCardOnly && club.empty())
        return false;
    const int result =
        handler.SearchPersons(found, searchCard, byCardOnly ? kUnused : name, byCardOnly ? kUnused : club,
                              kUnused, kUnused, kUnused, kUnused, kUnused, kUnused, kUnused);
    if (result != CDatabaseHandler::RESULT_FOUND || found.empty())
        return false;
    for (CPerson &candidate : found) {
        // The competitor's own spelling of the name wins over the register's; a search by card
        // alone has no name to impose.
        if (!name.empty() && candidate.GetName() != name)
            candidate.SetName(name);
        candidate.SetPunches(punches);
    }
    return true;
}

void CCompetitorResolver::ResolveCompetitor(CDatabaseHandler *handler, const std::string &name,
                                            const std::string &club, const std::string &card, bool loanCard,
                                            const std::vector<CPunchInfo> &punches, CPerson &person,
                                            std::vector<CPerson> &persons, CBPersonTree *tree)
{
    // A loan card says nothing about who carries it, so it is kept out of the search and a new
    // person gets "-1" as the card.
    const std::string searchCard = loanCard ? kUnused : card;
    if (tree) {
        // The key joins both texts with a comma, as in "name,club". A miss here does not fall back
        // to the register.
        if (CBPersonNode *node = tree->FindByKey(name + "," + club)) {
            person = node->GetPersonCopy();
            person.SetPunches(punches);
            person.SetName(name);
        } else {
            person = NewPerson(searchCard, name, club, punches);
        }
        persons.push_back(person);
        return;
    }
    std::vector<CPerson> found;
    if (handler && SearchRegister(*handler, searchCard, name, club, punches, found)) {
        person = found.front();
        // Candidates are appended, so whatever the caller's list already holds stays in front.
        persons.insert(persons.end(), found.begin(), found.end());
        return;
    }
    person = NewPerson(searchCard, name, club, punches);
    persons.push_back(person);
}
