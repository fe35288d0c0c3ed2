#pragma once

#include "competition/CompetitorRecord.h"

#include <string>

// The personal split report of one competitor row as the main frame collects it: the row's texts,
// the captions of the report in the current language.
class CSplitReportRecord
{
public:
    struct Captions
    {
        std::string printedAt;
        std::string name;
        std::string course;
        std::string result;
        std::string time;
        std::string number;
        std::string code;
        std::string leg;
    };

    CSplitReportRecord() = default;
    virtual ~CSplitReportRecord() = default;

    // Empties the competitor texts and loads the captions of the current language.
    void LoadCaptions();

    CompetitorRecord competitor;
    Captions captions;
};
