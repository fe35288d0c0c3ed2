#pragma once

#include <map>
#include <string>

class CIni;

// The recent-file list "mru1" (newest) to "mru5", kept in [MruPaths] of the settings file.
class CMruHandler
{
public:
    static constexpr int ENTRY_COUNT = 5;

    explicit CMruHandler(CIni &settings);
    virtual ~CMruHandler() = default;

    void Load();
    // False when the list could not be written; it is kept for the session all the same.
    bool Save();
    bool AddPath(const std::string &path);
    // The path under "mru" + number; a key read for the first time is kept with an empty path.
    std::string GetEntry(int number);
    // Every key held, in key order, with its path.
    const std::map<std::string, std::string> &Entries() const { return m_paths; }

private:
    static std::string KeyOf(int number);

    CIni &m_settings;
    std::map<std::string, std::string> m_paths;
};
