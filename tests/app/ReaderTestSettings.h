#pragma once

#include <string>

// A program folder's settings for the frame tests with both built reader libraries: the libraries
// registered by class identifier, port 6 mapped to a simulated Lomex unit and port 7 to a simulated
// Kordane station, the device read from port 7 for the station (10) and from port 6 otherwise.
namespace ReaderTestSettings {

constexpr int kUnitPort = 6;
constexpr int kStationPort = 7;

void Write(const std::string &folder, int device, const std::string &unitPath,
           const std::string &stationPath);

} // namespace ReaderTestSettings
