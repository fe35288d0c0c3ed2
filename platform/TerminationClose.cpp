/*
 * A request dismisses the open popup and modal window, then starts a repeating timer. Ticks repeat
 * the dismissal until one finds nothing open and the start-up over, and that tick calls the close
 * function.
 */
#include "platform/TerminationClose.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

CTerminationClose::CTerminationClose(std::function<void()> close) : m_close(std::move(close))
{
    m_retry.setInterval(RETRY_MILLISECONDS);
    QObject::connect(&m_retry, &QTimer::timeout, [this] { CloseWhenFree(); });
}

void CTerminationClose::Request()
{
    m_requested = true;
    // A dismissed loop ends only after this call returns, so the close waits for the next tick.
    DismissOpenLoops();
    m_retry.start();
}

void CTerminationClose::StartUpDone()
{
    m_startUpDone = true;
    if (m_requested)
        m_retry.start();
}

void CTerminationClose::CloseWhenFree()
{
    // The dismissal stands before the start-up test so that a dialog shown during the start-up is
    // dismissed too; otherwise the start-up would wait on it.
    if (m_closed || DismissOpenLoops() || !m_startUpDone)
        return;
    // Both steps come before the call: if the close runs an event loop of its own, no further tick
    // can start a second close.
    m_retry.stop();
    m_closed = true;
    m_close();
}

bool CTerminationClose::DismissOpenLoops()
{
    bool dismissed = false;
    if (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
        dismissed = true;
    }
    if (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        dismissed = true;
    }
    return dismissed;
}
