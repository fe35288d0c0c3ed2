/*
 * Shows the pre-entered tree as course rows with person rows beneath, and carries out the context
 * menu's commands on it. The tree is the master: a person row holds only texts, and PersonOfRow
 * finds its node again by card. Deleting, accepting and mass start change the tree and then call
 * Rebuild, while MovePerson changes the node and moves the single row itself. Edit requests and
 * accepted competitors leave as messages posted to the window and the frame given in m_sources.
 */
#include "ui/preentry/EnnakkoonSyotetytGrid.h"

#include "competition/BPreinputTree.h"
#include "competition/CompetitorRecord.h"
#include "competition/MainGridIds.h"
#include "competition/MainGridMenuIds.h"
#include "competition/NameTexts.h"
#include "competition/TimeTexts.h"
#include "platform/Messages.h"
#include "platform/WindowMessage.h"
#include "texts/LanguageString.h"
#include "texts/TextFields.h"

#include <QDateTime>
#include <Qt>

#include <cmath>
#include <tuple>

namespace {

// Texts of the window's own columns and menu; the rest are the main grid's.
namespace column_text {
constexpr int StartTime = 63112;
constexpr int AddedTime = 63466;
} // namespace column_text

namespace menu_text {
constexpr int Accept = 63436;
} // namespace menu_text

// Sub-item indexes, one less than the grid column, because column 0 is the row's main text: the
// name is column 1 but sub-item 0.
enum PersonCell
{
    Name = 0,
    Club = 1,
    StartTime = 2,
    AddedTime = 3,
};

const std::string kMenuPadding(25, ' ');

// The command's image among the menu images of toolbar 30082; -1 when it has none.
int MenuImageOf(int command)
{
    for (int index = 0; index < GridMenuImage::Count; ++index)
        if (GridMenuImage::Order[index] == command)
            return index;
    return -1;
}

double StartSeconds(const CItemInfo &data)
{
    std::string text = TrimText(data.GetSubItemText(StartTime));
    return TimeTextToSeconds(text, 0);
}

qint64 AddedSeconds(const CItemInfo &data)
{
    QDateTime value;
    ParseDateTime(TrimText(data.GetSubItemText(AddedTime)), value);
    // A missing or unreadable time counts as 0, which places it before any time after 1970.
    return value.isValid() ? value.toSecsSinceEpoch() : 0;
}

// A number whose whole part is 0 goes after every other one.
std::pair<int, double> LastWhenZero(double value)
{
    // The group is compared first: 12 gives {0, 12} and 0.4 gives {1, 0.4}, so 0.4 comes later
    // although it is smaller.
    return {std::trunc(value) == 0 ? 1 : 0, value};
}

// Keys compare part by part, so each column fills only the parts it needs and leaves the others
// equal. Names and clubs are put in upper case so that letter case does not affect the order.
std::tuple<int, double, std::string> SortKeyOf(const CItemInfo &data, int column)
{
    switch (column) {
    case 0: {
        const auto [group, number] = LastWhenZero(TextToDouble(data.GetItemText()));
        return {group, number, ""};
    }
    case 1:
        return {0, 0, ToUpperNordicText(data.GetSubItemText(Name))};
    case 2:
        return {0, 0, ToUpperNordicText(data.GetSubItemText(Club))};
    case 3: {
        const auto [group, seconds] = LastWhenZero(StartSeconds(data));
        return {group, seconds, ""};
    }
    default:
        return {0, static_cast<double>(AddedSeconds(data)), ""};
    }
}

// Every command but the first two gives the disqualified text; RunCommand lets only the three
// accept commands through.
int StatusTextOf(int command)
{
    if (command == CEnnakkoonSyotetytGrid::kAcceptNoTime)
        return MainGridText::NoTime;
    return command == CEnnakkoonSyotetytGrid::kAcceptDidNotFinish ? MainGridText::DidNotFinish
                                                                  : MainGridText::Disqualified;
}

} // namespace

void CEnnakkoonSyotetytGrid::InitializeGrid()
{
    SetGridLines(true);
    InsertColumn(0, LoadLanguageString(MainGridText::CardColumn), Alignment::Left, 100);
    InsertColumn(1, LoadLanguageString(MainGridText::NameColumn), Alignment::Left, 150);
    InsertColumn(2, LoadLanguageString(MainGridText::ClubColumn), Alignment::Left, 80);
    InsertColumn(3, LoadLanguageString(column_text::StartTime), Alignment::Left, 80);
    InsertColumn(4, LoadLanguageString(column_text::AddedTime), Alignment::Left, 140);
    // The columns must exist before the rows are filled in.
    FillFromTree();
}

