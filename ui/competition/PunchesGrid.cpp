/*
 * Matches a competitor's punches to the controls of a course and shows them as rows whose leg and
 * total times can be edited. Setup stores the inputs and FillRows walks both lists once, putting
 * extra punches before the control they precede. Edits, deletions and additions change only the
 * cell texts and set the modified flag, so the rows are the working copy. ApplyToPerson reads
 * those texts back into a new punch list, and only if something was modified.
 */
#include "ui/competition/PunchesGrid.h"

#include "competition/CalculationHandler.h"
#include "competition/MainGridIds.h"
#include "competition/Person.h"
#include "competition/TimeTexts.h"
#include "texts/LanguageString.h"
#include "texts/TextFields.h"

#include <QContextMenuEvent>

#include <cmath>

namespace {

constexpr int kHeaderTexts[CPunchesGrid::kColumns] = {63488, 63489, 63490, 63492, 63493};
constexpr int kLegColumn = 3;
constexpr int kTotalColumn = 4;
constexpr int kReadOnlyColumns = 3;
const char *const kNoPunch = "-";
const char *const kZeroTime = "00:00";

double Seconds(std::string timeText)
{
    return TimeTextToSeconds(timeText, 0);
}

std::string Clock(int seconds)
{
    return FormatSecondsAsClock(seconds, false, ":");
}

std::string Elapsed(double seconds)
{
    // The cast drops any fraction of a second.
    return FormatElapsedTime("", static_cast<int>(seconds), ':');
}

} // namespace

CPunchesGrid::CPunchesGrid(QWidget *parent) : CGridCtrl(parent) {}

void CPunchesGrid::Setup(const std::string &courseCodes, const std::string &countedLegs, CPerson *competitor)
{
    m_courseCodes = courseCodes;
    m_countedLegs = countedLegs;
    m_competitor = competitor;
    SetColumnCount(kColumns);
    SetFixedRowCount(1);
    for (int column = 0; column < kColumns; ++column)
        SetItemText(0, column, LoadLanguageString(kHeaderTexts[column]));
    // Runs while only the header row is filled, so the widths follow the header texts.
    AutoSizeColumns();
    FillRows();
}

int CPunchesGrid::AddRow(const std::vector<std::string> &texts, uint32_t colour)
{
    const int row = InsertRow(texts[0]);
    for (int column = 0; column < kColumns; ++column) {
        SetItemText(row, column, texts[column]);
        // Number, control code and punched code are locked; only the leg and total columns can be
        // typed in.
        SetItemReadOnly(row, column, column < kReadOnlyColumns);
    }
    ColourRow(row, colour);
    return row;
}

void CPunchesGrid::ColourRow(int row, uint32_t colour)
{
    for (int column = 0; column < kColumns; ++column)
        SetItemBkColour(row, column, colour);
}

void CPunchesGrid::FillRows()
{
    // Without a competitor the list is empty and every control becomes a missing row.
    const std::vector<CPunchInfo> punches =
        m_competitor ? m_competitor->GetPunches() : std::vector<CPunchInfo>();
    // Index -1 counts as time 0, so the first leg is measured from zero.
    auto timeOf = [&punches](int j) { return j < 0 ? 0 : punches[j].GetTime(); };
    // Controls are counted by their bars, so the last code needs one too: "31|32|" gives two.
    const int controls = CountChars(m_courseCodes, "|");
    // "0" stands for the place before the first control when the first leg is looked up.
    std::string previousCode = "0";
    int position = 0;
    for (int i = 1; i <= controls; ++i) {
        std::string codes = m_courseCodes;
        const std::string code = GetField(codes, i, true, '|');
        const std::string nextCode = i < controls ? GetField(codes, i + 1, true, '|') : "";
        const int found = CCalculationHandler::FindPunchIndex(code, punches, position, true);
        // The next control is looked for after this one's punch, so a control repeated at once
        // does not end the search at its own punch.
        int next =
            CCalculationHandler::FindPunchIndex(nextCode, punches, found >= 0 ? found + 1 : position, true);
        // With no later match for the next control, the search stops at the reading record 250, or
        // else at the end of the list, so the remaining extra punches are still shown.
        if (next < 0)
            next = CCalculationHandler::FindPunchIndex("250", punches, position, true);
        if (next < 0)
            next = static_cast<int>(punches.size());
        std::string punched = kNoPunch, leg = kZeroTime, total = kNoPunch;
        uint32_t colour = kMissingColour;
        bool isFound = false;
        int j = position;
        // Example for "31|32|" with 31 at 60 s, 40 at 90 s, 32 at 150 s and 250 at 200 s: control
        // 1 takes index 0 and position becomes 1. For control 2, index 1 gives an extra row with
        // leg 30 s and total 90 s, then index 2 matches with leg 60 s and total 150 s. The loop
        // ends there, before the 250 record.
        for (; j < next; ++j) {
            leg = Clock(timeOf(j) - timeOf(j - 1));
            total = Clock(timeOf(j));
            punched = punches[j].GetCode();
            if (j == found) {
                colour = CCalculationHandler::IsLegCounted(m_countedLegs, previousCode, punched)
                             ? kCountedColour
                             : kNotCountedColour;
                isFound = true;
                position = j + 1;
                break;
            }
            AddRow({kNoPunch, kNoPunch, punched, leg, total}, kExtraColour);
            // Reset, so that a control that is not found does not show the last extra punch as its
            // own.
            punched = kNoPunch;
        }
        // A missing control gets a zero leg, and position moves past the extras just listed so
        // that the next control does not list them again. Its total is that of the last extra, or
        // "-" if there was none.
        if (!isFound) {
            leg = kZeroTime;
            position = j;
        }
        AddRow({std::to_string(i), code, punched, leg, total}, colour);
        // After a missing control this is "-", so the next leg is looked up as starting from "-",
        // not from the control's code.
        previousCode = punched;
    }
}

