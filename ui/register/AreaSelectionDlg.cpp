/*
 * Shows the caller's club map in a tree grid and works on that map by reference, so changes remain
 * even after Cancel. Opening has two stages: OnInitDialog sets the texts and posts a message, and
 * handling that message creates the grid in place of an empty frame. Until then the grid pointers
 * are null, which the other methods must allow for.
 */
#include "ui/register/AreaSelectionDlg.h"

#include "kit/LanguageTexts.h"
#include "kit/supergrid/SuperGridView.h"
#include "platform/Messages.h"
#include "platform/Prompts.h"
#include "register/RegisterTextIds.h"
#include "ui/register/AreaSelectionGrid.h"
#include "ui/register/AreaSelectionImages.h"
#include "ui/register/ClubDlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

CAreaSelectionDlg::CAreaSelectionDlg(std::map<std::string, CClub> &clubs, bool showAddButton, QWidget *parent)
    : CNewDialog(kDialogId, parent), m_clubs(clubs), m_showAddButton(showAddButton)
{
    auto *layout = new QVBoxLayout(this);
    auto *placeholder = AddControl<QFrame>(kPlaceholderId);
    placeholder->setFrameShape(QFrame::Box);
    placeholder->setMinimumSize(260, 320);
    layout->addWidget(placeholder, 1);
    auto *hint = AddControl<QLabel>(kHintId);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(AddControl<QPushButton>(kAddClubId));
    buttons->addStretch();
    buttons->addWidget(AddControl<QPushButton>(IDOK));
    buttons->addWidget(AddControl<QPushButton>(IDCANCEL));
    layout->addLayout(buttons);
    connect(Control<QPushButton>(kAddClubId), &QPushButton::clicked, this, &CAreaSelectionDlg::OnAddClub);
}

CAreaSelectionDlg::~CAreaSelectionDlg()
{
    // The view refers to the grid, and members are destroyed before QWidget deletes its children.
    // Deleting the view here keeps it from outliving its grid; a null pointer does no harm.
    delete m_gridWindow;
}

void CAreaSelectionDlg::OnInitDialog()
{
    UpdateTitle();
    SetDlgItemTextFromText(kHintId, RegisterText::AreaSelectionHint);
    SetDlgItemTextFromText(kAddClubId, RegisterText::AddClubButton);
    SetDlgItemTextFromText(IDOK, RegisterText::OkButton);
    SetDlgItemTextFromText(IDCANCEL, RegisterText::CancelButton);
    GetDlgItem(kAddClubId)->setVisible(m_showAddButton);
    // Retries until the message is accepted, giving other threads a turn between attempts.
    while (!PostMessage(this, WM_CREATE_AREA_GRID))
        QThread::yieldCurrentThread();
}

void CAreaSelectionDlg::OnWindowMessage(WindowMessage &message)
{
    // A repeated message must not build a second grid, since the first view would lose the grid it
    // shows.
    if (message.Message() == WM_CREATE_AREA_GRID && !m_grid)
        OnCreateGrid();
}

void CAreaSelectionDlg::OnCreateGrid()
{
    QWidget *placeholder = GetDlgItem(kPlaceholderId);
    m_grid = std::make_unique<CAreaSelectionGrid>(m_clubs);
    m_gridWindow = new CSuperGridView(*m_grid, this);
    RegisterControl(kGridId, m_gridWindow);
    m_gridWindow->SetImages(AreaSelectionImages());
    m_gridWindow->setFrameShadow(QFrame::Sunken);
    m_grid->SetWindow(m_gridWindow);
    m_grid->SetRemovedHandler([this] { UpdateTitle(); });
    m_grid->InitializeGrid();
    // replaceWidget takes the frame out of the layout without deleting it, so the frame is hidden
    // separately below.
    if (auto *boxLayout = qobject_cast<QBoxLayout *>(layout()))
        boxLayout->replaceWidget(placeholder, m_gridWindow);
    m_gridWindow->setFocusPolicy(Qt::StrongFocus);
    m_gridWindow->show();
    placeholder->hide();
}

void CAreaSelectionDlg::UpdateTitle()
{
    std::string title = LanguageTexts::Text(RegisterText::AreaSelectionCaption);
    // An empty map leaves the plain caption; twelve clubs add "(12" and the word for pieces.
    if (!m_clubs.empty())
        title +=
            " (" + std::to_string(m_clubs.size()) + " " + LanguageTexts::Text(RegisterText::Pieces) + ")";
    SetWindowText(title);
}

void CAreaSelectionDlg::OnAddClub()
{
    CClubDlg dialog;
    if (dialog.DoModal() != IDOK)
        return;
    // try_emplace keeps an entry that already has this acronym.
    m_clubs.try_emplace(dialog.acronym,
                        CClub("-1", dialog.acronym, dialog.name, dialog.country, dialog.area));
    if (!m_grid)
        return;
    // Fill only adds rows, so the old ones must go first or each club would appear twice. Before
    // the grid exists nothing is needed here, as its creation reads the map.
    m_grid->DeleteAllRows();
    m_grid->Fill();
}
