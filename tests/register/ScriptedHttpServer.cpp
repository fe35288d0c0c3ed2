/*
 * Serves HTTP on a thread of its own: for a connection it reads the request head, records the
 * first line, takes one answer from the queue, sends it and closes. Connections are handled one
 * after another, so a stalled answer holds up the next client. The test's thread and the server's
 * share the queue and the recorded lines under one mutex, and an atomic flag ends the loop. An
 * answer has to be queued before the request that should get it.
 */
#include "tests/register/ScriptedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace {

void SendAll(int connection, const std::string &bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take just part of the bytes, so the loop goes on from the count so far.
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE, which would
        // end the test process.
        const ssize_t written = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (written <= 0)
            return;
        sent += static_cast<std::size_t>(written);
    }
}

std::string ReadRequestHead(int connection)
{
    std::string head;
    char buffer[1024];
    while (head.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    return head;
}

} // namespace

ScriptedHttpServer::ScriptedHttpServer()
{
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
    listen(m_listener, 8);
    socklen_t length = sizeof address;
    // bind was given port 0, so the system chose one, and it has to be asked which.
    getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

ScriptedHttpServer::~ScriptedHttpServer()
{
    m_stopping = true;
    m_thread.join();
    close(m_listener);
}

void ScriptedHttpServer::Queue(Answer answer)
{
    const std::lock_guard lock(m_mutex);
    m_answers.push_back(std::move(answer));
}

std::string ScriptedHttpServer::Url(const std::string &path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> ScriptedHttpServer::Requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

ScriptedHttpServer::Answer ScriptedHttpServer::NextAnswer()
{
    const std::lock_guard lock(m_mutex);
    if (m_answers.empty()) {
        Answer failure;
        failure.status = 500;
        return failure;
    }
    Answer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void ScriptedHttpServer::Serve()
{
    while (!m_stopping) {
        pollfd waiting{m_listener, POLLIN, 0};
        // The 50 ms limit lets an idle loop look at m_stopping again; without it the join in the
        // destructor could wait forever.
        if (poll(&waiting, 1, 50) <= 0)
            continue;
        const int connection = accept(m_listener, nullptr, nullptr);
        if (connection < 0)
            continue;
        Respond(connection);
        close(connection);
    }
}

void ScriptedHttpServer::Respond(int connection)
{
    const std::string head = ReadRequestHead(connection);
    {
        const std::lock_guard lock(m_mutex);
        // Recorded before the answer goes out, so a client that has its response finds its request
        // in Requests().
        m_requests.push_back(head.substr(0, head.find("\r\n")));
    }
    const Answer answer = NextAnswer();
    std::string response = "HTTP/1.1 " + std::to_string(answer.status) + " Scripted\r\nConnection: close\r\n";
    if (answer.contentLength)
        response += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    SendAll(connection, response + "\r\n");
    const auto stallEnd = std::chrono::steady_clock::now() + answer.stall;
    while (!m_stopping && std::chrono::steady_clock::now() < stallEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (head.starts_with("HEAD "))
        return;
    // With a 100-byte body and closeAfter 40 the header says 100 but 40 bytes follow, a broken
    // transfer to the client. The default npos is cut to the body size.
    SendAll(connection, answer.body.substr(0, std::min(answer.closeAfter, answer.body.size())));
}
