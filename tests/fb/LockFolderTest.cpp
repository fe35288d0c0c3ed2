#include "register/fb/LockFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(LockFolderTest, ChoosesTheUsersFolderOnlyWhenTheDefaultIsNotWritable)
{
    QTemporaryDir folder;
    const std::string writable = folder.filePath("lock").toStdString();
    QFile plainFile(folder.filePath("file"));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    const std::string notAFolder = folder.filePath("file").toStdString();
    const std::string own = folder.filePath("own").toStdString();

    EXPECT_EQ(fb::LockFolder::Choose("/somewhere", notAFolder, own), "") << "a set variable is kept";
    EXPECT_EQ(fb::LockFolder::Choose(nullptr, writable, own), "") << "a creatable default stays";
    EXPECT_EQ(fb::LockFolder::Choose(nullptr, folder.path().toStdString(), own), "") << "an existing writable default";
    EXPECT_EQ(fb::LockFolder::Choose(nullptr, notAFolder, own), own) << "a default that is a file";
    EXPECT_EQ(fb::LockFolder::Choose("", notAFolder + "/below", own), own) << "an empty variable counts as unset";
}

} // namespace
