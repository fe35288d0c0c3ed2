/*
 * Takes the folder from Linux's /proc/self/exe link, or the current folder when the link cannot be
 * read.
 */
#include "platform/ProgramFolder.h"

#include <filesystem>

std::string ProgramFolder::Path()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::filesystem::current_path().string();
    return executable.parent_path().string();
}
