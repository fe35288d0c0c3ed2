/*
 * Declares the dialog that joins a punches grid, a legend and the status marks. The caller
 * constructs it with the course and competitor, sets the marks, runs it and, after OK, reads the
 * marks and calls ApplyToPerson.
 */
#pragma once

#include "kit/NewDialog.h"

#include <string>

class CGridCtrl;
class CPerson;
class CPunchesGrid;
class QMenu;

// One competitor's punches against one course, with the status marks and hand corrections; after
// OK the caller reads the marks and applies the grid's punches to the competitor.
class CPunchesDlg : public CNewDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 166;
    static constexpr int kPunchGridId = 6001;
    static constexpr int kLegendGridId = 6002;
    static constexpr int kHeaderId = 1198;
    static constexpr int kNoTimeId = 1016;
    static constexpr int kDisqualifiedId = 1012;
    static constexpr int kDidNotFinishId = 1013;
    static constexpr int kDeletePunchCommand = 30138;
    static constexpr int kAddMissingPunchCommand = 30140;

    CPunchesDlg(const std::string &courseCodes, const std::string &countedLegs, CPerson *competitor,
                QWidget *parent = nullptr);

    // Shows name, club and time; an empty timeText means the time is taken from the competitor's
    // stored punches.
    void SetHeaderText(const std::string &timeText);
    void ApplyToPerson();
    void OnDeletePunch();
    void OnAddMissingPunch();
    CPunchesGrid *GetPunchesGrid() const { return m_grid; }
    QMenu *GetPunchMenu() const { return m_punchMenu; }

    // In and out values: copied to the checkboxes on opening and written back on OK only.
    bool noTime = false;
    bool disqualified = false;
    bool didNotFinish = false;

protected:
    void OnInitDialog() override;
    void OnOK() override;
    void OnWindowMessage(WindowMessage &message) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void BuildLayout();
    void FillLegend();
    void SetTexts();
    void ShowPunchMenu(const QPoint &screenPoint);
    void PostPunchMenu(const QPoint &screenPoint);

    std::string m_courseCodes;
    std::string m_countedLegs;
    // Not owned, and may be null; the grid gets the same pointer and writes the corrected punches
    // through it.
    CPerson *m_competitor;
    CPunchesGrid *m_grid;
    CGridCtrl *m_legend;
    QMenu *m_punchMenu;
};
