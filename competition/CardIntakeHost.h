#pragma once

#include "competition/MainGrid.h"
#include "platform/LineLog.h"
#include "preentry/PreEnteredClient.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class CardRegister;
class CBPreinputTree;
class CPerson;
struct CardAcceptance;

// What card intake needs of the main window: the store and the tables a card is filed into, the
// intake settings, the status panes, messages and progress, and the dialogs an operator answers.
class CCardIntakeHost
{
public:
    using CTreeItem = CMainGrid::CTreeItem;

    // The [Settings] of card intake.
    struct Options
    {
        bool sortAfterEachCard = false;
        // A failed course check opens the punches dialog at once (not after the event).
        bool punchesOnFailedCheck = true;
        bool saveAfterEachCard = false;
        bool tagReader = false;
    };

    // The status marks the punches dialog sets.
    struct PunchMarks
    {
        bool noTime = false;
        bool disqualified = false;
        bool didNotFinish = false;
    };

    virtual ~CCardIntakeHost() = default;

    virtual Options IntakeOptions() const = 0;
    // The grid, or null before the view exists.
    virtual CMainGrid *Grid() = 0;
    virtual CBPreinputTree &PreEnteredPersons() = 0;
    // Competitor key → person.
    virtual CompetitorPersonMap &CompetitorPersons() = 0;
    // Card number → start clock text.
    virtual std::map<int, std::string> &CardStartTimes() = 0;
    // The last card read online; a card read again right after is not filed twice.
    virtual std::string &LastOnlineCard() = 0;
    virtual CLineLog &ReadingLog() = 0;
    virtual CLineLog &PreEntryLog() = 0;

    virtual void SetPaneText(int paneId, const std::string &text) = 0;
    virtual void ShowMessage(const std::string &text) = 0;
    // Advances the shared progress dialog when one is shown.
    virtual void StepProgress() = 0;
    // Posts the message, with the text as its payload when there is one, to the main window.
    virtual bool PostToWindow(int message, std::unique_ptr<std::string> text) = 0;
    virtual void SaveWorkspaceNow() = 0;
    // While the recorder sessions dialog queries the recorder, it takes every reader line: true when
    // the line went to it and goes no further.
    virtual bool TakeSessionQueryLine() = 0;
    // A stored record of the recorder ("M" line): a running download ends at its last wanted one.
    virtual void OnRecorderMessage(const std::string &line) = 0;

    // The acceptance dialog; false when the operator cancelled.
    virtual bool AcceptCard(CardAcceptance &acceptance, CardRegister &cardRegister) = 0;
    // The punches dialog for the person against the course; on OK the person's punches are
    // replaced, the marks filled and true returned.
    virtual bool EditPunches(const CTreeItem &course, CPerson &person, PunchMarks &marks) = 0;
    // The automatic split report of a filed competitor row, when the settings ask for one.
    virtual void StartSplitReport(CTreeItem &row) = 0;
    // The link to the server computer while the pre-entered persons window runs its two-computer
    // mode as the client; nothing otherwise.
    virtual std::optional<CPreEnteredClient> PreEntryClient() = 0;
};
