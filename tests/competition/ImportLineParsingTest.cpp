/*
 * Parses single lines of import files into persons and clubs and compares every field with a
 * table. The line type passed to the constructor decides how the text is split: type 2 goes by
 * column, the others tested here by semicolon. Persons are flattened by FieldsOf so that one
 * comparison covers nine fields, and FixedWidth builds the column-based lines.
 */
#include "competition/Club.h"
#include "competition/ImportLineTypes.h"
#include "competition/Person.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One line to parse and its result. The text in what is printed on failure, since all cases run in
// one loop.
struct PersonCase
{
    const char *what;
    std::string line;
    int lineType;
    // licence, card, name, birth year, sex, person type, loan card, main card user, club acronym
    std::vector<std::string> expected;
};

// The order must match that of the expected values in PersonCase. Numbers become text so that all
// the fields fit one vector, and a failure prints them together.
std::vector<std::string> FieldsOf(const CPerson &person)
{
    return {person.GetLicenceNumber(),
            person.GetCardNumber(),
            person.GetName(),
            person.GetBirthYear(),
            person.GetSex(),
            person.GetPersonType(),
            std::to_string(person.GetLoanCard()),
            std::to_string(person.GetMainCardUser()),
            person.GetClubAcronym()};
}

// Puts the name at column 5, the licence at 35, the club at 41 and the card at 103, counted from
// 0. An empty card ends the line right after the club, which gives the cases shorter than 103.
std::string FixedWidth(const std::string &name, const std::string &licence, const std::string &club,
                       const std::string &card)
{
    std::string line(5, ' ');
    // Padding before cutting gives exactly 30 characters for a short or a long name. The licence
    // works alike: "4321" gets two blanks to fill its six.
    line += (name + std::string(30, ' ')).substr(0, 30);
    line += (licence + std::string(6, ' ')).substr(0, 6);
    line += club;
    if (!card.empty()) {
        // Fills the gap between club and card. A club longer than 62 characters would be cut here,
        // as 41 + 62 = 103.
        line.resize(103, ' ');
        line += card;
    }
    return line;
}

TEST(ImportLineParsing, PersonFieldsOfEveryType)
{
    // A type the line does not give is worked out from birth year and sex: a man born in 1980 gets
    // "3", a woman born in 2015 "2". An empty year counts as an adult in type 20, while type 3
    // with year 0 or no sex keeps "-1". Fixed-width lines carry no year, sex or type, so these
    // stay empty, and a missing card or blank licence reads as "0". An empty line or an unknown
    // type leaves the starting values, with main card user 1.
    const std::vector<PersonCase> cases = {
        {"federation line",
         "1234;Matti;Virtanen;H;1980;OK-Ra;x;y;456789",
         20,
         {"1234", "456789", "Virtanen Matti", "1980", "1", "3", "0", "1", "OK-Ra"}},
        {"federation junior woman",
         "77;Liisa;Koski;D;2015;ASK;;;12",
         20,
         {"77", "12", "Koski Liisa", "2015", "0", "2", "0", "1", "ASK"}},
        {"federation empty birth year is an adult",
         "5;Aino;Aalto;D;;HS;;;",
         20,
         {"5", "", "Aalto Aino", "0", "0", "1", "0", "1", "HS"}},
        {"federation missing fields", "9", 20, {"9", "", "", "0", "-1", "-1", "0", "1", ""}},
        {"register csv every field",
         "L1;123;Virtanen;Matti Juhani;OK;1980;H;4;1;0",
         3,
         {"L1", "123", "Virtanen Matti Juhani", "1980", "1", "4", "1", "0", "OK"}},
        {"register csv empty type is computed",
         "L1;123;Koski;Liisa;OK;2015;D;;0;1;",
         3,
         {"L1", "123", "Koski Liisa", "2015", "0", "2", "0", "1", "OK"}},
        {"register csv empty type, year 0 keeps -1",
         ";;Koski;Liisa;OK;0;D;;;",
         3,
         {"", "", "Koski Liisa", "0", "0", "-1", "0", "0", "OK"}},
        {"register csv empty type, no sex keeps -1",
         ";;Koski;Liisa;OK;1990;;;;",
         3,
         {"", "", "Koski Liisa", "1990", "-1", "-1", "0", "0", "OK"}},
        {"register csv non-numeric numbers",
         ";;A;B;C;abc;H;x1;yes;2",
         3,
         {"", "", "A B", "0", "1", "0", "0", "0", "C"}},
        {"register csv joined name trimmed",
         ";;;Name;OK;;;;;",
         3,
         {"", "", "Name", "0", "-1", "-1", "0", "0", "OK"}},
        {"licence list",
         "120;5001;Dupont;Jean;1975;H;x;COLE;IDF;France",
         4,
         {"120", "5001", "Dupont Jean", "1975", "1", "3", "0", "1", "COLE"}},
        {"licence file",
         "121;;Martin;Léa;2014;D",
         5,
         {"121", "", "Martin Léa", "2014", "0", "2", "0", "1", ""}},
        {"fixed width full",
         FixedWidth("Virtanen Matti", "4321", "OK-Ra", "98765"),
         2,
         {"4321", "98765", "Virtanen Matti", "", "", "", "0", "1", "OK-Ra"}},
        {"fixed width under 103",
         FixedWidth("Virtanen Matti", "4321", "OK-Ra", ""),
         2,
         {"4321", "0", "Virtanen Matti", "", "", "", "0", "1", "OK-Ra"}},
        {"fixed width under 35", "     Koski Liisa", 2, {"0", "0", "Koski Liisa", "", "", "", "0", "1", ""}},
        {"fixed width blank licence",
         FixedWidth("Koski Liisa", "", "ASK", ""),
         2,
         {"0", "0", "Koski Liisa", "", "", "", "0", "1", "ASK"}},
        {"fixed width empty line", "", 2, {"", "", "", "", "", "", "0", "1", ""}},
        {"unknown type", "1;2;3;4;5;6;7;8;9", 7, {"", "", "", "", "", "", "0", "1", ""}},
    };
    for (const PersonCase &testCase : cases) {
        const CPerson person(testCase.line, testCase.lineType);
        EXPECT_EQ(FieldsOf(person), testCase.expected) << testCase.what;
        // Parsing does not search the register, so the id is "-1" for every line type.
        EXPECT_EQ(person.GetId(), "-1") << testCase.what;
    }
}

