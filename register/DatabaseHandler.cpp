/*
 * Searches the register database for persons, clubs and events and turns the rows into CPerson,
 * CClub and CEvent objects, in vectors or in search trees. A typical search checks the connection,
 * builds SQL text with its parameters in matching order, and hands both to RunQuery, which opens a
 * read-only transaction, binds the values and calls back for each row. The person and club readers
 * pick columns by position, so the select lists and the readers must change together. The order
 * clause, the distinct option and the last inserted ids stay in the handler between calls, and
 * Reset clears them. RunQuery and RunInTransaction catch engine errors, keep the text in
 * m_lastError and return a failure.
 */
#include "register/DatabaseHandler.h"

#include "competition/BClubTree.h"
#include "competition/BPersonTree.h"
#include "competition/NameTexts.h"
#include "platform/Prompts.h"
#include "register/RegisterProgress.h"
#include "register/RegisterSettings.h"
#include "register/RegisterTextIds.h"
#include "register/OneRegisterMessage.h"
#include "register/fb/Database.h"
#include "register/fb/Error.h"
#include "register/fb/Statement.h"
#include "register/fb/Transaction.h"
#include "texts/LanguageString.h"
#include "texts/TextFields.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <iostream>
#include <limits>
#include <map>
#include <numeric>
#include <ostream>
#include <set>
#include <unordered_set>
#include <utility>
#include <strings.h>

