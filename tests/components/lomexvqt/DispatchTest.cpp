/*
 * Drives the control through numeric ids, as an automation host does, and checks values, result
 * types, error numbers, change notices and stored properties. Most tests go through the fixture's
 * host, whose control is wired to a simulated recorder, so starting the port really opens a device
 * and the commands sent can be read back. Tests that need a control without that host build a
 * VqtReading of their own and invoke it directly. Where the current time matters, a fixed clock
 * has to be in place before InitProperties runs.
 */
#include "components/lomexvqt/VqtDates.h"
#include "platform/FixedClock.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/PropertyBag.h"
#include "tests/components/lomexvqt/VqtFixture.h"
#include "tools/lomex_units/BkxRecorder.h"

#include <QLineEdit>
#include <QWidget>

#include <filesystem>

namespace {

// Runs the call and turns its outcome into one number that a test can compare: 0 when nothing was
// thrown, the error's Number when it has one, else its HResult. That is why some expectations cast
// an HResult code to int while others compare a plain number. Exceptions of other types pass
// through.
int ErrorNumber(const std::function<void()> &call)
{
    try {
        call();
    } catch (const AutomationError &error) {
        return error.Number() != 0 ? error.Number() : static_cast<int>(error.HResult());
    }
    return 0;
}

class VqtDispatch : public VqtFixture
{
protected:
    // The base fixture is set up first, then the control is created on the device path of the
    // recorder, which already exists as a member.
    void SetUp() override
    {
        VqtFixture::SetUp();
        CreateControl(recorder.DevicePath());
    }

    BkxRecorder recorder;
};

} // namespace

TEST_F(VqtDispatch, ANewControlHasTheDefaultsAndShowsItsVersion)
{
    VqtReading control;
    EXPECT_EQ(control.Face().Text1(), std::string("Version ") + LOMEXVQT_VERSION_TEXT);
    // A dot at index 1 means the major number has exactly one digit, so a version such as 10.0.0
    // would fail here.
    EXPECT_EQ(std::string(LOMEXVQT_VERSION_TEXT).find('.'), 1u) << "major.minor.revision";
    // The clock is fixed before InitProperties, because the default start time is the time of that
    // call and is compared below with LocalNow for exact equality.
    FixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(8, 0, 0)));
    control.InitProperties();
    Arguments none;
    EXPECT_EQ(control.Invoke(VqtId::Unit, InvokeKind::PropertyGet, none).GetType(), Variant::Type::Integer);
    EXPECT_EQ(control.Invoke(VqtId::Unit, InvokeKind::PropertyGet, none).ToInteger(), ZNK2);
    EXPECT_EQ(control.Invoke(VqtId::modus, InvokeKind::PropertyGet, none).ToInteger(), ALLDATA);
    EXPECT_EQ(control.Invoke(VqtId::ComPrt, InvokeKind::PropertyGet, none).ToInteger(), 1);
    EXPECT_EQ(control.Invoke(VqtId::iSpool, InvokeKind::PropertyGet, none).GetType(), Variant::Type::Long);
    const Variant start = control.Invoke(VqtId::ZNK2Start, InvokeKind::PropertyGet, none);
    EXPECT_EQ(start.GetType(), Variant::Type::Date);
    EXPECT_EQ(VqtDates::FromVariant(start), LocalNow());
    // The default log file is a full path in the current working directory, so the expectation
    // depends on where the tests are started.
    EXPECT_EQ(control.Invoke(VqtId::LogFile, InvokeKind::PropertyGet, none).ToString(),
              (std::filesystem::current_path() / "VQREAD1.LOG").string());
    EXPECT_EQ(control.Port().Settings(), "4800,n,8,1");
}

