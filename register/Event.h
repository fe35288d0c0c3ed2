#pragma once

#include "competition/Person.h"

#include <string>
#include <unordered_set>
#include <vector>

// An event of the statistics register: date "yyyymmdd", name, organiser, the register persons who
// took part (never two with the same register id) and counts of them by person type and club.
class CEvent
{
public:
    CEvent() = default;
    CEvent(int id, std::string date, std::string name, std::string organizer);
    CEvent(const CEvent &) = default;
    CEvent &operator=(const CEvent &) = default;
    virtual ~CEvent() = default;

    int GetId() const { return m_id; }
    std::string GetDate() const { return m_date; }
    std::string GetName() const { return m_name; }
    std::string GetOrganizer() const { return m_organizer; }
    void SetId(int id) { m_id = id; }
    void SetDate(const std::string &date) { m_date = date; }
    void SetName(const std::string &name) { m_name = name; }
    void SetOrganizer(const std::string &organizer) { m_organizer = organizer; }

    void AddParticipant(const CPerson &person);
    const std::vector<CPerson> &GetParticipants() const { return m_participants; }
    int GetParticipantCount() const { return static_cast<int>(m_participants.size()); }

    // Recounts the five counts from the participants; they stay 0 until this runs.
    void CountParticipants();
    int GetWomenCount() const { return m_women; }
    int GetMenCount() const { return m_men; }
    int GetBoysCount() const { return m_boys; }
    int GetGirlsCount() const { return m_girls; }
    int GetClubsCount() const { return m_clubs; }

private:
    int m_id = 0;
    std::string m_date;
    std::string m_name;
    std::string m_organizer;
    std::vector<CPerson> m_participants;
    std::unordered_set<std::string> m_participantIds;
    int m_women = 0;
    int m_men = 0;
    int m_boys = 0;
    int m_girls = 0;
    int m_clubs = 0;
};
