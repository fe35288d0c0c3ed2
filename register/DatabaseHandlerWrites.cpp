// The queued inserts and updates, the deletes and the clearing of CDatabaseHandler.

#include "register/DatabaseHandler.h"

#include "platform/WaitCursor.h"
#include "register/RegisterBatches.h"
#include "register/RegisterProgress.h"
#include "register/RegisterTextIds.h"
#include "register/fb/Database.h"
#include "register/fb/Error.h"
#include "register/fb/Statement.h"
#include "register/fb/Transaction.h"
#include "texts/TextFields.h"

#include <algorithm>
#include <strings.h>

namespace {

// Batch size for queued persons; queued clubs are written under one commit instead.
constexpr int PersonsPerCommit = 2000;

// An empty text is stored as NULL, so an unknown value and an empty one look the same in the
// register.
void SetNullableText(fb::Statement &statement, int position, const std::string &text)
{
    if (text.empty())
        statement.SetNull(position);
    else
        statement.SetText(position, text);
}

// Empty becomes NULL and not 0, so a missing birth year or gender stays recognizable;
// FillGenderTypes passes over such rows.
void SetNullableInt(fb::Statement &statement, int position, const std::string &text)
{
    if (text.empty())
        statement.SetNull(position);
    else
        statement.SetInt(position, TextToInt(text));
}

// "yyyymmdd" as a date.
fb::Date EventDate(const std::string &text)
{
    // "20240315" gives 2024, 3 and 15. The length test lets a short text through: "2024" gives
    // 2024, 0 and 0, where substr would throw for the day, whose start lies beyond the end.
    const auto part = [&](size_t first, size_t length) {
        return first < text.size() ? TextToInt(text.substr(first, length)) : 0;
    };
    return {part(0, 4), part(4, 2), part(6, 2)};
}

struct KeyColumn
{
    const char *table;
    const char *column;
};

// The table and column pairs DeleteById accepts. Both names become part of the SQL text, where a
// parameter cannot stand, so a new kind of delete needs its pair added here.
constexpr KeyColumn DeletableKeys[] = {
    {"person", "personid"}, {"club", "clubid"}, {"event", "eventid"},
    {"eventresult", "eventid"}, {"eventresult", "eventresultid"}, {"eventresult", "personid"},
};

// Table and column must match within one entry: "PERSON" with "PersonId" passes because case is
// ignored, while "club" with "personid" does not.
bool IsDeletableKey(const std::string &table, const std::string &column)
{
    return std::any_of(std::begin(DeletableKeys), std::end(DeletableKeys), [&](const KeyColumn &key) {
        return strcasecmp(key.table, table.c_str()) == 0 && strcasecmp(key.column, column.c_str()) == 0;
    });
}

} // namespace

// Persons are queued without a duplicate check, so adding the same one twice makes InsertPending
// insert two rows.
void CDatabaseHandler::AddPendingPerson(const CPerson &person)
{
    m_pendingPersons.push_back(person);
}

// A club equal to one already queued is dropped and the first stays. SetPendingClubs replaces the
// queue without this check.
void CDatabaseHandler::AddPendingClub(const CClub &club)
{
    if (std::find(m_pendingClubs.begin(), m_pendingClubs.end(), club) == m_pendingClubs.end())
        m_pendingClubs.push_back(club);
}

void CDatabaseHandler::AddPendingEvent(const CEvent &event)
{
    m_pendingEvents.push_back(event);
}

// Runs after the row's statement but before the commit that covers it, so a reported row can still
// be rolled back. The test is needed because calling an empty std::function throws.
void CDatabaseHandler::RowWritten()
{
    if (m_rowWritten)
        m_rowWritten();
}

// Each queue has its own transaction, so a failure in one neither undoes nor stops the others, but
// it does make the result RESULT_FAILURE. Empty queues give RESULT_UPDATED. An id that matches no
// row changes nothing and is not an error.
int CDatabaseHandler::UpdatePending()
{
    bool succeeded = true;
    if (!m_pendingPersons.empty())
        succeeded &= RunInTransaction(ErrorReport::Plain, [&](fb::Transaction &transaction) { UpdatePersons(transaction); });
    if (!m_pendingClubs.empty())
        succeeded &= RunInTransaction(ErrorReport::Plain, [&](fb::Transaction &transaction) { UpdateClubs(transaction); });
    if (!m_pendingEvents.empty())
        succeeded &= RunInTransaction(ErrorReport::Plain, [&](fb::Transaction &transaction) { UpdateEvents(transaction); });
    return succeeded ? RESULT_UPDATED : RESULT_FAILURE;
}

