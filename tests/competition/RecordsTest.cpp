/*
 * Checks the value behaviour of CPerson and CClub: the defaults of each way to construct them, the
 * order of their fields, equality, and independence of copies. The constructors take long runs of
 * strings that the compiler cannot tell apart, so the tests fill the fields and read them back one
 * by one.
 */
#include "competition/Club.h"
#include "competition/Person.h"
#include "competition/PunchInfo.h"
#include "preentry/socketmsg.pb.h"

#include <gtest/gtest.h>

TEST(RecordsTest, DefaultPersonAndClubDifferInTheirNotKnownId)
{
    CPerson person;
    // An unknown person has id -1 while an unknown club has an empty id; code that tests for one
    // must not use the other's value.
    EXPECT_EQ(person.GetId(), "-1");
    EXPECT_EQ(person.GetName(), "");
    EXPECT_EQ(person.GetBirthYear(), "");
    EXPECT_EQ(person.GetLoanCard(), 0);
    EXPECT_EQ(person.GetMainCardUser(), 0);
    EXPECT_EQ(person.GetClubId(), "");
    EXPECT_TRUE(person.GetPunches().empty());
    EXPECT_EQ(CClub().GetId(), "");
}

TEST(RecordsTest, ImportLineRecordsStartFromTheirOwnDefaults)
{
    CPerson person("", 99);
    EXPECT_EQ(person.GetId(), "-1");
    // Unlike the default constructor, this one marks the card's main user, and the club built the
    // same way gets id -1 instead of an empty one.
    EXPECT_EQ(person.GetMainCardUser(), 1);
    EXPECT_EQ(person.GetLoanCard(), 0);
    EXPECT_EQ(person.GetClubId(), "");
    CClub club("", 99);
    EXPECT_EQ(club.GetId(), "-1");
    EXPECT_EQ(club.GetAcronym(), "");
}

TEST(RecordsTest, RegisterFieldsTakeBirthYearBeforeSex)
{
    CClub club("7", "OK", "Orienteering Club", "Suomi", "Uusimaa");
    // Birth year and sex are neighbouring strings, so swapping them would compile; 1980 and 1 tell
    // them apart.
    CPerson person("12", "345", "1299", "Virtanen Matti", "1980", "1", "3", 1, 0, club);
    EXPECT_EQ(person.GetId(), "12");
    EXPECT_EQ(person.GetLicenceNumber(), "345");
    EXPECT_EQ(person.GetCardNumber(), "1299");
    EXPECT_EQ(person.GetName(), "Virtanen Matti");
    EXPECT_EQ(person.GetBirthYear(), "1980");
    EXPECT_EQ(person.GetSex(), "1");
    EXPECT_EQ(person.GetPersonType(), "3");
    EXPECT_EQ(person.GetLoanCard(), 1);
    EXPECT_EQ(person.GetMainCardUser(), 0);
    EXPECT_EQ(person.GetClubId(), "7");
    EXPECT_EQ(person.GetClubAcronym(), "OK");
    EXPECT_EQ(person.GetClubName(), "Orienteering Club");
    EXPECT_EQ(person.GetClubCountry(), "Suomi");
    EXPECT_EQ(person.GetClubArea(), "Uusimaa");
}

