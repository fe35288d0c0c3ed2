#pragma once

#include "preentry/PreinputListenerThread.h"
#include "tests/preentry/ClientExchange.h"
#include "tests/preentry/RecordingServerHost.h"
#include "tests/register/RegisterFixture.h"

#include <memory>
#include <string>

// A running pre-entry listener on a free port of 127.0.0.1 with a real register of a few persons
// and clubs, and a recording host in place of the window.
class PreEnteredServerFixture : public RegisterFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    void StartListener(PreEnteredServerLimits limits = PreEnteredServerLimits::ForThisProcess());
    std::string Port() const;
    // A client call on a thread of its own while this thread hands the persons over.
    ClientExchange Call(pb::Request_RequestType type, const pb::Person &person);

    static pb::Person PersonWithCard(const std::string &card, const std::string &name = "",
                                     const std::string &club = "");

    RecordingServerHost host;
    std::unique_ptr<CPreinputListenerThread> listener;
};
