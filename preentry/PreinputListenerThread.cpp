#include "preentry/PreinputListenerThread.h"

#include "platform/Sleep.h"
#include "preentry/PreEnteredServer.h"

#include <iostream>

namespace {

constexpr unsigned SettlePauseMilliseconds = 300;

} // namespace

CPreinputListenerThread::CPreinputListenerThread(int port, CPreEnteredServerHost &host,
                                                 PreEnteredServerLimits limits)
    : m_handOver(host), m_service(std::make_unique<boost::asio::io_context>())
{
    m_server = std::make_shared<PreEnteredServer>(*m_service, port, host, m_handOver, limits);
    m_server->StartAccept();
}

CPreinputListenerThread::~CPreinputListenerThread()
{
    Stop();
    boost::lock_guard<boost::mutex> lock(m_mutex);
    m_server->Close();
    m_server.reset();
    m_thread.reset();
    // The connections still waiting in the service go with it, and the server with the last of them.
    m_service.reset();
}

void CPreinputListenerThread::Start()
{
    if (m_running)
        return;
    m_running = true;
    m_thread = std::make_shared<boost::thread>([this] { Run(); });
}

void CPreinputListenerThread::Run()
{
    {
        boost::lock_guard<boost::mutex> lock(m_mutex);
        try {
            m_service->run();
        } catch (const std::exception &error) {
            std::cerr << "pre-entry listener: " << error.what() << std::endl;
        }
        Sleep(SettlePauseMilliseconds);
    }
    m_handOver.MarkEnded();
}

void CPreinputListenerThread::Stop()
{
    if (!m_running)
        return;
    m_service->stop();
    m_handOver.DeliverUntilEnded();
    m_thread->join();
    // The service cannot run again: the port is given up at once, so no client waits on it.
    m_server->Close();
    m_running = false;
    Sleep(SettlePauseMilliseconds);
}

unsigned short CPreinputListenerThread::GetPort() const
{
    return m_server->GetPort();
}
