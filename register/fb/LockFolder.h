#pragma once

#include <string>
#include <vector>

namespace fb {

// The embedded engine keeps its lock files in a folder that must be writable. When FIREBIRD_LOCK is
// unset and the engine's default folder is not writable for this user, a folder of the user's own
// is made and named in FIREBIRD_LOCK before the first engine call.
class LockFolder
{
public:
    static constexpr const char *DefaultFolder = "/tmp/firebird";

    static bool NeedsUserFolder(const char *lockVariable, const std::string &defaultFolder);
    // True when the folder exists and is writable, or can be created.
    static bool IsWritable(const std::string &folder);
    // The first of the candidates that exists or can be made, writable by this user only.
    static std::string MakeUserFolder(const std::vector<std::string> &candidates);
    static std::vector<std::string> UserFolderCandidates();
    static void PrepareOnce();
};

} // namespace fb