namespace {

// A single-byte set, so the size of a text in this encoding is both its byte and its character
// count.
constexpr const char *CharacterSet = "ISO8859_1";

constexpr const char *PersonColumns =
    "p.personid, p.licensenumber, p.cardcode, p.name as personname, p.birthyear, p.gender, p.genderType, "
    "p.loanCard, p.mainCardUser, ";
// Five columns in the order ReadClub expects; the closing space lets "from" follow directly.
constexpr const char *ClubColumns = "c.clubid, c.acronym, c.name as clubname, c.country, c.area ";
// An inner join: a person whose club id is null or matches no club is not returned. Since it
// already holds a "where", further conditions are joined on with "and".
constexpr const char *PersonClubJoin = "from person p, club c where p.clubid = c.clubid";

// How a criterion compares: the register ids exactly, the card number exactly as a number, every
// other criterion as a prefix; an empty value tests for null.
enum class Match { Exact, Prefix };

struct Criterion
{
    // The marker "-1" does not get this far, because BuildPersonQuery leaves such criteria out.
    std::string value;
    Match match;
};

bool FitsColumn(const std::string &criterion, size_t width)
{
    // "-1" means that the criterion is not used, so it fits whatever the width. An empty value
    // fits as well and goes on to become a null test or to be left out.
    return criterion == "-1" || criterion.size() <= width;
}

// False when a text criterion is longer than its column, so that no row can match it (and the
// engine would refuse to bind it).
bool PersonCriteriaFit(const std::string &name, const std::string &clubAcronym, const std::string &area)
{
    return FitsColumn(name, CDatabaseHandler::PERSON_NAME_BYTES) &&
           FitsColumn(clubAcronym, CDatabaseHandler::CLUB_TEXT_BYTES) &&
           FitsColumn(area, CDatabaseHandler::CLUB_TEXT_BYTES);
}

bool ClubCriteriaFit(const std::string &acronym, const std::string &name, const std::string &country,
                     const std::string &area)
{
    // The four club texts share one width. The club id is not among them, as it is a key and not a
    // text column.
    constexpr size_t width = CDatabaseHandler::CLUB_TEXT_BYTES;
    return FitsColumn(acronym, width) && FitsColumn(name, width) && FitsColumn(country, width) &&
           FitsColumn(area, width);
}

std::string CardNumberValue(const std::string &cardNumber)
{
    // Going through a number gives the plain decimal form that the exact comparison needs. The
    // result is never empty, so a search that passes its card number through here builds no null
    // test for it.
    return cardNumber == "-1" ? cardNumber : std::to_string(TextToInt(cardNumber));
}

// Person query conditions: the condition's SQL head is the map key, so the first criterion
// entered under a key stays and the conditions follow in the keys' byte order.
void AppendPersonCondition(CRegisterQuery &query, const std::string &key, const Criterion &criterion)
{
    // The key brings the opening parenthesis and each branch closes it: "(p.cardcode" becomes "
    // (p.cardcode = ?)". A null test has no question mark, so it must not add a parameter, or the
    // later values would be bound one place off.
    if (criterion.value.empty()) {
        query.text += " " + key + " is null)";
    } else if (criterion.match == Match::Exact) {
        query.text += " " + key + " = ?)";
        query.parameters.push_back(criterion.value);
    } else {
        // A prefix match with no wildcards to escape, which an index on the column can serve.
        query.text += " " + key + " starting with ?)";
        query.parameters.push_back(criterion.value);
    }
}

// A stored -1 reads as "not known", like a null.
std::string OptionalNumberText(const fb::Row &row, int position)
{
    if (row.IsNull(position))
        return "";
    // An empty text therefore stands for both null and -1, while a stored 0 comes out as "0".
    const auto value = row.GetInt(position);
    return value == -1 ? "" : std::to_string(value);
}

int OptionalFlag(const fb::Row &row, int position)
{
    if (row.IsNull(position))
        return 0;
    // Null and -1 both read as 0, so a caller cannot tell an unknown flag from one that is not
    // set.
    const auto value = row.GetInt(position);
    return value == -1 ? 0 : static_cast<int>(value);
}

std::string OptionalText(const fb::Row &row, int position)
{
    return row.IsNull(position) ? "" : row.GetText(position);
}

CClub ReadClub(const fb::Row &row, int first)
{
    // The offsets follow ClubColumns: id, acronym, name, country, area. The id is read without a
    // null test because it is the key; the four texts may be null and then read as empty.
    return CClub(std::to_string(row.GetInt(first)), OptionalText(row, first + 1), OptionalText(row, first + 2),
                 OptionalText(row, first + 3), OptionalText(row, first + 4));
}

// The nine person columns of the person select list, from the given position on, with the club.
CPerson ReadPersonOfClub(const fb::Row &row, int first, CClub club)
{
    // The offsets 0 to 8 follow PersonColumns. The club is passed in ready-made, so that the
    // caller can take it from the same row or from a map of clubs read earlier.
    return CPerson(std::to_string(row.GetInt(first)), OptionalNumberText(row, first + 1),
                   OptionalNumberText(row, first + 2), row.GetText(first + 3), OptionalNumberText(row, first + 4),
                   OptionalNumberText(row, first + 5), OptionalNumberText(row, first + 6),
                   OptionalFlag(row, first + 7), OptionalFlag(row, first + 8), std::move(club));
}

// The fourteen person and club columns of the person select list, from the given position on.
CPerson ReadPerson(const fb::Row &row, int first)
{
    // The club starts nine places on, right after the person columns: with first = 1 the person
    // takes positions 1 to 9 and the club 10 to 14.
    return ReadPersonOfClub(row, first, ReadClub(row, first + 9));
}

// Where "order by p.MAINCARDUSER DESC" puts a row of the person select list read from the given
// position on (the column ReadPersonOfClub reads as the main-card-user flag): larger values first,
// nulls last.
std::int64_t MainCardUserRank(const fb::Row &row, int first)
{
    // The ninth person column. The raw value is ranked, not the flag made from it: a stored -1
    // ranks below 0 although OptionalFlag reads both as 0, and null gets the smallest possible
    // number so that it comes last.
    const int column = first + 8;
    return row.IsNull(column) ? std::numeric_limits<std::int64_t>::min() : row.GetInt(column);
}

std::string DateText(const fb::Row &row, int position)
{
    // Gives year, month and day as eight digits, so 5 March 2024 becomes "20240305" and texts of
    // four-digit years sort by date.
    const fb::Date date = row.GetDate(position);
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year, date.month, date.day);
    return text;
}

// A generator and the table whose keys it supplies; the two are valid only as a pair.
struct GeneratorTable
{
    const char *generator;
    const char *table;
};

// GetGeneratorValue writes both names into its SQL, since identifiers cannot be bound as
// parameters. A pair must be listed here before its value can be read.
constexpr GeneratorTable Generators[] = {
    {"gen_person_id", "person"},
    {"gen_club_id", "club"},
    {"gen_event_id", "event"},
    {"gen_eventresult_id", "eventresult"},
};

bool IsKnownGenerator(const std::string &generator, const std::string &table)
{
    // Both names must match the same entry, in any letter case: "GEN_CLUB_ID" with "club" is
    // accepted, "gen_club_id" with "person" is not.
    for (const GeneratorTable &known : Generators)
        if (strcasecmp(known.generator, generator.c_str()) == 0 && strcasecmp(known.table, table.c_str()) == 0)
            return true;
    return false;
}

} // namespace

// Uses the settings in force at this moment; a later change of the settings does not move an
// existing handler to another database.
CDatabaseHandler::CDatabaseHandler()
    : CDatabaseHandler(CRegisterSettings::Current())
{
}

