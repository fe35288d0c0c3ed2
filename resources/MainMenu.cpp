/*
 * Holds the main window's menu and toolbar as constant tables. Each table is built on the first
 * call and returned by reference, so later calls get the same object. Both draw on the same
 * command ids, which is what makes a button and a menu item trigger the same command.
 */
#include "resources/MainMenu.h"

#include "resources/CommandIds.h"

namespace {

// Keeps the table below readable; the first number is the command, the second the text shown for
// it.
MenuItem Item(int commandId, int textId)
{
    return MenuItem::Command(commandId, textId);
}

} // namespace

const std::vector<MenuItem> &MainMenu()
{
    using namespace command;
    // Order matters here, because the recent-files pop-up is found by position: NewWorkspace is 0,
    // OpenFile is 1 and the pop-up is 2, so an entry inserted before it would shift it. Its
    // placeholder is the one item with text id 0.
    static const std::vector<MenuItem> menu{
        MenuItem::Popup(63226, {Item(NewWorkspace, 63246), Item(OpenFile, 63240),
                                MenuItem::Popup(63485, {Item(RecentFilePlaceholder, 0)}), MenuItem::Separator(),
                                Item(SaveWorkspace, 63241), Item(SaveWorkspaceAs, 63242),
                                Item(SaveEventToStatistics, 63377), MenuItem::Separator(),
                                MenuItem::Popup(63267, {Item(ExportIofXml, 63268), Item(WriteOGraphAppletFile, 63244)}),
                                MenuItem::Separator(),
                                MenuItem::Popup(63402, {Item(BackupDatabase, 63403), Item(RestoreDatabase, 63404),
                                                        Item(ValidateAndFixDatabase, 63405)}),
                                MenuItem::Separator(), Item(Exit, 63245)}),
        MenuItem::Popup(63227, {Item(DownloadRecorderSessions, 63230), Item(ClearRecorder, 63232),
                                Item(SetRecorderClock, 63447), MenuItem::Separator(), Item(MakeResults, 63233),
                                Item(PreviewResults, 63234), MenuItem::Separator(), Item(SortCompetitors, 63235),
                                Item(CourseOrder, 63236), MenuItem::Separator(), Item(Settings, 63247),
                                Item(PersonRegister, 63243), Item(Statistics, 63328), MenuItem::Separator(),
                                Item(PreEnteredWindow, 63237)}),
        MenuItem::Popup(63228, {Item(Help, 63238), Item(About, 63239)})};
    return menu;
}

const ToolbarTable &MainToolbar()
{
    using namespace command;
    // Buttons stand in display order, with ID_SEPARATOR between the groups. MakerWebPage is the
    // one button without a menu item. CommandIcon has a picture for each of these commands, and a
    // new button needs an entry there or it gets a null icon.
    static const ToolbarTable buttons{
        NewWorkspace,    OpenFile,        SaveWorkspace, SaveEventToStatistics, ID_SEPARATOR,
        DownloadRecorderSessions, ClearRecorder, SetRecorderClock, ID_SEPARATOR,
        MakeResults,     PreviewResults,  ID_SEPARATOR,  SortCompetitors,       CourseOrder,
        ID_SEPARATOR,    Settings,        PersonRegister, Statistics,           ID_SEPARATOR,
        PreEnteredWindow, ID_SEPARATOR,   MakerWebPage};
    return buttons;
}
