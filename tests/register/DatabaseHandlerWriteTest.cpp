/*
 * Exercises CDatabaseHandler's writes and deletes against a Firebird register and checks the
 * stored rows with direct SQL. Write tests queue items with the AddPending methods and send them
 * with InsertPending or UpdatePending; delete tests call a delete method on a small register of
 * linked rows. The expected results are 2 for a completed insert, 3 for an update, 4 for a delete,
 * 5 for a failure and 1 for reading a last id. A failed write keeps what was committed before it,
 * while a failed delete leaves the register untouched.
 */
#include "register/DatabaseHandler.h"
#include "tests/register/RegisterFixture.h"

#include <gtest/gtest.h>

namespace {

class DatabaseHandlerWriteTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        MakeRegister(Schema::Shipped);
        // The two clubs get explicit ids, which do not move the generator. Setting it to 2 makes
        // the next inserted club number 3 instead of colliding with an existing row.
        Execute("INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles OK', "
                "'Suomi', 'FSO');"
                "INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (2, 'KR', 'Kalevan Rasti', "
                "'Suomi', NULL);"
                "SET GENERATOR GEN_CLUB_ID TO 2;");
    }

    // Fills in the fields most tests don't care about: empty licence number, birth year 1980,
    // gender 1, gender type 3, no loan card. The club carries only its id, which is enough for the
    // CLUBID column. Pass "-1" as the id for a person to be inserted and the real PERSONID for an
    // update.
    static CPerson Person(const std::string &id, const std::string &card, const std::string &name,
                          const std::string &clubId = "1")
    {
        return CPerson(id, "", card, name, "1980", "1", "3", 0, 1, CClub(clubId, "", "", "", ""));
    }

    // Gives one string per row with the columns joined by '|' and SQL nulls shown as <null>. The
    // expected strings in the tests depend on this column order.
    std::vector<std::string> Persons()
    {
        return QueryRows(
            "SELECT PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, "
            "LOANCARD, MAINCARDUSER FROM PERSON ORDER BY PERSONID");
    }
};

TEST_F(DatabaseHandlerWriteTest, InsertWritesNullsNumbersAndCollapsedNames)
{
    CDatabaseHandler handler;
    // The second constructor argument lands in LICENSENUMBER and the third in CARDCODE. Text that
    // is no number, "A12", is stored as 0, but an empty card code becomes null. An empty club id
    // becomes 0, not null.
    handler.AddPendingPerson(
        CPerson("-1", "A12", "", "Virtanen   Matti", "", "", "", 1, 0, CClub("", "", "", "", "")));
    // "0123" is stored as the number 123, so leading zeros are lost. The apostrophe in the name
    // must arrive unchanged and not end an SQL literal.
    handler.AddPendingPerson(
        CPerson("-1", "77", "0123", "O'Brien Sean", "1975", "1", "3", 0, 1, CClub("2", "KR", "", "", "")));
    EXPECT_EQ(handler.InsertPending(), 2);
    EXPECT_EQ(Persons(), (std::vector<std::string>{"1|0|<null>|Virtanen Matti|<null>|<null>|0|<null>|1|0",
                                                   "2|2|123|O'Brien Sean|1975|1|77|3|0|1"}));
    EXPECT_EQ(MessageCount(), 0u);
}