CDatabaseHandler::CDatabaseHandler(const CRegisterSettings &settings)
    : m_database(std::make_shared<fb::Database>(settings.server, settings.database, settings.user,
                                                settings.password, CharacterSet))
{
    // A failed connection is reported but does not leave the constructor as an fb::Error, so the
    // handler exists either way. The searches ask IsConnected first and return RESULT_FAILURE
    // without a further message.
    try {
        m_database->Connect();
    } catch (const fb::Error &error) {
        ReportError(error);
    }
    Reset();
}

CDatabaseHandler::~CDatabaseHandler()
{
    try {
        // The kept statement belongs to the connection and has to go before the disconnect.
        m_preparedStatement.reset();
        m_database->Disconnect();
    } catch (const fb::Error &error) {
        // Nobody can act on a failed disconnect (the engine may be shutting down): never a message box.
        (m_errorStream ? *m_errorStream : std::cerr) << error.what() << std::endl;
    }
}

bool CDatabaseHandler::IsConnected() const
{
    return m_database->Connected();
}

fb::Database &CDatabaseHandler::GetDatabase() const
{
    return *m_database;
}

void CDatabaseHandler::Reset()
{
    // Clears the search options, the pending lists and the remembered ids. The connection, the
    // kept statement and the progress settings are left as they are.
    m_lastError.clear();
    m_distinct = false;
    m_orderBy.clear();
    m_pendingPersons.clear();
    m_pendingClubs.clear();
    m_pendingEvents.clear();
    ForgetInsertedIds();
}

void CDatabaseHandler::ForgetInsertedIds()
{
    // Without a remembered id, the GetLast functions go back to asking the generators.
    m_insertedPersonId.reset();
    m_insertedClubId.reset();
    m_insertedEventId.reset();
}

void CDatabaseHandler::EnableProgress(int rowsPerStep)
{
    m_progress = true;
    // RunQuery takes the row count modulo this step, so zero must not get in; zero and negative
    // values become 1, a step at every row.
    m_progressStep = rowsPerStep > 0 ? rowsPerStep : 1;
}

void CDatabaseHandler::AddOrderBy(const std::string &column, const std::string &direction)
{
    // The first term opens the clause and later ones extend it: "p.name", "ASC" and then
    // "p.birthyear", "DESC" give " order by p.name ASC, p.birthyear DESC". The terms pile up over
    // calls until Reset, and both texts go into the SQL as given.
    m_orderBy += (m_orderBy.empty() ? " order by " : ", ") + column + " " + direction;
}

void CDatabaseHandler::AddPersonOrderBy(const std::string &column, const std::string &direction)
{
    // The person and club queries share one order clause, but the club query has no table alias p.
    // A term added here must be cleared with Reset before a club search.
    AddOrderBy("p." + column, direction);
}

void CDatabaseHandler::AddClubOrderBy(const std::string &column, const std::string &direction)
{
    AddOrderBy("c." + column, direction);
}

void CDatabaseHandler::ReportError(const std::exception &error)
{
    // The text is kept before it is shown, so it can be read back whichever way the message goes.
    // An error stream comes first, then a message box if it is this message's turn, and otherwise
    // standard error.
    m_lastError = error.what();
    if (m_errorStream)
        *m_errorStream << m_lastError << std::endl;
    else if (COneRegisterMessage::TakeTurnToShow())
        ShowMessageBox(m_lastError, MB_OK);
    else
        std::cerr << m_lastError << std::endl;
}

void CDatabaseHandler::ReportUpgradeError(const std::exception &error)
{
    // Only the bare error text is kept; the translated heading goes just into the message shown.
    // Unlike ReportError, this does not use the error stream.
    m_lastError = error.what();
    const std::string text = LoadLanguageString(TEXT_UPGRADE_FAILED) + ": \n" + m_lastError;
    if (COneRegisterMessage::TakeTurnToShow())
        ShowMessageBox(text, MB_OK);
    else
        std::cerr << text << std::endl;
}

bool CDatabaseHandler::RunInTransaction(ErrorReport report, const std::function<void(fb::Transaction &)> &work)
{
    // The kept statement would make this connection's own schema changes wait on its locks.
    m_preparedStatement.reset();
    // The transaction is local to the try block, so it is already gone when the handler below runs
    // and is not held open while a message box waits for an answer. Only fb::Error becomes a false
    // result; other exceptions pass on to the caller.
    try {
        fb::Transaction transaction(*m_database);
        transaction.Start();
        work(transaction);
        return true;
    } catch (const fb::Error &error) {
        if (report == ErrorReport::Plain)
            ReportError(error);
        else if (report == ErrorReport::Upgrade)
            ReportUpgradeError(error);
        else
            m_lastError = error.what();
        // In the remaining report mode the text is only kept in m_lastError and nothing is shown,
        // which leaves the decision to the caller.
        return false;
    }
}

