#pragma once

#include <string>

// How the register database is reached: a server name (empty: the embedded engine opens the file
// itself), the database file, user and password. Kept in "register.ini" in the program folder;
// the password is never shown or logged.
class CRegisterSettings
{
public:
    static constexpr const char *FileName = "register.ini";
    static constexpr const char *DatabaseFileName = "kelvora.fdb";

    std::string server;
    std::string database;
    std::string user;
    std::string password;

    // Reads the file; a database left empty is kelvora.fdb in the program folder.
    static CRegisterSettings Load(const std::string &settingsPath, const std::string &programFolder);
    // The settings every new connection uses: the program folder's file unless set otherwise.
    static CRegisterSettings Current();
    static void SetCurrent(const CRegisterSettings &settings);
    // Makes the settings file of the given program folder the current settings.
    static void UseProgramFolder(const std::string &programFolder);
};
