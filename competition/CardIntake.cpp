/*
 * Turns the messages a card reader, a punch station and the pre-entry window send to the host
 * window into competitor rows, log lines and notices. Messages are wrapped as closures and run
 * from a queue, with a zero-interval timer giving the event loop a turn after a card. A card line
 * is parsed into punches and times, then goes either to a pre-entered person's course or through
 * the acceptance dialog; both paths end in FinishCard. A fresh UUID key links a grid row to its
 * person in the host's map. Dialogs run nested event loops, so host state can change while one is
 * open.
 */
#include "competition/CardIntake.h"

#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "competition/BPreinputTree.h"
#include "competition/CalculationHandler.h"
#include "competition/CardAcceptance.h"
#include "competition/CardParser.h"
#include "competition/CompetitorRecord.h"
#include "competition/CompetitorResolver.h"
#include "competition/IntakeTextIds.h"
#include "competition/MainGridIds.h"
#include "competition/ReadoutRecord.h"
#include "competition/TimeTexts.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Prompts.h"
#include "platform/Sleep.h"
#include "platform/Uuid.h"
#include "platform/WaitCursor.h"
#include "platform/WindowMessage.h"
#include "preentry/StartedPersonMessage.h"
#include "preentry/socketmsg.pb.h"
#include "texts/LanguageString.h"
#include "texts/TextFields.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr unsigned kBeepFrequency = 2200;
constexpr unsigned kBeepMilliseconds = 150;
constexpr int kSortByResult = 3;

// Does not return until the post succeeds; Sleep(0) gives up the rest of the time slice between
// tries. The callable has to build its payload anew on every call, since the unique_ptr of a
// failed try has already been moved away.
template <class Post> void PostUntilDone(const Post &post)
{
    while (!post())
        Sleep(0);
}

std::string DotsForColons(std::string text)
{
    std::replace(text.begin(), text.end(), ':', '.');
    return text;
}

// The order of the tests is the precedence when several marks are set: no time wins over
// disqualified, which wins over did not finish. No mark gives "", which callers take as "no
// status".
std::string StatusOfMarks(bool noTime, bool disqualified, bool didNotFinish)
{
    if (noTime)
        return LoadLanguageString(MainGridText::NoTime);
    if (disqualified)
        return LoadLanguageString(MainGridText::Disqualified);
    if (didNotFinish)
        return LoadLanguageString(MainGridText::DidNotFinish);
    return "";
}

} // namespace

CCardIntake::CCardIntake(CCardIntakeHost &host) : m_host(host)
{
    // Single-shot with interval 0: after start() it fires once, as soon as the event loop gets
    // round to it. Until then isActive() is true, and Receive uses that as the sign to queue
    // rather than handle.
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    QObject::connect(&m_turn, &QTimer::timeout, [this] { OnTurn(); });
}

CMainGrid *CCardIntake::Grid() const
{
    return m_host.Grid();
}

// The payload is held in a shared_ptr because std::function needs a copyable closure, and because
// the handler may run long after this call has returned. A message without a payload queues
// nothing but still counts as handled. The flag given to Receive is true for the messages that
// file a competitor; of the reader lines only type 'X' does.
bool CCardIntake::OnWindowMessage(WindowMessage &message)
{
    switch (message.Message()) {
    case WM_TAG_LINE:
        if (std::shared_ptr<std::string> line = message.TakePayload<std::string>())
            Receive([this, line] { OnReaderLine(*line); }, CCardParser::RecordType(*line) == 'X');
        message.SetResult(1);
        return true;
    case WM_STATION_READOUT:
        if (std::shared_ptr<ReadoutRecord> record = message.TakePayload<ReadoutRecord>())
            Receive([this, record] { OnStationReadout(*record); }, true);
        message.SetResult(1);
        return true;
    case WM_STATION_ERROR:
        if (std::shared_ptr<std::string> text = message.TakePayload<std::string>())
            Receive([this, text] { OnStationError(*text); }, false);
        message.SetResult(1);
        return true;
    case WM_ADD_COMPETITOR:
        if (std::shared_ptr<CompetitorRecord> record = message.TakePayload<CompetitorRecord>())
            Receive([this, record] { OnAddCompetitor(*record); }, true);
        message.SetResult(1);
        return true;
    case WM_LOW_BATTERY_CODES:
        if (std::shared_ptr<std::string> codes = message.TakePayload<std::string>())
            Receive([this, codes] { OnLowBatteryCodes(*codes); }, false);
        return true;
    default:
        return false;
    }
}

