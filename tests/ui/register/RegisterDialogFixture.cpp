/*
 * Gives each dialog test the same small register and the program's language texts. The constructor
 * installs the texts, SetUp creates the tables and fills them, and the two query helpers let tests
 * compare what is stored.
 */
#include "tests/ui/register/RegisterDialogFixture.h"

#include "texts/LanguageString.h"
#include "kit/LanguageTexts.h"

namespace {

// Clubs come before the persons that refer to them. Lahti Liisa has NULL in five columns to cover
// missing values. The generators are set to 10, so ids drawn later can't collide with the fixed
// ones.
const char *const kRegister = R"(
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles OK', 'Suomi', 'FSO');
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (2, 'HS', 'Helsingin Suunnistajat', 'Suomi', 'Uusimaa');
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (3, 'KR', 'Kalevan Rasti', 'Suomi', 'Savo-Karjala');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (1, 1, 12, 'Virtanen Matti', 1980, 1, 501, 3, 0, 1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (2, 1, 123, 'Virtanen Maija', 1990, 0, NULL, 1, 1, 0);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (3, 2, 77, 'Korhonen Kalle', 2012, 1, NULL, 4, 0, 1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (4, 3, NULL, 'Lahti Liisa', NULL, NULL, NULL, NULL, 0, 1);
SET GENERATOR GEN_CLUB_ID TO 10;
SET GENERATOR GEN_PERSON_ID TO 10;
)";

} // namespace

// Installed in the constructor rather than in SetUp, because dialogs and grids that are members of
// derived fixtures are built before SetUp runs.
RegisterDialogFixture::RegisterDialogFixture()
{
    LanguageTexts::SetSource([](int textId) { return LoadLanguageString(textId); });
}

void RegisterDialogFixture::SetUp()
{
    // The tables must exist before the rows are inserted.
    MakeRegister(Schema::Shipped);
    Execute(kRegister);
}

std::string RegisterDialogFixture::PersonRow(int personId)
{
    return QueryText("select name, cardcode, birthyear, gender, licensenumber, gendertype, loancard, "
                     "maincarduser, clubid from person where personid = " +
                     std::to_string(personId));
}

std::int64_t RegisterDialogFixture::PersonCount()
{
    return QueryInt("select count(*) from person");
}
