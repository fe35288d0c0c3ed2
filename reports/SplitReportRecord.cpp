/*
 * Prepares a record for the next competitor by emptying the old texts and reading the captions
 * afresh.
 */
#include "reports/SplitReportRecord.h"

#include "reports/ReportTextIds.h"
#include "texts/LanguageString.h"

void CSplitReportRecord::LoadCaptions()
{
    // Anything set in the competitor before this call is lost, so callers fill it in afterwards.
    competitor.Clear();
    captions.printedAt = LoadLanguageString(report_text_id::PrintedAt);
    captions.name = LoadLanguageString(report_text_id::Name);
    captions.course = LoadLanguageString(report_text_id::Course);
    captions.result = LoadLanguageString(report_text_id::Result);
    captions.time = LoadLanguageString(report_text_id::TimePrefix);
    captions.number = LoadLanguageString(report_text_id::Number);
    captions.code = LoadLanguageString(report_text_id::Code);
    captions.leg = LoadLanguageString(report_text_id::Leg);
}
