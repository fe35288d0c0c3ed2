/*
 * Keeps courses and competitors as a two-level grid and works out the result and course check
 * shown for a competitor. Adding a competitor finds or creates the course, turns a duplicate away,
 * inserts the row, then writes the result and after it the check. A row holds no punches itself:
 * it carries a key, and the competition host returns the person with the punches for that key, so
 * the key must be set before a result can be computed. Sorting turns a row's data into a small
 * comparable key, chosen by the sort mode.
 */
#include "competition/MainGrid.h"

#include "competition/CalculationHandler.h"
#include "competition/CompetitionHost.h"
#include "competition/MainGridIds.h"
#include "competition/NameTexts.h"
#include "competition/TimeTexts.h"
#include "competition/WorkspaceFields.h"
#include "register/DatabaseHandler.h"
#include "texts/LanguageString.h"
#include "texts/TextFields.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <tuple>

namespace {

// What a sort mode orders rows by: the group first (rows that the mode puts last have a higher
// group), then the number, then the text.
struct SortKey
{
    int group = 0;
    double number = 0;
    std::string text;

    bool operator<(const SortKey &other) const
    {
        return std::tie(group, number, text) < std::tie(other.group, other.number, other.text);
    }
};

// A number whose integer part is 0 comes after every other.
SortKey NumberKey(double number)
{
    // Card 12 gives {0, 12} and 0.5 gives {1, 0.5}, so the smaller number still sorts last.
    return SortKey{std::trunc(number) == 0 ? 1 : 0, number, ""};
}

SortKey CardKey(const CItemInfo &data)
{
    return NumberKey(TextToDouble(data.GetItemText()));
}

SortKey NameKey(const CItemInfo &data)
{
    return SortKey{0, 0, ToUpperNordicText(data.GetSubItemText(CompetitorCell::Name))};
}

SortKey ClubKey(const CItemInfo &data)
{
    return SortKey{0, 0, ToUpperNordicText(data.GetSubItemText(CompetitorCell::Club))};
}

SortKey ResultKey(const CItemInfo &data)
{
    // The status test needs the exact text, so surrounding blanks are trimmed first. Statuses go
    // to group 2, behind timed results (group 0) and times of zero (group 1), and compare equal
    // among themselves.
    std::string result = TrimText(data.GetSubItemText(CompetitorCell::Result));
    if (CMainGrid::IsStatusText(result)) {
        return SortKey{2, 0, ""};
    }
    return NumberKey(TimeTextToSeconds(result, 0));
}

SortKey ItemTextKey(const CItemInfo &data)
{
    return SortKey{0, 0, data.GetItemText()};
}

using KeyOf = SortKey (*)(const CItemInfo &);

KeyOf KeyOfMode(int mode)
{
    static const KeyOf keys[] = {CardKey, NameKey, ClubKey, ResultKey};
    // The initial sort mode of -1 also ends up here, so rows are ordered by their plain item text
    // until a real mode has been chosen.
    return mode >= 0 && mode < 4 ? keys[mode] : ItemTextKey;
}

int CompareKeys(const SortKey &first, const SortKey &second)
{
    return first < second ? -1 : (second < first ? 1 : 0);
}

// Removes the localised prefix only where it starts the text, so results with and without it can
// be compared and stored alike.
std::string WithoutTimePrefix(const std::string &result)
{
    const std::string prefix = LoadLanguageString(MainGridText::TimePrefix);
    if (!prefix.empty() && result.compare(0, prefix.size(), prefix) == 0) {
        return result.substr(prefix.size());
    }
    return result;
}

// The punches of the controls, without the reading unit's own record.
std::vector<CPunchInfo> ControlPunches(const std::vector<CPunchInfo> &punches)
{
    std::vector<CPunchInfo> controls;
    // Code "250" marks the reading unit's record. Dropping it keeps two readings with the same
    // controls equal even if that record differs.
    std::copy_if(punches.begin(), punches.end(), std::back_inserter(controls),
                 [](const CPunchInfo &punch) { return punch.GetCode() != "250"; });
    return controls;
}

bool SamePunches(const std::vector<CPunchInfo> &first, const std::vector<CPunchInfo> &second)
{
    // Passing both end iterators makes lists of different length unequal instead of reading past
    // the shorter one.
    return std::equal(first.begin(), first.end(), second.begin(), second.end(),
                      [](const CPunchInfo &a, const CPunchInfo &b) {
                          return a.GetCode() == b.GetCode() && a.GetTime() == b.GetTime();
                      });
}

} // namespace

