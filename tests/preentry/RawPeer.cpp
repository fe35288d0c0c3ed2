/*
 * Implements a blocking loopback socket whose state is the descriptor alone, with -1 standing for
 * not connected. A failed connect, a move and Close all lead to that value, and the calls check it
 * first, so a peer without a connection reports failure or an empty result. Reads are bounded by a
 * deadline set once at entry.
 */
#include "tests/preentry/RawPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

RawPeer::RawPeer(unsigned short port)
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0)
        return;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(m_socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        Close();
}

// The source is left with -1, so its destructor does not close the socket that now belongs to this
// peer.
RawPeer::RawPeer(RawPeer &&other) noexcept : m_socket(std::exchange(other.m_socket, -1)) {}

RawPeer::~RawPeer()
{
    Close();
}

bool RawPeer::Send(const Bytes &bytes)
{
    std::size_t sent = 0;
    while (m_socket >= 0 && sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the other side into an error instead of a SIGPIPE that would end the test
        // program.
        const ssize_t count = ::send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0)
            return false;
        sent += static_cast<std::size_t>(count);
    }
    return m_socket >= 0;
}

RawPeer::Bytes RawPeer::Receive(std::size_t count, std::chrono::milliseconds timeout)
{
    Bytes received;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (m_socket >= 0 && received.size() < count) {
        // Recomputed each round, so data trickling in cannot stretch the total wait. The check for
        // 0 or less also keeps a negative value from poll, which would then wait without limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd waiting{m_socket, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
            break;
        std::uint8_t piece[4096];
        // Never asks for more than is still missing; further bytes stay in the socket for the next
        // call.
        const ssize_t got = ::recv(m_socket, piece, std::min(sizeof piece, count - received.size()), 0);
        if (got <= 0)
            break;
        received.insert(received.end(), piece, piece + got);
    }
    return received;
}

bool RawPeer::WaitForClose(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (m_socket >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd waiting{m_socket, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0)
            return false;
        // Data that arrives before the close is read and thrown away. The descriptor stays open
        // here, so Connected() remains true even after the other side has closed.
        std::uint8_t piece[4096];
        if (::recv(m_socket, piece, sizeof piece, 0) <= 0)
            return true;
    }
    return true;
}

void RawPeer::Close()
{
    if (m_socket >= 0)
        ::close(std::exchange(m_socket, -1));
}

RawPeer::Bytes RawPeer::Frame(const Bytes &body)
{
    const auto length = static_cast<std::uint32_t>(body.size());
    Bytes frame(4 + body.size());
    // Highest byte first: a body of 300 bytes (0x012C) gets the header 00 00 01 2C.
    for (int index = 0; index < 4; ++index)
        frame[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(length >> (24 - 8 * index));
    std::copy(body.begin(), body.end(), frame.begin() + 4);
    return frame;
}

RawPeer::Bytes RawPeer::Frame(const std::string &body)
{
    return Frame(Bytes(body.begin(), body.end()));
}