void CCardIntake::Receive(std::function<void()> handler, bool card)
{
    // The message goes through the queue even when it can run at once, so that it cannot overtake
    // earlier ones. With the timer idle it is handled before this call returns; with the timer
    // active it waits for OnTurn.
    m_waiting.push_back({std::move(handler), card});
    if (!m_turn.isActive())
        HandleNextWaiting();
}

// Needs a non-empty queue, which the callers ensure. The message is moved out and popped before
// its handler runs, because a nested event loop inside the handler may come back here and must
// find the next message at the front.
void CCardIntake::HandleNextWaiting()
{
    WaitingMessage next = std::move(m_waiting.front());
    m_waiting.pop_front();
    // A dialog of this message runs a nested event loop, which takes the next ones meanwhile.
    if (!m_waiting.empty())
        m_turn.start();
    // A counter rather than a flag: a message taken by a dialog's nested loop is handled inside
    // the outer one, so the depth can reach 2 or more and must not drop to 0 when the inner one
    // ends.
    ++m_handlingDepth;
    next.handler();
    --m_handlingDepth;
    // After a card the timer starts even if nothing is waiting. A second card that arrives before
    // it fires is then queued by Receive, which keeps a burst down to one card per turn.
    if (next.card || !m_waiting.empty())
        m_turn.start();
}

void CCardIntake::OnTurn()
{
    // The queue can be empty here: the timer also runs after a lone card, and TakeWaitingMessages
    // may have drained the queue while the timer was still active.
    if (!m_waiting.empty())
        HandleNextWaiting();
}

void CCardIntake::TakeWaitingMessages()
{
    // Inside a handler this returns with the queue untouched, so a caller that needs it drained
    // has to ask HasWaitingMessages afterwards.
    if (m_handlingDepth > 0)
        return;
    while (!m_waiting.empty())
        HandleNextWaiting();
}

void CCardIntake::OnGetNextBadge(const std::string &badgeData)
{
    PostUntilDone([&] { return m_host.PostToWindow(WM_TAG_LINE, std::make_unique<std::string>(badgeData)); });
}

void CCardIntake::OnReaderLine(const std::string &line)
{
    // The session query comes first: a line it takes must not be filed as a card as well. Of the
    // remaining lines only types 'X' and 'M' are acted on; others are dropped.
    if (m_host.TakeSessionQueryLine())
        return;
    const char type = CCardParser::RecordType(line);
    if (type == 'X')
        ProcessCardLine(line, "");
    else if (type == 'M')
        m_host.OnRecorderMessage(line);
}

// Files one card line, unless it repeats the card handled just before. The parsed times are in
// seconds: readingTime at the reading and finishTime at the finish, so their difference is the
// delay between finish and reading. The row may stay null, for example when the dialog is
// cancelled or the person is only accepted as started.
void CCardIntake::ProcessCardLine(const std::string &line, const std::string &name)
{
    const std::string card = CCardParser::CardNumber(line);
    const std::string readingClock = CCardParser::ReadingClock(line);
    if (card != m_host.LastOnlineCard()) {
        WaitCursor waitCursor;
        m_register.BeginCard();
        m_host.StepProgress();
        m_host.SetPaneText(IntakePane::LastCard, LoadLanguageString(IntakeText::Card) + ": " + card);
        std::vector<CPunchInfo> punches;
        std::string lowBatteryCodes, courseKey, startText;
        int readingTime = 0, finishTime = 0;
        CCardParser::ParsePunches(line, punches, lowBatteryCodes, courseKey, readingTime, finishTime);
        const std::string key = NewUuidText();
        CTreeItem *row = nullptr;
        auto *node = static_cast<CBEnnakkoonSyotettyjenSolmu *>(m_host.PreEnteredPersons().FindByText(card));
        if (node) {
            // Copied now because AddPreEnteredFinisher removes the node from the tree; the node
            // must not be used after that call.
            startText = DotsForColons(node->GetStartTime());
            const int offset = CCardParser::ComputeStartOffset(finishTime, readingTime - finishTime,
                                                               node->GetStartTime(), readingClock);
            // The punches are shifted before ResolveCompetitor, so the stored person and the
            // course check both work with the shifted times. The same offset is later taken off
            // the finish time for the result.
            CCardParser::ShiftPunchTimes(punches, offset);
            std::vector<CPerson> persons;
            ResolveCompetitor(node->GetName(), node->GetClub(), card, node->IsLoanCard(), punches, key,
                              persons);
            row = AddPreEnteredFinisher(*node, punches, line, card, courseKey, readingTime, finishTime,
                                        readingClock, key, persons, offset);
        } else {
            row = RunAcceptanceDialog(punches, line, card, name, courseKey, readingTime, finishTime,
                                      readingClock, key, startText);
        }
        FinishCard(row, card, readingClock, readingTime, startText, lowBatteryCodes);
        if (m_host.IntakeOptions().saveAfterEachCard)
            m_host.SaveWorkspaceNow();
    }
    // Set on every path, also after a cancelled dialog, and only once the card is done. Just an
    // immediate repeat is skipped: cards 5, 5, 7, 5 are processed as 5, 7, 5.
    m_host.LastOnlineCard() = card;
    // Outside the test above, so that the tag reader is started again after a repeated card too.
    if (m_host.IntakeOptions().tagReader)
        PostUntilDone([&] { return m_host.PostToWindow(WM_START_TAG_READER, nullptr); });
}

