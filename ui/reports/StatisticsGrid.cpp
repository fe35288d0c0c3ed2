/*
 * Fills the grid with one of two reports from the same database search, and saves, prints or edits
 * what it shows. The summary gets a row per event and a totals row last, with count columns chosen
 * by m_flags; the person report counts events per person and lists those who reach the minimum.
 * m_personView records which report is shown, because event rows exist just in the summary.
 * SetColumns has to come before FillSummary, and after a change to an event the dialog's OnSearch
 * rebuilds the whole grid.
 */
#include "ui/reports/StatisticsGrid.h"

#include "kit/gridctrl/GridTextPage.h"
#include "platform/FileReplacement.h"
#include "platform/Prompts.h"
#include "register/DatabaseHandler.h"
#include "register/Event.h"
#include "texts/LanguageString.h"
#include "ui/reports/EventDlg.h"
#include "ui/reports/StatisticsDlg.h"

#include <QDateTime>

#include <algorithm>
#include <unordered_set>

namespace {

constexpr int kNameHeading = 63164;
constexpr int kCountHeading = 63363;
constexpr int kDateHeading = 63339;
constexpr int kEventHeading = 63332;
constexpr int kOrganizerHeading = 63340;
// In the order of the Flag enum, which indexes this table, m_flags and the count arrays alike.
constexpr int kFlagHeadings[] = {63334, 63335, 63336, 63337, 63333, 63338};
constexpr int kTotalsText = 63331;
constexpr int kNoEventsText = 63330;
constexpr int kChooseEventText = 63356;
constexpr int kDeleteQuestionText = 63348;
constexpr int kNothingToPrintText = 63357;
constexpr int kSaveFailedText = 63354;
constexpr int kTextFilesFilter = 63210;
// The date, event and organiser columns come first, so this must equal the number of fixed columns
// that SetHeaders appends for the summary.
constexpr int kFirstCountColumn = 3;

// "dd.mm.yyyy" of a "yyyymmdd" date; another text as it stands.
std::string ShownDate(const std::string &date)
{
    if (date.size() != 8)
        return date;
    // "20240507" becomes "07.05.2024"; CellDate reads this form back when an event is edited.
    return date.substr(6, 2) + "." + date.substr(4, 2) + "." + date.substr(0, 4);
}

bool IsDigits(const std::string &text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Midnight of a "dd.mm.yyyy" cell; invalid for any other text.
QDateTime CellDate(const std::string &cell)
{
    if (cell.size() != 10 || cell[2] != '.' || cell[5] != '.')
        return {};
    const std::string day = cell.substr(0, 2), month = cell.substr(3, 2), year = cell.substr(6, 4);
    // Checked before std::stoi, which would throw on text without digits. At most four digits are
    // left, so the conversion cannot overflow either.
    if (!IsDigits(day) || !IsDigits(month) || !IsDigits(year))
        return {};
    const QDate date(std::stoi(year), std::stoi(month), std::stoi(day));
    // QDate rejects days the calendar lacks, so "31.02.2024" has the right shape and still gives
    // an invalid result.
    return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

// A cell of the saved report: quoted when it holds the separator, a quote or a line break.
std::string ReportCell(const std::string &text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    // Quotes inside the text are doubled, as CSV readers expect: a cell reading Cup "A", final is
    // saved as "Cup ""A"", final".
    for (const char character : text)
        quoted += character == '"' ? std::string("\"\"") : std::string(1, character);
    return quoted + "\"";
}

// Only the last component of the path is looked at for its ".txt".
std::string WithTextExtension(const std::string &path)
{
    // The folder part is cut off first, so for "/a.txt/report" the name is "report" and the
    // extension is still added.
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.find(".txt") == std::string::npos ? path + ".txt" : path;
}

} // namespace

CStatisticsGrid::CStatisticsGrid(QWidget *parent) : CGridCtrl(parent) {}

void CStatisticsGrid::SetUp()
{
    SetListMode(true);
    SetEditable(false);
    setShowGrid(true);
}

void CStatisticsGrid::SetColumns(bool men, bool women, bool boys, bool girls, bool persons, bool clubs)
{
    const bool flags[FlagCount] = {men, women, boys, girls, persons, clubs};
    std::copy(std::begin(flags), std::end(flags), std::begin(m_flags));
}

// Dropping the fixed row as well lets AppendColumn recognise an empty grid and create the heading
// row again.
void CStatisticsGrid::Clear()
{
    SetRowCount(0);
    SetColumnCount(0);
    SetFixedRowCount(0);
}

void CStatisticsGrid::AppendColumn(int textId)
{
    // The first column brings the heading row with it, since its text needs a row 0 to go into.
    if (GetFixedRowCount() == 0)
        SetFixedRowCount(1);
    const int column = GetColumnCount();
    SetColumnCount(column + 1);
    SetItemText(0, column, LoadLanguageString(textId));
}

int CStatisticsGrid::AppendRow()
{
    return InsertRow("");
}

void CStatisticsGrid::SetHeaders(bool perPerson)
{
    if (perPerson) {
        AppendColumn(kNameHeading);
        AppendColumn(kCountHeading);
        return;
    }
    AppendColumn(kDateHeading);
    AppendColumn(kEventHeading);
    AppendColumn(kOrganizerHeading);
    // Unchosen categories get no column, so the positions close up: with just men and clubs
    // chosen, men is column 3 and clubs column 4. FillCountCells must skip in the same way.
    for (int flag = 0; flag < FlagCount; ++flag)
        if (m_flags[flag])
            AppendColumn(kFlagHeadings[flag]);
}

void CStatisticsGrid::FillSummary(const std::string &from, const std::string &to)
{
    // Sorting by heading is off here because the totals row has to stay last; SelectedEventRow
    // recognises it by that position.
    SetHeaderSort(false);
    m_personView = false;
    // The totals grow with each event row, so a repeated search would add to the old sums without
    // this reset.
    m_totalMen = m_totalWomen = m_totalBoys = m_totalGirls = 0;
    // Cleared before the search, so that a search without a result leaves an empty grid instead of
    // the previous report.
    Clear();
    std::vector<CEvent> events;
    CDatabaseHandler database;
    if (database.SearchEventParticipants(events, from, to) != CDatabaseHandler::RESULT_FOUND) {
        ShowMessageBox(LoadLanguageString(kNoEventsText), MB_OK, {}, this);
        return;
    }
    SetHeaders(false);
    for (CEvent &event : events)
        AddEventRow(event);
    AddTotalsRow(events);
    FitAndRedraw();
}

void CStatisticsGrid::AddEventRow(CEvent &event)
{
    // The counts read below come from this call, which is why the event is taken by non-const
    // reference.
    event.CountParticipants();
    const int row = AppendRow();
    // The event id travels with the row's first cell; edit and delete read it from there.
    SetItemData(row, 0, event.GetId());
    SetItemText(row, 0, ShownDate(event.GetDate()));
    SetItemText(row, 1, event.GetName());
    SetItemText(row, 2, event.GetOrganizer());
    m_totalMen += event.GetMenCount();
    m_totalWomen += event.GetWomenCount();
    m_totalBoys += event.GetBoysCount();
    m_totalGirls += event.GetGirlsCount();
    const int counts[FlagCount] = {event.GetMenCount(),  event.GetWomenCount(),      event.GetBoysCount(),
                                   event.GetGirlsCount(), event.GetParticipantCount(), event.GetClubsCount()};
    FillCountCells(row, counts);
}

void CStatisticsGrid::FillCountCells(int row, const int (&counts)[FlagCount])
{
    int column = kFirstCountColumn;
    for (int flag = 0; flag < FlagCount; ++flag)
        if (m_flags[flag])
            SetItemText(row, column++, std::to_string(counts[flag]));
}

// Must run after the event rows, which build up the four category sums. Those sums count
// attendances while persons are counted once: a man in two events adds 2 to men but 1 to persons.
void CStatisticsGrid::AddTotalsRow(const std::vector<CEvent> &events)
{
    // Distinct persons over the range, and the distinct clubs of those persons.
    std::unordered_set<std::string> persons;
    std::unordered_set<std::string> clubs;
    for (const CEvent &event : events)
        for (const CPerson &participant : event.GetParticipants())
            if (persons.insert(participant.GetId()).second && !participant.GetClubId().empty())
                clubs.insert(participant.GetClubId());
    const int row = AppendRow();
    SetItemText(row, 2, LoadLanguageString(kTotalsText));
    const int counts[FlagCount] = {m_totalMen,   m_totalWomen, m_totalBoys, m_totalGirls,
                                   static_cast<int>(persons.size()), static_cast<int>(clubs.size())};
    FillCountCells(row, counts);
    for (int column = 0; column < GetColumnCount(); ++column)
        SetItemBkColour(row, column, kTotalsColour);
}

void CStatisticsGrid::FillPersonStatistics(const std::string &from, const std::string &to, int minimum)
{
    // There is no totals row to hold in place here, so the headings may sort.
    SetHeaderSort(true);
    m_personView = true;
    Clear();
    m_personCounts.clear();
    std::vector<CEvent> events;
    CDatabaseHandler database;
    if (database.SearchEventParticipants(events, from, to) == CDatabaseHandler::RESULT_FOUND) {
        SetHeaders(true);
        // The key joins id and name, so two persons with the same name are counted apart.
        for (const CEvent &event : events)
            for (const CPerson &participant : event.GetParticipants())
                ++m_personCounts[participant.GetId() + "#" + participant.GetName()];
    }
    AddPersonRows(minimum);
    // The map yields its rows in order of the id text, so they are sorted on the name column
    // afterwards.
    SortTextItems(0, true);
    FitAndRedraw();
}

// The rows are made at once: one by one, the view would hear of each.
void CStatisticsGrid::AddPersonRows(int minimum)
{
    // The condition must match the one in the loop below, since the number of rows made depends on
    // it.
    const auto shown = std::count_if(m_personCounts.begin(), m_personCounts.end(),
                                     [minimum](const auto &entry) { return entry.second >= minimum; });
    // Filling starts after the rows already there. With one heading row and three persons to show,
    // the grid gets four rows and rows 1 to 3 are filled.
    int row = GetRowCount();
    SetRowCount(row + static_cast<int>(shown));
    for (const auto &[key, count] : m_personCounts) {
        if (count < minimum)
            continue;
        // Cuts at the first '#', so "17#Anna" shows "Anna" and a '#' within the name survives.
        SetItemText(row, 0, key.substr(key.find('#') + 1));
        SetItemText(row, 1, std::to_string(count));
        ++row;
    }
}

void CStatisticsGrid::FitAndRedraw()
{
    AutoSizeColumns();
    viewport()->update();
}

int CStatisticsGrid::SelectedEventRow()
{
    // Row 0 holds the headings and the last row the totals, so neither counts as an event, and the
    // person report has no event rows at all.
    const int row = GetSelectedRange().minRow;
    if (m_personView || row < 1 || row == GetRowCount() - 1) {
        ShowMessageBox(LoadLanguageString(kChooseEventText), MB_OK, {}, this);
        return -1;
    }
    return row;
}

void CStatisticsGrid::DeleteSelectedEvent(CStatisticsDlg &dialog)
{
    const int row = SelectedEventRow();
    if (row < 0)
        return;
    if (ShowMessageBox(LoadLanguageString(kDeleteQuestionText), MB_YESNO | MB_ICONQUESTION, {}, this) != IDYES)
        return;
    CDatabaseHandler database;
    database.DeleteEvent(static_cast<int>(GetItemData(row, 0)));
    // The search rebuilds the grid, so the row number found above must not be used after this.
    dialog.OnSearch();
}

void CStatisticsGrid::EditSelectedEvent(CStatisticsDlg &dialog)
{
    // Leaves silently in the person report, before SelectedEventRow would show its message.
    if (m_personView)
        return;
    const int row = SelectedEventRow();
    if (row < 0)
        return;
    const QDateTime date = CellDate(GetItemText(row, 0));
    if (!date.isValid()) {
        ShowMessageBox(LoadLanguageString(kChooseEventText), MB_OK, {}, this);
        return;
    }
    CEventDlg eventDialog(&dialog);
    eventDialog.SetEvent(static_cast<int>(GetItemData(row, 0)), GetItemText(row, 1), GetItemText(row, 2), date);
    // In edit mode the dialog stores the change itself on OK, so all that remains is to search
    // again.
    if (eventDialog.DoModal() == IDOK)
        dialog.OnSearch();
}

// Writes the heading row too and puts a comma after each cell, the last one included: "Anna,3,"
// and then a line break.
std::string CStatisticsGrid::ReportText() const
{
    std::string text;
    for (int row = 0; row < GetRowCount(); ++row) {
        for (int column = 0; column < GetColumnCount(); ++column)
            text += ReportCell(GetItemText(row, column)) + ",";
        text += "\r\n";
    }
    return text;
}

void CStatisticsGrid::SaveToFile()
{
    // One row means headings without data, and none means an empty grid; neither is worth a file.
    if (GetRowCount() <= 1) {
        ShowMessageBox(LoadLanguageString(kNothingToPrintText), MB_OK, {}, this);
        return;
    }
    FileDialogRequest request;
    request.open = false;
    request.filter = LoadLanguageString(kTextFilesFilter);
    request.overwritePrompt = true;
    request.owner = this;
    const std::optional<std::string> chosen = ShowFileDialog(request);
    if (!chosen)
        return;
    const std::string path = WithTextExtension(*chosen);
    if (!ReplaceFileContents(path, ReportText()))
        ShowMessageBox(LoadLanguageString(kSaveFailedText) + "\n" + path, MB_OK | MB_ICONERROR, {}, this);
}

void CStatisticsGrid::PrintReport()
{
    if (GetRowCount() <= 1) {
        ShowMessageBox(LoadLanguageString(kNothingToPrintText), MB_OK, {}, this);
        return;
    }
    PrintGridTextPage(*this);
}
