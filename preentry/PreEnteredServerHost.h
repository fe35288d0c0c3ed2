#pragma once

#include <memory>

class CDatabaseHandler;

namespace pb {
class Person;
}

// What the pre-entry server needs of the pre-entered persons window: its own register connection
// and the window's handling of a person a client added or changed. The person handlers run on the
// user-interface thread while the listener thread waits; the person is valid during the call only.
class CPreEnteredServerHost
{
public:
    virtual ~CPreEnteredServerHost() = default;

    // Made on the user-interface thread with the listener, then used only on the listener's thread.
    virtual std::unique_ptr<CDatabaseHandler> OpenServerRegister() = 0;
    virtual void OnServerAddPerson(const pb::Person &person) = 0;
    virtual void OnServerModifyPerson(const pb::Person &person) = 0;
};