CMainGrid::CMainGrid()
{
    ResetEditState();
}

// Only a row with children shows the open or closed state. A course without children falls through
// to the image stored in its data, which is why code that empties a course sets ClosedCourse
// there. A negative stored image means the plain competitor image.
int CMainGrid::GetRowImage(const CTreeItem *row) const
{
    if (ItemHasChildren(row)) {
        return IsCollapsed(row) ? RowImage::ClosedCourse : RowImage::OpenCourse;
    }
    int image = row->GetData()->GetImage();
    return image < 0 ? RowImage::Competitor : image;
}

CellColour CMainGrid::GetFocusFrameColour() const
{
    return MainGridColour::FocusFrame;
}

bool CMainGrid::EditCell(int row, int column)
{
    if (m_editorOpen != 0) {
        return false;
    }
    // The flag is raised before the base class opens the editor and taken back if it refuses.
    // After a success it stays up until OnEditorClosed, and further calls are turned down
    // meanwhile.
    m_editorOpen = 1;
    if (!CSuperGridCtrl::EditCell(row, column)) {
        m_editorOpen = 0;
        return false;
    }
    return true;
}

void CMainGrid::InitializeGrid()
{
    SetGridLines(true);
    SetToolTipsEnabled(true);
    InsertColumns();
}

void CMainGrid::OnLButtonDown(const HitTest &hitTest)
{
    // The click is stored before the base class handles it. The context menu and the cell edit
    // command later read its column to know which cell is meant.
    m_lastClick = hitTest;
    CSuperGridCtrl::OnLButtonDown(hitTest);
}

void CMainGrid::OnEditorClosed()
{
    m_editorOpen = 0;
}

void CMainGrid::InsertColumns()
{
    InsertColumn(0, LoadLanguageString(MainGridText::CardColumn), Alignment::Left, 120);
    InsertColumn(1, LoadLanguageString(MainGridText::NameColumn), Alignment::Left, 200);
    InsertColumn(2, LoadLanguageString(MainGridText::ClubColumn), Alignment::Left, 80);
    InsertColumn(3, LoadLanguageString(MainGridText::ResultColumn), Alignment::Left, 80);
    InsertColumn(4, LoadLanguageString(MainGridText::StatusColumn), Alignment::Centre, 80);
}

// Turns "69,70" into "69|70|". The closing separator is added only when missing, so a list already
// in this form comes back unchanged, and an empty list stays empty.
std::string CMainGrid::CourseCodeList(const std::string &codes)
{
    if (codes.empty()) {
        return codes;
    }
    std::string list = codes;
    std::replace(list.begin(), list.end(), ',', '|');
    if (list.back() != '|') {
        list += '|';
    }
    return list;
}

CSuperGridCtrl::CTreeItem *CMainGrid::AddCourse(const std::string &name, const std::string &codes,
                                                const std::string &countedLegs)
{
    auto data = std::make_unique<CItemInfo>();
    data->SetItemText(name);
    // The item text fills column 0, and these four empty texts stand for columns 1 to 4.
    for (int i = 0; i < 4; ++i) {
        data->AddSubItemText("");
    }
    data->SetImage(RowImage::ClosedCourse);
    CTreeItem *course = InsertRootItem(std::move(data));
    const std::string codeList = CourseCodeList(codes);
    course->SetCourseCodes(codeList);
    course->SetCountedLegs(CourseCodeList(countedLegs));
    if (CCompetitionHost *host = CCompetitionHost::Get()) {
        host->EnableToolbarButton(MainGridCommand::Save, true);
        host->EnableToolbarButton(MainGridCommand::CourseOrder, true);
    }
    SetToolTip(course, 0, codeList);
    return course;
}

std::unique_ptr<CItemInfo> CMainGrid::CompetitorData(const std::string &card,
                                                     const std::vector<CPerson> &candidates)
{
    auto data = std::make_unique<CItemInfo>();
    data->SetItemText(card);
    // Several candidates for one card turn the name cell into a list to choose from. Until a
    // choice is made, the row shows the first candidate.
    if (candidates.size() > 1) {
        std::vector<std::string> names;
        for (const CPerson &candidate : candidates) {
            names.push_back(candidate.GetName());
        }
        data->SetControlType(CompetitorCell::Name, CItemInfo::ControlType::Combo);
        data->SetListData(CompetitorCell::Name, names);
    }
    const bool hasPerson = !candidates.empty();
    // The texts are appended in column order: name, club, result, check. The last two stay empty
    // here because they depend on the course and the key.
    data->AddSubItemText(hasPerson ? TrimText(candidates.front().GetName()) : "");
    data->AddSubItemText(hasPerson ? TrimText(candidates.front().GetClubAcronym()) : "");
    data->AddSubItemText("");
    data->AddSubItemText("");
    return data;
}

