/*
 * Runs one pre-entry client call and turns its outcome into plain values: an exception becomes the
 * failure text, so tests can examine a failed call without catching anything.
 */
#include "tests/preentry/ClientExchange.h"

#include "preentry/PreEnteredClientCall.h"

ClientExchange ClientExchange::Run(const std::shared_ptr<pb::Request> &request, const std::string &port)
{
    ClientExchange exchange;
    const auto started = std::chrono::steady_clock::now();
    try {
        PreEnteredClientCall(request, exchange.response, "127.0.0.1", port).Run();
    } catch (const std::exception &error) {
        exchange.failure = error.what();
    }
    // Taken after the catch, so a failed call has its duration measured too, for instance how long
    // it took to give up.
    exchange.took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    return exchange;
}

std::shared_ptr<pb::Request> ClientExchange::MakeRequest(pb::Request_RequestType type,
                                                         const pb::Person &person)
{
    auto request = std::make_shared<pb::Request>();
    request->set_requesttype(type);
    *request->mutable_person() = person;
    return request;
}
