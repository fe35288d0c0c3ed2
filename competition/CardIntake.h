#pragma once

#include "competition/CardIntakeHost.h"
#include "competition/CardRegister.h"
#include "competition/MainGrid.h"

#include <QTimer>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class CBEnnakkoonSyotettyjenSolmu;
class CompetitorRecord;
struct CardAcceptance;
class ReadoutRecord;
class WindowMessage;

// Card intake: every card line a reader delivers becomes a competitor row under its course, with
// its result or status; a pre-entered person goes straight to its course, any other card through
// the acceptance dialog. Also files the card-less competitors the pre-entered persons window
// accepts, and logs the raw lines. The dialogs and the window are the host's.
class CCardIntake
{
public:
    using CTreeItem = CMainGrid::CTreeItem;

    explicit CCardIntake(CCardIntakeHost &host);

    // The host window's messages of card intake; false for any other message. They are handled in
    // the order they arrive, a card at most per turn of the event loop: a burst of cards waits in
    // a queue while the window keeps repainting.
    bool OnWindowMessage(WindowMessage &message);
    // Handles every message still waiting, at once (before a save or a close); nothing while a
    // message is being handled, whose card comes first.
    void TakeWaitingMessages();
    bool HasWaitingMessages() const { return !m_waiting.empty(); }
    // The tag reader's event: the line is posted to the host window as WM_TAG_LINE.
    void OnGetNextBadge(const std::string &badgeData);
    void OnReaderLine(const std::string &line);
    // name: the competitor's name when the card carries one (punch station), else "".
    void ProcessCardLine(const std::string &line, const std::string &name);
    CTreeItem *AddPreEnteredFinisher(CBEnnakkoonSyotettyjenSolmu &node,
                                     const std::vector<CPunchInfo> &punches, const std::string &line,
                                     const std::string &card, const std::string &courseKey, int readingTime,
                                     int finishTime, const std::string &readingClock, const std::string &key,
                                     const std::vector<CPerson> &persons, int offset);
    CTreeItem *AcceptCardFromDialog(const CardAcceptance &acceptance, std::vector<CPunchInfo> punches,
                                    const std::string &line, const std::string &card,
                                    const std::string &courseKey, int readingTime, int finishTime,
                                    const std::string &readingClock, const std::string &key);
    // The punches dialog for the person against the named course; on OK the marks reach the
    // outputs, the person's punches are replaced and the selected row's result recomputed.
    void EditPunches(CPerson *person, const std::string &status, const std::string &courseName, bool &noTime,
                     bool &disqualified, bool &didNotFinish);
    // The same against the course row itself (course names may repeat); false when cancelled.
    bool EditPunchesOnCourse(CPerson *person, const std::string &status, CTreeItem *course, bool &noTime,
                             bool &disqualified, bool &didNotFinish);
    void OnStationReadout(const ReadoutRecord &record);
    void OnStationError(const std::string &text);
    void OnAddCompetitor(const CompetitorRecord &record);
    int OnLowBatteryCodes(const std::string &codes);

    CardRegister &Register() { return m_register; }

private:
    // card: the message files a card, after which the event loop gets a turn.
    void Receive(std::function<void()> handler, bool card);
    void HandleNextWaiting();
    void OnTurn();

    CMainGrid *Grid() const;
    // The course row of the name; null for "Ei tiedossa" or a name no course row has.
    CTreeItem *FindNamedCourse(const std::string &courseName) const;
    CTreeItem *AcceptAsFinished(const CardAcceptance &acceptance, std::vector<CPunchInfo> &punches,
                                const std::string &line, const std::string &card,
                                const std::string &courseKey, const std::string &key);
    void AcceptAsStarted(const CardAcceptance &acceptance, const std::string &line);
    CTreeItem *RunAcceptanceDialog(const std::vector<CPunchInfo> &punches, const std::string &line,
                                   const std::string &card, const std::string &name,
                                   const std::string &courseKey, int readingTime, int finishTime,
                                   const std::string &readingClock, const std::string &key,
                                   std::string &startText);
    void ResolveCompetitor(const std::string &name, const std::string &club, const std::string &card,
                           bool loanCard, const std::vector<CPunchInfo> &punches, const std::string &key,
                           std::vector<CPerson> &persons);
    // The selected row's result, when that row is the edited person's.
    void RecomputeSelectedResult(const CPerson *editedPerson);
    void HandleFailedCheck(CTreeItem *row, const std::string &key, const std::string &status,
                           const std::string &courseName);
    void FinishCard(CTreeItem *row, const std::string &card, const std::string &readingClock, int readingTime,
                    std::string startText, const std::string &lowBatteryCodes);
    void RefreshGrid();
    void StartSplitReport(CTreeItem *row);
    CPerson *FindCompetitorPerson(const std::string &key) const;

    CCardIntakeHost &m_host;
    CardRegister m_register;
    bool m_rememberedTimeFromComputer = false;
    std::string m_rememberedStartTime;
    struct WaitingMessage
    {
        std::function<void()> handler;
        bool card = false;
    };
    std::deque<WaitingMessage> m_waiting;
    // Active while the event loop has a turn before the next waiting message.
    QTimer m_turn;
    int m_handlingDepth = 0;
};
