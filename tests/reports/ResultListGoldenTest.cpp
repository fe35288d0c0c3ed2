// Every writer and file type on the small competition, compared byte for byte with the expected
// files under tests/data/results/.
#include "reports/MagazineResultsWriter.h"
#include "reports/ResultsCsvWriter.h"
#include "reports/ResultsListWriter.h"
#include "reports/SplitTimesWriter.h"
#include "tests/reports/ResultsCompetition.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace {

// One expected file with the action that produces its counterpart; the action gets a competition
// to build its input from and the path to write to.
struct GoldenCase
{
    const char *name;
    const char *expectedFile;
    std::function<void(CResultsCompetition &, const std::string &path)> write;
};

// GoogleTest finds this function through the parameter's namespace and uses it in messages;
// without it, the case would be printed as raw bytes.
void PrintTo(const GoldenCase &goldenCase, std::ostream *out)
{
    *out << goldenCase.name;
}

std::string ReadBytes(const std::string &path)
{
    // Binary mode keeps CR LF as written on every platform. A file that cannot be opened reads as
    // an empty string.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Literals here are UTF-8 while the lists are written in a single-byte code page, so captions with
// letters such as ö are converted first; ASCII captions need no conversion.
std::string Cp(const char *utf8)
{
    return CResultsCompetition::Cp1252(utf8);
}

// Captions carry the characters that matter to their format: & and < for HTML, a semicolon for the
// semicolon list. The true or false after the input in each writer selects first name or surname
// first. Both magazine cases use the same input and differ in the status rows and the row limit,
// 10 against 2.
const GoldenCase kCases[] = {
    {"NormalTextLongClubNamesFirstNameFirst", "results.txt",
     [](CResultsCompetition &competition, const std::string &path) {
         CResultsInput input = competition.MakeInput(true, true, true);
         CResultsListWriter(input, true).Write(path, "Tulokset 20.12.2026", ReportFormat::Text);
     }},
    {"NormalHtmlAcronymsCourseLinksSurnameFirst", "results.html",
     [](CResultsCompetition &competition, const std::string &path) {
         CResultsInput input = competition.MakeInput(true, false, true);
         CResultsListWriter(input, false).Write(path, "Tulokset & <testi>", ReportFormat::Html);
     }},
    {"CsvSemicolonLongClubNames", "results.csv",
     [](CResultsCompetition &competition, const std::string &path) {
         CResultsInput input = competition.MakeInput(true, true, false);
         CResultsCsvWriter(input, true).Write(path, "Tulokset; testi", ";");
     }},
    {"MagazineWithStatusRows", "magazine.txt",
     [](CResultsCompetition &competition, const std::string &path) {
         CResultsInput input = competition.MakeInput(true, false, false);
         CMagazineResultsWriter(input, true, true, 10).Write(path, Cp("Lehdistötulokset"));
     }},
    {"MagazineFirstTwoWithoutStatusRows", "magazine_top2.txt",
     [](CResultsCompetition &competition, const std::string &path) {
         CResultsInput input = competition.MakeInput(true, false, false);
         CMagazineResultsWriter(input, true, false, 2).Write(path, Cp("Lehdistötulokset"));
     }},
    {"SplitTimesText", "splits.txt",
     [](CResultsCompetition &competition, const std::string &path) {
         CResultsInput input = competition.MakeInput(true, false, false);
         CSplitTimesWriter(input, true).Write(path, Cp("Väliajat 20.12.2026"), ReportFormat::Text, ";");
     }},
    {"SplitTimesHtml", "splits.html",
     [](CResultsCompetition &competition, const std::string &path) {
         CResultsInput input = competition.MakeInput(true, false, false);
         CSplitTimesWriter(input, true).Write(path, Cp("Väliajat 20.12.2026"), ReportFormat::Html, ";");
     }},
    {"SplitTimesCsv", "splits.csv",
     [](CResultsCompetition &competition, const std::string &path) {
         CResultsInput input = competition.MakeInput(true, false, false);
         CSplitTimesWriter(input, true).Write(path, Cp("Väliajat 20.12.2026"), ReportFormat::Csv, ";");
     }},
};

class ResultListGoldenTest : public testing::TestWithParam<GoldenCase>
{
};

TEST_P(ResultListGoldenTest, WritesTheExpectedFile)
{
    QTemporaryDir folder;
    // Stops here when no folder could be made, as the path below would be useless. The folder and
    // its content are removed when the object goes out of scope.
    ASSERT_TRUE(folder.isValid());
    // The name has no extension: the writer and its format argument decide the file type, not the
    // path.
    std::string path = folder.filePath("written").toStdString();
    // Made anew for each case, so nothing one writer does to it can reach the next.
    CResultsCompetition competition;
    GetParam().write(competition, path);
    // The written file is read as soon as the action returns, so the writer must have closed or
    // flushed it by then. KELVORA_TEST_DATA has to be defined by the build as the test data
    // folder.
    EXPECT_EQ(ReadBytes(path), ReadBytes(std::string(KELVORA_TEST_DATA) + "/results/" + GetParam().expectedFile));
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, ResultListGoldenTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<GoldenCase> &info) { return info.param.name; });

} // namespace
