#pragma once

#include "competition/CompetitorRecord.h"

#include <string>
#include <vector>

// One course of the main grid as the course-order dialog keeps it: its row extras and its
// competitor rows in grid order.
class CCourseOrderRecord
{
public:
    virtual ~CCourseOrderRecord() = default;

    std::string name;
    std::string codes;
    std::string countedLegs;
    std::string length;
    std::vector<CompetitorRecord> competitors;
};
