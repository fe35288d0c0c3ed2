#pragma once

#include "competition/GridDialogRecords.h"
#include "competition/Person.h"
#include "kit/supergrid/GridMenu.h"
#include "kit/supergrid/SuperGridCtrl.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The competition store: every course is a root row and every competitor a child row under it,
// with the result and the course check of each competitor.
class CMainGrid : public CSuperGridCtrl
{
public:
    CMainGrid();
    ~CMainGrid() override = default;

    int GetRowImage(const CTreeItem *row) const override;
    CellColour GetFocusFrameColour() const override;
    bool EditCell(int row, int column) override;
    void InitializeGrid() override;
    void OnLButtonDown(const HitTest &hitTest) override;
    void OnEditorClosed() override;

    // The user's side: presses, keys, edits and drops (MainGridInput.cpp).
    void OnItemClick(unsigned flags, int x, int y, const HitTest &hitTest) override;
    bool OpenCellControl() override;
    bool OnEndLabelEdit(const EndEditRecord &record) override;
    void OnKeyDown(const KeyRecord &key) override;
    void OnRButtonDown(const HitTest &hitTest) override;
    void OnDoubleClick(const HitTest &hitTest) override;
    bool OnBeginDrag(const HitTest &hitTest) override;
    void OnDrop(CTreeItem *dragged, CTreeItem *target) override;
    bool ShowCandidateList(int listRow, int column, const std::vector<std::string> &names);
    int MeasureListWidth(const std::vector<std::string> &texts) const;
    void ReselectRow();

    // The context menu and its commands (MainGridCommands.cpp).
    void OnContextMenu(GridPoint point);
    CGridMenu BuildContextMenu() const;
    // The menu the last context menu showed, or would have shown without a window.
    const CGridMenu &GetLastMenu() const { return m_lastMenu; }
    void OnCommand(int command);
    void OnEditCell();
    void OnDeleteRow();
    void OnRenameCourse();
    void OnSplitReport();
    void OnRecomputeResult();
    void OnMoveToCourse(int command);
    void MoveCompetitor(CTreeItem *row, CTreeItem *course);
    // Deletes the row, asking first as the Delete key does; false when the user said No.
    bool DeleteRow(CTreeItem *row);
    bool HoldsRow(const CTreeItem *row) const;
    bool IsRenaming() const { return m_rename; }
    bool IsCourseReplacing() const { return m_courseReplacing; }

    // Commands with dialogs (MainGridDialogCommands.cpp).
    void OnNewCourse();
    void OnEditCourse();
    void OnNewCompetitor();
    void OnEditCompetitor();
    void OnCopyCompetitor();
    void OnShowPunches();
    void OnSortCourse();
    // Sorts the competitors of every course that has some, as the frame's sort command does.
    void SortEveryCourse(int mode);
    // Puts the courses in the order of their present positions and expands them; the rows and
    // their data stay as they are.
    bool ApplyCourseOrder(const std::vector<int> &positions);
    CTreeItem *AddCopiedCompetitor(CTreeItem *course, const std::string &card, const std::string &name,
                                   const std::string &club, const std::vector<CPunchInfo> &punches,
                                   const std::string &result);
    // Codes typed as "69,70,..." in the form of the course rows, "069|070|...|"; pieces that are no
    // number above 0 are dropped unless kept.
    static std::string NormaliseCodes(const std::string &typed, bool keepEveryPiece);
    // A course's codes or counted legs in the dialog's form.
    static std::string CodesForDialog(const std::string &codes);
    static std::string CourseNameWithLength(const std::string &name, const std::string &length);
    // The course row's name without its length, as the course dialog shows it.
    static std::string NameWithoutLength(const std::string &name, const std::string &length);

