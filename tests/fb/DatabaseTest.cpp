/*
 * Exercises the database wrapper against a real database file in a temporary folder. Each fixture
 * test starts with its own file, an empty table T and a generator. A statement works inside a
 * transaction that was started first, and its results are fetched row by row. The helpers open
 * transactions of their own, which lets a test see what was really committed.
 */
#include "register/fb/Database.h"
#include "register/fb/Error.h"
#include "register/fb/Statement.h"
#include "register/fb/Transaction.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class DatabaseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        database.Create();
        // Only ID is required, so tests can insert a row with ID alone or set the other columns to
        // null.
        Execute("CREATE TABLE T (ID INTEGER NOT NULL, NAME VARCHAR(40), BORN DATE, FLAG BOOLEAN)");
        Execute("CREATE GENERATOR GEN_T");
    }

    // If the SQL throws, Commit is skipped and the transaction rolls back as it is destroyed.
    void Execute(const std::string &sql)
    {
        fb::Transaction transaction(database);
        transaction.Start();
        fb::Statement(database, transaction).ExecuteImmediate(sql);
        transaction.Commit();
    }

    // Uses a new transaction, so uncommitted work of others isn't counted. COUNT delivers exactly
    // one row, and columns are numbered from 1.
    int CountRows()
    {
        fb::Transaction transaction(database);
        transaction.Start();
        fb::Statement count(database, transaction, "SELECT COUNT(*) FROM T");
        count.Execute();
        count.Fetch();
        return static_cast<int>(count.Current().GetInt(1));
    }

    // The order of these members matters: path is built from folder and database from path.
    // Destruction runs backwards, so the database goes before its folder is removed.
    QTemporaryDir folder;
    std::string path = folder.filePath("test.fdb").toStdString();
    fb::Database database{"", path, "SYSDBA", "", "ISO8859_1"};
};

TEST_F(DatabaseTest, TypedAndNullParametersReadBackByPositionAndName)
{
    fb::Transaction transaction(database);
    transaction.Start();
    fb::Statement insert(database, transaction, "INSERT INTO T (ID, NAME, BORN, FLAG) VALUES (?, ?, ?, ?)");
    ASSERT_EQ(insert.ParameterCount(), 4);
    insert.SetInt(1, 7);
    // \xe4 is one byte, a letter in ISO8859_1. A hex escape takes in every hex digit after it;
    // here k and the blank end it. The apostrophe needs no doubling in a parameter.
    insert.SetText(2, "M\xe4kel\xe4 O'Brien");
    insert.SetDate(3, {2024, 6, 15});
    insert.SetText(4, "true");
    insert.Execute();
    // The prepared statement is run again with new values; the nulls replace the values of the
    // first run.
    insert.SetInt(1, 8);
    insert.SetNull(2);
    insert.SetNull(3);
    insert.SetNull(4);
    insert.Execute();
    transaction.Commit();

    transaction.Start();
    fb::Statement select(database, transaction,
                         "SELECT ID, NAME AS PERSONNAME, BORN, FLAG, LOWER(NAME) FROM T ORDER BY ID");
    select.Execute();
    ASSERT_TRUE(select.Fetch());
    // The reference stays valid over the next Fetch and then shows the second row, as the checks
    // on ID 8 rely on.
    const fb::Row &row = select.Current();
    // Names are matched without regard to case, and a column with an alias is found by the alias.
    EXPECT_EQ(row.GetInt("id"), 7);
    EXPECT_EQ(row.GetText("PersonName"), "M\xe4kel\xe4 O'Brien");
    EXPECT_EQ(row.GetText(5), "m\xe4kel\xe4 o'brien");
    EXPECT_EQ(row.GetDate(3).year, 2024);
    EXPECT_EQ(row.GetDate(3).month, 6);
    EXPECT_EQ(row.GetDate(3).day, 15);
    EXPECT_TRUE(row.GetBool("FLAG"));
    EXPECT_EQ(row.GetText(1), "7");
    EXPECT_FALSE(row.IsNull(2));
    ASSERT_TRUE(select.Fetch());
    EXPECT_EQ(row.GetInt(1), 8);
    EXPECT_TRUE(row.IsNull("PERSONNAME"));
    EXPECT_TRUE(row.IsNull(3));
    EXPECT_TRUE(row.IsNull("FLAG"));
    EXPECT_FALSE(select.Fetch());
    EXPECT_THROW(row.Position("NOSUCH"), fb::Error);
}