// Compares the whole text, separators included, so "69|70" does not find a course stored as
// "69|70|". If several courses share the codes, the last one is returned.
CSuperGridCtrl::CTreeItem *CMainGrid::FindCourseByCodes(const std::string &codes) const
{
    CTreeItem *found = nullptr;
    for (int i = 0; i < GetRootCount(); ++i) {
        if (GetRootItem(i)->GetCourseCodes() == codes) {
            found = GetRootItem(i);
        }
    }
    return found;
}

std::string CMainGrid::NewCourseName() const
{
    const std::string courseText = LoadLanguageString(MainGridText::Course);
    // Counting starts one above the number of courses and goes on while the name is taken. With
    // three courses, 4 is tried first, then 5 if a course already has that name.
    for (int number = GetRootCount() + 1;; ++number) {
        char name[300];
        std::snprintf(name, sizeof name, "%s %d", courseText.c_str(), number);
        if (FindCourseByName(name) == nullptr) {
            return name;
        }
    }
}

// The host should already know the person under the key, because the computed result comes from
// the host's punches, while the check uses those of the first candidate. A null course means that
// the codes decide where the row goes.
CSuperGridCtrl::CTreeItem *CMainGrid::AddCompetitor(CTreeItem *course, const std::string &card,
                                                    const std::string &codes, const std::string &key,
                                                    const std::vector<CPerson> &candidates,
                                                    const std::string &result, const std::string &status)
{
    std::unique_ptr<CItemInfo> data = CompetitorData(card, candidates);
    const std::vector<CPunchInfo> punches =
        candidates.empty() ? std::vector<CPunchInfo>() : candidates[0].GetPunches();
    if (course == nullptr) {
        course = FindCourseByCodes(codes);
    }
    const bool newCourse = course == nullptr;
    if (newCourse) {
        auto courseData = std::make_unique<CItemInfo>();
        courseData->SetItemText(NewCourseName());
        for (int i = 0; i < 4; ++i) {
            courseData->AddSubItemText("");
        }
        course = InsertRootItem(std::move(courseData));
    } else {
        Collapse(course);
        // Tested before the insertion, so a duplicate leaves no row behind and does not raise the
        // competitor count. A course created just now has no rows to compare with.
        if (IsDuplicate(course, card, key, punches, result, status)) {
            return nullptr;
        }
    }
    CTreeItem *row = InsertItem(course, std::move(data));
    // The key comes first because WriteFirstResult looks up the person by it.
    row->SetKey(key);
    WriteFirstResult(row, course, !punches.empty(), result, status);
    if (newCourse) {
        // The codes must be in place before WriteCheck below, which reads them from the course.
        course->SetCourseCodes(codes);
        SetToolTip(course, 0, codes);
    }
    AnnounceCompetitor(row, candidates);
    WriteCheck(row, course, punches, result, status);
    SetToolTip(row, 1, codes);
    return row;
}

CSuperGridCtrl::CTreeItem *CMainGrid::AddCompetitorByCodes(const std::string &card, const std::string &codes,
                                                           const std::string &key,
                                                           const std::vector<CPerson> &candidates,
                                                           const std::string &result,
                                                           const std::string &status)
{
    return AddCompetitor(nullptr, card, codes, key, candidates, result, status);
}

// A duplicate has the same card, the same result and the same control punches as a row of this
// course. Rows without a card number are exempt, so several of them can stand side by side.
bool CMainGrid::IsDuplicate(CTreeItem *course, const std::string &card, const std::string &key,
                            const std::vector<CPunchInfo> &punches, const std::string &result,
                            const std::string &status) const
{
    if (card.empty()) {
        return false;
    }
    const std::vector<CTreeItem *> sameCard = course->FindChildrenByText(card);
    if (sameCard.empty()) {
        return false;
    }
    // The new row does not exist yet, so its result is worked out in advance. Both sides lose the
    // time prefix, otherwise the same time written in two ways would count as different.
    const std::string newResult =
        WithoutTimePrefix(ResultTheRowWouldGet(course, key, punches, result, status));
    const std::vector<CPunchInfo> newControls = ControlPunches(punches);
    CCompetitionHost *host = CCompetitionHost::Get();
    return std::any_of(sameCard.begin(), sameCard.end(), [&](const CTreeItem *existing) {
        if (WithoutTimePrefix(existing->GetData()->GetResultText()) != newResult)
            return false;
        const CPerson *person = host != nullptr ? host->FindCompetitorPerson(existing->GetKey()) : nullptr;
        // If no person is found for the existing row, there are no punches to compare and the
        // equal card and result decide.
        return person == nullptr || SamePunches(ControlPunches(person->GetPunches()), newControls);
    });
}

