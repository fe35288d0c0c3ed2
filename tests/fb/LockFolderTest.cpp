/*
 * Checks when the lock folder must move to a folder of the user's own, and how that folder is
 * chosen and created.
 */
#include "register/fb/LockFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(LockFolderTest, UsersFolderOnlyWhenTheDefaultIsNotWritable)
{
    QTemporaryDir folder;
    // A plain file blocks any folder at or below its path, whatever rights the user running the
    // test has.
    QFile plainFile(folder.filePath("file"));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    const std::string notAFolder = folder.filePath("file").toStdString();

    EXPECT_FALSE(fb::LockFolder::NeedsUserFolder("/somewhere", notAFolder)) << "a set variable is kept";
    EXPECT_FALSE(fb::LockFolder::NeedsUserFolder(nullptr, folder.filePath("lock").toStdString())) << "creatable";
    EXPECT_FALSE(fb::LockFolder::NeedsUserFolder(nullptr, folder.path().toStdString())) << "existing, writable";
    EXPECT_TRUE(fb::LockFolder::NeedsUserFolder(nullptr, notAFolder)) << "a file in the way";
    EXPECT_TRUE(fb::LockFolder::NeedsUserFolder("", notAFolder + "/below")) << "an empty variable counts as unset";
}

TEST(LockFolderTest, UsersFolderIsTheFirstCandidateThatCanBeMade)
{
    QTemporaryDir folder;
    QFile plainFile(folder.filePath("file"));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    // The first candidate lies below the plain file and fails. The second succeeds although its
    // parent "own" doesn't exist yet, so parents are created too.
    const std::string made = fb::LockFolder::MakeUserFolder(
        {folder.filePath("file/lock").toStdString(), folder.filePath("own/lock").toStdString()});
    EXPECT_EQ(made, folder.filePath("own/lock").toStdString());
    EXPECT_EQ(std::filesystem::status(made).permissions(), std::filesystem::perms::owner_all);
    // rfind from position 0 returns 0 only if the text starts with the prefix.
    EXPECT_EQ(fb::LockFolder::UserFolderCandidates().back().rfind("/tmp/firebird-", 0), 0u);
}

} // namespace
