/*
 * Searches register persons by the given criteria and shows them in a grid where they can be
 * edited, added and deleted. The constructor builds the controls and connects the buttons, but the
 * grid is made in OnInitDialog, so the handlers that use it need an initialised dialog. A new
 * search and closing both pass through AskToSaveEdits, which can stop them. Club removal compares
 * the register with an acronym map that the area dialog works on.
 */
#include "ui/register/PersonsDlg.h"

#include "competition/BClubNode.h"
#include "competition/BClubTree.h"
#include "texts/TextFields.h"
#include "kit/LanguageTexts.h"
#include "platform/Prompts.h"
#include "platform/TextConversion.h"
#include "platform/WaitCursor.h"
#include "register/DatabaseHandler.h"
#include "register/PersonSearchCriteria.h"
#include "register/RegisterTextIds.h"
#include "ui/register/AreaSelectionDlg.h"
#include "ui/register/PersonDlg.h"
#include "ui/register/PersonsGrid.h"
#include "ui/register/RegisterLists.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <set>

namespace {

// Stands in a club search for a field that must not narrow the result, so a search with five of
// these reads every club.
const char *const kUnused = "-1";

// Pairs a number with a text id. The number is a control id in kControlTexts and an import source
// number in kImportSources.
struct ControlText
{
    int id;
    int textId;
};
constexpr ControlText kControlTexts[] = {{1086, RegisterText::SearchCriteria},
                                         {1057, RegisterText::NameLabel},
                                         {1050, RegisterText::ClubLabel},
                                         {1083, RegisterText::AreaLabel},
                                         {1061, RegisterText::CardLabel},
                                         {1164, RegisterText::PersonType},
                                         {CPersonsDlg::kSearchId, RegisterText::Search},
                                         {1093, RegisterText::ImportGroup},
                                         {CPersonsDlg::kImportId, RegisterText::ImportButton},
                                         {1097, RegisterText::ExportGroup},
                                         {CPersonsDlg::kExportCsvId, RegisterText::ExportCsvButton},
                                         {1085, RegisterText::PersonsGroup},
                                         {CPersonsDlg::kAreasAndClubsId, RegisterText::AreasAndClubsButton},
                                         {CPersonsDlg::kClearRegisterId, RegisterText::ClearRegisterButton},
                                         {CPersonsDlg::kAddId, RegisterText::AddPersonButton},
                                         {CPersonsDlg::kDeleteId, RegisterText::Remove},
                                         {CPersonsDlg::kSaveId, RegisterText::SaveButton},
                                         {IDOK, RegisterText::ExitButton}};

// The import sources in the order of the list, with their source numbers.
constexpr ControlText kImportSources[] = {{1, 63300}, {3, 63486}, {4, 63441}, {5, 63442}, {2, 63388}};

QLineEdit *LimitedEdit(QLineEdit *edit, int maxLength)
{
    // Returns the same edit, so that creating, limiting and placing it fit in one expression in
    // BuildLayout.
    edit->setMaxLength(maxLength);
    return edit;
}

// Every register club in the tree, in acronym order.
void ReadClubTree(CBClubTree &tree)
{
    CDatabaseHandler handler;
    handler.AddClubOrderBy("acronym", "asc");
    handler.SearchClubsToTree(tree, kUnused, kUnused, kUnused, kUnused, kUnused);
}

} // namespace

CPersonsDlg::CPersonsDlg(QWidget *parent) : CNewDialog(kDialogId, parent)
{
    // ConnectButtons looks the buttons up by id, so they must have been created first.
    BuildLayout();
    ConnectButtons();
}

