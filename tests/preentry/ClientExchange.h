/*
 * Bundles the outcome of a client call with the helpers that build a request and run it.
 */
#pragma once

#include "preentry/socketmsg.pb.h"

#include <chrono>
#include <memory>
#include <string>

// One real client call against 127.0.0.1 and what came of it.
struct ClientExchange
{
    std::string failure;
    // Created up front so the call has an object to fill; it is non-null even after a failure.
    std::shared_ptr<pb::Response> response = std::make_shared<pb::Response>();
    std::chrono::milliseconds took{};

    bool Succeeded() const { return failure.empty(); }

    static ClientExchange Run(const std::shared_ptr<pb::Request> &request, const std::string &port);
    static std::shared_ptr<pb::Request> MakeRequest(pb::Request_RequestType type, const pb::Person &person);
};
