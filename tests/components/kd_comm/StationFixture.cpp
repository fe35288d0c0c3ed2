/*
 * Sets up a control wired to the simulated station and records the events it raises. SetUp
 * redirects the data folder before it creates the control, and TearDown puts the environment back.
 * Calls and properties go through the host by dispatch id, and the waiting methods run the event
 * loop, in which the simulator and the control exchange their frames.
 */
#include "tests/components/kd_comm/StationFixture.h"

void StationFixture::SetUp()
{
    ASSERT_TRUE(station.IsOpen());
    m_previousDataHome = qgetenv("XDG_DATA_HOME");
    // Must come before the control is created, because the control makes its log folder at that
    // moment.
    qputenv("XDG_DATA_HOME", dataFolder.path().toUtf8());
    CreateControl();
}

void StationFixture::TearDown()
{
    qputenv("XDG_DATA_HOME", m_previousDataHome);
}

void StationFixture::CreateControl(QWidget *faceParent, int stationPort)
{
    const std::string device = station.DevicePath();
    // The device path is captured by value, so the lookup does not depend on this function's local
    // variable. Other port numbers give an empty path.
    auto control = std::make_unique<KdComm>(
        [device, stationPort](int portNumber) { return portNumber == stationPort ? device : std::string(); });
    // Kept before the move, since the host owns the control from then on and the local pointer is
    // empty.
    m_control = control.get();
    host.AttachControl(std::move(control), faceParent);
    host.SetEventHandler([this](DispId id, Arguments &arguments) {
        RaisedEvent raised{id, {}};
        for (const Variant &argument : arguments)
            raised.texts.push_back(argument.ToString());
        events.push_back(raised);
    });
}

Variant StationFixture::Call(DispId id, Arguments arguments)
{
    return host.InvokeHelper(id, InvokeKind::Method, std::move(arguments));
}

std::string StationFixture::Text(DispId id, Arguments indexes)
{
    return host.GetProperty(id, std::move(indexes)).ToString();
}

Variant StationFixture::OpenStation(int test)
{
    const Variant result = Call(KdCommId::Initialize, {Variant(StationPort), Variant(38400), Variant(ms_no),
                                                       Variant(""), Variant(test)});
    // The port is opened only after Initialize has set its number and speed. The value returned is
    // that of Initialize.
    host.SetProperty(KdCommId::PortOpen, Variant(true));
    return result;
}

bool StationFixture::WaitFor(const std::function<bool()> &condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}

bool StationFixture::WaitForReceive(const std::string &code, int milliseconds)
{
    // Only events raised from here on count, so an earlier reply with the same code cannot satisfy
    // the wait. Call this right after the command, before anything else runs the event loop.
    const std::size_t seen = events.size();
    return WaitFor(
        [&] {
            for (std::size_t index = seen; index < events.size(); ++index)
                if (events[index].id == KdCommId::ReceiveComplete && events[index].texts.at(0) == code)
                    return true;
            return false;
        },
        milliseconds);
}

std::vector<std::string> StationFixture::ReceivedCodes() const
{
    std::vector<std::string> codes;
    for (const RaisedEvent &raised : events)
        if (raised.id == KdCommId::ReceiveComplete)
            codes.push_back(raised.texts.at(0));
    return codes;
}

std::vector<std::string> StationFixture::Errors() const
{
    std::vector<std::string> errors;
    for (const RaisedEvent &raised : events)
        if (raised.id == KdCommId::Error)
            errors.push_back(raised.texts.at(0) + " " + raised.texts.at(1));
    return errors;
}
