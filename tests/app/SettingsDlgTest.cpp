/*
 * Drives the settings dialog through its controls and checks what reaches the ini file, the
 * running frame and the texts on screen. Most tests start a frame from a given ini text, run the
 * settings command with steps that act on the modal dialog, and then compare the file with the
 * frame's state. A few build the dialog directly to control its device list or port list. Messages
 * the program would show are caught by scripted prompts, and posted window messages have to be
 * delivered before their effects can be checked.
 */
#include "app/MainFrame.h"
#include "kit/CommandUpdate.h"
#include "kit/ControlRegistry.h"
#include "platform/Messages.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SerialDevices.h"
#include "platform/WindowMessage.h"
#include "resources/FrameTextIds.h"
#include "tests/app/FrameTestFolder.h"
#include "texts/LanguageContext.h"
#include "texts/LanguageString.h"
#include "ui/SettingsDlg.h"
#include "ui/controls/LanguageComboBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// The cast gives null both for a missing control and for one of another type, so the failure
// message with the control's id covers both cases.
template <class Control>
Control *Find(const QWidget *dialog, int controlId)
{
    auto *control = qobject_cast<Control *>(FindControl(dialog, controlId));
    EXPECT_NE(control, nullptr) << "control " << controlId;
    return control;
}

// Asks the frame's own update handler about the command, so the answer follows the frame's present
// device and state.
bool IsCommandEnabled(const CMainFrame &frame, int commandId)
{
    CommandUpdate update(commandId);
    frame.OnUpdateCommandRange(update);
    return update.IsEnabled();
}

// The texts of a question box's buttons, without their mnemonic marks.
std::vector<std::string> QuestionButtonTexts()
{
    // The box is never shown. It is built anew on each call so that its buttons take the texts in
    // force at that moment, and the list has a fixed order whatever the platform's button layout.
    QMessageBox box(QMessageBox::Question, "", "",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    std::vector<std::string> texts;
    for (const QMessageBox::StandardButton button :
         {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok})
        texts.push_back(box.button(button)->text().remove('&').toStdString());
    return texts;
}

// The numbers 1 and 4 are the values the Language key of the ini file takes for these two
// languages.
const char *const TWO_LANGUAGES = "<languages><language number=\"1\" name=\"Suomi\" icon=\"fi.ico\"/>"
                                  "<language number=\"4\" name=\"English\" icon=\"en.ico\"/></languages>";

// Counts the requests to start the tag reader that reach the frame. It sees a message on delivery,
// not on posting, so tests send the posted events before they read the count.
class PostedMessages : public QObject
{
public:
    explicit PostedMessages(QObject *frame) { frame->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (const WindowMessage *message = WindowMessage::From(event); message && message->Message() == WM_START_TAG_READER)
            ++count;
        // False lets the event go on to the frame, which still handles it as usual.
        return false;
    }
};

// Holds one program folder, one set of scripted prompts and the frame under test. The frame is
// declared last, so it is destroyed first, while its folder and the prompts still exist.
class SettingsDlgTest : public testing::Test
{
protected:
    // The ini file must be written before the frame reads its settings, and the settings must be
    // read before the menus can take their language. Sending the posted events at the end clears
    // out what the start itself posted, so that a counter installed later sees only what the
    // settings command causes.
    void StartFrame(const std::string &ini)
    {
        folder.Write("KELVORALITE.INI", ini);
        frame = std::make_unique<CMainFrame>();
        frame->InitProgramFolder(folder.ModulePath());
        frame->LoadLanguageStrings();
        frame->InitFromSettings();
        frame->ApplyLanguageToMenus();
        QCoreApplication::sendPostedEvents();
    }

    // Runs the settings command; the steps act on the open dialog.
    void RunSettings(const std::function<void(QWidget *)> &steps)
    {
        bool ran = false;
        // The timer is set before the command because the command doesn't return until the dialog
        // closes; the zero timeout fires inside the dialog's own event loop. The steps must
        // therefore close the dialog themselves. A failed assertion here leaves only the lambda,
        // so the flag is checked again after the command.
        QTimer::singleShot(0, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            ran = true;
            steps(dialog);
        });
        frame->OnCommandRange(30096);
        EXPECT_TRUE(ran);
    }

    // Button 1 is OK and button 2 is Cancel.
    static void Click(QWidget *dialog, int buttonId) { Find<QPushButton>(dialog, buttonId)->click(); }

    FrameTestFolder folder;
    ScriptedPrompts prompts;
    std::unique_ptr<CMainFrame> frame;
};

