#pragma once

#include <string>

// The punch-station handler. Here: the clock fix-up of the card times it reads.
class CKordaneHandler
{
public:
    // A card whose finish hour is below its start hour passed noon (12-hour card, reply code
    // "B1") or midnight: its times below the start hour gain 12 or 24 hours ("%02d:%02d:%02d",
    // the fraction dropped). Other values are returned unchanged.
    static std::string FixTime(const std::string &code, const std::string &start, const std::string &finish,
                               const std::string &value);
};
