/*
 * Copies the program's database into the temporary folder, makes the copy current in the register
 * settings and then runs the caller's fill statement in one transaction.
 */
#include "bench/support/BenchRegister.h"

#include "platform/ProgramFolder.h"
#include "register/RegisterSettings.h"
#include "register/fb/Database.h"
#include "register/fb/Statement.h"
#include "register/fb/Transaction.h"

#include <filesystem>

BenchRegister::BenchRegister(const char *fillStatement)
{
    const std::string database = m_folder.filePath("kelvora.fdb").toStdString();
    // The copy must exist before the connection opens it.
    std::filesystem::copy_file(ProgramFolder::Path() + "/../program/kelvora.fdb", database);
    CRegisterSettings settings;
    settings.database = database;
    settings.user = "SYSDBA";
    CRegisterSettings::SetCurrent(settings);
    fb::Database connection("", database, "SYSDBA", "", "ISO8859_1");
    connection.Connect();
    fb::Transaction transaction(connection);
    transaction.Start();
    fb::Statement(connection, transaction, fillStatement).Execute();
    // Without the commit, later connections would not see the filled rows.
    transaction.Commit();
}
