/*
 * Upgrades registers built with the oldest schema and compares the result with registers created
 * directly from the current schemas, so both ways must lead to the same columns, indexes and
 * version rows. Applied steps are recorded in VERSIONINFO, and a later run has to skip what it
 * finds there. Further tests drive single steps and the handler's index and column operations, and
 * the last one upgrades through application start-up. The number of recorded messages tells
 * whether a failure was reported.
 */
#include "app/KelvoraLiteApp.h"
#include "app/MainFrame.h"
#include "register/DatabaseHandler.h"
#include "register/DatabaseUpgrade.h"
#include "tests/register/RegisterFixture.h"
#include "texts/LanguageString.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The rows take different paths through the upgrade. Of the clubs only number 1 is rewritten; the
// others differ from it in country, in acronym or in what is known of the acronym. The persons
// cover a complete row, one without birth year and card code, and one whose gender is neither 0
// nor 1.
const char *const OldRegister = R"(
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'SOC', 'Old name', 'Fin', 'Old');
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (2, 'AOK', 'Akilles', 'Sverige', 'Sthlm');
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (3, 'NOTBUILT', 'Own club', 'Fin', 'Own');
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (4, 'AR', 'Known here', 'Suomi', 'Here');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER) VALUES (1, 1, 0, 'Adult Woman', 1970, 0);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER) VALUES (2, 1, NULL, 'No Year', NULL, 1);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER) VALUES (3, 4, 55, 'Unknown Sex', 1990, 2);
)";

class DatabaseUpgradeTest : public RegisterFixture
{
protected:
    // Everything the upgrade may touch, as texts.
    std::vector<std::string> Snapshot()
    {
        // Selecting every column makes added columns show up too. Each query is ordered because
        // two snapshots are compared position by position. Field lengths are read separately,
        // since widening a column changes no row.
        std::vector<std::string> rows = QueryRows("SELECT * FROM CLUB ORDER BY CLUBID");
        for (const auto &table :
             {"SELECT * FROM PERSON ORDER BY PERSONID", "SELECT * FROM VERSIONINFO ORDER BY 1",
              "SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1",
              "SELECT TRIM(f.RDB$FIELD_NAME) || ' ' || t.RDB$FIELD_LENGTH FROM RDB$RELATION_FIELDS f "
              "JOIN RDB$FIELDS t ON t.RDB$FIELD_NAME = f.RDB$FIELD_SOURCE "
              "WHERE f.RDB$RELATION_NAME IN ('CLUB', 'PERSON') ORDER BY 1"})
            for (const std::string &row : QueryRows(table))
                rows.push_back(row);
        return rows;
    }

    // Joining with || gives null as soon as one part is null, so this suits only clubs whose four
    // fields are all set.
    std::string ClubRow(int clubId)
    {
        return QueryText(
            "SELECT ACRONYM || '|' || NAME || '|' || COUNTRY || '|' || AREA FROM CLUB WHERE CLUBID = " +
            std::to_string(clubId));
    }

    // Gives one text with the name, type code and length of each column, sorted by name. A column
    // added by the upgrade may stand at another position than in a fresh schema, and the sorting
    // keeps that from counting as a difference. The table name must be in upper case, as the
    // system tables store unquoted names.
    std::string SchemaOf(const std::string &table)
    {
        std::string columns;
        for (const std::string &row : QueryRows(
                 "SELECT TRIM(f.RDB$FIELD_NAME) || ' ' || t.RDB$FIELD_TYPE || ' ' || t.RDB$FIELD_LENGTH "
                 "FROM RDB$RELATION_FIELDS f JOIN RDB$FIELDS t ON t.RDB$FIELD_NAME = f.RDB$FIELD_SOURCE "
                 "WHERE f.RDB$RELATION_NAME = '" +
                 table + "' ORDER BY 1"))
            columns += row + ";";
        return columns;
    }
};

