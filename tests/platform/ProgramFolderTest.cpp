/*
 * Checks that the program folder contains platform_tests, the name the test executable must
 * therefore keep.
 */
#include "platform/ProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable)
{
    const std::filesystem::path folder = ProgramFolder::Path();
    EXPECT_TRUE(std::filesystem::exists(folder / "platform_tests"));
}