CEnnakkoonSyotetytGrid::CTreeItem *CEnnakkoonSyotetytGrid::AddCourseRow(const std::string &name)
{
    auto data = std::make_unique<CItemInfo>();
    data->SetItemText(name);
    data->SetImage(kCourseImage);
    return InsertRootItem(std::move(data));
}

// The sub-items must be added in the order of PersonCell, since sorting reads them by index. A
// loan card 123 is shown as 123L, and CardOfRow takes the L off again for the lookup.
void CEnnakkoonSyotetytGrid::AddPersonRow(CTreeItem *course, CBEnnakkoonSyotettyjenSolmu &person)
{
    auto data = std::make_unique<CItemInfo>();
    data->SetItemText(person.GetKey() + (person.IsLoanCard() ? "L" : ""));
    data->AddSubItemText(person.GetName());
    data->AddSubItemText(person.GetClub());
    data->AddSubItemText(person.GetStartTime());
    data->AddSubItemText(person.GetAddedTime());
    data->SetImage(person.IsRegisterPerson() ? kRegisterPersonImage : kPersonImage);
    InsertItem(course, std::move(data));
    // Each person overwrites the course's start time, so the last one added supplies the preset
    // that GiveMassStart offers.
    course->GetData()->SetStartTime(person.GetStartTime());
}

// Adds rows without removing old ones, so a grid already filled must go through Rebuild. The main
// grid's courses come first, in its order and even when they have no persons; a course known only
// from a person gets its row when that person is reached.
void CEnnakkoonSyotetytGrid::FillFromTree()
{
    if (!m_sources.tree)
        return;
    SetRedraw(false);
    std::map<std::string, CTreeItem *> courseByName;
    auto remember = [&courseByName](CTreeItem *row) {
        // emplace keeps the first row when a course name occurs twice, so persons go under that
        // one.
        courseByName.emplace(row->GetData()->GetItemText(), row);
    };
    if (m_sources.mainGrid)
        for (int i = 0; i < m_sources.mainGrid->GetRootCount(); ++i)
            remember(AddCourseRow(m_sources.mainGrid->GetRootItem(i)->GetData()->GetItemText()));
    auto [nodes, count] = m_sources.tree->GetNodeArray();
    for (int i = 0; i < count; ++i) {
        // The cast is unchecked: the tree must hold only nodes of this type.
        auto &person = static_cast<CBEnnakkoonSyotettyjenSolmu &>(*nodes[i]);
        auto found = courseByName.find(person.GetCourse());
        CTreeItem *course = found != courseByName.end() ? found->second : nullptr;
        if (!course) {
            course = AddCourseRow(person.GetCourse());
            remember(course);
        }
        AddPersonRow(course, person);
    }
    for (int i = 0; i < GetRootCount(); ++i)
        if (ItemHasChildren(GetRootItem(i)))
            Expand(GetRootItem(i));
    SetRedraw(true);
    if (GetRootCount() > 0)
        EnsureVisible(GetRootItem(0));
}

// Replaces all the rows, so a row pointer taken before the call must not be used after it.
void CEnnakkoonSyotetytGrid::Rebuild()
{
    DeleteAllRows();
    FillFromTree();
    if (m_sources.rowsRebuilt)
        m_sources.rowsRebuilt();
}

void CEnnakkoonSyotetytGrid::SortChildren(CTreeItem *course, int column)
{
    // A column outside 0 to 4 keeps the last choice: -1 after a sort by club sorts by club again.
    if (column >= 0 && column <= 4)
        m_sortColumn = column;
    const int sortColumn = m_sortColumn;
    SortChildrenBy(course, [sortColumn](const CItemInfo &data) { return SortKeyOf(data, sortColumn); });
}

int CEnnakkoonSyotetytGrid::GetRowImage(const CTreeItem *row) const
{
    return row->GetData()->GetImage();
}

int CEnnakkoonSyotetytGrid::CompareByStartTime(const CItemInfo &first, const CItemInfo &second)
{
    double a = StartSeconds(first);
    double b = StartSeconds(second);
    // A missing time is moved just past the other one: 0 against 36000 becomes 36001, giving 1, so
    // it goes last.
    if (std::trunc(a) == 0)
        a = b + 1;
    if (std::trunc(b) == 0)
        b = a + 1;
    return static_cast<int>(a - b);
}

