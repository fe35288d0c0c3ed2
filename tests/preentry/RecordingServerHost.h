#pragma once

#include "preentry/PreEnteredServerHost.h"
#include "preentry/socketmsg.pb.h"

#include <functional>
#include <memory>
#include <vector>

// Stands in for the pre-entered persons window on the server side: the listener's register
// connection goes to the test's register, and every person handed over is recorded.
class RecordingServerHost : public CPreEnteredServerHost
{
public:
    std::unique_ptr<CDatabaseHandler> OpenServerRegister() override;
    void OnServerAddPerson(const pb::Person &person) override;
    void OnServerModifyPerson(const pb::Person &person) override;

    std::vector<pb::Person> added;
    std::vector<pb::Person> modified;
    // Runs inside each hand-over, on the user-interface thread.
    std::function<void()> duringHandOver;
};
