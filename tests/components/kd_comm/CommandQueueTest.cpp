/*
 * Checks the command queue below the card calls: how a slot is laid out, how a command is framed,
 * and how replies drain the queue. Commands are placed in numbered slots, the test sends the
 * highest one itself, and each reply, even one dropped for its CRC, makes the control send the
 * next lower slot. The fixture leaves the port closed, so tests that need the line open the
 * station first.
 */
#include "platform/automation/AutomationError.h"
#include "tests/components/kd_comm/StationFixture.h"
#include "tools/kordane_station/Card6Model.h"

namespace {

class CommandQueue : public StationFixture
{
protected:
    // The station takes writes only with a card in it.
    void InsertCard()
    {
        station.InsertCard(std::make_shared<Card6Model>(500001));
        ASSERT_TRUE(WaitForReceive("E6"));
    }
};

} // namespace

TEST_F(CommandQueue, AClosedPortReportsPortNotOpenOncePerCommand)
{
    // Leaves commands in the queue, so the check below shows that a failed send empties it.
    // cmdPending nevertheless stays set.
    Control().makeCommandArray(2, 0xE2, 1, 2);
    Call(KdCommId::Command, {Variant(std::uint8_t{0xF7})});
    Call(KdCommId::Command, {Variant(std::uint8_t{0xF7})});
    EXPECT_EQ(Errors(), (std::vector<std::string>{"021 PortNotOpen", "021 PortNotOpen"}));
    EXPECT_EQ(Control().State().QueueTop(), 0);
    EXPECT_TRUE(Control().State().cmdPending);
}

TEST_F(CommandQueue, ACodeGivenAsANumberIsFramedAsThatCode)
{
    OpenStation();
    // The code arrives as a 16-bit number and must still go out as one byte. 256 does not fit into
    // a byte and throws.
    const Variant result = Call(KdCommId::Command, {Variant(std::int16_t{0xF7})});
    EXPECT_TRUE(result.IsEmpty());
    EXPECT_EQ(Control().State().lastFrame, (ByteArray{0xFF, 0x02, 0xF7, 0x00, 0xF7, 0x00, 0x03}));
    EXPECT_TRUE(WaitForReceive("F7"));
    EXPECT_THROW(Call(KdCommId::Command, {Variant(std::int32_t{256})}), AutomationError);
}

// Filling slot 1 after slot 3 cuts the queue back to one entry, so a run has to be built from slot
// 1 upwards or its higher slots are lost.
TEST_F(CommandQueue, SlotsAreLaidOutAndASmallerIndexDropsTheSlotsAbove)
{
    Control().makeCommandArray(3, 0xE4, 1, 2, Variant(std::uint8_t{3}), Variant("ABCD"));
    EXPECT_EQ(Control().State().cmdQueue[3], (ByteArray{0xE4, 1, 2, 3, 'A', 'B', 'C', 'D'}));
    Control().makeCommandArray(1, 0xE2, 5, 6, Variant::Missing(), Variant(ByteArray{9}));
    EXPECT_EQ(Control().State().QueueTop(), 1);
    EXPECT_EQ(Control().State().cmdQueue[1], (ByteArray{0xE2, 5, 6, 9})) << "a line write has no third address";
}

TEST_F(CommandQueue, EachAcknowledgementSendsTheNextQueuedCommandAndTheLastCompletes)
{
    OpenStation();
    InsertCard();
    ClearEvents();
    for (int slot = 1; slot <= 3; ++slot)
        Control().makeCommandArray(slot, 0xE2, 0, static_cast<std::uint8_t>(slot), Variant::Missing(),
                                   Variant(ByteArray(16, 0x41)));
    // Only the top slot is sent by hand; slots 2 and 1 must follow from the acknowledgements
    // alone.
    Control().Command(Variant(Control().State().cmdQueue[3]));
    ASSERT_TRUE(WaitForReceive("E2"));
    std::vector<std::uint8_t> lines;
    for (const std::string &entry : station.Transcript())
        if (entry.rfind("PC> E2", 0) == 0)
            lines.push_back(static_cast<std::uint8_t>(std::stoi(entry.substr(10, 2), nullptr, 16)));
    EXPECT_EQ(lines, (std::vector<std::uint8_t>{3, 2, 1}));
    EXPECT_EQ(ReceivedCodes(), std::vector<std::string>{"E2"});
    EXPECT_EQ(Control().State().QueueTop(), 0);
}

TEST_F(CommandQueue, ReadsOfAllEightBlocksAreMarked)
{
    OpenStation();
    Call(KdCommId::Command, {Variant(ByteArray{0xE1, 0x08})});
    EXPECT_TRUE(Control().State().read8Blocks);
    Call(KdCommId::Command, {Variant(ByteArray{0x61, 0x08})});
    EXPECT_TRUE(Control().State().read8Blocks);
    // A count of 7 must also clear the mark that the two reads before it set.
    Call(KdCommId::Command, {Variant(ByteArray{0xE1, 0x07})});
    EXPECT_FALSE(Control().State().read8Blocks);
}

TEST_F(CommandQueue, CharacterCommandsAreSentUnframed)
{
    OpenStation();
    Call(KdCommId::BeepIfCardReady);
    EXPECT_TRUE(WaitFor([&] { return station.BeepsForCards() == 1; }));
    // Just the two bytes, without the 02 and 03 that enclose a framed command.
    EXPECT_EQ(Control().State().lastFrame, (ByteArray{0xFF, 0x06}));
}

TEST_F(CommandQueue, AReplyDroppedForItsCrcStillSendsTheNextQueuedCommand)
{
    OpenStation();
    InsertCard();
    ClearEvents();
    for (int slot = 1; slot <= 2; ++slot)
        Control().makeCommandArray(slot, 0xE4, 0, static_cast<std::uint8_t>(slot), Variant(std::uint8_t{0}),
                                   Variant("ABCD"));
    // Hits the reply to slot 2. Its event is lost but slot 1 still goes out, giving two writes and
    // a single E4.
    station.DamageNextCrc();
    Control().Command(Variant(Control().State().cmdQueue[2]));
    ASSERT_TRUE(WaitForReceive("E4"));
    int writes = 0;
    for (const std::string &entry : station.Transcript())
        writes += entry.rfind("PC> E4", 0) == 0 ? 1 : 0;
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(ReceivedCodes(), std::vector<std::string>{"E4"});
}