// Starts from device 4 with sorting off, changes every group of controls, and checks three results
// of OK: the keys in the file, the commands and timer of the frame, and the request to start the
// tag reader.
TEST_F(SettingsDlgTest, OpensWithTheIniValuesAndWritesEveryKeyOnOk)
{
    StartFrame("[Settings]\r\nDevice=4\r\nComport=2\r\nSortAfterEachCard=0\r\n");
    PostedMessages posted(frame.get());

    RunSettings([](QWidget *dialog) {
        EXPECT_TRUE(Find<QRadioButton>(dialog, 30037)->isChecked());
        EXPECT_FALSE(Find<QCheckBox>(dialog, 1131)->isChecked());
        Find<QRadioButton>(dialog, 1032)->click();
        Find<QCheckBox>(dialog, 1024)->click();
        Find<QLineEdit>(dialog, 1018)->setText("5");
        Find<QCheckBox>(dialog, 1022)->click();
        Find<QCheckBox>(dialog, 1131)->click();
        Find<QCheckBox>(dialog, 1132)->click();
        Find<QCheckBox>(dialog, 1133)->click();
        Click(dialog, 1);
    });
    // The start request is posted by OK and counted only once it is delivered here.
    QCoreApplication::sendPostedEvents();

    CIni ini(folder.IniPath());
    const std::pair<const char *, const char *> expected[] = {
        {"Device", "2"},          {"AutoSaving", "1"},        {"SaveAfterEachCard", "1"},
        {"SavingInterval", "5"},  {"SortAfterEachCard", "1"}, {"HandlePunchesAfterEvent", "1"},
        {"PrintSplitsReportAutomatically", "1"}};
    for (const auto &[key, value] : expected)
        EXPECT_EQ(ini.GetString("Settings", key), value) << key;
    EXPECT_EQ(frame->m_device, 2);
    EXPECT_TRUE(IsCommandEnabled(*frame, 30095));
    EXPECT_FALSE(IsCommandEnabled(*frame, 30004));
    EXPECT_EQ(posted.count, 1);
    EXPECT_TRUE(frame->IsAutoSaveTimerRunning());
    // The interval is entered in minutes and the timer runs in milliseconds: 5 * 60 * 1000 =
    // 300000.
    EXPECT_EQ(frame->AutoSaveTimerInterval(), 300000);
}

TEST_F(SettingsDlgTest, CancelChangesNothing)
{
    StartFrame("[Settings]\r\nDevice=10\r\n");
    // The whole file is kept as text, so a key that was added or merely rewritten in another form
    // would also show.
    const std::string before = folder.Read("KELVORALITE.INI");

    RunSettings([](QWidget *dialog) {
        Find<QRadioButton>(dialog, 1032)->click();
        Click(dialog, 2);
    });

    EXPECT_EQ(folder.Read("KELVORALITE.INI"), before);
    EXPECT_EQ(frame->m_device, 10);
}

// The interval and the auto saving box follow each other. From 1, one step down gives 0 and clears
// the box; two steps up give 2 and set it again; clearing the box by hand brings the interval back
// to 0.
TEST_F(SettingsDlgTest, SpinToZeroClearsAutoSavingAndClearingAutoSavingZeroesTheInterval)
{
    StartFrame("[Settings]\r\nAutoSaving=1\r\nSavingInterval=1\r\n");

    RunSettings([](QWidget *dialog) {
        auto *autoSaving = Find<QCheckBox>(dialog, 1024);
        auto *interval = Find<QLineEdit>(dialog, 1018);
        auto *spin = Find<QScrollBar>(dialog, 1020);
        // Saving after each card is switched on first to show that it is independent: it stays
        // checked while auto saving goes off, and is stored as 1.
        Find<QCheckBox>(dialog, 1022)->click();
        spin->triggerAction(QAbstractSlider::SliderSingleStepSub);
        EXPECT_EQ(interval->text().toStdString(), "0");
        EXPECT_FALSE(autoSaving->isChecked());
        EXPECT_TRUE(Find<QCheckBox>(dialog, 1022)->isChecked());
        spin->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        spin->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(interval->text().toStdString(), "2");
        EXPECT_TRUE(autoSaving->isChecked());
        autoSaving->click();
        EXPECT_EQ(interval->text().toStdString(), "0");
        Click(dialog, 1);
    });

    CIni ini(folder.IniPath());
    EXPECT_EQ(ini.GetString("Settings", "AutoSaving"), "0");
    EXPECT_EQ(ini.GetString("Settings", "SavingInterval"), "0");
    EXPECT_EQ(ini.GetString("Settings", "SaveAfterEachCard"), "1");
    // With the box cleared, OK stops the timer that the settings had called for.
    EXPECT_FALSE(frame->IsAutoSaveTimerRunning());
}

