/*
 * Files the card lines of a log again, in log order. Replay first asks for the mode, because it
 * decides whether the register is read and where a line goes. In pre-entry mode a line becomes a
 * node of the pre-entered persons; otherwise the card is looked up among those persons, then among
 * the register rows held in m_ownersByCard, and an unregistered person is the last resort. Low
 * battery codes gather over the whole run and are posted once, before the courses are sorted.
 */
#include "competition/ReadingLogReplay.h"

#include "competition/BPreinputTree.h"
#include "competition/CardParser.h"
#include "competition/IntakeTextIds.h"
#include "competition/LogReplayHost.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "competition/TimeTexts.h"
#include "competition/WorkspaceFields.h"
#include "platform/Uuid.h"
#include "texts/LanguageString.h"
#include "texts/TextFields.h"

#include <algorithm>

namespace {

constexpr int SORT_BY_RESULT = 3;

std::string LineField(std::string line, int number)
{
    return GetField(line, number, true, ',');
}

// Only a line whose first field is the quoted "X" or "M" is a card line; anything else is skipped.
bool IsReplayed(const std::string &line)
{
    // The field keeps its quotes, so they are part of the comparison: an unquoted X is not a card
    // line.
    const std::string type = LineField(line, 1);
    return type == "\"X\"" || type == "\"M\"";
}

// The time part of the reading date and time, "hh.mm.ss".
std::string ReadingClockOf(const std::string &readingDateTime)
{
    // "dd.mm.yyyy 12:30:05" gives "12.30.05"; without a blank the clock is empty.
    const size_t blank = readingDateTime.find(' ');
    std::string clock = blank == std::string::npos ? std::string() : readingDateTime.substr(blank + 1);
    std::replace(clock.begin(), clock.end(), ':', '.');
    return clock;
}

// Both the person id and the club id are "-1", and the club text goes in as the acronym. The
// punches are set separately because the constructor does not take them.
CPerson UnregisteredPerson(const std::string &card, const std::string &name, const std::string &club,
                           const std::vector<CPunchInfo> &punches)
{
    CPerson person("-1", "", card, name, "", "", "", 0, 0, CClub("-1", club, "", "", ""));
    person.SetPunches(punches);
    return person;
}

} // namespace

CReadingLogReplay::CReadingLogReplay(CLogReplayHost &host) : m_host(host) {}

// Uses the same line test as Replay, so the register is asked about the cards that will be filed.
// lineCount also counts the skipped lines, matching the one progress step Replay makes for each
// line. A card read twice appears twice in the result.
std::vector<std::string> CReadingLogReplay::CollectCardNumbers(std::istream &stream, int &lineCount)
{
    std::vector<std::string> cards;
    std::string line;
    lineCount = 0;
    while (ReadWorkspaceLine(stream, line)) {
        ++lineCount;
        if (!IsReplayed(line))
            continue;
        std::string card = LineField(line, 7);
        if (!card.empty())
            cards.push_back(std::move(card));
    }
    return cards;
}

std::string CReadingLogReplay::ReadingDateTime(const std::string &line)
{
    std::string dateTime = LineField(line, 6);
    dateTime.erase(std::remove(dateTime.begin(), dateTime.end(), '"'), dateTime.end());
    // The date has dots too, so the last dot counts as a fraction only when it comes after the
    // blank. "dd.mm.yyyy 12:30:05.000" loses ".000", while in "dd.mm.yyyy 12:30:05" the last dot
    // belongs to the date and nothing is cut.
    const size_t blank = dateTime.find(' ');
    const size_t fraction = dateTime.rfind('.');
    if (blank != std::string::npos && fraction != std::string::npos && fraction > blank)
        dateTime.erase(fraction);
    return dateTime;
}

void CReadingLogReplay::Replay(std::istream &stream, const std::vector<std::string> &cards)
{
    m_preEntryMode = m_host.AskPreEntryLog();
    // The register has to be read before the first line is filed, since ResolveFromRegister
    // searches only the rows collected here. A pre-entry log needs no owners.
    if (!m_preEntryMode && !cards.empty())
        ReadRegister(cards);
    std::string line;
    while (ReadWorkspaceLine(stream, line)) {
        m_host.StepProgress();
        if (!IsReplayed(line))
            continue;
        CardLine cardLine;
        cardLine.line = line;
        cardLine.card = LineField(line, 7);
        cardLine.readingDateTime = ReadingDateTime(line);
        ReplayLine(cardLine);
    }
    // The last character is dropped before posting; the test for empty text must come first,
    // because pop_back on an empty string is undefined.
    if (!m_lowBatteryCodes.empty()) {
        m_lowBatteryCodes.pop_back();
        m_host.PostLowBatteryCodes(m_lowBatteryCodes);
    }
    SortCourses();
}

void CReadingLogReplay::ReadRegister(const std::vector<std::string> &cards)
{
    std::vector<CPerson> owners;
    // A result of 5 clears m_registerAvailable, and FilePreEnteredFinisher then builds its person
    // from the node alone.
    m_registerAvailable = m_host.QueryPersonsByCards(cards, owners) != 5;
    // The key is the number of the card, so "0123" and "123" meet under 123 whatever the zero
    // filling. A multimap is needed because several persons may share one card.
    for (const CPerson &owner : owners)
        m_ownersByCard.emplace(TextToInt(owner.GetCardNumber()), owner);
}

