/*
 * Tests SerialPort against a pseudo terminal, so no serial hardware is needed. The test plays the
 * remote device on one end, while the port opens the other end through a resolver that turns port
 * numbers into paths. Received data and events arrive through the Qt event loop, so tests wait
 * with qWaitFor, which keeps the loop running, for up to two seconds. Buffer size and port number
 * have to be set before opening.
 */
#include "tests/platform/AutomationErrorNumber.h"
#include "platform/PseudoTerminal.h"
#include "platform/SerialPort.h"
#include "platform/automation/AutomationError.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class SerialPortOnPseudoTerminal : public testing::Test
{
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
    // terminal.
    void SetUp() override { ASSERT_TRUE(terminal.IsOpen()); }

    // Only port 3 leads to the terminal; other numbers give an empty path, which the port treats
    // as an invalid number. The function refers to the fixture and must not outlive it.
    SerialPort::PortResolver ToTerminal()
    {
        return [this](int portNumber) { return portNumber == 3 ? terminal.SlavePath() : std::string(); };
    }

    PseudoTerminal terminal;
};

} // namespace

TEST_F(SerialPortOnPseudoTerminal, SendsAndReceivesBytesWithTheReceiveEvent)
{
    SerialPort port(ToTerminal());
    port.SetCommPort(3);
    port.SetSettings("38400,n,8,1");
    port.SetInputMode(SerialPort::InputModeKind::Binary);
    port.SetRThreshold(1);
    std::vector<int> events;
    ByteArray received;
    // The handler takes the input away at each event and appends it, since four bytes may arrive
    // in more than one piece.
    port.SetOnComm([&] {
        events.push_back(port.CommEvent());
        const ByteArray chunk = port.Input().ToBytes();
        received.insert(received.end(), chunk.begin(), chunk.end());
    });
    port.SetPortOpen(true);
    EXPECT_EQ(port.DevicePath(), terminal.SlavePath());

    port.Output(ByteArray{0xFF, 0x02, 0x03, 0x10, 0x00});
    QByteArray sent;
    // Adds up what has come so far until five bytes are there, because one read may return only
    // some of them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (sent += terminal.ReadAll()).size() >= 5; }, 2000));
    EXPECT_EQ(sent, QByteArray("\xFF\x02\x03\x10\x00", 5));

    // The length is given because the data holds a zero byte, where a plain C string would end.
    terminal.Write(QByteArray("\x02\xE5\x00\x03", 4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() >= 4; }, 2000));
    EXPECT_EQ(received, (ByteArray{0x02, 0xE5, 0x00, 0x03}));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), SerialPort::comEvReceive);
}

TEST_F(SerialPortOnPseudoTerminal, TextModeAndInputLenTakeCharactersInPortions)
{
    SerialPort port(ToTerminal());
    port.SetCommPort(3);
    port.SetPortOpen(true);
    port.SetInputLen(2);
    terminal.Write("ABCDE");
    ASSERT_TRUE(QTest::qWaitFor([&] { return port.InBufferCount() >= 5; }, 2000));
    EXPECT_EQ(port.Input().StringValue(), "AB");
    // Input took two of the five characters and left three. Setting the count to 0 then discards
    // those.
    EXPECT_EQ(port.InBufferCount(), 3);
    port.SetInBufferCount(0);
    EXPECT_EQ(port.InBufferCount(), 0);
}

TEST_F(SerialPortOnPseudoTerminal, InputBeyondTheBufferSizeIsDroppedWithTheOverflowEvent)
{
    SerialPort port(ToTerminal());
    port.SetCommPort(3);
    port.SetInBufferSize(4);
    std::vector<int> events;
    port.SetOnComm([&] { events.push_back(port.CommEvent()); });
    port.SetPortOpen(true);
    // Six characters meet a buffer of four: the first event is the overflow, and four characters
    // remain.
    terminal.Write("123456");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.empty(); }, 2000));
    EXPECT_EQ(events.front(), SerialPort::comEventRxOver);
    EXPECT_EQ(port.InBufferCount(), 4);
}

TEST_F(SerialPortOnPseudoTerminal, TheDeviceIsHeldExclusivelyAndCanBeOpenedAgainAfterClosing)
{
    SerialPort first(ToTerminal());
    SerialPort second(ToTerminal());
    first.SetCommPort(3);
    second.SetCommPort(3);
    first.SetPortOpen(true);
    // The second port must fail and stay closed while the first holds the device, and must be
    // usable once the first lets go.
    EXPECT_NE(ErrorNumberOf([&] { second.SetPortOpen(true); }), 0);
    EXPECT_FALSE(second.PortOpen());
    first.SetPortOpen(false);
    second.SetPortOpen(true);
    EXPECT_TRUE(second.PortOpen());
}