TEST(RecordsTest, ClubEqualityIgnoresIdButNotCase)
{
    struct Case
    {
        const char *name;
        CClub other;
        bool equal;
    };
    const CClub club("12", "OK", "Club", "Suomi", "Hame");
    // Each row differs from the club in one field; only a different id still counts as equal.
    const Case cases[] = {
        {"other id", CClub("-1", "OK", "Club", "Suomi", "Hame"), true},
        {"acronym case", CClub("12", "ok", "Club", "Suomi", "Hame"), false},
        {"name", CClub("12", "OK", "Club2", "Suomi", "Hame"), false},
        {"country", CClub("12", "OK", "Club", "Ruotsi", "Hame"), false},
        {"area", CClub("12", "OK", "Club", "Suomi", "Uusimaa"), false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(club == c.other, c.equal) << c.name;
    }
}

TEST(RecordsTest, CopiesShareNoPunches)
{
    CPerson person;
    person.SetPunches({CPunchInfo("031", 100), CPunchInfo("032", 200)});
    CPerson copy(person);
    // Changing a punch takes a read, a change to the local vector and SetPunches; the original
    // keeps 100 while the copy gets 5.
    std::vector<CPunchInfo> punches = copy.GetPunches();
    punches[0].SetTime(5);
    copy.SetPunches(punches);
    EXPECT_EQ(person.GetPunches()[0].GetTime(), 100);
    EXPECT_EQ(copy.GetPunches()[0].GetTime(), 5);

    std::vector<CPunchInfo> returned = person.GetPunches();
    returned.clear();
    EXPECT_EQ(person.GetPunches().size(), 2u);

    CPerson assigned;
    assigned = person;
    // Assigning a person to itself must leave its punches intact.
    assigned = assigned;
    EXPECT_EQ(assigned.GetPunches()[1].GetCode(), "032");
}

TEST(RecordsTest, SettersCopyTheClubIn)
{
    CPerson person;
    CClub club("1", "A", "B", "C", "D");
    person.SetClub(club);
    // Changed after SetClub, to show that the person holds its own club.
    club.SetAcronym("X");
    EXPECT_EQ(person.GetClubAcronym(), "A");
    person.SetId("5");
    person.SetName("Aho Anna");
    person.SetCardNumber("77");
    EXPECT_EQ(person.GetId(), "5");
    EXPECT_EQ(person.GetName(), "Aho Anna");
    EXPECT_EQ(person.GetCardNumber(), "77");
}

TEST(RecordsTest, PersonFromAPreEntryMessage)
{
    pb::Person cardOnly;
    cardOnly.set_cardcode("123");
    const CPerson bare(cardOnly);
    EXPECT_EQ(bare.GetCardNumber(), "123");
    // A field missing from the message gives an empty id here, not the -1 of a default person.
    EXPECT_EQ(bare.GetId(), "");
    EXPECT_EQ(bare.GetName(), "");
    EXPECT_EQ(bare.GetClub(), CClub());
    EXPECT_EQ(bare.GetClubId(), "");
    EXPECT_EQ(bare.GetLoanCard(), 0);
    EXPECT_EQ(bare.GetMainCardUser(), 0);

    pb::Person message;
    message.set_personid("17");
    message.set_cardcode("4242");
    message.set_personname("M\xE4kel\xE4 Liisa");
    message.set_gendertype("3");
    message.set_clubid("5");
    message.set_clubacronym("AOK");
    message.set_clubname("Akilles OK");
    message.set_clubarea("FSO");
    message.set_clubcountry("Suomi");
    message.set_loancard(true);
    message.set_maincarduser(true);
    message.set_coursename("A");
    const CPerson person(message);
    EXPECT_EQ(person.GetId(), "17");
    EXPECT_EQ(person.GetCardNumber(), "4242");
    EXPECT_EQ(person.GetName(), "M\xE4kel\xE4 Liisa");
    // The person type comes from the message's gendertype; licence number, sex and birth year stay
    // empty.
    EXPECT_EQ(person.GetPersonType(), "3");
    EXPECT_EQ(person.GetLicenceNumber(), "");
    EXPECT_EQ(person.GetSex(), "");
    EXPECT_EQ(person.GetBirthYear(), "");
    // CClub takes country before area, so Suomi goes fourth and FSO fifth.
    EXPECT_EQ(person.GetClub(), CClub("5", "AOK", "Akilles OK", "Suomi", "FSO"));
    EXPECT_EQ(person.GetClubId(), "5");
    EXPECT_EQ(person.GetClubArea(), "FSO");
    EXPECT_EQ(person.GetClubCountry(), "Suomi");
    EXPECT_EQ(person.GetLoanCard(), 1);
    EXPECT_EQ(person.GetMainCardUser(), 1);
    EXPECT_TRUE(person.GetPunches().empty());
}
