#pragma once

#include "competition/Club.h"
#include "competition/Person.h"
#include "register/Event.h"
#include "register/RegisterQuery.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CBClubTree;
class CBPersonTree;
class CRegisterSettings;

namespace fb {
class Database;
class Error;
class Row;
class Statement;
class Transaction;
} // namespace fb

// One connection to the register database with its searches, queued writes, deletes and schema
// operations. Operations return the register's result codes and have already shown any database
// error to the user; criteria are texts where "-1" means "not used".
class CDatabaseHandler
{
public:
    static constexpr int RESULT_NOTHING_FOUND = 0;
    static constexpr int RESULT_FOUND = 1;
    static constexpr int RESULT_INSERTED = 2;
    static constexpr int RESULT_UPDATED = 3;
    static constexpr int RESULT_DELETED = 4;
    static constexpr int RESULT_FAILURE = 5;
    // Widths of the register's text columns: a longer criterion can match no row.
    static constexpr size_t PERSON_NAME_BYTES = 80;
    static constexpr size_t CLUB_TEXT_BYTES = 50;

    // Connects with the current register settings.
    CDatabaseHandler();
    explicit CDatabaseHandler(const CRegisterSettings &settings);
    virtual ~CDatabaseHandler();
    CDatabaseHandler(const CDatabaseHandler &) = delete;
    CDatabaseHandler &operator=(const CDatabaseHandler &) = delete;

    bool IsConnected() const;
    // Database errors go to the stream as lines instead of message boxes (null: message boxes), for
    // a connection used off the user-interface thread.
    void ReportErrorsTo(std::ostream *stream) { m_errorStream = stream; }
    std::string GetLastError() const { return m_lastError; }
    fb::Database &GetDatabase() const;

    void Reset();
    void SetDistinct(bool distinct) { m_distinct = distinct; }
    void EnableProgress(int rowsPerStep);
    void AddOrderBy(const std::string &column, const std::string &direction);
    void AddPersonOrderBy(const std::string &column, const std::string &direction);
    void AddClubOrderBy(const std::string &column, const std::string &direction);
    std::string GetOrderBy() const { return m_orderBy; }

    // Searches.
    int SearchPersons(std::vector<CPerson> &persons, const std::string &cardNumber, const std::string &name,
                      const std::string &clubAcronym, const std::string &birthYear, const std::string &sex,
                      const std::string &personId, const std::string &clubId, const std::string &licenceNumber,
                      const std::string &area, const std::string &personType);
    // The name must not be empty: callers pass a letter or "-1".
    int SearchPersonsToTree(CBPersonTree &tree, const std::string &cardNumber, const std::string &name,
                            const std::string &clubAcronym, const std::string &birthYear, const std::string &sex,
                            const std::string &personId, const std::string &clubId,
                            const std::string &licenceNumber, const std::string &area,
                            const std::string &personType);
    int GetAllPersons(std::vector<CPerson> &persons);
    // Every person whose club the register holds, in the register's own order, each into the tree
    // treeOfName gives for the person's name (null: skipped); the trees are rebalanced afterwards.
    int SearchPersonsToTrees(const std::function<CBPersonTree *(const std::string &name)> &treeOfName);
    int SearchClubs(std::vector<CClub> &clubs, const std::string &clubId, const std::string &acronym,
                    const std::string &name, const std::string &country, const std::string &area);
    int SearchClubsToTree(CBClubTree &tree, const std::string &clubId, const std::string &acronym,
                          const std::string &name, const std::string &country, const std::string &area);
    int SearchEvents(std::vector<CEvent> &events, const std::string &firstDate, const std::string &lastDate);
    // The events of SearchEvents with only what the statistics count of each participant: the
    // register id, name, person type and club id (every other person and club field is empty).
    // Persons and participations are read as plain rows and joined here, which spares the engine
    // a key lookup per participation.
    int SearchEventParticipants(std::vector<CEvent> &events, const std::string &firstDate,
                                const std::string &lastDate);
    int GetGeneratorValue(const std::string &generator, const std::string &table, int &value);
    // The key the last InsertPending gave a new row of the table, else the generator's current value.
    int GetLastPersonId(int &value);
    int GetLastClubId(int &value);
    int GetLastEventId(int &value);
    int GetLastEventResultId(int &value);

    CRegisterQuery BuildPersonQuery(const std::string &cardNumber, const std::string &name,
                                    const std::string &clubAcronym, const std::string &birthYear,
                                    const std::string &sex, const std::string &personId, const std::string &clubId,
                                    const std::string &licenceNumber, const std::string &area,
                                    const std::string &personType) const;
    // Appends to the list or inserts into the tree (either may be null); the query selects the
    // fourteen columns of the person select list in their order.
    int RunPersonQuery(const CRegisterQuery &query, std::vector<CPerson> *persons, CBPersonTree *tree);
    CRegisterQuery BuildClubQuery(const std::string &clubId, const std::string &acronym, const std::string &name,
                                  const std::string &country, const std::string &area) const;
    int RunClubQuery(const CRegisterQuery &query, std::vector<CClub> *clubs, CBClubTree *tree);
    CRegisterQuery BuildEventQuery(const std::string &firstDate, const std::string &lastDate) const;
    int RunEventQuery(const CRegisterQuery &query, std::vector<CEvent> &events);

