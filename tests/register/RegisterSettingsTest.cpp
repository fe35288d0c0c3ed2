/*
 * Loads CRegisterSettings from a file written on the spot, from a path with no file and from the
 * register.ini in the program folder, and checks the values that come back.
 */
#include "register/RegisterSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(RegisterSettingsTest, ReadsTheFileWithDefaultsForWhatItLacks)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath("register.ini").toStdString();
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file names neither a database nor a user, so the values expected for those two are
    // defaults, the database path being built from the folder given to Load.
    file.write("[Register]\r\nServer=finish-pc\r\nPassword=secret\r\n");
    // Closing flushes the buffered bytes before Load opens the same path.
    file.close();
    const CRegisterSettings settings = CRegisterSettings::Load(path, "/opt/kelvora");
    EXPECT_EQ(settings.server, "finish-pc");
    EXPECT_EQ(settings.database, "/opt/kelvora/kelvora.fdb");
    EXPECT_EQ(settings.user, "SYSDBA");
    EXPECT_EQ(settings.password, "secret");

    const CRegisterSettings missing =
        CRegisterSettings::Load(folder.filePath("none.ini").toStdString(), "/p");
    EXPECT_EQ(missing.server, "");
    EXPECT_EQ(missing.password, "") << "no password is built in";
}

TEST(RegisterSettingsTest, BuildShipsTheSettingsWithThePartsDefaults)
{
    const std::string path = std::string(KELVORA_PROGRAM_DIR) + "/register.ini";
    const CRegisterSettings shipped = CRegisterSettings::Load(path, KELVORA_PROGRAM_DIR);
    EXPECT_EQ(shipped.server, "");
    EXPECT_EQ(shipped.database, std::string(KELVORA_PROGRAM_DIR) + "/kelvora.fdb");
    EXPECT_EQ(shipped.user, "SYSDBA");
    EXPECT_EQ(shipped.password, "plumtiger");
    const auto permissions = std::filesystem::status(path).permissions();
    // The mask keeps the group and others bits: mode 0600 leaves none and passes, 0640 leaves
    // group read and fails.
    EXPECT_EQ(permissions & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

} // namespace