TEST_F(VqtDispatch, EveryPropertyIsSetAndReadByItsIdWithItsChangeNotice)
{
    struct Case
    {
        DispId id;
        Variant value;
        const char *text;
    };
    // Each value is put with the type the property takes. 70000 does not fit into 16 bits, so it
    // shows that iSpool keeps a 32-bit value.
    const Case cases[] = {{VqtId::Unit, std::int16_t{4}, "4"},         {VqtId::modus, std::int16_t{1}, "1"},
                          {VqtId::LogFile, "x.log", "x.log"},           {VqtId::ComPrt, std::int16_t{3}, "3"},
                          {VqtId::iSpool, std::int32_t{70000}, "70000"}, {VqtId::iGetMessage, std::int32_t{9}, "9"},
                          {VqtId::iSetClock, std::int16_t{1}, "1"},     {VqtId::iClearMem, std::int16_t{1}, "1"},
                          {VqtId::iGetStatus, std::int16_t{3}, "3"},    {VqtId::iNewSession, std::int16_t{5}, "5"}};
    for (const Case &c : cases) {
        // The count taken before the put lets the test prove that one put raises exactly one
        // notice, not merely that some notice exists.
        const std::size_t notices = host.ChangedProperties().size();
        Put(c.id, c.value);
        EXPECT_EQ(Get(c.id).ToString(), c.text) << c.id;
        ASSERT_EQ(host.ChangedProperties().size(), notices + 1) << c.id;
        EXPECT_EQ(host.ChangedProperties().back(), c.id);
    }
    // Text is accepted where it converts: a date written day first for the start time, and "2" for
    // the unit.
    Put(VqtId::ZNK2Start, Variant("05.04.2003 18:47:31"));
    EXPECT_EQ(VqtDates::FromVariant(Get(VqtId::ZNK2Start)), QDateTime(QDate(2003, 4, 5), QTime(18, 47, 31)));
    Put(VqtId::Unit, Variant("2"));
    EXPECT_EQ(Get(VqtId::Unit).ToInteger(), READUNIT);
}

TEST_F(VqtDispatch, WrongArgumentsGiveTheAutomationErrors)
{
    EXPECT_EQ(ErrorNumber([&] { Put(VqtId::Unit, Variant("many")); }), AutomationError::TypeMismatch);
    // 70000 is above 32767, the largest 16-bit integer, so a number that is valid as a Long still
    // overflows as a unit.
    EXPECT_EQ(ErrorNumber([&] { Put(VqtId::Unit, Variant(std::int32_t{70000})); }), AutomationError::Overflow);
    EXPECT_EQ(ErrorNumber([&] { Put(VqtId::ZNK2Start, Variant("yesterday")); }), AutomationError::TypeMismatch);
    EXPECT_EQ(ErrorNumber([&] { Call(VqtId::Spool); }), static_cast<int>(AutomationError::BadParameterCount));
    // A missing argument is not the same as none: it fills the place, so the parameter count is
    // right, and the error says instead that the value is required.
    EXPECT_EQ(ErrorNumber([&] { Call(VqtId::Spool, {Variant::Missing()}); }), AutomationError::ArgumentNotOptional);
    EXPECT_EQ(ErrorNumber([&] { Call(VqtId::GetMessage, {Variant("seven")}); }), AutomationError::TypeMismatch);
    EXPECT_EQ(ErrorNumber([&] { Call(VqtId::StopComm, {Variant(1)}); }),
              static_cast<int>(AutomationError::BadParameterCount));
    EXPECT_EQ(ErrorNumber([&] { Call(0x60030099); }), static_cast<int>(AutomationError::MemberNotFound));
    // The id exists, but only as a method. Invoking it as a property put has to fail in the same
    // way as an unknown id.
    EXPECT_EQ(ErrorNumber([&] { host.InvokeHelper(VqtId::StartComm, InvokeKind::PropertyPut, {Variant(1)}); }),
              static_cast<int>(AutomationError::MemberNotFound));
    EXPECT_EQ(Get(VqtId::Unit).ToInteger(), ZNK2) << "a refused put stores nothing";
}

