/*
 * Clicks the control's own buttons in a window and compares what the simulated station receives
 * with the captions, texts and indicators shown. The fixture creates the control on the test port,
 * and a click goes through the control to the station, whose transcript the tests read back. Most
 * of the button tests must connect first, because the port starts closed. Some buttons toggle a
 * state kept in the control, so the expected commands depend on the order of the clicks.
 */
#include "components/kd_comm/KdCommTestButtons.h"
#include "components/kd_comm/KdReceiver.h"
#include "platform/ComputerClock.h"
#include "platform/ScriptedPrompts.h"
#include "tests/components/kd_comm/StationFixture.h"
#include "tools/kordane_station/Card6Model.h"
#include "tools/kordane_station/StationWire.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <algorithm>

namespace {

// The line must contain "> ", since the text is cut two characters behind it: "PC> F1" gives "F1".
std::string Hex(const std::string &line)
{
    return line.substr(line.find("> ") + 2);
}

// The control's face in a window, the test port 15 pointing at the simulated station.
class Face : public StationFixture
{
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        // A setter that does nothing takes the place of the computer's clock setter, so that the
        // SetPCTime button cannot change the clock of the machine running the tests. The previous
        // setter is kept for TearDown, as the setting outlives the fixture.
        m_previousClock = InstallComputerClockSetter([](const QDateTime &) {});
        CreateControl(&window, KdCommTestButtons::TestPort);
        window.resize(1200, 300);
        ASSERT_NE(host.Face(), nullptr);
    }

    void TearDown() override
    {
        InstallComputerClockSetter(m_previousClock);
        StationFixture::TearDown();
    }

    template <typename Widget> Widget *Element(const QString &name)
    {
        return host.Face()->findChild<Widget *>(name);
    }

    QPushButton *Button(int index) { return Element<QPushButton>(QString("Command1_%1").arg(index)); }

    void Click(QPushButton *button)
    {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        Settle();
    }

    // The last command the station took, as "PC> F1 ..." without the prefix.
    std::string LastCommand() const
    {
        // Searches from the newest line backwards, because replies of the station may follow its
        // last command in the transcript. Without any command the result is an empty text.
        for (auto line = station.Transcript().rbegin(); line != station.Transcript().rend(); ++line)
            if (line->rfind("PC> ", 0) == 0)
                return Hex(*line);
        return {};
    }

    // The order in which the three indicators lie, back first.
    std::vector<std::string> IndicatorWidgetOrder()
    {
        // Qt keeps sibling widgets in stacking order in children(), and raising a widget moves it
        // to the end. The three indicators overlap, so the last name here is the one the user
        // sees.
        std::vector<std::string> names;
        for (QObject *child : host.Face()->children())
            if (child->objectName().startsWith("shPort_"))
                names.push_back(child->objectName().toStdString());
        return names;
    }

    QWidget window;
    ScriptedPrompts prompts;

private:
    ComputerClockSetter m_previousClock;
};

} // namespace

TEST_F(Face, EveryElementKeepsItsDesignPlaceAtAnySize)
{
    struct Row
    {
        const char *name;
        QRect place;
    };
    const Row rows[] = {
        {"shPort_0", {14, 14, 13, 13}},       {"shPort_1", {14, 13, 13, 15}},
        {"shPort_2", {14, 13, 13, 15}},       {"Command2", {48, 8, 57, 25}},
        {"Command1_0", {104, 8, 68, 25}},     {"Command1_12", {920, 8, 68, 25}},
        {"lblShow", {0, 40, 961, 105}},       {"txtComplete_0", {0, 160, 65, 19}},
        {"txtComplete_1", {72, 160, 89, 19}}, {"lblTime_0", {168, 160, 377, 17}},
        {"lblTime_1", {168, 184, 377, 17}},   {"lblTime_2", {8, 184, 129, 17}},
    };
    // The first size is the face's own, the others are far smaller and far larger. The same
    // rectangles are expected each time, so nothing may be scaled or moved, even where an element
    // then lies outside the face.
    for (const QSize size : {host.Face()->size(), QSize(300, 100), QSize(2000, 900)}) {
        host.Face()->resize(size);
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(row.name) + " at width " + std::to_string(size.width()));
            QWidget *element = Element<QWidget>(row.name);
            ASSERT_NE(element, nullptr);
            EXPECT_EQ(element->geometry(), row.place);
        }
    }
}

