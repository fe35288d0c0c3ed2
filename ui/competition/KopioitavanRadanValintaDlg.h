#pragma once

#include "kit/NewDialog.h"
#include "ui/competition/KopioitavaRataPohjaGrid.h"

class CMainGrid;
class CSuperGridView;

// Chooses the course whose codes the course dialog copies.
class CKopioitavanRadanValintaDlg : public CNewDialog
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 30029;
    static constexpr int kListId = 4097;
    static constexpr int kFrameId = 30054;

    explicit CKopioitavanRadanValintaDlg(const CMainGrid *mainGrid, QWidget *parent = nullptr);

    // The chosen course's index among the course rows; -1 for none.
    int GetChosenIndex() const { return m_chosenIndex; }
    CKopioitavaRataPohjaGrid &Grid() { return m_grid; }
    CSuperGridView *GridWindow() const { return m_gridWindow; }

protected:
    void OnInitDialog() override;
    void OnOK() override;

private:
    CKopioitavaRataPohjaGrid m_grid;
    CSuperGridView *m_gridWindow = nullptr;
    int m_chosenIndex = -1;
};
