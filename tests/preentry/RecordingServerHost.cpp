/*
 * Gives the listener a default-constructed register handler and records the persons handed over in
 * their order of arrival.
 */
#include "tests/preentry/RecordingServerHost.h"

#include "register/DatabaseHandler.h"

std::unique_ptr<CDatabaseHandler> RecordingServerHost::OpenServerRegister()
{
    return std::make_unique<CDatabaseHandler>();
}

void RecordingServerHost::OnServerAddPerson(const pb::Person &person)
{
    // Runs before the person is recorded, so the hook still sees the list without this person.
    if (duringHandOver)
        duringHandOver();
    added.push_back(person);
}

void RecordingServerHost::OnServerModifyPerson(const pb::Person &person)
{
    if (duringHandOver)
        duringHandOver();
    modified.push_back(person);
}
