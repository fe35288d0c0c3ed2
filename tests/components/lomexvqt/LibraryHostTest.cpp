/*
 * Loads the built control library through the registry, as a host program does, and runs it
 * against simulated units from the first byte on the line to the events and the log. The tests
 * that write ini files into the program folder are disabled under their own names and started by a
 * LomexVqtLibrary test through PrivateProgramFolder. Inside them a host object registers the
 * library, maps the port to the simulated device, creates the control, sets its properties and
 * starts the port. Card lines come back as events, are queued and collected, and are then split
 * into fields for comparison.
 */
#include "components/lomexvqt/VqtIds.h"
#include "components/lomexvqt/VqtReadingFactory.h"
#include "platform/ProgramFolder.h"
#include "platform/Sleep.h"
#include "platform/automation/ControlRegistry.h"
#include "platform/automation/HostedControl.h"
#include "tests/components/kd_comm/PrivateProgramFolder.h"
#include "tests/components/lomexvqt/VqtFixture.h"
#include "tools/lomex_units/BkxRecorder.h"
#include "tools/lomex_units/ReadingUnit.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The same number is written as the key of the device in the settings and put into ComPrt; the
// control finds the device only if both agree.
constexpr int ReaderPort = 6;
// The pattern includes the quotes because readingTime is kept as it stands in the line, unlike the
// kind and the card.
constexpr const char *LineTime = R"(^"\d{2}\.\d{2}\.\d{4} \d{2}:\d{2}:\d{2}\.\d{3}"$)";

// Registers the built library for the class and maps the port number to the device in the program
// folder, as an installation and its settings do.
void RegisterControlAndPort(const std::string &library, int portNumber, const std::string &device)
{
    const std::filesystem::path folder = ProgramFolder::Path();
    // Both files are opened for overwriting, so existing ones in the program folder are replaced.
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the control is created.
    std::ofstream(folder / "controls.ini") << "[Controls]\r\n" << VqtReadingClassId << "=" << library << "\r\n";
    std::ofstream(folder / "KELVORALITE.INI") << "[SerialPorts]\r\n" << portNumber << "=" << device << "\r\n";
}

// A card line as the host reads it: the fields it uses, each terminated by ",".
struct HostCard
{
    std::string kind;
    std::string card;
    std::string readingTime;
    std::string number;
    std::vector<std::pair<int, int>> punches;
    std::string messageNumber;
};

std::string Unquoted(const std::string &field)
{
    // The length check keeps a lone quote, which is both first and last character, from being
    // taken for a quoted field.
    return field.size() >= 2 && field.front() == '"' && field.back() == '"' ? field.substr(1, field.size() - 2)
                                                                            : field;
}

// Splits a line by fixed positions, counted from 0. Of 110 fields, 9 to 108 are 50 pairs of code
// and time, and the loop stops before field 109, the message number. A text such as "031" becomes
// 31. A line with fewer than seven fields makes at() throw.
HostCard ParseCardLine(const std::string &line)
{
    const std::vector<std::string> fields = Fields(line);
    HostCard card;
    card.kind = Unquoted(fields.at(0));
    card.card = Unquoted(fields.at(3));
    card.readingTime = fields.at(5);
    card.number = fields.at(6);
    for (std::size_t field = 9; field + 1 < fields.size(); field += 2)
        card.punches.emplace_back(std::stoi(fields[field]), std::stoi(fields[field + 1]));
    card.messageNumber = fields.back();
    return card;
}

// The host of the tag-reader control as the program's frame drives it: creates the control by
// class identifier, answers GetNextBadge by posting the line to itself and handles it there.
class TagReaderHost
{
public:
    // Registers the built library and the unit's device, then creates the control.
    void Create(const std::string &device)
    {
        RegisterControlAndPort(std::string(KELVORA_PROGRAM_DIR) + "/libLomexVqt.so", ReaderPort, device);
        created = host.CreateControl(VqtReadingClassId, &window);
        host.SetEventHandler([this](DispId id, Arguments &arguments) {
            if (id != VqtId::GetNextBadge)
                return;
            // The line is copied because the arguments belong to the event call, while the queued
            // function runs later from the event loop. Lines therefore appear only while a test
            // lets events be processed.
            const std::string line = arguments.at(0).ToString();
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [this, line] { lines.push_back(line); }, Qt::QueuedConnection);
        });
    }
    void StartOnline(std::int16_t unit)
    {
        // The log file, unit and port are set before StartComm, which opens the port with them.
        host.SetProperty(VqtId::LogFile, Variant(ProgramFolder::Path() + "/VQREAD6.LOG"));
        host.SetProperty(VqtId::Unit, Variant(unit));
        host.SetProperty(VqtId::ComPrt, Variant(std::int16_t{ReaderPort}));
        started = host.InvokeHelper(VqtId::StartComm, InvokeKind::Method).ToInteger();
        Sleep(300);
    }

    bool WaitForLines(std::size_t count)
    {
        // Handles events while it waits, which the queued lines need, and returns as soon as the
        // count is reached or after 8 seconds with false.
        return QTest::qWaitFor([&] { return lines.size() >= count; }, 8000);
    }

    QWidget window;
    HostedControl host;
    bool created = false;
    int started = 0;
    std::vector<std::string> lines;
};

