/*
 * Fills an editable grid from register searches, tracks whether anything was edited and writes the
 * rows back. SetUpColumns must run before rows are added, because it loads the shared club and
 * type options that FillRow gives to the combos. Search results go through AddRowsOf to FillRow,
 * which also keeps each person's record by row number. SaveChanges checks the rows, merges the
 * cells with those records and sends the whole grid in one update. Row 0 is the header throughout,
 * so loops over persons start at 1.
 */
#include "ui/register/PersonsGrid.h"

#include "texts/TextFields.h"
#include "kit/LanguageTexts.h"
#include "kit/gridctrl/GridCellCheck.h"
#include "kit/gridctrl/GridCellCombo.h"
#include "platform/Prompts.h"
#include "platform/TextConversion.h"
#include "register/DatabaseHandler.h"
#include "register/PersonSearchCriteria.h"
#include "register/RegisterTextIds.h"
#include "ui/register/RegisterLists.h"
#include "ui/register/TextLimitCell.h"

#include <QHeaderView>
#include <QStyle>

#include <algorithm>
#include <array>

namespace {

// Stands for a search argument that does not narrow the search.
const char *const kUnused = "-1";

// Indexed by Column, so the order here must follow that enum; the two card flag texts also serve
// as labels in the check cells.
constexpr int kHeaderTexts[] = {RegisterText::NameHeader,  RegisterText::ClubHeader, RegisterText::AreaHeader,
                                RegisterText::CardHeader,  RegisterText::PersonType, RegisterText::LoanCard,
                                RegisterText::MainCardUser};

// Every register club in acronym order; empty when the register cannot be read.
std::vector<CClub> RegisterClubs()
{
    CDatabaseHandler handler;
    handler.AddClubOrderBy("acronym", "asc");
    std::vector<CClub> clubs;
    handler.SearchClubs(clubs, kUnused, kUnused, kUnused, kUnused, kUnused);
    return clubs;
}

// One list is built for the whole grid and shared by the type combos. The texts and values are
// parallel: entry n of one belongs to entry n of the other.
std::shared_ptr<const CComboOptions> TypeOptions()
{
    auto options = std::make_shared<CComboOptions>();
    for (const auto &[text, code] : RegisterLists::PersonTypeItems(false)) {
        options->texts.push_back(text);
        options->values.push_back(code);
    }
    return options;
}

int ValueOfSelection(const CGridCellCombo *cell)
{
    // A cell that is missing or not a combo gives -1, the same value as the empty club option, so
    // callers treat both as no choice.
    return cell ? cell->GetItemData(cell->GetSelectedIndex()) : -1;
}

} // namespace

CPersonsGrid::CPersonsGrid(QWidget *parent) : CGridCtrl(parent) {}

CPersonsGrid::~CPersonsGrid() = default;

void CPersonsGrid::SetUpColumns()
{
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    SetListMode(true);
    SetColumnCount(ColumnCount);
    SetFixedRowCount(1);
    for (int column = 0; column < ColumnCount; ++column)
        SetItemText(0, column, LanguageTexts::Text(kHeaderTexts[column]));
    // The options and clubs must be loaded before the sizing, which reads the type texts through
    // m_typeOptions and the widths measured by LoadClubs.
    m_typeOptions = TypeOptions();
    LoadClubs();
    SizeColumnsToContents();
}

// Builds a fresh option list instead of changing the shared one. Rows that are already filled are
// given the new list by RefreshClubCombos.
void CPersonsGrid::LoadClubs()
{
    m_clubsById.clear();
    m_clubIds.clear();
    auto options = std::make_shared<CComboOptions>();
    // The leading empty entry lets a row show no club; ValidateClubs looks up its -1 among the
    // register's clubs when saving.
    options->texts.push_back("");
    options->values.push_back(-1);
    for (const CClub &club : RegisterClubs()) {
        const int id = TextToInt(club.GetId());
        m_clubsById[id] = club;
        m_clubIds.push_back(id);
        options->texts.push_back(club.GetAcronym());
        options->values.push_back(id);
    }
    m_clubOptions = options;
    // The widest acronym and area are measured once per load, so sizing the columns after each
    // search need not go through the clubs again.
    m_clubWidth = 0;
    m_areaWidth = 0;
    for (const auto &[id, club] : m_clubsById) {
        m_clubWidth = std::max(m_clubWidth, TextWidth(club.GetAcronym()));
        m_areaWidth = std::max(m_areaWidth, TextWidth(club.GetArea()));
    }
}

