/*
 * Runs CDatabaseHandler against a small register and checks which rows its searches return, in
 * what order, and what state they leave in the handler. A search turns its criteria into query
 * text with bound values, runs it and appends the rows to the caller's list or tree. The result is
 * 1 for rows found, 0 for none and 5 for failure. The criterion -1 means unused; an empty one
 * tests for null, with exceptions for a person's name and club. The query tests compare text
 * alone, on a handler whose database does not exist.
 */
#include "competition/BClubTree.h"
#include "competition/BPersonTree.h"
#include "register/DatabaseHandler.h"
#include "tests/register/RegisterFixture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <thread>

namespace {

// The raw string is interrupted for one name because it knows no escapes and the Latin-1 letters
// need them. The rows cover edges: 1 and 4 share card 12 but only 4 is its main user, 5 has nulls
// nearly everywhere and a gender type of -1, and 6 names club 99, which does not exist, so a join
// drops it. Club 3 has an apostrophe, null texts and its area in small letters.
const char *const Fixture = R"(
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles OK', 'Suomi', 'FSO');
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (2, 'KR', 'Kalevan Rasti', 'Suomi', 'Savo-Karjala');
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (3, 'O''K', NULL, NULL, 'fso');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (1, 1, 12, 'Virtanen Matti', 1980, 1, 501, 3, 0, 0);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (2, 1, 123, 'Virtanen Maija', 1990, 0, NULL, 1, 1, 1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (3, 2, 1299, 'O''Brien Sean', 1975, 1, NULL, 3, 0, 1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (4, 2, 12, ')"
                            "\xc4ij\xe4l\xe4 Kalle"
                            R"(', 2010, 1, NULL, 4, 0, 1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (5, 3, NULL, 'Virta Ville', NULL, NULL, NULL, -1, NULL, NULL);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME) VALUES (6, 99, 77, 'Seuraton Sanna');
)";

class DatabaseHandlerSearchTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        MakeRegister(Schema::Shipped);
        Execute(Fixture);
    }

    // The register ids of the persons found, in the order found.
    std::vector<std::string> PersonIds(int &result, const std::string &card, const std::string &name,
                                       const std::string &acronym = "-1", const std::string &area = "-1",
                                       const std::string &personType = "-1")
    {
        CDatabaseHandler handler;
        std::vector<CPerson> persons;
        // The five fixed values are birth year, sex, person id, club id and licence number, all
        // left unused.
        result = handler.SearchPersons(persons, card, name, acronym, "-1", "-1", "-1", "-1", "-1", area,
                                       personType);
        std::vector<std::string> ids;
        for (const CPerson &person : persons)
            ids.push_back(person.GetId());
        return ids;
    }
};

using Ids = std::vector<std::string>;

struct PersonSearchCase
{
    const char *name;
    const char *card;
    const char *personName;
    const char *acronym;
    const char *area;
    int result;
    Ids ids;
};

void PrintTo(const PersonSearchCase &row, std::ostream *stream)
{
    *stream << row.name;
}

class PersonSearchTest : public DatabaseHandlerSearchTest,
                         public testing::WithParamInterface<PersonSearchCase>
{
};

TEST_P(PersonSearchTest, FindsThePersonsOfTheCriteria)
{
    const PersonSearchCase &row = GetParam();
    int result = -1;
    // Compared as a list, so the order found counts as well as the rows. The call also fills
    // result, so this line has to come first.
    EXPECT_EQ(PersonIds(result, row.card, row.personName, row.acronym, row.area), row.ids);
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(MessageCount(), 0u);
}

// Card values compare as numbers, so 0012 finds card 12 and abc stands for card 0, which nobody
// has. The main card user leads: card 12 gives 4 before 1, and VIRTANEN gives Maija, 2, before
// Matti, 1. The underscore and the percent sign match only themselves. Name and acronym ignore
// case but area does not: FSO finds the persons of club 1 and leaves out 5, whose club has fso.
// Card 12 alone gives two persons, and the name Virtanen then leaves 1. With nothing to search by,
// the call gives 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, PersonSearchTest,
    testing::Values(
        PersonSearchCase{"CardMatchesExactlyMainUserFirst", "12", "-1", "-1", "-1", 1, {"4", "1"}},
        PersonSearchCase{"CardWithLeadingZeros", "0012", "-1", "-1", "-1", 1, {"4", "1"}},
        PersonSearchCase{"CardNotNumericIsCardZero", "abc", "-1", "-1", "-1", 0, {}},
        PersonSearchCase{"NamePrefixIgnoresCase", "-1", "VIRTANEN", "-1", "-1", 1, {"2", "1"}},
        PersonSearchCase{"NameWithApostrophe", "-1", "o'brien", "-1", "-1", 1, {"3"}},
        PersonSearchCase{"NordicCapitalInName", "-1", "\xe4ij\xe4l\xe4", "-1", "-1", 1, {"4"}},
        PersonSearchCase{"WildcardsInNameAreLiteral", "-1", "virt_nen", "-1", "-1", 0, {}},
        PersonSearchCase{"PercentInNameIsLiteral", "-1", "%a", "-1", "-1", 0, {}},
        PersonSearchCase{"EmptyNameIgnoredBesideCard", "123", "", "-1", "-1", 1, {"2"}},
        PersonSearchCase{"EmptyClubIsNoCriterion", "12", "Virtanen", "", "-1", 1, {"1"}},
        PersonSearchCase{"ClubAcronymPrefixIgnoresCase", "-1", "-1", "ao", "-1", 1, {"2", "1"}},
        PersonSearchCase{"ClubAcronymWithApostrophe", "-1", "-1", "o'k", "-1", 1, {"5"}},
        PersonSearchCase{"AreaPrefixKeepsCase", "-1", "-1", "-1", "FSO", 1, {"2", "1"}},
        PersonSearchCase{"AllUnusedIsFailureWithoutQuery", "-1", "-1", "-1", "-1", 5, {}}),
    [](const testing::TestParamInfo<PersonSearchCase> &info) { return info.param.name; });