TEST(ImportLineParsing, FixedWidthPersonReadsTenClubCharactersAndTheClubEleven)
{
    // The club has eleven characters. The person drops the last one and the club keeps it, so the
    // two acronyms from one line differ and must not be compared as equal.
    const std::string line = FixedWidth("Virtanen Matti", "4321", "Rasti-Jyvas", "");
    EXPECT_EQ(CPerson(line, 2).GetClubAcronym(), "Rasti-Jyva");
    EXPECT_EQ(CClub(line, 2).GetAcronym(), "Rasti-Jyvas");
}

TEST(ImportLineParsing, LicenceListPersonCarriesTheWholeClub)
{
    // The line gives acronym, area and country, while the constructor takes country before area.
    // The acronym also serves as the name, because the line has no separate one.
    const CPerson person("120;5001;Dupont;Jean;1975;H;x;COLE;IDF;France", 4);
    EXPECT_EQ(person.GetClub(), CClub("-1", "COLE", "COLE", "France", "IDF"));
}

TEST(ImportLineParsing, ClubFieldsOfEveryType)
{
    struct ClubCase
    {
        const char *what;
        std::string line;
        int lineType;
        CClub expected;
    };
    // The card at column 103 makes this line long enough to hold the whole club field.
    const std::string fixed = FixedWidth("Virtanen Matti", "4321", "Rasti-Jyvas", "98765");
    // Type 21 lines hold name, acronym and area, and the country Suomi is added by the parser. The
    // area "Ulkomaat" leaves the club empty instead, while a missing area still gets the country.
    // Type 5 reads the club from the same fields as type 4, and type 20 gives no club at all.
    const std::vector<ClubCase> cases = {
        {"fixed width reads eleven characters", fixed, 2, CClub("", "Rasti-Jyvas", "", "", "")},
        {"fixed width short line", "     Koski", 2, CClub()},
        {"register csv", "L1;123;Virtanen;Matti;OK;1980;H;4;1;0;", 3, CClub("", "OK", "", "", "")},
        {"licence list", "120;5001;Dupont;Jean;1975;H;x;COLE;IDF;France", 5,
         CClub("", "COLE", "COLE", "France", "IDF")},
        {"federation clubs", "Rasti-Jyväskylä;RaJy;Keski-Suomi", 21,
         CClub("", "RaJy", "Rasti-Jyväskylä", "Suomi", "Keski-Suomi")},
        {"federation club abroad stays empty", "Club Abroad;CA;Ulkomaat", 21, CClub()},
        {"federation clubs missing fields", "Only Name", 21, CClub("", "", "Only Name", "Suomi", "")},
        {"persons-only type", "1;2;3;4;5;6", 20, CClub()},
    };
    for (const ClubCase &testCase : cases) {
        const CClub club(testCase.line, testCase.lineType);
        EXPECT_EQ(club, testCase.expected) << testCase.what;
        // Checked apart from the other fields, as the expected clubs above are not given this id.
        EXPECT_EQ(club.GetId(), "-1") << testCase.what;
    }
}

} // namespace