// An empty interval is refused: the first OK gives one message and leaves the dialog open with
// nothing lost. The second OK, with 3 entered, closes it, which also lets the command return.
TEST_F(SettingsDlgTest, EmptyIntervalKeepsTheDialogOpenWithAMessage)
{
    StartFrame("");

    RunSettings([this](QWidget *dialog) {
        Find<QLineEdit>(dialog, 1018)->setText("");
        Click(dialog, 1);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(prompts.Messages().size(), 1U);
        Find<QLineEdit>(dialog, 1018)->setText("3");
        Click(dialog, 1);
    });

    EXPECT_EQ(CIni(folder.IniPath()).GetString("Settings", "SavingInterval"), "3");
}

TEST_F(SettingsDlgTest, ChoosingALanguageWritesItAndRetextsTheMenus)
{
    folder.Write("languagesettings.xml", "<languages><language number=\"1\" name=\"Suomi\" icon=\"fi.ico\"/>"
                                         "<language number=\"4\" name=\"English\" icon=\"en.ico\"/></languages>");
    // The file has captions for language 4 only, one each for a menu, a grid column and the
    // message pane. The Finnish menu title seen before the change therefore doesn't come from this
    // file. The &amp; is XML for the mnemonic mark in &File.
    folder.Write("languagestrings.xml", "<strings><string id=\"63226\"><caption language=\"4\" text=\"&amp;File\"/>"
                                        "</string><string id=\"63073\"><caption language=\"4\" text=\"CARD\"/>"
                                        "</string><string id=\"57345\"><caption language=\"4\" text=\"Ready\"/>"
                                        "</string></strings>");
    StartFrame("[Settings]\r\nLanguage=1\r\n");
    // The frame is activated before the dialog runs, so the grid and the pane already exist and
    // have to be given new texts rather than being created with them.
    frame->ActivateFrame();
    EXPECT_EQ(frame->TopMenu(0)->title().toStdString(), "&Tiedosto");

    RunSettings([](QWidget *dialog) {
        auto *languages = Find<CLanguageComboBox>(dialog, 1053);
        ASSERT_EQ(languages->count(), 2);
        EXPECT_EQ(languages->currentText().toStdString(), "Suomi");
        languages->setCurrentIndex(languages->findText("English"));
        Click(dialog, 1);
    });

    EXPECT_EQ(CIni(folder.IniPath()).GetString("Settings", "Language"), "4");
    EXPECT_EQ(frame->TopMenu(0)->title().toStdString(), "&File");
    EXPECT_EQ(frame->GetMainGrid()->GetColumn(0).text, "CARD");
    EXPECT_EQ(frame->GetPaneText(CMainFrame::ID_MESSAGE_PANE), "Ready");
}

