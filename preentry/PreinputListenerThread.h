#pragma once

#include "preentry/PreEnteredHandOver.h"
#include "preentry/PreEnteredServerLimits.h"

#include <boost/asio/io_context.hpp>
#include <boost/thread/mutex.hpp>
#include <boost/thread/thread.hpp>

#include <memory>

class CPreEnteredServerHost;
class PreEnteredServer;

// The pre-entry server of the finish computer on a thread of its own: listens on the port, serves
// the start computer's requests from its own register connection and hands the persons it receives
// to the window. Made, started, stopped and deleted on the user-interface thread.
class CPreinputListenerThread
{
public:
    // Binds, listens, opens the register connection and starts accepting; throws std::exception
    // naming the failed step ("bind: Address already in use"). Port 0 takes a free port.
    CPreinputListenerThread(int port, CPreEnteredServerHost &host,
                            PreEnteredServerLimits limits = PreEnteredServerLimits::ForThisProcess());
    ~CPreinputListenerThread();
    CPreinputListenerThread(const CPreinputListenerThread &) = delete;
    CPreinputListenerThread &operator=(const CPreinputListenerThread &) = delete;

    void Start();
    // The thread's body: serves until stopped.
    void Run();
    // Stops the service, hands over a person the thread is waiting to deliver, joins the thread and
    // closes the port and the connections.
    void Stop();

    bool IsRunning() const { return m_running; }
    unsigned short GetPort() const;

private:
    PreEnteredHandOver m_handOver;
    std::unique_ptr<boost::asio::io_context> m_service;
    std::shared_ptr<PreEnteredServer> m_server;
    bool m_running = false;
    std::shared_ptr<boost::thread> m_thread;
    // Held by the thread while it runs the service.
    boost::mutex m_mutex;
};
