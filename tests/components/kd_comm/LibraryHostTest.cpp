#include "components/kd_comm/KdCommFactory.h"
#include "components/kd_comm/KdCommIds.h"
#include "platform/automation/HostedControl.h"
#include "tests/components/kd_comm/PrivateProgramFolder.h"
#include "tools/kordane_station/Card5Model.h"
#include "tools/kordane_station/StationSimulator.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

constexpr int StationPort = 7;

// The program's way of hosting the control: created by class identifier from the built library,
// called by dispatch id, its events sunk by dispatch id.
class LibraryHost
{
public:
    LibraryHost()
    {
        qputenv("XDG_DATA_HOME", dataFolder.path().toUtf8());
        PrivateProgramFolder::RegisterControlAndPort(KdCommClassId, StationPort, station.DevicePath());
        created = host.CreateControl(KdCommClassId, &window);
        host.SetEventHandler([this](DispId id, Arguments &arguments) {
            if (id == KdCommId::ReceiveComplete)
                received.push_back(arguments.at(0).ToString());
            else
                errors.push_back(arguments.at(0).ToString() + " " + arguments.at(1).ToString());
        });
    }

    Variant Call(DispId id, Arguments arguments = {}) { return host.InvokeHelper(id, InvokeKind::Method, arguments); }

    bool Receives(const std::string &code)
    {
        const std::size_t seen = received.size();
        return QTest::qWaitFor(
            [&] { return std::find(received.begin() + static_cast<long>(seen), received.end(), code) != received.end(); },
            3000);
    }

    void Open()
    {
        ASSERT_EQ(Call(KdCommId::Initialize, {Variant(StationPort), Variant(38400), Variant(0), Variant(""), Variant(0)})
                      .ToLong(),
                  -1);
        QTest::qWait(500);
        host.SetProperty(KdCommId::PortOpen, Variant(true));
    }

    QTemporaryDir dataFolder;
    StationSimulator station;
    QWidget window;
    HostedControl host;
    bool created = false;
    std::vector<std::string> received;
    std::vector<std::string> errors;
};

} // namespace

TEST(KdCommLibrary, AHostCreatesTheControlByClassIdentifierAndTalksToTheStation)
{
    std::string output;
    EXPECT_TRUE(PrivateProgramFolder::RunTest("KdCommLibraryHost.DISABLED_OpensCommandsAndSurvivesFaults", output))
        << output;
}

TEST(KdCommLibraryHost, DISABLED_OpensCommandsAndSurvivesFaults)
{
    LibraryHost program;
    ASSERT_TRUE(program.created) << program.host.LastError();
    ASSERT_NE(program.host.Face(), nullptr);
    EXPECT_EQ(program.host.GetProperty(KdCommId::Version).ToString(), "100");
    program.Open();
    program.Call(KdCommId::SetModeDirect);
    EXPECT_TRUE(program.Receives("F0"));
    program.Call(KdCommId::GetTime);
    EXPECT_TRUE(program.Receives("F7"));
    EXPECT_FALSE(program.host.GetProperty(KdCommId::KdS_Time).ToString().empty());

    program.Call(KdCommId::Command, {Variant(ByteArray{0xF1})});
    EXPECT_TRUE(program.Receives("F1"));
    program.station.AnswerWithNak(2);
    program.Call(KdCommId::Command, {Variant(ByteArray{0xF7})});
    EXPECT_TRUE(program.Receives("F7"));
    program.station.DamageNextCrc();
    program.Call(KdCommId::GetTime);
    QTest::qWait(100);
    program.station.SplitNextReply();
    program.station.SendGarbageFirst("xyz");
    program.Call(KdCommId::GetTime);
    EXPECT_TRUE(program.Receives("F7"));
    program.station.InsertCard(std::make_shared<Card5Model>(1, 4321));
    EXPECT_TRUE(program.Receives("E5"));
    EXPECT_EQ(program.host.GetProperty(KdCommId::KdC_No).ToString(), "4321");
    EXPECT_TRUE(program.errors.empty());
}