TEST_F(VqtDispatch, MethodsByIdQueueRequestsAndReturnTheirTypes)
{
    // The port has not been started yet, so the number handed to the method can still be read back
    // from the property of the same request.
    Call(VqtId::Spool, {Variant(std::int32_t{300})});
    EXPECT_EQ(Get(VqtId::iSpool).ToLong(), 300);
    Call(VqtId::GetMessage, {Variant(std::int32_t{12})});
    EXPECT_EQ(Get(VqtId::iGetMessage).ToLong(), 12);
    EXPECT_TRUE(Call(VqtId::ClearMem).IsEmpty());
    EXPECT_TRUE(Call(VqtId::SetClock).IsEmpty());
    // Both calls must have set their property to 1 for the sum to be 2.
    EXPECT_EQ(Get(VqtId::iClearMem).ToInteger() + Get(VqtId::iSetClock).ToInteger(), 2);
    Put(VqtId::Unit, Variant(std::int16_t{BKX}));
    const Variant started = Call(VqtId::StartComm);
    EXPECT_EQ(started.GetType(), Variant::Type::Integer);
    EXPECT_EQ(started.ToInteger(), 1);
}

TEST_F(VqtDispatch, ComStartedStartsAndStopsAtRunTimeAndIsRefusedInDesignMode)
{
    Put(VqtId::Unit, Variant(std::int16_t{BKX}));
    Put(VqtId::iComStarted, Variant(std::int16_t{1}));
    EXPECT_TRUE(Control().Port().PortOpen());
    Put(VqtId::iComStarted, Variant(std::int16_t{0}));
    EXPECT_FALSE(Control().Port().PortOpen());
    // The port was closed just before, so the refused put in design mode can be checked by the
    // port staying closed.
    host.SetUserMode(false);
    EXPECT_EQ(ErrorNumber([&] { Put(VqtId::iComStarted, Variant(std::int16_t{1})); }), AutomationError::SetNotPermitted);
    EXPECT_FALSE(Control().Port().PortOpen());
    Put(VqtId::Unit, Variant(std::int16_t{READUNIT}));
    EXPECT_EQ(Get(VqtId::Unit).ToInteger(), READUNIT) << "other puts are allowed in design mode";
}

TEST_F(VqtDispatch, ChangeNoticesCarryTheNamesOfTheStoredValues)
{
    struct Notice
    {
        DispId id;
        std::string name;
    };
    // A minimal site that records both the id and the name of each notice, which lets the test
    // compare the names as well. It reports run time as its user mode.
    class NamingSite : public ControlSite
    {
    public:
        bool AmbientUserMode() const override { return true; }
        void OnPropertyChanged(DispId id, const std::string &name) override { notices.push_back({id, name}); }
        std::vector<Notice> notices;
    } site;
    VqtReading control;
    control.SetClientSite(&site);
    // The names in the notices are those of the stored values and differ in part from the property
    // names: modus is announced as iModus and ZNK2Start as dtZNK2Start.
    const std::pair<DispId, const char *> expected[] = {
        {VqtId::Unit, "iUnit"},         {VqtId::modus, "iModus"},       {VqtId::LogFile, "szLogFile"},
        {VqtId::ZNK2Start, "dtZNK2Start"}, {VqtId::ComPrt, "ComPrt"},   {VqtId::iSpool, "iSpool"},
        {VqtId::iGetMessage, "iGetMessage"}, {VqtId::iSetClock, "iSetClock"}, {VqtId::iClearMem, "iClearMem"},
        {VqtId::iGetStatus, "iGetStatus"}, {VqtId::iNewSession, "iNewSession"}};
    for (const auto &[id, name] : expected) {
        // The log file gets a text and the others the integer 2, the start time included, which
        // therefore has to accept a number as a date.
        Arguments value{id == VqtId::LogFile ? Variant("a") : Variant(std::int16_t{2})};
        control.Invoke(id, InvokeKind::PropertyPut, value);
        // Stops the test before back() is called on an empty vector. Later rounds rely on the id
        // comparison, since earlier notices stay in the list.
        ASSERT_FALSE(site.notices.empty());
        EXPECT_EQ(site.notices.back().id, id);
        EXPECT_EQ(site.notices.back().name, name);
    }
    control.SetClientSite(nullptr);
}

