#pragma once

#include <functional>
#include <string>

// Backup, restore and validation of the register database kelvora.fdb of the program folder,
// done by the shipped scripts backup.sh, restore.sh and fix.sh (started with the database and the
// working backup file kelvora.fbk as their arguments, in the program folder, waited for). Every
// connection the program holds is closed first through the given hook; they reopen on demand.
class CDatabaseMaintenance
{
public:
    static constexpr const char *DATABASE_FILE = "kelvora.fdb";
    static constexpr const char *WORKING_BACKUP_FILE = "kelvora.fbk";

    CDatabaseMaintenance(std::string programFolder, std::function<void()> closeConnections);

    // The chosen path with its last name's extension (from its last ".") replaced by ".fbk".
    static std::string BackupPath(const std::string &chosenPath);

    // True when the script ended with 0, left a non-empty working backup and it was copied over
    // the target (replacing a file there).
    bool Backup(const std::string &targetPath);
    // True when the source was copied in as the working backup and the script restored it.
    bool Restore(const std::string &sourcePath);
    // True when the script ended with 0 and the database is there afterwards.
    bool ValidateAndFix();

private:
    std::string InFolder(const std::string &name) const;
    bool RunScript(const std::string &script);
    bool RemoveWorkingBackup() const;

    std::string m_programFolder;
    std::function<void()> m_closeConnections;
};