TEST_F(DatabaseTest, TextParameterConvertsToTheColumnsType)
{
    fb::Transaction transaction(database);
    transaction.Start();
    fb::Statement insert(database, transaction, "INSERT INTO T (ID, NAME) VALUES (?, ?)");
    // Conversion goes both ways: text goes into the integer column and a number into the text
    // column.
    insert.SetText(1, "12");
    insert.SetInt(2, 34);
    insert.Execute();
    fb::Statement select(database, transaction, "SELECT NAME FROM T WHERE ID = ?");
    select.SetText(1, "12");
    select.Execute();
    ASSERT_TRUE(select.Fetch());
    EXPECT_EQ(select.Current().GetText(1), "34");
}

TEST_F(DatabaseTest, InsertReturningDeliversOneRow)
{
    fb::Transaction transaction(database);
    transaction.Start();
    fb::Statement insert(database, transaction,
                         "INSERT INTO T (ID, NAME) VALUES (GEN_ID(GEN_T, 1), ?) RETURNING ID");
    insert.SetText(1, "a");
    insert.Execute();
    ASSERT_TRUE(insert.Fetch());
    // A new generator stands at 0, so adding 1 returns 1.
    EXPECT_EQ(insert.Current().GetInt("ID"), 1);
    EXPECT_FALSE(insert.Fetch());
}

TEST_F(DatabaseTest, DroppedActiveTransactionRollsBack)
{
    {
        fb::Transaction transaction(database);
        transaction.Start();
        // The block ends without a commit, so the destructor has to undo this row before the
        // count.
        fb::Statement(database, transaction).ExecuteImmediate("INSERT INTO T (ID) VALUES (1)");
    }
    EXPECT_EQ(CountRows(), 0);
}

TEST_F(DatabaseTest, CommitRetainingKeepsTheTransactionAndCommits)
{
    fb::Transaction transaction(database);
    transaction.Start();
    fb::Statement statement(database, transaction);
    statement.ExecuteImmediate("INSERT INTO T (ID) VALUES (1)");
    // The first row is now permanent while the transaction stays open; the rollback below undoes
    // only the second, leaving a count of 1.
    transaction.CommitRetain();
    EXPECT_TRUE(transaction.Active());
    statement.ExecuteImmediate("INSERT INTO T (ID) VALUES (2)");
    transaction.Rollback();
    EXPECT_FALSE(transaction.Active());
    EXPECT_EQ(CountRows(), 1);
}

TEST_F(DatabaseTest, ReadOnlyTransactionSeesEachCommitAndWritesNothing)
{
    fb::Transaction reader(database);
    // The reader starts before the insert on purpose: it must see rows committed during its
    // lifetime.
    reader.StartReadOnly();
    Execute("INSERT INTO T (ID) VALUES (1)");
    fb::Statement count(database, reader, "SELECT COUNT(*) FROM T");
    count.Execute();
    ASSERT_TRUE(count.Fetch());
    EXPECT_EQ(count.Current().GetInt(1), 1) << "a row committed after the start is seen";
    count.Close();
    EXPECT_THROW(fb::Statement(database, reader).ExecuteImmediate("INSERT INTO T (ID) VALUES (2)"), fb::Error);
    reader.Rollback();
    EXPECT_EQ(CountRows(), 1);
}

TEST_F(DatabaseTest, EngineErrorTextReachesTheCaller)
{
    fb::Transaction transaction(database);
    transaction.Start();
    try {
        // The constructor prepares the SQL, so the exception comes from here without any Execute.
        fb::Statement(database, transaction, "SELECT NOSUCHCOLUMN FROM T");
        FAIL() << "prepare succeeded";
    } catch (const fb::Error &error) {
        EXPECT_NE(std::string(error.what()).find("NOSUCHCOLUMN"), std::string::npos) << error.what();
    }
}

TEST(DatabaseConnectTest, MissingFileGivesTheEnginesTextAndNoConnection)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("missing.fdb").toStdString();
    fb::Database database("", path, "SYSDBA", "x", "ISO8859_1");
    try {
        database.Connect();
        FAIL() << "connected to a missing file";
    } catch (const fb::Error &error) {
        EXPECT_NE(std::string(error.what()).find("missing.fdb"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(database.Connected());
    // Starting a transaction on a database that isn't connected must throw too.
    fb::Transaction transaction(database);
    EXPECT_THROW(transaction.Start(), fb::Error);
}

TEST(DatabaseConnectTest, ServerNameGoesBeforeThePath)
{
    // An empty server name leaves the bare path, with no colon before it.
    EXPECT_EQ(fb::Database("", "/data/k.fdb", "u", "p", "ISO8859_1").ConnectionString(), "/data/k.fdb");
    EXPECT_EQ(fb::Database("host", "/data/k.fdb", "u", "p", "ISO8859_1").ConnectionString(), "host:/data/k.fdb");
}

} // namespace
