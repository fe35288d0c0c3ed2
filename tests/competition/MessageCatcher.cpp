/*
 * Turns each window message posted to the catcher into one entry of caught, copying a text payload
 * and moving a ReadoutRecord payload into objects; other events are ignored.
 */
#include "tests/competition/MessageCatcher.h"

#include "competition/ReadoutRecord.h"

void MessageCatcher::customEvent(QEvent *event)
{
    WindowMessage *message = WindowMessage::From(event);
    if (!message)
        return;
    std::string text;
    if (const std::string *payload = message->Payload<std::string>())
        text = *payload;
    if (auto record = message->TakePayload<ReadoutRecord>())
        objects.push_back(std::shared_ptr<ReadoutRecord>(record.release()));
    caught.push_back({message->Message(), text, message->WParam(), message->LParam()});
}
