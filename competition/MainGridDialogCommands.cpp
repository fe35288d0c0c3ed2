/*
 * Carries out the grid commands that ask the user something first: adding and editing courses and
 * competitors, copying a competitor, marking a result and sorting. A command that works on a row
 * finds it from the selection, asks through CCompetitionHost, and then checks with HoldsRow that
 * the row is still in the grid before changing it. Rows keep codes and counted legs as text with a
 * bar after each entry, while the dialogs use commas, so small helpers convert both ways. A
 * competitor row and the CPerson stored in the host are tied together by the row's key.
 */
#include "competition/MainGrid.h"

#include "texts/LanguageString.h"
#include "competition/CalculationHandler.h"
#include "competition/CardParser.h"
#include "competition/CompetitionHost.h"
#include "competition/MainGridIds.h"
#include "competition/MainGridMenuIds.h"
#include "texts/TextFields.h"
#include "competition/TimeTexts.h"
#include "platform/Prompts.h"
#include "platform/Uuid.h"
#include "register/OneRegisterMessage.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kCodeWidth = 3;

std::string Replaced(std::string text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// Counted legs of the dialog, "69-70,70-71", in the form of the course rows, "69-70|70-71|".
std::string LegsForRow(const std::string &legs)
{
    // The closing bar ends the last leg like the others; without legs the text stays empty instead
    // of becoming a lone bar.
    return legs.empty() ? legs : Replaced(legs, ',', '|') + "|";
}

// If several marks are set, the first one tested wins: no time, then disqualified, then did not
// finish. An empty text means no mark, and OnNewCompetitor relies on that to decide whether to
// make punches.
std::string StatusOf(const NewCompetitorDetails &details)
{
    if (details.noTime) {
        return LoadLanguageString(MainGridText::NoTime);
    }
    if (details.disqualified) {
        return LoadLanguageString(MainGridText::Disqualified);
    }
    if (details.didNotFinish) {
        return LoadLanguageString(MainGridText::DidNotFinish);
    }
    return "";
}

} // namespace

// Turns typed codes into the row form: "31,45" becomes "031|045|". Without keepEveryPiece, pieces
// whose number is 0 are left out, so "31,0,45" gives the same text.
std::string CMainGrid::NormaliseCodes(const std::string &typed, bool keepEveryPiece)
{
    // The added comma lets the last piece be split off like the others; empty input skips the loop
    // and gives an empty text.
    std::string rest = typed.empty() ? typed : typed + ",";
    std::string codes;
    while (!rest.empty()) {
        const std::string piece = SplitOff(rest, ",", false);
        if (keepEveryPiece || TextToInt(piece) != 0) {
            codes += ZeroFilled(piece, kCodeWidth) + "|";
        }
    }
    return codes;
}

