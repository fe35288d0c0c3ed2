#include "tests/app/FrameTestFolder.h"

#include <fstream>
#include <sstream>

void FrameTestFolder::Write(const std::string &name, const std::string &content) const
{
    std::ofstream(Path() + "/" + name, std::ios::binary) << content;
}

std::string FrameTestFolder::Read(const std::string &name) const
{
    std::ifstream file(Path() + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