int CDatabaseHandler::RunQuery(const CRegisterQuery &query, int progressText, const RowReader &readRow)
{
    // A progress text of 0 means that the query shows no progress, even when progress has been
    // enabled.
    CRegisterProgress progress(m_progress && progressText != 0, progressText);
    try {
        fb::Transaction transaction(*m_database);
        transaction.StartReadOnly();
        // The statement is kept in the handler and outlives this transaction, which is why the
        // next use has to give it a new one.
        fb::Statement &statement = PreparedStatement(transaction, query.text);
        // Parameters are counted from 1 in the engine and from 0 in the vector. Their order must
        // be that of the question marks in the text, which the Build functions see to.
        for (size_t index = 0; index < query.parameters.size(); ++index)
            statement.SetText(static_cast<int>(index + 1), query.parameters[index]);
        statement.Execute();
        int rows = 0;
        // Each row is handed on as soon as it is fetched. If a later fetch fails, the caller's
        // containers may already hold the earlier rows although the result is RESULT_FAILURE.
        while (statement.Fetch()) {
            readRow(statement.Current());
            // With a step of 100 the progress moves at rows 100, 200 and so on; a shorter result
            // does not move it.
            if (++rows % m_progressStep == 0)
                progress.Step();
        }
        return rows > 0 ? RESULT_FOUND : RESULT_NOTHING_FOUND;
    } catch (const fb::Error &error) {
        // A statement that failed is not kept, so the next query prepares a new one even if its
        // text is the same.
        m_preparedStatement.reset();
        ReportError(error);
        return RESULT_FAILURE;
    }
}

fb::Statement &CDatabaseHandler::PreparedStatement(fb::Transaction &transaction, const std::string &text)
{
    // One statement is kept, and it is reused only for exactly the same text. Because criteria
    // values are parameters and not part of the text, repeated searches by the same fields need no
    // new preparation.
    if (m_preparedStatement && m_preparedText == text) {
        m_preparedStatement->UseTransaction(transaction);
        return *m_preparedStatement;
    }
    // The old statement goes first and the text is stored last. If preparing throws, no statement
    // is left, so the old text still in m_preparedText cannot match anything.
    m_preparedStatement.reset();
    m_preparedStatement = std::make_unique<fb::Statement>(*m_database, transaction, text);
    m_preparedText = text;
    return *m_preparedStatement;
}

CRegisterQuery CDatabaseHandler::BuildPersonQuery(const std::string &cardNumber, const std::string &name,
                                                  const std::string &clubAcronym, const std::string &birthYear,
                                                  const std::string &sex, const std::string &personId,
                                                  const std::string &clubId, const std::string &licenceNumber,
                                                  const std::string &area, const std::string &personType) const
{
    // The map's order decides both the order of conditions and that of parameters. Card number 123
    // with name "vir" gives "(lower(p.name) starting with ?) and (p.cardcode = ?)" with "vir"
    // before "123", because "(l" sorts before "(p".
    std::map<std::string, Criterion> criteria;
    auto enter = [&](const std::string &value, const char *key, Match match) {
        // "-1" leaves the criterion out, whereas an empty value is entered and later becomes a
        // null test.
        if (value != "-1")
            criteria.emplace(key, Criterion{value, match});
    };
    enter(cardNumber, "(p.cardcode", Match::Exact);
    // The name is lowered before enter looks for "-1", so the lowering must leave that marker
    // unchanged. Both sides are compared in lower case, the column by the engine and the value
    // here.
    enter(ToLowerNordicText(name), "(lower(p.name)", Match::Prefix);
    // An empty club acronym is no criterion: no person joined to a club has a null club id.
    if (!clubAcronym.empty())
        enter(ToLowerNordicText(clubAcronym), "(lower(c.acronym)", Match::Prefix);
    enter(birthYear, "(p.birthyear", Match::Prefix);
    enter(sex, "(p.gender", Match::Prefix);
    enter(personId, "(p.personid", Match::Exact);
    enter(clubId, "(p.clubid", Match::Exact);
    enter(licenceNumber, "(p.licensenumber", Match::Prefix);
    enter(area, "(c.area", Match::Prefix);
    enter(personType, "(p.genderType", Match::Prefix);

    CRegisterQuery query;
    query.text = std::string("select ") + (m_distinct ? "distinct " : "") + PersonColumns + ClubColumns +
                 PersonClubJoin;
    // The join text already contains "where", so even the first condition starts with "and".
    if (!criteria.empty())
        query.text += " and";
    for (auto entry = criteria.begin(); entry != criteria.end(); ++entry) {
        if (entry != criteria.begin())
            query.text += " and";
        AppendPersonCondition(query, entry->first, entry->second);
    }
    query.text += m_orderBy;
    return query;
}

