/*
 * Maps profile calls onto one INI file. Reads go straight to m_ini, while both writes create the
 * file's folder first. The recent-file list is a copy taken by LoadStdProfileSettings: it is empty
 * before that call and does not follow later writes.
 */
#include "platform/Profile.h"

#include "platform/FileSystem.h"
#include "platform/TextConversion.h"

#include <QStandardPaths>

#include <filesystem>

namespace {

constexpr const char *kRecentFileSection = "Recent File List";

} // namespace

Profile::Profile(const std::string &registryKey, const std::string &applicationName)
    : Profile(PathFor(registryKey, applicationName))
{
}

Profile::Profile(const std::string &filePath) : m_ini(filePath) {}

std::string Profile::PathFor(const std::string &registryKey, const std::string &applicationName)
{
    // The generic location carries no application subfolder, so the registry key supplies it: with
    // ~/.config, "Key" and "App" the result is ~/.config/Key/App.ini. An absolute registry key
    // would replace the configuration folder, as path's "/" operator does.
    const std::string configuration =
        QStringToPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    return (std::filesystem::path(configuration) / registryKey / (applicationName + ".ini")).string();
}

std::string Profile::GetPathName() const
{
    return m_ini.GetPathName();
}

void Profile::LoadStdProfileSettings(int maxRecentFiles)
{
    m_recentFiles.clear();
    for (int index = 1; index <= maxRecentFiles; ++index) {
        const std::string path = m_ini.GetString(kRecentFileSection, "File" + std::to_string(index));
        // A blank entry is skipped and does not end the list: File1 and File3 without File2 give
        // two paths, in that order.
        if (!path.empty())
            m_recentFiles.push_back(path);
    }
}

std::vector<std::string> Profile::RecentFiles() const
{
    return m_recentFiles;
}

std::string Profile::GetProfileString(const std::string &section, const std::string &entry,
                                      const std::string &defaultText) const
{
    return m_ini.GetString(section, entry, defaultText);
}

int Profile::GetProfileInt(const std::string &section, const std::string &entry, int defaultValue) const
{
    return m_ini.GetInt(section, entry, defaultValue);
}

bool Profile::WriteProfileString(const std::string &section, const std::string &entry, const std::string &text)
{
    MakeFolder();
    return m_ini.WriteString(section, entry, text);
}

bool Profile::WriteProfileInt(const std::string &section, const std::string &entry, int value)
{
    MakeFolder();
    return m_ini.WriteInt(section, entry, value);
}

void Profile::MakeFolder() const
{
    MakeFolderPath(std::filesystem::path(m_ini.GetPathName()).parent_path().string());
}
