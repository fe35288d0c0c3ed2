#pragma once

#include <string>

// Runs one test of this program in a copy of the program placed in a folder of its own, so that
// the test may write the program folder's files (the INI file, the control registration) without
// meeting other tests. The test named is normally disabled and runs only here.
class PrivateProgramFolder
{
public:
    // True when the test passed; output holds what the copy wrote.
    static bool RunTest(const std::string &testName, std::string &output);
    // Writes "controls.ini" in the program folder registering the built library for the class, and
    // "KELVORALITE.INI" mapping the port number to the device.
    static void Register(const std::string &classId, const std::string &library, int portNumber,
                         const std::string &device);
};
