#pragma once

#include "competition/GridDialogRecords.h"
#include "kit/supergrid/SuperGridCtrl.h"

#include <optional>
#include <string>
#include <vector>

class CMainGrid;
class CPerson;
class CPunchInfo;

// What the competition store needs of the main window: the competitor persons by row key, the
// competitor count, the toolbar, the status panes and the dialogs of the grid's commands. The main
// frame registers itself; without one (shutdown, or a test that sets none) the store skips these
// steps.
class CCompetitionHost
{
public:
    using CTreeItem = CSuperGridCtrl::CTreeItem;

    virtual ~CCompetitionHost() = default;

    static CCompetitionHost *Get();
    static void Set(CCompetitionHost *host);

    // The person held under the competitor key, or null; changes through it reach the table.
    virtual CPerson *FindCompetitorPerson(const std::string &key) = 0;
    // Without this step (a host that keeps no table) the person is written over a held one only.
    virtual void StoreCompetitorPerson(const std::string &key, const CPerson &person);
    virtual void AddToCompetitorCount(int change) = 0;
    // Shows the competitor count in its status pane.
    virtual void UpdateCompetitorCount() = 0;
    virtual void EnableToolbarButton(int commandId, bool enable) = 0;

    // What the grid's commands ask of the window. A host without a window keeps the defaults:
    // no panes, no free card numbers, persons not looked up, no report, and every dialog cancelled.
    virtual void ShowPaneText(int paneId, const std::string &text);
    // The lowest free card number 0 ... 999, now in use; "" when all are used.
    virtual std::string TakeFreeNumber();
    // The person of a competitor typed by hand, looked up in the register.
    virtual CPerson ResolveCompetitor(const std::string &name, const std::string &club, const std::string &card,
                                      const std::vector<CPunchInfo> &punches);
    // The punches dialog for the person against the course row; on OK the punches are the
    // dialog's and the selected row, when it is the person's, is recomputed.
    virtual PunchesAnswer EditPunches(CTreeItem *course, const std::string &result, CPerson *person);
    // Writes and prints the personal split report of the competitor row; false for another row.
    virtual bool PrintSplitReport(CTreeItem *row);
    virtual bool SortAfterEachCard();
    // The dialogs of the grid's commands: false when cancelled.
    virtual bool AskCourse(CourseDetails &details);
    virtual bool AskNewCompetitor(NewCompetitorDetails &details);
    virtual bool AskCompetitorPerson(CompetitorPersonDetails &details);
    // The sort mode 0 ... 3 (-1 none chosen); nothing when cancelled.
    virtual std::optional<int> AskSortMode();
    // Opens the candidate list of a name cell over the rectangle of the grid's window.
    virtual void ShowCandidateList(CMainGrid &grid, int listRow, int column,
                                   const std::vector<std::string> &names, const GridRect &rect,
                                   int horizontalExtent, const std::string &currentText);
};
