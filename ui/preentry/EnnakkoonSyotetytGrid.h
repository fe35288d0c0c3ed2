#pragma once

#include "competition/MainGrid.h"

#include <functional>
#include <optional>
#include <string>

class CBEnnakkoonSyotettyjenSolmu;
class CBPreinputTree;
class QObject;

// The pre-entered persons under their course rows, rebuilt from the frame's pre-entered tree; its
// context menu edits, deletes, moves, gives a mass start time and accepts persons to the finish.
class CEnnakkoonSyotetytGrid : public CMainGrid
{
public:
    static constexpr int kGridId = 4097;
    static constexpr int kCourseImage = 1;
    static constexpr int kPersonImage = 2;
    static constexpr int kRegisterPersonImage = 3;
    static constexpr int kMoveToCourseBase = 20000;
    static constexpr int kAcceptNoTime = 21000;
    static constexpr int kAcceptDidNotFinish = 21001;
    static constexpr int kAcceptDisqualified = 21002;
    static constexpr int kEdit = 63359;
    static constexpr int kDelete = 63080;
    static constexpr int kMassStart = 63444;

    struct Sources
    {
        CBPreinputTree *tree = nullptr;
        const CMainGrid *mainGrid = nullptr;
        QObject *window = nullptr; // receives the edit requests
        QObject *frame = nullptr;  // receives the accepted competitors
        std::function<void()> rowsRebuilt;
        // The mass start time for the course's preset; nothing when cancelled.
        std::function<std::optional<std::string>(const std::string &preset)> askMassStart;
    };

    CEnnakkoonSyotetytGrid() = default;
    void SetSources(Sources sources) { m_sources = std::move(sources); }

    void InitializeGrid() override;
    void FillFromTree();
    // Empties the grid, fills it again and tells the window.
    void Rebuild();
    void SortChildren(CTreeItem *course, int column) override;
    int GetRowImage(const CTreeItem *row) const override;

    void OnItemClick(unsigned flags, int x, int y, const HitTest &hitTest) override;
    void OnLButtonDown(const HitTest &hitTest) override;
    void OnKeyDown(const KeyRecord &key) override;
    void OnRButtonDown(const HitTest &hitTest) override;
    void OnDoubleClick(const HitTest &hitTest) override;
    void OnDrop(CTreeItem *dragged, CTreeItem *target) override;
    bool EditCell(int row, int column) override;

    // The menu for the selected row.
    CGridMenu BuildPersonMenu() const;
    const CGridMenu &LastMenu() const { return m_lastPersonMenu; }
    void OpenMenu(GridPoint point);
    void RunCommand(int command);

    // The card of a person row: its main text without the loan marker.
    static std::string CardOfRow(const CTreeItem *row);
    CBEnnakkoonSyotettyjenSolmu *PersonOfRow(const CTreeItem *row) const;

    static int CompareByStartTime(const CItemInfo &first, const CItemInfo &second);
    static int CompareByAddedTime(const CItemInfo &first, const CItemInfo &second);

private:
    CTreeItem *AddCourseRow(const std::string &name);
    void AddPersonRow(CTreeItem *course, CBEnnakkoonSyotettyjenSolmu &person);
    void RequestEdit();
    void DeleteSelectedPerson();
    void AcceptSelectedPerson(int command);
    void MovePerson(CTreeItem *row, CTreeItem *course);
    void GiveMassStart();

    Sources m_sources;
    int m_sortColumn = 0;
    CGridMenu m_lastPersonMenu;
};
