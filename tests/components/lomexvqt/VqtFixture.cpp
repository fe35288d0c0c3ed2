/*
 * Hosts the control for the other tests and replaces its surroundings: port lookup, timers, log
 * file and the setting of the computer's clock. A derived SetUp must call this one first, because
 * CreateControl uses the log path set here. Properties and methods go through the host's dispatch
 * interface, and raised events gather in one list that Lines filters. Waiting runs the Qt event
 * loop, which lets port data and queued calls be handled.
 */
#include "tests/components/lomexvqt/VqtFixture.h"

#include <fstream>

void VqtFixture::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    logPath = folder.filePath("reader.log").toStdString();
    m_previousSetter = InstallComputerClockSetter([this](const QDateTime &moment) { clockSettings.push_back(moment); });
}

void VqtFixture::TearDown()
{
    // The setter is global and the installed one captures this fixture, so it must be replaced
    // before the fixture is destroyed.
    InstallComputerClockSetter(m_previousSetter);
}

VqtReading &VqtFixture::CreateControl(const std::string &device)
{
    auto timers = std::make_unique<ManualTimerSource>();
    // The raw pointer is taken before ownership moves into the control. Like m_control it is only
    // borrowed, and a further CreateControl points both at the new objects.
    m_timers = timers.get();
    // Ports other than UnitPort resolve to an empty device, which tests use to make a start fail.
    auto control = std::make_unique<VqtReading>(
        [device](int portNumber) { return portNumber == UnitPort ? device : std::string(); }, std::move(timers));
    m_control = control.get();
    host.AttachControl(std::move(control), nullptr);
    host.SetEventHandler([this](DispId id, Arguments &arguments) { events.push_back({id, arguments.at(0).ToString()}); });
    host.SetProperty(VqtId::LogFile, Variant(logPath));
    host.SetProperty(VqtId::ComPrt, Variant(std::int16_t{UnitPort}));
    return *m_control;
}

int VqtFixture::Start(int unit, int modus)
{
    Put(VqtId::Unit, Variant(static_cast<std::int16_t>(unit)));
    // The mode goes last because BADGE may change the unit that was just put.
    Put(VqtId::modus, Variant(static_cast<std::int16_t>(modus)));
    return Call(VqtId::StartComm).ToInteger();
}

Variant VqtFixture::Call(DispId id, Arguments arguments)
{
    return host.InvokeHelper(id, InvokeKind::Method, std::move(arguments));
}

std::vector<std::string> VqtFixture::Lines() const
{
    std::vector<std::string> lines;
    for (const RaisedEvent &raised : events)
        if (raised.id == VqtId::GetNextBadge)
            lines.push_back(raised.text);
    return lines;
}

std::vector<std::string> VqtFixture::LogLines() const
{
    std::ifstream log(logPath, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) {
        // getline removes the LF but leaves the CR, so a line without one was not ended properly.
        // EXPECT reports it and reading goes on.
        EXPECT_FALSE(line.empty() || line.back() != '\r') << "every line ends with CR LF";
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool VqtFixture::WaitForLines(std::size_t count, int milliseconds)
{
    return WaitFor([&] { return Lines().size() >= count; }, milliseconds);
}

bool VqtFixture::WaitFor(const std::function<bool()> &condition, int milliseconds)
{
    return QTest::qWaitFor(condition, milliseconds);
}

std::vector<std::string> Fields(const std::string &line)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma = line.find(','); comma != std::string::npos; comma = line.find(',', start)) {
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    // The rest after the last comma is added too, so an empty line gives one empty field. Quotes
    // are not considered: a comma inside a quoted text would split it.
    fields.push_back(line.substr(start));
    return fields;
}
