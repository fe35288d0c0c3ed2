#pragma once

#include "register/RegisterDownloads.h"
#include "register/RegisterImport.h"

#include <string>

class CRegisterImportHost;

// The import command of the register dialog for its five sources: the federation register
// online (1), a fixed-width entry list (2), the program's register CSV (3) and the licence list
// online (4) or as a file (5).
class CRegisterImportCommand
{
public:
    enum Source
    {
        FEDERATION_ONLINE = 1,
        FIXED_WIDTH_FILE = 2,
        REGISTER_CSV_FILE = 3,
        LICENCES_ONLINE = 4,
        LICENCES_FILE = 5
    };

    CRegisterImportCommand(CRegisterImportHost &host, CRegisterDownloads downloads);

    // Any other source only refreshes the dialog.
    void Run(int source);

private:
    void ImportFederationOnline();
    bool ImportLocalFile(int source);
    void ImportLicencesOnline();
    CRegisterImport MakeImport();

    CRegisterImportHost &m_host;
    CRegisterDownloads m_downloads;
};
