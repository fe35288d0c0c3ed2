// The schema operations of CDatabaseHandler that the version upgrade uses.

#include "register/DatabaseHandler.h"

#include "competition/NameTexts.h"
#include "platform/WaitCursor.h"
#include "register/RegisterBatches.h"
#include "register/RegisterProgress.h"
#include "register/RegisterTextIds.h"
#include "register/fb/Database.h"
#include "register/fb/Error.h"
#include "register/fb/Statement.h"
#include "register/fb/Transaction.h"

#include <map>
#include <vector>
#include <regex>

namespace {

constexpr int RowsPerCommit = 2000;

// Index statistics are refreshed in this order.
constexpr const char *KnownIndexes[] = {
    "PK_EVENTRESULT", "FK_EVENTRESULT_EVENT", "FK_EVENTRESULT_PERSON", "PK_EVENT", "PK_CLUB",
    "CLUB_IDX1", "CLUB_IDX2", "PK_PERSON", "FK_PERSON_CLUB", "PERSON_IDX1",
    "PERSON_IDX_LICENSENUMBER", "PERSON_IDX2", "PK_VERSIONINFO",
};

// Names and types go into DDL text, so only plain SQL names and simple types pass.
void RequirePlainName(const std::string &name)
{
    // regex_match has to cover the whole text, so "CLUB_IDX1" passes, while an empty name, "1CLUB"
    // or a name with a space or quote throws.
    static const std::regex plainName("[A-Za-z_][A-Za-z0-9_$]*");
    if (!std::regex_match(name, plainName))
        throw fb::Error("Not a plain SQL name: " + name);
}

// One word with an optional single length passes, such as "Integer" or "Varchar(10)".
// "NUMERIC(9,2)" and "DOUBLE PRECISION" throw, because neither a comma nor a second word fits the
// pattern.
void RequireSimpleType(const std::string &type)
{
    static const std::regex simpleType("[A-Za-z]+( *\\([0-9]+\\))?");
    if (!std::regex_match(type, simpleType))
        throw fb::Error("Not a simple column type: " + type);
}

// Reads column 1 of the first row as a yes or no; no row and a null both give false.
// IsVersionInstalled uses it on a flag column instead of a count, which is where those two cases
// can arise.
bool ReadCount(fb::Statement &statement)
{
    statement.Execute();
    return statement.Fetch() && !statement.Current().IsNull(1) && statement.Current().GetBool(1);
}

} // namespace

// False means either that nothing matched or that the query failed, as errors are silent here.
// Callers that must tell the two apart need a check of their own, as DropIndex has.
bool CDatabaseHandler::CountsAny(const std::string &sql, const std::vector<std::string> &values)
{
    bool found = false;
    const bool ran = RunInTransaction(ErrorReport::Silent, [&](fb::Transaction &transaction) {
        fb::Statement statement(*m_database, transaction, sql);
        // Statement parameters count from 1 and the vector from 0, so values[0] fills the first
        // question mark.
        for (size_t index = 0; index < values.size(); ++index)
            statement.SetText(static_cast<int>(index + 1), values[index]);
        found = ReadCount(statement);
    });
    return ran && found;
}

// The catalogue holds unquoted names in upper case and the comparison is exact, so "VERSIONINFO"
// is found and "versioninfo" is not. The same goes for the column and index lookups below.
bool CDatabaseHandler::TableExists(const std::string &table)
{
    return CountsAny("SELECT COUNT(*) AS ISFOUND FROM RDB$RELATIONS WHERE \t\t\t"
                     "RDB$SYSTEM_FLAG=0 AND RDB$RELATION_NAME = ?",
                     {table});
}

bool CDatabaseHandler::ColumnExists(const std::string &table, const std::string &column)
{
    return CountsAny("SELECT COUNT(RDB$FIELD_NAME) AS ISFOUND FROM RDB$RELATION_FIELDS WHERE "
                     "RDB$RELATION_NAME = ? AND RDB$FIELD_NAME = ?",
                     {table, column});
}

bool CDatabaseHandler::IndexExists(const std::string &index)
{
    return CountsAny("SELECT COUNT(*) AS ISFOUND FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?", {index});
}

