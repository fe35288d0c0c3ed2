/*
 * Prepares and writes the split report for one competitor row of the main grid. CollectSplitReport
 * copies the row's texts and key into m_splitReportRecord, SplitReportJobOf builds a job from that
 * record, and PrintSplitReport runs both and passes the job on. The record is shared state, so a
 * job shows whatever was collected last.
 */
#include "app/MainFrame.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "reports/SplitReportJob.h"
#include "reports/SplitReportWriter.h"
#include "texts/LanguageContext.h"
#include "texts/TextFields.h"

bool CMainFrame::CollectSplitReport(CMainGrid::CTreeItem *row)
{
    m_splitReportRecord.LoadCaptions();
    // A null row, a missing grid or a row without a parent gives false; the competitor fields then
    // keep their earlier values.
    CMainGrid::CTreeItem *course = row && m_mainGrid ? m_mainGrid->GetParentItem(row) : nullptr;
    if (!course)
        return false;
    CompetitorRecord &competitor = m_splitReportRecord.competitor;
    competitor.name = row->GetData()->GetSubItemText(CompetitorCell::Name);
    competitor.course = course->GetData()->GetItemText();
    competitor.result = TrimText(row->GetData()->GetSubItemText(CompetitorCell::Result));
    competitor.key = row->GetKey();
    return true;
}

bool CMainFrame::PrintSplitReport(CMainGrid::CTreeItem *row)
{
    if (!CollectSplitReport(row))
        return false;
    WriteSplitReport(SplitReportJobOf(m_splitReportRecord));
    return true;
}

SplitReportJob CMainFrame::SplitReportJobOf(const CSplitReportRecord &record)
{
    SplitReportJob job;
    job.competitor = record.competitor;
    job.captions = record.captions;
    // A key without a person leaves the punches at their default, and the job is still returned.
    if (const CPerson *person = FindCompetitorPerson(record.competitor.key))
        job.punches = person->GetPunches();
    job.programFolder = GetProgramFolder();
    job.language = CLanguageContext::LanguageSetting(Settings());
    return job;
}
