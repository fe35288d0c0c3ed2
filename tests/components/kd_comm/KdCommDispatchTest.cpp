/*
 * Exercises the control as a host does, through numeric dispatch ids for methods, property gets
 * and property puts. The tests cover the property table, the defaults, which puts are allowed at
 * run time and at design time, the limits of indexed properties, and saving to a property bag and
 * loading from it. The host starts in user mode, so a test that has to write output properties
 * must switch that off first.
 */
#include "components/kd_comm/KdCommPropertyTable.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/PropertyBag.h"
#include "tests/components/kd_comm/StationFixture.h"
#include "tests/platform/AutomationErrorNumber.h"

#include <set>

namespace {

constexpr DispId KdC_CourseValue = 0x68030035;

using KdCommDispatch = StationFixture;

} // namespace

TEST(KdCommPropertyTable, HoldsEveryPropertyOnceWithItsDispatchId)
{
    const auto &entries = KdCommPropertyTable::All();
    EXPECT_EQ(entries.size(), 105u);
    std::set<DispId> ids;
    for (const auto &entry : entries)
        ids.insert(entry.id);
    // 105 distinct ids between 0x68030000 and 0x68030068 leave no gap, because that range has
    // exactly 0x68 + 1 = 105 values. An entry added with a repeated id would make the set smaller
    // than the table.
    EXPECT_EQ(ids.size(), 105u);
    EXPECT_EQ(*ids.begin(), 0x68030000);
    EXPECT_EQ(*ids.rbegin(), 0x68030068);
    EXPECT_STREQ(KdCommPropertyTable::Find(0x68030039)->name, "KdC_PunchingCounter");
}

TEST_F(KdCommDispatch, DefaultsAtCreation)
{
    EXPECT_EQ(Text(KdCommId::Version), "100");
    EXPECT_EQ(Text(KdCommId::ToolTip), "Version:100");
    EXPECT_FALSE(host.GetProperty(KdCommId::PortOpen).ToBool());
    EXPECT_FALSE(host.GetProperty(KdCommId::Use_OldStation_Commands).ToBool());
    EXPECT_EQ(host.GetProperty(KdCommId::CommPort).ToInteger(), 1);
    EXPECT_EQ(Text(KdCommId::Settings), "4800,n,8,1");
    EXPECT_EQ(Text(KdCommId::KdC_No), "");
    EXPECT_EQ(host.GetProperty(KdCommId::AES_Input).ToBytes(), ByteArray{});
}

TEST_F(KdCommDispatch, MethodsGetsAndPutsByDispatchId)
{
    // 45296 = 12 * 3600 + 34 * 60 + 56. The seconds are passed as a text.
    EXPECT_EQ(Call(KdCommId::zeit, {Variant("45296")}).ToString(), "12:34:56");
    EXPECT_EQ(Call(KdCommId::ViewHex, {Variant(ByteArray{0x02, 0xF0})}).ToString(), "02-F0");
    EXPECT_EQ(Call(KdCommId::makeSendArray, {Variant(std::uint8_t{0xF7})}).ToBytes(),
              (ByteArray{0xFF, 0x02, 0xF7, 0x00, 0xF7, 0x00, 0x03}));
    EXPECT_EQ(Call(KdCommId::BinToNum, {Variant(ByteArray{1, 0})}).ToDouble(), 256);
    // The result matches 0x0102C0 shifted right by six bits: 258 * 4 + 3 = 1035, where the top two
    // bits of 0xC0 give the 3.
    EXPECT_EQ(Call(KdCommId::aGibKdSNr, {Variant(ByteArray{0x01, 0x02, 0xC0})}).ToString(), "1035");
    EXPECT_TRUE(Call(KdCommId::isAllBytes, {Variant(ByteArray{7, 7}), Variant(std::uint8_t{7})}).ToBool());

    host.SetProperty(KdCommId::Use_OldStation_Commands, Variant(true));
    EXPECT_TRUE(host.GetProperty(KdCommId::Use_OldStation_Commands).ToBool());
    host.SetProperty(KdCommId::ToolTip, Variant("tip"));
    EXPECT_EQ(Text(KdCommId::ToolTip), "tip");
    // Each accepted put is reported once, in the order of the puts; the method calls above report
    // nothing.
    EXPECT_EQ(host.ChangedProperties(), (std::vector<DispId>{KdCommId::Use_OldStation_Commands, KdCommId::ToolTip}));
}

