/*
 * Holds the shipped language files and the texts built into the program to each other. The string
 * file is parsed once into a table the fixture's tests share; they compare its Finnish texts with
 * BuiltinString and require an English text for each built-in id. The plain BuiltinStrings tests
 * read no file and pin single texts, exact lengths and lists of ids that must have a text. The
 * last test parses the settings file into a recording target and looks up the reported icons on
 * disk.
 */
#include "texts/BuiltinStrings.h"
#include "texts/LanguageContext.h"
#include "texts/LanguageFileParsing.h"
#include "texts/LanguageListTarget.h"
#include "texts/LanguageString.h"
#include "texts/LanguageTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

const std::string kShippedFolder = std::string(KELVORA_TEST_DATA) + "/../../resources/program";
const int kFinnish = 1;
const int kEnglish = 4;

class ShippedStrings : public testing::Test
{
protected:
    // Runs once before the suite's first test, so one parse serves them all. The parser is local,
    // so its verdict is copied to parsedOk for the test that checks it.
    static void SetUpTestSuite()
    {
        CLanguageFileParsing parsing;
        parsing.ParseLanguageStrings(kShippedFolder + "/languagestrings.xml", table);
        parsedOk = parsing.IsOk();
    }

    static inline CLanguageTable table;
    static inline bool parsedOk = false;
};

TEST_F(ShippedStrings, FileIsWellFormed)
{
    EXPECT_TRUE(parsedOk);
}

// A Finnish text changed on one side only fails here, with the id in the message.
TEST_F(ShippedStrings, FinnishIsTheBuiltInTextForEveryId)
{
    for (const int textId : BuiltinTextIds()) {
        EXPECT_EQ(table.Find(kFinnish, textId), BuiltinString(textId)) << textId;
    }
}

TEST_F(ShippedStrings, EnglishForEveryId)
{
    // The loop goes by the built-in ids, so an id that only the file has is not looked at.
    for (const int textId : BuiltinTextIds()) {
        EXPECT_FALSE(table.Find(kEnglish, textId).empty()) << textId;
    }
}

TEST_F(ShippedStrings, EnglishChosenInSettingsReachesLookups)
{
    std::string language = "4";
    // The lambda holds the string by reference, so assigning "1" further down changes the language
    // without a second Attach: id 63226 gives "&File" first and "&Tiedosto" after.
    CLanguageContext::Attach(table, [&language] { return language; });
    EXPECT_EQ(LoadLanguageString(63226), "&File");
    EXPECT_EQ(CommandTooltipText(LoadLanguageString(63103)), "Save");
    language = "1";
    EXPECT_EQ(LoadLanguageString(63226), "&Tiedosto");
    // The callback refers to a local string and must not stay attached after the test. The checks
    // above are EXPECT, which do not return early, so this line is reached even when one fails.
    CLanguageContext::Detach();
}

TEST(BuiltinStrings, MenuTextsAndLatin1Letters)
{
    EXPECT_EQ(BuiltinString(100), "Kelvora Lite");
    EXPECT_EQ(BuiltinString(63227), "T&y\xF6kalut");
    EXPECT_EQ(BuiltinString(63485), "Viimeisimm\xE4t tiedostot");
    // The texts are Latin-1 with one byte a letter, so these six bytes are M, two letters \xE4, r,
    // \xE4 and the colon.
    EXPECT_EQ(BuiltinString(63393).substr(0, 6), "M\xE4\xE4r\xE4:");
    EXPECT_EQ(BuiltinString(30138), "Poista leimaus");
    EXPECT_EQ(BuiltinString(30140), "Lis\xE4\xE4 puuttuva leimaus");
    // An id without a text gives an empty string, which is why the tests below can use empty() to
    // find a gap.
    EXPECT_EQ(BuiltinString(1), "");
}

TEST(BuiltinStrings, StatusPaneTextsCarryTheirWidths)
{
    EXPECT_EQ(BuiltinString(63371).size(), 35u);
    EXPECT_EQ(BuiltinString(63071).size(), 25u);
    EXPECT_EQ(BuiltinString(63372).size(), 35u);
    EXPECT_EQ(BuiltinString(63393).size(), 25u);
}

TEST(BuiltinStrings, EveryMenuAndToolbarCommandHasStatusAndTooltip)
{
    const std::vector<int> commands = {30086, 30064, 63103, 30087, 30113, 30097, 30090, 30118, 30119,
                                       30120, 63075, 30004, 63076, 30127, 30063, 30066, 30078, 30077,
                                       30096, 30088, 30112, 30095, 30067, 30058, 30121};
    for (const int command : commands) {
        // One built-in string carries both the status text and the tooltip; each helper takes its
        // own part, and both parts must be there.
        const std::string text = BuiltinString(command);
        EXPECT_FALSE(CommandStatusText(text).empty()) << command;
        EXPECT_FALSE(CommandTooltipText(text).empty()) << command;
    }
}

TEST(BuiltinStrings, FrameSettingsAndAboutTextsAllHaveBuiltInTexts)
{
    const std::vector<int> menus = {63226, 63227, 63228, 63267, 63402, 63485, 63246, 63240, 63241, 63242,
                                    63377, 63268, 63244, 63245, 63403, 63404, 63405, 63230, 63232, 63447,
                                    63233, 63234, 63235, 63236, 63247, 63243, 63328, 63237, 63238, 63239};
    const std::vector<int> frame = {100,   57345, 63071, 63072, 63073, 63079, 63132, 63248, 63296,
                                    63363, 63371, 63372, 63373, 63374, 63375, 63376, 63393, 63433};
    const std::vector<int> settings = {63342, 63178, 63179, 63412, 63180, 63181, 63182, 63130,
                                       63184, 63185, 63186, 63187, 63381, 63431, 63509};
    const std::vector<int> about = {63115, 63116, 63113, 63117, 63118, 63367, 63413, 63119};
    for (const std::vector<int> *group : {&menus, &frame, &settings, &about}) {
        for (const int textId : *group) {
            EXPECT_FALSE(BuiltinString(textId).empty()) << textId;
        }
    }
}

class ListedLanguages : public CLanguageListTarget
{
public:
    void AddLanguage(const std::string &numberText, const std::string &displayName,
                     const std::string &iconPath) override
    {
        numbers.push_back(numberText);
        names.push_back(displayName);
        icons.push_back(iconPath);
    }
    std::string ProgramFolder() const override { return kShippedFolder; }

    std::vector<std::string> numbers;
    std::vector<std::string> names;
    std::vector<std::string> icons;
};

TEST(ShippedSettings, OffersFinnishAndEnglishWithTheirIcons)
{
    ListedLanguages languages;
    CLanguageFileParsing parsing;
    parsing.ParseLanguageSettings(kShippedFolder + "/languagesettings.xml", &languages);
    EXPECT_TRUE(parsing.IsOk());
    EXPECT_EQ(languages.numbers, (std::vector<std::string>{"1", "4"}));
    EXPECT_EQ(languages.names, (std::vector<std::string>{"Suomi", "English"}));
    // AddLanguage fills the three vectors together, so with two numbers matched above this loop
    // has two icons to check and cannot pass by being empty.
    for (const std::string &icon : languages.icons) {
        EXPECT_TRUE(std::filesystem::is_regular_file(icon)) << icon;
    }
}

} // namespace