TEST_F(SerialPortOnPseudoTerminal, RefusalsCarryTheControlsErrorNumbers)
{
    SerialPort port(ToTerminal());
    EXPECT_EQ(ErrorNumberOf([&] { port.SetCommPort(0); }), SerialPort::ErrorInvalidPortNumber);
    // The refused number 0 leaves the initial port 1 in place. The resolver has no path for it, so
    // opening fails with the same error number.
    EXPECT_EQ(port.CommPort(), 1);
    EXPECT_EQ(ErrorNumberOf([&] { port.SetPortOpen(true); }), SerialPort::ErrorInvalidPortNumber);
    EXPECT_EQ(ErrorNumberOf([&] { port.SetSettings("38400,x,8,1"); }), AutomationError::InvalidPropertyValue);
    EXPECT_EQ(ErrorNumberOf([&] { port.SetSettings("fast"); }), AutomationError::InvalidPropertyValue);
    EXPECT_EQ(ErrorNumberOf([&] { port.Output("x"); }), SerialPort::ErrorPortNotOpen);
    port.SetCommPort(3);
    port.SetPortOpen(true);
    EXPECT_EQ(ErrorNumberOf([&] { port.SetCommPort(4); }), SerialPort::ErrorPortAlreadyOpen);
    EXPECT_EQ(ErrorNumberOf([&] { port.SetInBufferSize(64); }), SerialPort::ErrorOperationWhileOpen);
    // Unlike the port number and the buffer size, the line settings may be changed while the port
    // is open.
    port.SetSettings("4800,n,8,1");
    EXPECT_EQ(port.Settings(), "4800,n,8,1");
}

TEST_F(SerialPortOnPseudoTerminal, AHandlerReadingInPortionsRunsAgainWhileInputWaits)
{
    SerialPort port(ToTerminal());
    port.SetCommPort(3);
    port.SetInputLen(2);
    port.SetRThreshold(1);
    std::string received;
    int runs = 0;
    port.SetOnComm([&] {
        ++runs;
        received += port.Input().StringValue();
    });
    port.SetPortOpen(true);
    terminal.Write("ABCDEFGHI");
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() >= 9; }, 2000)) << "got " << received;
    EXPECT_EQ(received, "ABCDEFGHI");
    // Nine characters in portions of two need five runs: four with two characters and a last one
    // with a single character. No new data arrives in between, so the port itself has to call the
    // handler again.
    EXPECT_EQ(runs, 5);
}

TEST_F(SerialPortOnPseudoTerminal, AHandlerThatReadsNothingIsNotRunAgainUntilMoreInputArrives)
{
    SerialPort port(ToTerminal());
    port.SetCommPort(3);
    port.SetRThreshold(1);
    int runs = 0;
    port.SetOnComm([&] { ++runs; });
    port.SetPortOpen(true);
    terminal.Write("AB");
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs > 0; }, 2000));
    // Gives a wrong second run time to happen. Repeating the event for a handler that takes
    // nothing would go on without end.
    QTest::qWait(50);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(port.InBufferCount(), 2);
}

TEST_F(SerialPortOnPseudoTerminal, AnInjectedLineEventReachesTheHandlerWithItsNumber)
{
    SerialPort port(ToTerminal());
    std::vector<int> events;
    port.SetOnComm([&] { events.push_back(port.CommEvent()); });
    // The port is not open and no waiting is needed: the handler has run by the time each call
    // returns.
    port.InjectCommEvent(SerialPort::comEventFrame);
    port.InjectCommEvent(SerialPort::comEvCD);
    EXPECT_EQ(events, (std::vector<int>{SerialPort::comEventFrame, SerialPort::comEvCD}));
    EXPECT_EQ(port.CommEvent(), SerialPort::comEvCD);
}

TEST(SerialPortDevice, ADeviceThatGoesAwayClosesThePort)
{
    auto device = std::make_unique<PseudoTerminal>();
    ASSERT_TRUE(device->IsOpen());
    const std::string path = device->SlavePath();
    // The path is copied into the resolver because the terminal object is destroyed later. The
    // number is ignored, so the port opens with its initial setting.
    SerialPort port([path](int) { return path; });
    port.SetRThreshold(1);
    port.SetPortOpen(true);
    // Destroying the terminal takes the device away. The port has to notice this and close itself,
    // and closing it once more must do no harm.
    device.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !port.PortOpen(); }, 2000));
    EXPECT_NO_THROW(port.SetPortOpen(false));
}