void CDatabaseHandler::UpdatePersons(fb::Transaction &transaction)
{
    fb::Statement statement(*m_database, transaction,
                            "update person set name = ?, cardcode = ?, birthyear = ?, gender = ?, clubid = ?, "
                            "licensenumber = ?, genderType = ?, loanCard = ?, mainCardUser = ? where personid = ?");
    CommitInBatches(transaction, m_pendingPersons, PersonsPerCommit, [&](const CPerson &person) {
        // InsertPersons collapses spaces too, so a name is stored in the same form on both paths.
        statement.SetText(1, CollapseSpaces(person.GetName()));
        SetNullableInt(statement, 2, person.GetCardNumber());
        SetNullableInt(statement, 3, person.GetBirthYear());
        SetNullableInt(statement, 4, person.GetSex());
        // The club id goes in as a number even if its text is empty; it is not turned into NULL
        // like the optional columns.
        statement.SetInt(5, TextToInt(person.GetClubId()));
        SetNullableInt(statement, 6, person.GetLicenceNumber());
        SetNullableInt(statement, 7, person.GetPersonType());
        statement.SetInt(8, person.GetLoanCard());
        statement.SetInt(9, person.GetMainCardUser());
        statement.SetInt(10, TextToInt(person.GetId()));
        statement.Execute();
        RowWritten();
    });
}

void CDatabaseHandler::UpdateClubs(fb::Transaction &transaction)
{
    fb::Statement statement(*m_database, transaction,
                            "update club set acronym = ?, name = ?, country = ?, area = ? where clubid = ?");
    for (const CClub &club : m_pendingClubs) {
        SetNullableText(statement, 1, club.GetAcronym());
        SetNullableText(statement, 2, club.GetName());
        SetNullableText(statement, 3, club.GetCountry());
        SetNullableText(statement, 4, club.GetArea());
        statement.SetInt(5, TextToInt(club.GetId()));
        statement.Execute();
        RowWritten();
    }
    // One commit for the whole queue: if a club fails, none of the updates is kept.
    transaction.Commit();
}

// Writes the event rows alone: participants of a queued event are not compared or stored, and the
// row callback is not called.
void CDatabaseHandler::UpdateEvents(fb::Transaction &transaction)
{
    fb::Statement statement(*m_database, transaction,
                            "update event set eventdate = ?, name = ?, organizer = ? where eventid = ?");
    for (const CEvent &event : m_pendingEvents) {
        statement.SetDate(1, EventDate(event.GetDate()));
        statement.SetText(2, event.GetName());
        SetNullableText(statement, 3, event.GetOrganizer());
        statement.SetInt(4, event.GetId());
        statement.Execute();
    }
    transaction.Commit();
}

// Clubs go before persons because person rows refer to clubs. The key of a club inserted here is
// not passed on to the queued persons, which must already carry their club ids. The queues stay
// filled, so a second call inserts the same rows again.
int CDatabaseHandler::InsertPending()
{
    // Forgetting the old keys first keeps a failed insert from leaving an earlier call's key for
    // GetLastPersonId and its siblings.
    ForgetInsertedIds();
    bool succeeded = true;
    if (!m_pendingClubs.empty())
        succeeded &= RunInTransaction(ErrorReport::Plain, [&](fb::Transaction &transaction) { InsertClubs(transaction); });
    if (!m_pendingPersons.empty())
        succeeded &= RunInTransaction(ErrorReport::Plain, [&](fb::Transaction &transaction) { InsertPersons(transaction); });
    for (const CEvent &event : m_pendingEvents) {
        // InsertEvent runs its own transactions and throws on failure. Catching inside the loop
        // lets the remaining events still be inserted.
        try {
            InsertEvent(event);
        } catch (const fb::Error &error) {
            ReportError(error);
            succeeded = false;
        }
    }
    return succeeded ? RESULT_INSERTED : RESULT_FAILURE;
}

