/*
 * Checks the low-level output shared by the reports: padding, escaping and quoting in
 * CReportStream, and two texts from CHtmlPage and CResultsInput that go into a page's head. The
 * stream tests write to a string and compare bytes, with Nordic letters given as single-byte
 * codes.
 */
#include "platform/FileVersion.h"
#include "platform/TextConversion.h"
#include "reports/HtmlPage.h"
#include "reports/ReportStream.h"
#include "reports/ResultsInput.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

struct PaddingCase
{
    const char *name;
    ReportFormat format;
    const char *text;
    bool right;
    const char *written;
};

class ReportStreamPaddingTest : public testing::TestWithParam<PaddingCase>
{
};

TEST_P(ReportStreamPaddingTest, PadsOnTheUnescapedText)
{
    std::ostringstream out;
    CReportStream stream(out, GetParam().format, ";");
    if (GetParam().right) {
        stream.Right(GetParam().text, 8);
    } else {
        stream.Left(GetParam().text, 8);
    }
    // Marks the end of the field, so that missing or extra trailing blanks show up in the
    // comparison.
    stream.Markup("|");
    EXPECT_EQ(out.str(), GetParam().written);
}

// Width is counted before escaping: "a&<b" is four characters and gets four blanks, although its
// HTML form is longer. Text over the width is neither cut nor padded.
const PaddingCase kPaddingCases[] = {
    {"TextLeft", ReportFormat::Text, "a&<b", false, "a&<b    |"},
    {"HtmlLeftEscapesAfterPadding", ReportFormat::Html, "a&<b", false, "a&amp;&lt;b    |"},
    {"HtmlRight", ReportFormat::Html, "x>y", true, "     x&gt;y|"},
    {"HtmlQuotesStayInContent", ReportFormat::Html, "\"q\"", false, "\"q\"     |"},
    {"LongerTextIsWrittenWhole", ReportFormat::Text, "123456789", true, "123456789|"},
    {"NordicLettersAreOneByteEach", ReportFormat::Text, "\xc4\xe4\xd6", false, "\xc4\xe4\xd6     |"},
};

INSTANTIATE_TEST_SUITE_P(Table, ReportStreamPaddingTest, testing::ValuesIn(kPaddingCases),
                         [](const testing::TestParamInfo<PaddingCase> &info) { return info.param.name; });

TEST(ReportStreamTest, CsvFieldsAreQuotedOnlyWhenTheyNeedIt)
{
    EXPECT_EQ(CReportStream::QuoteCsvField("Smith & Co", ";"), "Smith & Co");
    EXPECT_EQ(CReportStream::QuoteCsvField("a;b", ";"), "\"a;b\"");
    // Only the delimiter in use forces quotes, so a semicolon is plain text in a comma list.
    EXPECT_EQ(CReportStream::QuoteCsvField("a;b", ","), "a;b");
    EXPECT_EQ(CReportStream::QuoteCsvField("say \"hi\"", ","), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CReportStream::QuoteCsvField("two\nlines", ";"), "\"two\nlines\"");
}

TEST(ReportStreamTest, AttributesEscapeQuotesAndLinesEndWithCrLf)
{
    std::ostringstream out;
    // Unlike page content, an attribute has its quotes escaped, since a bare one would end the
    // value.
    CReportStream(out, ReportFormat::Html).Attribute("A \"B\" & <C>").EndLine(2);
    EXPECT_EQ(out.str(), "A &quot;B&quot; &amp; &lt;C&gt;\r\n\r\n");
}

TEST(HtmlPageTest, ExpiresTextIsEnglishUtcWithTheDayInTwoCharacters)
{
    // The two times lie 14 days apart; the single-digit day is padded with a blank, which keeps
    // the text length constant.
    EXPECT_EQ(CHtmlPage::ExpiresText(1797728639), "Sun Dec 20 01:03:59 2026");
    EXPECT_EQ(CHtmlPage::ExpiresText(1796519039), "Sun Dec  6 01:03:59 2026");
}

TEST(HtmlPageTest, GeneratorLineCarriesTheRunningProgramsFileVersion)
{
    // The path comes from the running program, so a QCoreApplication must exist before this test
    // runs. The text returned holds two versions joined by a bar, and both have to equal the
    // input's version.
    std::string versions = GetFileVersionText(QStringToPath(QCoreApplication::applicationFilePath()));
    std::string version = CResultsInput().programVersion;
    EXPECT_TRUE(std::regex_match(version, std::regex(R"(\d+\.\d+\.\d+\.\d+)"))) << version;
    EXPECT_EQ(version + "|" + version, versions);
}

} // namespace