int CPersonsGrid::TextWidth(const std::string &text) const
{
    return fontMetrics().horizontalAdvance(ToQString(text));
}

// Each column starts at the width of its header text in the header's own font and is only widened
// from there. Combo and check columns get extra room for the control beside the text.
void CPersonsGrid::SizeColumnsToContents()
{
    const QFontMetrics headerMetrics = horizontalHeader()->fontMetrics();
    const int margin = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8;
    const int checkBox = style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6;
    std::array<int, ColumnCount> widths{};
    for (int column = 0; column < ColumnCount; ++column)
        widths[column] = headerMetrics.horizontalAdvance(ToQString(GetItemText(0, column)));
    widths[ClubColumn] = std::max(widths[ClubColumn], m_clubWidth + checkBox);
    widths[AreaColumn] = std::max(widths[AreaColumn], m_areaWidth);
    for (const std::string &type : m_typeOptions->texts)
        widths[TypeColumn] = std::max(widths[TypeColumn], TextWidth(type) + checkBox);
    // The check cells repeat the header text beside their box, so it is measured again in the
    // grid's font.
    for (int column : {LoanCardColumn, MainCardUserColumn})
        widths[column] = std::max(widths[column], TextWidth(GetItemText(0, column)) + checkBox);
    // The header row is counted in, hence the + 1. With 2501 rows the limit is 1001 and rows 1 to
    // 1000 are measured; with 5 rows it is 5 and rows 1 to 4 are.
    const int lastMeasured = std::min(GetRowCount(), kMeasuredRows + 1);
    for (int row = 1; row < lastMeasured; ++row)
        for (int column : {NameColumn, CardColumn})
            widths[column] = std::max(widths[column], TextWidth(GetItemText(row, column)));
    for (int column = 0; column < ColumnCount; ++column)
        SetColumnWidth(column, widths[column] + margin);
}

void CPersonsGrid::FillClubCombo(CGridCellCombo &cell)
{
    cell.ShareOptions(m_clubOptions);
}

// The area is derived from the club and cannot be edited by itself. An id that is not among the
// loaded clubs blanks it.
void CPersonsGrid::ShowClubArea(int row, int clubId)
{
    const auto club = m_clubsById.find(clubId);
    SetItemText(row, AreaColumn, club == m_clubsById.end() ? std::string() : club->second.GetArea());
    SetItemReadOnly(row, AreaColumn, true);
}

// Turns a row into typed cells and loads the person into them. Each cell gets its type first,
// because the options, limits and values are set on the new cell object.
void CPersonsGrid::FillRow(int row, const CPerson &person)
{
    auto *type = SetCellType<CGridCellCombo>(row, TypeColumn);
    type->SetStyle(CBS_DROPDOWNLIST);
    type->ShareOptions(m_typeOptions);
    auto *club = SetCellType<CGridCellCombo>(row, ClubColumn);
    club->SetStyle(CBS_DROPDOWNLIST);
    FillClubCombo(*club);
    auto *card = SetCellType<CTextLimitCell>(row, CardColumn);
    card->SetLimit(kCardLimit, true);
    card->SetText(person.GetCardNumber());
    auto *name = SetCellType<CTextLimitCell>(row, NameColumn);
    name->SetLimit(kNameLimit, false);
    name->SetText(person.GetName());
    // A person without a club gets no selection and no area here, and the combo must be set before
    // the row can be saved.
    if (!person.GetClubId().empty()) {
        club->SelectByItemData(TextToInt(person.GetClubId()));
        ShowClubArea(row, TextToInt(person.GetClubId()));
    }
    if (!person.GetPersonType().empty())
        type->SelectByItemData(TextToInt(person.GetPersonType()));
    const std::pair<int, int> checks[] = {{LoanCardColumn, person.GetLoanCard()},
                                          {MainCardUserColumn, person.GetMainCardUser()}};
    for (const auto &[column, flag] : checks) {
        auto *check = SetCellType<CGridCellCheck>(row, column);
        check->SetText(LanguageTexts::Text(kHeaderTexts[column]));
        check->SetCheck(flag != 0);
    }
    // DeleteSelected reads the person id back from the name cell.
    name->SetData(TextToInt(person.GetId()));
    // Keeps the fields that the grid does not show, for RowPerson to put back when saving. Filling
    // the same row number again replaces the record.
    m_rowPersons[row] = person;
}