TEST_F(DatabaseUpgradeTest, OldestRegisterIsBroughtToTheShippedSchemaOnce)
{
    MakeRegister(Schema::Oldest);
    Execute(OldRegister);
    CDatabaseUpgrade().Run();
    EXPECT_EQ(MessageCount(), 0u) << (MessageCount() ? prompts.Messages()[0].text : "");
    EXPECT_EQ(QueryRows("SELECT VERSION_NUMBER, ADDITIONALS_INSTALLED FROM VERSIONINFO ORDER BY 1"),
              (std::vector<std::string>{"2.0.0.0|1", "2.1.0.0|1", "3.0.0.0|1"}));
    // Person 1, born 1970 with gender 0, becomes type 1. Person 2 lacks both birth year and card
    // code and has null in all three columns. Gender 2 gives type -1, and LOANCARD is filled for
    // nobody.
    EXPECT_EQ(QueryRows("SELECT PERSONID, GENDERTYPE, LOANCARD, MAINCARDUSER FROM PERSON ORDER BY 1"),
              (std::vector<std::string>{"1|1|<null>|1", "2|<null>|<null>|<null>", "3|-1|<null>|1"}));
    // The expected text is in single-byte Latin-1, where \xe4 is the letter ä, so it is compared
    // as the raw bytes of the register.
    EXPECT_EQ(ClubRow(1), "SOC|SOC Asikkala|Suomi|P\xe4ij\xe4t-H\xe4me");
    EXPECT_EQ(ClubRow(2), "AOK|Akilles|Sverige|Sthlm") << "another country is left alone";
    EXPECT_EQ(ClubRow(3), "NOTBUILT|Own club|Fin|Own") << "an acronym not in the list is left alone";
    EXPECT_EQ(ClubRow(4), "AR|Known here|Suomi|Here") << "an unknown built-in name or area writes nothing";

    // Taken after the first run, so that the second run can be shown to change nothing.
    const std::vector<std::string> upgraded = Snapshot();
    CDatabaseUpgrade().Run();
    EXPECT_EQ(Snapshot(), upgraded);
    EXPECT_EQ(MessageCount(), 0u);

    // The upgraded schema has to be read now, because the loop below replaces the register.
    const std::string upgradedClub = SchemaOf("CLUB");
    const std::string upgradedPerson = SchemaOf("PERSON");
    const auto upgradedIndexes =
        QueryRows("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1");
    for (const Schema current : {Schema::Shipped, Schema::ProgramFolder}) {
        // Moving away from the present register first lets MakeRegister build a new one, so
        // nothing of the upgraded register is left in the comparison.
        PointAtMissingRegister();
        MakeRegister(current);
        EXPECT_EQ(SchemaOf("CLUB"), upgradedClub);
        EXPECT_EQ(SchemaOf("PERSON"), upgradedPerson);
        EXPECT_EQ(QueryRows("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1"),
                  upgradedIndexes);
        EXPECT_EQ(QueryRows("SELECT VERSION_NUMBER, ADDITIONALS_INSTALLED FROM VERSIONINFO ORDER BY 1"),
                  (std::vector<std::string>{"2.0.0.0|1", "2.1.0.0|1", "3.0.0.0|1"}));
    }
}

TEST_F(DatabaseUpgradeTest, ShippedRegisterIsAlreadyCurrent)
{
    MakeRegister(Schema::Shipped);
    // A SOC club with country Fin is what the first test sees rewritten. That it keeps the name
    // Mine here shows that the club step was skipped, not merely that it found nothing to do.
    Execute("INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY) VALUES (1, 'SOC', 'Mine', 'Fin');");
    const std::vector<std::string> shipped = Snapshot();
    CDatabaseUpgrade().Run();
    EXPECT_EQ(Snapshot(), shipped);
    EXPECT_EQ(MessageCount(), 0u);
}

TEST_F(DatabaseUpgradeTest, EnglishSiteRenamesSocInTheSameStep)
{
    MakeRegister(Schema::Oldest);
    Execute("INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'SOC', 'x', 'Suomi', 'y');");
    // With this argument the SOC row gets the Southampton texts, where the default constructor
    // gives SOC Asikkala.
    CDatabaseUpgrade(std::string("4")).Run();
    EXPECT_EQ(ClubRow(1), "SOC|Southampton Orienteering Club|United Kingdom|SCOA");
}

TEST_F(DatabaseUpgradeTest, EnglishSiteWithoutSocInsertsNothing)
{
    MakeRegister(Schema::Oldest);
    CDatabaseUpgrade(std::string("4")).Run();
    // The step only changes a row that is there; it must not add the club itself.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM CLUB"), 0);
}

TEST_F(DatabaseUpgradeTest, RecordedStepIsNotAppliedAgain)
{
    MakeRegister(Schema::Oldest);
    Execute("INSERT INTO PERSON (PERSONID, CLUBID, NAME, BIRTHYEAR, GENDER) VALUES (1, 1, 'A', 1970, 1);");
    CDatabaseUpgrade upgrade;
    EXPECT_TRUE(upgrade.ApplyStep("2.0.0.0"));
    // Gender 1 with birth year 1970 gives type 3.
    EXPECT_EQ(QueryInt("SELECT GENDERTYPE FROM PERSON"), 3);
    // The fill would turn 9 back into 3, so this value shows whether the step ran.
    Execute("UPDATE PERSON SET GENDERTYPE = 9;");
    EXPECT_FALSE(upgrade.ApplyStep("2.0.0.0"));
    EXPECT_EQ(QueryInt("SELECT GENDERTYPE FROM PERSON"), 9);
    // Calling the method directly goes past the version record, which is why the 9 is overwritten
    // this time.
    EXPECT_TRUE(upgrade.AddGenderType()) << "the fill runs again when the column is there";
    EXPECT_EQ(QueryInt("SELECT GENDERTYPE FROM PERSON"), 3);
}