TEST_F(DatabaseHandlerWriteTest, NewRowsIdsComeFromTheirOwnInsert)
{
    CDatabaseHandler handler;
    int value = 0;
    handler.AddPendingClub(CClub("-1", "NEW", "", "", ""));
    handler.AddPendingPerson(Person("-1", "5", "Uusi Ulla"));
    ASSERT_EQ(handler.InsertPending(), 2);
    // Another connection (the pre-entry server's) moves both generators on.
    Execute("SET GENERATOR GEN_PERSON_ID TO 50; SET GENERATOR GEN_CLUB_ID TO 60;");
    // The person generator now stands at 50, so a handler that asked the generator would return 50
    // and miss the row it wrote itself.
    ASSERT_EQ(handler.GetLastPersonId(value), 1);
    EXPECT_EQ(value, QueryInt("SELECT PERSONID FROM PERSON WHERE NAME = 'Uusi Ulla'"));
    ASSERT_EQ(handler.GetLastClubId(value), 1);
    EXPECT_EQ(value, QueryInt("SELECT CLUBID FROM CLUB WHERE ACRONYM = 'NEW'"));
    // Reset also forgets the remembered ids, after which GetLastClubId falls back to the
    // generator's current value.
    handler.Reset();
    ASSERT_EQ(handler.GetLastClubId(value), 1);
    EXPECT_EQ(value, 60) << "without an insert of its own the handler reads the generator";
}

TEST_F(DatabaseHandlerWriteTest, UpdateRewritesEveryColumnByPersonId)
{
    Execute("INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR) VALUES (5, 1, 12, 'Old Name', "
            "1970);");
    CDatabaseHandler handler;
    // Empty fields overwrite the stored values: card 12 and birth year 1970 both become null, they
    // are not left alone. A caller must therefore queue the complete person, not only the changed
    // fields.
    handler.AddPendingPerson(
        CPerson("5", "", "", "New   Name  Here", "", "0", "", 1, 1, CClub("2", "", "", "", "")));
    EXPECT_EQ(handler.UpdatePending(), 3);
    EXPECT_EQ(Persons(), std::vector<std::string>{"5|2|<null>|New Name Here|<null>|0|<null>|<null>|1|1"});
}

TEST_F(DatabaseHandlerWriteTest, EqualClubQueuedTwiceIsInsertedOnce)
{
    CDatabaseHandler handler;
    handler.AddPendingClub(CClub("-1", "SK", "Seura", "Suomi", ""));
    // Equality ignores the id, so "-1" and "12" with the same texts count as one club. It is case
    // sensitive, so "sk" below makes a second row.
    handler.AddPendingClub(CClub("12", "SK", "Seura", "Suomi", ""));
    handler.AddPendingClub(CClub("-1", "sk", "Seura", "Suomi", ""));
    EXPECT_EQ(handler.InsertPending(), 2);
    EXPECT_EQ(QueryRows("SELECT ACRONYM, NAME, COUNTRY, AREA FROM CLUB WHERE CLUBID > 2 ORDER BY CLUBID"),
              (std::vector<std::string>{"SK|Seura|Suomi|<null>", "sk|Seura|Suomi|<null>"}));
}

TEST_F(DatabaseHandlerWriteTest, SecondWriteWithoutResetRepeatsTheFirstItems)
{
    CDatabaseHandler handler;
    handler.AddPendingPerson(Person("-1", "1", "Eka Eero"));
    ASSERT_EQ(handler.InsertPending(), 2);
    // The queue survives InsertPending, so the second call sends Eka again together with Toka.
    // That gives two Eka rows and one Toka row, the total of 3 checked at the end.
    handler.AddPendingPerson(Person("-1", "2", "Toka Taru"));
    ASSERT_EQ(handler.InsertPending(), 2);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM PERSON WHERE NAME = 'Eka Eero'"), 2);
    handler.Reset();
    EXPECT_EQ(handler.InsertPending(), 2) << "nothing queued";
    EXPECT_EQ(handler.UpdatePending(), 3);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM PERSON"), 3);
}