TEST_F(DatabaseHandlerSearchTest, EmptyNameAloneReadsEveryPersonWithAClubMainCardUsersFirst)
{
    int result = -1;
    // Beside a card an empty name is ignored, but alone it selects everyone who has a club.
    const Ids ids = PersonIds(result, "-1", "");
    EXPECT_EQ(result, 1);
    ASSERT_EQ(ids.size(), 5u) << "the person of club 99 has no club row to join";
    // Three main card users must lead, in whatever order, so they are sorted before the
    // comparison. Persons 1 and 5, with 0 and null, follow.
    Ids mainCardUsers(ids.begin(), ids.begin() + 3);
    std::sort(mainCardUsers.begin(), mainCardUsers.end());
    EXPECT_EQ(mainCardUsers, Ids({"2", "3", "4"}));
}

TEST_F(DatabaseHandlerSearchTest, MainCardUsersComeFirstAsTheEnginesDescendingOrderPutsThem)
{
    // The five share card and name, so the main card value alone decides their order.
    Execute(R"(
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, MAINCARDUSER) VALUES (11, 1, 900, 'Sama Sanni', 0);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, MAINCARDUSER) VALUES (12, 1, 900, 'Sama Sanni', NULL);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, MAINCARDUSER) VALUES (13, 2, 900, 'Sama Sanni', 1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, MAINCARDUSER) VALUES (14, 2, 900, 'Sama Sanni', -1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, MAINCARDUSER) VALUES (15, 1, 900, 'Sama Sanni', 2);
)");
    const auto idsOf = [](const std::vector<CPerson> &persons) {
        Ids ids;
        for (const CPerson &person : persons)
            ids.push_back(person.GetId());
        return ids;
    };
    // Descending by that value: 2, 1, 0, -1 and then null, which is the order of ids 15, 13, 11,
    // 14, 12.
    const Ids expected{"15", "13", "11", "14", "12"};
    for (const char *name : {"sama", "-1"}) {
        CDatabaseHandler handler;
        std::vector<CPerson> persons;
        ASSERT_EQ(handler.SearchPersons(persons, "900", name, "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"), 1);
        EXPECT_EQ(idsOf(persons), expected) << name;
    }

    CDatabaseHandler byNameFirst;
    // The caller's clause goes first, but all names are equal here, so the main card order still
    // decides.
    byNameFirst.AddPersonOrderBy("name", "asc");
    std::vector<CPerson> persons;
    ASSERT_EQ(byNameFirst.SearchPersons(persons, "900", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"), 1);
    EXPECT_EQ(idsOf(persons), expected) << "the engine orders equal names the same way";

    std::vector<CPerson> appended(1);
    CDatabaseHandler handler;
    ASSERT_EQ(handler.SearchPersons(appended, "900", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"), 1);
    ASSERT_EQ(appended.size(), 6u);
    EXPECT_EQ(appended.front().GetId(), "-1") << "the persons found follow those already in the list";
    EXPECT_EQ(appended[1].GetId(), "15");
}

TEST_F(DatabaseHandlerSearchTest, NullAndMinusOneColumnsReadAsNotKnown)
{
    CDatabaseHandler handler;
    std::vector<CPerson> persons;
    // The criterion given is the person id. Person 5 has null in most columns.
    ASSERT_EQ(handler.SearchPersons(persons, "-1", "-1", "-1", "-1", "-1", "5", "-1", "-1", "-1", "-1"), 1);
    ASSERT_EQ(persons.size(), 1u);
    const CPerson &person = persons.front();
    EXPECT_EQ(person.GetName(), "Virta Ville");
    EXPECT_EQ(person.GetCardNumber(), "");
    EXPECT_EQ(person.GetBirthYear(), "");
    EXPECT_EQ(person.GetSex(), "");
    // Stored as -1 and not as null, yet it reads as empty too.
    EXPECT_EQ(person.GetPersonType(), "");
    // The two flags have no unknown state: null reads as 0.
    EXPECT_EQ(person.GetLoanCard(), 0);
    EXPECT_EQ(person.GetMainCardUser(), 0);
    EXPECT_EQ(person.GetClubId(), "3");
    EXPECT_EQ(person.GetClubAcronym(), "O'K");
    EXPECT_EQ(person.GetClubName(), "");

    // Searches append, so the list is emptied before front() can mean the new row.
    persons.clear();
    ASSERT_EQ(handler.SearchPersons(persons, "-1", "-1", "-1", "-1", "-1", "2", "-1", "-1", "-1", "-1"), 1);
    const CPerson &maija = persons.front();
    EXPECT_EQ(maija.GetLicenceNumber(), "");
    EXPECT_EQ(maija.GetBirthYear(), "1990");
    EXPECT_EQ(maija.GetSex(), "0");
    EXPECT_EQ(maija.GetLoanCard(), 1);
    EXPECT_EQ(maija.GetClubName(), "Akilles OK");
    EXPECT_EQ(maija.GetClubArea(), "FSO");
}

TEST_F(DatabaseHandlerSearchTest, NumberColumnsMatchByPrefix)
{
    CDatabaseHandler handler;
    std::vector<CPerson> persons;
    // Birth years 1980, 1990 and 1975 start with 19; sex 1 then drops 1990, which is person 2.
    // Person 4 has the sex but was born in 2010.
    EXPECT_EQ(handler.SearchPersons(persons, "-1", "-1", "-1", "19", "1", "-1", "-1", "-1", "-1", "-1"), 1);
    std::vector<std::string> ids;
    for (const CPerson &person : persons)
        ids.push_back(person.GetId());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "3"})) << "born 19.., sex 1";
}

