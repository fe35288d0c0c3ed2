/*
 * Lets the user pick one course from a list built from the main grid. The constructor creates the
 * grid window and buttons, opening the dialog fills the rows, and OK stores the clicked row for
 * the caller to read.
 */
#include "ui/competition/KopioitavanRadanValintaDlg.h"

#include "kit/supergrid/SuperGridView.h"
#include "platform/Prompts.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kCaptionText = 63158;
constexpr int kChooseText = 63159;
constexpr int kCancelText = 63130;
} // namespace

CKopioitavanRadanValintaDlg::CKopioitavanRadanValintaDlg(const CMainGrid *mainGrid, QWidget *parent)
    : CNewDialog(kDialogId, parent), m_grid(mainGrid)
{
    auto *layout = new QHBoxLayout(this);
    // The frame keeps its control id but is hidden and left out of the layout; the grid window
    // takes the visible place.
    QWidget *frame = AddControl<QWidget>(kFrameId);
    frame->hide();
    m_gridWindow = new CSuperGridView(m_grid, this);
    RegisterControl(kListId, m_gridWindow);
    m_gridWindow->setMinimumSize(230, 160);
    layout->addWidget(m_gridWindow);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(AddControl<QPushButton>(IDOK));
    buttons->addWidget(AddControl<QPushButton>(IDCANCEL));
    buttons->addStretch();
    layout->addLayout(buttons);
}

void CKopioitavanRadanValintaDlg::OnInitDialog()
{
    SetCaptionFromText(kCaptionText);
    SetDlgItemTextFromText(IDOK, kChooseText);
    SetDlgItemTextFromText(IDCANCEL, kCancelText);
    m_grid.InitializeGrid();
}

void CKopioitavanRadanValintaDlg::OnOK()
{
    // Cancel does not come through here, so m_chosenIndex then keeps its earlier value, -1 at
    // first.
    m_chosenIndex = m_grid.GetClickedRow();
    CNewDialog::OnOK();
}
