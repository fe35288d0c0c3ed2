/*
 * Runs the control's Initialize call against the simulated station and checks its result, the
 * stored state and the error event. Initialize tries the port, sends an extended probe and,
 * without an answer, a legacy one, and then closes the port again. It returns -1 on success and 0
 * otherwise, and gathers all problems into one error text.
 */
#include "tests/components/kd_comm/StationFixture.h"

#include <algorithm>

namespace {

class Initialize : public StationFixture
{
protected:
    Variant InitializeWith(Variant port, Variant baud, Variant sprint, const char *blocks)
    {
        return Call(KdCommId::Initialize, {std::move(port), std::move(baud), std::move(sprint), Variant(blocks)});
    }
};

} // namespace

TEST_F(Initialize, AnExtendedStationAnswersTheFirstProbe)
{
    const Variant result = InitializeWith(Variant(StationPort), Variant(38400), Variant(ms_no), "");
    EXPECT_EQ(result.ToLong(), -1);
    EXPECT_TRUE(Control().State().stationExtended);
    EXPECT_EQ(Control().State().protocolLevel, 2);
    EXPECT_FALSE(Control().Port().PortOpen());
    // One command is enough here: the extended probe was answered, so the legacy one is not sent.
    EXPECT_EQ(station.CommandCodes(), std::vector<std::uint8_t>{0xF0});
    EXPECT_EQ(Text(KdCommId::KdS_Mode), "M");
    EXPECT_TRUE(ReceivedCodes().empty()) << "the probe raises no ReceiveComplete";
    EXPECT_EQ(Text(KdCommId::Settings), "38400,n,8,1");
    EXPECT_EQ(Control().Face().ShownIndicator(), KdCommFace::PortClosed);
}

TEST_F(Initialize, ALegacyStationAnswersTheSecondProbe)
{
    station.SetExtended(false);
    const Variant result = InitializeWith(Variant(StationPort), Variant(38400), Variant(ms_no), "");
    EXPECT_EQ(result.ToLong(), -1);
    EXPECT_FALSE(Control().State().stationExtended);
    EXPECT_EQ(Control().State().protocolLevel, 1);
    EXPECT_EQ(station.CommandCodes(), (std::vector<std::uint8_t>{0xF0, 0x70}));
    // The port has to be opened again, because Initialize leaves it closed. What the probe found
    // out must survive that.
    Control().PutPortOpen(true);
    Call(KdCommId::GetTime);
    Settle();
    EXPECT_EQ(station.CommandCodes().back(), 'w') << "commands after a legacy probe use the legacy codes";
}

TEST_F(Initialize, NoStationGivesStationNotReadyAfterBothProbes)
{
    // Two, because both probes must stay unanswered; with one, the legacy probe would succeed.
    station.StaySilent(2);
    const Variant result = InitializeWith(Variant(StationPort), Variant(38400), Variant(ms_no), "");
    EXPECT_EQ(result.ToLong(), 0);
    EXPECT_EQ(station.CommandCodes(), (std::vector<std::uint8_t>{0xF0, 0x70}));
    EXPECT_EQ(Errors(), std::vector<std::string>{"099 StationNotReady "});
}

TEST_F(Initialize, EveryProblemIsReportedOnceInReverseOrder)
{
    const Variant result = InitializeWith(Variant(0), Variant(38400), Variant(5), "2217");
    EXPECT_EQ(result.ToLong(), 0);
    EXPECT_EQ(Errors(), std::vector<std::string>{"099 AutoSendBlocks??2217 Sprint??5 StationNotReady Port??0"});
    // The refused port 0 does not replace the port number, which stays at its default of 1.
    EXPECT_EQ(Control().Port().CommPort(), 1);
    EXPECT_TRUE(station.CommandCodes().empty()) << "no probe without an open port";
}

TEST_F(Initialize, AnUnknownBaudRateFallsBackTo4800)
{
    InitializeWith(Variant(StationPort), Variant(9600), Variant(ms_no), "");
    EXPECT_EQ(Text(KdCommId::Settings), "4800,n,8,1");
    ASSERT_EQ(Errors().size(), 1u);
    // Comparing from position 0 tests only the start of the text, so further problems may follow
    // the baud rate.
    EXPECT_EQ(Errors()[0].rfind("099 Baud??9600 ", 0), 0u);
}

TEST_F(Initialize, AutoSendBlockListsMustAscendWithinZeroToSeven)
{
    struct Row
    {
        const char *blocks;
        bool accepted;
    };
    // The refused rows each break one rule: 01677 repeats a block, 10 descends, and 8 is outside
    // the range.
    for (const Row &row : {Row{"0167", true}, Row{"", true}, Row{"01677", false}, Row{"10", false}, Row{"8", false}}) {
        // Errors of the row before must not remain when the next list is tried.
        ClearEvents();
        const Variant result = InitializeWith(Variant(StationPort), Variant(38400), Variant(ms_256), row.blocks);
        EXPECT_EQ(result.ToLong() == -1, row.accepted) << row.blocks;
        EXPECT_EQ(Control().State().autoSendBlocks, row.accepted ? std::string(row.blocks) : std::string())
            << row.blocks;
    }
    // A refused block list does not reset the mode passed in the same call.
    EXPECT_EQ(Control().State().sprintMode, ms_256);
}
