#pragma once

#include "components/lomexvqt/VqtIds.h"
#include "components/lomexvqt/VqtReading.h"
#include "platform/ComputerClock.h"
#include "platform/ScriptedPrompts.h"
#include "platform/automation/HostedControl.h"
#include "tests/components/lomexvqt/ManualTimerSource.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// One event the control raised: its dispatch id and its argument as text.
struct RaisedEvent
{
    DispId id;
    std::string text;
};

// A tag-reader control hosted as the program hosts it, with port 5 pointing at a device the test
// gives, timers the test fires and a log file in a temporary folder. The computer's clock is never
// set: the moments the control would set are kept. Message boxes get their negative answer unless
// a test scripts another.
class VqtFixture : public testing::Test
{
protected:
    static constexpr int UnitPort = 5;

    void SetUp() override;
    void TearDown() override;

    // Creates the control (again) with port UnitPort resolved to the device.
    VqtReading &CreateControl(const std::string &device);
    VqtReading &Control() { return *m_control; }
    ManualTimerSource &Timers() { return *m_timers; }
    // Unit, modus and ComPrt through the dispatch interface, then StartComm's result.
    int Start(int unit, int modus = ALLDATA);
    Variant Call(DispId id, Arguments arguments = {});
    void Put(DispId id, const Variant &value) { host.SetProperty(id, value); }
    Variant Get(DispId id) { return host.GetProperty(id); }

    std::vector<std::string> Lines() const;
    std::vector<std::string> LogLines() const;
    bool WaitForLines(std::size_t count, int milliseconds = 3000);
    bool WaitFor(const std::function<bool()> &condition, int milliseconds = 3000);
    void Settle(int milliseconds = 80) { QTest::qWait(milliseconds); }
    std::string LastErrorText() const { return m_control->Errors().Last().description; }

    ScriptedPrompts prompts;
    QTemporaryDir folder;
    std::string logPath;
    HostedControl host;
    std::vector<RaisedEvent> events;
    std::vector<QDateTime> clockSettings;

private:
    VqtReading *m_control = nullptr;
    ManualTimerSource *m_timers = nullptr;
    ComputerClockSetter m_previousSetter;
};

// The fields of a line split at ",", the quotes kept.
std::vector<std::string> Fields(const std::string &line);
