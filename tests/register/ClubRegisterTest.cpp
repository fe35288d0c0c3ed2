/*
 * Checks the club table that CClubRegister builds in its constructor: its size, the form of every
 * entry, exact lookup by acronym, the order of the keys and what a repeated acronym does. The
 * texts are Latin-1, one byte a letter, so lengths, patterns and order here count bytes.
 */
#include "register/ClubRegister.h"

#include <gtest/gtest.h>

#include <ostream>

#include <regex>
#include <set>

namespace {

TEST(ClubRegisterTest, HoldsTheBuiltInClubsOfFinland)
{
    const CClubRegister clubs;
    EXPECT_EQ(clubs.m_clubs.size(), 370u) << "no acronym occurs twice";
    const std::set<std::string> areas = {"Uusimaa",
                                         "Kaakko",
                                         "Varsinais-Suomi",
                                         "H\xe4me",
                                         "Satakunta",
                                         "Pohjois-Pohjanmaa",
                                         "Savo-Karjala",
                                         "Keski-Suomi",
                                         "FSO",
                                         "Etel\xe4-Pohjanmaa",
                                         "Lappi",
                                         "P\xe4ij\xe4t-H\xe4me",
                                         "Keski-Pohjanmaa",
                                         "Kainuu",
                                         ""};
    // One to eight bytes; a Nordic letter is one byte and counts once.
    const std::regex acronymForm("[A-Za-z0-9\xc4\xc5\xd6\xe4\xe5\xf6-]{1,8}");
    for (const auto &[acronym, club] : clubs.m_clubs) {
        SCOPED_TRACE(acronym);
        EXPECT_EQ(club.GetAcronym(), acronym);
        EXPECT_TRUE(std::regex_match(acronym, acronymForm));
        EXPECT_EQ(club.GetId(), "-1");
        EXPECT_EQ(club.GetCountry(), "Suomi");
        EXPECT_LE(club.GetName().size(), 31u);
        EXPECT_TRUE(areas.count(club.GetArea()) == 1);
        // Both texts are there or both are empty, which is why the set of areas holds an empty
        // one.
        EXPECT_EQ(club.GetName().empty(), club.GetArea().empty()) << "a known club has both name and area";
    }
}

struct LookupCase
{
    const char *name;
    const char *acronym;
    const char *clubName;
    const char *area;
};

// GoogleTest calls this to show a failing row; without it the raw bytes of the struct would be
// printed.
void PrintTo(const LookupCase &row, std::ostream *stream)
{
    *stream << row.name;
}

class ClubLookupTest : public testing::TestWithParam<LookupCase>
{
};

TEST_P(ClubLookupTest, FindsTheExactAcronym)
{
    const CClubRegister clubs;
    const CClub *club = clubs.Find(GetParam().acronym);
    // A null club name marks a row that must find nothing; its area is null too and must not reach
    // the comparisons below.
    if (GetParam().clubName == nullptr) {
        EXPECT_EQ(club, nullptr);
        return;
    }
    ASSERT_NE(club, nullptr);
    EXPECT_EQ(club->GetName(), GetParam().clubName);
    EXPECT_EQ(club->GetArea(), GetParam().area);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClubLookupTest,
                         testing::Values(LookupCase{"Soc", "SOC", "SOC Asikkala", "P\xe4ij\xe4t-H\xe4me"},
                                         LookupCase{"Aok", "AOK", "Akilles OK", "FSO"},
                                         LookupCase{"LowerCaseFindsNothing", "aok", nullptr, nullptr},
                                         LookupCase{"Latin1Acronym", "\xc5land", "IF \xc5land", "FSO"},
                                         LookupCase{"HyphenAndDigits", "FU-47", "Fiskarin Urheilijat -47",
                                                    "Uusimaa"},
                                         LookupCase{"NordicLetterInside", "Er\xe4p",
                                                    "M\xe4nt\xe4n Seudun Er\xe4pirkat", "H\xe4me"},
                                         LookupCase{"NotAClub", "XXXXXXXX", nullptr, nullptr}),
                         [](const testing::TestParamInfo<LookupCase> &info) { return info.param.name; });

// Strings compare as unsigned bytes, so D6 sorts after all ASCII letters and after the C5 that
// begins another acronym, while capitals sort before small letters.
TEST(ClubRegisterTest, AcronymOrderIsBytewiseWithNordicLettersLast)
{
    const CClubRegister clubs;
    EXPECT_EQ(clubs.m_clubs.begin()->first, "AOK");
    EXPECT_EQ(clubs.m_clubs.rbegin()->first, "\xd6rnen");
}

TEST(ClubRegisterTest, LaterClubOfTheSameAcronymReplacesTheEarlier)
{
    CClubRegister clubs;
    // The acronym is the key, so the club is replaced and the count stays 370. Filling again puts
    // the built-in club back over the added one.
    clubs.AddClub("5", "AOK", "Other", "Suomi", "Kaakko");
    EXPECT_EQ(clubs.m_clubs.size(), 370u);
    EXPECT_EQ(clubs.Find("AOK")->GetName(), "Other");
    clubs.FillBuiltInClubs();
    EXPECT_EQ(clubs.Find("AOK")->GetName(), "Akilles OK");
}

} // namespace
