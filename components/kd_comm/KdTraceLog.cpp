/*
 * Builds the log's folder and file paths and appends lines to text files. The constructor creates
 * the folder tree once; each append then prepares the file, opens it again, writes one line and
 * closes it, so no handle is kept between calls. The path helpers work on plain strings with "/"
 * as the separator.
 */
#include "components/kd_comm/KdTraceLog.h"

#include "platform/Clock.h"
#include "platform/automation/AutomationError.h"

#include <QStandardPaths>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {
constexpr const char *LineEnd = "\r\n";
constexpr int PathFileAccessError = 75;
}

KdTraceLog::KdTraceLog()
{
    m_logFolder = joinPath(getAppDataFolder(), "LOG");
    if (!folderExists(m_logFolder))
        createFolderTree(m_logFolder);
    m_logFile = joinPath(m_logFolder, "KdComm.log");
}

std::string KdTraceLog::getAppDataFolder()
{
    const std::string dataFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    return joinPath(joinPath(dataFolder, "Kordane"), "Comm");
}

std::string KdTraceLog::joinPath(const std::string &folder, const std::string &name)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::string KdTraceLog::folderOf(const std::string &path)
{
    // The slash stays on the result: "/a/b.log" gives "/a/", and a bare file name gives an empty
    // text, for which prepareLogFile checks no folder.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool KdTraceLog::folderExists(const std::string &path)
{
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

bool KdTraceLog::createFolderTree(const std::string &path)
{
    std::error_code error;
    if (path.empty())
        return false;
    std::filesystem::create_directories(path, error);
    // create_directories returns false for a folder that is already there, so the result is judged
    // by the error code and a fresh look instead.
    return !error && folderExists(path);
}

bool KdTraceLog::prepareLogFile(const std::string &path, const std::string &heading)
{
    std::error_code error;
    const bool isNew = !std::filesystem::exists(path, error);
    if (isNew) {
        const std::string folder = folderOf(path);
        if (!folder.empty() && !folderExists(folder) && !std::filesystem::create_directory(folder, error))
            return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::app);
    if (!file)
        return false;
    // Only a file that did not exist before this call gets the heading, so later appends do not
    // repeat it.
    if (isNew && !heading.empty())
        file << heading << LineEnd;
    return static_cast<bool>(file);
}

void KdTraceLog::AppendFile(const std::string &fileName, const std::string &line, const std::string &heading)
{
    if (!prepareLogFile(fileName, heading))
        return;
    std::ofstream file(fileName, std::ios::binary | std::ios::app);
    // If this second open fails, the stream is already in a failed state and the write does
    // nothing; the test below turns that into error 75.
    file << line << LineEnd;
    if (!file)
        throw AutomationError(PathFileAccessError, "Path/File access error: " + fileName);
}

std::string KdTraceLog::SecondsText()
{
    const QTime now = LocalNow().time();
    // Single precision holds about seven digits, so the decimals shrink as the day goes on: 5.25 s
    // gives "5.25", 45296.123 s gives "45296.12".
    const float seconds = static_cast<float>(now.msecsSinceStartOfDay()) / 1000.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(seconds));
    return text;
}
