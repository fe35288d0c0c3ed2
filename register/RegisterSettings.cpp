/*
 * Reads the database connection values from the settings file and holds one process-wide current
 * set. Current loads it on first use, while SetCurrent and UseProgramFolder replace it; a mutex
 * guards these accesses.
 */
#include "register/RegisterSettings.h"

#include "platform/Ini.h"
#include "platform/ProgramFolder.h"

#include <mutex>
#include <optional>

namespace {

constexpr const char *Section = "Register";

std::mutex currentMutex;
std::optional<CRegisterSettings> current;

} // namespace

CRegisterSettings CRegisterSettings::Load(const std::string &settingsPath, const std::string &programFolder)
{
    const CIni ini(settingsPath);
    CRegisterSettings settings;
    settings.server = ini.GetString(Section, "Server");
    settings.database = ini.GetString(Section, "Database");
    settings.user = ini.GetString(Section, "User", "SYSDBA");
    settings.password = ini.GetString(Section, "Password");
    if (settings.database.empty())
        settings.database = programFolder + "/" + DatabaseFileName;
    return settings;
}

CRegisterSettings CRegisterSettings::Current()
{
    const std::lock_guard lock(currentMutex);
    // Loaded once, so later edits of the file go unnoticed until the settings are replaced. Load
    // runs under the lock here and must not call Current or SetCurrent, since std::mutex is not
    // recursive.
    if (!current) {
        const std::string folder = ProgramFolder::Path();
        current = Load(folder + "/" + FileName, folder);
    }
    return *current;
}

void CRegisterSettings::UseProgramFolder(const std::string &programFolder)
{
    SetCurrent(Load(programFolder + "/" + FileName, programFolder));
}

void CRegisterSettings::SetCurrent(const CRegisterSettings &settings)
{
    const std::lock_guard lock(currentMutex);
    current = settings;
}
