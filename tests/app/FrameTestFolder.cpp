/*
 * Writes, reads and copies files in the temporary folder that stands in for the program folder.
 */
#include "tests/app/FrameTestFolder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

void FrameTestFolder::Write(const std::string &name, const std::string &content) const
{
    // Binary mode keeps "\r\n" as given, and the temporary stream closes the file at the end of
    // the statement.
    std::ofstream(Path() + "/" + name, std::ios::binary) << content;
}

std::string FrameTestFolder::Read(const std::string &name) const
{
    std::ifstream file(Path() + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void FrameTestFolder::AddRegister() const
{
    // copy_file throws if the target exists, so this works once per folder.
    for (const char *name : {"kelvora.fdb", "register.ini"})
        std::filesystem::copy_file(std::string(KELVORA_PROGRAM_DIR) + "/" + name, Path() + "/" + name);
}
