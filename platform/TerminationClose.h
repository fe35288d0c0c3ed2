#pragma once

#include <QTimer>

#include <functional>

// Ends the program on a termination signal even while a dialog, a message box or a menu holds a
// loop of its own, or the start-up is still running: those are dismissed (as Escape would), and
// the close runs once, from the outermost loop, after the start-up.
class CTerminationClose
{
public:
    explicit CTerminationClose(std::function<void()> close);

    void Request();
    // The program's start-up is over: a close requested during it runs now.
    void StartUpDone();

    static constexpr int RETRY_MILLISECONDS = 50;

private:
    void CloseWhenFree();
    static bool DismissOpenLoops();

    std::function<void()> m_close;
    QTimer m_retry;
    bool m_requested = false;
    bool m_startUpDone = false;
    bool m_closed = false;
};