void CPersonsDlg::BuildLayout()
{
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *criteria = AddControl<QGroupBox>(1086);
    // Columns 0 and 1 hold name, club and area; columns 2 and 3 hold card, type and the search
    // button.
    auto *criteriaLayout = new QGridLayout(criteria);
    criteriaLayout->addWidget(AddControl<QLabel>(1057, criteria), 0, 0);
    criteriaLayout->addWidget(LimitedEdit(AddControl<QLineEdit>(kNameId, criteria), kNameLimit), 0, 1);
    criteriaLayout->addWidget(AddControl<QLabel>(1050, criteria), 1, 0);
    criteriaLayout->addWidget(LimitedEdit(AddControl<QLineEdit>(kClubId, criteria), kClubLimit), 1, 1);
    criteriaLayout->addWidget(AddControl<QLabel>(1083, criteria), 2, 0);
    m_area = AddControl<QComboBox>(kAreaId, criteria);
    criteriaLayout->addWidget(m_area, 2, 1);
    criteriaLayout->addWidget(AddControl<QLabel>(1061, criteria), 0, 2);
    auto *card = LimitedEdit(AddControl<QLineEdit>(kCardId, criteria), kCardLimit);
    card->setAlignment(Qt::AlignRight);
    // Lets in digits only, and also an empty field, which leaves the card out of the search.
    card->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), card));
    criteriaLayout->addWidget(card, 0, 3);
    criteriaLayout->addWidget(AddControl<QLabel>(1164, criteria), 1, 2);
    m_personType = AddControl<QComboBox>(kTypeId, criteria);
    criteriaLayout->addWidget(m_personType, 1, 3);
    criteriaLayout->addWidget(AddControl<QPushButton>(kSearchId, criteria), 2, 3);
    top->addWidget(criteria, 2);

    auto *transfers = new QVBoxLayout;
    auto *import = AddControl<QGroupBox>(1093);
    auto *importLayout = new QVBoxLayout(import);
    m_importSource = AddControl<QComboBox>(kImportSourceId, import);
    importLayout->addWidget(m_importSource);
    importLayout->addWidget(AddControl<QPushButton>(kImportId, import));
    transfers->addWidget(import);
    auto *exportGroup = AddControl<QGroupBox>(1097);
    auto *exportLayout = new QVBoxLayout(exportGroup);
    exportLayout->addWidget(AddControl<QPushButton>(kExportCsvId, exportGroup));
    transfers->addWidget(exportGroup);
    top->addLayout(transfers, 1);
    layout->addLayout(top);

    auto *persons = AddControl<QGroupBox>(1085);
    auto *personsLayout = new QVBoxLayout(persons);
    auto *place = AddControl<QLabel>(kGridPlaceId, persons);
    // The hidden label only marks the place of the grid: OnInitDialog finds it by id and puts the
    // grid into its parent's layout.
    place->hide();
    personsLayout->addWidget(place);
    // The stretch gives this group the extra height when the dialog grows.
    layout->addWidget(persons, 1);

    auto *buttons = new QHBoxLayout;
    for (int id : {kAreasAndClubsId, kClearRegisterId})
        buttons->addWidget(AddControl<QPushButton>(id));
    buttons->addStretch();
    for (int id : {kAddId, kDeleteId, kSaveId, static_cast<int>(IDOK)})
        buttons->addWidget(AddControl<QPushButton>(id));
    layout->addLayout(buttons);
    // Enter in a criteria field should start a search, not close the dialog, so the exit button
    // gives up the default role and the search button takes it.
    Control<QPushButton>(IDOK)->setDefault(false);
    Control<QPushButton>(IDOK)->setAutoDefault(false);
    Control<QPushButton>(kSearchId)->setDefault(true);
    resize(820, 600);
}

void CPersonsDlg::ConnectButtons()
{
    // Each button id is paired with a member that takes no arguments, so one loop can connect them
    // all. The exit button is not listed; its work is in OnOK.
    const std::pair<int, void (CPersonsDlg::*)()> handlers[] = {
        {kSearchId, &CPersonsDlg::OnSearch},
        {kAddId, &CPersonsDlg::OnAdd},
        {kSaveId, &CPersonsDlg::OnSave},
        {kDeleteId, &CPersonsDlg::OnDelete},
        {kImportId, &CPersonsDlg::OnImport},
        {kAreasAndClubsId, &CPersonsDlg::OnAreasAndClubs},
        {kClearRegisterId, &CPersonsDlg::OnClearRegister},
        {kExportCsvId, &CPersonsDlg::OnExportCsv}};
    for (const auto &[id, handler] : handlers)
        connect(Control<QPushButton>(id), &QPushButton::clicked, this, handler);
}

void CPersonsDlg::SetTexts()
{
    for (const ControlText &text : kControlTexts)
        SetDlgItemTextFromText(text.id, text.textId);
}

