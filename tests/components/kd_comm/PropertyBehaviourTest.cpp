/*
 * Puts values into the control and reads them back, through the test host and through property
 * bags, checking which puts are accepted, what gets notified and what survives saving. The helpers
 * work from a table entry alone: the kind of member it points to decides whether it is an array,
 * how its bag key is spelled and which sample value suits it. The bag tests walk the whole table
 * with them, so a new table entry is covered without a new test. Values of differing types are
 * compared as text.
 */
#include "components/kd_comm/KdCommPropertyTable.h"
#include "components/kd_comm/KdReceiver.h"
#include "platform/automation/PropertyBag.h"
#include "tests/components/kd_comm/StationFixture.h"
#include "tests/platform/AutomationErrorNumber.h"

#include <algorithm>

namespace {

using Entry = KdCommPropertyTable::Entry;
using P = KdCommProperties;

constexpr DispId KdS_AutoSend = 0x6803001A;

// Returns the array size for an indexed property, counting slot 0, and 0 for a scalar one. Callers
// use the 0 to decide between a plain key without index and numbered keys.
int SlotsOf(const Entry &entry)
{
    if (std::holds_alternative<P::PunchTexts P::*>(entry.member) ||
        std::holds_alternative<P::PunchRecords P::*>(entry.member))
        return P::PunchSlots;
    if (std::holds_alternative<P::ValueTexts P::*>(entry.member))
        return P::ValueSlots;
    return 0;
}

// Slot 3 of an array entry gives the entry's name followed directly by 3, with no separator; a
// scalar entry ignores the slot.
std::string KeyOf(const Entry &entry, int slot)
{
    return SlotsOf(entry) == 0 ? std::string(entry.name) : entry.name + std::to_string(slot);
}

bool IsBytes(const Entry &entry)
{
    return std::holds_alternative<ByteArray P::*>(entry.member) ||
           std::holds_alternative<P::PunchRecords P::*>(entry.member);
}

// A value of the property's type that differs from its default and from every other property's.
Variant SampleValue(const Entry &entry, int slot)
{
    // The port checks its number and settings and refuses bad ones, so these two entries need real
    // values. They are picked by id before the general cases, as text made from the key would be
    // rejected.
    if (entry.id == KdCommId::CommPort)
        return Variant(std::int16_t{5});
    if (entry.id == KdCommId::Settings)
        return Variant("38400,n,8,1");
    if (std::holds_alternative<bool P::*>(entry.member))
        return Variant(true);
    // The slot number goes into the first byte, so a mix-up between slots of one array shows: slot
    // 3 is shown as "bytes 3 171".
    if (IsBytes(entry))
        return Variant(ByteArray{static_cast<std::uint8_t>(slot), 0xAB});
    return Variant(KeyOf(entry, slot) + " value");
}

// Turns a value into text for comparison. Byte arrays are listed in decimal after the word
// "bytes", so an empty array reads "bytes" and can be told apart from an empty string.
std::string Shown(const Variant &value)
{
    if (value.GetType() != Variant::Type::Bytes)
        return value.ToString();
    std::string text = "bytes";
    for (std::uint8_t byte : value.BytesValue())
        text += " " + std::to_string(byte);
    return text;
}

// Every key the control saves, with a sample value each: slotCount from 1, as a bag holds them.
PropertyBag FullBag()
{
    PropertyBag bag;
    for (const Entry &entry : KdCommPropertyTable::All()) {
        const int slotCount = SlotsOf(entry);
        if (slotCount == 0) {
            // The empty Variant is passed as the default. A bag leaves out a value equal to its
            // default, and no sample equals an empty one, so each sample is stored.
            bag.WriteProperty(entry.name, SampleValue(entry, 0), Variant());
            continue;
        }
        for (int slot = 1; slot < slotCount; ++slot)
            bag.WriteProperty(KeyOf(entry, slot), SampleValue(entry, slot), Variant());
    }
    return bag;
}

// Asks the control directly, without the host, for controls a test builds itself. It passes no
// index, so it suits scalar entries only.
Variant ValueOf(KdComm &control, const Entry &entry)
{
    Arguments none;
    return control.Invoke(entry.id, InvokeKind::PropertyGet, none);
}

class PropertyBehaviour : public StationFixture
{
protected:
    // Reads through the host and adds an index only for array entries; the slot is ignored for
    // scalar ones.
    std::string Get(const Entry &entry, int slot)
    {
        Arguments index;
        if (SlotsOf(entry) > 0)
            index.push_back(Variant(static_cast<std::int16_t>(slot)));
        return Shown(host.GetProperty(entry.id, index));
    }
};

} // namespace

