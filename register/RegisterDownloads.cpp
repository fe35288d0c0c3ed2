/*
 * Fetches the online lists into the program folder, where the import later reads them as ordinary
 * files. Urls::Load takes the addresses from the settings file, and each download method checks
 * its addresses before it opens a connection. The federation download opens its own progress
 * window and fetches two files in turn, while the licence download moves a window lent by the
 * caller. Both show their error messages themselves, so a caller only needs the returned bool.
 */
#include "register/RegisterDownloads.h"

#include "platform/Ini.h"
#include "platform/Progress.h"
#include "platform/Prompts.h"
#include "platform/WaitCursor.h"
#include "register/RegisterSettings.h"
#include "register/RegisterTextIds.h"
#include "texts/LanguageString.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

constexpr const char *kSection = "Downloads";
// The federation lists carry no size: the bar runs over the largest list taken, in KiB.
constexpr int kFederationRangeKib = 64 * 1024;

void ShowText(int textId)
{
    ShowMessageBox(LoadLanguageString(textId), MB_OK);
}

} // namespace

CRegisterDownloads::Urls CRegisterDownloads::Urls::Load(const std::string &programFolder)
{
    const CIni ini(programFolder + "/" + CRegisterSettings::FileName);
    // The values fill Urls by position, so their order must follow the member declarations:
    // persons, clubs, licence list.
    return {ini.GetString(kSection, "FederationPersonsUrl"), ini.GetString(kSection, "FederationClubsUrl"),
            ini.GetString(kSection, "LicenceListUrl")};
}

CRegisterDownloads::CRegisterDownloads(std::string programFolder, Urls urls, CListDownload::Limits limits)
    : m_programFolder(std::move(programFolder)), m_urls(std::move(urls)), m_limits(limits)
{
}

std::string CRegisterDownloads::InFolder(const std::string &name) const
{
    return m_programFolder + "/" + name;
}

void CRegisterDownloads::ReportFailure(const std::string &error) const
{
    ShowMessageBox(error, MB_OK | MB_ICONERROR);
    ShowText(TEXT_IMPORT_FAILED);
}

bool CRegisterDownloads::Fetch(CListDownload &download, const std::string &url, const std::string &file,
                               CProgress *progress)
{
    const bool fetched = download.FetchToFile(url, InFolder(file), [progress](std::uint64_t characters) {
        // The count is capped before the cast, because a 64-bit value above INT32_MAX does not fit
        // the int that SetPos is given.
        if (progress)
            progress->SetPos(static_cast<int>(std::min<std::uint64_t>(characters, INT32_MAX)));
    });
    if (!fetched)
        ReportFailure(download.Error());
    return fetched;
}

bool CRegisterDownloads::DownloadFederationRegister()
{
    // Both addresses are needed before anything starts, so a half-configured installation does not
    // fetch one list without the other.
    if (m_urls.federationPersons.empty() || m_urls.federationClubs.empty()) {
        ShowText(TEXT_SERVER_CONNECTION_FAILED);
        return false;
    }
    WaitCursor waitCursor;
    std::unique_ptr<CProgress> progress = CProgress::Open(TEXT_STORING_PERSONS, true);
    if (progress) {
        progress->SetStatus(LoadLanguageString(TEXT_FETCHING_FROM_SERVER));
        progress->SetRange(0, kFederationRangeKib);
        progress->SetStep(1);
    }
    CListDownload download(m_limits);
    // Captures the pointer by reference and tests it at each call, as there may be no window.
    // Positions are in KiB: 3,145,728 characters move the bar to 3072.
    const auto showKib = [&progress](std::uint64_t characters) {
        if (progress)
            progress->SetPos(
                static_cast<int>(std::min<std::uint64_t>(characters / 1024, kFederationRangeKib)));
    };
    for (const auto &[url, file] :
         {std::pair{m_urls.federationPersons, PERSONS_FILE}, std::pair{m_urls.federationClubs, CLUBS_FILE}}) {
        // Each list runs the bar from the start again, since the two share one window.
        if (progress)
            progress->SetPos(0);
        if (!download.FetchToFile(url, InFolder(file), showKib)) {
            // Closes the progress window first, so that it is gone when the message boxes wait for
            // an answer.
            progress.reset();
            ReportFailure(download.Error());
            return false;
        }
    }
    return true;
}

bool CRegisterDownloads::DownloadLicenceList(CProgress *progress)
{
    if (m_urls.licenceList.empty()) {
        ShowText(TEXT_SERVER_CONNECTION_FAILED);
        return false;
    }
    WaitCursor waitCursor;
    if (progress) {
        progress->SetStatus(LoadLanguageString(TEXT_FETCHING_FROM_SERVER));
        progress->SetStep(1);
    }
    CListDownload download(m_limits);
    // The size is asked for before the transfer because it sets the bar's range. Without an answer
    // the list is not fetched at all.
    const std::optional<std::uint64_t> expected = download.ContentLength(m_urls.licenceList);
    if (!expected) {
        ReportFailure(download.Error());
        return false;
    }
    if (progress)
        progress->SetRange(0, static_cast<int>(std::min<std::uint64_t>(*expected, INT32_MAX)));
    return Fetch(download, m_urls.licenceList, LICENCES_FILE, progress);
}
