/*
 * Runs the three maintenance jobs as shell scripts that exchange data with the program through one
 * fixed working backup file in the program folder. Each job removes that file before its script
 * runs and again at the end, and succeeds only when the last removal worked too. RunScript closes
 * the connections and judges the script's exit; the jobs add their own checks on the files.
 */
#include "register/DatabaseMaintenance.h"

#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/WaitCursor.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

CDatabaseMaintenance::CDatabaseMaintenance(std::string programFolder, std::function<void()> closeConnections)
    : m_programFolder(std::move(programFolder)), m_closeConnections(std::move(closeConnections))
{
}

std::string CDatabaseMaintenance::BackupPath(const std::string &chosenPath)
{
    return WithExtension(chosenPath, ".fbk");
}

std::string CDatabaseMaintenance::InFolder(const std::string &name) const
{
    return (fs::path(m_programFolder) / name).string();
}

bool CDatabaseMaintenance::RunScript(const std::string &script)
{
    if (m_closeConnections)
        m_closeConnections();
    // The two file names go in as relative names, which works because the script runs in the
    // program folder.
    const ProcessOutcome outcome =
        RunProcess({"/bin/sh", InFolder(script), DATABASE_FILE, WORKING_BACKUP_FILE}, m_programFolder);
    return outcome.started && outcome.exitedNormally && outcome.exitCode == 0;
}

bool CDatabaseMaintenance::RemoveWorkingBackup() const
{
    std::error_code error;
    fs::remove(InFolder(WORKING_BACKUP_FILE), error);
    // A missing file sets no error, so having nothing to remove counts as success.
    return !error;
}

bool CDatabaseMaintenance::Backup(const std::string &targetPath)
{
    WaitCursor waitCursor;
    if (!RemoveWorkingBackup())
        return false;
    const std::string working = InFolder(WORKING_BACKUP_FILE);
    std::error_code error;
    // The size is read only after the script has written the file; when there is no file,
    // file_size sets error and the backup counts as failed.
    const bool madeBackup = RunScript("backup.sh") && fs::file_size(working, error) > 0 && !error;
    const bool copied = madeBackup &&
                        fs::copy_file(working, targetPath, fs::copy_options::overwrite_existing, error) &&
                        !error;
    // The removal stands first in the condition so that it runs even when the copy failed.
    return RemoveWorkingBackup() && copied;
}

bool CDatabaseMaintenance::Restore(const std::string &sourcePath)
{
    WaitCursor waitCursor;
    const std::string working = InFolder(WORKING_BACKUP_FILE);
    std::error_code error;
    // Choosing the working backup itself is refused, because the removal below would delete the
    // source before it is copied.
    if (fs::equivalent(sourcePath, working, error) || !fs::is_regular_file(sourcePath, error))
        return false;
    if (!RemoveWorkingBackup())
        return false;
    const bool copied =
        fs::copy_file(sourcePath, working, fs::copy_options::overwrite_existing, error) && !error;
    const bool restored = copied && RunScript("restore.sh");
    return RemoveWorkingBackup() && restored;
}

bool CDatabaseMaintenance::ValidateAndFix()
{
    WaitCursor waitCursor;
    if (!RemoveWorkingBackup())
        return false;
    const bool fixed = RunScript("fix.sh") && fs::exists(InFolder(DATABASE_FILE));
    return RemoveWorkingBackup() && fixed;
}
