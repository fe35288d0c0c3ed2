#pragma once

#include <string>

// One competitor row as seven texts, handed between windows and filled from rows.
class CompetitorRecord
{
public:
    CompetitorRecord() = default;
    virtual ~CompetitorRecord() = default;

    void Clear() { *this = CompetitorRecord(); }

    std::string name;
    std::string club;
    std::string card;
    std::string result;
    std::string status;
    std::string key;
    std::string course;
};
