/*
 * Rebuilds the workspace in the main window from its saved text. Read first takes in the whole
 * stream and fetches the register persons its records need, then hands the lines to ReadLine in
 * file order. ReadLine checks that a record has enough fields and picks the handler by its kind
 * letter; the handlers consume the fields from the front. Order matters: a course record sets
 * m_currentCourse for the competitors after it, and a start time must be stored before the
 * competitor that uses it.
 */
#include "competition/WorkspaceReader.h"

#include "competition/BPersonTree.h"
#include "competition/BPreinputTree.h"
#include "competition/CardParser.h"
#include "competition/IntakeTextIds.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "competition/TimeTexts.h"
#include "competition/WorkspaceFields.h"
#include "competition/WorkspaceHost.h"
#include "platform/Uuid.h"
#include "texts/LanguageString.h"
#include "texts/TextFields.h"

#include <algorithm>
#include <utility>

namespace {

// ParsePunches reads the pairs of a card line after its eleven header fields.
const char *const CARD_LINE_HEADER = ",,,,,,,,,,,";
const char *const READING_UNIT_CODE = "250";

size_t EndedFields(const std::string &fields, char separator)
{
    return static_cast<size_t>(std::count(fields.begin(), fields.end(), separator));
}

// The fields before the last all ended by their separator, and the last one not empty: the last
// field of an older file may lack its separator.
bool HasFields(const std::string &fields, char separator, size_t count)
{
    const size_t ended = EndedFields(fields, separator);
    // For a count of 3, "Ann,Club,5" and "Ann,Club,5," pass, but "Ann,Club," fails. back() needs a
    // text that is not empty: with counts above 1 an empty text fails the comparison before
    // reaching it.
    return ended >= count || (ended + 1 == count && fields.back() != separator);
}

// Files without the register id start an "X" record's fields with the name.
void DropRegisterId(std::string &fields)
{
    std::string afterRegisterId = fields;
    // A first field that reads as a number other than 0 counts as the id: "17,Ann,Club,5" becomes
    // "Ann,Club,5".
    if (TextToInt(TakeWorkspaceField(afterRegisterId, ',')) != 0)
        fields = afterRegisterId;
}

// The person name of an "E" or "X" record; "" for the other records.
std::string RecordName(std::string line)
{
    const std::string typeField = TakeWorkspaceField(line, ',');
    if (typeField.size() < 2)
        return "";
    if (typeField[1] == 'E') {
        TakeWorkspaceField(line, '|');
        TakeWorkspaceField(line, '|');
        return TakeWorkspaceField(line, '|');
    }
    if (typeField[1] == 'X') {
        DropRegisterId(line);
        return TakeWorkspaceField(line, ',');
    }
    return "";
}

// Tells whether the card carries a time of its own; the reading unit's entry does not count, nor
// does a punch with time 0.
bool HasTimedPunch(const std::vector<CPunchInfo> &punches)
{
    return std::any_of(punches.begin(), punches.end(), [](const CPunchInfo &punch) {
        return punch.GetCode() != READING_UNIT_CODE && punch.GetTime() != 0;
    });
}

} // namespace

CWorkspaceReader::CWorkspaceReader(CWorkspaceHost &host) : m_host(host) {}

CWorkspaceReader::~CWorkspaceReader() = default;

void CWorkspaceReader::Read(std::istream &stream)
{
    // Start times and the current course are reset, so nothing from an earlier read applies to
    // these records. Competitor persons are not cleared here; new ones are added to those present.
    m_host.CardStartTimes().clear();
    m_currentCourse = nullptr;
    m_cardText = LoadLanguageString(IntakeText::Card) + ": ";
    m_timePrefix = LoadLanguageString(MainGridText::TimePrefix);
    m_skippedRecords = 0;
    // The lines are collected before any is handled, because the names in them are needed for the
    // single register read.
    std::vector<std::string> lines;
    std::string line;
    while (ReadWorkspaceLine(stream, line))
        lines.push_back(std::move(line));
    // Most records are competitors: their persons are added without rehashing.
    m_host.CompetitorPersons().reserve(m_host.CompetitorPersons().size() + lines.size());
    ReadRegisterPersons(lines);
    for (std::string &record : lines) {
        // Steps for skipped and unknown lines too, so the progress follows the number of lines.
        m_host.StepProgress();
        ReadLine(std::move(record));
    }
}