int CDatabaseHandler::SearchPersons(std::vector<CPerson> &persons, const std::string &cardNumber,
                                    const std::string &name, const std::string &clubAcronym,
                                    const std::string &birthYear, const std::string &sex,
                                    const std::string &personId, const std::string &clubId,
                                    const std::string &licenceNumber, const std::string &area,
                                    const std::string &personType)
{
    if (!IsConnected())
        return RESULT_FAILURE;
    const std::string criteria[] = {cardNumber, name, clubAcronym, birthYear, sex,
                                    personId, clubId, licenceNumber, area, personType};
    // A search without criteria is refused, with no message, instead of reading the whole
    // register; GetAllPersons does that. SearchPersonsToTree has no such test.
    if (std::all_of(std::begin(criteria), std::end(criteria), [](const std::string &value) { return value == "-1"; }))
        return RESULT_FAILURE;
    // A value too long for its column cannot match, so the answer is known without asking the
    // engine and is no error.
    if (!PersonCriteriaFit(name, clubAcronym, area))
        return RESULT_NOTHING_FOUND;
    // An empty name is no criterion here, while SearchPersonsToTree passes it on and so looks for
    // persons whose name is null.
    CRegisterQuery query =
        BuildPersonQuery(CardNumberValue(cardNumber), name.empty() ? "-1" : name, clubAcronym, birthYear, sex,
                         personId, clubId, licenceNumber, area, personType);
    if (m_orderBy.empty())
        return RunPersonQueryMainCardUsersFirst(query, persons);
    // Main card users last in the order, after the caller's own; the handler's clause stays as it
    // was, so that a handler kept across searches starts each one afresh.
    query.text += ", p.MAINCARDUSER DESC";
    return RunPersonQuery(query, &persons, nullptr);
}

// The engine's order by the main card user alone would sort every selected column of every row: the
// rows are put in that order here instead, keeping the engine's order among equals.
int CDatabaseHandler::RunPersonQueryMainCardUsersFirst(const CRegisterQuery &query, std::vector<CPerson> &persons)
{
    std::deque<CPerson> found;
    // Runs parallel to found: the rank at an index belongs to the person at the same index, so
    // both must be filled for each row.
    std::vector<std::int64_t> ranks;
    const int result = RunQuery(query, TEXT_FETCHING_PERSONS, [&](const fb::Row &row) {
        ranks.push_back(MainCardUserRank(row, 1));
        found.push_back(ReadPerson(row, 1));
    });
    // Indexes are sorted instead of persons, so each person is moved just once, into its final
    // place.
    std::vector<size_t> order(found.size());
    std::iota(order.begin(), order.end(), 0);
    // Ranks 0, 1, null, 1 give the order 1, 3, 0, 2: the two main card users first, in the order
    // they were read, and the null last. An unstable sort could swap equals.
    std::stable_sort(order.begin(), order.end(), [&](size_t left, size_t right) { return ranks[left] > ranks[right]; });
    // The rows are appended after what the caller's vector already holds; only the new ones are in
    // order among themselves. After a failure the rows read until then are still added.
    persons.reserve(persons.size() + found.size());
    for (const size_t index : order)
        persons.push_back(std::move(found[index]));
    return result;
}

int CDatabaseHandler::SearchPersonsToTree(CBPersonTree &tree, const std::string &cardNumber,
                                          const std::string &name, const std::string &clubAcronym,
                                          const std::string &birthYear, const std::string &sex,
                                          const std::string &personId, const std::string &clubId,
                                          const std::string &licenceNumber, const std::string &area,
                                          const std::string &personType)
{
    if (!IsConnected())
        return RESULT_FAILURE;
    if (!PersonCriteriaFit(name, clubAcronym, area))
        return RESULT_NOTHING_FOUND;
    // No order by main card user is added here, only the caller's own order clause if there is
    // one.
    const CRegisterQuery query = BuildPersonQuery(CardNumberValue(cardNumber), name, clubAcronym, birthYear, sex,
                                                  personId, clubId, licenceNumber, area, personType);
    return RunPersonQuery(query, nullptr, &tree);
}

int CDatabaseHandler::GetAllPersons(std::vector<CPerson> &persons)
{
    if (!IsConnected())
        return RESULT_FAILURE;
    // A fixed query: neither the distinct option nor the handler's order clause is applied, and
    // both stay as they are for the next search.
    const CRegisterQuery query{std::string("select ") + PersonColumns + ClubColumns + PersonClubJoin +
                                   " order by p.MAINCARDUSER DESC",
                               {}};
    return RunPersonQuery(query, &persons, nullptr);
}

