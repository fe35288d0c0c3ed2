/*
 * Collects the participants of an event and tallies them on request. AddParticipant does not touch
 * the tallies, so CountParticipants has to run after the last person is added.
 */
#include "register/Event.h"

#include <set>
#include <utility>

CEvent::CEvent(int id, std::string date, std::string name, std::string organizer)
    : m_id(id)
    , m_date(std::move(date))
    , m_name(std::move(name))
    , m_organizer(std::move(organizer))
{
}

void CEvent::AddParticipant(const CPerson &person)
{
    if (m_participantIds.insert(person.GetId()).second)
        m_participants.push_back(person);
}

void CEvent::CountParticipants()
{
    m_women = m_men = m_boys = m_girls = m_clubs = 0;
    std::set<std::string> clubsSeen;
    for (const CPerson &participant : m_participants) {
        // Other type codes raise no person count, yet their club still counts: types "1", "3" and
        // "5" with club ids "7", "7" and "8" give one woman, one man and two clubs.
        const std::string type = participant.GetPersonType();
        if (type == "1")
            ++m_women;
        else if (type == "2")
            ++m_girls;
        else if (type == "3")
            ++m_men;
        else if (type == "4")
            ++m_boys;
        const std::string clubId = participant.GetClubId();
        if (!clubId.empty() && clubsSeen.insert(clubId).second)
            ++m_clubs;
    }
}
