/*
 * Copies what a split report needs out of the frame and the record, so that the job can be written
 * later on another thread.
 */
#include "reports/SplitReportJob.h"

#include "app/LanguageContext.h"
#include "app/MainFrame.h"

SplitReportJob SplitReportJob::FromRecord(const CSplitReportRecord &record)
{
    SplitReportJob job;
    job.competitor = record.competitor;
    job.captions = record.captions;
    // The program folder stays empty here, so the writer produces nothing.
    if (!record.frame)
        return job;
    if (const CPerson *person = record.frame->FindCompetitorPerson(record.competitor.key))
        job.punches = person->GetPunches();
    job.programFolder = record.frame->GetProgramFolder();
    job.language = CLanguageContext::LanguageSetting(record.frame->Settings());
    return job;
}
