/*
 * Runs the database backup, restore and validation commands and tells the user how each ended.
 * OnDatabaseCommand picks the operation and its pair of texts, and one message box at the end
 * serves all three. Each operation builds a short-lived maintenance object that can close the card
 * register's own database access through a callback.
 */
#include "app/MainFrame.h"

#include "platform/Prompts.h"
#include "register/DatabaseMaintenance.h"
#include "resources/CommandIds.h"
#include "texts/LanguageString.h"

#include <optional>

namespace {

constexpr int kBackupFilterText = 63401;
constexpr int kBackupDoneText = 63406;
constexpr int kBackupFailedText = 63407;
constexpr int kRestoreDoneText = 63408;
constexpr int kRestoreFailedText = 63409;
constexpr int kValidationDoneText = 63410;
constexpr int kValidationFailedText = 63411;

} // namespace

void CMainFrame::OnDatabaseCommand(int commandId)
{
    bool succeeded = false;
    int doneText = 0;
    int failedText = 0;
    switch (commandId) {
    case command::BackupDatabase:
        succeeded = BackupDatabase();
        doneText = kBackupDoneText;
        failedText = kBackupFailedText;
        break;
    case command::RestoreDatabase:
        succeeded = RestoreDatabase();
        doneText = kRestoreDoneText;
        failedText = kRestoreFailedText;
        break;
    case command::ValidateAndFixDatabase:
        succeeded = ValidateAndFixDatabase();
        doneText = kValidationDoneText;
        failedText = kValidationFailedText;
        break;
    default:
        // Other command ids end here without a message.
        return;
    }
    ShowMessageBox(LoadLanguageString(succeeded ? doneText : failedText), MB_OK, {}, this);
}

CDatabaseMaintenance CMainFrame::DatabaseMaintenance()
{
    // The callback captures the frame, so the maintenance object must not outlive it; the callers
    // here use it as a temporary within one expression.
    return CDatabaseMaintenance(m_programFolder, [this] { m_cardIntake.Register().Close(); });
}

std::optional<std::string> CMainFrame::ChooseBackupFile(bool open)
{
    FileDialogRequest request;
    request.open = open;
    request.filter = LoadLanguageString(kBackupFilterText);
    request.pathMustExist = true;
    // A restore needs an existing file, while a backup may name a new one in an existing folder.
    request.fileMustExist = open;
    request.owner = this;
    return ShowFileDialog(request);
}

bool CMainFrame::BackupDatabase()
{
    const std::optional<std::string> chosen = ChooseBackupFile(false);
    // With no file chosen the result is false before a maintenance object is made.
    return chosen && DatabaseMaintenance().Backup(CDatabaseMaintenance::BackupPath(*chosen));
}

bool CMainFrame::RestoreDatabase()
{
    const std::optional<std::string> chosen = ChooseBackupFile(true);
    if (!chosen || !DatabaseMaintenance().Restore(*chosen))
        return false;
    // The cached persons come from the register as it was before the restore, so they are read
    // again once it has succeeded.
    BuildPersonCache();
    return true;
}

bool CMainFrame::ValidateAndFixDatabase()
{
    return DatabaseMaintenance().ValidateAndFix();
}
