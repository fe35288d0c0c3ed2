#pragma once

#include <string>

namespace fb {

// The embedded engine keeps its lock files in a folder that must be writable. When FIREBIRD_LOCK is
// unset and the engine's default folder is not writable for this user, a folder of the user's own
// is made and named in FIREBIRD_LOCK before the first engine call.
class LockFolder
{
public:
    static constexpr const char *DefaultFolder = "/tmp/firebird";

    // The folder to name in FIREBIRD_LOCK, or "" when the engine's choice can stay.
    static std::string Choose(const char *lockVariable, const std::string &defaultFolder,
                              const std::string &userFolder);
    // True when the folder exists and is writable, or can be created.
    static bool IsWritable(const std::string &folder);
    static std::string UserFolder();
    static void PrepareOnce();
};

} // namespace fb