CCardIntake::CTreeItem *CCardIntake::RunAcceptanceDialog(const std::vector<CPunchInfo> &punches,
                                                         const std::string &line, const std::string &card,
                                                         const std::string &name,
                                                         const std::string &courseKey, int readingTime,
                                                         int finishTime, const std::string &readingClock,
                                                         const std::string &key, std::string &startText)
{
    CardAcceptance acceptance;
    acceptance.cardNumber = card;
    acceptance.name = name;
    acceptance.club = "";
    acceptance.punchedCodes = courseKey;
    acceptance.readingClock = readingClock;
    acceptance.cardResult = finishTime;
    acceptance.readingDelay = readingTime - finishTime;
    acceptance.punches = punches;
    // The dialog opens with the time setting and start time of the last card accepted as finished.
    // A cancelled dialog or a card accepted as started leaves the remembered values alone.
    acceptance.timeFromComputer = m_rememberedTimeFromComputer;
    acceptance.startTime = m_rememberedStartTime;
    if (!m_host.AcceptCard(acceptance, m_register))
        return nullptr;
    if (acceptance.choice == CardAcceptance::kChoiceFinished) {
        m_rememberedTimeFromComputer = acceptance.timeFromComputer;
        m_rememberedStartTime = acceptance.startTime;
        // Stays empty when the time does not come from the computer; FinishCard then works the
        // start out from the reading clock.
        startText = DotsForColons(acceptance.timeFromComputer ? acceptance.startTime : "");
    }
    return AcceptCardFromDialog(acceptance, punches, line, card, courseKey, readingTime, finishTime,
                                readingClock, key);
}

void CCardIntake::FinishCard(CTreeItem *row, const std::string &card, const std::string &readingClock,
                             int readingTime, std::string startText, const std::string &lowBatteryCodes)
{
    // The test also protects the substr below: on an empty string size() - 1 would wrap round. The
    // last character of the list is cut off, and the notice is posted as a message of its own
    // instead of being shown in the middle of filing this card.
    if (!lowBatteryCodes.empty()) {
        const std::string codes = lowBatteryCodes.substr(0, lowBatteryCodes.size() - 1);
        PostUntilDone(
            [&] { return m_host.PostToWindow(WM_LOW_BATTERY_CODES, std::make_unique<std::string>(codes)); });
    }
    CMainGrid *grid = Grid();
    // Sorting comes before the row is selected and scrolled to, so that the row is made visible at
    // its final place.
    if (row && m_host.IntakeOptions().sortAfterEachCard && grid)
        grid->SortChildren(grid->GetParentItem(row), kSortByResult);
    RefreshGrid();
    if (startText.empty()) {
        // The start is the reading clock minus the time elapsed at the reading. Read at 12:00:00
        // (43200 s) with a readingTime of 3600, the start is 39600 s, or 11:00:00. A clock text
        // that gives no value counts as 0.
        const int seconds = static_cast<int>(std::trunc(ClockTextSeconds(readingClock).value_or(0)));
        startText = FormatSecondsAsClock(seconds - readingTime, true, ":");
    }
    if (!row || !grid)
        return;
    m_host.CardStartTimes()[TextToInt(card)] = startText;
    row->SetStartTime(startText);
    grid->Expand(grid->GetParentItem(row));
    grid->SelectNode(row);
    grid->EnsureVisible(row);
}

