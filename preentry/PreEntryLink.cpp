/*
 * Runs the link as server or client, depending on m_remoteMode. In server mode a start creates the
 * listener with this object as its host, and received persons come back to HandPerson, which gives
 * them to the open window or, without one, straight to the list. In client mode StartStop starts
 * no listener: it only sets the flag that lets ClientLink hand out a client.
 */
#include "preentry/PreEntryLink.h"

#include "platform/Messages.h"
#include "platform/WindowMessage.h"
#include "preentry/PreEntryLinkHost.h"
#include "preentry/PreEntryTextIds.h"
#include "preentry/PreinputListenerThread.h"
#include "preentry/ServerPreEnteredPersons.h"
#include "preentry/socketmsg.pb.h"
#include "register/DatabaseHandler.h"
#include "texts/LanguageString.h"

#include <algorithm>

namespace {

constexpr int HighestPort = 65535;

// The port as a number 1–65535, or 0 when the text is none.
int PortNumber(const std::string &text)
{
    // At most five digits keep std::stoi in range: "70000" gets as far as the port check and gives
    // 0, "00080" gives 80.
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), [](char character) {
            return character >= '0' && character <= '9';
        }))
        return 0;
    const int port = std::stoi(text);
    return port <= HighestPort ? port : 0;
}

std::string WithReason(const std::string &text, const std::string &reason)
{
    // Only the first "%s" is replaced: "Failed: %s" with "bind" becomes "Failed: bind". A text
    // without it gets the reason after a space.
    const std::size_t marker = text.find("%s");
    return marker == std::string::npos ? text + " " + reason
                                       : text.substr(0, marker) + reason + text.substr(marker + 2);
}

} // namespace

CPreEntryLink::CPreEntryLink(CPreEntryLinkHost &host) : m_linkHost(host) {}

CPreEntryLink::~CPreEntryLink()
{
    StopServer();
}

void CPreEntryLink::SetAddress(const std::string &host, const std::string &port)
{
    m_host = host;
    m_port = port;
}

std::string CPreEntryLink::StartStop(bool started)
{
    m_started = started;
    if (m_remoteMode != ServerMode)
        return {};
    if (!started) {
        StopServer();
        return {};
    }
    const std::string failure = StartServer();
    // m_started was set before the attempt, so a failed start has to take it back.
    if (!failure.empty())
        m_started = false;
    return failure;
}

std::string CPreEntryLink::StartServer()
{
    const int port = PortNumber(m_port);
    if (port == 0)
        return LoadLanguageString(PreEntryText::ChoosePortFirst);
    // An existing listener is kept with its port, so a changed address takes effect only after a
    // stop.
    if (!m_listener) {
        try {
            m_listener = std::make_unique<CPreinputListenerThread>(port, *this);
        } catch (const std::exception &error) {
            return WithReason(LoadLanguageString(PreEntryText::ServerNotStarted), error.what());
        }
    }
    m_listener->Start();
    return {};
}

void CPreEntryLink::StopServer()
{
    if (!m_listener)
        return;
    // Stop comes before reset because it may still hand waiting persons to this object.
    m_listener->Stop();
    m_listener.reset();
}

unsigned short CPreEntryLink::ListeningPort() const
{
    return m_listener ? m_listener->GetPort() : 0;
}

std::optional<CPreEnteredClient> CPreEntryLink::ClientLink() const
{
    if (!m_started || m_remoteMode != ClientMode)
        return std::nullopt;
    return Client();
}

std::unique_ptr<CDatabaseHandler> CPreEntryLink::OpenServerRegister()
{
    return std::make_unique<CDatabaseHandler>();
}

void CPreEntryLink::OnServerAddPerson(const pb::Person &person)
{
    HandPerson(WM_PREENTRY_SERVER_ADD, person);
}

void CPreEntryLink::OnServerModifyPerson(const pb::Person &person)
{
    HandPerson(WM_PREENTRY_SERVER_MODIFY, person);
}

void CPreEntryLink::HandPerson(int message, const pb::Person &person)
{
    if (!m_personWindow) {
        if (message == WM_PREENTRY_SERVER_ADD)
            AddClientPerson(person);
        else
            ModifyClientPerson(person);
        return;
    }
    // The message lends the window a person of its own for the call.
    pb::Person lent = person;
    // lent ends with this call, so the window may not keep the pointer.
    SendMessage(m_personWindow, message, &lent);
}

void CPreEntryLink::AddClientPerson(const pb::Person &person)
{
    AddServerPerson(m_linkHost.PreEnteredPersons(), person);
    // Additions alone lead to the automatic save, and only when the host asks for it.
    if (m_linkHost.SaveAfterEachCard())
        m_linkHost.AutoSaveWorkspace();
}

void CPreEntryLink::ModifyClientPerson(const pb::Person &person)
{
    ModifyServerPerson(m_linkHost.PreEnteredPersons(), person);
}
