/*
 * Carries out one request and response exchange over TCP. Run resolves the address, connects,
 * sends, receives header and body and parses the response, in that order and on a connection of
 * its own. A bad address leaves as an exception, and the steps after it are not reached.
 */
#include "preentry/PreEnteredClientCall.h"

#include "preentry/PreEnteredClientConnection.h"

#include <boost/asio/error.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <algorithm>
#include <stdexcept>
#include <utility>

PreEnteredClientCall::PreEnteredClientCall(std::shared_ptr<pb::Request> request,
                                           std::shared_ptr<pb::Response> response, std::string host,
                                           std::string port)
    : m_request(std::move(request)), m_response(std::move(response)), m_host(std::move(host)),
      m_port(std::move(port))
{
}

namespace {

// The resolver would take "" for this computer and cut a number over 65535 to 16 bits.
boost::system::error_code CheckAddress(const std::string &host, const std::string &port)
{
    if (host.empty())
        return boost::asio::error::host_not_found;
    // A port with any other character counts as a service name and is left to the resolver.
    const bool numeric = !port.empty() && std::all_of(port.begin(), port.end(), [](char character) {
        return character >= '0' && character <= '9';
    });
    // The length is tested before stoi, which would throw on a number too long for an int. "70000"
    // fails on the range and "000080" on its length, while "00080" passes as 80.
    if (port.empty() || (numeric && (port.size() > 5 || std::stoi(port) < 1 || std::stoi(port) > 65535)))
        return boost::asio::error::service_not_found;
    return {};
}

boost::asio::ip::tcp::resolver::results_type Resolve(boost::asio::io_context &service,
                                                     const std::string &host, const std::string &port)
{
    boost::system::error_code error = CheckAddress(host, port);
    boost::asio::ip::tcp::resolver::results_type endpoints;
    // Only IPv4 endpoints are asked for. The form with an error code lets a rejected address and a
    // failed look-up share the one throw below.
    if (!error)
        endpoints =
            boost::asio::ip::tcp::resolver(service).resolve(boost::asio::ip::tcp::v4(), host, port, error);
    if (error)
        throw std::runtime_error("resolve: " + error.message());
    return endpoints;
}

} // namespace

void PreEnteredClientCall::Run()
{
    using Clock = std::chrono::steady_clock;
    boost::asio::io_context service;
    // Taken before the look-up, so time spent resolving shortens what is left for connecting.
    const Clock::time_point connectDeadline = Clock::now() + ConnectTimeout;
    const auto endpoints = Resolve(service, m_host, m_port);
    // Declared after the io_context it uses, so it is destroyed first.
    PreEnteredClientConnection connection(service, m_request, m_response);
    connection.Connect(endpoints, connectDeadline);
    // Starts only once connected, so a slow connect takes nothing from it; sending, header and
    // body all share this one deadline.
    const Clock::time_point answerDeadline = Clock::now() + AnswerTimeout;
    connection.Send(answerDeadline);
    // The inner call runs first, and its result tells ReceiveBody what to read.
    connection.ReceiveBody(connection.ReceiveHeader(answerDeadline), answerDeadline);
    connection.ParseResponse();
}