void CDatabaseHandler::InsertClubs(fb::Transaction &transaction)
{
    fb::Statement statement(*m_database, transaction,
                            "insert into club(acronym,name,country,area) values(?,?,?,?) returning clubid");
    // Kept local until the commit has succeeded, so a rolled back insert leaves no key behind. The
    // last row wins: keys 41, 42 and 43 leave 43.
    std::optional<int> clubId;
    for (const CClub &club : m_pendingClubs) {
        SetNullableText(statement, 1, club.GetAcronym());
        SetNullableText(statement, 2, club.GetName());
        SetNullableText(statement, 3, club.GetCountry());
        SetNullableText(statement, 4, club.GetArea());
        statement.Execute();
        // The "returning" clause delivers the new key as a result row, which has to be fetched
        // after the insert.
        if (statement.Fetch())
            clubId = static_cast<int>(statement.Current().GetInt(1));
        RowWritten();
    }
    transaction.Commit();
    m_insertedClubId = clubId;
}

void CDatabaseHandler::InsertPersons(fb::Transaction &transaction)
{
    // The parameter order differs from UpdatePersons: here the club is 1, the card 2 and the name
    // 3. A change to one list cannot be copied to the other by position.
    fb::Statement statement(*m_database, transaction,
                            "insert into person(clubid,cardcode,name,birthyear,gender,licensenumber,genderType,"
                            "loanCard,mainCardUser) values(?,?,?,?,?,?,?,?,?) returning personid");
    std::optional<int> personId;
    CommitInBatches(transaction, m_pendingPersons, PersonsPerCommit, [&](const CPerson &person) {
        statement.SetInt(1, TextToInt(person.GetClubId()));
        SetNullableInt(statement, 2, person.GetCardNumber());
        statement.SetText(3, CollapseSpaces(person.GetName()));
        SetNullableInt(statement, 4, person.GetBirthYear());
        SetNullableInt(statement, 5, person.GetSex());
        SetNullableInt(statement, 6, person.GetLicenceNumber());
        SetNullableInt(statement, 7, person.GetPersonType());
        statement.SetInt(8, person.GetLoanCard());
        statement.SetInt(9, person.GetMainCardUser());
        statement.Execute();
        if (statement.Fetch())
            personId = static_cast<int>(statement.Current().GetInt(1));
        RowWritten();
    });
    // Reached only if CommitInBatches returns without throwing; after an error in a later batch no
    // person key is recorded.
    m_insertedPersonId = personId;
}

// The event row is committed first; its participations follow in a transaction of their own.
void CDatabaseHandler::InsertEvent(const CEvent &event)
{
    // Declared outside the block because the participations below need the key after the first
    // transaction has ended.
    int eventId = 0;
    {
        fb::Transaction transaction(*m_database);
        transaction.Start();
        fb::Statement statement(*m_database, transaction,
                                "insert into event(eventdate,name,organizer) values(?,?,?) returning eventid");
        statement.SetDate(1, EventDate(event.GetDate()));
        statement.SetText(2, event.GetName());
        SetNullableText(statement, 3, event.GetOrganizer());
        statement.Execute();
        // Without the key the participations could not be linked. Throwing before the commit gives
        // the event row up as well.
        if (!statement.Fetch())
            throw fb::Error("The new event's id was not returned.");
        eventId = static_cast<int>(statement.Current().GetInt(1));
        // The statement still holds the result row of "returning", so it is closed before its
        // transaction commits.
        statement.Close();
        transaction.Commit();
    }
    // Set as soon as the event row is committed, so GetLastEventId can give this key even if a
    // participation below fails.
    m_insertedEventId = eventId;
    fb::Transaction transaction(*m_database);
    transaction.Start();
    fb::Statement statement(*m_database, transaction, "insert into eventresult(eventid,personid) values(?,?)");
    for (const CPerson &participant : event.GetParticipants()) {
        statement.SetInt(1, eventId);
        // Participants need their register ids already; this method does not insert persons.
        statement.SetInt(2, TextToInt(participant.GetId()));
        statement.Execute();
    }
    // The participations are stored together or not at all.
    transaction.Commit();
}