void CCardIntake::RefreshGrid()
{
    if (CMainGrid *grid = Grid())
        grid->SetRedraw(true);
}

void CCardIntake::ResolveCompetitor(const std::string &name, const std::string &club, const std::string &card,
                                    bool loanCard, const std::vector<CPunchInfo> &punches,
                                    const std::string &key, std::vector<CPerson> &persons)
{
    CPerson person;
    CCompetitorResolver::ResolveCompetitor(m_register.Handler(), name, club, card, loanCard, punches, person,
                                           persons, nullptr);
    m_register.CheckHandler();
    // The person must be in the map under the key before the punches dialog can open for the new
    // row, since HandleFailedCheck looks it up there. The persons list is filled for the grid row.
    m_host.CompetitorPersons()[key] = person;
}

// Gives the address of the map's own entry, so edits through it change the stored person, and
// RecomputeSelectedResult can tell persons apart by address. Null for an unknown key.
CPerson *CCardIntake::FindCompetitorPerson(const std::string &key) const
{
    auto &persons = m_host.CompetitorPersons();
    const auto found = persons.find(key);
    return found == persons.end() ? nullptr : &found->second;
}

CCardIntake::CTreeItem *CCardIntake::FindNamedCourse(const std::string &courseName) const
{
    CMainGrid *grid = Grid();
    if (!grid || courseName == LoadLanguageString(IntakeText::UnknownCourse))
        return nullptr;
    return grid->FindCourseByName(courseName);
}

CCardIntake::CTreeItem *CCardIntake::AddPreEnteredFinisher(CBEnnakkoonSyotettyjenSolmu &node,
                                                           const std::vector<CPunchInfo> &punches,
                                                           const std::string &line, const std::string &card,
                                                           const std::string &courseKey, int, int finishTime,
                                                           const std::string &, const std::string &key,
                                                           const std::vector<CPerson> &persons, int offset)
{
    // With a finishTime of 3600 s and an offset of 300 s the result shown is 3300 s, that is 55
    // minutes.
    const std::string resultText =
        FormatElapsedTime(LoadLanguageString(MainGridText::TimePrefix), finishTime - offset, '.');
    m_host.SetPaneText(IntakePane::Time, resultText);
    // Status and course name are copied out of the node before the punches dialog can open,
    // because the node may be gone when it closes.
    const std::string status = node.IsNoTime() ? LoadLanguageString(MainGridText::NoTime) : "";
    const std::string courseName = node.GetCourse();
    CTreeItem *row = nullptr;
    if (CTreeItem *course = FindNamedCourse(courseName)) {
        row = Grid()->AddCompetitor(course, card, courseKey, key, persons, resultText, status);
        if (row && m_host.IntakeOptions().punchesOnFailedCheck &&
            !CCalculationHandler::CheckCourse(course->GetCourseCodes(), course->GetCountedLegs(), punches))
            HandleFailedCheck(row, key, status, courseName);
    } else if (Grid()) {
        // Reached when the course is marked unknown or no row has its name: the grid gets the
        // punched codes instead of a course, and there is no course to check the punches against.
        row = Grid()->AddCompetitorByCodes(card, courseKey, key, persons, resultText, status);
    }
    Beep(kBeepFrequency, kBeepMilliseconds);
    // The punches dialog runs a nested loop: a reading of the same card meanwhile may have filed
    // and deleted the person already.
    if (auto *person =
            static_cast<CBEnnakkoonSyotettyjenSolmu *>(m_host.PreEnteredPersons().FindByText(card))) {
        // The loan card notice has to come before Remove, which takes the person out of the tree.
        // The line is logged only while the person is still there, so a nested reading that has
        // already filed this person does not lead to a second entry here.
        if (person->IsLoanCard())
            m_host.ShowMessage(LoadLanguageString(IntakeText::LoanCardTakeBack));
        m_host.PreEnteredPersons().Remove(*person);
        m_host.ReadingLog().Append(line);
    }
    StartSplitReport(row);
    return row;
}

