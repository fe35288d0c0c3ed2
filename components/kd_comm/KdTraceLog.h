#pragma once

#include <string>

// The control's trace log: the folder "Kordane/Comm/LOG" in the user's application-data folder
// (the XDG data folder) with the file "KdComm.log", and the line appender the host may use too.
// Lines end with CR LF and are on disk when a call returns.
class KdTraceLog
{
public:
    // Fixes the folder and file, creating the folder with all its parents.
    KdTraceLog();

    const std::string &LogFolder() const { return m_logFolder; }
    const std::string &LogFile() const { return m_logFile; }
    void Append(const std::string &line) const { AppendFile(m_logFile, line); }

    // Appends one line, creating the file (and its last folder level) when missing; the heading is
    // written first when the file is new. A file that cannot be prepared is skipped silently.
    static void AppendFile(const std::string &fileName, const std::string &line, const std::string &heading = {});

    static std::string getAppDataFolder();
    static std::string joinPath(const std::string &folder, const std::string &name);
    static std::string folderOf(const std::string &path);
    static bool folderExists(const std::string &path);
    static bool createFolderTree(const std::string &path);

    // The PC's seconds since midnight as the trace lines write them (for example 45296.12).
    static std::string SecondsText();

private:
    static bool prepareLogFile(const std::string &path, const std::string &heading);

    std::string m_logFolder;
    std::string m_logFile;
};