int CDatabaseHandler::SearchPersonsToTrees(
    const std::function<CBPersonTree *(const std::string &name)> &treeOfName)
{
    if (!IsConnected())
        return RESULT_FAILURE;
    // Clubs are read once into a map and looked up for each person, instead of having the engine
    // repeat the club columns in every joined row. The two queries run in separate transactions,
    // so a change made between them may show in the second only.
    std::map<int, CClub> clubs;
    const int clubResult = RunQuery(
        {std::string("select ") + ClubColumns + "from club c", {}}, TEXT_FETCHING_CLUBS,
        [&](const fb::Row &row) { clubs.emplace(static_cast<int>(row.GetInt(1)), ReadClub(row, 1)); });
    if (clubResult != RESULT_FOUND)
        return clubResult;
    std::set<CBPersonTree *> filled;
    const int result = RunQuery({std::string("select ") + PersonColumns + "p.clubid from person p", {}},
                                TEXT_FETCHING_PERSONS, [&](const fb::Row &row) {
                                    // Position 10 is p.clubid, right after the nine person
                                    // columns. A person without a club in the map is skipped, just
                                    // as the inner join of the other searches would do.
                                    const auto club = clubs.find(static_cast<int>(row.GetInt(10)));
                                    if (club == clubs.end())
                                        return;
                                    const CPerson person = ReadPersonOfClub(row, 1, club->second);
                                    // A null tree tells that the person is not wanted. Such rows
                                    // still count in RunQuery, so RESULT_FOUND does not promise
                                    // that a tree received anyone.
                                    if (CBPersonTree *tree = treeOfName(person.GetName())) {
                                        tree->Insert(new CBPersonNode(person));
                                        filled.insert(tree);
                                    }
                                });
    // Several names may lead to the same tree; the set makes sure that each is rebalanced once,
    // after all insertions.
    for (CBPersonTree *tree : filled)
        tree->Rebalance();
    return result;
}

int CDatabaseHandler::RunPersonQuery(const CRegisterQuery &query, std::vector<CPerson> *persons, CBPersonTree *tree)
{
    const int result = RunQuery(query, TEXT_FETCHING_PERSONS, [&](const fb::Row &row) {
        CPerson person = ReadPerson(row, 1);
        // The node must be made before the vector takes the person, because the move leaves the
        // person's contents unspecified.
        if (tree != nullptr)
            tree->Insert(new CBPersonNode(person));
        if (persons != nullptr)
            persons->push_back(std::move(person));
    });
    // Rebalancing once at the end replaces work at every insertion; after a failure or an empty
    // result the tree is left as it stands.
    if (tree != nullptr && result == RESULT_FOUND)
        tree->Rebalance();
    return result;
}

CRegisterQuery CDatabaseHandler::BuildClubQuery(const std::string &clubId, const std::string &acronym,
                                                const std::string &name, const std::string &country,
                                                const std::string &area) const
{
    std::map<std::string, std::string> criteria;
    auto enter = [&](const std::string &value, const std::string &column, bool lowered) {
        if (value == "-1")
            return;
        // An empty value is entered under the bare column and becomes "is null". Otherwise texts
        // are compared whole and without regard to case, not as prefixes: acronym "ABC" with an
        // empty country gives "c.country is null and lower(c.acronym) = ?" with "abc".
        if (value.empty())
            criteria.emplace(column, "");
        else
            criteria.emplace(lowered ? "lower(" + column + ")" : column, lowered ? ToLowerNordicText(value) : value);
    };
    enter(clubId, "c.clubid", false);
    enter(acronym, "c.acronym", true);
    enter(name, "c.name", true);
    enter(country, "c.country", true);
    enter(area, "c.area", true);

    CRegisterQuery query;
    // This query has no join and so no "where" of its own; with no criteria at all it returns all
    // clubs.
    query.text = std::string("select ") + (m_distinct ? "distinct " : "") + "* from club c";
    if (!criteria.empty())
        query.text += " where";
    for (auto entry = criteria.begin(); entry != criteria.end(); ++entry) {
        if (entry != criteria.begin())
            query.text += " and";
        if (entry->second.empty()) {
            query.text += " " + entry->first + " is null";
        } else {
            query.text += " " + entry->first + " = ?";
            query.parameters.push_back(entry->second);
        }
    }
    query.text += m_orderBy;
    return query;
}

int CDatabaseHandler::SearchClubs(std::vector<CClub> &clubs, const std::string &clubId, const std::string &acronym,
                                  const std::string &name, const std::string &country, const std::string &area)
{
    if (!IsConnected())
        return RESULT_FAILURE;
    if (!ClubCriteriaFit(acronym, name, country, area))
        return RESULT_NOTHING_FOUND;
    return RunClubQuery(BuildClubQuery(clubId, acronym, name, country, area), &clubs, nullptr);
}

