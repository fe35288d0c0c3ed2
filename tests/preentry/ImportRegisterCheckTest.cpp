/*
 * Checks that the register lookup for imported persons, which is given all their cards up front,
 * answers like the database search made for one person at a time. The register is filled with
 * awkward holders, and each case is put to both ways with one expected answer. Further tests cover
 * a card list too long for one batch and a register that can't be reached.
 */
#include "preentry/ImportRegisterCheck.h"
#include "register/DatabaseHandler.h"
#include "tests/register/RegisterFixture.h"

#include <gtest/gtest.h>

namespace {

// Card 12 has two holders in different clubs, club 3 has no acronym, person 5 points to a club
// that doesn't exist, person 6 has no card and person 7 has card 0. The accented letters are
// single bytes in ordinary literals between the raw ones, because a raw string would keep the
// escapes as typed.
const char *const Holders = R"(
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles OK', 'Suomi', 'FSO');
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (2, ')"
                            "\xc5SK"
                            R"(', 'Seura', 'Suomi', 'FSO');
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (3, NULL, NULL, NULL, NULL);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER) VALUES (1, 1, 12, 'Virtanen Matti', 0, 0);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER) VALUES (2, 2, 12, ')"
                            "\xc4ij\xe4l\xe4 Kalle"
                            R"(', 0, 1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER) VALUES (3, 1, 30, ')"
                            "\xc9lise \xd8stby"
                            R"(', 0, 1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER) VALUES (4, 3, 40, 'Seuraton Sanna', 0, 1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER) VALUES (5, 99, 50, 'Irrallinen Ilkka', 0, 1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER) VALUES (6, 1, NULL, 'Kortiton Kaisa', 0, 1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER) VALUES (7, 1, 0, 'Nolla Niilo', 0, 1);
)";

class ImportRegisterCheckTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        MakeRegister(Schema::Shipped);
        Execute(Holders);
    }

    // What the search by card, name and club, each "-1" when empty, says of one imported person.
    static bool SearchedOneByOne(CDatabaseHandler &handler, const std::string &card, const std::string &name,
                                 const std::string &club)
    {
        // The search takes "-1" as "don't compare this", so an empty field must be turned into it
        // first.
        auto criterion = [](const std::string &text) { return text.empty() ? std::string("-1") : text; };
        std::vector<CPerson> found;
        return handler.SearchPersons(found, criterion(card), criterion(name), criterion(club), "-1", "-1",
                                     "-1", "-1", "-1", "-1", "-1") == CDatabaseHandler::RESULT_FOUND &&
               !found.empty();
    }
};

TEST_F(ImportRegisterCheckTest, AgreesWithTheSearchByCardNameAndClub)
{
    // Names and clubs match as prefixes. For card 30 the stored \xc9 is lowered to \xe9, so the
    // wanted \xe9 matches; a wanted \xc9 is left as it is and doesn't. "012" reads as 12, and
    // "abc" reads as 0, which finds the holder of card 0.
    const struct
    {
        const char *card;
        const char *name;
        const char *club;
        bool found;
    } cases[] = {
        {"12", "Virtanen Matti", "AOK", true},
        {"12", "virtanen", "aok", true},           // prefixes in either case
        {"12", "Virtanen Matti", "", true},        // empty club: not compared
        {"12", "", "", true},                      // card alone
        {"12", "Virtanen Matti", "\xc5SK", false}, // the card's other holder's club
        {"12", "\xe4ij\xe4l\xe4", "\xe5sk", true}, // Nordic letters lowered
        {"12", "Virtanen Maija", "AOK", false},    // card matches, name does not
        {"12", "Virtanen Matti ", "AOK", false},   // a trailing blank is part of the prefix
        {"012", "Virtanen", "AOK", true},          // the card as a number
        {"30", "\xe9lise \xf8", "AOK", true},      // every stored Latin-1 capital is lowered
        {"30", "\xc9lise", "", false},             // ...but of the wanted text only the Nordic ones
        {"40", "Seuraton", "", true},              // club without an acronym, club not compared
        {"40", "Seuraton", "X", false},
        {"50", "Irrallinen", "", false}, // club missing from the register
        {"77", "", "", false},           // nobody holds the card
        {"abc", "Nolla", "", true},      // a card that is no number reads as 0
        {"", "Kortiton", "AOK", true},   // no card: name and club searched
        {"", "Kortiton", "KR", false},
        {"-1", "Virtanen Matti", "", true},
        {"", "", "", false}, // nothing to search by
    };
    CDatabaseHandler handler;
    // The check receives the cards of all cases at once, including the empty, "-1" and "abc" ones,
    // as an import with mixed rows would give them.
    std::vector<std::string> cards;
    for (const auto &c : cases)
        cards.push_back(c.card);
    const CImportRegisterCheck check(handler, cards);
    for (const auto &c : cases) {
        const std::string label = std::string(c.card) + "|" + c.name + "|" + c.club;
        EXPECT_EQ(check.IsInRegister(c.card, c.name, c.club), c.found) << label;
        // The same expectation is put to the search, so if the two ways drift apart, one of these
        // lines fails.
        EXPECT_EQ(SearchedOneByOne(handler, c.card, c.name, c.club), c.found) << label;
    }
    // Neither way may raise a message to the user, not even for the odd cards.
    EXPECT_EQ(MessageCount(), 0U);
}

TEST_F(ImportRegisterCheckTest, CardsOverSeveralBatchesAreAllFetched)
{
    // Adds 1200 persons, numbered 1000 to 2199, each with a card equal to the number. SET TERM
    // changes the statement terminator so that the semicolons inside the block don't end it early.
    const std::string fill = "SET TERM ^ ;\n"
                             "EXECUTE BLOCK AS DECLARE i INTEGER = 1000; BEGIN WHILE (i < 2200) DO BEGIN "
                             "INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER) "
                             "VALUES (:i, 1, :i, 'Juoksija ' || :i, 0, 1); i = i + 1; END END^\n"
                             "SET TERM ; ^\n";
    Execute(fill);
    std::vector<std::string> cards;
    for (int card = 1000; card < 2200; ++card)
        cards.push_back(std::to_string(card));
    CDatabaseHandler handler;
    const CImportRegisterCheck check(handler, cards);
    // Samples both ends of the range and two neighbours in the middle; a card lost from the first
    // or last batch would show here.
    for (const int card : {1000, 1499, 1500, 2199})
        EXPECT_TRUE(check.IsInRegister(std::to_string(card), "Juoksija " + std::to_string(card), "AOK"))
            << card;
    // The card exists, but its holder is Juoksija 2199, so rows of neighbouring cards must not be
    // mixed up.
    EXPECT_FALSE(check.IsInRegister("2199", "Juoksija 2198", "AOK"));
}

TEST_F(ImportRegisterCheckTest, UnreachableRegisterFindsNobody)
{
    PointAtMissingRegister();
    CDatabaseHandler handler;
    // Building the check must survive the failed connection. The two questions then cover both
    // routes, by card and by name and club without a card, and each answers "not found" instead of
    // throwing.
    const CImportRegisterCheck check(handler, {"12", ""});
    EXPECT_FALSE(check.IsInRegister("12", "Virtanen Matti", "AOK"));
    EXPECT_FALSE(check.IsInRegister("", "Kortiton", "AOK"));
}

} // namespace
