#include "register/fb/LockFolder.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <unistd.h>

namespace fb {

std::string LockFolder::Choose(const char *lockVariable, const std::string &defaultFolder,
                               const std::string &userFolder)
{
    if (lockVariable != nullptr && *lockVariable != '\0')
        return "";
    if (IsWritable(defaultFolder))
        return "";
    return userFolder;
}

bool LockFolder::IsWritable(const std::string &folder)
{
    std::error_code error;
    const std::filesystem::path path(folder);
    if (std::filesystem::exists(path, error))
        return std::filesystem::is_directory(path, error) && access(folder.c_str(), W_OK | X_OK) == 0;
    const std::filesystem::path parent = path.parent_path();
    return !parent.empty() && access(parent.c_str(), W_OK | X_OK) == 0;
}

std::string LockFolder::UserFolder()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0')
        return std::string(runtime) + "/firebird";
    const char *home = std::getenv("HOME");
    if (home != nullptr && *home != '\0')
        return std::string(home) + "/.cache/firebird-lock";
    return "/tmp/firebird-" + std::to_string(getuid());
}

void LockFolder::PrepareOnce()
{
    static std::once_flag prepared;
    std::call_once(prepared, [] {
        const std::string folder = Choose(std::getenv("FIREBIRD_LOCK"), DefaultFolder, UserFolder());
        if (folder.empty())
            return;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
        setenv("FIREBIRD_LOCK", folder.c_str(), 1);
    });
}

} // namespace fb
