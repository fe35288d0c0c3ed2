/*
 * Drives HostedControl through a small in-process control, and ControlRegistry through an ini file
 * in a temporary folder. A call enters the host as a dispatch id, a kind and arguments, reaches
 * SampleControl::Invoke, and comes back as a Variant or an AutomationError. In the other direction
 * the control uses the site for the user mode and change notices, and the sink for events. Both
 * pointers must be set before a name put or a raised event, because the control uses them
 * unchecked.
 */
#include "tests/platform/AutomationErrorNumber.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/ControlRegistry.h"
#include "platform/automation/ControlSite.h"
#include "platform/automation/EventSink.h"
#include "platform/automation/HostedControl.h"
#include "platform/automation/PropertyBag.h"

#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>
#include <fstream>

namespace {

constexpr DispId AddId = 0x60030001;
constexpr DispId RaiseId = 0x60030002;
constexpr DispId NameId = 0x68030001;
constexpr DispId SlotId = 0x68030002;
constexpr DispId EchoEventId = 1;

// A control of a few members, one of each kind, written the way the components write theirs.
class SampleControl : public AutomationControl
{
public:
    // Dispatches on the id, and for the two methods on the kind as well, so a property get with
    // AddId ends in MemberNotFound. The arguments are passed by reference, and what is written
    // into them here is visible to the caller of Invoke.
    Variant Invoke(DispId id, InvokeKind kind, Arguments &arguments) override
    {
        if (id == AddId && kind == InvokeKind::Method) {
            // Changes the argument before adding, so that the result shows the order: with 2 and 5
            // the first becomes 3 and the sum is 8, not 7.
            arguments.at(0) = Variant(arguments.at(0).ToLong() + 1);
            return Variant(arguments.at(0).ToLong() + arguments.at(1).ToLong());
        }
        if (id == RaiseId && kind == InvokeKind::Method) {
            // Returns whatever the event argument holds after OnEvent. A handler that replaces
            // "ping" with "pong" therefore changes the result of the method, which is how the
            // event test sees that the argument travelled by reference.
            Arguments eventArguments{Variant("ping")};
            m_sink->OnEvent(EchoEventId, eventArguments);
            return eventArguments.at(0);
        }
        if (id == NameId)
            return NameProperty(kind, arguments);
        if (id == SlotId)
            return SlotProperty(kind, arguments);
        throw AutomationError(0, AutomationError::MemberNotFound, "Unknown member");
    }
    void SetClientSite(ControlSite *site) override { m_site = site; }
    void Advise(EventSink *sink) override { m_sink = sink; }
    // Gives a freshly attached control a name that differs from the "" used as the default in
    // ReadProperties and WriteProperties, so a test can tell that this initialisation ran.
    void InitProperties() override { m_name = "initial"; }
    void ReadProperties(const PropertyBag &bag) override { m_name = bag.ReadProperty("Name", "").ToString(); }
    void WriteProperties(PropertyBag &bag) const override { bag.WriteProperty("Name", m_name, ""); }
    QWidget *CreateFace(QWidget *parent) override { return new QWidget(parent); }

private:
    // A get needs no site. Any other kind counts as a put, which is refused in user mode before
    // m_name is touched, so a refused put leaves the old name. The change notice goes out after
    // the new name is stored.
    Variant NameProperty(InvokeKind kind, Arguments &arguments)
    {
        if (kind == InvokeKind::PropertyGet)
            return m_name;
        if (m_site->AmbientUserMode())
            throw AutomationError(AutomationError::SetNotSupportedAtRunTime, "Set not supported at run time");
        m_name = arguments.at(0).ToString();
        m_site->OnPropertyChanged(NameId, "Name");
        return {};
    }
    // The index comes first and, for a put, the new value second. The range is checked before
    // either access, so of the three slots indexes 0 to 2 pass while 3 and negative ones throw. A
    // put also returns the slot, now holding the new text.
    Variant SlotProperty(InvokeKind kind, Arguments &arguments)
    {
        const int index = arguments.at(0).ToInteger();
        if (index < 0 || index >= static_cast<int>(m_slots.size()))
            throw AutomationError(AutomationError::SubscriptOutOfRange, "Subscript out of range");
        if (kind == InvokeKind::PropertyPut)
            m_slots[static_cast<std::size_t>(index)] = arguments.at(1).ToString();
        return m_slots[static_cast<std::size_t>(index)];
    }

    // Site and sink are borrowed: the control keeps the plain pointers and deletes neither.
    ControlSite *m_site = nullptr;
    EventSink *m_sink = nullptr;
    std::string m_name;
    std::array<std::string, 3> m_slots;
};

} // namespace