// A column that is already there counts as success, whatever its type, so an upgrade step can be
// repeated.
bool CDatabaseHandler::AddColumn(const std::string &table, const std::string &column, const std::string &type)
{
    if (ColumnExists(table, column))
        return true;
    return RunInTransaction(ErrorReport::Silent, [&](fb::Transaction &transaction) {
        // The checks run inside the work, so a refused name ends in a false return like an engine
        // error.
        RequirePlainName(table);
        RequirePlainName(column);
        RequireSimpleType(type);
        fb::Statement(*m_database, transaction).ExecuteImmediate("ALTER TABLE " + table + " ADD " + column + " " + type);
        // Without this commit RunInTransaction would roll the new column back.
        transaction.Commit();
    });
}

// The reverse of AddColumn: a missing column counts as success, so true does not prove that the
// column exists with the new type.
bool CDatabaseHandler::AlterColumnType(const std::string &table, const std::string &column, const std::string &type)
{
    if (!ColumnExists(table, column))
        return true;
    return RunInTransaction(ErrorReport::Silent, [&](fb::Transaction &transaction) {
        RequirePlainName(table);
        RequirePlainName(column);
        RequireSimpleType(type);
        fb::Statement(*m_database, transaction)
            .ExecuteImmediate("ALTER TABLE " + table + " ALTER " + column + " TYPE " + type);
        transaction.Commit();
    });
}

bool CDatabaseHandler::DropIndex(const std::string &index)
{
    // IndexExists also gives false when its query fails. Without the connection test, a handler
    // with no connection would report the index as already gone.
    if (IsConnected() && !IndexExists(index))
        return true;
    return RunInTransaction(ErrorReport::Silent, [&](fb::Transaction &transaction) {
        RequirePlainName(index);
        fb::Statement(*m_database, transaction).ExecuteImmediate("DROP INDEX " + index);
        transaction.Commit();
    });
}

bool CDatabaseHandler::CreateIndex(const std::string &index, const std::string &table, const std::string &column)
{
    // Only the name is compared: an index of this name on another table or column also counts as
    // present.
    if (IndexExists(index))
        return true;
    return RunInTransaction(ErrorReport::Silent, [&](fb::Transaction &transaction) {
        RequirePlainName(index);
        RequirePlainName(table);
        RequirePlainName(column);
        fb::Statement(*m_database, transaction)
            .ExecuteImmediate("CREATE INDEX " + index + " ON " + table + " (" + column + ")");
        transaction.Commit();
    });
}

// Also creates VERSIONINFO when it is missing, so this has to run before SetVersionInstalled on a
// register that lacks the table.
bool CDatabaseHandler::IsVersionInstalled(const std::string &step)
{
    const bool tableFound = TableExists("VERSIONINFO");
    bool installed = false;
    RunInTransaction(ErrorReport::Upgrade, [&](fb::Transaction &transaction) {
        if (!tableFound) {
            fb::Statement(*m_database, transaction)
                .ExecuteImmediate("CREATE TABLE VERSIONINFO(VERSION_NUMBER Varchar(10) NOT NULL, "
                                  "ADDITIONALS_INSTALLED Integer, CONSTRAINT PK_VERSIONINFO PRIMARY KEY "
                                  "(VERSION_NUMBER))");
            transaction.Commit();
            // A table created just now holds no steps, so installed stays false.
            return;
        }
        fb::Statement statement(*m_database, transaction,
                                "SELECT ADDITIONALS_INSTALLED FROM VERSIONINFO WHERE VERSION_NUMBER = ?");
        statement.SetText(1, step);
        // Nothing is written on this path, so the transaction may end without a commit. A step
        // counts as installed when its row exists and the flag is neither null nor 0.
        installed = ReadCount(statement);
    });
    return installed;
}

// A plain insert: VERSION_NUMBER is the primary key, so marking the same step twice fails and
// shows the upgrade message. The column takes at most 10 characters. The caller gets no result
// back.
void CDatabaseHandler::SetVersionInstalled(const std::string &step)
{
    RunInTransaction(ErrorReport::Upgrade, [&](fb::Transaction &transaction) {
        fb::Statement statement(*m_database, transaction,
                                "insert into versioninfo (version_number, additionals_installed) values (?,?)");
        statement.SetText(1, step);
        statement.SetInt(2, 1);
        statement.Execute();
        transaction.Commit();
    });
}

