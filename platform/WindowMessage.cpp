/*
 * Maps numbered messages onto Qt events, posted or sent. Posting hands the event to Qt's queue,
 * while sending lends the caller's event to the receiver and reads the result from it afterwards.
 * Fixed and registered numbers share one mapping to event types.
 */
#include "platform/WindowMessage.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <map>
#include <mutex>

WindowMessage::WindowMessage(int message, std::intptr_t wParam, std::intptr_t lParam)
    : QEvent(EventTypeOf(message)), m_message(message), m_wParam(wParam), m_lParam(lParam)
{
}

WindowMessage::~WindowMessage() = default;

// Message 5 becomes type 1005, as QEvent::User is 1000.
QEvent::Type WindowMessage::EventTypeOf(int message)
{
    return static_cast<QEvent::Type>(QEvent::User + message);
}

WindowMessage *WindowMessage::From(QEvent *event)
{
    return dynamic_cast<WindowMessage *>(event);
}

bool PostWindowMessage(QObject *receiver, std::unique_ptr<WindowMessage> message)
{
    if (!receiver)
        return false;
    // The queue takes ownership and deletes the event after delivery, hence the release.
    QCoreApplication::postEvent(receiver, message.release());
    return true;
}

bool PostMessage(QObject *receiver, int message, std::intptr_t wParam, std::intptr_t lParam)
{
    return PostWindowMessage(receiver, std::make_unique<WindowMessage>(message, wParam, lParam));
}

std::intptr_t SendMessage(QObject *receiver, WindowMessage &message)
{
    if (!receiver)
        return 0;
    // A blocking queued call to the caller's own thread would deadlock, so delivery is direct
    // here.
    if (receiver->thread() == QThread::currentThread()) {
        QCoreApplication::sendEvent(receiver, &message);
        return message.Result();
    }
    QPointer<QObject> target(receiver);
    // Blocking also keeps the captured references valid, since the lambda uses this function's
    // locals and the sender's message.
    QMetaObject::invokeMethod(
        receiver,
        [&] {
            if (target)
                QCoreApplication::sendEvent(target, &message);
        },
        Qt::BlockingQueuedConnection);
    return message.Result();
}

std::intptr_t SendMessage(QObject *receiver, int message, std::intptr_t wParam, std::intptr_t lParam)
{
    WindowMessage event(message, wParam, lParam);
    return SendMessage(receiver, event);
}

int RegisterWindowMessage(const std::string &name)
{
    static std::mutex mutex;
    static std::map<std::string, int> numbers;
    // Held from lookup to insertion, so that two threads asking for one new name cannot register
    // it twice.
    std::lock_guard lock(mutex);
    const auto found = numbers.find(name);
    if (found != numbers.end())
        return found->second;
    // Registered messages live above the fixed ones, in the range that QEvent's user types allow.
    const int number = QEvent::registerEventType() - QEvent::User;
    // Stored without the User offset, which EventTypeOf adds again: type 65535 is kept as 64535.
    numbers.emplace(name, number);
    return number;
}
