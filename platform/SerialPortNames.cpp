/*
 * Looks the port number up in the INI file first and enumerates devices only when that gives
 * nothing, so a configured path is returned without a check that the device exists.
 */
#include "platform/SerialPortNames.h"

#include "platform/Ini.h"
#include "platform/ProgramFolder.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

std::string EnumeratedDevice(int portNumber)
{
    std::vector<std::string> devices;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        devices.push_back(info.systemLocation().toStdString());
    // Plain string order puts "ttyS10" before "ttyS2", unlike the numeric order of
    // SerialDevices::Enumerate, so positions can differ between the two.
    std::sort(devices.begin(), devices.end());
    if (portNumber < 1 || static_cast<std::size_t>(portNumber) > devices.size())
        return {};
    return devices[static_cast<std::size_t>(portNumber) - 1];
}

} // namespace

std::string SerialPortNames::DevicePath(int portNumber)
{
    return DevicePath(portNumber, (std::filesystem::path(ProgramFolder::Path()) / "KELVORALITE.INI").string());
}

std::string SerialPortNames::DevicePath(int portNumber, const std::string &iniPath)
{
    const CIni settings(iniPath);
    const std::string configured = settings.GetString(Section, std::to_string(portNumber));
    return configured.empty() ? EnumeratedDevice(portNumber) : configured;
}
