#pragma once

#include <string>

// The folder of the running executable: the program folder that holds the INI file, the language
// files, the register database and the logfiles folder.
class ProgramFolder
{
public:
    static std::string Path();
};
