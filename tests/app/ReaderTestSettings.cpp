/*
 * Writes the two ini files from which a frame test's program learns its reader libraries and its
 * serial ports.
 */
#include "tests/app/ReaderTestSettings.h"

#include "app/VqtReading.h"
#include "competition/KordaneIds.h"

#include <fstream>

namespace ReaderTestSettings {

void Write(const std::string &folder, int device, const std::string &unitPath, const std::string &stationPath)
{
    // Each stream is a temporary, so its file is flushed and closed at the end of the statement,
    // before a frame can read it.
    std::ofstream(folder + "/controls.ini")
        << "[Controls]\r\n"
        << KordaneId::ClassId << "=" << KELVORA_PROGRAM_DIR << "/libKD_Comm.so\r\n"
        << CVqtReading::ClassId << "=" << KELVORA_PROGRAM_DIR << "/libLomexVqt.so\r\n";
    std::ofstream(folder + "/KELVORALITE.INI")
        << "[SerialPorts]\r\n"
        << kUnitPort << "=" << unitPath << "\r\n"
        << kStationPort << "=" << stationPath << "\r\n"
        << "[Settings]\r\nDevice=" << device << "\r\nComport=" << (device == 10 ? kStationPort : kUnitPort)
        << "\r\n";
}

} // namespace ReaderTestSettings
