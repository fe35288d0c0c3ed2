/*
 * Checks how window messages travel through Qt's event system, either posted for later or sent
 * with an answer, and who owns their payload on the way. A receiver notes what it handles and on
 * which thread, and answers with the word parameter plus one. A counter of live payload objects
 * shows whether each was freed, be it taken, ignored, undelivered or refused.
 */
#include "platform/Messages.h"
#include "platform/WindowMessage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Goes up in the payload's constructor and down in its destructor; a test that leaves it at 0 has
// leaked nothing.
std::atomic<int> livePayloads{0};

struct CountedPayload
{
    explicit CountedPayload(std::string text) : text(std::move(text)) { ++livePayloads; }
    ~CountedPayload() { --livePayloads; }
    std::string text;
};

// Records the messages it gets; takes the payload only when told to.
class Receiver : public QObject
{
public:
    bool takePayload = true;
    std::vector<int> messages;
    std::vector<std::string> texts;
    Qt::HANDLE handlingThread = nullptr;

protected:
    bool event(QEvent *event) override
    {
        WindowMessage *message = WindowMessage::From(event);
        // Other Qt events also come through here and must go on to the base class.
        if (!message)
            return QObject::event(event);
        messages.push_back(message->Message());
        handlingThread = QThread::currentThreadId();
        // This only borrows the text, which stays with the message or the sender. A payload of
        // another type gives null, so a CountedPayload is not picked up here.
        if (auto *borrowed = message->Payload<std::string>())
            texts.push_back(*borrowed);
        if (takePayload) {
            // Ownership moves into the pointer, and the payload is freed when this statement ends.
            if (std::unique_ptr<CountedPayload> payload = message->TakePayload<CountedPayload>())
                texts.push_back(payload->text);
        }
        // A message without a word parameter is answered with 1, and one carrying 41 with 42.
        message->SetResult(message->WParam() + 1);
        return true;
    }
};

TEST(WindowMessage, PostedPayloadReachesTheReceiverWhichFreesIt)
{
    Receiver receiver;
    ASSERT_TRUE(PostMessage(&receiver, WM_TAG_LINE, std::make_unique<CountedPayload>("X,1,2")));
    ASSERT_TRUE(PostMessage(&receiver, WM_START_TAG_READER));
    // Posting merely queues; nothing may reach the receiver until its posted events are sent.
    EXPECT_TRUE(receiver.messages.empty());
    QCoreApplication::sendPostedEvents(&receiver);
    EXPECT_EQ(receiver.messages, (std::vector<int>{WM_TAG_LINE, WM_START_TAG_READER}));
    EXPECT_EQ(receiver.texts, std::vector<std::string>{"X,1,2"});
    EXPECT_EQ(livePayloads, 0);
}

TEST(WindowMessage, PayloadIsFreedWhenNobodyTakesIt)
{
    {
        Receiver receiver;
        receiver.takePayload = false;
        PostMessage(&receiver, WM_STATION_ERROR, std::make_unique<CountedPayload>("ignored"));
        QCoreApplication::sendPostedEvents(&receiver);
        EXPECT_EQ(livePayloads, 0);
    }
    {
        auto receiver = std::make_unique<Receiver>();
        PostMessage(receiver.get(), WM_STATION_ERROR, std::make_unique<CountedPayload>("never delivered"));
        // The message is still queued and keeps its payload alive. Destroying the receiver
        // discards its pending events, and the payload goes with them.
        EXPECT_EQ(livePayloads, 1);
        receiver.reset();
        EXPECT_EQ(livePayloads, 0);
    }
    // Without a receiver the post fails, yet the payload was already handed over and must be
    // freed.
    EXPECT_FALSE(PostMessage(nullptr, WM_TAG_LINE, std::make_unique<CountedPayload>("no receiver")));
    EXPECT_EQ(livePayloads, 0);
}

TEST(WindowMessage, TakePayloadOfAnotherTypeGivesNothing)
{
    WindowMessage message(WM_TAG_LINE, std::make_unique<CountedPayload>("typed"));
    // Asking for the wrong type must leave the payload in place, so the next line can still find
    // it.
    EXPECT_EQ(message.TakePayload<std::string>(), nullptr);
    EXPECT_NE(message.Payload<CountedPayload>(), nullptr);
}

TEST(WindowMessage, SendOnTheReceiversThreadIsHandledAtOnce)
{
    Receiver receiver;
    std::string path = "/data/kisa.dat";
    // On the receiver's own thread the handler runs within the call, so no event loop is needed.
    EXPECT_EQ(SendMessage(&receiver, WM_OPEN_FILE, &path), 1);
    EXPECT_EQ(receiver.texts, std::vector<std::string>{path});
}

TEST(WindowMessage, SendFromAnotherThreadWaitsForTheReceiversThread)
{
    Receiver receiver;
    // The result is written before this flag is set, so once the flag reads true the answer is
    // there.
    std::atomic<bool> answered{false};
    std::intptr_t result = 0;
    std::thread listener([&] {
        // The text lives on the listener's stack and is passed by address, which works because the
        // send returns only after the receiver has handled it.
        std::string person = "Virtanen Matti";
        WindowMessage message(WM_PREENTRY_SERVER_ADD, &person, 41);
        result = SendMessage(&receiver, message);
        answered = true;
    });
    // The receiver belongs to this thread, so its events must be processed here while the listener
    // waits. Joining first would leave both threads waiting for each other.
    while (!answered)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    listener.join();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(receiver.handlingThread, QThread::currentThreadId());
    EXPECT_EQ(receiver.texts, std::vector<std::string>{"Virtanen Matti"});
}

TEST(WindowMessage, RegisteredNameAlwaysGivesTheSameNumber)
{
    const int first = RegisterWindowMessage(WM_DATETIME_EDIT_NAME);
    EXPECT_EQ(RegisterWindowMessage("WM_DATETIME_EDIT"), first);
    EXPECT_NE(RegisterWindowMessage("OTHER_MESSAGE"), first);
    // Registered numbers must lie above the fixed message constants so that the two can't collide.
    EXPECT_GT(first, WM_COMBO_CHOICE_STORING);
}

} // namespace
