/*
 * Checks, case by case, which file name remains after a command line is parsed. Each case gives
 * the whole argument list, program name first, and the file expected.
 */
#include "app/CustomCommandLineInfo.h"

#include <gtest/gtest.h>

namespace {

struct CommandLineCase
{
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    std::vector<std::string> arguments;
    std::string expectedFile;
};

class CommandLineParsing : public testing::TestWithParam<CommandLineCase>
{
};

TEST_P(CommandLineParsing, KeepsTheFileToOpen)
{
    CCustomCommandLineInfo commandLine;
    commandLine.ParseCommandLine(GetParam().arguments);
    EXPECT_EQ(commandLine.FileToOpen(), GetParam().expectedFile);
}

// Later arguments replace earlier ones, and a flag counts like a file: "a.dat" followed by
// "-print" leaves "print". Quotes around a path are removed.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineParsing,
    testing::Values(
        CommandLineCase{"NoArgument", {"KelvoraLite"}, ""},
        CommandLineCase{"PlainPath", {"KelvoraLite", "/data/kisa.dat"}, "/data/kisa.dat"},
        CommandLineCase{"QuotedPathWithBlank", {"KelvoraLite", "\"/data/oma kisa.dat\""}, "/data/oma kisa.dat"},
        CommandLineCase{"LastNonEmptyWins", {"KelvoraLite", "a.dat", "b.log", ""}, "b.log"},
        CommandLineCase{"FlagLosesItsDash", {"KelvoraLite", "a.dat", "-print"}, "print"},
        CommandLineCase{"EmptyArgumentIgnored", {"KelvoraLite", "a.dat", ""}, "a.dat"},
        CommandLineCase{"OnlyQuotesGiveEmptyFile", {"KelvoraLite", "a.dat", "\"\""}, ""}),
    [](const testing::TestParamInfo<CommandLineCase> &info) { return std::string(info.param.name); });

} // namespace
