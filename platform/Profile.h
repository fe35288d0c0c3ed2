#pragma once

#include "platform/Ini.h"

#include <string>
#include <vector>

// The per-user profile of the application framework (the registry profile of the original): a
// small INI file "<user configuration folder>/<registry key>/<application name>.ini".
class Profile
{
public:
    // The profile of the user's configuration folder.
    Profile(const std::string &registryKey, const std::string &applicationName);
    // A profile in the given file.
    explicit Profile(const std::string &filePath);

    static std::string PathFor(const std::string &registryKey, const std::string &applicationName);
    std::string GetPathName() const;

    // Reads the framework's recent-file list, at most maxRecentFiles entries ("File1", ...).
    void LoadStdProfileSettings(int maxRecentFiles = 4);
    std::vector<std::string> RecentFiles() const;

    std::string GetProfileString(const std::string &section, const std::string &entry,
                                 const std::string &defaultText = {}) const;
    int GetProfileInt(const std::string &section, const std::string &entry, int defaultValue) const;
    bool WriteProfileString(const std::string &section, const std::string &entry, const std::string &text);
    bool WriteProfileInt(const std::string &section, const std::string &entry, int value);

private:
    void MakeFolder() const;

    CIni m_ini;
    std::vector<std::string> m_recentFiles;
};
