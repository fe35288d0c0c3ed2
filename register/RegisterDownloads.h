#pragma once

#include "register/ListDownload.h"

#include <string>

class CProgress;

// The two online sources of the register import: the federation's persons and clubs lists into
// persons.txt and clubs.txt, the licence list into licencesFFCO.csv, all in the program folder.
// The addresses are installation values of register.ini [Downloads]; an empty one cannot be
// fetched. A failure is reported (its own message, then 63317) and leaves the previous files.
class CRegisterDownloads
{
public:
    static constexpr const char *PERSONS_FILE = "persons.txt";
    static constexpr const char *CLUBS_FILE = "clubs.txt";
    static constexpr const char *LICENCES_FILE = "licencesFFCO.csv";

    struct Urls
    {
        std::string federationPersons;
        std::string federationClubs;
        std::string licenceList;
        // register.ini of the program folder, [Downloads].
        static Urls Load(const std::string &programFolder);
    };

    CRegisterDownloads(std::string programFolder, Urls urls, CListDownload::Limits limits = {});

    std::string InFolder(const std::string &name) const;
    bool DownloadFederationRegister();
    // The progress window is the import command's; null shows none.
    bool DownloadLicenceList(CProgress *progress);

private:
    bool Fetch(CListDownload &download, const std::string &url, const std::string &file, CProgress *progress);
    void ReportFailure(const std::string &error) const;

    std::string m_programFolder;
    Urls m_urls;
    CListDownload::Limits m_limits;
};
