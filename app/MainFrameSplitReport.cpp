#include "app/MainFrame.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "competition/TextFields.h"
#include "reports/SplitReportJob.h"
#include "reports/SplitReportWriter.h"

bool CMainFrame::CollectSplitReport(CMainGrid::CTreeItem *row)
{
    m_splitReportRecord.LoadCaptions();
    CMainGrid::CTreeItem *course = row && m_mainGrid ? m_mainGrid->GetParentItem(row) : nullptr;
    if (!course)
        return false;
    CompetitorRecord &competitor = m_splitReportRecord.competitor;
    competitor.name = row->GetData()->GetSubItemText(CompetitorCell::Name);
    competitor.course = course->GetData()->GetItemText();
    competitor.result = TrimText(row->GetData()->GetSubItemText(CompetitorCell::Result));
    competitor.key = row->GetKey();
    m_splitReportRecord.frame = this;
    return true;
}

bool CMainFrame::PrintSplitReport(CMainGrid::CTreeItem *row)
{
    if (!CollectSplitReport(row))
        return false;
    WriteSplitReport(SplitReportJob::FromRecord(m_splitReportRecord));
    return true;
}
