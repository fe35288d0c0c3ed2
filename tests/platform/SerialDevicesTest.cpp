/*
 * Tests how port numbers are matched to device paths, both one at a time and as a list. The
 * fixture supplies an ini file and a fixed device list, so results do not depend on the hardware
 * of the machine. An entry in the SerialPorts section wins over the list, in which port n is the
 * n-th device. The sort order is tested too, since it decides those numbers.
 */
#include "platform/SerialDevices.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <utility>

namespace {

class SerialDevicesTest : public testing::Test
{
protected:
    // Overwrites the same file at each call, so a CIni from an earlier call in the same test would
    // see the new text.
    CIni Settings(const std::string &text)
    {
        const std::string path = m_folder.filePath("KELVORALITE.INI").toStdString();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return CIni(path);
    }

    QTemporaryDir m_folder;
    const std::vector<std::string> m_devices = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0"};
};

TEST_F(SerialDevicesTest, PortNumberResolvesThroughTheSettingsElseTheSortedDevices)
{
    const CIni settings = Settings("[SerialPorts]\r\n2=/dev/pts/7\r\n9=/dev/ttyACM0\r\n");
    struct Case
    {
        const char *name;
        int port;
        std::string path;
    };
    // Port 2 would be /dev/ttyS1 by position, but the settings name another device. Port 9 exists
    // only through the settings. Numbers below 1 and numbers past the three devices without an
    // entry give an empty path, not an error.
    const std::vector<Case> cases = {
        {"first device", 1, "/dev/ttyS0"},
        {"configured over the enumeration", 2, "/dev/pts/7"},
        {"third device", 3, "/dev/ttyUSB0"},
        {"beyond the devices", 4, ""},
        {"configured beyond the devices", 9, "/dev/ttyACM0"},
        {"no port selected", -1, ""},
        {"zero", 0, ""},
    };
    for (const Case &row : cases)
        EXPECT_EQ(SerialDevices::DevicePath(row.port, settings, m_devices), row.path) << row.name;
}

TEST_F(SerialDevicesTest, EnumerationNamesEveryReachablePortByItsNumber)
{
    // The section name differs in case on purpose. The key "name" is no number and 5 has no
    // device, so neither is listed. Port 12 comes last because ports are ordered by number, not by
    // their place in the file.
    const CIni settings = Settings("[serialports]\r\n12=/dev/pts/3\r\n2=/dev/pts/7\r\nname=/dev/x\r\n5=\r\n");
    std::vector<std::pair<std::string, std::string>> seen;
    ASSERT_TRUE(EnumSerialPorts(
        [&](const std::string &portName, const std::string &displayName) {
            seen.emplace_back(portName, displayName);
            return true;
        },
        settings, m_devices));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"COM1", "COM1 (/dev/ttyS0)"},
        {"COM2", "COM2 (/dev/pts/7)"},
        {"COM3", "COM3 (/dev/ttyUSB0)"},
        {"COM12", "COM12 (/dev/pts/3)"},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(SerialDevicesTest, CallbackStopsTheWalkAndIsRequired)
{
    int calls = 0;
    // The callback returns true on the first call and false on the second, which stops the walk
    // with one device left. A stopped walk still counts as success; only an empty callback gives
    // false.
    EXPECT_TRUE(EnumSerialPorts([&](const std::string &, const std::string &) { return ++calls < 2; }, Settings(""),
                                m_devices));
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(EnumSerialPorts(SerialPortCallback{}, Settings(""), m_devices));
}

TEST(SerialDevices, DevicesSortWithNumbersInNumericOrder)
{
    std::vector<std::string> devices = {"/dev/ttyUSB0", "/dev/ttyS10", "/dev/ttyS2", "/dev/ttyACM1", "/dev/ttyS1"};
    // Plain text order would put ttyS10 before ttyS2 and so change which port number each device
    // gets.
    std::sort(devices.begin(), devices.end(), SerialDevices::NaturalLess);
    EXPECT_EQ(devices, (std::vector<std::string>{"/dev/ttyACM1", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS10",
                                                 "/dev/ttyUSB0"}));
    // std::sort needs a strict order, so equal names must not count as less.
    EXPECT_FALSE(SerialDevices::NaturalLess("/dev/ttyS2", "/dev/ttyS2"));
}

} // namespace
