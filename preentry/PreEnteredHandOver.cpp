/*
 * Passes persons between two threads through a queue of pointers under one mutex. Send queues an
 * entry and sleeps until it is marked handled. DeliverWaiting takes the entries out, called either
 * by a queued Qt call or by DeliverUntilEnded.
 */
#include "preentry/PreEnteredHandOver.h"

#include "platform/Messages.h"
#include "preentry/PreEnteredServerHost.h"
#include "preentry/socketmsg.pb.h"

#include <QMetaObject>

PreEnteredHandOver::PreEnteredHandOver(CPreEnteredServerHost &host) : m_host(host) {}

std::intptr_t PreEnteredHandOver::Send(int message, const pb::Person &person)
{
    // Lives on this stack; the queued pointer stays valid because Send returns only after the
    // entry is handled.
    PendingSend send{message, person};
    std::unique_lock lock(m_mutex);
    m_waiting.push_back(&send);
    QMetaObject::invokeMethod(
        this, [this] { DeliverWaiting(); }, Qt::QueuedConnection);
    m_changed.wait(lock, [&] { return send.handled; });
    return send.result;
}

void PreEnteredHandOver::MarkEnded()
{
    std::lock_guard lock(m_mutex);
    m_ended = true;
    m_changed.notify_all();
}

void PreEnteredHandOver::DeliverUntilEnded()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_ended || !m_waiting.empty(); });
        // Empty here means ended, so sends still waiting go first.
        if (m_waiting.empty())
            return;
        lock.unlock();
        DeliverWaiting();
        lock.lock();
    }
}

void PreEnteredHandOver::DeliverWaiting()
{
    std::unique_lock lock(m_mutex);
    while (!m_waiting.empty()) {
        PendingSend *send = m_waiting.front();
        m_waiting.pop_front();
        lock.unlock();
        Deliver(*send);
        lock.lock();
        // Set under the lock, so Send cannot return and end the entry before the notification.
        send->handled = true;
        m_changed.notify_all();
    }
}

void PreEnteredHandOver::Deliver(PendingSend &send)
{
    if (send.message == WM_PREENTRY_SERVER_ADD)
        m_host.OnServerAddPerson(send.person);
    else if (send.message == WM_PREENTRY_SERVER_MODIFY)
        m_host.OnServerModifyPerson(send.person);
    send.result = 1;
}