    virtual void InsertColumns();
    virtual CTreeItem *AddCourse(const std::string &name, const std::string &codes,
                                 const std::string &countedLegs);
    // Adds the competitor under the course, or under the course of the codes (a new course when none
    // has them); null for a duplicate of a row already there.
    virtual CTreeItem *AddCompetitor(CTreeItem *course, const std::string &card, const std::string &codes,
                                     const std::string &key, const std::vector<CPerson> &candidates,
                                     const std::string &result, const std::string &status);
    virtual CTreeItem *AddCompetitorByCodes(const std::string &card, const std::string &codes,
                                            const std::string &key, const std::vector<CPerson> &candidates,
                                            const std::string &result, const std::string &status);
    // Modes 0 card, 1 name, 2 club, 3 result; another mode keeps the previous sort's order.
    virtual void SortChildren(CTreeItem *course, int mode);
    virtual void DeleteAllRows();
    // Removes every course with its competitors, as DeleteAllRows does, and hands them over.
    std::vector<std::unique_ptr<CTreeItem>> TakeAllRows();
    // The end of a name cell's candidate list: the chosen register person becomes the competitor's.
    virtual void OnPersonChosen(const EndEditRecord &record, int chosenIndex);

    void RecomputeResult(CTreeItem *row, CTreeItem *course, bool force);
    void SetResultText(const std::string &text, CTreeItem *row);
    void SetCheckCell(const std::string &text, CTreeItem *row, CellColour colour);
    bool CheckCompetitorCourse(CTreeItem *course, CTreeItem *row);
    void RefreshRow(CTreeItem *row, bool select);
    CTreeItem *FindCourseByName(const std::string &name) const;
    void SetCompetitorCell(const std::string &text, CTreeItem *row, int subItem);
    std::string GetResultCell(const CTreeItem *row) const;
    void ResetEditState();
    std::unique_ptr<CTreeItem> CopyCourseItem(const CTreeItem *course);

    // Row orders of the sort modes: negative when the first row comes first.
    static int CompareByCard(const CItemInfo &first, const CItemInfo &second);
    static int CompareByName(const CItemInfo &first, const CItemInfo &second);
    static int CompareByClub(const CItemInfo &first, const CItemInfo &second);
    static int CompareByResult(const CItemInfo &first, const CItemInfo &second);

    // The elapsed time of the punches with the course's counted legs; nothing without punches.
    static std::optional<std::string> ComputeResult(const std::vector<CPunchInfo> &punches,
                                                    const std::string &countedLegs);
    static bool IsStatusText(const std::string &text);

protected:
    int m_editorOpen = 0;
    bool m_rename = false;
    HitTest m_lastClick;
    bool m_courseReplacing = false;

private:
    static std::string CourseCodeList(const std::string &codes);
    static std::unique_ptr<CItemInfo> CompetitorData(const std::string &card,
                                                     const std::vector<CPerson> &candidates);
    CTreeItem *FindCourseByCodes(const std::string &codes) const;
    std::string NewCourseName() const;
    bool IsDuplicate(CTreeItem *course, const std::string &card, const std::string &key,
                     const std::vector<CPunchInfo> &punches, const std::string &result,
                     const std::string &status) const;
    std::string ResultTheRowWouldGet(CTreeItem *course, const std::string &key,
                                     const std::vector<CPunchInfo> &punches, const std::string &result,
                                     const std::string &status) const;
    void WriteFirstResult(CTreeItem *row, CTreeItem *course, bool hasPunches, const std::string &result,
                          const std::string &status);
    void AnnounceCompetitor(CTreeItem *row, const std::vector<CPerson> &candidates);
    void TakeChosenPerson(CTreeItem *row, CPerson person, int column);
    void WriteCheck(CTreeItem *row, CTreeItem *course, const std::vector<CPunchInfo> &punches,
                    const std::string &result, const std::string &status);
    void WriteCheckOfRow(CTreeItem *row, CTreeItem *course);
    void ShowRowInPanes(const CTreeItem *row) const;
    void AddCompetitorEntries(CGridMenu &menu, const CTreeItem *row) const;
    bool AskToDelete(CTreeItem *row) const;
    void ClickRow(const CTreeItem *row);
    CTreeItem *CompetitorRow(CTreeItem *row) const;
    CTreeItem *CourseRow(CTreeItem *row) const;
    void ReplaceCourse(CTreeItem *oldCourse, const CourseDetails &details, const std::string &codes,
                       const std::string &countedLegs, const std::string &name);
    static void GiveHandTypedPunches(CPerson &person, const std::string &codes, const std::string &timeText);

    CGridMenu m_lastMenu;

    int m_sortMode = -1;
};
