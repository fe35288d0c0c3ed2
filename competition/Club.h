#pragma once

#include <string>

// A club of the register: its id, acronym (the key by which clubs are found), name, country and area.
class CClub
{
public:
    CClub() = default;
    CClub(std::string id, std::string acronym, std::string name, std::string country, std::string area);
    CClub(const std::string &line, int lineType);
    CClub(const CClub &) = default;
    CClub(CClub &&) = default;
    CClub &operator=(const CClub &) = default;
    CClub &operator=(CClub &&) = default;
    virtual ~CClub() = default;

    std::string GetId() const { return m_id; }
    std::string GetAcronym() const { return m_acronym; }
    std::string GetName() const { return m_name; }
    std::string GetCountry() const { return m_country; }
    std::string GetArea() const { return m_area; }

    void SetId(const std::string &id) { m_id = id; }
    void SetAcronym(const std::string &acronym) { m_acronym = acronym; }
    void SetName(const std::string &name) { m_name = name; }
    void SetCountry(const std::string &country) { m_country = country; }
    void SetArea(const std::string &area) { m_area = area; }

    // Equal when acronym, name, country and area match exactly; the register id is not compared.
    bool operator==(const CClub &other) const;

    // Fills the club from one line of an import file of the given type.
    void ParseLine(const std::string &line, int lineType);

private:
    void ParseFederationClubLine(const std::string &line);

    std::string m_id;
    std::string m_acronym;
    std::string m_name;
    std::string m_country;
    std::string m_area;
};