int CDatabaseHandler::DeleteById(const std::string &table, const std::string &keyColumn, int key)
{
    // Refused before any SQL is built, since the two names are joined into the statement below;
    // the key itself travels as a parameter.
    if (!IsDeletableKey(table, keyColumn)) {
        ReportError(fb::Error("Rows of " + table + " are not deleted by " + keyColumn + "."));
        return RESULT_FAILURE;
    }
    const bool deleted = RunInTransaction(ErrorReport::Plain, [&](fb::Transaction &transaction) {
        fb::Statement statement(*m_database, transaction, "delete from " + table + " where " + keyColumn + " = ?");
        statement.SetInt(1, key);
        statement.Execute();
        transaction.Commit();
    });
    // RESULT_DELETED means that the statement ran and was committed, even if no row had this key.
    return deleted ? RESULT_DELETED : RESULT_FAILURE;
}

// Participations go before their person because they refer to the person row. One commit covers
// the whole list, so a failure keeps everyone in it; an empty list gives RESULT_DELETED.
int CDatabaseHandler::DeletePerson(const std::vector<int> &personIds)
{
    const bool deleted = RunInTransaction(ErrorReport::Plain, [&](fb::Transaction &transaction) {
        fb::Statement participations(*m_database, transaction, "delete from eventresult where personid = ?");
        fb::Statement persons(*m_database, transaction, "delete from person where personid = ?");
        for (const int personId : personIds) {
            participations.SetInt(1, personId);
            participations.Execute();
            persons.SetInt(1, personId);
            persons.Execute();
        }
        transaction.Commit();
    });
    return deleted ? RESULT_DELETED : RESULT_FAILURE;
}

int CDatabaseHandler::DeleteClubs(const std::vector<int> &clubIds)
{
    const WaitCursor waitCursor;
    CRegisterProgress progress(true, TEXT_DELETING_CLUBS, static_cast<int>(clubIds.size()), 1);
    const bool deleted = RunInTransaction(ErrorReport::Plain, [&](fb::Transaction &transaction) {
        // Has to run first: it finds the participations through the club's persons, and once those
        // are deleted the inner select would find nothing.
        fb::Statement participations(
            *m_database, transaction,
            "delete from eventresult where personid in(select personid from person where clubid = ?)");
        fb::Statement persons(*m_database, transaction, "delete from person where clubid = ?");
        fb::Statement clubs(*m_database, transaction, "delete from club where clubid = ?");
        for (const int clubId : clubIds) {
            // The three statements take the club id as their single parameter, so one loop serves
            // them in dependency order: participations, persons, club.
            for (fb::Statement *statement : {&participations, &persons, &clubs}) {
                statement->SetInt(1, clubId);
                statement->Execute();
            }
            progress.Step();
        }
        // Steps shown before this point are not final: an error at a later club brings the earlier
        // ones back too.
        transaction.Commit();
    });
    return deleted ? RESULT_DELETED : RESULT_FAILURE;
}

// The two deletes are separate transactions. The event row is tried only after its participations
// are gone, and a failure in the first step leaves the event in place.
int CDatabaseHandler::DeleteEvent(int eventId)
{
    const int result = DeleteById("eventresult", "eventid", eventId);
    return result == RESULT_DELETED ? DeleteById("event", "eventid", eventId) : result;
}

int CDatabaseHandler::DeleteEventResult(int eventResultId)
{
    return DeleteById("eventresult", "eventresultid", eventResultId);
}

// Deletes the referring rows first, under one commit, so either the three tables are emptied or
// none is. Event rows are not touched and remain without participations.
int CDatabaseHandler::ClearRegister()
{
    const WaitCursor waitCursor;
    const bool cleared = RunInTransaction(ErrorReport::Plain, [&](fb::Transaction &transaction) {
        fb::Statement statement(*m_database, transaction);
        statement.ExecuteImmediate("delete from eventresult");
        statement.ExecuteImmediate("delete from person");
        statement.ExecuteImmediate("delete from club");
        transaction.Commit();
    });
    return cleared ? RESULT_DELETED : RESULT_FAILURE;
}
