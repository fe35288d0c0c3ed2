#pragma once

#include "competition/MainGrid.h"

// A read-only list of the main grid's courses for the course dialogs: one row per course row,
// selection and clicks only (no menu, Delete, edit or drag, which would change the frame's count).
class CCourseListGrid : public CMainGrid
{
public:
    explicit CCourseListGrid(const CMainGrid *mainGrid) : m_mainGrid(mainGrid) {}

    void InsertColumns() override;
    void OnLButtonDown(const HitTest &hitTest) override;
    void OnRButtonDown(const HitTest &hitTest) override;
    void OnDoubleClick(const HitTest &hitTest) override;
    bool OnBeginDrag(const HitTest &hitTest) override;
    bool EditCell(int row, int column) override;
    bool OpenCellControl() override;
    void OnKeyDown(const KeyRecord &key) override;

    // The list row of the last press; -1 when it was not on a row.
    int GetClickedRow() const { return m_clickedRow; }
    void SetClickedRow(int row) { m_clickedRow = row; }

protected:
    // Adds a course row carrying a copy of the course row's data, image 1, for every course row.
    void AddCourseRows();
    const CMainGrid *MainGridOf() const { return m_mainGrid; }

private:
    const CMainGrid *m_mainGrid;
    int m_clickedRow = -1;
};
