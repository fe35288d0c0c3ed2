/*
 * Gives names to the numbers that tie a menu item or toolbar button to its command. The menu and
 * toolbar tables use the names, but CommandIcon in resources/ProgramIcons.cpp and the About dialog
 * test repeat some ids as plain numbers, so a change here must be made there too.
 */
#pragma once

// Command ids of the main window's menu and toolbar.
namespace command {

constexpr int Close = 2;
constexpr int NewWorkspace = 30086;
constexpr int OpenFile = 30064;
constexpr int RecentFilePlaceholder = 30135;
// The recent files have the five consecutive ids 30136 to 30140, right after the placeholder's.
constexpr int FirstRecentFile = 30136;
constexpr int LastRecentFile = 30140;
constexpr int SaveWorkspace = 63103;
constexpr int SaveWorkspaceAs = 30087;
constexpr int SaveEventToStatistics = 30113;
constexpr int ExportIofXml = 30097;
constexpr int WriteOGraphAppletFile = 30090;
constexpr int BackupDatabase = 30118;
constexpr int RestoreDatabase = 30119;
constexpr int ValidateAndFixDatabase = 30120;
constexpr int Exit = 63075;
constexpr int DownloadRecorderSessions = 30004;
constexpr int ClearRecorder = 63076;
constexpr int SetRecorderClock = 30127;
constexpr int MakeResults = 30063;
constexpr int PreviewResults = 30066;
constexpr int SortCompetitors = 30078;
constexpr int CourseOrder = 30077;
constexpr int Settings = 30096;
constexpr int PersonRegister = 30088;
constexpr int Statistics = 30112;
constexpr int PreEnteredWindow = 30095;
constexpr int Help = 30067;
constexpr int About = 30058;
constexpr int MakerWebPage = 30121;

// The framework's idle message "Valmis".
constexpr int IdleMessage = 57345;

} // namespace command
