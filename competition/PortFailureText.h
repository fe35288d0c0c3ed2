#pragma once

#include <string>

// The message of a reader whose serial port cannot be opened, naming the device and the port. The
// language text is outside input: its "%s" and "%d" are replaced, it is never a printf format.
std::string PortFailureText(const std::string &deviceName, int port);