void CPersonsGrid::AddRowsOf(const std::vector<CPerson> &persons)
{
    // The count includes the header, so it is also the first free row: with only the header and
    // three persons, first is 1, the count becomes 4 and rows 1 to 3 are filled.
    const int first = GetRowCount();
    SetRowCount(first + static_cast<int>(persons.size()));
    for (size_t index = 0; index < persons.size(); ++index)
        FillRow(first + static_cast<int>(index), persons[index]);
    SizeColumnsToContents();
    viewport()->update();
}

std::shared_ptr<CDatabaseHandler> CPersonsGrid::SearchConnection()
{
    if (!m_keepSearchConnection)
        return std::make_shared<CDatabaseHandler>();
    if (!m_searchConnection || !m_searchConnection->IsConnected())
        m_searchConnection = std::make_shared<CDatabaseHandler>();
    // The kept handler is reset before each use because every search adds its own distinct and
    // order settings to it.
    m_searchConnection->Reset();
    return m_searchConnection;
}

void CPersonsGrid::FillFromSearch(const std::string &name, const std::string &club,
                                  const std::string &cardNumber, const std::string &area, int personType)
{
    // The rows are about to be replaced, so edits not saved by now are dropped and the grid counts
    // as unmodified.
    m_modified = false;
    DeleteNonFixedRows();
    const CPersonSearchCriteria criteria{name, club, cardNumber, area, personType};
    const auto arguments = criteria.SearchArguments();
    const std::shared_ptr<CDatabaseHandler> handler = SearchConnection();
    handler->SetDistinct(true);
    // A search by area lists the persons by club acronym, other searches by name. Both "-1" and an
    // empty text mean that no area was given.
    if (area != kUnused && !area.empty())
        handler->AddClubOrderBy("acronym", "asc");
    else
        handler->AddPersonOrderBy("name", "asc");
    std::vector<CPerson> persons;
    const int result =
        handler->SearchPersons(persons, arguments[0], arguments[1], arguments[2], arguments[3], arguments[4],
                               arguments[5], arguments[6], arguments[7], arguments[8], arguments[9]);
    // When nothing is found the grid just stays empty. A failure drops the kept connection so that
    // the next search opens a new one; without a kept connection the reset has no effect.
    if (result == CDatabaseHandler::RESULT_FOUND)
        AddRowsOf(persons);
    else if (result == CDatabaseHandler::RESULT_FAILURE)
        m_searchConnection.reset();
}

// Appends the person below the rows already there, searching by id alone; the edit flag is left as
// it is.
void CPersonsGrid::AddPersonRow(int personId)
{
    CDatabaseHandler handler;
    std::vector<CPerson> persons;
    if (handler.SearchPersons(persons, kUnused, kUnused, kUnused, kUnused, kUnused, std::to_string(personId),
                              kUnused, kUnused, kUnused, kUnused) == CDatabaseHandler::RESULT_FOUND)
        AddRowsOf(persons);
}

int CPersonsGrid::SelectedClubId(int row) const
{
    return ValueOfSelection(dynamic_cast<const CGridCellCombo *>(GetCell(row, ClubColumn)));
}

void CPersonsGrid::RefreshClubCombos()
{
    LoadClubs();
    for (int row = 1; row < GetRowCount(); ++row) {
        auto *club = dynamic_cast<CGridCellCombo *>(GetCell(row, ClubColumn));
        if (!club)
            continue;
        // The chosen id is read before the options are replaced, since the selected index belongs
        // to the old list and may point to another club in the new one.
        const int clubId = ValueOfSelection(club);
        FillClubCombo(*club);
        // If the club has gone from the register, its id is not found in the new map and the area
        // is blanked.
        if (clubId != -1) {
            club->SelectByItemData(clubId);
            ShowClubArea(row, clubId);
        }
        RedrawCell(row, ClubColumn);
    }
}

void CPersonsGrid::OnEndEditCell(int row, int column, const std::string &text)
{
    // Compared before the base class handles the edit, while the old text can still be read from
    // the cell.
    if (text != GetItemText(row, column))
        m_modified = true;
    if (column == ClubColumn) {
        CDatabaseHandler handler;
        std::vector<CClub> clubs;
        // The edit delivers the acronym, not an id, so the club is looked up by it. Without a
        // match the area keeps its text.
        handler.SearchClubs(clubs, kUnused, text, kUnused, kUnused, kUnused);
        if (!clubs.empty())
            SetItemText(row, AreaColumn, clubs.front().GetArea());
    }
    CGridCtrl::OnEndEditCell(row, column, text);
}

