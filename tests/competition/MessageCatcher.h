#pragma once

#include "platform/WindowMessage.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

// A window that keeps the messages posted to it: their numbers and their text payloads.
class MessageCatcher : public QObject
{
public:
    struct Caught
    {
        int message;
        std::string text;
        std::intptr_t wParam;
        std::intptr_t lParam;
    };

    std::vector<Caught> caught;
    // The payloads of a message type other than text, taken in order.
    std::vector<std::shared_ptr<void>> objects;

    std::vector<std::string> TextsOf(int message) const
    {
        std::vector<std::string> texts;
        for (const Caught &entry : caught)
            if (entry.message == message)
                texts.push_back(entry.text);
        return texts;
    }

protected:
    void customEvent(QEvent *event) override;
};
