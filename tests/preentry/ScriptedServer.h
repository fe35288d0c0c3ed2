#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// A listener on 127.0.0.1 whose one accepted connection follows a script on a thread of its own:
// the script reads the request and answers (or not) with whatever bytes the test wants.
class ScriptedServer
{
public:
    using Bytes = std::vector<std::uint8_t>;
    using Script = std::function<void(int socket)>;

    // Without a script nothing is accepted; the backlog then decides how many connects complete.
    explicit ScriptedServer(Script script, int backlog = 1);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer &) = delete;
    ScriptedServer &operator=(const ScriptedServer &) = delete;

    std::string Port() const { return std::to_string(m_port); }

    // The body of one request frame, empty when the connection ends first.
    static Bytes ReadRequestFrame(int socket);
    static void SendBytes(int socket, const Bytes &bytes);

private:
    int m_listener = -1;
    unsigned short m_port = 0;
    std::thread m_thread;
};
