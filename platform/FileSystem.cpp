/*
 * Looks up, creates and renames paths without touching file contents. File-system errors are taken
 * as error codes, not exceptions.
 */
#include "platform/FileSystem.h"

#include <filesystem>

namespace {

// Each "*" tries every remaining tail of the name, the empty one included, by recursion: "a*.txt"
// matches "ab.txt" once the tail ".txt" is reached. "?" needs exactly one character.
bool MatchesWildcards(const char *name, const char *pattern)
{
    for (; *pattern; ++pattern, ++name) {
        if (*pattern == '*') {
            for (const char *rest = name;; ++rest) {
                if (MatchesWildcards(rest, pattern + 1))
                    return true;
                if (!*rest)
                    return false;
            }
        }
        if (!*name || (*pattern != '?' && *pattern != *name))
            return false;
    }
    return !*name;
}

} // namespace

bool FileExists(const std::string &path)
{
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string pattern = target.filename().string();
    std::error_code error;
    // Without wildcards the link itself is examined, not what it points to, so a dangling symbolic
    // link counts as existing.
    if (pattern.find_first_of("*?") == std::string::npos)
        return !path.empty() && fs::exists(fs::symlink_status(target, error));
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        if (MatchesWildcards(entry->path().filename().c_str(), pattern.c_str()))
            return true;
    }
    return false;
}

void MakeFolderPath(const std::string &folderPath)
{
    std::error_code ignored;
    std::filesystem::create_directories(folderPath, ignored);
}

std::string WithExtension(const std::string &path, const std::string &extension)
{
    // A dot before the last separator belongs to a folder: "dir.d/file" with ".txt" becomes
    // "dir.d/file.txt".
    const std::size_t nameStart = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    const bool dotInName = dot != std::string::npos && (nameStart == std::string::npos || dot > nameStart);
    return (dotInName ? path.substr(0, dot) : path) + extension;
}