TEST_F(DatabaseHandlerWriteTest, FailureAtRow2001KeepsTheFirstBatch)
{
    CDatabaseHandler handler;
    // Only row 2001 has a name too long for its column. Rows 1 to 2000 are already committed when
    // it fails, and rows 2002 to 2500 are not written. The card code equals the row number, so a
    // count of 2000 with a maximum of 2000 shows that exactly the leading rows stayed.
    for (int row = 1; row <= 2500; ++row)
        handler.AddPendingPerson(Person("-1", std::to_string(row),
                                        row == 2001 ? std::string(200, 'x') : "P " + std::to_string(row)));
    handler.AddPendingClub(CClub("-1", "LATER", "", "", ""));
    EXPECT_EQ(handler.InsertPending(), 5);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM PERSON"), 2000);
    EXPECT_EQ(QueryInt("SELECT MAX(CARDCODE) FROM PERSON"), 2000);
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM CLUB WHERE ACRONYM = 'LATER'"), 1)
        << "the club section ran first";
    // The failure is reported once for the whole run, not once for each of the 500 rows that were
    // not stored.
    ASSERT_EQ(MessageCount(), 1u);
    EXPECT_EQ(handler.GetLastError(), prompts.Messages()[0].text);
    EXPECT_NE(handler.GetLastError().find("truncation"), std::string::npos) << handler.GetLastError();
}

TEST_F(DatabaseHandlerWriteTest, UpdateFailureAtRow2001KeepsTheFirstBatch)
{
    // The block contains semicolons of its own, so the statement terminator is switched to ^
    // around it and then restored.
    Execute("SET TERM ^ ;\nEXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 2500) DO BEGIN "
            "INSERT INTO PERSON (PERSONID, CLUBID, NAME) VALUES (:I, 1, 'Old'); I = I + 1; END END^\nSET TERM ; ^\n");
    CDatabaseHandler handler;
    for (int row = 1; row <= 2500; ++row)
        handler.AddPendingPerson(Person(std::to_string(row), "", row == 2001 ? std::string(200, 'x') : "New"));
    EXPECT_EQ(handler.UpdatePending(), 5);
    // The two id ranges do not overlap and together cover 1 to 2500, so the minimum and maximum of
    // each name are enough to prove the split: everything from row 2001 on still has its old name.
    EXPECT_EQ(QueryRows("SELECT NAME, MIN(PERSONID), MAX(PERSONID) FROM PERSON GROUP BY NAME ORDER BY 1"),
              (std::vector<std::string>{"New|1|2000", "Old|2001|2500"}));
}

TEST_F(DatabaseHandlerWriteTest, UpdateFailureInOneSectionStillRunsTheNext)
{
    Execute("INSERT INTO PERSON (PERSONID, CLUBID, NAME) VALUES (5, 1, 'Old');");
    CDatabaseHandler handler;
    handler.AddPendingPerson(Person("5", "1", std::string(200, 'x')));
    handler.AddPendingClub(CClub("2", "KR", "Kalevan Rasti", "Suomi", "Savo-Karjala"));
    // The result is 5 although the club update succeeds; a section that works does not hide the
    // failure of another. Callers can't take 5 to mean that nothing was written.
    EXPECT_EQ(handler.UpdatePending(), 5);
    EXPECT_EQ(QueryText("SELECT NAME FROM PERSON"), "Old");
    EXPECT_EQ(QueryText("SELECT AREA FROM CLUB WHERE CLUBID = 2"), "Savo-Karjala");
}

