#pragma once

#include "components/kd_comm/KdComm.h"
#include "platform/automation/HostedControl.h"
#include "tools/kordane_station/StationSimulator.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// One event the control raised: its dispatch id and its texts.
struct RaisedEvent
{
    DispId id;
    std::vector<std::string> texts;
};

// A simulated station on a pseudo-terminal and a punch-station control hosted as the program hosts
// it, with port 7 pointing at the station. The trace log goes to a temporary data folder.
class StationFixture : public testing::Test
{
protected:
    static constexpr int StationPort = 7;

    void SetUp() override;
    void TearDown() override;

    // Creates the control, with its face in the parent when one is given; port numbers other than
    // stationPort have no device.
    void CreateControl(QWidget *faceParent = nullptr, int stationPort = StationPort);
    KdComm &Control() { return *m_control; }
    Variant Call(DispId id, Arguments arguments = {});
    std::string Text(DispId id, Arguments indexes = {});
    // Initialize(StationPort, 38400, ms_no, "", test) and PortOpen = True, as the host opens it.
    Variant OpenStation(int test = 0);

    bool WaitFor(const std::function<bool()> &condition, int milliseconds = 2000);
    bool WaitForReceive(const std::string &code, int milliseconds = 2000);
    void Settle(int milliseconds = 60) { QTest::qWait(milliseconds); }
    std::vector<std::string> ReceivedCodes() const;
    std::vector<std::string> Errors() const;
    void ClearEvents() { events.clear(); }

    QTemporaryDir dataFolder;
    StationSimulator station;
    HostedControl host;
    std::vector<RaisedEvent> events;

private:
    KdComm *m_control = nullptr;
    QByteArray m_previousDataHome;
};