// Works on a pair of notifications: the first stores the state before the click, the second
// compares it with the new one. Going from 0 to 1 marks the grid as modified; ending on the same
// state does not.
void CPersonsGrid::TrackCheck(int row, int column, int code, int &stateBefore)
{
    const int state = GetCheck(row, column) ? 1 : 0;
    if (code == GVN_CHECKCHANGING)
        stateBefore = state;
    else if (code == GVN_CHECKCHANGED && state != stateBefore)
        m_modified = true;
}

void CPersonsGrid::OnLoanCardCheck(int row, int column, int code)
{
    TrackCheck(row, column, code, m_loanCardStateBefore);
}

void CPersonsGrid::OnMainCardUserCheck(int row, int column, int code)
{
    TrackCheck(row, column, code, m_mainCardUserStateBefore);
}

bool CPersonsGrid::ValidateNames()
{
    for (int row = 1; row < GetRowCount(); ++row) {
        // The size is counted in bytes of the stored text, so empty and one-character names are
        // refused. Checking stops at the first such row.
        if (GetItemText(row, NameColumn).size() < 2) {
            ShowMessageBox(LanguageTexts::Text(RegisterText::EnterName), MB_OK, {}, this);
            return false;
        }
    }
    return true;
}

// Every row needs a club the register still has; the first row without one stops the save.
bool CPersonsGrid::ValidateClubs(const std::map<int, CClub> &registerClubs)
{
    for (int row = 1; row < GetRowCount(); ++row) {
        if (!registerClubs.count(SelectedClubId(row))) {
            ShowMessageBox(LanguageTexts::Text(RegisterText::ClubEmpty), MB_OK, {}, this);
            return false;
        }
    }
    return true;
}

// Combines two sources: id, licence number, birth year and sex come from the loaded record, the
// rest from the cells and the given club. A row without a record starts from an empty person.
CPerson CPersonsGrid::RowPerson(int row, const CClub &club) const
{
    const auto loaded = m_rowPersons.find(row);
    const CPerson base = loaded == m_rowPersons.end() ? CPerson() : loaded->second;
    const auto *type = dynamic_cast<const CGridCellCombo *>(GetCell(row, TypeColumn));
    return CPerson(base.GetId(), base.GetLicenceNumber(), GetItemText(row, CardColumn),
                   GetItemText(row, NameColumn), base.GetBirthYear(), base.GetSex(),
                   std::to_string(ValueOfSelection(type)), GetCheck(row, LoanCardColumn) ? 1 : 0,
                   GetCheck(row, MainCardUserColumn) ? 1 : 0, club);
}

bool CPersonsGrid::SaveChanges()
{
    if (!m_modified)
        return true;
    if (!ValidateNames())
        return false;
    // The clubs are read anew instead of taken from m_clubsById, so a club removed since the last
    // load is noticed before anything is written.
    std::map<int, CClub> registerClubs;
    for (const CClub &club : RegisterClubs())
        registerClubs[TextToInt(club.GetId())] = club;
    if (!ValidateClubs(registerClubs))
        return false;
    CDatabaseHandler handler;
    // Every row is queued, edited or not. The at() lookup cannot throw, because ValidateClubs has
    // just found each row's club in this map.
    for (int row = 1; row < GetRowCount(); ++row)
        handler.AddPendingPerson(RowPerson(row, registerClubs.at(SelectedClubId(row))));
    // After a failure the grid stays modified, so another save tries again.
    if (handler.UpdatePending() == CDatabaseHandler::RESULT_FAILURE)
        return false;
    m_modified = false;
    return true;
}

// A row counts as selected when its name cell is. No row is removed here: after a successful
// delete the search is run again and refills the grid.
void CPersonsGrid::DeleteSelected()
{
    std::vector<int> personIds;
    for (int row = 1; row < GetRowCount(); ++row)
        if (IsCellSelected(row, NameColumn))
            personIds.push_back(static_cast<int>(GetItemData(row, NameColumn)));
    CDatabaseHandler handler;
    if (handler.DeletePerson(personIds) == CDatabaseHandler::RESULT_DELETED && m_searchAgain)
        m_searchAgain();
}

void CPersonsGrid::ClearRows()
{
    DeleteNonFixedRows();
    viewport()->update();
}
