#pragma once

#include <memory>
#include <string>
#include <vector>

class CPerson;

namespace pb {
class Request;
class Response;
} // namespace pb

// The start computer's requests to the pre-entry server at the host and port: one exchange each,
// never retried. A failed exchange is one line on the error stream and a failure to the caller.
class CPreEnteredClient
{
public:
    CPreEnteredClient(std::string host, std::string port);

    // The response status, Response_ResponseStatus_FAILED when the exchange failed; on OK the
    // persons found are appended.
    int SearchFromServer(std::vector<CPerson> &persons, const std::string &card) const;
    // Each sets the request's type; true when the server answered OK.
    bool AddPersonToServer(const std::shared_ptr<pb::Request> &request) const;
    bool AddPersonToServerRegister(const std::shared_ptr<pb::Request> &request) const;
    bool ModifyPersonToServer(const std::shared_ptr<pb::Request> &request) const;

private:
    // The response, or null when the exchange failed and its line was written.
    std::shared_ptr<pb::Response> Exchange(const std::shared_ptr<pb::Request> &request,
                                           const char *operation) const;

    std::string m_host;
    std::string m_port;
};