TEST_F(DatabaseUpgradeTest, PersonTypesAreCommittedInBatchesOverManyPersons)
{
    MakeRegister(Schema::Oldest);
    // The terminator is changed to ^ because the block contains semicolons of its own. MOD(I, 2)
    // makes 2250 persons of each gender out of the 4500.
    std::string inserts =
        "SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 4500) DO BEGIN "
        "INSERT INTO PERSON (PERSONID, CLUBID, NAME, BIRTHYEAR, GENDER) VALUES (:I, 1, 'P', 1960, "
        "MOD(:I, 2)); I = I + 1; END END^\nSET TERM ; ^\n";
    Execute(inserts);
    CDatabaseUpgrade upgrade;
    EXPECT_TRUE(upgrade.AddGenderType());
    // All are born in 1960, so gender 0 becomes type 1 and gender 1 type 3. Persons missed by a
    // batch would appear as an extra null group and lower these counts.
    EXPECT_EQ(QueryRows("SELECT GENDERTYPE, COUNT(*) FROM PERSON GROUP BY 1 ORDER BY 1"),
              (std::vector<std::string>{"1|2250", "3|2250"}));
}

TEST_F(DatabaseUpgradeTest, IndexOperationsSucceedWhetherOrNotTheIndexIsThere)
{
    MakeRegister(Schema::Oldest);
    CDatabaseHandler handler;
    EXPECT_TRUE(handler.DropIndex("CLUB_IDX1")) << "missing";
    EXPECT_TRUE(handler.CreateIndex("CLUB_IDX1", "CLUB", "ACRONYM"));
    EXPECT_TRUE(handler.CreateIndex("CLUB_IDX1", "CLUB", "ACRONYM")) << "present";
    EXPECT_TRUE(handler.IndexExists("CLUB_IDX1"));
    EXPECT_TRUE(handler.DropIndex("CLUB_IDX1"));
    EXPECT_FALSE(handler.IndexExists("CLUB_IDX1"));
    // Names and types become part of the statement text, so both forms with a second statement
    // must be refused. The check that CLUB still exists shows that none of it was executed.
    EXPECT_FALSE(handler.AddColumn("PERSON", "X; DROP TABLE CLUB", "INTEGER"));
    EXPECT_FALSE(handler.AddColumn("PERSON", "X", "INTEGER; DROP TABLE CLUB"));
    EXPECT_TRUE(handler.TableExists("CLUB"));
    EXPECT_TRUE(handler.AlterColumnType("CLUB", "NOSUCH", "Varchar(50)")) << "a missing column is left alone";
    // Refused arguments and operations with nothing to do both stay silent.
    EXPECT_EQ(MessageCount(), 0u);
}

TEST_F(DatabaseUpgradeTest, MissingRegisterReportsAndRecordsNothing)
{
    PointAtMissingRegister();
    CDatabaseUpgrade().Run();
    EXPECT_GT(MessageCount(), 3u);
    // Any of the messages may be the upgrade's own, so all are searched. Calling rfind from
    // position 0 and comparing with 0 tests whether the text begins with the given prefix.
    bool upgradeMessage = false;
    for (const auto &message : prompts.Messages())
        upgradeMessage |= message.text.rfind(LoadLanguageString(63417) + ": \n", 0) == 0;
    EXPECT_TRUE(upgradeMessage);
    // A failed connection must not leave a new database file behind.
    EXPECT_FALSE(std::filesystem::exists(databasePath));
}

} // namespace

namespace {

TEST_F(DatabaseUpgradeTest, StartUpUpgradesTheProgramFoldersRegister)
{
    MakeRegister(Schema::Oldest);
    // The application is given a program path inside the temporary folder, so its settings file
    // has to lie there as well.
    std::filesystem::copy_file(std::string(KELVORA_PROGRAM_DIR) + "/register.ini",
                               folder.filePath("register.ini").toStdString());
    {
        // The inner block destroys the application before the register is queried again.
        CKelvoraLiteApp application(folder.filePath("KelvoraLite").toStdString());
        ASSERT_TRUE(application.InitInstance({"KelvoraLite"}));
        application.MainFrame()->close();
    }
    // One row for each of the three versions that the first test lists.
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM VERSIONINFO"), 3);
    EXPECT_EQ(MessageCount(), 0u);
}

} // namespace