void CWorkspaceReader::ReadRegisterPersons(const std::vector<std::string> &lines)
{
    // Created even when no name needs it, because PersonsNamedLike falls back on this tree.
    m_registerPersons = std::make_unique<CBPersonTree>();
    std::vector<std::string> names;
    for (const std::string &line : lines) {
        std::string name = RecordName(line);
        // Names that have a cache tree are left out, as PersonsNamedLike will search that tree for
        // them.
        if (!name.empty() && m_host.PersonCacheTree(name) == nullptr)
            names.push_back(std::move(name));
    }
    if (!names.empty())
        m_host.LoadRegisterPersonsNamed(names, *m_registerPersons);
}

void CWorkspaceReader::ReadLine(std::string line)
{
    const std::string typeField = TakeWorkspaceField(line, ',');
    if (typeField.size() < 2)
        return;
    // The status is what follows the first four characters of the type field, taken when the field
    // contains "#": with "#" in fourth place and "OK" after it, the status is "OK".
    const std::string status = typeField.find('#') != std::string::npos && typeField.size() > 4
                                   ? typeField.substr(4)
                                   : std::string();
    const char kind = typeField[1];
    // Other kinds are passed over without being counted; m_skippedRecords counts known kinds that
    // lack fields.
    if (std::string("LERX").find(kind) == std::string::npos)
        return;
    if (!HasNeededFields(kind, line)) {
        ++m_skippedRecords;
        return;
    }
    switch (kind) {
    case 'L':
        ReadStartTime(line);
        break;
    case 'E':
        ReadPreEnteredPerson(line);
        break;
    case 'R':
        ReadCourse(line);
        break;
    default:
        ReadCompetitor(line, status);
        break;
    }
}

// Runs before a handler takes anything, so a short record is dropped whole instead of being stored
// with empty fields.
bool CWorkspaceReader::HasNeededFields(char kind, const std::string &fields)
{
    if (fields.empty())
        return false;
    switch (kind) {
    case 'L':
        return EndedFields(fields, '|') >= 2;
    case 'E':
        return HasFields(fields, '|', 9);
    case 'R':
        return EndedFields(fields, ',') >= 1;
    default: {
        // The name, club and card, after the register id when the file has one.
        std::string afterRegisterId = fields;
        // Works on a copy, since ReadCompetitor drops the id from the real fields itself.
        DropRegisterId(afterRegisterId);
        return HasFields(afterRegisterId, ',', 3);
    }
    }
}

void CWorkspaceReader::ReadStartTime(std::string &fields)
{
    const std::string card = TakeWorkspaceField(fields, '|');
    const std::string start = TakeWorkspaceField(fields, '|');
    // Keyed by the card's number, not its text, so FileCompetitor has to convert the card the same
    // way to find it. A later record for the same card replaces the start.
    if (!start.empty())
        m_host.CardStartTimes()[TextToInt(card)] = start;
}

void CWorkspaceReader::ReadPreEnteredPerson(std::string &fields)
{
    // The statements follow the field order of the record. They cannot be folded into the
    // constructor call below, because C++ does not fix the order in which arguments are evaluated.
    const std::string card = TakeWorkspaceField(fields, '|');
    const std::string course = TakeWorkspaceField(fields, '|');
    const std::string name = TakeWorkspaceField(fields, '|');
    const std::string club = TakeWorkspaceField(fields, '|');
    const std::string start = TakeWorkspaceField(fields, '|');
    const int loanCard = TextToInt(TakeWorkspaceField(fields, '|'));
    const int noTime = TextToInt(TakeWorkspaceField(fields, '|'));
    const std::string addedAt = TakeWorkspaceField(fields, '|');
    const int mainCardUser = TextToInt(TakeWorkspaceField(fields, '|'));

    m_host.MarkCardInUse(card);
    if (!start.empty()) {
        // The start table gets the clock with colons, "10.30.00" as "10:30:00", while the node
        // below keeps the text as it was read.
        std::string clock = start;
        std::replace(clock.begin(), clock.end(), '.', ':');
        m_host.CardStartTimes()[TextToInt(card)] = clock;
    }
    // The tree is searched by "name,club", so a namesake from another club does not count as being
    // in the register.
    const bool inRegister = !name.empty() && PersonsNamedLike(name).FindByKey(name + "," + club) != nullptr;
    auto *node = new CBEnnakkoonSyotettyjenSolmu(card, name, club, course, start, loanCard, mainCardUser,
                                                 noTime, addedAt);
    if (m_host.PreEnteredPersons().Insert(node) != nullptr)
        node->SetRegisterPerson(inRegister);
}