int CDatabaseHandler::SearchClubsToTree(CBClubTree &tree, const std::string &clubId, const std::string &acronym,
                                        const std::string &name, const std::string &country, const std::string &area)
{
    if (!IsConnected())
        return RESULT_FAILURE;
    if (!ClubCriteriaFit(acronym, name, country, area))
        return RESULT_NOTHING_FOUND;
    return RunClubQuery(BuildClubQuery(clubId, acronym, name, country, area), nullptr, &tree);
}

int CDatabaseHandler::RunClubQuery(const CRegisterQuery &query, std::vector<CClub> *clubs, CBClubTree *tree)
{
    const int result = RunQuery(query, TEXT_FETCHING_CLUBS, [&](const fb::Row &row) {
        // The query selects "*", whose column order is that of the table, so the columns are found
        // by name here. ReadClub, which counts positions, would not fit.
        const CClub club(std::to_string(row.GetInt("clubid")), OptionalText(row, row.Position("acronym")),
                         OptionalText(row, row.Position("name")), OptionalText(row, row.Position("country")),
                         OptionalText(row, row.Position("area")));
        if (clubs != nullptr)
            clubs->push_back(club);
        if (tree != nullptr)
            tree->Insert(new CBClubNode(club));
    });
    if (tree != nullptr && result == RESULT_FOUND)
        tree->Rebalance();
    return result;
}

CRegisterQuery CDatabaseHandler::BuildEventQuery(const std::string &firstDate, const std::string &lastDate) const
{
    // Four event columns come first, so the person starts at position 5. Ordering by event id
    // keeps the rows of an event together, which RunEventQuery depends on. Both dates belong to
    // the range, and the inner joins drop events without participants.
    return {std::string("select e.eventid, e.eventdate, e.name as eventname, e.organizer, ") + PersonColumns +
                ClubColumns + "from event e, eventresult er, person p, club c " +
                "where c.clubid = p.clubid and p.personid = er.personid and e.eventid = er.eventid " +
                "and e.eventdate between ? and ? order by e.eventid",
            {firstDate, lastDate}};
}

int CDatabaseHandler::SearchEvents(std::vector<CEvent> &events, const std::string &firstDate,
                                   const std::string &lastDate)
{
    if (!IsConnected())
        return RESULT_FAILURE;
    return RunEventQuery(BuildEventQuery(firstDate, lastDate), events);
}

int CDatabaseHandler::RunEventQuery(const CRegisterQuery &query, std::vector<CEvent> &events)
{
    std::optional<CEvent> current;
    const int result = RunQuery(query, TEXT_FETCHING_EVENTS, [&](const fb::Row &row) {
        const int eventId = static_cast<int>(row.GetInt(1));
        // A new event id closes the event before it. Rows with ids 7, 7, 9 fill event 7 with two
        // participants, store it when 9 arrives, and leave 9 to be stored after the loop.
        if (!current || current->GetId() != eventId) {
            if (current)
                events.push_back(*current);
            current = CEvent(eventId, DateText(row, 2), OptionalText(row, 3), OptionalText(row, 4));
        }
        current->AddParticipant(ReadPerson(row, 5));
    });
    // RESULT_FOUND means at least one row, so there is a current event to store. After a failure
    // the unfinished event is dropped, while those completed earlier stay in the caller's vector.
    if (result == RESULT_FOUND)
        events.push_back(*current);
    return result;
}

int CDatabaseHandler::SearchEventParticipants(std::vector<CEvent> &events, const std::string &firstDate,
                                              const std::string &lastDate)
{
    if (!IsConnected())
        return RESULT_FAILURE;
    // Events are gathered here first, so a failure halfway leaves the caller's vector untouched.
    std::vector<CEvent> found;
    const bool read = RunInTransaction(ErrorReport::Plain, [&](fb::Transaction &transaction) {
        // Persons, events and participations are read in one transaction. Persons are looked up in
        // memory, so one taking part in many events is read from the database once.
        const std::unordered_map<int, CPerson> persons = ReadParticipantPersons(transaction);
        found = ReadEventsOfRange(transaction, firstDate, lastDate);
        // Prepared once and run again for each event with only the id changed.
        fb::Statement participations(*m_database, transaction,
                                     "select er.personid from eventresult er where er.eventid = ?");
        for (CEvent &event : found) {
            participations.SetInt(1, event.GetId());
            participations.Execute();
            while (participations.Fetch()) {
                const auto person = persons.find(static_cast<int>(participations.Current().GetInt(1)));
                if (person != persons.end())
                    event.AddParticipant(person->second);
            }
        }
    });
    if (!read)
        return RESULT_FAILURE;
    // As in the joined search, an event is listed only with a participant of a register club.
    std::erase_if(found, [](const CEvent &event) { return event.GetParticipantCount() == 0; });
    std::move(found.begin(), found.end(), std::back_inserter(events));
    // Moving the events out empties the elements but not the vector, whose size still tells
    // whether any event was found.
    return found.empty() ? RESULT_NOTHING_FOUND : RESULT_FOUND;
}