TEST_F(VqtDispatch, ANewControlSavedAtOnceKeepsOnlyTheStartTimeAndReadsBackWithoutSideEffects)
{
    VqtReading control;
    FixedClock clock(QDateTime(QDate(2026, 6, 1), QTime(8, 0, 0)));
    control.InitProperties();
    // Moves the clock 1.5 seconds on, so that the start time set by InitProperties is no longer
    // the current time when the bag is written. It is the one value kept; those still at their
    // defaults are left out.
    clock.AdvanceMilliseconds(1500);
    PropertyBag fresh;
    control.WriteProperties(fresh);
    EXPECT_EQ(fresh.Size(), 1u);
    EXPECT_TRUE(fresh.Contains("ZNK2Start"));

    Put(VqtId::Unit, Variant(std::int16_t{BKX}));
    Put(VqtId::ComPrt, Variant(std::int16_t{UnitPort}));
    Put(VqtId::iComStarted, Variant(std::int16_t{1}));
    Put(VqtId::iGetStatus, Variant(std::int16_t{3}));
    Put(VqtId::iSpool, Variant(std::int32_t{-1}));
    PropertyBag saved;
    Control().WriteProperties(saved);
    for (const char *key : {"Unit", "LogFile", "ComPrt", "iComStarted", "iGetStatus", "iSpool", "ZNK2Start"})
        EXPECT_TRUE(saved.Contains(key)) << key;
    // The mode was never changed from its default, so its key has to be absent although many other
    // properties are saved.
    EXPECT_FALSE(saved.Contains("Modus"));
    Call(VqtId::StopComm);

    VqtFixture::CreateControl(recorder.DevicePath());
    PropertyBag stored = saved;
    // Replaces the saved status request by 1. The last argument is the default, and since 1
    // differs from 0 the bag keeps the entry.
    stored.WriteProperty("iGetStatus", std::int16_t{1}, std::int16_t{0});
    Control().ReadProperties(stored);
    EXPECT_EQ(Get(VqtId::Unit).ToInteger(), BKX);
    EXPECT_EQ(Get(VqtId::LogFile).ToString(), logPath);
    EXPECT_EQ(Get(VqtId::iComStarted).ToInteger(), 0) << "loading never opens the port";
    EXPECT_FALSE(Control().Port().PortOpen());
    EXPECT_EQ(Get(VqtId::iGetStatus).ToInteger(), 1) << "stored directly, no request sent";
    ASSERT_EQ(Call(VqtId::StartComm).ToInteger(), 1);
    // The recorder belongs to the fixture and outlasts the replaced control, and nothing here
    // clears its list. The three commands are therefore those received during the whole test, not
    // only those after the second StartComm.
    ASSERT_TRUE(WaitFor([&] { return recorder.Commands().size() == 3; }));
    EXPECT_EQ(recorder.Commands(), (std::vector<std::string>{"/ST", "/ST", "/SA"}))
        << "the stored spool request leaves at the first notification after StartComm";
}

TEST_F(VqtDispatch, TheFaceShowsTheStatusAndTheLastMessageTime)
{
    // Declared before the hosted control, so the window is destroyed after it and the parent of
    // the face stays valid to the end.
    QWidget window;
    HostedControl faced;
    faced.AttachControl(std::make_unique<VqtReading>([](int) { return std::string(); }), &window);
    ASSERT_NE(faced.Face(), nullptr);
    auto *text1 = faced.Face()->findChild<QLineEdit *>("Text1");
    auto *text2 = faced.Face()->findChild<QLineEdit *>("Text2");
    ASSERT_TRUE(text1 && text2);
    EXPECT_TRUE(text1->isReadOnly());
    EXPECT_EQ(text1->text().toStdString(), std::string("Version ") + LOMEXVQT_VERSION_TEXT);
    faced.InvokeHelper(VqtId::StopComm, InvokeKind::Method);
    faced.SetProperty(VqtId::ComPrt, Variant(std::int16_t{0}));
    faced.InvokeHelper(VqtId::StartComm, InvokeKind::Method);
    EXPECT_EQ(text1->text(), "Waiting");
    EXPECT_TRUE(text2->text().isEmpty());
}
