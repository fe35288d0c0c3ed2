/*
 * Empties or replaces the queued clubs and persons, which InsertPending and UpdatePending leave in
 * place after writing them.
 */
#include "register/DatabaseHandler.h"

void CDatabaseHandler::ClearPendingClubs()
{
    m_pendingClubs.clear();
}

void CDatabaseHandler::ClearPendingPersons()
{
    m_pendingPersons.clear();
}

void CDatabaseHandler::SetPendingClubs(const std::vector<CClub> &clubs)
{
    m_pendingClubs = clubs;
}

void CDatabaseHandler::SetPendingPersons(const std::vector<CPerson> &persons)
{
    m_pendingPersons = persons;
}
