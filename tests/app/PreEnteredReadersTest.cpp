/*
 * Checks that a card read while the pre-entry window is open ends up as a pre-entered person.
 * Opening the window moves the reading device from the frame to the window, the card opens the
 * manual entry dialog, OK stores the person, and closing the window gives the device back to the
 * frame. A plain test starts its DISABLED_ partner by name through PrivateProgramFolder::RunTest,
 * and the partner does the work.
 */
#include "app/MainFrame.h"
#include "competition/BPreinputTree.h"
#include "competition/KordaneHandler.h"
#include "kit/NewDialog.h"
#include "kit/OpenDialogs.h"
#include "platform/ProgramFolder.h"
#include "resources/CommandIds.h"
#include "tests/app/ReaderTestSettings.h"
#include "tests/components/kd_comm/PrivateProgramFolder.h"
#include "tests/register/RegisterFixture.h"
#include "tools/kordane_station/Card6Model.h"
#include "tools/kordane_station/StationSimulator.h"
#include "tools/lomex_units/ReadingUnit.h"
#include "ui/controls/HenkiloComboBox.h"
#include "ui/preentry/EnnakkoonSyotetytDlg.h"
#include "ui/preentry/LisaaKasinEnnakkoonDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>


namespace {


// The frame with both built reader libraries registered in a private program folder, port 6
// mapped to a simulated Lomex unit and port 7 to a simulated Kordane station; the register knows
// card 654321 as Aho Anna.
class PreEnteredReadersTest : public RegisterFixture
{
protected:
    void StartFrame(int device, const std::string &unitPath)
    {
        // Set before the program folder or the frame is used, so that user data looked up through
        // this variable lands in the temporary folder.
        qputenv("XDG_DATA_HOME", dataFolder.path().toUtf8());
        const std::string folder = ProgramFolder::Path();
        // The settings and the register have to be in place before the frame is created and reads
        // them below.
        ReaderTestSettings::Write(folder, device, unitPath, station.DevicePath());
        MakeRegister(Schema::Shipped);
        Execute("INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'ABC', 'Abc', 'Suomi', "
                "'FSO');"
                "INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER)"
                " VALUES (1, 1, 654321, 'Aho Anna', 0, 1);");
        frame = std::make_unique<CMainFrame>();
        frame->InitProgramFolder(folder + "/core_tests");
        frame->LoadLanguageStrings();
        frame->InitFromSettings();
        frame->ActivateFrame();
    }

    CEnnakkoonSyotetytDlg &Open()
    {
        frame->OnCommandRange(command::PreEnteredWindow);
        return *frame->PreEntryWindow();
    }

    // Waits for the manual entry dialog, notes what it shows, then presses OK.
    void AcceptTheDialog()
    {
        // This only prepares the answer and returns, so it must be called before the card is shown
        // to the reader.
        WhenDialogOpens(
            CLisaaKasinEnnakkoonDlg::kDialogId,
            [this](CNewDialog &dialog) {
                // Events run for a moment before the fields are read, so that a name and club
                // filled in after opening are seen too.
                QTest::qWait(100);
                shownCard = dialog.GetDlgItemText(CLisaaKasinEnnakkoonDlg::kCardId);
                shownName = dialog.GetDlgItemText(CLisaaKasinEnnakkoonDlg::kNameId);
                shownClub = dialog.GetDlgItemText(CLisaaKasinEnnakkoonDlg::kClubId);
                dialog.Control<QAbstractButton>(IDOK)->click();
            },
            10000);
    }

    CBEnnakkoonSyotettyjenSolmu *Person(const std::string &card)
    {
        // Null when the card is not in the tree, which lets the tests poll with it until the
        // person appears.
        return static_cast<CBEnnakkoonSyotettyjenSolmu *>(frame->m_preEnteredTree->FindByText(card));
    }

    QTemporaryDir dataFolder;
    // Declared before the frame, so the frame is destroyed first and the station is still there
    // while it closes.
    StationSimulator station;
    std::unique_ptr<CMainFrame> frame;
    std::string shownCard;
    std::string shownName;
    std::string shownClub;
};

TEST(PreEnteredReaders, StationCardWithANameOpensTheDialogWithoutASearch)
{
    std::string output;
    EXPECT_TRUE(PrivateProgramFolder::RunTest("PreEnteredReadersTest.DISABLED_StationCardWithAName", output))
        << output;
}

// GoogleTest skips names with DISABLED_ in an ordinary run, so this body runs just when it is
// asked for.
TEST_F(PreEnteredReadersTest, DISABLED_StationCardWithAName)
{
    StartFrame(10, "/dev/null");
    // The first beep shows that the frame has reached the station. The window is opened after
    // that, so that it takes over a working connection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return station.StationBeeps() == 1; }, 5000));
    CEnnakkoonSyotetytDlg &window = Open();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.StationHandler() && window.StationHandler()->IsConnected(); }, 8000))
        << "the window opens the station on its own port";

    // The register knows this number under another name, so the name in the dialog tells which
    // source was used.
    auto card = std::make_shared<Card6Model>(654321);
    card->person.surName = "Korhonen";
    card->person.firstName = "Liisa";
    card->person.club = "KR";
    AcceptTheDialog();
    station.InsertCard(card);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Person("654321") != nullptr; }, 10000));
    station.RemoveCard();
    EXPECT_EQ(shownCard, "654321");
    EXPECT_EQ(shownName, "Korhonen Liisa") << "the card's name, not the register's";
    EXPECT_EQ(shownClub, "KR");
    EXPECT_EQ(Person("654321")->GetName(), "Korhonen Liisa");

    // Noted before closing, so that a later beep can come only from a new opening of the station.
    const int beeps = station.StationBeeps();
    window.reject();
    EXPECT_EQ(window.StationHandler(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return station.StationBeeps() > beeps; }, 8000))
        << "the frame opens its station again";
}

TEST(PreEnteredReaders, ReadingUnitBadgeOpensTheDialogWithTheRegistersPerson)
{
    std::string output;
    EXPECT_TRUE(PrivateProgramFolder::RunTest("PreEnteredReadersTest.DISABLED_ReadingUnitBadge", output))
        << output;
}

TEST_F(PreEnteredReadersTest, DISABLED_ReadingUnitBadge)
{
    // Created before the frame, because its device path goes into the settings.
    ReadingUnit unit;
    StartFrame(2, unit.DevicePath());
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->m_tagReaderStarted == 1; }, 5000));
    CEnnakkoonSyotetytDlg &window = Open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.IsReaderOpen(); }, 5000)) << "the window's own reader";
    AcceptTheDialog();
    // The badge is read with the number alone being checked here; name and club must come from the
    // register.
    unit.ReadBadge(ReadingUnit::TypicalBadge(654321, 3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Person("654321") != nullptr; }, 10000));
    EXPECT_EQ(shownCard, "654321");
    EXPECT_EQ(shownName, "Aho Anna") << "searched in the register by the card";
    EXPECT_EQ(shownClub, "ABC");
    EXPECT_TRUE(Person("654321")->IsRegisterPerson());
    window.reject();
    // The window object is still usable after closing, but it has let go of its reader.
    EXPECT_EQ(window.TagControl(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->m_tagReaderStarted == 1; }, 5000))
        << "the frame's reader is started again";
}

} // namespace