TEST_F(DatabaseHandlerWriteTest, EventIsStoredWithItsParticipantsAndUpdatedWithoutThem)
{
    Execute("INSERT INTO PERSON (PERSONID, CLUBID, NAME) VALUES (5, 1, 'A');"
            "INSERT INTO PERSON (PERSONID, CLUBID, NAME) VALUES (6, 1, 'B');"
            "INSERT INTO PERSON (PERSONID, CLUBID, NAME) VALUES (7, 2, 'C');"
            "SET GENERATOR GEN_EVENT_ID TO 3;");
    CEvent event(0, "20240615", "Kes\xe4rastit", "");
    // Person 6 is added twice but must give a single EVENTRESULT row, so four additions end as
    // three rows. Only the ids matter here; the name "x" is not written to the persons.
    for (const char *id : {"5", "6", "7", "6"})
        event.AddParticipant(Person(id, "", "x"));
    {
        CDatabaseHandler handler;
        handler.AddPendingEvent(event);
        EXPECT_EQ(handler.InsertPending(), 2);
        int eventId = 0;
        EXPECT_EQ(handler.GetLastEventId(eventId), 1);
        // The generator was set to 3, so the new event gets id 4, and the participations below
        // must carry that same id.
        EXPECT_EQ(eventId, 4);
    }
    EXPECT_EQ(QueryRows("SELECT EVENTID, EVENTDATE, NAME, ORGANIZER FROM EVENT"),
              std::vector<std::string>{"4|2024-06-15|Kes\xe4rastit|<null>"});
    EXPECT_EQ(QueryRows("SELECT EVENTID, PERSONID FROM EVENTRESULT ORDER BY EVENTRESULTID"),
              (std::vector<std::string>{"4|5", "4|6", "4|7"}));

    // A fresh handler starts with an empty queue; the first one would still hold the June event.
    // The queued event has no participants, and the update must not read that as an order to
    // remove the three stored ones.
    CDatabaseHandler handler;
    handler.AddPendingEvent(CEvent(4, "20241231", "Talvirastit", "AOK"));
    EXPECT_EQ(handler.UpdatePending(), 3);
    EXPECT_EQ(QueryText("SELECT EVENTDATE || '|' || NAME || '|' || ORGANIZER FROM EVENT"),
              "2024-12-31|Talvirastit|AOK");
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM EVENTRESULT"), 3);
}

TEST_F(DatabaseHandlerWriteTest, FailedParticipationsKeepTheCommittedEventAndNoneOfItsRows)
{
    // The trigger refuses person 6 only, so the participation of person 5 goes through first and
    // there is something to roll back.
    Execute("INSERT INTO PERSON (PERSONID, CLUBID, NAME) VALUES (5, 1, 'A');"
            "CREATE EXCEPTION GUARDED 'guarded participation';"
            "SET TERM ^ ;"
            "CREATE TRIGGER EVENTRESULT_GUARD FOR EVENTRESULT BEFORE INSERT AS BEGIN IF (NEW.PERSONID = 6) "
            "THEN EXCEPTION GUARDED; END^"
            "SET TERM ; ^");
    CEvent event(0, "20240615", "Rastit", "AOK");
    event.AddParticipant(Person("5", "", "x"));
    event.AddParticipant(Person("6", "", "y"));
    CDatabaseHandler handler;
    handler.AddPendingEvent(event);
    EXPECT_EQ(handler.InsertPending(), 5);
    // The event row is committed separately from its participations and stays when they fail, so a
    // result of 5 can leave an event without participants.
    EXPECT_EQ(QueryRows("SELECT EVENTDATE, NAME, ORGANIZER FROM EVENT"),
              std::vector<std::string>{"2024-06-15|Rastit|AOK"});
    EXPECT_EQ(QueryInt("SELECT COUNT(*) FROM EVENTRESULT"), 0) << "the participation of person 5 is rolled back";
    ASSERT_EQ(MessageCount(), 1u);
    EXPECT_NE(handler.GetLastError().find("guarded participation"), std::string::npos) << handler.GetLastError();
}

TEST_F(DatabaseHandlerWriteTest, WritesWithoutConnectionFailAndReport)
{
    PointAtMissingRegister();
    CDatabaseHandler handler;
    handler.AddPendingClub(CClub("-1", "X", "", "", ""));
    EXPECT_EQ(handler.InsertPending(), 5);
    EXPECT_EQ(handler.DeleteEvent(3), 5);
    EXPECT_EQ(handler.ClearRegister(), 5);
    // Three failing calls leave four messages, so the count can't be read as one message per call.
    EXPECT_EQ(MessageCount(), 4u);
}

