#pragma once

#include <optional>
#include <string>

class QDateTime;

namespace pb {
class Person;
}

// A person the pre-entered persons window took in by hand or from a card, as its manual entry
// dialog left it.
struct EnteredPerson
{
    std::string card;
    std::string name;
    std::string club;
    std::string course;
    // Empty when the start time was not taken from the computer.
    std::string startTime;
    bool loanCard = false;
    bool mainCardUser = false;
    bool noTime = false;
    // The register person chosen in the dialog, "-1" when none.
    std::string registerPersonId = "-1";
    // The card the person had before an edit; none for a new person.
    std::optional<std::string> oldCard;
};

// The person of the add and modify requests the window sends as the client: the dialog's fields,
// the time of entry, and the club's name, area and country when the chosen register person is found
// exactly once in this computer's register.
pb::Person EnteredPersonMessage(const EnteredPerson &entered, const QDateTime &now);
