/*
 * Declares the tree node for a person known before finishing. Its card is fixed at construction,
 * while most other details can be changed in place. Because ordering depends on the card alone,
 * those changes never require the node to be moved within its tree.
 */
#pragma once

#include "competition/BSolmu.h"

#include <cstdint>
#include <string>

// A person entered before finishing, keyed by card number; cards compare right-aligned in seven
// characters filled with '0' and in Nordic lower case, so 123 and 0000123 are the same card.
class CBEnnakkoonSyotettyjenSolmu : public CBSolmu
{
public:
    CBEnnakkoonSyotettyjenSolmu(std::string card, std::string name, std::string club, std::string course,
                                std::string startTime, int32_t loanCard, int32_t mainCardUser, int32_t noTime,
                                std::string addedTime);

    // Returns the card as entered, not the padded form; Compare normalises whatever key it is
    // given.
    std::string GetKey() const override { return m_card; }
    int Compare(const SearchKey &key) const override;
    // The workspace record "E" of the person.
    void Write(std::ostream &stream) override;

    std::string GetName() const { return m_name; }
    std::string GetClub() const { return m_club; }
    std::string GetCourse() const { return m_course; }
    std::string GetStartTime() const { return m_startTime; }
    std::string GetAddedTime() const { return m_addedTime; }
    bool IsLoanCard() const { return m_loanCard != 0; }
    bool IsMainCardUser() const { return m_mainCardUser != 0; }
    bool IsNoTime() const { return m_noTime != 0; }
    bool IsRegisterPerson() const { return m_registerPerson != 0; }

    void SetName(const std::string &name) { m_name = name; }
    void SetClub(const std::string &club) { m_club = club; }
    void SetCourse(const std::string &course) { m_course = course; }
    void SetStartTime(const std::string &startTime) { m_startTime = startTime; }
    // Sets the flag that IsLoanCard reads.
    void SetFirstFlag(int32_t loanCard) { m_loanCard = loanCard; }
    void SetMainCardUser(int32_t mainCardUser) { m_mainCardUser = mainCardUser; }
    void SetAddedTime(const std::string &addedTime) { m_addedTime = addedTime; }
    void SetRegisterPerson(bool registerPerson) { m_registerPerson = registerPerson ? 1 : 0; }

    // Both sides of a comparison must pass through this, or equal cards written differently would
    // take different branches.
    static std::string ComparableCard(const std::string &card);

private:
    std::string m_card;
    std::string m_name;
    std::string m_club;
    std::string m_course;
    std::string m_startTime;
    int32_t m_loanCard;
    int32_t m_mainCardUser;
    int32_t m_noTime;
    std::string m_addedTime;
    // Starts unset and changes only through SetRegisterPerson, since the constructor takes no
    // value for it.
    uint8_t m_registerPerson = 0;
    // Must stay declared after m_card: members are initialised in declaration order, and this one
    // is computed from m_card.
    std::string m_comparableCard;
};