void CReadingLogReplay::ReplayLine(CardLine &cardLine)
{
    m_host.MarkCardInUse(cardLine.card);
    m_host.SetPaneText(IntakePane::LastCard, LoadLanguageString(IntakeText::Card) + ": " + cardLine.card);
    // Parsing fills the punches, course key and times that the filing methods below read, so it
    // has to come before them. m_lowBatteryCodes is passed on from line to line.
    CCardParser::ParsePunches(cardLine.line, cardLine.punches, m_lowBatteryCodes, cardLine.courseKey,
                              cardLine.readingTime, cardLine.finishTime);
    if (m_preEntryMode) {
        AddPreEnteredPerson(cardLine);
        return;
    }
    // The cast gives null both when no node is found and when the node is of another type; either
    // way the card is filed as one without a pre-entry.
    auto *node =
        dynamic_cast<CBEnnakkoonSyotettyjenSolmu *>(m_host.PreEnteredPersons().FindByText(cardLine.card));
    if (node != nullptr)
        FilePreEnteredFinisher(cardLine, *node);
    else
        FileFinisher(cardLine);
}

void CReadingLogReplay::AddPreEnteredPerson(const CardLine &cardLine)
{
    // The workspace is cleared at the first card line, not at the start of the replay, so a log
    // without card lines leaves it untouched.
    if (m_firstLine)
        m_host.ClearWorkspace();
    m_firstLine = false;
    auto *node =
        new CBEnnakkoonSyotettyjenSolmu(cardLine.card, "", "", LoadLanguageString(IntakeText::UnknownCourse),
                                        "", 0, 1, 0, cardLine.readingDateTime);
    if (m_host.PreEnteredPersons().Insert(node) != nullptr)
        node->SetRegisterPerson(false);
}

void CReadingLogReplay::FilePreEnteredFinisher(CardLine &cardLine, CBEnnakkoonSyotettyjenSolmu &node)
{
    const std::string readingClock = ReadingClockOf(cardLine.readingDateTime);
    // The second argument is the seconds from finish to reading: a finish at 3000 and a reading at
    // 3060 give 60.
    const int offset = CCardParser::ComputeStartOffset(
        cardLine.finishTime, cardLine.readingTime - cardLine.finishTime, node.GetStartTime(), readingClock);
    // The punches must be shifted before the person is made, because the person gets them from
    // this list.
    CCardParser::ShiftPunchTimes(cardLine.punches, offset);

    const std::string key = NewUuidText();
    CPerson person;
    std::vector<CPerson> persons;
    if (m_registerAvailable) {
        m_host.ResolveCompetitor(node.GetName(), node.GetClub(), cardLine.card, node.IsLoanCard(),
                                 cardLine.punches, person, persons, nullptr);
    } else {
        // A loan card is not stored as the person's own card: the card number becomes "-1". The
        // row added below still gets the real number.
        person = UnregisteredPerson(node.IsLoanCard() ? "-1" : cardLine.card, node.GetName(), node.GetClub(),
                                    cardLine.punches);
        persons.push_back(person);
    }
    // The same new key goes to the person map and to the row, which ties the two together; a card
    // read twice therefore gives two entries.
    m_host.CompetitorPersons()[key] = person;
    m_host.AddPreEnteredFinisher(node, cardLine.punches, cardLine.line, cardLine.card, cardLine.courseKey,
                                 cardLine.readingTime, cardLine.finishTime, readingClock, key, persons,
                                 offset);
}

// Counterpart of FilePreEnteredFinisher for a card without a pre-entry: no start offset is
// computed and the punch times stay as parsed.
void CReadingLogReplay::FileFinisher(const CardLine &cardLine)
{
    const std::string key = NewUuidText();
    CPerson person;
    std::vector<CPerson> persons;
    ResolveFromRegister(cardLine, person, persons);
    m_host.CompetitorPersons()[key] = person;
    const std::string timeText =
        FormatElapsedTime(LoadLanguageString(MainGridText::TimePrefix), cardLine.finishTime, '.');
    m_host.Grid().AddCompetitorByCodes(cardLine.card, cardLine.courseKey, key, persons, timeText, "");
}

// The owners of the card among the rows the register gave for the log, as a search by the card
// alone finds them; an unregistered person when there is none.
void CReadingLogReplay::ResolveFromRegister(const CardLine &cardLine, CPerson &person,
                                            std::vector<CPerson> &persons) const
{
    // Equal keys keep their insertion order, so the first person is the first row the register
    // returned for this card. The punches are set on the copy, leaving the stored owner unchanged
    // for a later reading of the same card.
    const auto [first, last] = m_ownersByCard.equal_range(TextToInt(cardLine.card));
    for (auto owner = first; owner != last; ++owner) {
        persons.push_back(owner->second);
        persons.back().SetPunches(cardLine.punches);
    }
    if (persons.empty())
        persons.push_back(UnregisteredPerson(cardLine.card, "", "", cardLine.punches));
    // The fallback above guarantees at least one entry, which front needs.
    person = persons.front();
}

// Runs once after all lines, so the rows are not sorted again for each added finisher. Courses
// without competitors are skipped.
void CReadingLogReplay::SortCourses()
{
    CMainGrid &grid = m_host.Grid();
    for (int index = 0; index < grid.GetRootCount(); ++index) {
        CSuperGridCtrl::CTreeItem *course = grid.GetRootItem(index);
        if (!grid.ItemHasChildren(course))
            continue;
        grid.SortChildren(course, SORT_BY_RESULT);
        grid.RefreshItem(course);
    }
}
