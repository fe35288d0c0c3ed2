#pragma once

#include "preentry/PreEnteredServerLimits.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/system/error_code.hpp>

#include <list>
#include <memory>

class CDatabaseHandler;
class CPreEnteredServerHost;
class PreEnteredHandOver;
class PreEnteredSocketConnection;

// The listening side of the pre-entry link: accepts connections on every IPv4 address of the port
// and serves each with its own PreEnteredSocketConnection, all on the listener's service. Holds the
// listener's register connection. Accepting goes on after a failed accept; at the connection cap
// the oldest connection that is not answering a request is closed for the new one.
class PreEnteredServer : public std::enable_shared_from_this<PreEnteredServer>
{
public:
    // Throws std::exception naming the failed step ("bind: Address already in use").
    // The register connection comes from the host once the port listens.
    PreEnteredServer(boost::asio::io_context &service, int port, CPreEnteredServerHost &host,
                     PreEnteredHandOver &handOver, PreEnteredServerLimits limits);
    ~PreEnteredServer();

    void StartAccept();
    void HandleAccept(const std::shared_ptr<PreEnteredSocketConnection> &connection,
                      const boost::system::error_code &error);
    // Closes the acceptor and every connection; only once the service no longer runs.
    void Close();

    unsigned short GetPort() const;
    CDatabaseHandler &Register() { return *m_register; }
    PreEnteredHandOver &HandOver() { return m_handOver; }
    const PreEnteredServerLimits &Limits() const { return m_limits; }

private:
    void Listen(int port);
    void MakeRoomForConnection();
    void ResumeAcceptingLater();

    boost::asio::io_context &m_service;
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::steady_timer m_acceptRetry;
    std::unique_ptr<CDatabaseHandler> m_register;
    PreEnteredHandOver &m_handOver;
    PreEnteredServerLimits m_limits;
    // In the order of their accepts.
    std::list<std::weak_ptr<PreEnteredSocketConnection>> m_connections;
};
