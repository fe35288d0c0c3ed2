/*
 * Declares a dialog that owns the search criteria and leaves the report itself to the grid. The
 * public handlers are wired to buttons, and OnSearch is also the grid's way back into the dialog
 * after a stored event has changed.
 */
#pragma once

#include "kit/NewDialog.h"

#include <QDate>

class CStatisticsGrid;
class QDateEdit;
class QSpinBox;

// The statistics of the stored events over a date range: a summary per event or the number of
// events of each person, saved to a file or printed; an event is edited or deleted from here.
class CStatisticsDlg : public CNewDialog
{
    Q_OBJECT

public:
    // The ids tie a widget to its text and its handler, so each value here has to stay distinct.
    static constexpr int kDialogId = 145;
    static constexpr int kFromDateId = 1101;
    static constexpr int kToDateId = 1102;
    static constexpr int kRangeGroupId = 1103;
    static constexpr int kSearchId = 1104;
    static constexpr int kSettingsGroupId = 1105;
    static constexpr int kPersonsCheckId = 1106;
    static constexpr int kMenCheckId = 1107;
    static constexpr int kWomenCheckId = 1108;
    static constexpr int kBoysCheckId = 1109;
    static constexpr int kGirlsCheckId = 1110;
    static constexpr int kClubsCheckId = 1114;
    static constexpr int kPrintId = 1115;
    static constexpr int kSaveToFileId = 1116;
    static constexpr int kReportGroupId = 1117;
    static constexpr int kEditId = 1119;
    static constexpr int kDeleteId = 1097;
    static constexpr int kCriteriaGroupId = 1086;
    static constexpr int kSummaryRadioId = 1127;
    static constexpr int kPersonRadioId = 1128;
    static constexpr int kMinimumEditId = 1167;
    static constexpr int kMinimumSpinId = 1168;
    static constexpr int kMinimumLabelId = 1169;
    static constexpr int kGridId = 6002;

    explicit CStatisticsDlg(QWidget *parent = nullptr);

    void OnSearch();
    void OnPrint();
    void OnSaveToFile();
    void OnEditEvent();
    void OnDeleteEvent();
    void OnSummaryStatistics();
    void OnPersonStatistics();
    void ShowCategoryChecks(bool show);
    CStatisticsGrid *GetGrid() const { return m_grid; }
    // Gives the mode as of the last data exchange, not the radio buttons' state at this moment.
    int GetMode() const { return m_mode; }
    int GetRememberedMinimum() const { return m_rememberedMinimum; }

protected:
    void OnInitDialog() override;

private:
    void BuildLayout();
    void SetTexts();
    void DoDataExchange(bool saveAndValidate);

    // The widget pointers are set by BuildLayout in the constructor. The widgets sit in the
    // dialog's layouts, so Qt's parent tree deletes them.
    CStatisticsGrid *m_grid = nullptr;
    QSpinBox *m_minimumSpin = nullptr;
    QDateEdit *m_fromDate = nullptr;
    QDateEdit *m_toDate = nullptr;
    int m_minimum = 0;
    int m_rememberedMinimum = 0;
    // 0 is the summary, 1 the person report and -1 no choice; OnInitDialog starts with 0.
    int m_mode = -1;
    QDate m_from;
    QDate m_to;
};
