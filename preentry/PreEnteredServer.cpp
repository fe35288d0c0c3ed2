/*
 * Keeps one accept pending at a time: an accepted connection is stored and started before the next
 * StartAccept, while a failed accept resumes through a timer. The list holds weak pointers, so a
 * connection lives by its own pending handlers and in turn keeps the server alive. StartAccept is
 * separate from the constructor because shared_from_this works only once a shared_ptr owns the
 * object.
 */
#include "preentry/PreEnteredServer.h"

#include "preentry/PreEnteredServerHost.h"
#include "preentry/PreEnteredSocketConnection.h"
#include "register/DatabaseHandler.h"

#include <boost/asio/socket_base.hpp>

#include <iostream>
#include <stdexcept>
#include <string>

namespace {

// A lasting cause, such as a lack of free descriptors, can fail each accept at once; the pause
// keeps the retries from spinning.
constexpr std::chrono::milliseconds AcceptRetryDelay{100};

void ThrowOnError(const char *step, const boost::system::error_code &error)
{
    if (error)
        throw std::runtime_error(std::string(step) + ": " + error.message());
}

} // namespace

PreEnteredServer::PreEnteredServer(boost::asio::io_context &service, int port, CPreEnteredServerHost &host,
                                   PreEnteredHandOver &handOver, PreEnteredServerLimits limits)
    : m_service(service), m_acceptor(service), m_acceptRetry(service), m_handOver(handOver), m_limits(limits)
{
    // Listening comes first, so a port that cannot be bound throws before a register connection is
    // opened.
    Listen(port);
    m_register = host.OpenServerRegister();
    m_register->ReportErrorsTo(&std::cerr);
}

// Defined here, where CDatabaseHandler is a complete type, as the unique_ptr needs to delete it.
PreEnteredServer::~PreEnteredServer() = default;

void PreEnteredServer::Listen(int port)
{
    using boost::asio::ip::tcp;
    boost::system::error_code error;
    m_acceptor.open(tcp::v4(), error);
    ThrowOnError("open", error);
    // Has to precede bind; it lets the port be bound again while connections of an earlier run
    // linger in TIME_WAIT.
    m_acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    ThrowOnError("set_option", error);
    m_acceptor.bind(tcp::endpoint(boost::asio::ip::address_v4::any(), static_cast<unsigned short>(port)),
                    error);
    ThrowOnError("bind", error);
    m_acceptor.listen(boost::asio::socket_base::max_listen_connections, error);
    ThrowOnError("listen", error);
}

void PreEnteredServer::StartAccept()
{
    auto connection = std::make_shared<PreEnteredSocketConnection>(m_service, shared_from_this());
    m_acceptor.async_accept(connection->Socket(), [server = shared_from_this(),
                                                   connection](const boost::system::error_code &error) {
        server->HandleAccept(connection, error);
    });
}

void PreEnteredServer::HandleAccept(const std::shared_ptr<PreEnteredSocketConnection> &connection,
                                    const boost::system::error_code &error)
{
    // The accept was cancelled, as by closing the acceptor; starting no further one ends the
    // chain.
    if (error == boost::asio::error::operation_aborted)
        return;
    if (error) {
        std::cerr << "accept: " << error.message() << std::endl;
        ResumeAcceptingLater();
        return;
    }
    MakeRoomForConnection();
    m_connections.push_back(connection);
    connection->Start();
    StartAccept();
}

void PreEnteredServer::MakeRoomForConnection()
{
    m_connections.remove_if([](const auto &connection) { return connection.expired(); });
    if (m_connections.size() < m_limits.connectionCap)
        return;
    // Runs from oldest to newest: if the first is answering and the second idle, the second is
    // closed. lock() gives no null here, since expired entries were removed above on the same
    // thread.
    for (auto entry = m_connections.begin(); entry != m_connections.end(); ++entry) {
        const auto connection = entry->lock();
        if (!connection->IsAnswering()) {
            std::cerr << "connection cap reached: the oldest connection is closed" << std::endl;
            connection->Close();
            m_connections.erase(entry);
            return;
        }
    }
}

void PreEnteredServer::ResumeAcceptingLater()
{
    m_acceptRetry.expires_after(AcceptRetryDelay);
    m_acceptRetry.async_wait([server = shared_from_this()](const boost::system::error_code &error) {
        // A cancelled wait arrives with an error and must not start accepting again.
        if (!error)
            server->StartAccept();
    });
}

void PreEnteredServer::Close()
{
    boost::system::error_code ignored;
    m_acceptor.close(ignored);
    m_acceptRetry.cancel();
    for (const auto &entry : m_connections) {
        if (const auto connection = entry.lock())
            connection->Close();
    }
    m_connections.clear();
}

unsigned short PreEnteredServer::GetPort() const
{
    boost::system::error_code error;
    const auto endpoint = m_acceptor.local_endpoint(error);
    return error ? 0 : endpoint.port();
}