TEST_F(Face, ButtonsCarryTheirCaptionsAndTextsStartAsDesigned)
{
    const char *const captions[] = {"GetMode",     "SetMode",     "GetTime",       "SetTime",  "KD6",
                                    "Baud",        "SetDefTime",  "SetPCTime",     "BeepCard", "AutoSend?",
                                    " alte/neue ", " WriteCard6", " WriteCardWord"};
    for (int index = 0; index < KdCommFace::TestButtonCount; ++index)
        EXPECT_EQ(Button(index)->text().toStdString(), captions[index]);
    EXPECT_EQ(Element<QPushButton>("Command2")->text(), "com");
    EXPECT_EQ(Element<QLineEdit>("txtComplete_0")->text(), "Text1");
    EXPECT_EQ(Element<QLineEdit>("txtComplete_1")->text(), "Text1");
    EXPECT_EQ(Element<QLabel>("lblTime_2")->text(), "Label1");
    EXPECT_EQ(Element<QLabel>("lblShow")->text(), "");
    EXPECT_EQ(IndicatorWidgetOrder().back(), "shPort_0") << "a new control shows the port closed";
}

TEST_F(Face, TheConnectButtonOpensAndClosesTheTestPort)
{
    QPushButton *connect = Element<QPushButton>("Command2");
    Click(connect);
    EXPECT_TRUE(Control().Port().PortOpen());
    EXPECT_EQ(Control().Port().Settings(), "38400,n,8,1");
    EXPECT_EQ(Control().State().sprintMode, ms_256);
    EXPECT_TRUE(Control().State().traceOn);
    EXPECT_TRUE(host.GetProperty(KdCommId::PortOpen).ToBool());
    EXPECT_EQ(connect->text(), "trennen");
    EXPECT_EQ(IndicatorWidgetOrder().back(), "shPort_1");
    EXPECT_TRUE(ReceivedCodes().empty()) << "the probe completes nothing";

    // A reply in progress shows yellow; its completion green again.
    const QByteArray reply = StationWire::ExtendedReply(0xF1, QByteArray("\x00\x1FM", 3));
    // Four bytes do not complete the reply, so no event is raised yet. The rest goes to a second,
    // new KdReceiver object, which works only if the partly received frame is kept outside the
    // receiver itself.
    KdReceiver(Control()).Receive(ByteArray(reply.begin(), reply.begin() + 4));
    EXPECT_EQ(IndicatorWidgetOrder().back(), "shPort_2");
    KdReceiver(Control()).Receive(ByteArray(reply.begin() + 4, reply.end()));
    EXPECT_EQ(ReceivedCodes(), std::vector<std::string>{"F1"});
    EXPECT_EQ(IndicatorWidgetOrder().back(), "shPort_1");
    EXPECT_EQ(Element<QLineEdit>("txtComplete_0")->text(), "F1 ") << "a mode reply names no station";
    EXPECT_FALSE(Element<QLabel>("lblShow")->text().isEmpty());

    Click(connect);
    EXPECT_FALSE(Control().Port().PortOpen());
    EXPECT_EQ(connect->text(), "verbinden");
    EXPECT_EQ(IndicatorWidgetOrder().back(), "shPort_0");
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(Face, AConnectThatFailsIsShownAndChangesNoCaption)
{
    // Creates the control again with the station on StationPort, which leaves the test port
    // without a device. The connect button still asks for the test port, so opening it fails.
    CreateControl(&window, StationPort);
    Click(Element<QPushButton>("Command2"));
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Invalid port number");
    EXPECT_EQ(Element<QPushButton>("Command2")->text(), "com");
}

TEST_F(Face, EachTestButtonSendsItsCommand)
{
    Click(Element<QPushButton>("Command2"));
    ASSERT_TRUE(Control().Port().PortOpen());
    struct Row
    {
        int button;
        std::string command;
        std::string captionAfter;
    };
    // The order of the rows matters. SetMode and Baud alternate between two commands, so their
    // second press must send the other value, and the state before the first press comes from
    // connecting. In the SetDefTime row the last two bytes are 0x795C = 31068, the seconds after
    // noon.
    const Row rows[] = {
        {0, "F1", "GetMode"},
        {1, "F0 53", "SetMode"}, // the probe left the station direct: remote next
        {1, "F0 4D", "SetMode"},
        {2, "F7", "GetTime"},
        {4, "EF 00", "KD6"},
        {5, "FE 00", "Set38400"}, // at 38400 the station is set to 4800
        {5, "FE 01", "Set4800"},
        {6, "F6 06 05 01 03 79 5C", "SetDefTime"}, // Monday 1.5.2006, 20:37:48 = PM + 31068 s
        {7, "F7", "SetPCTime"},
        {9, "83 74 01", "AutoSend?"},
        {12, "E4 01 01 01 41 42 43 44", " WriteCardWord"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.button);
        // The count is taken before the click, so that the wait below ends on a new command and
        // not on one left from the row before.
        const std::size_t before = station.CommandCodes().size();
        Click(Button(row.button));
        ASSERT_TRUE(WaitFor([&] { return station.CommandCodes().size() > before; }));
        Settle();
        EXPECT_EQ(LastCommand(), row.command);
        // The caption is polled because it may change later than the command is sent, as with the
        // Baud button.
        EXPECT_TRUE(WaitFor([&] { return Button(row.button)->text().toStdString() == row.captionAfter; }))
            << Button(row.button)->text().toStdString();
    }

    Click(Button(3));
    ASSERT_TRUE(WaitFor([&] { return !ReceivedCodes().empty() && ReceivedCodes().back() == "F6"; }));
    // The time sent depends on the moment of the click, so only the code and the length are
    // compared: the code and seven data bytes.
    EXPECT_EQ(LastCommand().substr(0, 2), "F6");
    EXPECT_EQ(LastCommand().size(), std::string("F6 00 00 00 00 00 00 00").size())
        << "time data with sub-second";

    // The beeps are counted from here, as earlier clicks may have caused some.
    const int beeps = station.BeepsForCards();
    Click(Button(8));
    EXPECT_TRUE(WaitFor([&] { return station.BeepsForCards() == beeps + 1; }));

    // The old-commands switch flips the property directly: no change notification, legacy codes next.
    const std::size_t changes = host.ChangedProperties().size();
    Click(Button(10));
    EXPECT_TRUE(host.GetProperty(KdCommId::Use_OldStation_Commands).ToBool());
    EXPECT_EQ(host.ChangedProperties().size(), changes);
    // The same button and the same data now give 0x64 in place of 0xE4, so the property affects
    // the very next command, without reconnecting.
    Click(Button(12));
    EXPECT_TRUE(WaitFor([&] { return LastCommand() == "64 01 01 01 41 42 43 44"; })) << LastCommand();
    Click(Button(10));
    EXPECT_FALSE(host.GetProperty(KdCommId::Use_OldStation_Commands).ToBool());
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(Face, TheWriteCardButtonWritesTheTestPersonOrSaysItFailed)
{
    // Nothing is connected yet, so the write must fail at once and tell the user. This one message
    // stays in the list, which is why the count is still 1 after the successful write below.
    Click(Button(11));
    ASSERT_EQ(prompts.Messages().size(), 1u) << "the port is closed";
    EXPECT_EQ(prompts.Messages()[0].text, "Write_Card Fehler!");

    Click(Element<QPushButton>("Command2"));
    auto card = std::make_shared<Card6Model>(123456);
    station.InsertCard(card);
    // The station must have announced the card with E6 before the write starts.
    ASSERT_TRUE(WaitForReceive("E6"));
    const std::size_t before = station.CommandCodes().size();
    Click(Button(11));
    // Either write command may come last, so a reply to one of the two ends the wait.
    ASSERT_TRUE(WaitFor([&] {
        return !ReceivedCodes().empty() && (ReceivedCodes().back() == "E2" || ReceivedCodes().back() == "E4");
    }));
    EXPECT_EQ(prompts.Messages().size(), 1u);
    // The commands from before the click are left out, so what remains must be write commands
    // alone; more than one is needed to store the person.
    const std::vector<std::uint8_t> sent(station.CommandCodes().begin() + static_cast<long>(before),
                                         station.CommandCodes().end());
    EXPECT_GT(sent.size(), 1u);
    EXPECT_TRUE(std::all_of(sent.begin(), sent.end(),
                            [](std::uint8_t code) { return code == 0xE2 || code == 0xE4; }));
    // The eight blocks are joined first, so a text is found even if it crosses a block boundary.
    // The positions of the fields are not checked here.
    QByteArray memory;
    for (int block = 0; block < 8; ++block)
        memory += card->ReadBlock(block);
    for (const char *text : {"Testaaja", "Teemu", "KOK", "Helsinki"})
        EXPECT_TRUE(memory.contains(text)) << text;
}