class ReadingUnitHost : public TagReaderHost
{
public:
    // Create runs in the constructor body, when the unit member already exists and has a device
    // path. The outcome is kept in created for the test to check.
    ReadingUnitHost() { Create(unit.DevicePath()); }
    ReadingUnit unit;
};

class RecorderHost : public TagReaderHost
{
public:
    RecorderHost() { Create(recorder.DevicePath()); }

    std::filesystem::path SessionLog() const
    {
        return std::filesystem::path(ProgramFolder::Path()) / "logfiles" / "BkxSessions.log";
    }

    // The download of the sessions dialog: restart the port as the recorder, then a fresh session
    // log and the spool request.
    bool Download(std::int32_t firstMessage)
    {
        host.SetProperty(VqtId::Unit, Variant(std::int16_t{BKX}));
        host.SetProperty(VqtId::ComPrt, Variant(std::int16_t{ReaderPort}));
        host.InvokeHelper(VqtId::StopComm, InvokeKind::Method);
        Sleep(300);
        const int result = host.InvokeHelper(VqtId::StartComm, InvokeKind::Method).ToInteger();
        Sleep(300);
        // Leaves before the session log is touched, so a failed start does not delete an earlier
        // one.
        if (result != 1)
            return false;
        std::filesystem::create_directories(SessionLog().parent_path());
        // Removing the old log makes sure that the lines read later all come from this download.
        // The folder is created first, since opening a file does not create it.
        std::filesystem::remove(SessionLog());
        host.SetProperty(VqtId::LogFile, Variant(SessionLog().string()));
        std::ofstream(SessionLog()).close();
        host.InvokeHelper(VqtId::Spool, InvokeKind::Method, {Variant(firstMessage)});
        return true;
    }

    std::vector<std::string> SessionLines() const
    {
        std::ifstream log(SessionLog());
        std::vector<std::string> read;
        // Reads the log as it stands, possibly while lines are still being added. The limits of
        // 100000 lines and 1000 characters bound what a faulty log can bring in; a regular line of
        // 110 fields has about 600 characters and is not cut.
        for (std::string line; std::getline(log, line) && read.size() < 100000;) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            read.push_back(line.substr(0, 1000));
        }
        return read;
    }

    BkxRecorder recorder;
};

} // namespace

TEST(LomexVqtLibrary, TheShippedRegistrationCreatesTheControlFromTheProgramFolder)
{
    // Uses the registration that lies beside the built program, not one written by the helper
    // above.
    ControlRegistry registry(KELVORA_PROGRAM_DIR);
    const std::unique_ptr<AutomationControl> control = registry.Create(VqtReadingClassId);
    ASSERT_NE(control, nullptr) << registry.LastError();
    control->InitProperties();
    Arguments none;
    EXPECT_EQ(control->Invoke(VqtId::Unit, InvokeKind::PropertyGet, none).ToInteger(), ZNK2);
    EXPECT_EQ(registry.Create("{00000000-0000-0000-0000-000000000002}"), nullptr);
}

TEST(LomexVqtLibrary, AHostReadsReadingUnitCardsThroughTheBuiltLibrary)
{
    std::string output;
    // The test named here carries the DISABLED_ prefix, so an ordinary run skips it. Its output is
    // shown if it fails.
    EXPECT_TRUE(PrivateProgramFolder::RunTest("LomexVqtHost.DISABLED_ReadingUnitCards", output)) << output;
}

