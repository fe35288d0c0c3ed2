/*
 * Checks that SerialPortNames takes a port's device from the SerialPorts section of the given ini
 * file.
 */
#include "platform/SerialPortNames.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>

TEST(SerialPortNames, TheIniSectionNamesTheDeviceOfAPortNumber)
{
    QTemporaryDir folder;
    const std::string ini = folder.filePath("KELVORALITE.INI").toStdString();
    std::ofstream(ini) << "[SerialPorts]\r\n7=/dev/pts/42\r\n";
    EXPECT_EQ(SerialPortNames::DevicePath(7, ini), "/dev/pts/42");
}

TEST(SerialPortNames, AnUnknownNumberWithoutADeviceGivesNothing)
{
    QTemporaryDir folder;
    // The ini file does not exist, and 250 is high enough that no device is expected for it.
    EXPECT_EQ(SerialPortNames::DevicePath(250, folder.filePath("KELVORALITE.INI").toStdString()), "");
}
