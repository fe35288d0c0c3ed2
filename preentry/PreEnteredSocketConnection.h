#pragma once

#include "preentry/LengthPrefixedMessage.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/system/error_code.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class CPerson;
class PreEnteredServer;

namespace pb {
class Person;
class Request;
class Response;
} // namespace pb

// One accepted connection of the pre-entry server: reads framed requests one after the other,
// dispatches each and writes its response before reading the next. A frame that is too long, breaks
// off or does not parse closes this connection only, as does a time without a whole frame.
class PreEnteredSocketConnection : public std::enable_shared_from_this<PreEnteredSocketConnection>
{
public:
    PreEnteredSocketConnection(boost::asio::io_context &service, std::shared_ptr<PreEnteredServer> server);

    boost::asio::ip::tcp::socket &Socket() { return m_socket; }
    void Start();
    void ReadHeader();
    void HandleReadHeader(const boost::system::error_code &error);
    void ReadBody(std::uint32_t length);
    void HandleReadBody(const boost::system::error_code &error);
    // Parses, dispatches and answers the request in the frame.
    void Process();
    std::shared_ptr<pb::Response> Dispatch(const pb::Request &request);

    // Between a whole request and the end of writing its response.
    bool IsAnswering() const { return m_answering; }
    void Close();

private:
    void HandleWrite(const boost::system::error_code &error);
    void WatchForIdle();
    void DumpFrame() const;

    void Search(const pb::Person &person, pb::Response &response);
    int SearchRegister(const pb::Person &person, std::vector<CPerson> &persons);
    void AddPreEntered(const pb::Person &person);
    void AddToRegister(const pb::Person &person, pb::Response &response);
    void ModifyPreEntered(const pb::Person &person);

    boost::asio::ip::tcp::socket m_socket;
    boost::asio::steady_timer m_idleTimer;
    std::shared_ptr<PreEnteredServer> m_server;
    std::vector<std::uint8_t> m_bytes;
    std::vector<std::uint8_t> m_answer;
    std::shared_ptr<pb::Request> m_request;
    LengthPrefixedMessage m_requestMessage;
    bool m_answering = false;
};