// Fills the texts and lists, then creates the grid in the place BuildLayout reserved. Until this
// has run, m_grid is null.
void CPersonsDlg::OnInitDialog()
{
    SetTexts();
    RegisterLists::FillSorted(*m_personType, RegisterLists::PersonTypeItems(true));
    FillAreaCombo();
    FillImportSources();
    QWidget *place = GetDlgItem(kGridPlaceId);
    m_grid = new CPersonsGrid(place->parentWidget());
    RegisterControl(CPersonsGrid::kControlId, m_grid);
    place->parentWidget()->layout()->addWidget(m_grid);
    m_grid->setFrameShape(QFrame::StyledPanel);
    // A repeated search asked for by the grid takes the same path as the button, including the
    // question about unsaved edits.
    m_grid->SetSearchAgain([this] { OnSearch(); });
    m_grid->KeepSearchConnection();
    // The grid reports cell events here; OnNotify passes those of the two check box columns back
    // to it.
    connect(m_grid, &CPersonsGrid::Notification, this, &CPersonsDlg::OnNotify);
    SetCaptionFromText(RegisterText::PersonRegister);
    m_grid->SetUpColumns();
}

void CPersonsDlg::FillImportSources()
{
    m_importSource->clear();
    // The source number travels as item data, because it differs from the position: the second
    // entry, index 1, carries source 3.
    for (const ControlText &source : kImportSources)
        m_importSource->addItem(ToQString(LanguageTexts::Text(source.textId)), source.id);
    m_importSource->setCurrentIndex(0);
}

void CPersonsDlg::FillAreaCombo()
{
    // The old entries go first, so when the search finds no clubs the combo is left empty.
    m_area->clear();
    CDatabaseHandler handler;
    handler.AddClubOrderBy("area", "asc");
    std::vector<CClub> clubs;
    if (handler.SearchClubs(clubs, kUnused, kUnused, kUnused, kUnused, kUnused) !=
        CDatabaseHandler::RESULT_FOUND)
        return;
    // Many clubs can share an area. The insert succeeds only the first time, so three clubs in
    // "North" give one entry; clubs without an area are skipped.
    std::set<std::string> added;
    std::vector<RegisterLists::Item> areas;
    for (const CClub &club : clubs)
        if (!club.GetArea().empty() && added.insert(club.GetArea()).second)
            areas.emplace_back(club.GetArea(), 0);
    // The blank entry lets the user search without choosing an area.
    areas.emplace_back("", 0);
    RegisterLists::FillSorted(*m_area, std::move(areas));
}

bool CPersonsDlg::AskToSaveEdits()
{
    // Without edits there is no question and the caller goes on at once.
    if (!m_grid->IsModified())
        return true;
    const int answer = ShowMessageBox(LanguageTexts::Text(RegisterText::SaveChangedData),
                                      MB_YESNOCANCEL | MB_ICONQUESTION, {}, this);
    if (answer == IDCANCEL)
        return false;
    // Both Yes and No let the caller continue; only Yes writes the edits first.
    if (answer == IDYES)
        m_grid->SaveChanges();
    return true;
}

void CPersonsDlg::OnSearch()
{
    // The question comes before anything else, because the fill below replaces the rows that hold
    // the edits. After Yes they are saved even if the criteria then turn out to be empty.
    if (!AskToSaveEdits())
        return;
    // The order must follow the members of CPersonSearchCriteria: name, club, card, area, type.
    // The area is converted because the combo holds Qt text.
    const CPersonSearchCriteria criteria{GetDlgItemText(kNameId), GetDlgItemText(kClubId),
                                         GetDlgItemText(kCardId), ToCp1252(m_area->currentText()),
                                         RegisterLists::SelectedData(*m_personType)};
    // Tests the criteria as typed, before the unused ones are marked; a search with none is
    // refused and the grid keeps its rows.
    if (criteria.IsEmpty()) {
        ShowMessageBox(LanguageTexts::Text(RegisterText::EnterCriteria), MB_OK, {}, this);
        return;
    }
    const CPersonSearchCriteria marked = criteria.WithUnusedMarked();
    WaitCursor wait;
    m_grid->FillFromSearch(marked.name, marked.club, marked.cardNumber, marked.area, marked.personType);
}

