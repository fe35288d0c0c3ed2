#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// SIGTERM and SIGINT turned into a call on the event loop: the signal handler only writes a byte
// into a socket pair, which a notifier reads on the user-interface thread. Installing replaces
// the handlers an embedded library set before (installing again puts ours back after a library
// set its own later); the destructor puts the default ones back.
class CTerminationSignals : public QObject
{
public:
    explicit CTerminationSignals(std::function<void()> onSignal);
    ~CTerminationSignals() override;
    CTerminationSignals(const CTerminationSignals &) = delete;
    CTerminationSignals &operator=(const CTerminationSignals &) = delete;

    // False when the socket pair or a handler could not be made.
    bool Install();

private:
    bool MakeSocketPair();
    void OnReadable();

    std::function<void()> m_onSignal;
    QSocketNotifier *m_notifier = nullptr;
    bool m_handled = false;
};
