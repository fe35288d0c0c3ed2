/*
 * Opens the About box through the frame's command handler and checks its version, link and title.
 * The handler for the dialog must be registered before the command runs; it copies the texts out
 * while the dialog exists and then ends it.
 */
#include "app/MainFrame.h"
#include "kit/OpenDialogs.h"
#include "platform/FileVersion.h"
#include "platform/Prompts.h"
#include "tests/app/FrameTestFolder.h"
#include "ui/AboutDlg.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

TEST(AboutDlg, ShowsTheProgramVersionAndTheMakersPage)
{
    FrameTestFolder folder;
    CMainFrame frame;
    frame.InitProgramFolder(folder.ModulePath());
    std::string version;
    std::string link;
    std::string title;
    WhenDialogOpens(CAboutDlg::DIALOG_ID, [&](CNewDialog &dialog) {
        version = dialog.GetDlgItemText(CAboutDlg::VERSION_ID);
        link = dialog.Control<QLabel>(CAboutDlg::WEB_LINK_ID)->text().toStdString();
        title = dialog.GetWindowText();
        dialog.EndDialog(IDOK);
    });

    frame.OnCommandRange(30058);

    const std::string versions = GetFileVersionText(folder.Path() + "/KelvoraLite.exe");
    // Only the part before the first bar is shown: a version text "1.2|3" would give "Ver. 1.2".
    EXPECT_EQ(version, "Ver. " + versions.substr(0, versions.find('|')));
    EXPECT_NE(link.find("https://www.kelvora.fi"), std::string::npos);
    EXPECT_EQ(title, "Tietoja ohjelmasta...");
}

} // namespace
