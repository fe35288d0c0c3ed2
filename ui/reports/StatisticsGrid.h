#pragma once

#include "kit/gridctrl/GridCtrl.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CEvent;
class CStatisticsDlg;

// The report of the statistics dialog: a summary row per stored event with its participant counts
// and a totals row, or the number of events of each register person.
class CStatisticsGrid : public CGridCtrl
{
    Q_OBJECT

public:
    static constexpr uint32_t kTotalsColour = 0xF5EBEB; // RGB(235, 235, 245)

    explicit CStatisticsGrid(QWidget *parent = nullptr);

    void SetUp();
    void SetHeaders(bool perPerson);
    void SetColumns(bool men, bool women, bool boys, bool girls, bool persons, bool clubs);
    void FillSummary(const std::string &from, const std::string &to);
    void FillPersonStatistics(const std::string &from, const std::string &to, int minimum);
    void AddTotalsRow(const std::vector<CEvent> &events);
    void DeleteSelectedEvent(CStatisticsDlg &dialog);
    void EditSelectedEvent(CStatisticsDlg &dialog);
    void SaveToFile();
    void PrintReport();

private:
    enum Flag { Men, Women, Boys, Girls, Persons, Clubs, FlagCount };

    void Clear();
    void AppendColumn(int textId);
    int AppendRow();
    void AddEventRow(CEvent &event);
    void FillCountCells(int row, const int (&counts)[FlagCount]);
    void AddPersonRows(int minimum);
    void FitAndRedraw();
    // The selected event row, or -1 after telling the user to choose one.
    int SelectedEventRow();
    std::string ReportText() const;

    bool m_flags[FlagCount] = {true, true, true, true, true, true};
    int m_totalMen = 0;
    int m_totalWomen = 0;
    int m_totalBoys = 0;
    int m_totalGirls = 0;
    bool m_personView = false;
    std::map<std::string, int> m_personCounts;
};
