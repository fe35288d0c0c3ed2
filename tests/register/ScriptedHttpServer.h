#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// An HTTP server on 127.0.0.1 (a free port) that answers each request with the next scripted
// answer and records the request lines; after the script it answers 500.
class ScriptedHttpServer
{
public:
    struct Answer
    {
        int status = 200;
        std::string body;
        bool contentLength = true;
        // Sent before the body; the body then follows, unless the server stops first.
        std::chrono::milliseconds stall{0};
        // The connection closes after this many body bytes (the Content-Length still says all).
        std::size_t closeAfter = std::string::npos;
    };

    ScriptedHttpServer();
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer &) = delete;
    ScriptedHttpServer &operator=(const ScriptedHttpServer &) = delete;

    void Queue(Answer answer);
    std::string Url(const std::string &path) const;
    std::vector<std::string> Requests() const;

private:
    void Serve();
    void Respond(int connection);
    Answer NextAnswer();

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::deque<Answer> m_answers;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};
