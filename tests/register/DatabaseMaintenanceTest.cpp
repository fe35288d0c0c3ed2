/*
 * Runs backup, restore and validation on a register in a temporary program folder and checks the
 * results by return value, by the files left on disk and by the rows in PERSON. The scripts are
 * copied beside the register first, because the maintenance object is given only that folder. It
 * also gets a callback, which here drops the test's own connection and counts the calls. Backup
 * targets lie in a second temporary folder, so they can't be mixed up with the working copy
 * kelvora.fbk in the program folder.
 */
#include "register/DatabaseMaintenance.h"
#include "platform/FileSystem.h"
#include "register/fb/Database.h"
#include "tests/register/RegisterFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

class DatabaseMaintenanceTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        MakeRegister(Schema::Shipped);
        for (const char *script : {"backup.sh", "restore.sh", "fix.sh"})
            fs::copy_file(fs::path(KELVORA_PROGRAM_DIR) / script, fs::path(ProgramFolder()) / script);
        // The restore and validation tests later count on exactly these two persons.
        Execute("INSERT INTO CLUB (CLUBID, ACRONYM) VALUES (1, 'AOK');"
                "INSERT INTO PERSON VALUES (1, 1, 5001, 'Virtanen Matti', 1980, 1, 101, 3, 0, 1);"
                "INSERT INTO PERSON VALUES (2, 1, 5002, 'Koski Liisa', 1985, 0, 102, 1, 0, 1);");
        backupFolder = std::make_unique<QTemporaryDir>();
    }

    std::string ProgramFolder() const { return folder.path().toStdString(); }
    std::string WorkingBackup() const { return ProgramFolder() + "/kelvora.fbk"; }
    std::string BackupTarget(const std::string &name) const
    {
        return backupFolder->filePath(QString::fromStdString(name)).toStdString();
    }
    CDatabaseMaintenance Maintenance()
    {
        // The callback captures the fixture, so the returned object must not outlive the test.
        // Resetting an empty pointer does nothing, so tests that hold no connection can use it
        // too.
        return CDatabaseMaintenance(ProgramFolder(), [this] {
            ++closes;
            held.reset();
        });
    }

    std::unique_ptr<QTemporaryDir> backupFolder;
    std::unique_ptr<fb::Database> held;
    int closes = 0;
};

TEST(DatabaseMaintenancePath, ExtensionRule)
{
    EXPECT_EQ(CDatabaseMaintenance::BackupPath("/b/register"), "/b/register.fbk");
    EXPECT_EQ(CDatabaseMaintenance::BackupPath("/b/register.txt"), "/b/register.fbk");
    // Only a dot in the file name counts. Cutting at the last dot of the whole path would turn
    // this into /b.fbk.
    EXPECT_EQ(CDatabaseMaintenance::BackupPath("/b.old/register"), "/b.old/register.fbk");
    EXPECT_EQ(CDatabaseMaintenance::BackupPath("/b.old/my.register.fbk"), "/b.old/my.register.fbk");
}

TEST_F(DatabaseMaintenanceTest, BackupAndRestoreBringDeletedPersonsBack)
{
    const std::string target = BackupTarget("register.fbk");
    // This text is 13 bytes long, so the size check of more than 1000 bytes below fails if the
    // older file is left in place.
    std::ofstream(target) << "an older file";
    held = std::make_unique<fb::Database>("", databasePath, "SYSDBA", "", "ISO8859_1");
    held->Connect();
    ASSERT_TRUE(Maintenance().Backup(target));
    EXPECT_EQ(closes, 1);
    EXPECT_GT(fs::file_size(target), 1000u);
    EXPECT_FALSE(fs::exists(WorkingBackup()));

    // With the table empty, a restore that does nothing would leave a count of 0 instead of 2.
    Execute("DELETE FROM PERSON;");
    ASSERT_TRUE(Maintenance().Restore(target));
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM PERSON"), 2);
    EXPECT_FALSE(fs::exists(WorkingBackup()));
    EXPECT_TRUE(fs::exists(target));
}

TEST_F(DatabaseMaintenanceTest, DatabaseHeldByAnotherConnectionFailsTheBackupAndWritesNoFile)
{
    held = std::make_unique<fb::Database>("", databasePath, "SYSDBA", "", "ISO8859_1");
    held->Connect();
    // The empty callback leaves the held connection open, which is the only difference from the
    // successful backup above.
    CDatabaseMaintenance maintenance(ProgramFolder(), [] {});
    const std::string target = BackupTarget("register.fbk");
    EXPECT_FALSE(maintenance.Backup(target));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(WorkingBackup()));
    EXPECT_FALSE(maintenance.ValidateAndFix());
}

TEST_F(DatabaseMaintenanceTest, RestoreRefusesTheWorkingBackupAndFilesThatAreNoBackup)
{
    ASSERT_TRUE(Maintenance().Backup(BackupTarget("good.fbk")));
    // A valid backup under the working name shows that the path is refused and not the contents.
    fs::copy_file(BackupTarget("good.fbk"), WorkingBackup());
    Execute("DELETE FROM PERSON;");
    EXPECT_FALSE(Maintenance().Restore(WorkingBackup()));
    EXPECT_TRUE(fs::exists(WorkingBackup()));
    // Removed so that the later check for a working copy speaks only of the junk restore.
    fs::remove(WorkingBackup());

    const std::string junk = BackupTarget("junk.fbk");
    std::ofstream(junk) << "not a backup";
    EXPECT_FALSE(Maintenance().Restore(junk));
    // The count is still 0 and the query still opens the register, so the failed restore neither
    // replaced nor lost it.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM PERSON"), 0);
    EXPECT_FALSE(fs::exists(WorkingBackup()));
    EXPECT_FALSE(fs::exists(databasePath + ".restoring"));
    EXPECT_FALSE(Maintenance().Restore(BackupTarget("missing.fbk")));
}

TEST_F(DatabaseMaintenanceTest, ValidationSucceedsOnASoundDatabaseAndFailsWithoutOne)
{
    // A stale working copy must neither stop the validation nor survive it.
    std::ofstream(WorkingBackup()) << "left behind";
    EXPECT_TRUE(Maintenance().ValidateAndFix());
    EXPECT_FALSE(fs::exists(WorkingBackup()));
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM PERSON"), 2);
    PointAtMissingRegister();
    EXPECT_FALSE(Maintenance().ValidateAndFix());
}

TEST_F(DatabaseMaintenanceTest, MissingScriptFails)
{
    fs::remove(fs::path(ProgramFolder()) / "backup.sh");
    EXPECT_FALSE(Maintenance().Backup(BackupTarget("register.fbk")));
    EXPECT_FALSE(fs::exists(BackupTarget("register.fbk")));
}

} // namespace
