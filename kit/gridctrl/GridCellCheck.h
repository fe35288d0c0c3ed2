#pragma once

#include "kit/gridctrl/GridCell.h"

// A check box cell: a click in it toggles the check, with the grid telling its
// parent before and after (GVN_CHECKCHANGING, GVN_CHECKCHANGED).
class CGridCellCheck : public CGridCell
{
public:
    bool IsCheckCell() const override { return true; }
    bool GetCheck() const { return m_checked; }
    void SetCheck(bool checked) { m_checked = checked; }

private:
    bool m_checked = false;
};
