/*
 * Turns each asynchronous Asio operation into a blocking step: a method starts the operation, and
 * Await runs the service until its handler has stored an outcome or the deadline passes. Connect,
 * Send, ReceiveHeader, ReceiveBody and ParseResponse have to be called in this order. They share
 * m_bytes, which holds first the outgoing frame, then the received header with the body appended,
 * the form in which it is parsed.
 */
#include "preentry/PreEnteredClientConnection.h"

#include "preentry/ReceivedTexts.h"
#include "preentry/socketmsg.pb.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace {

constexpr std::size_t ReadPieceLength = 1024;

} // namespace

// The response is copied into m_response before it is moved into m_responseMessage. Members are
// initialised in the order of their declaration, so m_response has to stay declared first.
PreEnteredClientConnection::PreEnteredClientConnection(boost::asio::io_context &service,
                                                       std::shared_ptr<pb::Request> request,
                                                       std::shared_ptr<pb::Response> response)
    : m_service(service), m_socket(service), m_response(response), m_requestMessage(std::move(request)),
      m_responseMessage(std::move(response))
{
}

void PreEnteredClientConnection::Connect(const boost::asio::ip::tcp::resolver::results_type &endpoints,
                                         Deadline deadline)
{
    Outcome outcome;
    boost::asio::async_connect(
        m_socket, endpoints, [&](const boost::system::error_code &error, const auto &) { outcome = error; });
    if (const auto error = Await(outcome, deadline))
        Fail("connect", error);
}

void PreEnteredClientConnection::Send(Deadline deadline)
{
    // Encoding comes before the write, so a request that cannot be framed sends nothing.
    if (!m_requestMessage.Encode(m_bytes))
        throw std::runtime_error("write: the request lacks a required field or is too long");
    Outcome outcome;
    boost::asio::async_write(m_socket, boost::asio::buffer(m_bytes),
                             [&](const boost::system::error_code &error, std::size_t) { outcome = error; });
    if (const auto error = Await(outcome, deadline))
        Fail("write", error);
}

std::uint32_t PreEnteredClientConnection::ReceiveHeader(Deadline deadline)
{
    m_bytes.assign(LengthPrefixedMessage::HeaderLength, 0);
    Outcome outcome;
    boost::asio::async_read(m_socket, boost::asio::buffer(m_bytes),
                            [&](const boost::system::error_code &error, std::size_t) { outcome = error; });
    if (const auto error = Await(outcome, deadline))
        Fail("read", error);
    const std::uint32_t length = LengthPrefixedMessage::ReadLength(m_bytes);
    // Checked before any of the body is read or stored.
    if (length > LengthPrefixedMessage::MaxBodyLength)
        Fail("read", boost::asio::error::message_size);
    return length;
}

void PreEnteredClientConnection::ReceiveBody(std::uint32_t length, Deadline deadline)
{
    std::array<std::uint8_t, ReadPieceLength> piece{};
    std::size_t received = 0;
    // Asks for no more than is still due: a length of 2500 comes in pieces of at most 1024 bytes,
    // and a length of 0 reads nothing.
    while (received < length) {
        Outcome outcome;
        std::size_t delivered = 0;
        m_socket.async_read_some(boost::asio::buffer(piece.data(), std::min(piece.size(), length - received)),
                                 [&](const boost::system::error_code &error, std::size_t count) {
                                     outcome = error;
                                     delivered = count;
                                 });
        const auto error = Await(outcome, deadline);
        if (error == boost::asio::error::timed_out)
            Fail("read", error);
        m_bytes.insert(m_bytes.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(delivered));
        received += delivered;
        if (error)
            throw std::runtime_error(error.message());
    }
}

void PreEnteredClientConnection::ParseResponse()
{
    if (!m_responseMessage.Parse(m_bytes))
        throw std::runtime_error("parse: the answer is not a whole response");
    for (pb::Person &person : *m_response->mutable_persons())
        BlankControlCharacters(person);
}

boost::system::error_code PreEnteredClientConnection::Await(Outcome &outcome, Deadline deadline)
{
    // A service that ran out of work in an earlier step stays stopped and would run no handler
    // until restarted.
    m_service.restart();
    while (!outcome && m_service.run_one_until(deadline) > 0) {
    }
    if (outcome)
        return *outcome;
    // The pending handler still refers to the caller's local variables. Closing the socket cancels
    // the operation, and run() lets the handler finish before they go out of scope.
    boost::system::error_code ignored;
    m_socket.close(ignored);
    m_service.restart();
    m_service.run();
    return boost::asio::error::timed_out;
}

void PreEnteredClientConnection::Fail(const char *step, const boost::system::error_code &error)
{
    throw std::runtime_error(std::string(step) + ": " + error.message());
}
