#pragma once

#include "competition/Club.h"
#include "competition/MainGrid.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class CSuperGridView;
class QMenu;
class QPoint;

// The clubs of a club map by area: an area row per area with its clubs as children. Removing a
// row takes its clubs out of the map at once. Clicks open no editor and start no drag.
class CAreaSelectionGrid : public CMainGrid
{
public:
    static constexpr int kAreaImage = 6;
    static constexpr int kClubImage = 7;
    static constexpr int kRemoveCommand = 63080;
    static constexpr int kColumnWidth = 200;

    explicit CAreaSelectionGrid(std::map<std::string, CClub> &clubs);

    // The window that shows the grid, and what to do after a removal through the menu.
    void SetWindow(CSuperGridView *view) { m_view = view; }
    void SetRemovedHandler(std::function<void()> removed) { m_removed = std::move(removed); }

    void InitializeGrid() override;
    int GetRowImage(const CTreeItem *row) const override;
    void OnItemClick(unsigned flags, int x, int y, const HitTest &hitTest) override;
    void OnLButtonDown(const HitTest &hitTest) override;
    void OnRButtonDown(const HitTest &hitTest) override;
    void OnDoubleClick(const HitTest &hitTest) override;
    bool OnBeginDrag(const HitTest &hitTest) override;
    void OnKeyDown(const KeyRecord &key) override;

    void InsertColumn();
    void Fill();
    // The one-item menu of the selected row; null when no row is selected.
    std::unique_ptr<QMenu> BuildContextMenu();
    void ShowContextMenu(const HitTest &at);
    void OnRemoveCommand();
    void RemoveSelected(const KeyRecord &key);
    void ReselectRow();

private:
    CTreeItem *FindAreaRow(const std::string &area) const;
    void RemoveFromMap(const CTreeItem *row);

    std::map<std::string, CClub> &m_clubs;
    CSuperGridView *m_view = nullptr;
    std::function<void()> m_removed;
};
