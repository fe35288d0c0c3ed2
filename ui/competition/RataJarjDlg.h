#pragma once

#include "competition/CourseOrderRecord.h"
#include "kit/NewDialog.h"
#include "ui/competition/RataJarjGrid.h"

#include <map>
#include <string>
#include <vector>

class CMainGrid;
class CSuperGridView;

// Chooses a new order of the courses: a course is moved up or down one place at a time. The main
// grid changes only when the caller applies the order after OK.
class CRataJarjDlg : public CNewDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 30031;
    static constexpr int kUpId = 30055;
    static constexpr int kDownId = 30056;
    static constexpr int kFrameId = 30054;
    static constexpr int kListId = 4097;

    explicit CRataJarjDlg(const CMainGrid *mainGrid, QWidget *parent = nullptr);

    void OnUp();
    void OnDown();
    void MoveSelection(int target);

    // The main grid's course positions in the new order: every course once, also where names repeat.
    const std::vector<int> &GetOrder() const { return m_order; }
    CRataJarjGrid &Grid() { return m_grid; }
    CSuperGridView *GridWindow() const { return m_gridWindow; }
    int GetCurrentIndex() const { return m_grid.GetClickedRow(); }

    // Course name → record of the first course of that name; the names in order, each followed by "#".
    std::map<std::string, CCourseOrderRecord> courseMap;
    std::string orderText;

protected:
    void OnInitDialog() override;

private:
    void BuildLayout();
    void CollectRecords();
    int SelectedCourseIndex() const;
    std::string CourseName(int position) const;
    void ShowOrder();

    const CMainGrid *m_mainGrid;
    CRataJarjGrid m_grid;
    CSuperGridView *m_gridWindow = nullptr;
    std::vector<int> m_order;
    int m_firstIndex = 0;
    int m_lastIndex = -1;
};
