/*
 * Reports the build's version for the running program and an empty pair for other readable files.
 * The path is first resolved to a file that exists, then checked for reading, then compared with
 * the running executable.
 */
#include "platform/FileVersion.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string FourPartVersion(const std::string &version)
{
    std::istringstream parts(version);
    std::string result;
    std::string part;
    int count = 0;
    while (count < 4 && std::getline(parts, part, '.')) {
        result += (count ? "." : "") + std::to_string(std::strtoul(part.c_str(), nullptr, 10));
        ++count;
    }
    for (; count < 4; ++count)
        result += count ? ".0" : "0";
    return result;
}

std::filesystem::path ExistingFile(const std::string &filePath)
{
    std::filesystem::path path(filePath);
    std::error_code error;
    if (!std::filesystem::exists(path, error) && path.extension() == ".exe")
        path.replace_extension();
    return path;
}

} // namespace

std::string GetFileVersionText(const std::string &filePath)
{
    const std::filesystem::path path = ExistingFile(filePath);
    if (!std::ifstream(path, std::ios::binary).good())
        return "";
    std::error_code error;
    // The comparison is by file identity, so another path or a link to the program also matches.
    if (!std::filesystem::equivalent(path, "/proc/self/exe", error) || error)
        return "|";
    const std::string version = FourPartVersion(KELVORA_VERSION);
    return version + "|" + version;
}