TEST_F(DatabaseHandlerSearchTest, SearchAppendsToTheCallersList)
{
    CDatabaseHandler handler;
    std::vector<CPerson> persons{CPerson()};
    EXPECT_EQ(handler.SearchPersons(persons, "1299", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"),
              1);
    EXPECT_EQ(persons.size(), 2u);
    EXPECT_EQ(handler.SearchPersons(persons, "999", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"), 0);
    EXPECT_EQ(persons.size(), 2u);
}

TEST_F(DatabaseHandlerSearchTest, HandlerKeptAcrossSearchesStartsEachFromItsOwnCriteria)
{
    CDatabaseHandler handler;
    std::vector<CPerson> persons;
    handler.AddPersonOrderBy("name", "asc");
    // Each search has to drop what the last one added to the handler. Criteria or order clauses
    // that piled up would make the statement longer with every round.
    for (int search = 1; search <= 300; ++search) {
        persons.clear();
        ASSERT_EQ(handler.SearchPersons(persons, "12", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"),
                  1)
            << "search " << search;
    }
    // The main card order that a search applies must not stay behind in the clause.
    EXPECT_EQ(handler.GetOrderBy(), " order by p.name asc") << "the caller's clause stays";
    ASSERT_EQ(persons.size(), 2u);
    // By the main card order person 4 would lead; the caller's order by name puts V before Ä.
    EXPECT_EQ(persons[0].GetName(), "Virtanen Matti") << "the caller's order comes first";

    CDatabaseHandler personsThenClubs;
    ASSERT_EQ(
        personsThenClubs.SearchPersons(persons, "12", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"),
        1);
    std::vector<CClub> clubs;
    // The club query must not take over the card criterion or an order from the person search.
    EXPECT_EQ(personsThenClubs.SearchClubs(clubs, "-1", "KR", "-1", "-1", "-1"), 1);
    EXPECT_EQ(clubs.size(), 1u);
    EXPECT_EQ(MessageCount(), 0u);
}

// A schema step that still waits after the time given fails the test and ends the program: its
// thread could not be joined.
void ExpectFinishesWithin(std::chrono::seconds limit, const char *step, const std::function<bool()> &run)
{
    // Shared with the thread, which is detached and may still be running when this function gives
    // up.
    auto finished = std::make_shared<std::promise<bool>>();
    std::future<bool> result = finished->get_future();
    std::thread([finished, run] { finished->set_value(run()); }).detach();
    if (result.wait_for(limit) != std::future_status::ready) {
        std::cerr << step << " still waits after " << limit.count() << " s" << std::endl;
        // Leaving by _Exit runs no destructors. Returning would let the test destroy handlers that
        // the stuck thread still uses through the references in run.
        std::_Exit(EXIT_FAILURE);
    }
    EXPECT_TRUE(result.get()) << step;
}

TEST_F(DatabaseHandlerSearchTest, AKeptSearchFindsEachTimeTheRowsOfItsOwnValuesAsCommittedNow)
{
    CDatabaseHandler handler;
    const auto namesOf = [&](const std::string &prefix) {
        std::vector<CPerson> persons;
        handler.SearchPersons(persons, "-1", prefix, "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1");
        std::vector<std::string> names;
        for (const CPerson &person : persons)
            names.push_back(person.GetName());
        std::sort(names.begin(), names.end());
        return names;
    };
    EXPECT_EQ(namesOf("virtanen"), std::vector<std::string>({"Virtanen Maija", "Virtanen Matti"}));
    // A different value between two equal searches shows that the handler takes its values anew
    // each time.
    EXPECT_EQ(namesOf("o'b"), std::vector<std::string>({"O'Brien Sean"}));
    // Written outside the handler; the next search has to see it, so the handler must not hold on
    // to an old view of the data.
    Execute("INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME) VALUES (20, 2, 88, 'Virtanen Veera');");
    EXPECT_EQ(namesOf("virtanen"),
              std::vector<std::string>({"Virtanen Maija", "Virtanen Matti", "Virtanen Veera"}));
    EXPECT_EQ(MessageCount(), 0u);
}

TEST_F(DatabaseHandlerSearchTest, SchemaStepsRunBesideAHandlerThatKeepsItsSearch)
{
    CDatabaseHandler searching;
    std::vector<CPerson> persons;
    const auto search = [&] {
        persons.clear();
        return searching.SearchPersons(persons, "-1", "virtanen", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1");
    };
    ASSERT_EQ(search(), 1);

    CDatabaseHandler upgrading;
    constexpr std::chrono::seconds limit(60);
    // These steps come from a second handler and change the tables the first has read. If the
    // first still held a transaction or lock on them, a step could wait without end, hence the
    // limit.
    ExpectFinishesWithin(limit, "drop club index", [&] { return upgrading.DropIndex("CLUB_IDX1"); });
    ExpectFinishesWithin(limit, "create club index",
                         [&] { return upgrading.CreateIndex("CLUB_IDX1", "CLUB", "ACRONYM"); });
    ExpectFinishesWithin(limit, "add person column",
                         [&] { return upgrading.AddColumn("PERSON", "NICKNAME", "Varchar(20)"); });
    ExpectFinishesWithin(limit, "index statistics", [&] { return upgrading.UpdateIndexStatistics(); });
    ASSERT_EQ(search(), 1);
    EXPECT_EQ(persons.size(), 2u);

    ExpectFinishesWithin(limit, "own drop of the searched index", [&] { return searching.DropIndex("PERSON_IDX2"); });
    ASSERT_EQ(search(), 1) << "the search runs without its index";
    EXPECT_EQ(persons.size(), 2u);
    EXPECT_EQ(MessageCount(), 0u);
}

TEST_F(DatabaseHandlerSearchTest, CriteriaLongerThanTheirColumnsFindNothingWithoutAnError)
{
    // The values stand on both sides of a limit: 80 and 81 characters for a name, 50 and 51 for
    // club texts. 81 is 14 for the name and 67 of x; 51 is 3 and 48 here, and 10 and 41 further
    // down. A criterion longer than its column must mean no match, not an error or a prompt.
    const std::string name80(80, 'v');
    const std::string name81 = "Virtanen Maija" + std::string(67, 'x');
    const std::string club50(50, 'a');
    const std::string club51 = "AOK" + std::string(48, 'x');
    CDatabaseHandler handler;
    std::vector<CPerson> persons;
    const auto searchPersons = [&](const std::string &name, const std::string &club,
                                   const std::string &area) {
        return handler.SearchPersons(persons, "-1", name, club, "-1", "-1", "-1", "-1", "-1", area, "-1");
    };
    EXPECT_EQ(searchPersons(name80, "-1", "-1"), 0);
    EXPECT_EQ(searchPersons(name81, "-1", "-1"), 0);
    EXPECT_EQ(searchPersons("-1", club50, "-1"), 0);
    EXPECT_EQ(searchPersons("-1", club51, "-1"), 0);
    EXPECT_EQ(searchPersons("Virtanen", "-1", club51), 0);
    CBPersonTree tree;
    EXPECT_EQ(handler.SearchPersonsToTree(tree, "-1", name81, "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"),
              0);
    std::vector<CClub> clubs;
    EXPECT_EQ(handler.SearchClubs(clubs, "-1", club51, "-1", "-1", "-1"), 0);
    EXPECT_EQ(handler.SearchClubs(clubs, "-1", "-1", "Akilles OK" + std::string(41, 'x'), "-1", "-1"), 0);
    CBClubTree clubTree;
    EXPECT_EQ(handler.SearchClubsToTree(clubTree, "-1", "-1", "-1", std::string(51, 's'), "-1"), 0);
    EXPECT_TRUE(persons.empty());
    EXPECT_TRUE(clubs.empty());
    EXPECT_EQ(MessageCount(), 0u);
    EXPECT_EQ(searchPersons("virtanen maija", "AOK", "-1"), 1) << "the handler still searches";
}

TEST_F(DatabaseHandlerSearchTest, GetAllPersonsReadsEveryJoinedPerson)
{
    CDatabaseHandler handler;
    handler.EnableProgress(2);
    handler.SetDistinct(true);
    handler.AddPersonOrderBy("name", "asc");
    std::vector<CPerson> persons;
    EXPECT_EQ(handler.GetAllPersons(persons), 1);
    EXPECT_EQ(persons.size(), 5u);
    // By name alone the last would be person 4, a main card user, since Ä sorts after V. The 0
    // shows that main card users come first here in spite of the caller's order by name.
    EXPECT_EQ(persons.back().GetMainCardUser(), 0);
}

struct PersonQueryCase
{
    const char *name;
    std::vector<std::string>
        criteria; // card, name, acronym, birth year, sex, person id, club id, licence, area, type
    const char *conditions;
    std::vector<std::string> parameters;
};

void PrintTo(const PersonQueryCase &row, std::ostream *stream)
{
    *stream << row.name;
}

class PersonQueryTest : public testing::TestWithParam<PersonQueryCase>
{
};

TEST_P(PersonQueryTest, ConditionsFollowTheKeyOrderWithBoundValues)
{
    // Set up before the handler, whose constructor tries to connect and reports the failure as a
    // prompt.
    ScriptedPrompts prompts;
    CDatabaseHandler handler(CRegisterSettings{"", "/nonexistent/k.fdb", "SYSDBA", ""});
    const auto &c = GetParam().criteria;
    const CRegisterQuery query =
        handler.BuildPersonQuery(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9]);
    // The join stands in the where clause, so each criterion can be added with and.
    const std::string head =
        "select p.personid, p.licensenumber, p.cardcode, p.name as personname, p.birthyear, "
        "p.gender, p.genderType, p.loanCard, p.mainCardUser, c.clubid, c.acronym, "
        "c.name as clubname, c.country, c.area from person p, club c where p.clubid = c.clubid";
    EXPECT_EQ(query.text, head + GetParam().conditions);
    EXPECT_EQ(query.parameters, GetParam().parameters);
}

// Conditions and values both follow the byte order of the column expressions, whatever the order
// of the arguments: c.area, lower(c.acronym), lower(p.name), then the p columns. Placeholders are
// filled by position, so the two lists must run alike; card 12 is fifth in each. Card, club id and
// person id compare exactly, the others by prefix. Name and acronym are lowered both in the text
// and in the value. An empty birth year becomes a null test and binds no value, while an empty
// acronym adds no condition and leaves club id 4 in force.
INSTANTIATE_TEST_SUITE_P(
    Cases, PersonQueryTest,
    testing::Values(
        PersonQueryCase{"NoCriterion", {"-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"}, "", {}},
        PersonQueryCase{"CardExact",
                        {"123", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"},
                        " and (p.cardcode = ?)",
                        {"123"}},
        PersonQueryCase{"ApostropheAndWildcardsBoundAsText",
                        {"-1", "O'Br%i_n\\", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"},
                        " and (lower(p.name) starting with ?)",
                        {"o'br%i_n\\"}},
        PersonQueryCase{"KeysInByteOrder",
                        {"12", "Vir", "AOK", "19", "1", "7", "3", "5", "FSO", "3"},
                        " and (c.area starting with ?) and (lower(c.acronym) starting with ?)"
                        " and (lower(p.name) starting with ?) and (p.birthyear starting with ?)"
                        " and (p.cardcode = ?) and (p.clubid = ?) and (p.gender starting with ?)"
                        " and (p.genderType starting with ?) and (p.licensenumber starting with ?)"
                        " and (p.personid = ?)",
                        {"FSO", "aok", "vir", "19", "12", "3", "1", "3", "5", "7"}},
        PersonQueryCase{"EmptyValueTestsForNull",
                        {"-1", "-1", "-1", "", "-1", "-1", "-1", "-1", "-1", "-1"},
                        " and (p.birthyear is null)",
                        {}},
        PersonQueryCase{"EmptyClubAcronymLeavesClubIdInForce",
                        {"-1", "-1", "", "-1", "-1", "-1", "4", "-1", "-1", "-1"},
                        " and (p.clubid = ?)",
                        {"4"}}),
    [](const testing::TestParamInfo<PersonQueryCase> &info) { return info.param.name; });

TEST(PersonQueryTextTest, DistinctFlagAndClauseFrameTheConditions)
{
    ScriptedPrompts prompts;
    CDatabaseHandler handler(CRegisterSettings{"", "/nonexistent/k.fdb", "SYSDBA", ""});
    handler.SetDistinct(true);
    handler.AddPersonOrderBy("name", "asc");
    // Distinct follows select and the order clause comes last. The main card order is not in the
    // built text, although searches return rows in it.
    const CRegisterQuery query = handler.BuildPersonQuery("-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "2");
    EXPECT_EQ(query.text, "select distinct p.personid, p.licensenumber, p.cardcode, p.name as personname, "
                          "p.birthyear, p.gender, p.genderType, p.loanCard, p.mainCardUser, c.clubid, c.acronym, "
                          "c.name as clubname, c.country, c.area from person p, club c where p.clubid = c.clubid"
                          " and (p.genderType starting with ?) order by p.name asc");
    EXPECT_EQ(query.parameters, std::vector<std::string>{"2"});
}

TEST(ClubQueryTest, ConditionsAreExactIgnoringCaseWithBoundValues)
{
    ScriptedPrompts prompts;
    CDatabaseHandler handler(CRegisterSettings{"", "/nonexistent/k.fdb", "SYSDBA", ""});
    // A club condition is exact, where most person conditions match by prefix.
    CRegisterQuery query = handler.BuildClubQuery("12", "-1", "-1", "-1", "-1");
    EXPECT_EQ(query.text, "select * from club c where c.clubid = ?");
    EXPECT_EQ(query.parameters, std::vector<std::string>{"12"});

    query = handler.BuildClubQuery("-1", "", "-1", "-1", "-1");
    EXPECT_EQ(query.text, "select * from club c where c.acronym is null");
    EXPECT_TRUE(query.parameters.empty());

    handler.SetDistinct(true);
    handler.AddClubOrderBy("acronym", "asc");
    // The key order is c.country, then the lowered acronym, area and name. The empty country
    // becomes a null test and binds nothing, so three values remain for four conditions. Lowering
    // covers Latin-1 letters too: C4 becomes E4.
    query = handler.BuildClubQuery("-1", "O'K", "Seura", "", "\xc4h");
    EXPECT_EQ(query.text, "select distinct * from club c where c.country is null and lower(c.acronym) = ?"
                          " and lower(c.area) = ? and lower(c.name) = ? order by c.acronym asc");
    EXPECT_EQ(query.parameters, (std::vector<std::string>{"o'k", "\xe4h", "seura"}));
}

TEST_F(DatabaseHandlerSearchTest, ClubSearches)
{
    CDatabaseHandler handler;
    std::vector<CClub> clubs;
    EXPECT_EQ(handler.SearchClubs(clubs, "2", "-1", "-1", "-1", "-1"), 1);
    ASSERT_EQ(clubs.size(), 1u);
    EXPECT_EQ(clubs[0].GetName(), "Kalevan Rasti");

    clubs.clear();
    EXPECT_EQ(handler.SearchClubs(clubs, "-1", "o'k", "-1", "-1", "-1"), 1);
    ASSERT_EQ(clubs.size(), 1u);
    EXPECT_EQ(clubs[0].GetId(), "3");
    EXPECT_EQ(clubs[0].GetCountry(), "");

    clubs.clear();
    // Clubs 1 and 3 match, FSO and fso; a search for persons would tell them apart.
    EXPECT_EQ(handler.SearchClubs(clubs, "-1", "-1", "-1", "-1", "fso"), 1);
    EXPECT_EQ(clubs.size(), 2u) << "the area compares ignoring case";

    clubs.clear();
    // With no criterion a club search reads every club, where SearchPersons gives 5.
    EXPECT_EQ(handler.SearchClubs(clubs, "-1", "-1", "-1", "-1", "-1"), 1);
    EXPECT_EQ(clubs.size(), 3u);

    clubs.clear();
    // Empty means null here, and every club has an acronym.
    EXPECT_EQ(handler.SearchClubs(clubs, "-1", "", "-1", "-1", "-1"), 0);
    EXPECT_TRUE(clubs.empty());
    EXPECT_EQ(MessageCount(), 0u);
}

TEST_F(DatabaseHandlerSearchTest, EventSearchGroupsParticipantsByEvent)
{
    // Event 11 lies after the range searched. Person 1 is listed twice in event 7, and the result
    // rows are not in event order.
    Execute(R"(
INSERT INTO EVENT (EVENTID, EVENTDATE, NAME, ORGANIZER) VALUES (7, '2024-06-15', 'Kev' || 'ätrail', 'AOK');
INSERT INTO EVENT (EVENTID, EVENTDATE, NAME, ORGANIZER) VALUES (9, '2024-07-01', 'Yörastit', NULL);
INSERT INTO EVENT (EVENTID, EVENTDATE, NAME, ORGANIZER) VALUES (11, '2025-01-01', 'Later', NULL);
INSERT INTO EVENTRESULT (EVENTID, PERSONID) VALUES (9, 3);
INSERT INTO EVENTRESULT (EVENTID, PERSONID) VALUES (7, 1);
INSERT INTO EVENTRESULT (EVENTID, PERSONID) VALUES (7, 2);
INSERT INTO EVENTRESULT (EVENTID, PERSONID) VALUES (7, 1);
INSERT INTO EVENTRESULT (EVENTID, PERSONID) VALUES (11, 1);
)");
    CDatabaseHandler handler;
    const CRegisterQuery query = handler.BuildEventQuery("2024-01-01", "2024-12-31");
    EXPECT_EQ(query.parameters, (std::vector<std::string>{"2024-01-01", "2024-12-31"}));
    std::vector<CEvent> events;
    ASSERT_EQ(handler.SearchEvents(events, "2024-01-01", "2024-12-31"), 1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].GetId(), 7);
    EXPECT_EQ(events[0].GetDate(), "20240615");
    EXPECT_EQ(events[0].GetOrganizer(), "AOK");
    EXPECT_EQ(events[0].GetParticipantCount(), 2) << "a person listed twice takes part once";
    EXPECT_EQ(events[1].GetId(), 9);
    EXPECT_EQ(events[1].GetOrganizer(), "");
    ASSERT_EQ(events[1].GetParticipantCount(), 1);
    EXPECT_EQ(events[1].GetParticipants()[0].GetName(), "O'Brien Sean");

    // Nothing falls in the year before, and the list keeps the two events it had.
    EXPECT_EQ(handler.SearchEvents(events, "2023-01-01", "2023-12-31"), 0);
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(DatabaseHandlerSearchTest, GeneratorReads)
{
    CDatabaseHandler handler;
    int value = 42;
    // The value passed in is left alone when there is no row.
    EXPECT_EQ(handler.GetLastEventId(value), 0) << "an empty table gives no row";
    EXPECT_EQ(value, 42);
    Execute("SET GENERATOR GEN_CLUB_ID TO 17;");
    // The generator is read, not the table: the highest club id is 3, but 17 comes back.
    EXPECT_EQ(handler.GetLastClubId(value), 1);
    EXPECT_EQ(value, 17);
    // A text that holds more than a generator's name gives 5 and one prompt; the count below shows
    // that the club table still has its rows.
    EXPECT_EQ(handler.GetGeneratorValue("gen_club_id; drop table club", "club", value), 5);
    EXPECT_EQ(MessageCount(), 1u);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM CLUB"), 3);
}

TEST_F(DatabaseHandlerSearchTest, MissingDatabaseIsReportedOncePerHandler)
{
    // Comes before the handler, since the constructor is what connects and reports.
    PointAtMissingRegister();
    CDatabaseHandler handler;
    ASSERT_EQ(MessageCount(), 1u);
    EXPECT_NE(prompts.Messages()[0].text.find("kelvora.fdb"), std::string::npos)
        << prompts.Messages()[0].text;
    EXPECT_EQ(prompts.Messages()[0].text.find("plumtiger"), std::string::npos);
    EXPECT_FALSE(handler.IsConnected());
    EXPECT_EQ(handler.GetLastError(), "") << "Reset follows the connection attempt";
    std::vector<CPerson> persons;
    std::vector<CClub> clubs;
    std::vector<CEvent> events;
    // Each search on an unconnected handler gives 5 without a prompt of its own, so the count
    // stays at one.
    EXPECT_EQ(handler.SearchPersons(persons, "12", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"), 5);
    EXPECT_EQ(handler.GetAllPersons(persons), 5);
    EXPECT_EQ(handler.SearchClubs(clubs, "-1", "-1", "-1", "-1", "-1"), 5);
    EXPECT_EQ(handler.SearchEvents(events, "2024-01-01", "2024-12-31"), 5);
    EXPECT_EQ(MessageCount(), 1u);
    CDatabaseHandler second;
    EXPECT_EQ(MessageCount(), 2u);
}

} // namespace

namespace {

TEST_F(DatabaseHandlerSearchTest, TreeSearchesFillAndRebalanceTheTree)
{
    CDatabaseHandler handler;
    CBPersonTree everyone;
    // Without criteria this form reads everyone with a club, where SearchPersons with the same
    // arguments gives 5.
    EXPECT_EQ(
        handler.SearchPersonsToTree(everyone, "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"), 1);
    EXPECT_EQ(everyone.GetCount(), 5);
    // Rows added in sorted order could form a chain five high; balanced, five fit in three levels.
    EXPECT_LE(everyone.GetHeight(), 3);
    // The key is the lowered name, a comma and the lowered acronym.
    ASSERT_NE(everyone.FindByKey("o'brien sean,kr"), nullptr);

    CBPersonTree letterV;
    EXPECT_EQ(handler.SearchPersonsToTree(letterV, "-1", "v", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"),
              1);
    EXPECT_EQ(letterV.GetCount(), 3);

    CBPersonTree none;
    EXPECT_EQ(handler.SearchPersonsToTree(none, "555", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1"),
              0);
    EXPECT_EQ(none.GetCount(), 0);

    CBClubTree clubs;
    EXPECT_EQ(handler.SearchClubsToTree(clubs, "-1", "-1", "-1", "-1", "-1"), 1);
    EXPECT_EQ(clubs.GetCount(), 3);
    ASSERT_NE(clubs.FindByAcronym("KR"), nullptr);
    EXPECT_EQ(clubs.FindByAcronym("KR")->GetClub().GetName(), "Kalevan Rasti");
}

} // namespace

namespace {

TEST_F(DatabaseHandlerSearchTest, HandlerWorksOnAThreadOfItsOwn)
{
    // Written by the thread and read after the join, which is what makes reading them without a
    // lock valid.
    int result = -1;
    size_t found = 0;
    std::thread listener([&] {
        // Built, used and destroyed on the same thread, so its connection does not cross threads.
        CDatabaseHandler handler;
        std::vector<CPerson> persons;
        result = handler.SearchPersons(persons, "1299", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1", "-1");
        found = persons.size();
    });
    listener.join();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(found, 1u);
}

} // namespace
