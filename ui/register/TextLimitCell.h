#pragma once

#include "kit/gridctrl/GridCell.h"

// A text cell whose in-place editor takes at most a number of characters, digits only when asked.
class CTextLimitCell : public CGridCell
{
public:
    void SetLimit(int maxLength, bool digitsOnly)
    {
        m_maxLength = maxLength;
        m_digitsOnly = digitsOnly;
    }

    QWidget *CreateEditor(CGridCtrl &grid, int row, int column, QWidget *parent) override;
    std::string TextFromEditor(QWidget *editor) const override;

private:
    int m_maxLength = 32767;
    bool m_digitsOnly = false;
};