void CCardIntake::HandleFailedCheck(CTreeItem *row, const std::string &key, const std::string &status,
                                    const std::string &courseName)
{
    // A cancelled dialog leaves these false, so the status comes out empty and the row keeps its
    // text. When a mark is set, its text is written after the recomputation inside EditPunches and
    // so replaces a recomputed result.
    bool noTime = false, disqualified = false, didNotFinish = false;
    EditPunches(FindCompetitorPerson(key), status, courseName, noTime, disqualified, didNotFinish);
    const std::string markedStatus = StatusOfMarks(noTime, disqualified, didNotFinish);
    if (!markedStatus.empty())
        Grid()->SetResultText(markedStatus, row);
}

// Takes the punches by value because AcceptAsFinished shifts their times in place; the caller's
// list stays as it was read. Any choice other than kChoiceFinished is filed as started, which
// gives no row.
CCardIntake::CTreeItem *CCardIntake::AcceptCardFromDialog(const CardAcceptance &acceptance,
                                                          std::vector<CPunchInfo> punches,
                                                          const std::string &line, const std::string &card,
                                                          const std::string &courseKey, int, int,
                                                          const std::string &, const std::string &key)
{
    if (acceptance.choice == CardAcceptance::kChoiceFinished)
        return AcceptAsFinished(acceptance, punches, line, card, courseKey, key);
    AcceptAsStarted(acceptance, line);
    return nullptr;
}

CCardIntake::CTreeItem *CCardIntake::AcceptAsFinished(const CardAcceptance &acceptance,
                                                      std::vector<CPunchInfo> &punches,
                                                      const std::string &line, const std::string &card,
                                                      const std::string &courseKey, const std::string &key)
{
    m_host.ReadingLog().Append(line);
    m_host.SetPaneText(IntakePane::Time, acceptance.timeText);
    // The shift comes before ResolveCompetitor so that the person is stored with times counted
    // from the offset the dialog returned.
    CCardParser::ShiftPunchTimes(punches, TextToInt(acceptance.startOffsetText));
    const std::string status =
        StatusOfMarks(acceptance.noTime, acceptance.disqualified, acceptance.didNotFinish);
    std::vector<CPerson> persons;
    ResolveCompetitor(acceptance.name, acceptance.club, card, acceptance.loanCard, punches, key, persons);
    CMainGrid *grid = Grid();
    if (!grid)
        return nullptr;
    CTreeItem *row = nullptr;
    if (acceptance.course == LoadLanguageString(IntakeText::UnknownCourse))
        row = grid->AddCompetitorByCodes(card, courseKey, key, persons, acceptance.timeText, status);
    else if (CTreeItem *course = grid->FindCourseByName(acceptance.course))
        row = grid->AddCompetitor(course, card, courseKey, key, persons, acceptance.timeText, status);
    StartSplitReport(row);
    return row;
}

void CCardIntake::StartSplitReport(CTreeItem *row)
{
    if (row)
        m_host.StartSplitReport(*row);
}

// Files the person among the pre-entered ones, so that a later reading of the card finds the node
// by its card number and skips the dialog. The raw line is logged first and therefore stays in the
// log even if the tree refuses the node.
void CCardIntake::AcceptAsStarted(const CardAcceptance &acceptance, const std::string &line)
{
    m_host.PreEntryLog().Append(line);
    const QDateTime now = LocalNow();
    auto *node = new CBEnnakkoonSyotettyjenSolmu(
        acceptance.cardNumber, acceptance.name, acceptance.club, acceptance.course,
        acceptance.timeFromComputer ? acceptance.startTime : "", acceptance.loanCard, acceptance.mainCardUser,
        acceptance.noTime, FormatDateTime(now));
    node->SetRegisterPerson(acceptance.foundInRegister);
    if (!m_host.PreEnteredPersons().Insert(node)) {
        m_host.ShowMessage(LoadLanguageString(IntakeText::PreEntryRefused));
        return;
    }
    // Runs only after a successful insert, so the server computer is not told of a person refused
    // here. Without a client link the person stays local.
    if (const auto client = m_host.PreEntryClient()) {
        auto request = std::make_shared<pb::Request>();
        *request->mutable_person() = StartedPersonMessage(*node);
        client->AddPersonToServer(request);
    }
}

