/*
 * Gives names to the numbers under which texts are looked up in the language data, so that the
 * windows hold no wording of their own. The numbers follow no order within the groups, so a new id
 * has to be compared with the whole list. The menu's text ids are not here: resources/MainMenu.cpp
 * writes them as plain numbers.
 */
#pragma once

// Language text ids of the main frame, its status bar, the settings dialog and the About box.
namespace text_id {

// The only id here outside the span from 63071 to 64042.
constexpr int ProgramTitle = 100;
constexpr int DevicePane = 63371;
constexpr int LastCardPane = 63071;
constexpr int TimePane = 63372;
constexpr int CountPane = 63393;
constexpr int DevicePrefix = 63373;
constexpr int DeviceT38 = 63374;
constexpr int DeviceBkx = 63375;
constexpr int DeviceKordane = 63433;
constexpr int CountLabel = 63363;
constexpr int CountUnit = 63132;
constexpr int WaitCaption = 63364;
constexpr int SaveBeforeClosing = 63248;
constexpr int OpenFileFilter = 63255;
constexpr int SaveWorkspaceFilter = 63263;
constexpr int CardColumn = 63073;
constexpr int NameColumn = 63072;
constexpr int ClubColumn = 63079;
constexpr int ResultColumn = 63496;
constexpr int StatusColumn = 63498;

// The settings dialog's texts start here.
constexpr int SettingsTitle = 63342;
constexpr int DeviceGroup = 63178;
constexpr int SerialPortLabel = 63179;
constexpr int LanguageGroup = 63412;
constexpr int T38Radio = 63180;
constexpr int BkxRadio = 63181;
constexpr int Accept = 63182;
constexpr int Cancel = 63130;
constexpr int SavingGroup = 63184;
constexpr int Minutes = 63185;
constexpr int SaveAfterEachCard = 63186;
constexpr int AutoSaving = 63187;
constexpr int SortAfterEachCard = 63381;
constexpr int PrintSplitsReport = 63431;
constexpr int HandlePunchesAfterEvent = 63509;

// The About box's texts start here, followed by the messages about logs, settings and help.
constexpr int AboutTitle = 63119;
constexpr int AboutProduct = 63116;
constexpr int AboutVersion = 63113;
constexpr int AboutNotice = 63117;
constexpr int AboutUpdates = 63118;
constexpr int MakerWebAddress = 63115;
constexpr int AboutTranslation = 63367;
constexpr int AboutTranslators = 63413;
constexpr int LogWriteFailed = 64021; // "Lokitiedostoon kirjoittaminen epäonnistui, ..."

constexpr int LogsNotWritable = 64040;
constexpr int SettingsNotSaved = 64041;
constexpr int HelpMissing = 64042;

} // namespace text_id
