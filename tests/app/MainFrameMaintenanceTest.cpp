/*
 * Backs up the register through the main window, deletes a person, restores the backup and checks
 * that both the card search and the person cache know the person again. The order matters: a card
 * is searched first so that a register connection is open when the backup starts, and the deletion
 * is proved in the cache before the restore. File dialogs are answered from queued paths, and the
 * card's acceptance dialog is closed by a hook set beforehand.
 */
#include "app/MainFrame.h"
#include "kit/OpenDialogs.h"
#include "platform/FixedClock.h"
#include "platform/TextConversion.h"
#include "register/PersonCache.h"
#include "resources/CommandIds.h"
#include "tests/ui/register/RegisterDialogFixture.h"
#include "texts/LanguageString.h"
#include "ui/competition/KilpailijatiedotDlg.h"
#include "ui/controls/HenkiloComboBox.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr int kBackupDone = 63406;
constexpr int kRestoreDone = 63408;

// The program's frame over the dialogs' small register, in a program folder that holds the
// register and the shipped maintenance scripts.
class MainFrameMaintenanceTest : public RegisterDialogFixture
{
protected:
    void SetUp() override
    {
        RegisterDialogFixture::SetUp();
        const fs::path programFolder = folder.path().toStdString();
        for (const char *script : {"backup.sh", "restore.sh"})
            fs::copy_file(fs::path(KELVORA_PROGRAM_DIR) / script, programFolder / script);
        std::ofstream(programFolder / "KELVORALITE.INI", std::ios::binary) << "[Settings]\r\nDevice=4\r\n";
        frame = std::make_unique<CMainFrame>();
        // Takes the path of a program file inside the folder, not the folder itself.
        frame->InitProgramFolder((programFolder / "KelvoraLite").string());
        frame->LoadLanguageStrings();
        frame->InitFromSettings();
        frame->ActivateFrame();
        frame->BuildPersonCache();
        // Handles the events that activation left in the queue before the test body starts.
        QApplication::processEvents();
    }

    // The name the acceptance dialog of the card offers from the register; the dialog is closed
    // without filing the card.
    std::string NameOfferedForCard(const std::string &card)
    {
        // Stays in place if no dialog opens, so that failure reads differently from a dialog with
        // an empty name.
        std::string offered = "<no dialog>";
        // Must be set before the card is processed, as the dialog opens and closes within
        // ProcessCardLine and the name is returned right after it.
        WhenDialogOpens(CKilpailijatiedotDlg::kDialogId, [&](CNewDialog &dialog) {
            offered =
                ToCp1252(dialog.Control<CHenkiloComboBox>(CKilpailijatiedotDlg::kNameId)->currentText());
            dialog.reject();
        });
        frame->CardIntake().ProcessCardLine(
            "\"X\",\"0\",\"0\",\"" + card + "\",\"21.12.2026 10:15:30.123\",\"21.12.2026 10:15:30.123\"," +
                card + ",0000,0000,000,00000,031,00100,032,00200,250,00320,000,00000,0000000",
            "");
        return offered;
    }
    static bool Cached(const std::string &name, const std::string &club)
    {
        // With no published cache or no tree for the name the answer is false. Keys join name and
        // club with a comma, as in "Virtanen Matti,AOK".
        CBPersonTree *tree = PersonCache::Published() ? PersonCache::Published()->FindTree(name) : nullptr;
        return tree && tree->FindByKey(name + "," + club);
    }
    std::string LastMessage() const
    {
        return prompts.Messages().empty() ? "" : prompts.Messages().back().text;
    }

    QTemporaryDir backups;
    // Stands about half a minute after the 10:15:30.123 written in the card lines.
    FixedClock clock{QDateTime(QDate(2026, 12, 21), QTime(10, 16, 0))};
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(MainFrameMaintenanceTest, ARestoreBringsDeletedPersonsBackToTheCardSearchAndThePersonCache)
{
    // The card search opens the intake's register connection, which the maintenance must close.
    ASSERT_EQ(NameOfferedForCard("12"), "Virtanen Matti");
    const std::string backup = backups.filePath("register").toStdString();
    prompts.QueueFile(backup);
    frame->OnDatabaseCommand(command::BackupDatabase);
    ASSERT_EQ(LastMessage(), LoadLanguageString(kBackupDone));

    // The deletion goes straight to the database, so the cache must be rebuilt to notice it.
    // Without the check that follows, the later one could pass on an entry that was never gone.
    Execute("DELETE FROM PERSON WHERE PERSONID = 1;");
    frame->BuildPersonCache();
    ASSERT_FALSE(Cached("Virtanen Matti", "AOK"));
    // Another card between two readings of one card (a repeat is not read again).
    ASSERT_EQ(NameOfferedForCard("77"), "Korhonen Kalle");

    // The backup was asked for without an extension and is found with .fbk, so the backup command
    // adds it.
    prompts.QueueFile(backup + ".fbk");
    frame->OnDatabaseCommand(command::RestoreDatabase);
    ASSERT_EQ(LastMessage(), LoadLanguageString(kRestoreDone));
    EXPECT_TRUE(Cached("Virtanen Matti", "AOK")) << "the restore rebuilt the person cache";
    EXPECT_TRUE(Cached("Lahti Liisa", "KR"));
    EXPECT_EQ(NameOfferedForCard("12"), "Virtanen Matti") << "the card resolves on a reopened connection";
    EXPECT_EQ(PersonCount(), 4);
}

} // namespace
