/*
 * Plays the server's part for client tests: it listens on a port the system picks, accepts one
 * connection on its own thread and lets the script decide what is read and sent. The port is known
 * before the thread starts, so Port() is valid once the constructor returns.
 */
#include "tests/preentry/ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

ScriptedServer::ScriptedServer(Script script, int backlog)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    ::listen(m_listener, backlog);
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    if (script)
        m_thread = std::thread([this, script] {
            const int connection = ::accept(m_listener, nullptr, nullptr);
            if (connection >= 0) {
                script(connection);
                ::close(connection);
            }
        });
}

// On Linux the shutdown makes a pending accept fail, so the join ends even when no client ever
// connected. A script already running must return by itself before the join can end.
ScriptedServer::~ScriptedServer()
{
    ::shutdown(m_listener, SHUT_RDWR);
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listener);
}

ScriptedServer::Bytes ScriptedServer::ReadRequestFrame(int socket)
{
    Bytes header(4);
    if (::recv(socket, header.data(), 4, MSG_WAITALL) != 4)
        return {};
    // The length comes highest byte first: 00 00 01 2C is 256 + 44 = 300. A length of 0 gives an
    // empty body, the same result as a connection that ended early.
    const std::uint32_t length =
        (std::uint32_t{header[0]} << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
    Bytes body(length);
    if (length > 0 && ::recv(socket, body.data(), length, MSG_WAITALL) != static_cast<ssize_t>(length))
        return {};
    return body;
}

void ScriptedServer::SendBytes(int socket, const Bytes &bytes)
{
    ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}