// Valid once ReadRegisterPersons has run, which creates the fallback tree.
CBPersonTree &CWorkspaceReader::PersonsNamedLike(const std::string &name)
{
    CBPersonTree *tree = m_host.PersonCacheTree(name);
    return tree != nullptr ? *tree : *m_registerPersons;
}

// Both halves may carry an extra after "#": "Long#5200,31,32#1" gives the name "Long", length
// "5200", codes "31,32" and counted legs "1".
void CWorkspaceReader::ReadCourse(std::string &fields)
{
    std::string name = TakeWorkspaceField(fields, ',');
    std::string length;
    if (const size_t hash = name.find('#'); hash != std::string::npos) {
        length = name.substr(hash + 1);
        name.erase(hash);
    }
    std::string codes = fields;
    std::string countedLegs;
    if (const size_t hash = codes.find('#'); hash != std::string::npos) {
        countedLegs = codes.substr(hash + 1);
        codes.erase(hash);
    }
    // Competitor records that follow are filed under this course until the next course record.
    m_currentCourse = m_host.Grid().AddCourse(name, codes, countedLegs);
    m_currentCourse->SetCourseLength(length);
}

void CWorkspaceReader::ReadCompetitor(std::string &fields, const std::string &status)
{
    DropRegisterId(fields);
    const std::string name = TakeWorkspaceField(fields, ',');
    const std::string club = TakeWorkspaceField(fields, ',');
    const std::string card = TakeWorkspaceField(fields, ',');
    // The card is marked even when no course has been read yet; the competitor is then not filed.
    m_host.MarkCardInUse(card);
    if (m_currentCourse != nullptr)
        FileCompetitor(name, club, card, fields, status);
}

void CWorkspaceReader::FileCompetitor(const std::string &name, const std::string &club,
                                      const std::string &card, const std::string &punchFields,
                                      const std::string &status)
{
    std::vector<CPunchInfo> punches;
    std::string lowBatteryCodes;
    std::string courseKey;
    int readingTime = 0;
    int finishTime = 0;
    CCardParser::ParsePunches(CARD_LINE_HEADER + punchFields, punches, lowBatteryCodes, courseKey,
                              readingTime, finishTime);

    const std::string timeText = FormatElapsedTime(m_timePrefix, finishTime, '.');
    m_host.SetPaneText(IntakePane::LastCard, m_cardText + card);
    m_host.SetPaneText(IntakePane::Time, timeText);

    // Links the grid row to its entry in CompetitorPersons: both get this key, made anew on each
    // read.
    const std::string key = NewUuidText();
    CPerson person;
    std::vector<CPerson> persons;
    // Fills person, which is moved into the map, and persons, which goes to the grid row.
    m_host.ResolveCompetitor(name, club, card, false, punches, person, persons, &PersonsNamedLike(name));
    m_host.CompetitorPersons().insert_or_assign(key, std::move(person));

    CMainGrid &grid = m_host.Grid();
    CSuperGridCtrl::CTreeItem *row =
        grid.AddCompetitor(m_currentCourse, card, courseKey, key, persons, timeText, status);
    if (row == nullptr)
        return;
    // A stored start is a fallback for cards without a timed punch. It is found only if its record
    // came earlier in the file.
    if (!HasTimedPunch(punches)) {
        const auto start = m_host.CardStartTimes().find(TextToInt(card));
        if (start != m_host.CardStartTimes().end())
            row->SetStartTime(start->second);
    }
    // A saved status replaces the result text of the new row, and the course is then selected and
    // scrolled into view.
    if (!status.empty()) {
        grid.SetResultText(status, row);
        grid.SelectNode(m_currentCourse);
        grid.EnsureVisible(m_currentCourse);
    }
}