TEST(LomexVqtHost, DISABLED_ReadingUnitCards)
{
    ReadingUnitHost reader;
    ASSERT_TRUE(reader.created) << reader.host.LastError();
    ASSERT_NE(reader.host.Face(), nullptr);
    reader.StartOnline(READUNIT);
    ASSERT_EQ(reader.started, 1);
    reader.unit.ReadBadge(ReadingUnit::TypicalBadge(12345, 5));
    ASSERT_TRUE(reader.WaitForLines(1));
    reader.unit.Line().SendJunkFirst("\x01\x02garbage");
    reader.unit.ReadBadge(ReadingUnit::TypicalBadge(23456));
    QTest::qWait(200);
    reader.unit.Line().SetChunking(5, 1);
    reader.unit.ReadBadge(ReadingUnit::TypicalBadge(654321, 50));
    // Waits for the card number and not for a number of lines, so the result does not depend on
    // whether the badge sent after the junk gave a line. lines.back() is valid because one line
    // has already arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ParseCardLine(reader.lines.back()).card == "654321"; }, 8000));

    const HostCard first = ParseCardLine(reader.lines.front());
    EXPECT_EQ(first.kind, "X");
    EXPECT_EQ(first.card, "012345");
    EXPECT_TRUE(QRegularExpression(LineTime).match(QString::fromStdString(first.readingTime)).hasMatch())
        << first.readingTime;
    EXPECT_EQ(first.number, "12345");
    ASSERT_EQ(first.punches.size(), 50u);
    EXPECT_EQ(first.punches.front(), std::make_pair(0, 100)) << "the start record";
    // Punch n of a typical badge has code 30 + n and time 212 + 60 * (n - 1): the fifth is 35 and
    // 212 + 240 = 452. The line has 50 pairs in all, unused ones included, so its last is punch 49
    // with code 79.
    EXPECT_EQ(first.punches[5], std::make_pair(35, 452));
    const HostCard last = ParseCardLine(reader.lines.back());
    EXPECT_EQ(last.card, "654321");
    EXPECT_EQ(last.punches.back(), std::make_pair(79, 212 + 60 * 48));
    reader.host.InvokeHelper(VqtId::StopComm, InvokeKind::Method);
}

TEST(LomexVqtLibrary, AHostDownloadsARecorderSessionIntoTheSessionLog)
{
    std::string output;
    EXPECT_TRUE(PrivateProgramFolder::RunTest("LomexVqtHost.DISABLED_RecorderSpool", output)) << output;
}

TEST(LomexVqtHost, DISABLED_RecorderSpool)
{
    RecorderHost host;
    ASSERT_TRUE(host.created) << host.host.LastError();
    // Messages 1 to 30 form the first session and 31 to 50 the second, so the download below asks
    // for 31.
    for (int index = 0; index < 30; ++index)
        host.recorder.Record(ReadingUnit::TypicalBadge(5000 + index, 20));
    host.recorder.StartSession();
    for (int index = 0; index < 20; ++index)
        host.recorder.Record(ReadingUnit::TypicalBadge(6000 + index, 20));
    host.recorder.Line().SetChunking(100, 1);
    // The transfer is made hard on purpose: data arrives in pieces, one checksum is wrong and 80
    // stray bytes come first.
    host.recorder.DamageNextChecksum(1);
    host.recorder.Line().SendRaw(QByteArray(80, '\x55'));
    ASSERT_TRUE(host.Download(31));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.SessionLines().size() >= 20; }, 10000));
    // The twentieth line may have been read while still being written, and a surplus line may
    // follow. The pause lets both settle before the log is read again.
    QTest::qWait(200);

    const std::vector<std::string> lines = host.SessionLines();
    ASSERT_EQ(lines.size(), 20u) << "the status line and the session's messages but the damaged one";
    EXPECT_EQ(ParseCardLine(lines.front()).kind, "S");
    std::vector<std::string> numbers;
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const HostCard card = ParseCardLine(lines[index]);
        EXPECT_EQ(card.kind, "M");
        numbers.push_back(card.messageNumber);
    }
    EXPECT_EQ(numbers.front(), "0000032") << "message 31 was damaged on the line";
    EXPECT_EQ(numbers.back(), "0000050");
    // The numbers are filled with zeros to seven digits, so sorting them as text is the same as
    // sorting them by value.
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    const HostCard message = ParseCardLine(lines.back());
    EXPECT_EQ(message.card, "006019");
    // Skips the opening quote and takes the ten characters of the date, leaving the time of day
    // uncompared.
    EXPECT_EQ(message.readingTime.substr(1, 10), host.recorder.Messages().back().time.toString("dd.MM.yyyy").toStdString());

    const std::vector<std::string> status = Fields(lines.front());
    EXPECT_EQ(status.at(3), "000050") << "the highest message number";
    EXPECT_EQ(status.at(5), "000031") << "the newest session";
    EXPECT_EQ(status.at(6), "000001");
    // The log is written by the control, but the events reach the list through the queue, so they
    // are waited for separately.
    ASSERT_TRUE(host.WaitForLines(20));
    EXPECT_EQ(host.lines, lines) << "the events carry the logged lines";
    host.host.InvokeHelper(VqtId::StopComm, InvokeKind::Method);
}
