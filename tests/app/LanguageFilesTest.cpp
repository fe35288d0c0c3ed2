/*
 * Parses language fixtures from disk and checks what reaches the two receivers: a language table
 * for the strings files, and a dialog interface for the settings files. Both kinds go through
 * CLanguageFileParsing, which hands over entries as it reads them, so entries ahead of an error
 * stay with the receiver. IsOk reports failure for the parser object as a whole and not for one
 * file, which is why ParseStrings makes a new parser for each path.
 */
#include "texts/LanguageFileParsing.h"
#include "texts/LanguageListTarget.h"
#include "texts/LanguageTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::string Fixture(const std::string &name)
{
    return std::string(KELVORA_TEST_DATA) + "/language/" + name;
}

// Keeps the table together with the flag after the parser is gone, so a test can look at partial
// content beside a failed result.
struct ParsedStrings
{
    CLanguageTable table;
    bool ok = false;
};

ParsedStrings ParseStrings(const std::string &path)
{
    ParsedStrings parsed;
    CLanguageFileParsing parsing;
    parsing.ParseLanguageStrings(path, parsed.table);
    parsed.ok = parsing.IsOk();
    return parsed;
}

TEST(LanguageStringsFile, CaptionsByPositionUnderTheirString)
{
    const ParsedStrings parsed = ParseStrings(Fixture("strings_basic.xml"));
    EXPECT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.table.Find(1, 63226), "&Tiedosto");
    EXPECT_EQ(parsed.table.Find(4, 63226), "&File");
    EXPECT_EQ(parsed.table.Find(4, 63228), "&Help");
}

TEST(LanguageStringsFile, FirstCaptionOfLanguageWins)
{
    const ParsedStrings parsed = ParseStrings(Fixture("strings_basic.xml"));
    EXPECT_EQ(parsed.table.Find(4, 63226), "&File");
    EXPECT_EQ(parsed.table.Find(1, 63226), "&Tiedosto");
    // An empty text from Find does not prove that a language is absent: language 2 is known here,
    // yet 63300 gives "".
    EXPECT_TRUE(parsed.table.HasLanguage(2));
    EXPECT_EQ(parsed.table.Find(2, 63300), "");
}

TEST(LanguageStringsFile, CaptionBeforeAnyStringDefinesIdZero)
{
    const ParsedStrings parsed = ParseStrings(Fixture("strings_basic.xml"));
    EXPECT_EQ(parsed.table.Find(1, 0), "before any string");
}

TEST(LanguageStringsFile, Utf8TextsBecomeLatin1WithQuestionMarks)
{
    const ParsedStrings parsed = ParseStrings(Fixture("strings_basic.xml"));
    // Expected texts are Latin-1 bytes: ö is the single byte F6 here, where UTF-8 takes two. A
    // character outside Latin-1 comes out as a question mark, as in the next check.
    EXPECT_EQ(parsed.table.Find(1, 63227), "T&y\xF6kalut");
    EXPECT_EQ(parsed.table.Find(4, 63300), "Price 5 ?");
}

TEST(LanguageStringsFile, DeclaredLatin1FileReadsTheSame)
{
    const ParsedStrings parsed = ParseStrings(Fixture("strings_latin1.xml"));
    EXPECT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.table.Find(1, 7), "M\xE4\xE4r\xE4");
}

TEST(LanguageStringsFile, MalformedFileKeepsWhatWasRead)
{
    const ParsedStrings parsed = ParseStrings(Fixture("strings_malformed.xml"));
    EXPECT_FALSE(parsed.ok);
    for (int index = 0; index < 20; ++index) {
        EXPECT_EQ(parsed.table.Find(4, 1000 + index), "text " + std::to_string(index)) << index;
    }
    EXPECT_EQ(parsed.table.Find(4, 2001), "");
}

TEST(LanguageStringsFile, MissingFileClearsFlagAndLeavesTableEmpty)
{
    const ParsedStrings parsed = ParseStrings(Fixture("no_such_file.xml"));
    EXPECT_FALSE(parsed.ok);
    EXPECT_FALSE(parsed.table.HasLanguage(1));
}

TEST(XmlSaxParsing, FlagStaysClearedForLaterParses)
{
    CLanguageFileParsing parsing;
    CLanguageTable table;
    parsing.ParseLanguageStrings(Fixture("strings_malformed.xml"), table);
    // The second file is still read into the table; just the flag remembers the first failure. A
    // caller that wants a verdict for each file needs a new parser for each.
    parsing.ParseLanguageStrings(Fixture("strings_basic.xml"), table);
    EXPECT_FALSE(parsing.IsOk());
    EXPECT_EQ(table.Find(4, 63226), "&File");
}

struct OfferedLanguage
{
    std::string number;
    std::string name;
    std::string icon;
    // Lets a whole vector of offers be compared at once, order included.
    bool operator==(const OfferedLanguage &) const = default;
};

class RecordingDialog : public CLanguageListTarget
{
public:
    void AddLanguage(const std::string &numberText, const std::string &displayName,
                     const std::string &iconPath) override
    {
        offered.push_back({numberText, displayName, iconPath});
    }
    // A fixed folder makes the icon paths predictable: the parser puts it and a slash before the
    // icon's file name.
    std::string ProgramFolder() const override { return "/opt/kelvora"; }

    std::vector<OfferedLanguage> offered;
};

TEST(LanguageSettingsFile, LanguagesByPositionWithIconInProgramFolder)
{
    RecordingDialog dialog;
    CLanguageFileParsing parsing;
    parsing.ParseLanguageSettings(Fixture("settings_basic.xml"), &dialog);
    EXPECT_TRUE(parsing.IsOk());
    // The third name is split into two literals because the a after \xE7 is itself a hex digit and
    // would be drawn into the escape.
    const std::vector<OfferedLanguage> expected = {{"1", "Suomi", "/opt/kelvora/fi.png"},
                                                   {"4", "English", "/opt/kelvora/en.png"},
                                                   {"6",
                                                    "Fran\xE7"
                                                    "ais",
                                                    "/opt/kelvora/fr.png"}};
    EXPECT_EQ(dialog.offered, expected);
}

TEST(LanguageSettingsFile, MalformedFileKeepsLanguagesReadBefore)
{
    RecordingDialog dialog;
    CLanguageFileParsing parsing;
    parsing.ParseLanguageSettings(Fixture("settings_malformed.xml"), &dialog);
    EXPECT_FALSE(parsing.IsOk());
    ASSERT_EQ(dialog.offered.size(), 1u);
    EXPECT_EQ(dialog.offered[0].name, "Suomi");
}

TEST(LanguageSettingsFile, WithoutDialogNothingIsParsed)
{
    CLanguageFileParsing parsing;
    // A file that cannot be opened clears the flag, so a flag still set shows that a null dialog
    // ends the call before the file is touched.
    parsing.ParseLanguageSettings(Fixture("no_such_file.xml"), nullptr);
    EXPECT_TRUE(parsing.IsOk());
}

} // namespace