void CPersonsDlg::OnAdd()
{
    CPersonDlg dialog;
    if (dialog.DoModal() != IDOK)
        return;
    // The person dialog can add clubs too, so the grid's club combos are brought up to date before
    // a row is added.
    m_grid->RefreshClubCombos();
    // The id is -1 when the dialog updated a person already in the register, and then no row is
    // added.
    if (dialog.GetNewPersonId() != -1)
        m_grid->AddPersonRow(dialog.GetNewPersonId());
    m_grid->SaveChanges();
}

void CPersonsDlg::OnSave()
{
    m_grid->SaveChanges();
}

void CPersonsDlg::OnDelete()
{
    m_grid->DeleteSelected();
}

// Builds the map OnAreasAndClubs hands to the area dialog. The key is the acronym, and emplace
// keeps the first club if two share one.
std::map<std::string, CClub> CPersonsDlg::CollectClubs(CBClubTree &tree)
{
    std::map<std::string, CClub> clubs;
    auto [nodes, count] = tree.GetNodeArray();
    for (int index = 0; index < count; ++index) {
        // The cast relies on the tree holding only CBClubNode objects; the club is copied out, so
        // the map does not depend on the tree.
        const CClub club = static_cast<CBClubNode *>(nodes[index])->GetClub();
        clubs.emplace(club.GetAcronym(), club);
    }
    return clubs;
}

std::vector<int> CPersonsDlg::CollectRemovedClubIds(CBClubTree &tree,
                                                    const std::map<std::string, CClub> &clubs)
{
    // Compares by acronym but returns ids, which is what the delete takes. With clubs A (1), B (2)
    // and C (3) in the tree and A and C in the map, the result is {2}.
    std::vector<int> removed;
    auto [nodes, count] = tree.GetNodeArray();
    for (int index = 0; index < count; ++index) {
        const CClub club = static_cast<CBClubNode *>(nodes[index])->GetClub();
        if (!clubs.count(club.GetAcronym()))
            removed.push_back(TextToInt(club.GetId()));
    }
    return removed;
}

// Clubs added on the way are in the register already; every register club the map no longer
// holds is deleted with its persons, also when additions kept the count equal.
void CPersonsDlg::OnAreasAndClubs()
{
    std::map<std::string, CClub> clubs;
    {
        // The block ends the life of this tree before the dialog opens; only the map is needed
        // from it.
        CBClubTree tree;
        ReadClubTree(tree);
        clubs = CollectClubs(tree);
    }
    CAreaSelectionDlg areas(clubs, true);
    // Leaving the dialog any other way than by OK deletes nothing, whatever was changed in the
    // map.
    if (areas.DoModal() != IDOK)
        return;
    // The register is read again because the dialog may have added clubs. Such a club must also be
    // in the map, or it would count as removed and be deleted.
    CBClubTree tree;
    ReadClubTree(tree);
    const std::vector<int> removed = CollectRemovedClubIds(tree, clubs);
    // With nothing removed, the delete is not called at all.
    if (removed.empty())
        return;
    CDatabaseHandler handler;
    handler.DeleteClubs(removed);
}

void CPersonsDlg::OnClearRegister()
{
    // Only a clear Yes goes on; the whole register is at stake, not just the rows shown.
    if (ShowMessageBox(LanguageTexts::Text(RegisterText::ClearRegisterQuestion), MB_YESNO | MB_ICONQUESTION,
                       {}, this) != IDYES)
        return;
    CDatabaseHandler handler;
    handler.ClearRegister();
}

void CPersonsDlg::OnNotify(int code, int row, int column)
{
    // Only the loan card and main user columns need handling here; events from other columns are
    // ignored.
    if (column == CPersonsGrid::LoanCardColumn)
        m_grid->OnLoanCardCheck(row, column, code);
    else if (column == CPersonsGrid::MainCardUserColumn)
        m_grid->OnMainCardUserCheck(row, column, code);
}

void CPersonsDlg::OnOK()
{
    // Cancel in the question keeps the dialog open with the edits still in the grid; Yes and No
    // both close it.
    if (AskToSaveEdits())
        EndDialog(IDOK);
}
