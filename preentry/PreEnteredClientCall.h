#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace pb {
class Request;
class Response;
} // namespace pb

// One exchange of the pre-entry link: resolves the server, connects, sends the request, reads and
// parses the response, all on the calling thread with a service of its own. Nothing is retried.
class PreEnteredClientCall
{
public:
    static constexpr std::chrono::seconds ConnectTimeout{3};
    // From the connection to the whole response.
    static constexpr std::chrono::seconds AnswerTimeout{5};

    PreEnteredClientCall(std::shared_ptr<pb::Request> request, std::shared_ptr<pb::Response> response,
                         std::string host, std::string port);

    // Throws std::exception on any failure; its text names the step ("resolve: Host not found").
    void Run();

private:
    std::shared_ptr<pb::Request> m_request;
    std::shared_ptr<pb::Response> m_response;
    std::string m_host;
    std::string m_port;
};
