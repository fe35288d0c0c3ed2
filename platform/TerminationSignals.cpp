/*
 * Carries a signal from the handler to the event loop. The handler writes to one end of a socket
 * pair, the notifier watches the other, and the callback then runs as ordinary code, at most once
 * per object. The handler gets no object pointer, so the pair is global to the process.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler writes to the first, the notifier reads the second; -1 means no pair exists.
int g_sockets[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT};

void WriteSignalByte(int)
{
    const char byte = 1;
    // Nothing can be done in a signal handler when the pair is full: one byte already waits.
    const ssize_t written = ::write(g_sockets[0], &byte, 1);
    static_cast<void>(written);
}

} // namespace

CTerminationSignals::CTerminationSignals(std::function<void()> onSignal) : m_onSignal(std::move(onSignal)) {}

CTerminationSignals::~CTerminationSignals()
{
    if (!m_notifier)
        return;
    // The handlers go before the sockets, so that a late signal cannot write to a closed
    // descriptor.
    for (int signalNumber : kSignals)
        std::signal(signalNumber, SIG_DFL);
    ::close(g_sockets[0]);
    ::close(g_sockets[1]);
    g_sockets[0] = g_sockets[1] = -1;
}

bool CTerminationSignals::Install()
{
    // A repeated call keeps the existing pair and only sets the handlers again.
    if (!m_notifier && !MakeSocketPair())
        return false;
    struct sigaction action
    {
    };
    action.sa_handler = WriteSignalByte;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are resumed where possible instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    bool installed = true;
    // The call stands left of && so that SIGINT is still tried after SIGTERM has failed.
    for (int signalNumber : kSignals)
        installed = ::sigaction(signalNumber, &action, nullptr) == 0 && installed;
    return installed;
}

bool CTerminationSignals::MakeSocketPair()
{
    // Non-blocking at both ends: the handler must not hang on a full pair, and the reading loop
    // must end on an empty one.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_sockets) != 0)
        return false;
    m_notifier = new QSocketNotifier(g_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { OnReadable(); });
    return true;
}

void CTerminationSignals::OnReadable()
{
    char bytes[16];
    // Empties the socket; bytes left behind would make the notifier fire again.
    while (::read(g_sockets[1], bytes, sizeof bytes) > 0) {
    }
    // A second signal while the first one's close runs is not handled twice.
    if (m_handled)
        return;
    m_handled = true;
    m_onSignal();
}
