/*
 * Sends search, add and modify requests to the pre-entry server and reduces each answer to a
 * status or a bool. The public methods set the request type and pass through Exchange, which runs
 * a new PreEnteredClientCall with a fresh response, so nothing but the host and port is kept
 * between requests.
 */
#include "preentry/PreEnteredClient.h"

#include "competition/Person.h"
#include "preentry/PreEnteredClientCall.h"
#include "preentry/socketmsg.pb.h"

#include <iostream>
#include <utility>

CPreEnteredClient::CPreEnteredClient(std::string host, std::string port)
    : m_host(std::move(host)), m_port(std::move(port))
{
}

int CPreEnteredClient::SearchFromServer(std::vector<CPerson> &persons, const std::string &card) const
{
    auto request = std::make_shared<pb::Request>();
    request->set_requesttype(pb::Request_RequestType_SEARCH);
    request->mutable_person()->set_cardcode(card);
    const auto response = Exchange(request, "SearchFromServer");
    // The server can answer with this status too, so the caller cannot tell a broken exchange from
    // a refusal by the result alone.
    if (!response)
        return pb::Response_ResponseStatus_FAILED;
    // With another status the persons in the response are ignored and the caller's list stays as
    // it was.
    if (response->responsestatus() == pb::Response_ResponseStatus_OK) {
        for (const pb::Person &person : response->persons())
            persons.emplace_back(person);
    }
    return response->responsestatus();
}

bool CPreEnteredClient::AddPersonToServer(const std::shared_ptr<pb::Request> &request) const
{
    // Written into the caller's own request, replacing the type it had; a request used again for
    // another operation gets that one's type.
    request->set_requesttype(pb::Request_RequestType_ADD_PREENTERED);
    const auto response = Exchange(request, "AddPersonToServer");
    // Exchange gives null after a failure, so the pointer is tested before the status is read.
    return response && response->responsestatus() == pb::Response_ResponseStatus_OK;
}

bool CPreEnteredClient::AddPersonToServerRegister(const std::shared_ptr<pb::Request> &request) const
{
    request->set_requesttype(pb::Request_RequestType_ADD_TO_REGISTER);
    const auto response = Exchange(request, "AddPersonToServer");
    return response && response->responsestatus() == pb::Response_ResponseStatus_OK;
}

bool CPreEnteredClient::ModifyPersonToServer(const std::shared_ptr<pb::Request> &request) const
{
    request->set_requesttype(pb::Request_RequestType_MODIFY_PREENTERED);
    const auto response = Exchange(request, "ModifyPersonToServer");
    return response && response->responsestatus() == pb::Response_ResponseStatus_OK;
}

std::shared_ptr<pb::Response> CPreEnteredClient::Exchange(const std::shared_ptr<pb::Request> &request,
                                                          const char *operation) const
{
    auto response = std::make_shared<pb::Response>();
    try {
        PreEnteredClientCall(request, response, m_host, m_port).Run();
    } catch (const std::exception &error) {
        std::cerr << "Exception in CEnnakkoonSyotetytDlg::" << operation << ": " << error.what() << std::endl;
        return nullptr;
    }
    return response;
}
