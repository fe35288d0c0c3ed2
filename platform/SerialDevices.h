#pragma once

#include "platform/Ini.h"

#include <functional>
#include <string>
#include <vector>

// The machine's serial devices and the port numbers that name them. Port N is the device that
// key N of the section [SerialPorts] of "KELVORALITE.INI" names, else the N-th device (from 1) of
// the sorted enumeration.
class SerialDevices
{
public:
    struct Port
    {
        int number;
        std::string devicePath;
    };

    // Device paths of the machine's serial devices, sorted with numbers in numeric order.
    static std::vector<std::string> Enumerate();

    // The device path of the port; "" when no device has that number.
    static std::string DevicePath(int port);
    static std::string DevicePath(int port, const CIni &settings, const std::vector<std::string> &devices);

    // Makes the port name the device from now on ([SerialPorts] key N); false when it cannot be
    // written.
    static bool StorePortDevice(CIni &settings, int port, const std::string &devicePath);

    // Every port number that names a device, in number order.
    static std::vector<Port> Ports(const CIni &settings, const std::vector<std::string> &devices);

    static bool NaturalLess(const std::string &left, const std::string &right);
};

// Calls the callback once per serial port with the port name ("COM" + number) and a display name,
// until the callback returns false. False when no callback is given.
using SerialPortCallback = std::function<bool(const std::string &portName, const std::string &displayName)>;
bool EnumSerialPorts(const SerialPortCallback &callback);
bool EnumSerialPorts(const SerialPortCallback &callback, const CIni &settings, const std::vector<std::string> &devices);