TEST(HostedControl, CallsMethodsAndPropertiesByDispatchId)
{
    // Locals are destroyed in reverse order, so the window goes first and deletes the face as its
    // child. The host must cope with a face that is already gone.
    HostedControl host;
    QWidget window;
    host.AttachControl(std::make_unique<SampleControl>(), &window);
    ASSERT_NE(host.Face(), nullptr);
    EXPECT_EQ(host.Face()->parentWidget(), &window);

    EXPECT_EQ(host.InvokeHelper(AddId, InvokeKind::Method, {Variant(2), Variant(5)}).ToLong(), 8);
    EXPECT_EQ(host.GetProperty(NameId).ToString(), "initial");
    // The index is passed separately from the value, yet SlotProperty finds it at position 0 and
    // the value at position 1. The host has to append the value after the index arguments.
    host.SetProperty(SlotId, "two", {Variant(std::int16_t{2})});
    EXPECT_EQ(host.GetProperty(SlotId, {Variant(std::int16_t{2})}).ToString(), "two");
    EXPECT_EQ(ErrorNumberOf([&] { host.GetProperty(SlotId, {Variant(std::int16_t{3})}); }),
              AutomationError::SubscriptOutOfRange);
}

TEST(HostedControl, TheFaceGoesWithTheControl)
{
    // The window outlives the host here, so an empty child list can only come from the host
    // deleting the face, not from the parent cleaning up.
    QWidget window;
    {
        HostedControl host;
        host.AttachControl(std::make_unique<SampleControl>(), &window);
        EXPECT_EQ(window.findChildren<QWidget *>().size(), 1);
    }
    EXPECT_TRUE(window.findChildren<QWidget *>().isEmpty());
}

TEST(HostedControl, RunTimeRefusesDesignPutsAndDesignModeNotifiesChanges)
{
    HostedControl host;
    host.AttachControl(std::make_unique<SampleControl>(), nullptr);
    // No user mode has been set yet, so this also fixes the host's starting state as run time. The
    // design-time put below works only after SetUserMode(false).
    EXPECT_EQ(ErrorNumberOf([&] { host.SetProperty(NameId, "x"); }), AutomationError::SetNotSupportedAtRunTime);
    EXPECT_EQ(host.GetProperty(NameId).ToString(), "initial");
    host.SetUserMode(false);
    host.SetProperty(NameId, "x");
    EXPECT_EQ(host.GetProperty(NameId).ToString(), "x");
    // Exactly one entry is expected: the refused put must not be listed, and the accepted one is
    // listed once.
    EXPECT_EQ(host.ChangedProperties(), std::vector<DispId>{NameId});
}

TEST(HostedControl, EventsReachTheHandlerWhichMayChangeByReferenceArguments)
{
    HostedControl host;
    host.AttachControl(std::make_unique<SampleControl>(), nullptr);
    std::vector<DispId> events;
    host.SetEventHandler([&](DispId id, Arguments &arguments) {
        events.push_back(id);
        arguments.at(0) = Variant("pong");
    });
    EXPECT_EQ(host.InvokeHelper(RaiseId, InvokeKind::Method).ToString(), "pong");
    EXPECT_EQ(events, std::vector<DispId>{EchoEventId});
}

TEST(HostedControl, AnUnknownMemberAndAMissingControlFail)
{
    HostedControl host;
    EXPECT_THROW(host.InvokeHelper(AddId, InvokeKind::Method), AutomationError);
    host.AttachControl(std::make_unique<SampleControl>(), nullptr);
    // A try block is used instead of EXPECT_THROW because the HResult is checked too. FAIL returns
    // from the test, so reaching it is not mistaken for the expected exception.
    try {
        host.InvokeHelper(0x60039999, InvokeKind::Method);
        FAIL() << "an unknown id must fail";
    } catch (const AutomationError &error) {
        EXPECT_EQ(error.HResult(), AutomationError::MemberNotFound);
    }
}

TEST(ControlRegistry, CreationFailsWithAReasonForUnregisteredOrUnusableLibraries)
{
    QTemporaryDir folder;
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the registry is constructed. One entry is a bare file name, expected to resolve
    // against the folder; the other is an absolute path to the C math library, which is no control
    // library.
    std::ofstream(folder.filePath("controls.ini").toStdString())
        << "[Controls]\r\n{11111111-2222-3333-4444-555555555555}=libmissing.so\r\n"
           "{AAAAAAAA-2222-3333-4444-555555555555}=/lib/x86_64-linux-gnu/libm.so.6\r\n";
    ControlRegistry registry(folder.path().toStdString());
    EXPECT_EQ(registry.LibraryPath("{11111111-2222-3333-4444-555555555555}"),
              folder.filePath("libmissing.so").toStdString());
    EXPECT_EQ(registry.Create("{00000000-0000-0000-0000-000000000000}"), nullptr);
    EXPECT_NE(registry.LastError().find("not registered"), std::string::npos);
    EXPECT_EQ(registry.Create("{11111111-2222-3333-4444-555555555555}"), nullptr);
    EXPECT_FALSE(registry.LastError().empty());
    EXPECT_EQ(registry.Create("{aaaaaaaa-2222-3333-4444-555555555555}"), nullptr);
    EXPECT_FALSE(registry.LastError().empty());

    HostedControl host;
    // The host reports a failed creation by returning false instead of throwing, and stays without
    // a control.
    EXPECT_FALSE(host.CreateControl("{00000000-0000-0000-0000-000000000000}", nullptr, folder.path().toStdString()));
    EXPECT_FALSE(host.IsCreated());
}
