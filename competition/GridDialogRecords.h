#pragma once

#include "competition/Person.h"

#include <string>

// What the grid's commands exchange with the frame's dialogs.

// The course dialog: codes separated by ",", name, length in km, counted legs ("69-70,..."),
// and whether only the counted legs make the result.
struct CourseDetails
{
    std::string codes;
    std::string name;
    std::string length;
    std::string countedLegs;
    bool legsOnly = false;
};

// The new competitor dialog; the caller may preset the result.
struct NewCompetitorDetails
{
    std::string name;
    std::string club;
    std::string result;
    bool noTime = false;
    bool disqualified = false;
    bool didNotFinish = false;
};

// The person dialog opened for a competitor row: either a person of the competitor table (its
// register id, -1 for none, and the row's key) or presets from the row; after OK the typed name
// and club and the dialog's person.
struct CompetitorPersonDetails
{
    bool personFound = false;
    int registerId = -1;
    std::string key;
    std::string presetName;
    std::string presetClub;
    std::string presetCard;
    std::string name;
    std::string club;
    CPerson person;
};

// The marks of the punches dialog, after it closed.
struct PunchesAnswer
{
    bool accepted = false;
    bool noTime = false;
    bool disqualified = false;
    bool didNotFinish = false;
};
