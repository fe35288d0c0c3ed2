#pragma once

#include "preentry/PreEnteredClient.h"
#include "preentry/PreEnteredServerHost.h"

#include <memory>
#include <optional>
#include <string>

class CPreEntryLinkHost;
class CPreinputListenerThread;
class QObject;

// The two-computer mode of the pre-entered persons window without its controls: server (finish)
// or client (start), armed or not, the server's address and port. Armed as the server it runs the
// listener, whose persons go into the main window's pre-entered persons; armed as the client it
// gives the link each request goes through.
class CPreEntryLink : public CPreEnteredServerHost
{
public:
    static constexpr int ServerMode = 0;
    static constexpr int ClientMode = 1;

    explicit CPreEntryLink(CPreEntryLinkHost &host);
    // A running listener is stopped first.
    ~CPreEntryLink() override;
    CPreEntryLink(const CPreEntryLink &) = delete;
    CPreEntryLink &operator=(const CPreEntryLink &) = delete;

    int RemoteMode() const { return m_remoteMode; }
    void SetRemoteMode(int remoteMode) { m_remoteMode = remoteMode; }
    bool IsStarted() const { return m_started; }
    // The server's address (the client's target) and the port text.
    void SetAddress(const std::string &host, const std::string &port);

    // Arms or disarms the mode; a server starts or stops its listener. A server that cannot start
    // stays disarmed and the text to show is returned (63479 for a missing or impossible port,
    // 64080 with the failed step otherwise); empty when all went well.
    std::string StartStop(bool started);
    // Stops and frees a running listener; a person it is handing over is taken first.
    void StopServer();
    bool IsServerRunning() const { return m_listener != nullptr; }
    // The port the running server listens on, 0 when none runs.
    unsigned short ListeningPort() const;

    // The requests to the address as it stands.
    CPreEnteredClient Client() const { return CPreEnteredClient(m_host, m_port); }
    // Only while armed as the client.
    std::optional<CPreEnteredClient> ClientLink() const;

    // The window the server's persons are sent to as WM_PREENTRY_SERVER_ADD and
    // WM_PREENTRY_SERVER_MODIFY (a borrowed pb::Person); its handlers give them to AddClientPerson
    // and ModifyClientPerson. Without a window they go there directly.
    void SetPersonWindow(QObject *window) { m_personWindow = window; }
    // Into the main window's pre-entered persons; an add saves the workspace when the settings ask.
    void AddClientPerson(const pb::Person &person);
    void ModifyClientPerson(const pb::Person &person);

    std::unique_ptr<CDatabaseHandler> OpenServerRegister() override;
    void OnServerAddPerson(const pb::Person &person) override;
    void OnServerModifyPerson(const pb::Person &person) override;

private:
    std::string StartServer();
    void HandPerson(int message, const pb::Person &person);

    CPreEntryLinkHost &m_linkHost;
    int m_remoteMode = ServerMode;
    bool m_started = false;
    std::string m_host;
    std::string m_port;
    std::unique_ptr<CPreinputListenerThread> m_listener;
    QObject *m_personWindow = nullptr;
};
