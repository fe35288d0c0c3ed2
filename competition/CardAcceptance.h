#pragma once

#include "competition/PunchInfo.h"

#include <string>
#include <vector>

// A card no pre-entered person has, as the acceptance dialog gets it and gives it back: the card's
// own data goes in, the operator's choice and what was entered come out.
struct CardAcceptance
{
    static constexpr int kChoiceFinished = 2;
    static constexpr int kChoiceStarted = 1;

    // In.
    std::string cardNumber;
    std::string punchedCodes;
    std::string readingClock;
    int cardResult = 0;
    int readingDelay = 0;
    std::vector<CPunchInfo> punches;
    // In and out.
    std::string name;
    std::string club;
    bool timeFromComputer = false;
    std::string startTime;
    // Out.
    int choice = 0;
    std::string course;
    std::string timeText;
    std::string startOffsetText;
    bool noTime = false;
    bool disqualified = false;
    bool didNotFinish = false;
    bool loanCard = false;
    bool mainCardUser = true;
    bool foundInRegister = false;
};
