#pragma once

#include <QEvent>
#include <QObject>

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

// A window message delivered to a QObject as an event. The payload is either owned by the event
// (posted messages: the receiver takes it, or it is freed with the event when nobody does, also
// when the receiver is destroyed first) or borrowed from a sender that waits for the answer.
class WindowMessage : public QEvent
{
public:
    template <class T>
    WindowMessage(int message, std::unique_ptr<T> payload, std::intptr_t wParam = 0, std::intptr_t lParam = 0)
        : WindowMessage(message, wParam, lParam)
    {
        if (payload)
            m_payload = std::make_unique<Holder<T>>(payload.release(), true);
    }
    template <class T>
    WindowMessage(int message, T *borrowedPayload, std::intptr_t wParam = 0, std::intptr_t lParam = 0)
        : WindowMessage(message, wParam, lParam)
    {
        if (borrowedPayload)
            m_payload = std::make_unique<Holder<T>>(borrowedPayload, false);
    }
    WindowMessage(int message, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
    ~WindowMessage() override;

    static QEvent::Type EventTypeOf(int message);
    // The message when the event is one, else null.
    static WindowMessage *From(QEvent *event);

    int Message() const { return m_message; }
    std::intptr_t WParam() const { return m_wParam; }
    std::intptr_t LParam() const { return m_lParam; }

    // The payload when it is a T (owned or borrowed), else null.
    template <class T>
    T *Payload() const
    {
        return m_payload && m_payload->Type() == typeid(T) ? static_cast<T *>(m_payload->Get()) : nullptr;
    }
    // Takes an owned T payload; null when the payload is borrowed, absent or of another type.
    template <class T>
    std::unique_ptr<T> TakePayload()
    {
        if (!Payload<T>() || !m_payload->Owned())
            return nullptr;
        auto *value = static_cast<T *>(m_payload->Get());
        m_payload->Release();
        m_payload.reset();
        return std::unique_ptr<T>(value);
    }

    // The answer a sent message returns to its sender.
    void SetResult(std::intptr_t result) { m_result = result; }
    std::intptr_t Result() const { return m_result; }

private:
    struct PayloadHolder
    {
        virtual ~PayloadHolder() = default;
        virtual const std::type_info &Type() const = 0;
        virtual void *Get() const = 0;
        virtual bool Owned() const = 0;
        virtual void Release() = 0;
    };
    template <class T>
    struct Holder : PayloadHolder
    {
        Holder(T *value, bool owned) : value(value), owned(owned) {}
        ~Holder() override
        {
            if (owned)
                delete value;
        }
        const std::type_info &Type() const override { return typeid(T); }
        void *Get() const override { return value; }
        bool Owned() const override { return owned; }
        void Release() override { owned = false; }
        T *value;
        bool owned;
    };

    int m_message;
    std::intptr_t m_wParam;
    std::intptr_t m_lParam;
    std::intptr_t m_result = 0;
    std::unique_ptr<PayloadHolder> m_payload;
};

// Posts the message to the receiver's event queue and returns at once; false when there is no
// receiver (the payload is then freed).
bool PostWindowMessage(QObject *receiver, std::unique_ptr<WindowMessage> message);
bool PostMessage(QObject *receiver, int message, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
template <class T>
bool PostMessage(QObject *receiver, int message, std::unique_ptr<T> payload, std::intptr_t lParam = 0)
{
    return PostWindowMessage(receiver, std::make_unique<WindowMessage>(message, std::move(payload), 0, lParam));
}

// Delivers the message to the receiver and waits until it has been handled, also when called from
// another thread (the receiver's thread handles it); returns the receiver's result, 0 when the
// receiver is gone before handling it. The payload stays the sender's.
std::intptr_t SendMessage(QObject *receiver, WindowMessage &message);
std::intptr_t SendMessage(QObject *receiver, int message, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
template <class T>
std::intptr_t SendMessage(QObject *receiver, int message, T *payload, std::intptr_t lParam = 0)
{
    WindowMessage event(message, payload, 0, lParam);
    return SendMessage(receiver, event);
}

// The number registered for a message name; the same name always gives the same number.
int RegisterWindowMessage(const std::string &name);
