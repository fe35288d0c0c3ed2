/*
 * Drives the master end of a pseudo-terminal from Qt's event loop. Arriving bytes wake m_notifier,
 * which emits ReadyRead, and the receiver collects them with ReadAll. Outgoing bytes queue in
 * m_pending; WritePending drains them, first from Write and then whenever m_writeNotifier reports
 * room. If setup fails, both descriptors stay -1 and IsOpen is false.
 */
#include "platform/PseudoTerminal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal(QObject *parent) : QObject(parent)
{
    // Non-blocking mode lets the read and write loops stop when the terminal has nothing more to
    // give or take, instead of stalling the event loop.
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0)
        return;
    const char *slaveName = (grantpt(m_master) == 0 && unlockpt(m_master) == 0) ? ptsname(m_master) : nullptr;
    if (slaveName)
        m_slave = ::open(slaveName, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_slave < 0) {
        ::close(m_master);
        m_master = -1;
        return;
    }
    m_slavePath = slaveName;
    termios raw{};
    tcgetattr(m_slave, &raw);
    // Without raw mode the terminal would echo input and translate control characters, altering
    // device data.
    cfmakeraw(&raw);
    tcsetattr(m_slave, TCSANOW, &raw);
    m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &PseudoTerminal::ReadyRead);
    m_writeNotifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Write);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier.get(), &QSocketNotifier::activated, this, &PseudoTerminal::WritePending);
}

PseudoTerminal::~PseudoTerminal()
{
    // The notifiers go before the descriptors they watch are closed.
    m_notifier.reset();
    m_writeNotifier.reset();
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

void PseudoTerminal::Write(const QByteArray &bytes)
{
    m_pending.append(bytes);
    WritePending();
}

void PseudoTerminal::WritePending()
{
    while (IsOpen() && !m_pending.isEmpty()) {
        const ssize_t count = ::write(m_master, m_pending.constData(), static_cast<size_t>(m_pending.size()));
        if (count > 0)
            m_pending.remove(0, count);
        else if (count < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    // Enabled just while bytes wait; a terminal with room would otherwise fire it continually.
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_pending.isEmpty());
}

QByteArray PseudoTerminal::ReadAll()
{
    QByteArray received;
    char buffer[4096];
    while (IsOpen()) {
        const ssize_t count = ::read(m_master, buffer, sizeof buffer);
        if (count <= 0)
            break;
        received.append(buffer, count);
    }
    return received;
}
