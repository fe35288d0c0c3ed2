/*
 * Runs a loop of asynchronous steps for one peer: ReadHeader, ReadBody, Process and HandleWrite,
 * which starts the next ReadHeader. Each handler holds a shared pointer to the connection, so the
 * object lives while an operation or the timer is pending; Close ends both and so lets it go.
 * m_bytes and m_answer are members because Asio uses their memory until the handler runs.
 */
#include "preentry/PreEnteredSocketConnection.h"

#include "preentry/PreEnteredServer.h"
#include "preentry/ReceivedTexts.h"
#include "preentry/socketmsg.pb.h"

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <utility>

namespace {

// The diagnostics show no more of a frame than this.
constexpr std::size_t DumpedBytes = 64;

} // namespace

PreEnteredSocketConnection::PreEnteredSocketConnection(boost::asio::io_context &service,
                                                       std::shared_ptr<PreEnteredServer> server)
    : m_socket(service), m_idleTimer(service), m_server(std::move(server)),
      m_request(std::make_shared<pb::Request>()), m_requestMessage(m_request)
{
}

void PreEnteredSocketConnection::Start()
{
    // One time limit covers header and body together, so a peer that sends byte by byte gains no
    // time.
    WatchForIdle();
    ReadHeader();
}

void PreEnteredSocketConnection::ReadHeader()
{
    // async_read completes when its buffer is full, so the size set here limits the read to the
    // header.
    m_bytes.assign(LengthPrefixedMessage::HeaderLength, 0);
    boost::asio::async_read(m_socket, boost::asio::buffer(m_bytes),
                            [self = shared_from_this()](const boost::system::error_code &error, std::size_t) {
                                self->HandleReadHeader(error);
                            });
}

void PreEnteredSocketConnection::HandleReadHeader(const boost::system::error_code &error)
{
    std::cerr << "handle read " << error.message() << "\n";
    if (error) {
        Close();
        return;
    }
    std::cerr << "Got header!\n";
    DumpFrame();
    const std::uint32_t length = LengthPrefixedMessage::ReadLength(m_bytes);
    std::cerr << length << " bytes\n";
    // The announced length is checked before ReadBody sizes the buffer by it.
    if (length > LengthPrefixedMessage::MaxBodyLength) {
        std::cerr << "frame longer than " << LengthPrefixedMessage::MaxBodyLength
                  << " bytes: connection closed\n";
        Close();
        return;
    }
    ReadBody(length);
}

void PreEnteredSocketConnection::ReadBody(std::uint32_t length)
{
    // Resizing may move the memory, so the buffer is taken afterwards. The header stays in front
    // because Parse is given the whole frame.
    m_bytes.resize(LengthPrefixedMessage::HeaderLength + length);
    boost::asio::async_read(m_socket,
                            boost::asio::buffer(m_bytes.data() + LengthPrefixedMessage::HeaderLength, length),
                            [self = shared_from_this()](const boost::system::error_code &error, std::size_t) {
                                self->HandleReadBody(error);
                            });
}

void PreEnteredSocketConnection::HandleReadBody(const boost::system::error_code &error)
{
    std::cerr << "handle body " << error.category().name() << ":" << error.value() << "\n";
    if (error) {
        Close();
        return;
    }
    std::cerr << "Got body!\n";
    DumpFrame();
    Process();
}

void PreEnteredSocketConnection::Process()
{
    if (!m_requestMessage.Parse(m_bytes)) {
        std::cerr << "the request does not parse: connection closed\n";
        Close();
        return;
    }
    // From here until HandleWrite the server passes over this connection when it makes room, and
    // no idle time runs, since Dispatch may wait for the user-interface thread.
    m_answering = true;
    m_idleTimer.cancel();
    // Done before Dispatch, so the register and the window get the blanked texts. mutable_person
    // creates an empty person when the request has none.
    BlankControlCharacters(*m_request->mutable_person());
    const LengthPrefixedMessage response(Dispatch(*m_request));
    if (!response.Encode(m_answer)) {
        std::cerr << "the response cannot be framed: connection closed\n";
        Close();
        return;
    }
    boost::asio::async_write(m_socket, boost::asio::buffer(m_answer),
                             [self = shared_from_this()](const boost::system::error_code &writeError,
                                                         std::size_t) { self->HandleWrite(writeError); });
}

void PreEnteredSocketConnection::HandleWrite(const boost::system::error_code &error)
{
    m_answering = false;
    if (error) {
        std::cerr << "write: " << error.message() << "\n";
        Close();
        return;
    }
    WatchForIdle();
    ReadHeader();
}

void PreEnteredSocketConnection::WatchForIdle()
{
    m_idleTimer.expires_after(m_server->Limits().idleTimeout);
    m_idleTimer.async_wait([self = shared_from_this()](const boost::system::error_code &error) {
        // A cancelled wait arrives with an error and closes nothing.
        if (!error) {
            std::cerr << "no whole frame in time: connection closed\n";
            self->Close();
        }
    });
}

void PreEnteredSocketConnection::Close()
{
    boost::system::error_code ignored;
    m_socket.close(ignored);
    m_idleTimer.cancel();
}

void PreEnteredSocketConnection::DumpFrame() const
{
    const std::size_t shown = std::min(m_bytes.size(), DumpedBytes);
    // Room for two hex digits, a space and the closing NUL: the byte 10 prints as "0A ".
    char hex[4];
    for (std::size_t index = 0; index < shown; ++index) {
        std::snprintf(hex, sizeof hex, "%02X ", m_bytes[index]);
        std::cerr << hex;
    }
    std::cerr << "\n";
}