// Each row is one put in a given mode. An error of 0 means the put is stored and notified once;
// otherwise the old value must remain and no notification may follow.
TEST_F(PropertyBehaviour, PutsFollowTheirRulesAndNotifyOnlyWhatTheyStore)
{
    struct Row
    {
        const char *what;
        DispId id;
        bool userMode;
        Variant value;
        int error;
        std::string after;
    };
    const Row rows[] = {
        {"output at run time", KdCommId::KdC_No, true, Variant("7"),
         AutomationError::SetNotSupportedAtRunTime, ""},
        {"output at design time", KdCommId::KdC_No, false, Variant("7"), 0, "7"},
        {"a protocol flag at design time", KdS_AutoSend, false, Variant(true), 0, "True"},
        {"version at design time", KdCommId::Version, false, Variant("9"), AutomationError::SetNotPermitted,
         "100"},
        {"version at run time", KdCommId::Version, true, Variant("9"),
         AutomationError::SetNotSupportedAtRunTime, "100"},
        {"raw frame at design time", KdCommId::AES_Input, false, Variant(ByteArray{1}),
         AutomationError::SetNotPermitted, "bytes"},
        {"tool tip at run time", KdCommId::ToolTip, true, Variant("tip"), 0, "tip"},
        {"old commands at run time", KdCommId::Use_OldStation_Commands, true, Variant(true), 0, "True"},
        {"port number at run time", KdCommId::CommPort, true, Variant(std::int16_t{5}),
         AutomationError::SetNotSupportedAtRunTime, "1"},
        {"port number at design time", KdCommId::CommPort, false, Variant(std::int16_t{5}), 0, "5"},
        {"port number the port rejects", KdCommId::CommPort, false, Variant(std::int16_t{0}),
         SerialPort::ErrorInvalidPortNumber, "1"},
        {"settings the port rejects", KdCommId::Settings, false, Variant("fast"),
         AutomationError::InvalidPropertyValue, "4800,n,8,1"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // A new control for each row keeps a value stored by one row out of the next: the first
        // row expects an empty output, the second stores "7" in the same property.
        CreateControl();
        host.SetUserMode(row.userMode);
        // The host's list may already hold notifications, so only those added after this point are
        // compared with the row.
        const std::size_t changesBefore = host.ChangedProperties().size();
        const int error = ErrorNumberOf([&] { host.SetProperty(row.id, row.value); });
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(Shown(host.GetProperty(row.id)), row.after);
        const std::vector<DispId> changed(host.ChangedProperties().begin() + static_cast<long>(changesBefore),
                                          host.ChangedProperties().end());
        EXPECT_EQ(changed, row.error == 0 ? std::vector<DispId>{row.id} : std::vector<DispId>{});
    }
    EXPECT_TRUE(station.CommandCodes().empty()) << "a put sends nothing to the station";
}

// The put stores and announces the requested state although opening the port throws, so the
// property can read True while the port itself is closed. The second half checks that property,
// port and indicator agree when opening succeeds.
TEST_F(PropertyBehaviour, PortOpenKeepsWhatWasPutEvenWhenThePortFails)
{
    // A frame start shows the receiving indicator; a put that fails leaves it in front.
    KdReceiver(Control()).Receive({0x02});
    EXPECT_EQ(ErrorNumberOf([&] { host.SetProperty(KdCommId::PortOpen, Variant(true)); }),
              SerialPort::ErrorInvalidPortNumber)
        << "port 1 has no device";
    EXPECT_TRUE(host.GetProperty(KdCommId::PortOpen).ToBool());
    EXPECT_EQ(host.ChangedProperties(), std::vector<DispId>{KdCommId::PortOpen});
    EXPECT_EQ(Control().Face().ShownIndicator(), KdCommFace::Receiving);

    // The port number can be put only at design time, so the mode must change before the control
    // is pointed at the station's port.
    host.SetUserMode(false);
    host.SetProperty(KdCommId::CommPort, Variant(std::int16_t{StationPort}));
    host.SetProperty(KdCommId::PortOpen, Variant(true));
    EXPECT_TRUE(Control().Port().PortOpen());
    EXPECT_EQ(Control().Face().ShownIndicator(), KdCommFace::PortIdle);
    host.SetProperty(KdCommId::PortOpen, Variant(false));
    EXPECT_FALSE(host.GetProperty(KdCommId::PortOpen).ToBool());
    EXPECT_FALSE(Control().Port().PortOpen());
    EXPECT_EQ(Control().Face().ShownIndicator(), KdCommFace::PortClosed);
}

// The bag holds two values that differ from their defaults, read by a control that has no host.
// The requested PortOpen state is kept as a property, yet the port stays closed.
TEST_F(PropertyBehaviour, ABagWithOnlySettingsLeavesEverythingElseAtItsDefault)
{
    PropertyBag bag;
    bag.WriteProperty("Settings", Variant("38400,n,8,1"), Variant("4800,n,8,1"));
    bag.WriteProperty("PortOpen", Variant(true), Variant(false));
    KdComm control;
    control.ReadProperties(bag);
    EXPECT_EQ(control.Port().CommPort(), 1);
    EXPECT_EQ(control.Port().Settings(), "38400,n,8,1");
    EXPECT_FALSE(control.Port().PortOpen()) << "PortOpen read from a bag opens nothing";
    const KdCommProperties &p = control.Properties();
    EXPECT_TRUE(p.PortOpen);
    EXPECT_EQ(p.Version, "100");
    EXPECT_EQ(p.ToolTip, "Version:100");
    for (const Entry &entry : KdCommPropertyTable::All()) {
        // Port members are checked above, and array entries cannot be read without an index.
        // PortOpen came from the bag, while Version and ToolTip have defaults that are not empty.
        if (std::holds_alternative<KdCommPropertyTable::PortMember>(entry.member) || SlotsOf(entry) > 0 ||
            entry.id == KdCommId::PortOpen || entry.id == KdCommId::Version || entry.id == KdCommId::ToolTip)
            continue;
        SCOPED_TRACE(entry.name);
        const std::string value = Shown(ValueOf(control, entry));
        // The three accepted texts are an untouched string, Boolean and byte array, in that order.
        EXPECT_TRUE(value.empty() || value == "False" || value == "bytes") << value;
    }
    PropertyBag saved;
    control.WriteProperties(saved);
    EXPECT_EQ(saved.Size(), 2u) << "only the two values that differ from their defaults";
    EXPECT_EQ(control.Face().ShownIndicator(), KdCommFace::PortClosed);
}

// Saves a full set of samples from one control and restores it into another. Equal bag sizes show
// that no key was lost or added on the way.
TEST_F(PropertyBehaviour, EveryPropertyAndSlotSurvivesSavingAndRestoring)
{
    const PropertyBag bag = FullBag();
    Control().ReadProperties(bag);
    PropertyBag saved;
    Control().WriteProperties(saved);
    EXPECT_EQ(saved.Size(), bag.Size());

    // The second control starts without the samples, so what it returns below can only have come
    // from the saved bag.
    CreateControl();
    Control().ReadProperties(saved);
    for (const Entry &entry : KdCommPropertyTable::All()) {
        const int slotCount = SlotsOf(entry);
        // A scalar entry runs once with slot 0, since the bound becomes max(0, 1) = 1. An array
        // entry of N slots runs from 1 to N - 1.
        for (int slot = slotCount == 0 ? 0 : 1; slot < std::max(slotCount, 1); ++slot) {
            SCOPED_TRACE(KeyOf(entry, slot));
            EXPECT_EQ(Get(entry, slot), Shown(SampleValue(entry, slot)));
        }
        if (slotCount > 0) {
            SCOPED_TRACE(KeyOf(entry, 0));
            EXPECT_EQ(Get(entry, 0), IsBytes(entry) ? "bytes" : "") << "slot 0 is never saved";
        }
    }
}

// Shows the reading order by breaking one value at a time: port number, settings, then the table's
// other entries in order. What was read before the refused value stays in place, and what follows
// keeps its default.
TEST_F(PropertyBehaviour, ReadingABagStopsAtAValueThatIsRefused)
{
    const auto &entries = KdCommPropertyTable::All();
    const auto at = [&](const char *name) {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const Entry &e) { return e.name == std::string(name); });
    };
    const auto autoSend = at("KdS_AutoSend");
    // The neighbours in the table show how far reading got. This needs the flag to be present with
    // an entry on both sides, and both must be scalar because they are read without an index.
    const Entry &before = *(autoSend - 1);
    const Entry &after = *(autoSend + 1);
    struct Row
    {
        const char *what;
        const char *key;
        Variant value;
        int port;
        std::string settings;
        bool beforeRead, afterRead;
    };
    // A bad port number leaves port 1 and the default settings. Bad settings come after port 5 was
    // accepted, so that stays. The bad Boolean comes after both, so the entry before it is read
    // too.
    const Row rows[] = {
        {"a port number the port rejects", "CommPort", Variant(std::int16_t{0}), 1, "4800,n,8,1", false,
         false},
        {"settings the port rejects", "Settings", Variant("fast"), 5, "4800,n,8,1", false, false},
        {"a value that is no Boolean", "KdS_AutoSend", Variant("often"), 5, "38400,n,8,1", true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        PropertyBag bag = FullBag();
        // Writing the same key again replaces the good sample, leaving one bad value in an
        // otherwise full bag.
        bag.WriteProperty(row.key, row.value, Variant());
        KdComm control;
        control.InitProperties();
        EXPECT_THROW(control.ReadProperties(bag), AutomationError);
        EXPECT_EQ(control.Port().CommPort(), row.port);
        EXPECT_EQ(control.Port().Settings(), row.settings);
        // Matching the sample means the entry was read; a default would differ from it.
        const bool beforeRead = Shown(ValueOf(control, before)) == Shown(SampleValue(before, 0));
        const bool afterRead = Shown(ValueOf(control, after)) == Shown(SampleValue(after, 0));
        EXPECT_EQ(beforeRead, row.beforeRead);
        EXPECT_EQ(afterRead, row.afterRead);
    }
}
