#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

// A plain TCP peer on 127.0.0.1 for the link's tests: sends exactly the bytes it is given and reads
// what comes back, so a test can cut, stall or garble frames anywhere.
class RawPeer
{
public:
    using Bytes = std::vector<std::uint8_t>;

    // Connects to the port; a peer that could not connect is not Connected().
    explicit RawPeer(unsigned short port);
    RawPeer(const RawPeer &) = delete;
    RawPeer &operator=(const RawPeer &) = delete;
    RawPeer(RawPeer &&other) noexcept;
    ~RawPeer();

    bool Connected() const { return m_socket >= 0; }
    bool Send(const Bytes &bytes);
    // Reads until the given count arrived, the peer closed or the time ran out.
    Bytes Receive(std::size_t count, std::chrono::milliseconds timeout);
    // True when the other side closed the connection (or reset it) within the time.
    bool WaitForClose(std::chrono::milliseconds timeout);
    void Close();

    // The frame of a request or response with the given body.
    static Bytes Frame(const Bytes &body);
    static Bytes Frame(const std::string &body);

private:
    int m_socket = -1;
};
