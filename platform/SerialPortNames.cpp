#include "platform/SerialPortNames.h"

#include "platform/Ini.h"
#include "platform/SerialDevices.h"

std::string SerialPortNames::DevicePath(int portNumber)
{
    return SerialDevices::DevicePath(portNumber);
}

std::string SerialPortNames::DevicePath(int portNumber, const std::string &iniPath)
{
    return SerialDevices::DevicePath(portNumber, CIni(iniPath), SerialDevices::Enumerate());
}