int CEnnakkoonSyotetytGrid::CompareByAddedTime(const CItemInfo &first, const CItemInfo &second)
{
    const qint64 difference = AddedSeconds(first) - AddedSeconds(second);
    // Only the sign is returned, as the 64-bit difference might not fit in an int.
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

// Clicking an item has no action of its own here, and the base version is not called.
void CEnnakkoonSyotetytGrid::OnItemClick(unsigned, int, int, const HitTest &) {}

void CEnnakkoonSyotetytGrid::OnLButtonDown(const HitTest &hitTest)
{
    // Calls CSuperGridCtrl directly, passing over CMainGrid's handling.
    CSuperGridCtrl::OnLButtonDown(hitTest);
}

bool CEnnakkoonSyotetytGrid::EditCell(int, int)
{
    // No cell is edited in place; a person is changed through RequestEdit.
    return false;
}

void CEnnakkoonSyotetytGrid::OnKeyDown(const KeyRecord &key)
{
    // Deletes without asking. On a course row nothing happens, since PersonOfRow gives null.
    if (key.key == Qt::Key_Delete)
        DeleteSelectedPerson();
    else
        CSuperGridCtrl::OnKeyDown(key);
}

void CEnnakkoonSyotetytGrid::OnRButtonDown(const HitTest &hitTest)
{
    // Handled as a left press first, because the menu is built for the selected row and not for
    // the point clicked.
    CSuperGridCtrl::OnLButtonDown(hitTest);
    OpenMenu({hitTest.x, hitTest.y});
}

void CEnnakkoonSyotetytGrid::OnDoubleClick(const HitTest &hitTest)
{
    OpenMenu({hitTest.x, hitTest.y});
}

std::string CEnnakkoonSyotetytGrid::CardOfRow(const CTreeItem *row)
{
    std::string card = row->GetData()->GetItemText();
    if (!card.empty() && card.back() == 'L')
        card.pop_back();
    return card;
}

// Null without a tree, for no row, for a course row and when the card is not found, so callers
// need just this one check.
CBEnnakkoonSyotettyjenSolmu *CEnnakkoonSyotetytGrid::PersonOfRow(const CTreeItem *row) const
{
    if (!m_sources.tree || !row || IsRoot(row))
        return nullptr;
    return static_cast<CBEnnakkoonSyotettyjenSolmu *>(m_sources.tree->FindByText(CardOfRow(row)));
}

// No selection, or a course without persons, gives a menu without entries, which OpenMenu does not
// show. The edit, delete and mass start ids are also the ids of their texts, so one number serves
// for both.
CGridMenu CEnnakkoonSyotetytGrid::BuildPersonMenu() const
{
    CGridMenu menu;
    const CTreeItem *row = GetSelectedItem();
    if (!row)
        return menu;
    menu.title = LoadLanguageString(GridMenuText::Title);
    if (IsRoot(row)) {
        if (ItemHasChildren(row))
            menu.entries.push_back(
                CGridMenuEntry::Command(kMassStart, LoadLanguageString(kMassStart), MenuImageOf(kMassStart)));
        return menu;
    }
    for (const int command : {kEdit, kDelete})
        menu.entries.push_back(CGridMenuEntry::Command(command, LoadLanguageString(command) + kMenuPadding,
                                                       MenuImageOf(command)));
    menu.entries.push_back(CGridMenuEntry::Separator());
    menu.entries.push_back(CGridMenuEntry::Submenu(
        LoadLanguageString(menu_text::Accept), -1,
        {CGridMenuEntry::Command(kAcceptNoTime, LoadLanguageString(GridMenuCommand::MarkNoTime)),
         CGridMenuEntry::Command(kAcceptDidNotFinish, LoadLanguageString(GridMenuCommand::MarkDidNotFinish)),
         CGridMenuEntry::Command(kAcceptDisqualified,
                                 LoadLanguageString(GridMenuCommand::MarkDisqualified))}));
    // With a single course there is nowhere to move to, so the submenu is left out.
    if (GetRootCount() > 1) {
        std::vector<CGridMenuEntry> courses;
        // The command carries the root index, not the place in the submenu: with three courses and
        // the person in the second, the commands are 20000 and 20002. RunCommand subtracts the
        // base to find the course.
        for (int i = 0; i < GetRootCount(); ++i)
            if (GetRootItem(i) != GetParentItem(row))
                courses.push_back(
                    CGridMenuEntry::Command(kMoveToCourseBase + i, GetRootItem(i)->GetData()->GetItemText()));
        menu.entries.push_back(CGridMenuEntry::Separator());
        menu.entries.push_back(CGridMenuEntry::Submenu(LoadLanguageString(GridMenuText::MoveToCourse),
                                                       GridMenuImage::MoveToCourse, std::move(courses)));
    }
    return menu;
}

void CEnnakkoonSyotetytGrid::OpenMenu(GridPoint point)
{
    m_lastPersonMenu = BuildPersonMenu();
    if (m_lastPersonMenu.entries.empty())
        return;
    const int command = TrackPopupMenu(m_lastPersonMenu, ClientToScreen(point));
    // 0 means that nothing was chosen.
    if (command != 0)
        RunCommand(command);
}

void CEnnakkoonSyotetytGrid::RunCommand(int command)
{
    if (command == kEdit)
        RequestEdit();
    else if (command == kDelete)
        DeleteSelectedPerson();
    else if (command == kMassStart)
        GiveMassStart();
    else if (command >= kAcceptNoTime && command <= kAcceptDisqualified)
        AcceptSelectedPerson(command);
    else if (command >= kMoveToCourseBase && command < kMoveToCourseBase + GetRootCount())
        MovePerson(GetSelectedItem(), GetRootItem(command - kMoveToCourseBase));
}

void CEnnakkoonSyotetytGrid::RequestEdit()
{
    const CTreeItem *row = GetSelectedItem();
    if (!row || !m_sources.window)
        return;
    // The text is empty when the row has no person in the tree. The message takes the string over,
    // so it does not depend on the row afterwards.
    auto card = std::make_unique<std::string>(PersonOfRow(row) ? CardOfRow(row) : "");
    PostMessage(m_sources.window, WM_PREENTRY_EDIT, std::move(card));
}

void CEnnakkoonSyotetytGrid::DeleteSelectedPerson()
{
    CBEnnakkoonSyotettyjenSolmu *person = PersonOfRow(GetSelectedItem());
    if (!person)
        return;
    // The node must not be used after its removal; the rebuild then drops the row.
    m_sources.tree->Remove(*person);
    Rebuild();
}

void CEnnakkoonSyotetytGrid::AcceptSelectedPerson(int command)
{
    const CTreeItem *row = GetSelectedItem();
    CBEnnakkoonSyotettyjenSolmu *person = PersonOfRow(row);
    if (!person)
        return;
    // Everything is copied from the person and the row before the deletion at the end, which
    // removes both. The status text stands in the result as well, in place of a time.
    auto record = std::make_unique<CompetitorRecord>();
    record->name = person->GetName();
    record->club = person->GetClub();
    record->card = person->GetKey();
    record->result = LoadLanguageString(StatusTextOf(command));
    record->status = record->result;
    record->course = GetParentItem(row)->GetData()->GetItemText();
    if (m_sources.frame)
        PostMessage(m_sources.frame, WM_ADD_COMPETITOR, std::move(record));
    // Looks up the selected row again, so the selection must not change before this.
    DeleteSelectedPerson();
}

// Moves one row without Rebuild, so rowsRebuilt is not called. PersonOfRow is tested first because
// it gives null for a null row, which keeps GetParentItem from being reached with one.
void CEnnakkoonSyotetytGrid::MovePerson(CTreeItem *row, CTreeItem *course)
{
    CBEnnakkoonSyotettyjenSolmu *person = PersonOfRow(row);
    if (!person || !course || !IsRoot(course) || GetParentItem(row) == course)
        return;
    person->SetCourse(course->GetData()->GetItemText());
    SetRedraw(false);
    // Copy before deleting, as the copy is made from the old row.
    CopyItem(row, course);
    DeleteItem(row);
    Expand(course);
    SetRedraw(true);
}

void CEnnakkoonSyotetytGrid::OnDrop(CTreeItem *dragged, CTreeItem *target)
{
    // Only a person dropped on another course's row is a move; a drop on a person row is ignored.
    if (!dragged || !target || IsRoot(dragged) || !IsRoot(target) || GetParentItem(dragged) == target)
        return;
    MovePerson(dragged, target);
    SelectNode(target);
}

void CEnnakkoonSyotetytGrid::GiveMassStart()
{
    CTreeItem *course = GetSelectedItem();
    if (!course || !IsRoot(course) || !m_sources.askMassStart)
        return;
    const std::optional<std::string> startTime = m_sources.askMassStart(course->GetData()->GetStartTime());
    // Cancelling and an empty answer both leave the start times as they were.
    if (!startTime || startTime->empty())
        return;
    for (int i = 0; i < course->GetChildCount(); ++i)
        if (CBEnnakkoonSyotettyjenSolmu *person = PersonOfRow(course->GetChild(i)))
            person->SetStartTime(*startTime);
    // The times were set in the tree only; the rebuild brings them to the rows and makes the
    // course pointer stale.
    Rebuild();
}