// Follows the same precedence as WriteFirstResult: status, then a given result without punches,
// then the computed time. The two must change together, or duplicates would be judged by a result
// the row never gets. The empty text matches the cell that RecomputeResult leaves untouched.
std::string CMainGrid::ResultTheRowWouldGet(CTreeItem *course, const std::string &key,
                                            const std::vector<CPunchInfo> &punches, const std::string &result,
                                            const std::string &status) const
{
    if (!status.empty()) {
        return status;
    }
    if (punches.empty() && !result.empty()) {
        return result;
    }
    CCompetitionHost *host = CCompetitionHost::Get();
    const CPerson *person = host != nullptr ? host->FindCompetitorPerson(key) : nullptr;
    if (person == nullptr) {
        return "";
    }
    return ComputeResult(person->GetPunches(), course->GetCountedLegs()).value_or("");
}

void CMainGrid::WriteFirstResult(CTreeItem *row, CTreeItem *course, bool hasPunches,
                                 const std::string &result, const std::string &status)
{
    if (!status.empty()) {
        SetResultText(status, row);
    } else if (hasPunches || result.empty()) {
        // Not forced, which makes no difference for a new row since its result cell is still
        // empty. Without a known person or punches it stays empty.
        RecomputeResult(row, course, false);
    } else {
        SetResultText(WithoutTimePrefix(result), row);
    }
}

void CMainGrid::AnnounceCompetitor(CTreeItem *row, const std::vector<CPerson> &candidates)
{
    CCompetitionHost *host = CCompetitionHost::Get();
    if (host == nullptr) {
        return;
    }
    for (int command : {MainGridCommand::Save, MainGridCommand::Results, MainGridCommand::CourseOrder,
                        MainGridCommand::Sort}) {
        host->EnableToolbarButton(command, true);
    }
    host->AddToCompetitorCount(1);
    host->UpdateCompetitorCount();
    // An id of "-1" keeps the ordinary image. The image is set before WriteCheck, whose refresh
    // follows it.
    if (!candidates.empty() && candidates[0].GetId() != "-1") {
        row->GetData()->SetImage(RowImage::RegisteredCompetitor);
    }
}

void CMainGrid::WriteCheck(CTreeItem *row, CTreeItem *course, const std::vector<CPunchInfo> &punches,
                           const std::string &result, const std::string &status)
{
    // A result given without punches leaves nothing to check and counts as passed. In the other
    // cases the no-time status passes outright and the punches are compared with the course
    // otherwise.
    bool passed = true;
    if (!punches.empty() || result.empty()) {
        passed =
            status == LoadLanguageString(MainGridText::NoTime) ||
            CCalculationHandler::CheckCourse(course->GetCourseCodes(), course->GetCountedLegs(), punches);
    }
    SetCheckCell(LoadLanguageString(passed ? MainGridText::CheckOk : MainGridText::CheckFailed), row,
                 passed ? MainGridColour::CheckOk : MainGridColour::CheckFailed);
}

// Adds up the time between successive controls, leaving out legs that are not counted. With times
// 60, 150 and 200 and no leg list, the sum is 60 + 90 + 50 = 200. If the list leaves out the
// second leg, it is 60 + 50 = 110.
std::optional<std::string> CMainGrid::ComputeResult(const std::vector<CPunchInfo> &punches,
                                                    const std::string &countedLegs)
{
    if (punches.empty()) {
        return std::nullopt;
    }
    long long sum = 0;
    // "0" stands for the start, so the first leg runs from code "0" at time 0 to the first
    // control.
    std::string previousCode = "0";
    int previousTime = 0;
    bool noTimeSeen = true;
    for (const CPunchInfo &punch : punches) {
        const std::string code = punch.GetCode();
        if (code != "250") {
            if (punch.GetTime() != 0) {
                noTimeSeen = false;
            }
            if (countedLegs.empty() || CCalculationHandler::IsLegCounted(countedLegs, previousCode, code)) {
                sum += static_cast<long long>(punch.GetTime()) - previousTime;
            }
            // Moves on for uncounted legs too. Otherwise the next counted leg would include the
            // time of the one left out.
            previousTime = punch.GetTime();
        } else if (noTimeSeen) {
            // While no control has had a time other than 0, the unit's own time replaces the sum
            // instead of being added to it. Once a control has a time, this record leaves the sum
            // alone.
            sum = punch.GetTime();
        }
        previousCode = code;
    }
    // The sum is kept in a wider type and limited to the int range, so the narrowing cast cannot
    // change its value.
    return FormatElapsedTime("", static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)), '.');
}

