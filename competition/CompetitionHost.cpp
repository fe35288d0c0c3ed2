/*
 * Keeps the pointer to the current host and gives the answers of a host that overrides nothing.
 * Those defaults show nothing and report dialogs as cancelled, so a derived host need implement
 * just the pure virtual methods and what it really offers.
 */
#include "competition/CompetitionHost.h"

#include "competition/Person.h"

namespace {
// Not owned: Set neither deletes the earlier host nor follows its lifetime, so a host must be
// unset before it is destroyed.
CCompetitionHost *currentHost = nullptr;
}

CCompetitionHost *CCompetitionHost::Get()
{
    return currentHost;
}

void CCompetitionHost::Set(CCompetitionHost *host)
{
    currentHost = host;
}

void CCompetitionHost::StoreCompetitorPerson(const std::string &key, const CPerson &person)
{
    if (CPerson *held = FindCompetitorPerson(key))
        *held = person;
}

void CCompetitionHost::ShowPaneText(int, const std::string &) {}

std::string CCompetitionHost::TakeFreeNumber()
{
    return "";
}

CPerson CCompetitionHost::ResolveCompetitor(const std::string &name, const std::string &club,
                                            const std::string &card, const std::vector<CPunchInfo> &punches)
{
    CPerson person;
    person.SetName(name);
    // The typed club goes in as the acronym, with "-1" in place of a register id.
    person.SetClub(CClub("-1", club, "", "", ""));
    person.SetCardNumber(card);
    person.SetPunches(punches);
    return person;
}

PunchesAnswer CCompetitionHost::EditPunches(CTreeItem *, const std::string &, CPerson *)
{
    // An empty answer has accepted false, which reads as cancelled.
    return {};
}

bool CCompetitionHost::PrintSplitReport(CTreeItem *)
{
    return false;
}

bool CCompetitionHost::SortAfterEachCard()
{
    return false;
}

bool CCompetitionHost::AskCourse(CourseDetails &)
{
    return false;
}

bool CCompetitionHost::AskNewCompetitor(NewCompetitorDetails &)
{
    return false;
}

bool CCompetitionHost::AskCompetitorPerson(CompetitorPersonDetails &)
{
    return false;
}

std::optional<int> CCompetitionHost::AskSortMode()
{
    return std::nullopt;
}

void CCompetitionHost::ShowCandidateList(CMainGrid &, int, int, const std::vector<std::string> &, const GridRect &,
                                         int, const std::string &)
{
}