    // Queued writes and deletes.
    void AddPendingPerson(const CPerson &person);
    void AddPendingClub(const CClub &club);
    void AddPendingEvent(const CEvent &event);
    int UpdatePending();
    int InsertPending();
    void ClearPendingClubs();
    void ClearPendingPersons();
    void SetPendingClubs(const std::vector<CClub> &clubs);
    void SetPendingPersons(const std::vector<CPerson> &persons);
    // Called after every person and club row the queued inserts and updates write (empty: none).
    void SetRowWritten(std::function<void()> rowWritten) { m_rowWritten = std::move(rowWritten); }
    int DeleteById(const std::string &table, const std::string &keyColumn, int key);
    int DeletePerson(const std::vector<int> &personIds);
    int DeleteClubs(const std::vector<int> &clubIds);
    int DeleteEvent(int eventId);
    int DeleteEventResult(int eventResultId);
    int ClearRegister();

    // Schema operations of the upgrade.
    bool TableExists(const std::string &table);
    bool ColumnExists(const std::string &table, const std::string &column);
    bool IndexExists(const std::string &index);
    bool AddColumn(const std::string &table, const std::string &column, const std::string &type);
    bool AlterColumnType(const std::string &table, const std::string &column, const std::string &type);
    bool DropIndex(const std::string &index);
    bool CreateIndex(const std::string &index, const std::string &table, const std::string &column);
    bool IsVersionInstalled(const std::string &step);
    void SetVersionInstalled(const std::string &step);
    bool UpdateIndexStatistics();
    bool UpdateClubByAcronym(const std::string &acronym, const std::string &name, const std::string &area,
                             const std::string &country);
    bool FillGenderTypes();
    bool FillMainCardUsers();

    // Shows a database error as the upgrade reports it: text 63417, ": ", a line break, the error.
    void ReportUpgradeError(const std::exception &error);

private:
    using RowReader = std::function<void(const fb::Row &)>;

    void ReportError(const std::exception &error);
    void ForgetInsertedIds();
    int RunQuery(const CRegisterQuery &query, int progressText, const RowReader &readRow);
    // The statement of the query's text, kept from the last query when its text was the same, to
    // run in the given transaction.
    fb::Statement &PreparedStatement(fb::Transaction &transaction, const std::string &text);
    // Appends the persons of the query main card users first.
    int RunPersonQueryMainCardUsersFirst(const CRegisterQuery &query, std::vector<CPerson> &persons);
    // How a failure inside RunInTransaction is shown: not at all, as the engine's text, or as the
    // upgrade's message with the engine's text.
    enum class ErrorReport { Silent, Plain, Upgrade };
    // Runs the work in a new transaction (rolled back unless the work commits); false on a failure.
    bool RunInTransaction(ErrorReport report, const std::function<void(fb::Transaction &)> &work);
    bool CountsAny(const std::string &sql, const std::vector<std::string> &values);
    int LastKey(const std::optional<int> &inserted, const char *generator, const char *table, int &value);

    void InsertClubs(fb::Transaction &transaction);
    void InsertPersons(fb::Transaction &transaction);
    void InsertEvent(const CEvent &event);
    void UpdatePersons(fb::Transaction &transaction);
    void UpdateClubs(fb::Transaction &transaction);
    void UpdateEvents(fb::Transaction &transaction);
    void RowWritten();
    std::vector<CEvent> ReadEventsOfRange(fb::Transaction &transaction, const std::string &firstDate,
                                          const std::string &lastDate);
    std::unordered_map<int, CPerson> ReadParticipantPersons(fb::Transaction &transaction);

    std::shared_ptr<fb::Database> m_database;
    // The last query's statement, kept prepared for the next query of the same text (searches as
    // the operator types). It holds the engine's existence locks of its tables and indexes: another
    // connection's drop of an index it uses waits until this handler ends or runs other work.
    std::string m_preparedText;
    std::unique_ptr<fb::Statement> m_preparedStatement;
    std::string m_lastError;
    std::ostream *m_errorStream = nullptr;
    bool m_distinct = false;
    std::string m_orderBy;
    std::vector<CPerson> m_pendingPersons;
    std::vector<CClub> m_pendingClubs;
    std::vector<CEvent> m_pendingEvents;
    std::function<void()> m_rowWritten;
    bool m_progress = false;
    int m_progressStep = 1;
    // Keys given to the rows the last InsertPending committed, as its inserts returned them.
    std::optional<int> m_insertedPersonId;
    std::optional<int> m_insertedClubId;
    std::optional<int> m_insertedEventId;
};