std::vector<CEvent> CDatabaseHandler::ReadEventsOfRange(fb::Transaction &transaction,
                                                        const std::string &firstDate,
                                                        const std::string &lastDate)
{
    fb::Statement statement(*m_database, transaction,
                            "select e.eventid, e.eventdate, e.name, e.organizer from event e "
                            "where e.eventdate between ? and ? order by e.eventid");
    // The dates are bound as text and converted by the engine; both ends of the range are
    // included.
    statement.SetText(1, firstDate);
    statement.SetText(2, lastDate);
    statement.Execute();
    std::vector<CEvent> events;
    while (statement.Fetch()) {
        const fb::Row &row = statement.Current();
        events.emplace_back(static_cast<int>(row.GetInt(1)), DateText(row, 2), OptionalText(row, 3),
                            OptionalText(row, 4));
    }
    return events;
}

// The persons of the register clubs by register id, with the fields the statistics count.
std::unordered_map<int, CPerson> CDatabaseHandler::ReadParticipantPersons(fb::Transaction &transaction)
{
    // Collected first so that persons of other clubs can be dropped without a join.
    std::unordered_set<std::int64_t> clubIds;
    fb::Statement clubs(*m_database, transaction, "select c.clubid from club c");
    clubs.Execute();
    while (clubs.Fetch())
        clubIds.insert(clubs.Current().GetInt(1));

    std::unordered_map<int, CPerson> persons;
    fb::Statement statement(*m_database, transaction,
                            "select p.personid, p.name, p.genderType, p.clubid from person p");
    statement.Execute();
    while (statement.Fetch()) {
        const fb::Row &row = statement.Current();
        const std::int64_t clubId = row.GetInt(4);
        if (!clubIds.count(clubId))
            continue;
        const int personId = static_cast<int>(row.GetInt(1));
        // Only the id, name, gender type and club id are filled in. Licence, card, birth year and
        // the club's texts are empty and the flags 0, so these persons are no substitute for those
        // of SearchPersons.
        persons.emplace(personId, CPerson(std::to_string(personId), "", "", row.GetText(2), "", "",
                                          OptionalNumberText(row, 3), 0, 0,
                                          CClub(std::to_string(clubId), "", "", "", "")));
    }
    return persons;
}

int CDatabaseHandler::GetGeneratorValue(const std::string &generator, const std::string &table, int &value)
{
    if (!IsKnownGenerator(generator, table)) {
        ReportError(fb::Error("Unknown generator " + generator + " of table " + table + "."));
        return RESULT_FAILURE;
    }
    std::optional<int> read;
    // A step of 0 reads the generator without advancing it, and "ROWS 1" limits the answer to one
    // row. An empty table gives no row at all: the result is then RESULT_NOTHING_FOUND and value
    // keeps what it had.
    const int result = RunQuery({"SELECT gen_id(" + generator + ", 0) FROM " + table + " ROWS 1", {}}, 0,
                                [&](const fb::Row &row) { read = static_cast<int>(row.GetInt(1)); });
    if (read)
        value = *read;
    return result;
}

int CDatabaseHandler::LastKey(const std::optional<int> &inserted, const char *generator, const char *table,
                              int &value)
{
    // An id remembered by this handler goes first, because the generator is shared by all
    // connections and may have moved on through someone else's insertion.
    if (!inserted)
        return GetGeneratorValue(generator, table, value);
    value = *inserted;
    return RESULT_FOUND;
}

int CDatabaseHandler::GetLastPersonId(int &value)
{
    return LastKey(m_insertedPersonId, "gen_person_id", "person", value);
}

int CDatabaseHandler::GetLastClubId(int &value)
{
    return LastKey(m_insertedClubId, "gen_club_id", "club", value);
}

int CDatabaseHandler::GetLastEventId(int &value)
{
    return LastKey(m_insertedEventId, "gen_event_id", "event", value);
}

int CDatabaseHandler::GetLastEventResultId(int &value)
{
    // No id is remembered for event results, so this asks the generator each time and may see a
    // number drawn by another connection.
    return GetGeneratorValue("gen_eventresult_id", "eventresult", value);
}
