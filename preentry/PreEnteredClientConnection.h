#pragma once

#include "preentry/LengthPrefixedMessage.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/system/error_code.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace pb {
class Request;
class Response;
} // namespace pb

// The client's side of one exchange: connects, writes the request's frame and reads the response's,
// each step on the call's own service and within its deadline. A failed step throws an error whose
// text names the step ("connect: ", "write: ", "read: ", "parse: ") before the system's text; a body
// that breaks off throws the connection's text alone.
class PreEnteredClientConnection
{
public:
    using Deadline = std::chrono::steady_clock::time_point;

    PreEnteredClientConnection(boost::asio::io_context &service, std::shared_ptr<pb::Request> request,
                               std::shared_ptr<pb::Response> response);

    void Connect(const boost::asio::ip::tcp::resolver::results_type &endpoints, Deadline deadline);
    void Send(Deadline deadline);
    // The body length the header announces.
    std::uint32_t ReceiveHeader(Deadline deadline);
    void ReceiveBody(std::uint32_t length, Deadline deadline);
    // Parses the body into the response; the received texts lose their line breaks and NUL bytes.
    void ParseResponse();

private:
    using Outcome = std::optional<boost::system::error_code>;

    // Runs the service until the pending operation has set the outcome, or cancels it at the deadline.
    boost::system::error_code Await(Outcome &outcome, Deadline deadline);
    [[noreturn]] static void Fail(const char *step, const boost::system::error_code &error);

    boost::asio::io_context &m_service;
    boost::asio::ip::tcp::socket m_socket;
    std::vector<std::uint8_t> m_bytes;
    std::shared_ptr<pb::Response> m_response;
    LengthPrefixedMessage m_requestMessage;
    LengthPrefixedMessage m_responseMessage;
};