TEST_F(KdCommDispatch, RunTimePutsOfOutputsAreRefused)
{
    EXPECT_EQ(ErrorNumberOf([&] { host.SetProperty(KdCommId::KdC_No, Variant("1")); }),
              AutomationError::SetNotSupportedAtRunTime);
    EXPECT_EQ(ErrorNumberOf([&] { host.SetProperty(KdCommId::Version, Variant("1")); }),
              AutomationError::SetNotSupportedAtRunTime);
    EXPECT_EQ(ErrorNumberOf([&] { host.SetProperty(KdCommId::CommPort, Variant(std::int16_t{3})); }),
              AutomationError::SetNotSupportedAtRunTime);
    EXPECT_EQ(Text(KdCommId::KdC_No), "");
    // A refused put must not announce a change either, or the host would read the old value again
    // as if it were new.
    EXPECT_TRUE(host.ChangedProperties().empty());

    // Outside user mode, that is at design time, the same put is accepted. Version stays
    // read-only, but is refused with another error number than at run time.
    host.SetUserMode(false);
    host.SetProperty(KdCommId::KdC_No, Variant("123"));
    EXPECT_EQ(Text(KdCommId::KdC_No), "123");
    EXPECT_EQ(ErrorNumberOf([&] { host.SetProperty(KdCommId::Version, Variant("1")); }),
              AutomationError::SetNotPermitted);
}

TEST_F(KdCommDispatch, IndexedPropertiesCheckTheirSlots)
{
    // The valid slots are 0 to 192, both ends included, so the first value refused upwards is 193.
    EXPECT_EQ(Text(KdCommId::KdC_PunchingTimes, {Variant(std::int16_t{192})}), "");
    EXPECT_EQ(Text(KdCommId::KdC_PunchingTimes, {Variant(std::int16_t{0})}), "");
    EXPECT_EQ(ErrorNumberOf([&] { Text(KdCommId::KdC_PunchingTimes, {Variant(std::int16_t{193})}); }),
              AutomationError::SubscriptOutOfRange);
    EXPECT_EQ(ErrorNumberOf([&] { Text(KdCommId::KdC_PunchingTimes, {Variant(std::int16_t{-1})}); }),
              AutomationError::SubscriptOutOfRange);
    // This property has five slots, 0 to 4, so the limit belongs to the property and is not
    // shared.
    EXPECT_EQ(Text(KdC_CourseValue, {Variant(std::int16_t{4})}), "");
    EXPECT_EQ(ErrorNumberOf([&] { Text(KdC_CourseValue, {Variant(std::int16_t{5})}); }),
              AutomationError::SubscriptOutOfRange);
}

TEST_F(KdCommDispatch, UnknownMembersFail)
{
    EXPECT_THROW(Call(0x60030099), AutomationError);
    const Variant nothingToWrite = Call(KdCommId::Write_Kd6);
    // The type is checked as well as the value, because a successful write returns a Boolean while
    // a call without arguments returns the Long 0.
    EXPECT_TRUE(nothingToWrite.GetType() == Variant::Type::Long && nothingToWrite.ToLong() == 0);
}

TEST_F(KdCommDispatch, PropertiesSurviveTheBagExceptSlotZero)
{
    // Design time is needed for the puts below, since output properties are refused at run time.
    host.SetUserMode(false);
    host.SetProperty(KdCommId::Settings, Variant("38400,n,8,1"));
    host.SetProperty(KdCommId::KdC_PunchingTimes, Variant("10:00:00"), {Variant(std::int16_t{12})});
    host.SetProperty(KdCommId::KdC_PunchingTimes, Variant("slot zero"), {Variant(std::int16_t{0})});
    // This id is KdS_ExtendedProtocol, as the check on the restored control shows.
    host.SetProperty(0x6803000D, Variant(true));
    PropertyBag bag;
    Control().WriteProperties(bag);
    // A slot is stored under the property name followed by its number. Slot 0 can be set but is
    // not written, so its text is lost on loading.
    EXPECT_TRUE(bag.Contains("KdC_PunchingTimes12"));
    EXPECT_FALSE(bag.Contains("KdC_PunchingTimes0"));
    EXPECT_FALSE(bag.Contains("CommPort"));

    KdComm restored;
    // The defaults are set before the bag is read, so a property without a stored value keeps its
    // default, as ToolTip does below.
    restored.InitProperties();
    restored.ReadProperties(bag);
    EXPECT_EQ(restored.Port().Settings(), "38400,n,8,1");
    EXPECT_EQ(restored.Properties().KdC_PunchingTimes[12], "10:00:00");
    EXPECT_EQ(restored.Properties().KdC_PunchingTimes[0], "");
    EXPECT_TRUE(restored.Properties().KdS_ExtendedProtocol);
    EXPECT_EQ(restored.Properties().ToolTip, "Version:100");
}