// An index the register does not hold (yet) is passed over.
bool CDatabaseHandler::UpdateIndexStatistics()
{
    // The lookups come first because each one runs in a transaction of its own.
    std::vector<std::string> present;
    for (const char *index : KnownIndexes)
        if (IndexExists(index))
            present.push_back(index);
    return RunInTransaction(ErrorReport::Upgrade, [&](fb::Transaction &transaction) {
        fb::Statement statement(*m_database, transaction);
        for (size_t index = 0; index < present.size(); ++index) {
            statement.ExecuteImmediate("SET STATISTICS INDEX " + present[index]);
            // A retaining commit makes each refresh permanent but keeps the transaction usable for
            // the next. With three indexes it follows the first and the second, and the plain
            // Commit below ends the third. With none present only that Commit runs.
            if (index + 1 < present.size())
                transaction.CommitRetain();
        }
        transaction.Commit();
    });
}

// Changes each club with this acronym. An acronym the register does not hold is no failure:
// nothing is written and the result is still true.
bool CDatabaseHandler::UpdateClubByAcronym(const std::string &acronym, const std::string &name,
                                           const std::string &area, const std::string &country)
{
    return RunInTransaction(ErrorReport::Silent, [&](fb::Transaction &transaction) {
        fb::Statement count(*m_database, transaction, "SELECT COUNT(*) AS FOUND FROM CLUB WHERE ACRONYM = ?");
        count.SetText(1, acronym);
        if (ReadCount(count)) {
            fb::Statement update(*m_database, transaction,
                                 "UPDATE CLUB SET NAME = ?, COUNTRY = ?, AREA = ? WHERE ACRONYM = ?");
            update.SetText(1, name);
            // Country comes before area in the statement, the other way round from this method's
            // parameters.
            update.SetText(2, country);
            update.SetText(3, area);
            update.SetText(4, acronym);
            update.Execute();
        }
        transaction.Commit();
    });
}

// Works in two phases: it first reads the persons and computes their types in memory, then writes
// them in a new transaction. The commits between batches therefore cannot disturb an open select.
bool CDatabaseHandler::FillGenderTypes()
{
    const WaitCursor waitCursor;
    CRegisterProgress progress(true, TEXT_UPDATING_PERSON_TYPES, 500, 5);
    return RunInTransaction(ErrorReport::Upgrade, [&](fb::Transaction &transaction) {
        std::map<int, int> typeByPerson;
        {
            // The inner block ends the select before the transaction it reads in is committed.
            fb::Statement select(*m_database, transaction, "SELECT PERSONID, BIRTHYEAR, GENDER FROM PERSON");
            select.Execute();
            while (select.Fetch()) {
                const fb::Row &row = select.Current();
                // A person without id, birth year or gender is left out of the map and keeps the
                // present GENDERTYPE.
                if (row.IsNull(1) || row.IsNull(2) || row.IsNull(3))
                    continue;
                // The select gives birth year as column 2 and gender as column 3, but the function
                // takes gender first.
                typeByPerson[static_cast<int>(row.GetInt(1))] =
                    ComputeGenderType(static_cast<int>(row.GetInt(3)), static_cast<int>(row.GetInt(2)));
            }
        }
        transaction.Commit();
        transaction.Start();
        // Created after the restart, so that it belongs to the transaction the updates run in.
        fb::Statement update(*m_database, transaction, "UPDATE PERSON SET GENDERTYPE = ? WHERE PERSONID = ?");
        // No Commit follows, so storing the rows, a last short batch included, is left to
        // CommitInBatches.
        CommitInBatches(transaction, typeByPerson, RowsPerCommit, [&](const auto &entry) {
            update.SetInt(1, entry.second);
            update.SetInt(2, entry.first);
            update.Execute();
            progress.Step();
        });
    });
}

bool CDatabaseHandler::FillMainCardUsers()
{
    const WaitCursor waitCursor;
    // A single statement does the whole update, so there is no row at which this progress could be
    // stepped.
    const CRegisterProgress progress(true, TEXT_UPGRADING_DATABASE, 500, 5);
    return RunInTransaction(ErrorReport::Upgrade, [&](fb::Transaction &transaction) {
        fb::Statement statement(*m_database, transaction,
                                "UPDATE PERSON SET MAINCARDUSER = ? WHERE CARDCODE IS NOT NULL OR CARDCODE <> 0");
        statement.SetInt(1, 1);
        statement.Execute();
        transaction.Commit();
    });
}