void CPunchesGrid::OnEndEditCell(int row, int column, const std::string &text)
{
    OnCellEdited(row, column, text);
}

void CPunchesGrid::OnCellEdited(int row, int column, const std::string &text)
{
    // An unchanged text stops here, so leaving a cell without editing it does not mark the grid as
    // modified.
    if (!IsDataRow(row) || GetItemText(row, column) == text)
        return;
    SetModified();
    if (column == kLegColumn || column == kTotalColumn) {
        // The old times are read before the cell is overwritten at the end, because the difference
        // is taken from them.
        const double total = Seconds(GetItemText(row, kTotalColumn));
        const double leg = Seconds(GetItemText(row, kLegColumn));
        const double value = Seconds(text);
        double diff = 0;
        // Leg and total move together: with leg 60 s and total 150 s, typing a leg of 90 s gives a
        // difference of 30 s and a total of 180 s. Typing a total of 180 s gives a leg of 90 s.
        if (column == kLegColumn) {
            diff = value - leg;
            SetItemText(row, kTotalColumn, Elapsed(total + diff));
        } else {
            diff = value - total;
            SetItemText(row, kLegColumn, Elapsed(leg + diff));
        }
        // Later totals shift by the same difference, while later legs stay as they are.
        for (int later = row + 1; later < GetRowCount(); ++later)
            SetItemText(later, kTotalColumn, Elapsed(Seconds(GetItemText(later, kTotalColumn)) + diff));
        const int lastTotal = static_cast<int>(Seconds(GetItemText(GetRowCount() - 1, kTotalColumn)));
        emit HeaderTimeChanged(
            FormatElapsedTime(LoadLanguageString(MainGridText::TimePrefix), lastTotal, '.'));
    }
    SetItemText(row, column, text);
}

bool CPunchesGrid::IsDataRow(int row) const
{
    return row >= GetFixedRowCount() && row < GetRowCount();
}

void CPunchesGrid::DeletePunch()
{
    const int row = GetFocusCell().row;
    if (!IsDataRow(row))
        return;
    SetModified();
    // The row stays in the grid; the "-" is what makes ApplyToPerson leave the punch out.
    SetItemText(row, 2, kNoPunch);
    ColourRow(row, kMissingColour);
    RedrawRow(row);
    // Setting the leg to zero takes its time out of the totals: with leg 60 s and total 150 s,
    // this row's total becomes 90 s and later totals drop by 60 s.
    OnCellEdited(row, kLegColumn, kZeroTime);
}

void CPunchesGrid::AddMissingPunch()
{
    const int row = GetFocusCell().row;
    if (!IsDataRow(row))
        return;
    SetModified();
    SetItemText(row, 2, GetItemText(row, 1));
    SetItemText(row, kLegColumn, kZeroTime);
    // The added punch gets the previous row's total, which agrees with its zero leg. Row 1 has
    // only the header above it and starts from zero.
    SetItemText(row, kTotalColumn, row > 1 ? GetItemText(row - 1, kTotalColumn) : kZeroTime);
    ColourRow(row, kCountedColour);
    RedrawRow(row);
    OnCellEdited(row, kLegColumn, kZeroTime);
}

void CPunchesGrid::ApplyToPerson()
{
    // Rebuilding from the rows would drop punches after the last control and move the finish.
    if (!m_competitor || !GetModified())
        return;
    std::vector<CPunchInfo> punches;
    // Rows showing "-" are left out; extra punches are kept, in row order.
    for (int row = GetFixedRowCount(); row < GetRowCount(); ++row)
        if (GetItemText(row, 2) != kNoPunch)
            punches.emplace_back(GetItemText(row, 2),
                                 static_cast<int>(std::trunc(Seconds(GetItemText(row, kTotalColumn)))));
    const int lastTotal =
        GetRowCount() > GetFixedRowCount()
            ? static_cast<int>(std::trunc(Seconds(GetItemText(GetRowCount() - 1, kTotalColumn))))
            : 0;
    // The list is closed with a 250 record at the last row's total, or at 0 if there are no rows.
    punches.emplace_back("250", lastTotal);
    m_competitor->SetPunches(punches);
}

void CPunchesGrid::contextMenuEvent(QContextMenuEvent *event)
{
    // Mouse context events arrive through the viewport, in its coordinates.
    const CCellID cell = GetCellFromPt(viewport()->mapTo(this, event->pos()));
    // The delete and add commands work on the focus cell, so the clicked row takes the focus
    // before the menu is requested. A click outside the data rows leaves the focus where it was.
    if (IsDataRow(cell.row)) {
        SetSelectedRange(cell.row, 0, cell.row, kColumns - 1);
        SetFocusCell(cell.row, cell.col);
    }
    emit PunchMenuRequested(event->globalPos());
    event->accept();
}