TEST_F(SettingsDlgTest, EveryGridHeaderTakesTheChosenLanguage)
{
    folder.Write("languagesettings.xml", TWO_LANGUAGES);
    // These three strings serve columns 0, 3 and 4. Column 1 has no string here, which sets up the
    // fallback check below.
    folder.Write("languagestrings.xml",
                 "<strings><string id=\"63073\"><caption language=\"4\" text=\"CARD\"/></string>"
                 "<string id=\"63496\"><caption language=\"4\" text=\"RESULT\"/></string>"
                 "<string id=\"63498\"><caption language=\"4\" text=\"CHECK\"/></string></strings>");
    StartFrame("[Settings]\r\nLanguage=1\r\n");
    frame->ActivateFrame();

    RunSettings([](QWidget *dialog) {
        auto *languages = Find<CLanguageComboBox>(dialog, 1053);
        languages->setCurrentIndex(languages->findText("English"));
        Click(dialog, 1);
    });

    ASSERT_NE(frame->GetMainGrid(), nullptr);
    const CMainGrid &grid = *frame->GetMainGrid();
    EXPECT_EQ(grid.GetColumn(0).text, "CARD");
    EXPECT_EQ(grid.GetColumn(1).text, "NIMI") << "a text the language lacks comes from the built-in table";
    EXPECT_EQ(grid.GetColumn(3).text, "RESULT");
    EXPECT_EQ(grid.GetColumn(4).text, "CHECK");
}

// No dialog is opened: starting the frame is enough to give Qt's standard buttons the language of
// the settings. Both directions are tried in one process, so the second start must also replace
// the texts of the first.
TEST_F(SettingsDlgTest, QtsOwnButtonsSpeakTheLanguageOfTheSettingsFromTheStart)
{
    StartFrame("[Settings]\r\nLanguage=4\r\n");
    EXPECT_EQ(QuestionButtonTexts(), (std::vector<std::string>{"Yes", "No", "Cancel", "OK"}));
    // Without this, the second frame would be constructed while the first still lived, since an
    // assignment destroys the old object only after the new one is made.
    frame.reset();
    StartFrame("[Settings]\r\nLanguage=1\r\n");
    // The button texts are converted with toStdString, which gives UTF-8, so the expected words
    // are compared in that encoding.
    EXPECT_EQ(QuestionButtonTexts(), (std::vector<std::string>{"Kyllä", "Ei", "Peruuta", "OK"}));
}

// The change has to reach Qt's buttons while the frame is running, without a restart.
TEST_F(SettingsDlgTest, QtsOwnButtonsSpeakTheChosenLanguage)
{
    folder.Write("languagesettings.xml", TWO_LANGUAGES);
    StartFrame("[Settings]\r\nLanguage=1\r\n");
    EXPECT_EQ(QuestionButtonTexts(), (std::vector<std::string>{"Kyllä", "Ei", "Peruuta", "OK"}));

    RunSettings([](QWidget *dialog) {
        auto *languages = Find<CLanguageComboBox>(dialog, 1053);
        languages->setCurrentIndex(languages->findText("English"));
        Click(dialog, 1);
    });
    EXPECT_EQ(QuestionButtonTexts(), (std::vector<std::string>{"Yes", "No", "Cancel", "OK"}));
}