void CCardIntake::EditPunches(CPerson *person, const std::string &status, const std::string &courseName,
                              bool &noTime, bool &disqualified, bool &didNotFinish)
{
    CMainGrid *grid = Grid();
    EditPunchesOnCourse(person, status, grid ? grid->FindCourseByName(courseName) : nullptr, noTime,
                        disqualified, didNotFinish);
}

bool CCardIntake::EditPunchesOnCourse(CPerson *person, const std::string &status, CTreeItem *course,
                                      bool &noTime, bool &disqualified, bool &didNotFinish)
{
    if (!course || !person)
        return false;
    CCardIntakeHost::PunchMarks marks;
    // Turns the status text back into marks by comparing it with the language texts. At most one
    // mark is set: if two statuses had the same text in some language, the earlier test would win.
    marks.noTime = status == LoadLanguageString(MainGridText::NoTime);
    marks.disqualified = !marks.noTime && status == LoadLanguageString(MainGridText::Disqualified);
    marks.didNotFinish =
        !marks.noTime && !marks.disqualified && status == LoadLanguageString(MainGridText::DidNotFinish);
    if (!m_host.EditPunches(*course, *person, marks))
        return false;
    // The outputs are written only after OK, so on false the caller's values still stand.
    noTime = marks.noTime;
    disqualified = marks.disqualified;
    didNotFinish = marks.didNotFinish;
    RecomputeSelectedResult(person);
    return true;
}

// Grid() is not tested for null: the only caller has a course row, which belongs to a grid.
// Persons are compared by address, so an equal copy outside the host's map does not match.
void CCardIntake::RecomputeSelectedResult(const CPerson *editedPerson)
{
    CMainGrid *grid = Grid();
    CTreeItem *row = grid->GetSelectedItem();
    // The acceptance dialog edits a person of no row: the selected row is another competitor's.
    if (!row || grid->IsRoot(row) || FindCompetitorPerson(row->GetKey()) != editedPerson)
        return;
    grid->OnRecomputeResult();
}

void CCardIntake::OnStationReadout(const ReadoutRecord &record)
{
    std::string line = record.FormatLine(LocalNow());
    std::vector<std::string> courseCodes;
    // The finish code is looked for with the code lists of all root rows, the courses. Without a
    // grid the list is empty and only the record itself can help.
    if (CMainGrid *grid = Grid())
        for (int index = 0; index < grid->GetRootCount(); ++index)
            courseCodes.push_back(grid->GetRootItem(index)->GetCourseCodes());
    line = CCardParser::ReplaceFinishPlaceholder(line, CCardParser::FindFinishCode(record, courseCodes));
    // From here the readout is treated like a reader's card line, except that it carries the
    // competitor's name into the acceptance dialog and does not pass the session query.
    ProcessCardLine(line, record.GetFullName());
}

void CCardIntake::OnStationError(const std::string &text)
{
    m_host.ShowMessage(text);
}

int CCardIntake::OnLowBatteryCodes(const std::string &codes)
{
    // The language text is outside input: its "%s" is replaced, it is never a printf format.
    std::string text = LoadLanguageString(IntakeText::LowBattery);
    // Only the first "%s" is replaced, 2 being its length: "Low: %s" with the codes "31" gives
    // "Low: 31". A text without the placeholder is shown as it is, without the codes.
    if (const size_t placeholder = text.find("%s"); placeholder != std::string::npos)
        text.replace(placeholder, 2, codes);
    m_host.ShowMessage(text);
    return 0;
}

void CCardIntake::OnAddCompetitor(const CompetitorRecord &record)
{
    CMainGrid *grid = Grid();
    if (!grid)
        return;
    // May be null when no course has the name; the null is passed on to the grid together with an
    // empty code list. With a course, its own codes stand in for the punched ones, as this
    // competitor has no punches.
    CTreeItem *course = grid->FindCourseByName(record.course);
    const std::string key = NewUuidText();
    CPerson person;
    person.SetCardNumber(record.card);
    person.SetName(record.name);
    person.SetClub(CClub("-1", record.club, "", "", ""));
    const std::vector<CPerson> persons{person};
    CTreeItem *row = grid->AddCompetitor(course, record.card, course ? course->GetCourseCodes() : "", key,
                                         persons, record.result, record.status);
    // The person is stored only once the row exists, so a refused row leaves no entry in the map
    // under a key that nothing uses.
    if (row)
        m_host.CompetitorPersons()[key] = person;
}
