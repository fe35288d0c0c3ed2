#pragma once

#include "competition/Club.h"
#include "kit/NewDialog.h"

#include <map>
#include <memory>
#include <string>

class CAreaSelectionGrid;
class CSuperGridView;

// Shows a club map by area and edits it in place: every removal takes clubs out of the map at
// once; with the add-club button new clubs go into the register and into the map.
class CAreaSelectionDlg : public CNewDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 160;
    static constexpr int kPlaceholderId = 1170;
    static constexpr int kHintId = 1172;
    static constexpr int kAddClubId = 1071;
    static constexpr int kGridId = 4097;

    CAreaSelectionDlg(std::map<std::string, CClub> &clubs, bool showAddButton, QWidget *parent = nullptr);
    ~CAreaSelectionDlg() override;

    // Null until the posted creation message has been handled.
    CAreaSelectionGrid *Grid() const { return m_grid.get(); }
    CSuperGridView *GridWindow() const { return m_gridWindow; }
    void UpdateTitle();

protected:
    void OnInitDialog() override;
    void OnWindowMessage(WindowMessage &message) override;

private:
    void OnCreateGrid();
    void OnAddClub();

    std::map<std::string, CClub> &m_clubs;
    bool m_showAddButton;
    std::unique_ptr<CAreaSelectionGrid> m_grid;
    CSuperGridView *m_gridWindow = nullptr;
};
