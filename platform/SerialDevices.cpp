/*
 * Turns port numbers into device paths by laying the settings over a sorted list of the devices
 * present. The overloads without settings read the program's INI file and enumerate afresh on each
 * call, then hand over to those that take both as arguments and so work without hardware. Since
 * unconfigured ports are numbered by position, the sort order decides which device a number means.
 */
#include "platform/SerialDevices.h"

#include "platform/ProgramFolder.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <cctype>
#include <map>

namespace {

constexpr const char *kSerialPortsSection = "SerialPorts";

CIni ProgramSettings()
{
    return CIni(ProgramFolder::Path() + "/KELVORALITE.INI");
}

bool IsDigit(char character)
{
    return std::isdigit(static_cast<unsigned char>(character)) != 0;
}

// Returns 0 for whatever is not a plain positive number, such as "", "-1", "COM3" or "0". The
// limit of six digits keeps std::stoi within the range of int, so it cannot throw.
int PositiveNumber(const std::string &text)
{
    if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), IsDigit))
        return 0;
    return std::stoi(text);
}

} // namespace

std::vector<std::string> SerialDevices::Enumerate()
{
    std::vector<std::string> devices;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        devices.push_back(info.systemLocation().toStdString());
    std::sort(devices.begin(), devices.end(), NaturalLess);
    // std::unique drops only neighbouring duplicates; the sort has put equal paths side by side.
    devices.erase(std::unique(devices.begin(), devices.end()), devices.end());
    return devices;
}

std::string SerialDevices::DevicePath(int port)
{
    return DevicePath(port, ProgramSettings(), Enumerate());
}

std::string SerialDevices::DevicePath(int port, const CIni &settings, const std::vector<std::string> &devices)
{
    if (port < 1)
        return "";
    // A configured path wins without a check that the device is present. With two devices and no
    // key, port 2 is the second device and port 3 gives "".
    const std::string configured = settings.GetString(kSerialPortsSection, std::to_string(port));
    if (!configured.empty())
        return configured;
    return static_cast<std::size_t>(port) <= devices.size() ? devices[static_cast<std::size_t>(port) - 1] : "";
}

bool SerialDevices::StorePortDevice(CIni &settings, int port, const std::string &devicePath)
{
    return settings.WriteString(kSerialPortsSection, std::to_string(port), devicePath);
}

std::vector<SerialDevices::Port> SerialDevices::Ports(const CIni &settings, const std::vector<std::string> &devices)
{
    // Enumerated devices go in first so that configured ones overwrite them: devices A and B with
    // key 1 naming X give 1 = X, 2 = B. The map also puts the numbers in order.
    std::map<int, std::string> ports;
    for (std::size_t index = 0; index < devices.size(); ++index)
        ports[static_cast<int>(index) + 1] = devices[index];
    for (const std::string &key : settings.GetKeyNames(kSerialPortsSection)) {
        const int number = PositiveNumber(key);
        const std::string path = settings.GetString(kSerialPortsSection, key);
        if (number > 0 && !path.empty())
            ports[number] = path;
    }
    std::vector<Port> list;
    for (const auto &[number, path] : ports)
        list.push_back({number, path});
    return list;
}

// Compares runs of digits by value and other characters one by one, so "ttyS2" comes before
// "ttyS10".
bool SerialDevices::NaturalLess(const std::string &left, const std::string &right)
{
    std::size_t l = 0;
    std::size_t r = 0;
    while (l < left.size() && r < right.size()) {
        if (IsDigit(left[l]) && IsDigit(right[r])) {
            const std::size_t lEnd = left.find_first_not_of("0123456789", l);
            const std::size_t rEnd = right.find_first_not_of("0123456789", r);
            const std::string lDigits = left.substr(l, lEnd - l);
            const std::string rDigits = right.substr(r, rEnd - r);
            // Leading zeros are stripped so that the longer run is the larger number, whatever its
            // length, with no conversion that could overflow. A run of zeros only becomes empty
            // and sorts lowest.
            const std::string lNumber = lDigits.substr(std::min(lDigits.find_first_not_of('0'), lDigits.size()));
            const std::string rNumber = rDigits.substr(std::min(rDigits.find_first_not_of('0'), rDigits.size()));
            if (lNumber.size() != rNumber.size())
                return lNumber.size() < rNumber.size();
            if (lNumber != rNumber)
                return lNumber < rNumber;
            l = lEnd == std::string::npos ? left.size() : lEnd;
            r = rEnd == std::string::npos ? right.size() : rEnd;
            continue;
        }
        if (left[l] != right[r])
            return left[l] < right[r];
        ++l;
        ++r;
    }
    if ((left.size() - l) != (right.size() - r))
        return left.size() - l < right.size() - r;
    // Reached when only leading zeros can differ, as in "a01" and "a1". Plain comparison keeps the
    // order strict, so only identical paths count as equal.
    return left < right;
}

bool EnumSerialPorts(const SerialPortCallback &callback)
{
    return EnumSerialPorts(callback, ProgramSettings(), SerialDevices::Enumerate());
}

bool EnumSerialPorts(const SerialPortCallback &callback, const CIni &settings, const std::vector<std::string> &devices)
{
    if (!callback)
        return false;
    for (const SerialDevices::Port &port : SerialDevices::Ports(settings, devices)) {
        const std::string portName = "COM" + std::to_string(port.number);
        // A callback that returns false ends the listing, but the result is still true.
        if (!callback(portName, portName + " (" + port.devicePath + ")"))
            break;
    }
    return true;
}