// Adds persons, events and participations to the clubs of the base class. Event 1 has one
// participant from each club (10, 20 and 30) and event 2 has only person 11, so each deletion
// leaves a recognisable set of ids.
class DatabaseHandlerDeleteTest : public DatabaseHandlerWriteTest
{
protected:
    void SetUp() override
    {
        // Must run first: it creates the tables and clubs 1 and 2, which the rows below refer to.
        DatabaseHandlerWriteTest::SetUp();
        Execute(R"(
INSERT INTO CLUB (CLUBID, ACRONYM) VALUES (3, 'KEEP');
INSERT INTO PERSON (PERSONID, CLUBID, NAME) VALUES (10, 1, 'A1');
INSERT INTO PERSON (PERSONID, CLUBID, NAME) VALUES (11, 1, 'A2');
INSERT INTO PERSON (PERSONID, CLUBID, NAME) VALUES (20, 2, 'K1');
INSERT INTO PERSON (PERSONID, CLUBID, NAME) VALUES (30, 3, 'S1');
INSERT INTO EVENT (EVENTID, EVENTDATE, NAME) VALUES (1, '2024-01-01', 'E1');
INSERT INTO EVENT (EVENTID, EVENTDATE, NAME) VALUES (2, '2024-02-01', 'E2');
INSERT INTO EVENTRESULT (EVENTRESULTID, EVENTID, PERSONID) VALUES (100, 1, 10);
INSERT INTO EVENTRESULT (EVENTRESULTID, EVENTID, PERSONID) VALUES (101, 1, 20);
INSERT INTO EVENTRESULT (EVENTRESULTID, EVENTID, PERSONID) VALUES (102, 1, 30);
INSERT INTO EVENTRESULT (EVENTRESULTID, EVENTID, PERSONID) VALUES (103, 2, 11);
)");
    }

    // Returns the ids left in the order clubs, persons, participations, events. LIST yields a
    // blob, hence the cast to text, and gives null for an empty table, which shows as <null>. The
    // sorted subqueries give the ids in ascending order.
    std::vector<std::string> Remaining()
    {
        return {
            QueryText(
                "SELECT CAST(LIST(CLUBID) AS VARCHAR(200)) FROM (SELECT CLUBID FROM CLUB ORDER BY CLUBID)"),
            QueryText("SELECT CAST(LIST(PERSONID) AS VARCHAR(200)) FROM (SELECT PERSONID FROM PERSON ORDER "
                      "BY PERSONID)"),
            QueryText("SELECT CAST(LIST(EVENTRESULTID) AS VARCHAR(200)) FROM (SELECT EVENTRESULTID FROM "
                      "EVENTRESULT ORDER BY 1)"),
            QueryText("SELECT CAST(LIST(EVENTID) AS VARCHAR(200)) FROM (SELECT EVENTID FROM EVENT ORDER BY "
                      "EVENTID)")};
    }

    // Deleting club 3 or person 30 fails inside the engine.
    void GuardClubThree()
    {
        // The trigger bodies contain semicolons, so the terminator is changed while they are
        // created.
        Execute("CREATE EXCEPTION GUARDED 'guarded row';"
                "SET TERM ^ ;"
                "CREATE TRIGGER CLUB_GUARD FOR CLUB BEFORE DELETE AS BEGIN IF (OLD.CLUBID = 3) THEN "
                "EXCEPTION GUARDED; END^"
                "CREATE TRIGGER PERSON_GUARD FOR PERSON BEFORE DELETE AS BEGIN IF (OLD.PERSONID = 30) THEN "
                "EXCEPTION GUARDED; END^"
                "SET TERM ; ^");
    }
};

using Remains = std::vector<std::string>;

TEST_F(DatabaseHandlerDeleteTest, DeletePersonTakesTheParticipationsAlong)
{
    CDatabaseHandler handler;
    // Participations 100 and 101 go with persons 10 and 20. The unknown id 999 is skipped without
    // turning the result into a failure.
    EXPECT_EQ(handler.DeletePerson({10, 20, 999}), 4);
    EXPECT_EQ(Remaining(), (Remains{"1,2,3", "11,30", "102,103", "1,2"}));
}

