#pragma once

#include <QComboBox>

#include <string>
#include <vector>

class CMainGrid;

// The short-lived candidate list that the main grid places over a name cell: it offers the
// candidate names and, when it loses the focus, reports the choice to the grid and closes.
class CComboInListView : public QComboBox
{
    Q_OBJECT

public:
    CComboInListView(CMainGrid &grid, int listRow, int column, const std::vector<std::string> &candidates,
                     QWidget *parent);

    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void GiveFocusBack();
    void EndChoice();

    CMainGrid &m_grid;
    int m_listRow;
    int m_column;
    std::vector<std::string> m_candidates;
    bool m_cancelled = false;
    bool m_ended = false;
};