// Reverses the row form for editing: "031|045|" becomes "031,045". The last character is dropped
// whatever it is, so the input must end in a bar.
std::string CMainGrid::CodesForDialog(const std::string &codes)
{
    std::string text = Replaced(codes, '|', ',');
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

std::string CMainGrid::CourseNameWithLength(const std::string &name, const std::string &length)
{
    return length.empty() ? name : name + " " + length + " km";
}

// Undoes CourseNameWithLength: for "Long 5.2 km" and "5.2" the length is found at 5, and the first
// 4 characters, "Long", are kept. The last occurrence counts, because the length is put after the
// name. A length that is empty or not found leaves the name as it is.
std::string CMainGrid::NameWithoutLength(const std::string &name, const std::string &length)
{
    const size_t found = length.empty() ? std::string::npos : name.rfind(length);
    if (found == std::string::npos) {
        return name;
    }
    return name.substr(0, found == 0 ? 0 : found - 1);
}

void CMainGrid::OnNewCourse()
{
    CCompetitionHost *host = CCompetitionHost::Get();
    CourseDetails details;
    if (host == nullptr || !host->AskCourse(details)) {
        return;
    }
    const std::string codes = NormaliseCodes(details.codes, false);
    CTreeItem *course =
        AddCourse(CourseNameWithLength(details.name, details.length), codes, details.countedLegs);
    course->SetCourseCodes(codes);
    course->SetCourseLength(details.length);
    course->SetCountedLegs(LegsForRow(details.countedLegs));
}

void CMainGrid::OnEditCourse()
{
    CCompetitionHost *host = CCompetitionHost::Get();
    CTreeItem *course = CourseRow(GetSelectedItem());
    if (host == nullptr || course == nullptr) {
        return;
    }
    CourseDetails details;
    details.codes = CodesForDialog(course->GetCourseCodes());
    // A course that already has counted legs opens the dialog with legsOnly set.
    if (!course->GetCountedLegs().empty()) {
        details.countedLegs = CodesForDialog(course->GetCountedLegs());
        details.legsOnly = true;
    }
    details.length = course->GetCourseLength();
    details.name = NameWithoutLength(course->GetData()->GetItemText(), details.length);
    // The row may have gone while the dialog was open, so it is looked up again before it is read.
    if (!host->AskCourse(details) || !HoldsRow(course)) {
        return;
    }
    const std::string codes = NormaliseCodes(details.codes, true);
    const std::string legs = LegsForRow(details.countedLegs);
    const std::string name = CourseNameWithLength(details.name, details.length);
    // Both sides are in row form here, so a dialog confirmed without changes does not rebuild the
    // course. A changed length normally shows up as a changed name, since the name includes it.
    if (codes != course->GetCourseCodes() || legs != course->GetCountedLegs() ||
        name != course->GetData()->GetItemText()) {
        ReplaceCourse(course, details, codes, legs, name);
    } else if (!details.length.empty()) {
        // Codes, legs and name are unchanged, so the row can stay and just its length is stored.
        course->SetCourseLength(details.length);
    }
}

// Builds a new course row, copies the competitors over and deletes the old row. The caller must
// not use oldCourse afterwards.
void CMainGrid::ReplaceCourse(CTreeItem *oldCourse, const CourseDetails &details, const std::string &codes,
                              const std::string &countedLegs, const std::string &name)
{
    if (ItemHasChildren(oldCourse)) {
        ShowMessageBox(LoadLanguageString(GridMenuText::CourseCodesChanged), MB_OK);
    }
    // Set for the whole exchange and cleared at the end, so code that runs during the copying and
    // deleting can tell it from an ordinary change. An early return added in between would leave
    // the flag set and drawing switched off.
    m_courseReplacing = true;
    SetRedraw(false);
    CTreeItem *course = AddCourse(name, codes, countedLegs);
    course->SetCourseCodes(codes);
    course->SetCountedLegs(countedLegs);
    course->SetCourseLength(details.length);
    // The children must be copied before the old course is deleted below, as they are read from
    // it.
    for (int index = 0; index < oldCourse->GetChildCount(); ++index) {
        CopyItem(oldCourse->GetChild(index), course);
    }
    DeleteRow(oldCourse);
    Collapse(course);
    Expand(course);
    SetRedraw(true);
    m_courseReplacing = false;
}

void CMainGrid::OnNewCompetitor()
{
    CCompetitionHost *host = CCompetitionHost::Get();
    CTreeItem *course = CourseRow(GetSelectedItem());
    NewCompetitorDetails details;
    // The order matters: the dialog opens only when a course row is selected, and the row is
    // checked again after the dialog closes.
    if (host == nullptr || course == nullptr || !host->AskNewCompetitor(details) || !HoldsRow(course)) {
        return;
    }
    const std::string key = NewUuidText();
    CPerson person;
    person.SetName(details.name);
    person.SetClub(CClub("-1", details.club, "", "", ""));
    const std::string status = StatusOf(details);
    const std::string codes = course->GetCourseCodes();
    // Without a row there is nothing for the key to refer to, so no person is stored.
    if (AddCompetitor(course, "", codes, key, {person}, details.result, status) == nullptr) {
        return;
    }
    // Punches are made up only for a plain result on a course with codes. They must be added
    // before the person is stored below.
    if (status.empty() && !codes.empty()) {
        GiveHandTypedPunches(person, codes, details.result);
    }
    host->StoreCompetitorPerson(key, person);
}

// Gives the person one punch per course code so that a typed result has punches behind it. Only
// the last code carries the time: codes "031|045|" and 600 seconds give 031 at 0, 045 at 600 and a
// final 250 at 600. Fractions of a second are cut off.
void CMainGrid::GiveHandTypedPunches(CPerson &person, const std::string &codes, const std::string &timeText)
{
    std::string typedTime = timeText;
    const auto seconds = static_cast<int32_t>(std::trunc(TimeTextToSeconds(typedTime, 0)));
    const int count = CountChars(codes, "|");
    std::vector<CPunchInfo> punches;
    for (int index = 1; index <= count; ++index) {
        // Each turn starts from a full copy of the codes, so index counts from the first code;
        // fields are numbered from 1.
        std::string fields = codes;
        punches.emplace_back(GetField(fields, index, true, '|'), index == count ? seconds : 0);
    }
    punches.emplace_back("250", seconds);
    person.SetPunches(punches);
}

void CMainGrid::OnEditCompetitor()
{
    CCompetitionHost *host = CCompetitionHost::Get();
    CTreeItem *row = CompetitorRow(GetSelectedItem());
    if (host == nullptr || row == nullptr) {
        return;
    }
    const std::string key = row->GetKey();
    CompetitorPersonDetails details;
    details.key = key;
    // A stored person is handed over by register id; otherwise the dialog starts from the texts in
    // the row.
    if (const CPerson *person = host->FindCompetitorPerson(key)) {
        details.personFound = true;
        details.registerId = TextToInt(person->GetId());
    } else {
        details.presetName = row->GetData()->GetSubItemText(CompetitorCell::Name);
        details.presetClub = row->GetData()->GetSubItemText(CompetitorCell::Club);
        details.presetCard = row->GetData()->GetItemText();
    }
    if (!host->AskCompetitorPerson(details) || !HoldsRow(row)) {
        return;
    }
    row->GetData()->SetSubItemText(CompetitorCell::Name, details.name);
    row->GetData()->SetSubItemText(CompetitorCell::Club, details.club);
    // The person is looked up again because the dialog may have changed what the host holds.
    // Without a stored person, only the name and club cells change.
    if (const CPerson *old = host->FindCompetitorPerson(key); old != nullptr && details.personFound) {
        CPerson person = details.person;
        // The dialog's person replaces the stored one, so the punches are carried over or they
        // would be lost.
        person.SetPunches(old->GetPunches());
        host->StoreCompetitorPerson(key, person);
        // The id "-1" marks a person without a register entry; such a row keeps its image.
        if (person.GetId() != "-1") {
            row->GetData()->SetImage(RowImage::RegisteredCompetitor);
        }
    }
    RefreshRow(row, true);
}

void CMainGrid::OnCopyCompetitor()
{
    CCompetitionHost *host = CCompetitionHost::Get();
    CTreeItem *row = CompetitorRow(GetSelectedItem());
    if (host == nullptr || row == nullptr) {
        return;
    }
    const CPerson *person = host->FindCompetitorPerson(row->GetKey());
    // The punches are copied before the dialog opens, so they do not depend on the person pointer
    // staying valid.
    const std::vector<CPunchInfo> punches =
        person != nullptr ? person->GetPunches() : std::vector<CPunchInfo>();
    NewCompetitorDetails details;
    details.result = GetResultCell(row);
    // Kept apart from details, so the copy gets the original's result whatever the dialog returns
    // in that field.
    const std::string result = details.result;
    // The dialog's register check and the copy's own resolve fail alike when the register is out of reach.
    const COneRegisterMessage oneMessage;
    if (!host->AskNewCompetitor(details) || !HoldsRow(row)) {
        return;
    }
    CTreeItem *course = GetParentItem(row);
    CTreeItem *copy =
        AddCopiedCompetitor(course, host->TakeFreeNumber(), details.name, details.club, punches, result);
    if (copy == nullptr) {
        return;
    }
    if (host->SortAfterEachCard()) {
        SortChildren(course, 3);
    }
    SetRedraw(false);
    for (int index = 0; index < GetRootCount(); ++index) {
        ExpandAll(GetRootItem(index));
    }
    SetRedraw(true);
    // Scrolling to the first course and then to the copy makes the copy the final position.
    EnsureVisible(GetRootItem(0));
    SelectNode(copy);
    EnsureVisible(copy);
}

// Adds the row, stores its person under a new key, updates the toolbar and the count, and checks
// the punches against the course. Returns null, with nothing added, when there is no host or
// course.
CSuperGridCtrl::CTreeItem *CMainGrid::AddCopiedCompetitor(CTreeItem *course, const std::string &card,
                                                          const std::string &name, const std::string &club,
                                                          const std::vector<CPunchInfo> &punches,
                                                          const std::string &result)
{
    CCompetitionHost *host = CCompetitionHost::Get();
    if (host == nullptr || course == nullptr) {
        return nullptr;
    }
    // A lone bar counts as a course without codes.
    const std::string codes = course->GetCourseCodes() == "|" ? "" : course->GetCourseCodes();
    auto data = std::make_unique<CItemInfo>();
    data->SetItemText(card);
    // The cells are added in the order of CompetitorCell: name, club, result and check. The check
    // cell starts empty and is filled by SetCheckCell below.
    data->AddSubItemText(TrimText(name));
    data->AddSubItemText(TrimText(club));
    data->AddSubItemText(result);
    data->AddSubItemText("");
    CTreeItem *row = InsertItem(course, std::move(data));
    const CPerson person = host->ResolveCompetitor(name, club, card, punches);
    const std::string key = NewUuidText();
    host->StoreCompetitorPerson(key, person);
    row->SetKey(key);
    if (person.GetId() != "-1") {
        row->GetData()->SetImage(RowImage::RegisteredCompetitor);
    }
    for (int command : {MainGridCommand::Save, MainGridCommand::Results, MainGridCommand::CourseOrder,
                        MainGridCommand::Sort}) {
        host->EnableToolbarButton(command, true);
    }
    host->AddToCompetitorCount(1);
    host->UpdateCompetitorCount();
    const bool passed = CCalculationHandler::CheckCourse(codes, course->GetCountedLegs(), punches);
    SetCheckCell(LoadLanguageString(passed ? MainGridText::CheckOk : MainGridText::CheckFailed), row,
                 passed ? MainGridColour::CheckOk : MainGridColour::CheckFailed);
    SelectNode(row);
    ReselectRow();
    return row;
}

void CMainGrid::OnShowPunches()
{
    CCompetitionHost *host = CCompetitionHost::Get();
    CTreeItem *row = CompetitorRow(GetSelectedItem());
    if (host == nullptr || row == nullptr) {
        return;
    }
    const PunchesAnswer marks =
        host->EditPunches(GetParentItem(row), GetResultCell(row), host->FindCompetitorPerson(row->GetKey()));
    if (!HoldsRow(row)) {
        return;
    }
    // One mark at most is written, in the same order of precedence as in StatusOf; without a mark
    // the result stays.
    if (marks.noTime) {
        SetResultText(LoadLanguageString(MainGridText::NoTime), row);
    } else if (marks.disqualified) {
        SetResultText(LoadLanguageString(MainGridText::Disqualified), row);
    } else if (marks.didNotFinish) {
        SetResultText(LoadLanguageString(MainGridText::DidNotFinish), row);
    }
}

void CMainGrid::OnSortCourse()
{
    CCompetitionHost *host = CCompetitionHost::Get();
    CTreeItem *selected = GetSelectedItem();
    if (host == nullptr) {
        return;
    }
    const std::optional<int> mode = host->AskSortMode();
    CTreeItem *course = CourseRow(selected);
    // No mode means no choice was made, so the order is left alone.
    if (!mode || course == nullptr || !HoldsRow(course)) {
        return;
    }
    SortChildren(course, *mode);
    RefreshRow(course, true);
}

// Sorts the competitors within each course; the courses keep their own order. Courses without
// competitors are skipped, and the others end up expanded even if they were collapsed before.
void CMainGrid::SortEveryCourse(int mode)
{
    SetRedraw(false);
    for (int index = 0; index < GetRootCount(); ++index) {
        CTreeItem *course = GetRootItem(index);
        if (!ItemHasChildren(course)) {
            continue;
        }
        SortChildren(course, mode);
        Collapse(course);
        Expand(course);
    }
    SetRedraw(true);
}

// Returns whether ReorderRoots accepted the positions. The courses are expanded only on success,
// but drawing is switched on again either way.
bool CMainGrid::ApplyCourseOrder(const std::vector<int> &positions)
{
    SetRedraw(false);
    const bool reordered = ReorderRoots(positions);
    if (reordered) {
        for (int index = 0; index < GetRootCount(); ++index) {
            Expand(GetRootItem(index));
        }
    }
    SetRedraw(true);
    return reordered;
}
