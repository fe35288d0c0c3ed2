#pragma once

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

class CPreEnteredServerHost;

namespace pb {
class Person;
}

// Sends the persons the listener thread receives to the window on the user-interface thread, as
// WM_PREENTRY_SERVER_ADD and WM_PREENTRY_SERVER_MODIFY, and waits until the window has taken each.
// A stop on the user-interface thread hands over what is waiting before it joins the listener, so
// it never waits on a send that waits on it.
class PreEnteredHandOver : public QObject
{
public:
    explicit PreEnteredHandOver(CPreEnteredServerHost &host);

    // Listener thread: returns the window's result once it has handled the person.
    std::intptr_t Send(int message, const pb::Person &person);
    // Listener thread, when its service has ended.
    void MarkEnded();
    // User-interface thread: hands over every send until the listener thread has ended.
    void DeliverUntilEnded();

private:
    struct PendingSend
    {
        int message;
        const pb::Person &person;
        std::intptr_t result = 0;
        bool handled = false;
    };

    // User-interface thread: hands over the sends waiting now.
    void DeliverWaiting();
    void Deliver(PendingSend &send);

    CPreEnteredServerHost &m_host;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<PendingSend *> m_waiting;
    bool m_ended = false;
};
