#pragma once

#include <string>

// Resolves a serial port number to a device path: key N of the section [SerialPorts] of
// "KELVORALITE.INI" when it names a device, else the N-th device (counted from 1) of the sorted
// serial-device enumeration; "" when neither exists.
class SerialPortNames
{
public:
    static constexpr const char *Section = "SerialPorts";

    // Reads "KELVORALITE.INI" in the program folder.
    static std::string DevicePath(int portNumber);
    static std::string DevicePath(int portNumber, const std::string &iniPath);
};
