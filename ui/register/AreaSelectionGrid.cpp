/*
 * Keeps a two-level tree in step with a club map owned by the caller. Fill makes a root row for
 * each area and puts the acronyms below it; the row texts are also the way back to the map when
 * something is removed. The Delete key and the context menu both end in RemoveSelected, but only
 * the menu path then calls the removed handler.
 */
#include "ui/register/AreaSelectionGrid.h"

#include "kit/LanguageTexts.h"
#include "kit/supergrid/SuperGridView.h"
#include "platform/TextConversion.h"
#include "register/RegisterTextIds.h"
#include "resources/ProgramIcons.h"

#include <QMenu>

CAreaSelectionGrid::CAreaSelectionGrid(std::map<std::string, CClub> &clubs) : m_clubs(clubs) {}

void CAreaSelectionGrid::InitializeGrid()
{
    SetGridLines(true);
    InsertColumn();
    Fill();
}

void CAreaSelectionGrid::InsertColumn()
{
    CSuperGridCtrl::InsertColumn(0, LanguageTexts::Text(RegisterText::AreasAndClubs), Alignment::Left,
                                 kColumnWidth);
}

int CAreaSelectionGrid::GetRowImage(const CTreeItem *row) const
{
    return IsRoot(row) ? kAreaImage : kClubImage;
}

// Compares whole texts, so areas that differ only in case get separate rows. Null tells Fill to
// create the row.
CAreaSelectionGrid::CTreeItem *CAreaSelectionGrid::FindAreaRow(const std::string &area) const
{
    for (int index = 0; index < GetRootCount(); ++index)
        if (GetRootItem(index)->GetData()->GetItemText() == area)
            return GetRootItem(index);
    return nullptr;
}

void CAreaSelectionGrid::Fill()
{
    // The map is sorted by acronym, so areas are created in the order of their first club. AAA in
    // North, BBB in South and CCC in North give North with AAA and CCC, and South with BBB.
    for (const auto &[acronym, club] : m_clubs) {
        CTreeItem *areaRow = FindAreaRow(club.GetArea());
        if (!areaRow) {
            auto data = std::make_unique<CItemInfo>();
            data->SetItemText(club.GetArea());
            areaRow = InsertRootItem(std::move(data));
        }
        auto data = std::make_unique<CItemInfo>();
        data->SetItemText(acronym);
        InsertItem(areaRow, std::move(data));
    }
    for (int index = 0; index < GetRootCount(); ++index)
        Expand(GetRootItem(index));
}

void CAreaSelectionGrid::OnItemClick(unsigned, int, int, const HitTest &) {}

void CAreaSelectionGrid::OnLButtonDown(const HitTest &hitTest)
{
    CSuperGridCtrl::OnLButtonDown(hitTest);
}

bool CAreaSelectionGrid::OnBeginDrag(const HitTest &)
{
    return false;
}

void CAreaSelectionGrid::OnRButtonDown(const HitTest &hitTest)
{
    // The click comes first because the menu is built for the selected row. No menu appears while
    // an editor is open.
    OnLButtonDown(hitTest);
    if (m_editorOpen == 0)
        ShowContextMenu(hitTest);
}

void CAreaSelectionGrid::OnDoubleClick(const HitTest &hitTest)
{
    if (m_view)
        m_view->setFocus(Qt::MouseFocusReason);
    // A double click outside the rows only moves the focus; on a row it opens the same menu as a
    // right click.
    if (!GetTreeItem(hitTest.row))
        return;
    CSuperGridCtrl::OnDoubleClick(hitTest);
    ShowContextMenu(hitTest);
}

std::unique_ptr<QMenu> CAreaSelectionGrid::BuildContextMenu()
{
    const CTreeItem *selected = GetSelectedItem();
    if (!selected)
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    const int textId = IsRoot(selected) ? RegisterText::RemoveArea : RegisterText::RemoveClub;
    QAction *remove = menu->addAction(CommandIcon(kRemoveCommand), ToQString(LanguageTexts::Text(textId)));
    remove->setData(kRemoveCommand);
    return menu;
}

void CAreaSelectionGrid::ShowContextMenu(const HitTest &at)
{
    std::unique_ptr<QMenu> menu = BuildContextMenu();
    if (!menu)
        return;
    const QPoint screenPoint =
        m_view ? m_view->viewport()->mapToGlobal(QPoint(at.x, at.y)) : QPoint(at.x, at.y);
    // exec waits for the user and returns null when the menu is dismissed. The action belongs to
    // the menu, which lives until this method ends.
    const QAction *chosen = menu->exec(screenPoint);
    if (chosen && chosen->data().toInt() == kRemoveCommand)
        OnRemoveCommand();
}

void CAreaSelectionGrid::OnRemoveCommand()
{
    // Imitates the Delete key so that both ways share one removal.
    OnKeyDown({Qt::Key_Delete, false});
    if (m_view)
        m_view->viewport()->update();
    if (m_removed)
        m_removed();
}

void CAreaSelectionGrid::OnKeyDown(const KeyRecord &key)
{
    RemoveSelected(key);
}

void CAreaSelectionGrid::RemoveSelected(const KeyRecord &key)
{
    if (key.key != Qt::Key_Delete)
        return;
    if (CTreeItem *selected = GetSelectedItem()) {
        // The map must be changed first, because the text needed to find the clubs is read from
        // the row that DeleteItem removes.
        RemoveFromMap(selected);
        DeleteItem(selected);
    }
    ReselectRow();
}

void CAreaSelectionGrid::RemoveFromMap(const CTreeItem *row)
{
    const std::string text = row->GetData()->GetItemText();
    // A club row's text is its map key. An area row takes out every club with that area, and an
    // area whose clubs are already gone removes nothing.
    if (!IsRoot(row)) {
        m_clubs.erase(text);
        return;
    }
    std::erase_if(m_clubs, [&text](const auto &entry) { return entry.second.GetArea() == text; });
}

void CAreaSelectionGrid::ReselectRow()
{
    const CTreeItem *selected = GetSelectedItem();
    HitTest click;
    if (m_view) {
        const QRect rect = selected ? m_view->visualRect(m_view->Model()->IndexOf(selected, 0)) : QRect();
        click = m_view->HitTestAt(rect.topLeft());
        // The replayed click lands in the row's top left corner; without this flag it cannot count
        // as a click on the expand sign.
        click.flags &= ~HitOnExpandSign;
    } else {
        // Without a view the click is put together by hand, on row 0 when nothing is selected.
        click.row = selected ? GetCurIndex(selected) : 0;
        click.column = 0;
        click.flags = HitOnItem;
    }
    OnLButtonDown(click);
}