TEST_F(DatabaseHandlerDeleteTest, DeletePersonIsAllOrNothing)
{
    GuardClubThree();
    CDatabaseHandler handler;
    // Person 10 could be deleted, but the guard on person 30 must bring back both that person and
    // participation 100.
    EXPECT_EQ(handler.DeletePerson({10, 30}), 5);
    EXPECT_EQ(Remaining(), (Remains{"1,2,3", "10,11,20,30", "100,101,102,103", "1,2"}));
    EXPECT_NE(handler.GetLastError().find("guarded row"), std::string::npos) << handler.GetLastError();
}

TEST_F(DatabaseHandlerDeleteTest, DeleteClubsTakesPersonsAndParticipations)
{
    CDatabaseHandler handler;
    EXPECT_EQ(handler.DeleteClubs({1, 2}), 4);
    // Clubs 1 and 2 take persons 10, 11 and 20 and participations 100, 101 and 103 with them.
    // Event 2 stays although it has lost its only participant.
    EXPECT_EQ(Remaining(), (Remains{"3", "30", "102", "1,2"}));
    // Depth 0 means that each wait cursor shown was also taken away; the count proves that one was
    // shown at all.
    EXPECT_EQ(prompts.WaitCursorDepth(), 0);
    EXPECT_GT(prompts.WaitCursorCount(), 0);
}

TEST_F(DatabaseHandlerDeleteTest, DeleteClubsIsAllOrNothing)
{
    GuardClubThree();
    CDatabaseHandler handler;
    EXPECT_EQ(handler.DeleteClubs({1, 3}), 5);
    EXPECT_EQ(Remaining(), (Remains{"1,2,3", "10,11,20,30", "100,101,102,103", "1,2"}));
}

TEST_F(DatabaseHandlerDeleteTest, DeleteEventAndOneParticipation)
{
    CDatabaseHandler handler;
    // Removes the single participation and leaves event 2 in place, whereas deleting event 1 also
    // removes its participations 100 to 102.
    EXPECT_EQ(handler.DeleteEventResult(103), 4);
    EXPECT_EQ(handler.DeleteEvent(1), 4);
    EXPECT_EQ(handler.DeleteEvent(77), 4) << "a missing id is no error";
    EXPECT_EQ(Remaining(), (Remains{"1,2,3", "10,11,20,30", "<null>", "2"}));
}

TEST_F(DatabaseHandlerDeleteTest, DeleteByIdTakesOnlyKnownKeys)
{
    CDatabaseHandler handler;
    // Lower-case names are accepted. Only the person row goes: participation 103 of person 11
    // stays, unlike with DeletePerson.
    EXPECT_EQ(handler.DeleteById("person", "personid", 11), 4);
    // Table and key names can't be bound as SQL parameters, so they must match known pairs. Were
    // this text pasted into the statement, its condition 1=1 would match every person. The system
    // table below is refused as well, and each refusal adds a message.
    EXPECT_EQ(handler.DeleteById("person where 1=1 or personid", "personid", 10), 5);
    EXPECT_EQ(handler.DeleteById("rdb$relations", "rdb$relation_id", 1), 5);
    EXPECT_EQ(MessageCount(), 2u);
    EXPECT_EQ(Remaining(), (Remains{"1,2,3", "10,20,30", "100,101,102,103", "1,2"}));
}

TEST_F(DatabaseHandlerDeleteTest, ClearRegisterKeepsTheEvents)
{
    CDatabaseHandler handler;
    EXPECT_EQ(handler.ClearRegister(), 4);
    // Clubs, persons and participations are emptied, while both events remain without
    // participants.
    EXPECT_EQ(Remaining(), (Remains{"<null>", "<null>", "<null>", "1,2"}));
}

TEST_F(DatabaseHandlerDeleteTest, ClearRegisterIsAllOrNothing)
{
    GuardClubThree();
    CDatabaseHandler handler;
    // The guarded rows make the clearing fail partway, and the participations, which have no guard
    // of their own, must be back afterwards too.
    EXPECT_EQ(handler.ClearRegister(), 5);
    EXPECT_EQ(Remaining(), (Remains{"1,2,3", "10,11,20,30", "100,101,102,103", "1,2"}));
}

} // namespace