// Compares with the texts of the loaded language, so a status written in another language is not
// recognised and is treated as a time.
bool CMainGrid::IsStatusText(const std::string &text)
{
    for (int status : {MainGridText::Disqualified, MainGridText::DidNotFinish, MainGridText::NoTime}) {
        if (text == LoadLanguageString(status)) {
            return true;
        }
    }
    return false;
}

// Writes only the result cell; redrawing and the check are left to the caller. A missing person,
// course or punches keeps the old text. A status text survives unless force is set.
void CMainGrid::RecomputeResult(CTreeItem *row, CTreeItem *course, bool force)
{
    CCompetitionHost *host = CCompetitionHost::Get();
    const CPerson *person = host != nullptr ? host->FindCompetitorPerson(row->GetKey()) : nullptr;
    if (person == nullptr || course == nullptr) {
        return;
    }
    std::optional<std::string> result = ComputeResult(person->GetPunches(), course->GetCountedLegs());
    if (!result) {
        return;
    }
    if (force || !IsStatusText(row->GetData()->GetResultText())) {
        row->GetData()->SetSubItemText(CompetitorCell::Result, *result);
    }
}

void CMainGrid::SetResultText(const std::string &text, CTreeItem *row)
{
    if (row == nullptr) {
        row = GetSelectedItem();
    }
    if (row == nullptr) {
        return;
    }
    row->GetData()->SetSubItemText(CompetitorCell::Result, text);
    CTreeItem *course = GetParentItem(row);
    // The no-time status passes without looking at the punches. The other statuses do not, so a
    // disqualified competitor can still have a passed check. A row without a course fails.
    const bool passed = course != nullptr && (text == LoadLanguageString(MainGridText::NoTime) ||
                                              CheckCompetitorCourse(course, row));
    SetCheckCell(LoadLanguageString(passed ? MainGridText::CheckOk : MainGridText::CheckFailed), row,
                 passed ? MainGridColour::CheckOk : MainGridColour::CheckFailed);
}

void CMainGrid::SetCheckCell(const std::string &text, CTreeItem *row, CellColour colour)
{
    row->GetData()->SetSubItemTextAndColour(CompetitorCell::Check, text, colour);
    // The refresh also selects the row and scrolls to it, so writing a check moves the user's
    // selection.
    RefreshRow(row, true);
}

bool CMainGrid::CheckCompetitorCourse(CTreeItem *course, CTreeItem *row)
{
    CCompetitionHost *host = CCompetitionHost::Get();
    const CPerson *person = host != nullptr ? host->FindCompetitorPerson(row->GetKey()) : nullptr;
    if (person == nullptr) {
        return false;
    }
    return CCalculationHandler::CheckCourse(course->GetCourseCodes(), course->GetCountedLegs(),
                                            person->GetPunches());
}

// Collapses and expands the whole course with drawing switched off, so the step in between is not
// shown. The course ends up expanded even if it was collapsed before. Selection comes last because
// it needs the row back in the list.
void CMainGrid::RefreshRow(CTreeItem *row, bool select)
{
    CTreeItem *course = IsRoot(row) ? row : GetParentItem(row);
    SetRedraw(false);
    Collapse(course);
    Expand(course);
    SetRedraw(true);
    if (select) {
        SelectNode(row);
        EnsureVisible(row);
    }
}

// Returns the first match. Two names that differ only in what the workspace form drops count as
// the same, which also keeps NewCourseName from picking such a name.
CSuperGridCtrl::CTreeItem *CMainGrid::FindCourseByName(const std::string &name) const
{
    // A name matches as the workspace stores it, so it still matches after a save and reopen.
    const std::string stored = WorkspaceCourseName(name);
    for (int i = 0; i < GetRootCount(); ++i) {
        if (WorkspaceCourseName(GetRootItem(i)->GetData()->GetItemText()) == stored) {
            return GetRootItem(i);
        }
    }
    return nullptr;
}