// A failed write is reported with the file's path, yet the chosen language is used at once in the
// menus and buttons. The file keeps language 1 while the settings answer 4, so the choice is held
// outside the file.
TEST_F(SettingsDlgTest, ASettingsFileThatCannotBeWrittenSaysSoAndTheChoicesHoldForTheSession)
{
    namespace fs = std::filesystem;
    folder.Write("languagesettings.xml", TWO_LANGUAGES);
    folder.Write(
        "languagestrings.xml",
        "<strings><string id=\"63226\"><caption language=\"4\" text=\"&amp;File\"/></string></strings>");
    StartFrame("[Settings]\r\nLanguage=1\r\nDevice=2\r\nComport=1\r\n");
    const std::string before = folder.Read("KELVORALITE.INI");
    // Removes write permission for everyone. The test relies on running as a user bound by file
    // permissions, which root is not.
    fs::permissions(folder.IniPath(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    RunSettings([](QWidget *dialog) {
        auto *languages = Find<CLanguageComboBox>(dialog, 1053);
        languages->setCurrentIndex(languages->findText("English"));
        Click(dialog, 1);
    });

    ASSERT_EQ(prompts.Messages().size(), 1U);
    EXPECT_EQ(prompts.Messages()[0].text,
              LoadLanguageString(text_id::SettingsNotSaved) + "\n" + folder.IniPath());
    EXPECT_EQ(folder.Read("KELVORALITE.INI"), before) << "the read-only file stays as it was";
    EXPECT_EQ(CLanguageContext::LanguageSetting(frame->Settings()), "4");
    EXPECT_EQ(frame->TopMenu(0)->title().toStdString(), "&File");
    EXPECT_EQ(QuestionButtonTexts(), (std::vector<std::string>{"Yes", "No", "Cancel", "OK"}));
    // Undoes the session language that the failed write left in force, so that it doesn't carry
    // over beyond this test.
    CLanguageContext::SetSessionLanguage(frame->Settings(), "");
}

// The second entry breaks off in the middle, so the list holds English alone. Nothing is selected,
// and OK without a selection must leave the stored language 1 untouched.
TEST_F(SettingsDlgTest, MalformedLanguageListKeepsWhatWasReadButSelectsNothing)
{
    folder.Write("languagesettings.xml", "<languages><language number=\"4\" name=\"English\" icon=\"en.ico\"/>"
                                         "<language number=\"1\" name=\"Suomi\"");
    StartFrame("[Settings]\r\nLanguage=1\r\n");

    RunSettings([](QWidget *dialog) {
        auto *languages = Find<CLanguageComboBox>(dialog, 1053);
        EXPECT_EQ(languages->count(), 1);
        EXPECT_EQ(languages->currentIndex(), -1);
        Click(dialog, 1);
    });

    EXPECT_EQ(CIni(folder.IniPath()).GetString("Settings", "Language"), "1");
}

// Without a language file there is nothing to choose from; OK must not take the missing selection
// for a new value.
TEST_F(SettingsDlgTest, MissingLanguageListSelectsNoLanguageAndLeavesTheSetting)
{
    StartFrame("[Settings]\r\nLanguage=1\r\n");

    RunSettings([](QWidget *dialog) {
        EXPECT_EQ(Find<CLanguageComboBox>(dialog, 1053)->currentIndex(), -1);
        Click(dialog, 1);
    });

    EXPECT_EQ(CIni(folder.IniPath()).GetString("Settings", "Language"), "1");
}

TEST_F(SettingsDlgTest, PortListHoldsTheNamedPortsAndOkStoresTheChosenNumber)
{
    StartFrame("[Settings]\r\nComport=12\r\n[SerialPorts]\r\n12=/dev/pts/91\r\n2=/dev/pts/92\r\n");

    RunSettings([](QWidget *dialog) {
        auto *ports = Find<QComboBox>(dialog, 1033);
        // Items are found by the port number they carry, because the list may hold more ports than
        // the two named in the file.
        const int twelve = ports->findData(12);
        const int two = ports->findData(2);
        ASSERT_GE(twelve, 0);
        ASSERT_GE(two, 0);
        // The list is sorted as text, so COM12 comes before COM2: the characters 1 and 2 decide.
        EXPECT_LT(twelve, two);
        EXPECT_EQ(ports->currentIndex(), twelve);
        EXPECT_EQ(ports->itemText(twelve).toStdString(), "COM12 (/dev/pts/91)");
        ports->setCurrentIndex(two);
        Click(dialog, 1);
    });

    EXPECT_EQ(frame->m_comport, 2);
    EXPECT_EQ(CIni(folder.IniPath()).GetString("Settings", "Comport"), "2");
}

// Only port 95 is named, so the stored 97 matches no item and nothing is selected. Unlike the
// language, the port is overwritten in that case: -1 replaces 97 in both the frame and the file.
TEST_F(SettingsDlgTest, OkWithoutASelectedPortStoresMinusOne)
{
    StartFrame("[Settings]\r\nComport=97\r\n[SerialPorts]\r\n95=/dev/pts/91\r\n");

    RunSettings([](QWidget *dialog) {
        EXPECT_EQ(Find<QComboBox>(dialog, 1033)->currentIndex(), -1);
        Click(dialog, 1);
    });

    EXPECT_EQ(frame->m_comport, -1);
    EXPECT_EQ(CIni(folder.IniPath()).GetString("Settings", "Comport"), "-1");
}

// A port without a name in the file stands for a position in the sorted device list, which shifts
// when a device is plugged in. Choosing a port writes its device path, and from then on the name
// decides.
TEST_F(SettingsDlgTest, ChosenPortKeepsItsDeviceWhenAnotherDeviceAppears)
{
    FrameTestFolder settingsFolder;
    CIni ini(settingsFolder.IniPath());
    CSettingsDlg dialog(ini, settingsFolder.Path());
    // The device list is set by hand so that the result doesn't depend on the machine: port 1 is
    // ttyS0 and port 2 is ttyUSB0.
    dialog.m_devices = {"/dev/ttyS0", "/dev/ttyUSB0"};
    dialog.m_port = 1;
    QTimer::singleShot(0, [&] {
        auto *ports = Find<QComboBox>(&dialog, 1033);
        EXPECT_EQ(ports->itemText(ports->findData(2)).toStdString(), "COM2 (/dev/ttyUSB0)");
        ports->setCurrentIndex(ports->findData(2));
        Click(&dialog, 1);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_port, 2);
    EXPECT_TRUE(dialog.m_portDeviceWritten);

    const CIni written(settingsFolder.IniPath());
    EXPECT_EQ(written.GetString("SerialPorts", "2"), "/dev/ttyUSB0");
    EXPECT_EQ(written.GetString("SerialPorts", "1"), "") << "a port never chosen stays unnamed";
    // The new ttyACM0 sorts first. By position, port 2 would now be ttyS0, but its written name
    // keeps it on ttyUSB0. Port 1 has no name and moves to ttyACM0.
    const std::vector<std::string> afterPlugIn = {"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB0"};
    EXPECT_EQ(SerialDevices::DevicePath(2, written, afterPlugIn), "/dev/ttyUSB0") << "the chosen device";
    EXPECT_EQ(SerialDevices::DevicePath(1, written, afterPlugIn), "/dev/ttyACM0") << "the sorted fallback";
}

// The ports are added before the dialog is shown, so the list box must exist from construction on.
TEST_F(SettingsDlgTest, PortListSortsByTextAndCarriesThePortNumber)
{
    FrameTestFolder settingsFolder;
    CIni ini(settingsFolder.IniPath());
    CSettingsDlg dialog(ini, settingsFolder.Path());
    dialog.m_port = 2;
    dialog.AddSerialPortToCombo("COM2", "COM2");
    dialog.AddSerialPortToCombo("COM12", "COM12");
    dialog.AddSerialPortToCombo("ttyS", "ttyS");

    auto *ports = Find<QComboBox>(&dialog, 1033);
    ASSERT_EQ(ports->count(), 3);
    EXPECT_EQ(ports->itemText(0).toStdString(), "COM12");
    EXPECT_EQ(ports->itemData(0).toInt(), 12);
    // COM12 was added later but went in above COM2, and the selection stayed with COM2, the port
    // set beforehand, rather than with its row.
    EXPECT_EQ(ports->itemText(1).toStdString(), "COM2");
    EXPECT_EQ(ports->currentText().toStdString(), "COM2");
    // A name without digits has no port number and carries 0.
    EXPECT_EQ(ports->itemData(2).toInt(), 0);
}

// With no port set, the first one added is taken as the port. COM1 is then sorted above COM3 but
// doesn't take over the selection.
TEST_F(SettingsDlgTest, WithoutSelectedPortTheFirstAddedAtTopBecomesTheCurrentPort)
{
    FrameTestFolder settingsFolder;
    CIni ini(settingsFolder.IniPath());
    CSettingsDlg dialog(ini, settingsFolder.Path());
    dialog.AddSerialPortToCombo("COM3", "COM3");
    dialog.AddSerialPortToCombo("COM1", "COM1");

    EXPECT_EQ(dialog.m_port, 3);
    EXPECT_EQ(Find<QComboBox>(&dialog, 1033)->currentText().toStdString(), "COM3");
}

// One device choice and the state the frame should have after OK.
struct DeviceChange
{
    // Becomes the last part of the test's name, so it must be unique in the list and consist of
    // letters, digits or underscores.
    const char *name;
    int radioId;
    int device;
    int paneTextId;
    bool preEntryEnabled;
    // Stands for three commands at once: 30004, 63076 and 30127.
    bool recorderEnabled;
    // Besides the reader's flag, this decides whether the progress dialog and the last online card
    // are cleared and whether the change takes the closing delay.
    bool tagReaderStopped;
};

// Adds the parameter to the settings fixture, so that one test body runs for each listed device.
class DeviceChosenInSettings : public SettingsDlgTest, public testing::WithParamInterface<DeviceChange>
{
};

// Both cases leave device 2 with a tag reader marked as started, a progress dialog present and a
// card remembered. What becomes of these three shows whether the reader was stopped.
TEST_P(DeviceChosenInSettings, SetsPaneCommandsAndReaders)
{
    StartFrame("[Settings]\r\nDevice=2\r\n");
    frame->m_tagReaderStarted = 1;
    // A shared progress dialog made while the frame was disabled leaves the frame usable.
    frame->setEnabled(false);
    frame->ShowProgressDialog(text_id::WaitCaption);
    frame->setEnabled(true);
    frame->m_lastOnlineCard = "1234";
    PostedMessages posted(frame.get());
    // Measures the whole settings run, including the dialog, so only a lower limit can be checked.
    QElapsedTimer settings;
    settings.start();

    RunSettings([this](QWidget *dialog) {
        Find<QRadioButton>(dialog, GetParam().radioId)->click();
        Click(dialog, 1);
    });
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(frame->m_device, GetParam().device);
    EXPECT_EQ(CIni(folder.IniPath()).GetInt("Settings", "Device", 0), GetParam().device);
    EXPECT_EQ(frame->GetPaneText(text_id::DevicePane),
              LoadLanguageString(text_id::DevicePrefix) + LoadLanguageString(GetParam().paneTextId));
    EXPECT_EQ(IsCommandEnabled(*frame, 30095), GetParam().preEntryEnabled);
    EXPECT_EQ(frame->IsToolbarButtonEnabled(30095), GetParam().preEntryEnabled);
    for (const int recorderCommand : {30004, 63076, 30127})
        EXPECT_EQ(IsCommandEnabled(*frame, recorderCommand), GetParam().recorderEnabled) << recorderCommand;
    EXPECT_EQ(posted.count, 0) << "no tag reader is started for the recorder or the station";
    EXPECT_EQ(frame->m_tagReaderStarted, GetParam().tagReaderStopped ? 0 : 1);
    if (GetParam().tagReaderStopped) {
        EXPECT_GE(settings.elapsed(), 300) << "the port is given time to close";
    }
    // The two sides are compared as truth values: the dialog must be gone if the reader was
    // stopped and still there if it wasn't.
    EXPECT_EQ(frame->m_progressDialog == nullptr, GetParam().tagReaderStopped);
    EXPECT_EQ(frame->m_lastOnlineCard.empty(), GetParam().tagReaderStopped);
}

// The recorder turns pre-entry off, its own commands on, and stops the reader; the station does
// the opposite in all three.
INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceChosenInSettings,
    testing::Values(DeviceChange{"BkxRecorderStopsTheTagReader", 30037, 4, text_id::DeviceBkx, false, true, true},
                    DeviceChange{"KordaneStationLeavesTheTagReader", 30038, 10, text_id::DeviceKordane, true, false,
                                 false}),
    [](const testing::TestParamInfo<DeviceChange> &info) { return std::string(info.param.name); });

// Typing 0 leaves the auto saving box checked, whereas spinning down to 0 clears it. With the box
// on and no usable interval, OK stores the 0 but doesn't touch the timer, which goes on with the 5
// minutes it was started with.
TEST_F(SettingsDlgTest, AutoSavingWithIntervalZeroLeavesTheTimerAsItWas)
{
    StartFrame("[Settings]\r\nAutoSaving=1\r\nSavingInterval=5\r\n");
    ASSERT_TRUE(frame->IsAutoSaveTimerRunning());

    RunSettings([](QWidget *dialog) {
        Find<QLineEdit>(dialog, 1018)->setText("0");
        EXPECT_TRUE(Find<QCheckBox>(dialog, 1024)->isChecked());
        Click(dialog, 1);
    });

    EXPECT_EQ(CIni(folder.IniPath()).GetString("Settings", "SavingInterval"), "0");
    EXPECT_TRUE(frame->IsAutoSaveTimerRunning());
    EXPECT_EQ(frame->AutoSaveTimerInterval(), 300000);
}

} // namespace
