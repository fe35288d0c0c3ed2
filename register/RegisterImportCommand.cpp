/*
 * Turns the chosen import source into files and line types for CRegisterImport. Online sources are
 * downloaded into the program folder first and deleted after the import, while a local source is a
 * file picked through the host. The person rows are cleared before a download or import starts,
 * and Run ends with a refresh of the dialog unless the file choice was cancelled.
 */
#include "register/RegisterImportCommand.h"

#include "competition/ImportLineTypes.h"
#include "platform/Progress.h"
#include "platform/Prompts.h"
#include "register/RegisterImportHost.h"
#include "register/RegisterTextIds.h"
#include "texts/LanguageString.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace {

void RemoveFile(const std::string &path)
{
    std::error_code error;
    // With the error_code overload a file that is missing or cannot be deleted raises no
    // exception, and the result is ignored.
    std::filesystem::remove(path, error);
}

} // namespace

CRegisterImportCommand::CRegisterImportCommand(CRegisterImportHost &host, CRegisterDownloads downloads)
    : m_host(host), m_downloads(std::move(downloads))
{
}

CRegisterImport CRegisterImportCommand::MakeImport()
{
    // Both callbacks hold this command's address, so the returned import must not outlive it.
    return CRegisterImport(
        [this](CRegisterImport::ClubMap &clubs) { return m_host.ChooseImportClubs(clubs); },
        [this](int captionTextId) { return m_host.OpenImportProgress(captionTextId); });
}

void CRegisterImportCommand::Run(int source)
{
    switch (source) {
    case FEDERATION_ONLINE:
        ImportFederationOnline();
        break;
    case FIXED_WIDTH_FILE:
    case REGISTER_CSV_FILE:
    case LICENCES_FILE:
        // A cancelled file choice has changed nothing, so the refresh is skipped. The online
        // sources refresh even after a refusal or a failed download.
        if (!ImportLocalFile(source))
            return;
        break;
    case LICENCES_ONLINE:
        ImportLicencesOnline();
        break;
    default:
        break;
    }
    m_host.RefreshAfterImport();
}

void CRegisterImportCommand::ImportFederationOnline()
{
    if (ShowMessageBox(LoadLanguageString(TEXT_ASK_FEDERATION_IMPORT), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_host.ClearPersonRows();
    if (!m_downloads.DownloadFederationRegister())
        return;
    const std::string persons = m_downloads.InFolder(CRegisterDownloads::PERSONS_FILE);
    const std::string clubs = m_downloads.InFolder(CRegisterDownloads::CLUBS_FILE);
    MakeImport().Run(clubs, IMPORT_LINE_FEDERATION_CLUBS, persons, IMPORT_LINE_FEDERATION_PERSONS, true);
    // Deleted whatever the import's outcome, as Run returns no result.
    RemoveFile(persons);
    RemoveFile(clubs);
}

bool CRegisterImportCommand::ImportLocalFile(int source)
{
    const std::optional<std::string> path = m_host.ChooseImportFile(source);
    if (!path)
        return false;
    m_host.ClearPersonRows();
    // The source number also serves as the line type, so these Source values must agree with the
    // import line types. The one file is read for clubs and again for persons.
    MakeImport().Run(*path, source, *path, source);
    return true;
}

void CRegisterImportCommand::ImportLicencesOnline()
{
    m_host.ClearPersonRows();
    bool downloaded = false;
    {
        // The inner block closes the download's window before the import opens windows for its own
        // passes.
        std::unique_ptr<CProgress> progress = m_host.OpenImportProgress(TEXT_STORING_PERSONS);
        downloaded = m_downloads.DownloadLicenceList(progress.get());
    }
    if (!downloaded)
        return;
    const std::string licences = m_downloads.InFolder(CRegisterDownloads::LICENCES_FILE);
    MakeImport().Run(licences, IMPORT_LINE_LICENCE_ONLINE, licences, IMPORT_LINE_LICENCE_ONLINE);
    RemoveFile(licences);
}
