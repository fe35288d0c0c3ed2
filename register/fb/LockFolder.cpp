/*
 * Picks a writable lock folder for the engine, once per process. PrepareOnce() leaves the
 * environment alone when the variable is set or the default folder is usable; otherwise it tries
 * the candidates in order and exports the first usable one.
 */
#include "register/fb/LockFolder.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <unistd.h>

namespace fb {

bool LockFolder::NeedsUserFolder(const char *lockVariable, const std::string &defaultFolder)
{
    // A variable that is set but empty counts as unset.
    const bool variableSet = lockVariable != nullptr && *lockVariable != '\0';
    return !variableSet && !IsWritable(defaultFolder);
}

bool LockFolder::IsWritable(const std::string &folder)
{
    std::error_code error;
    const std::filesystem::path path(folder);
    // An existing path must be a directory that allows both creating and reaching files. A missing
    // one is judged by its direct parent alone: "/tmp/firebird" needs a writable "/tmp".
    if (std::filesystem::exists(path, error))
        return std::filesystem::is_directory(path, error) && access(folder.c_str(), W_OK | X_OK) == 0;
    const std::filesystem::path parent = path.parent_path();
    return !parent.empty() && access(parent.c_str(), W_OK | X_OK) == 0;
}

std::string LockFolder::MakeUserFolder(const std::vector<std::string> &candidates)
{
    for (const std::string &candidate : candidates) {
        std::error_code error;
        std::filesystem::create_directories(candidate, error);
        // Tests the folder itself instead of the creation's error code, so a failed creation just
        // moves on to the next candidate.
        if (!std::filesystem::is_directory(candidate, error) || access(candidate.c_str(), W_OK | X_OK) != 0)
            continue;
        std::filesystem::permissions(candidate, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
        return candidate;
    }
    return "";
}

std::vector<std::string> LockFolder::UserFolderCandidates()
{
    std::vector<std::string> candidates;
    for (const auto &[variable, below] : {std::pair{"XDG_RUNTIME_DIR", "/firebird"}, {"HOME", "/.cache/firebird-lock"}}) {
        const char *value = std::getenv(variable);
        // HOME=/home/u gives "/home/u/.cache/firebird-lock"; an unset or empty variable adds no
        // candidate.
        if (value != nullptr && *value != '\0')
            candidates.push_back(std::string(value) + below);
    }
    // Needs no variable, so the list is never empty; the user id keeps the names of different
    // users apart.
    candidates.push_back("/tmp/firebird-" + std::to_string(getuid()));
    return candidates;
}

void LockFolder::PrepareOnce()
{
    static std::once_flag prepared;
    // Threads that arrive during the first call wait here until it has finished.
    std::call_once(prepared, [] {
        if (!NeedsUserFolder(std::getenv("FIREBIRD_LOCK"), DefaultFolder))
            return;
        const std::string folder = MakeUserFolder(UserFolderCandidates());
        if (!folder.empty())
            setenv("FIREBIRD_LOCK", folder.c_str(), 1);
    });
}

} // namespace fb
