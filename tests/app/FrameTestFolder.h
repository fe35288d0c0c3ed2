#pragma once

#include <QTemporaryDir>

#include <string>

// A throw-away program folder for frame tests, with optional INI and language files.
class FrameTestFolder
{
public:
    std::string Path() const { return m_folder.path().toStdString(); }
    std::string ModulePath() const { return Path() + "/KelvoraLite"; }
    std::string IniPath() const { return Path() + "/KELVORALITE.INI"; }
    void Write(const std::string &name, const std::string &content) const;
    std::string Read(const std::string &name) const;
    // Copies the built program folder's register database and its settings in.
    void AddRegister() const;

private:
    QTemporaryDir m_folder;
};
