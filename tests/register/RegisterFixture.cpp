/*
 * Gives a test its own register database file in a temporary folder and points the current
 * register settings at it, putting the earlier settings back at the end. MakeRegister has to come
 * before Execute and the queries, which connect to that file and don't create it. These open a
 * connection of their own, so a query sees what other connections have committed.
 */
#include "tests/register/RegisterFixture.h"

#include "register/fb/Database.h"
#include "register/fb/Script.h"
#include "register/fb/Statement.h"
#include "register/fb/Transaction.h"

#include <QTemporaryDir>

#include <filesystem>
#include <memory>

namespace {

// One empty register of the shipped schema per test program, copied for every test that needs one.
const std::string &ShippedTemplate()
{
    // Both statics last until the program ends, which keeps the template folder from being removed
    // while later tests still copy from it.
    static std::unique_ptr<QTemporaryDir> folder;
    static std::string path;
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
        path = folder->filePath("kelvora.fdb").toStdString();
        fb::Database database("", path, "SYSDBA", "", "ISO8859_1");
        database.Create();
        fb::Script::Run(database, fb::Script::ReadFile(std::string(KELVORA_TEST_DATA) +
                                                       "/../../resources/register/schema.sql"));
    }
    return path;
}

} // namespace

// m_previous is taken before the body replaces the current settings; the destructor depends on
// that.
RegisterFixture::RegisterFixture()
    : databasePath(folder.filePath("kelvora.fdb").toStdString()), m_previous(CRegisterSettings::Current())
{
    CRegisterSettings settings;
    settings.database = databasePath;
    settings.user = "SYSDBA";
    settings.password = "plumtiger";
    CRegisterSettings::SetCurrent(settings);
}

RegisterFixture::~RegisterFixture()
{
    CRegisterSettings::SetCurrent(m_previous);
}

// A file already at databasePath makes copy_file throw, so a second call in one test needs
// PointAtMissingRegister first. The oldest schema isn't cached but built from its script at each
// call.
void RegisterFixture::MakeRegister(Schema schema)
{
    if (schema == Schema::Shipped) {
        std::filesystem::copy_file(ShippedTemplate(), databasePath);
        return;
    }
    if (schema == Schema::ProgramFolder) {
        std::filesystem::copy_file(std::string(KELVORA_PROGRAM_DIR) + "/kelvora.fdb", databasePath);
        return;
    }
    fb::Database database("", databasePath, "SYSDBA", "", "ISO8859_1");
    database.Create();
    fb::Script::Run(database,
                    fb::Script::ReadFile(std::string(KELVORA_TEST_DATA) + "/register/oldest-schema.sql"));
}

void RegisterFixture::PointAtMissingRegister()
{
    std::filesystem::remove(databasePath);
}

void RegisterFixture::Execute(const std::string &sql)
{
    fb::Database database("", databasePath, "SYSDBA", "", "ISO8859_1");
    database.Connect();
    fb::Script::Run(database, sql);
}

std::vector<std::string> RegisterFixture::QueryRows(const std::string &sql)
{
    fb::Database database("", databasePath, "SYSDBA", "", "ISO8859_1");
    database.Connect();
    fb::Transaction transaction(database);
    transaction.Start();
    fb::Statement statement(database, transaction, sql);
    statement.Execute();
    std::vector<std::string> rows;
    while (statement.Fetch()) {
        std::string row;
        for (int column = 1; column <= statement.Current().Count(); ++column) {
            if (column > 1)
                row += "|";
            row += statement.Current().IsNull(column) ? "<null>" : statement.Current().GetText(column);
        }
        rows.push_back(row);
    }
    return rows;
}

// Gives -999 when there is no row. A null in the first column makes stoll throw, as "<null>" is no
// number.
std::int64_t RegisterFixture::QueryInt(const std::string &sql)
{
    const auto rows = QueryRows(sql);
    return rows.empty() ? -999 : std::stoll(rows.front());
}

std::string RegisterFixture::QueryText(const std::string &sql)
{
    const auto rows = QueryRows(sql);
    return rows.empty() ? "<no row>" : rows.front();
}