void CMainGrid::SetCompetitorCell(const std::string &text, CTreeItem *row, int subItem)
{
    if (row == nullptr) {
        row = GetSelectedItem();
    }
    if (row == nullptr || IsRoot(row)) {
        return;
    }
    row->GetData()->SetSubItemText(subItem, text);
    RefreshRow(row, true);
}

std::string CMainGrid::GetResultCell(const CTreeItem *row) const
{
    return row->GetData()->GetSubItemText(CompetitorCell::Result);
}

void CMainGrid::ResetEditState()
{
    m_editorOpen = 0;
    m_rename = false;
    m_courseReplacing = false;
}

// The copy belongs to the caller and is not part of the grid. Its image is reset to closed
// whatever the source row had.
std::unique_ptr<CSuperGridCtrl::CTreeItem> CMainGrid::CopyCourseItem(const CTreeItem *course)
{
    std::unique_ptr<CTreeItem> copy = CopyDetached(course);
    copy->GetData()->SetImage(RowImage::ClosedCourse);
    return copy;
}

// Modes 0 to 3 are remembered. After sorting with mode 2, a call with mode 9 sorts by club again.
void CMainGrid::SortChildren(CTreeItem *course, int mode)
{
    if (mode >= 0 && mode < 4) {
        m_sortMode = mode;
    }
    SortChildrenBy(course, KeyOfMode(m_sortMode));
}

void CMainGrid::DeleteAllRows()
{
    // Dropping the returned vector destroys the rows.
    TakeAllRows();
}

std::vector<std::unique_ptr<CSuperGridCtrl::CTreeItem>> CMainGrid::TakeAllRows()
{
    std::vector<std::unique_ptr<CTreeItem>> taken;
    taken.reserve(static_cast<size_t>(GetRootCount()));
    SetRedraw(false);
    // Taking the first root moves the others up, so index 0 is right on each pass and the courses
    // are handed over in their grid order.
    while (GetRootCount() > 0) {
        Collapse(GetRootItem(0));
        taken.push_back(TakeItem(GetRootItem(0)));
    }
    SetRedraw(true);
    return taken;
}

void CMainGrid::OnPersonChosen(const EndEditRecord &record, int)
{
    CTreeItem *row = GetTreeItem(record.row);
    if (row == nullptr || row->GetData() == nullptr || !record.text) {
        return;
    }
    CDatabaseHandler handler;
    std::vector<CPerson> found;
    // The card number and chosen name are the search terms, the rest being passed as "-1". The
    // first person found is taken.
    if (handler.SearchPersons(found, row->GetData()->GetItemText(), *record.text, "-1", "-1", "-1", "-1",
                              "-1", "-1", "-1", "-1") == CDatabaseHandler::RESULT_FOUND &&
        !found.empty()) {
        TakeChosenPerson(row, found.front(), record.column);
    }
    // Columns count from the card, sub items from the name: column 1 is sub item 0. The chosen
    // name is written even if the search found nobody.
    row->GetData()->SetSubItemText(record.column - 1, *record.text);
    RefreshItem(row);
}

void CMainGrid::TakeChosenPerson(CTreeItem *row, CPerson person, int column)
{
    if (CCompetitionHost *host = CCompetitionHost::Get()) {
        if (CPerson *competitor = host->FindCompetitorPerson(row->GetKey())) {
            // The register person replaces the whole competitor, so the punches already read are
            // carried over first. Without this step they would be lost.
            person.SetPunches(competitor->GetPunches());
            *competitor = person;
        }
    }
    // Here the column number is used as it is: for name column 1 it means sub item 1, the club.
    row->GetData()->SetSubItemText(column, person.GetClubAcronym());
    RefreshRow(row, true);
}

// The comparisons use the same keys as SortChildren, so their sign agrees with the order of the
// sorted rows.
int CMainGrid::CompareByCard(const CItemInfo &first, const CItemInfo &second)
{
    return CompareKeys(CardKey(first), CardKey(second));
}

int CMainGrid::CompareByName(const CItemInfo &first, const CItemInfo &second)
{
    return CompareKeys(NameKey(first), NameKey(second));
}

int CMainGrid::CompareByClub(const CItemInfo &first, const CItemInfo &second)
{
    return CompareKeys(ClubKey(first), ClubKey(second));
}

int CMainGrid::CompareByResult(const CItemInfo &first, const CItemInfo &second)
{
    return CompareKeys(ResultKey(first), ResultKey(second));
}
