/*
 * Exercises the pre-entry window through a real frame: card reads, edits, grid layout, settings, a
 * simulated tag reader, and list files. Most tests start the frame, open the window, queue dialog
 * answers, post a message and call Settle before looking at the person tree, the grid or the
 * recorded prompts. The tree belongs to the frame and outlives a hidden window, so tests may fill
 * it before or after opening, but the grid shows such direct inserts only after a rebuild.
 * Register rows are added only where a test depends on matching persons.
 */
#include "app/MainFrame.h"
#include "competition/BPreinputTree.h"
#include "competition/CompetitorRecord.h"
#include "competition/MainGrid.h"
#include "competition/ReadoutMessage.h"
#include "kit/DialogUnits.h"
#include "platform/Messages.h"
#include "platform/ScriptedPrompts.h"
#include "platform/WindowMessage.h"
#include "platform/automation/HostedControl.h"
#include "resources/CommandIds.h"
#include "tests/app/PreEnteredWindowFixture.h"
#include "tests/app/SimulatedTagReader.h"
#include "ui/preentry/EnnakkoonSyotetytDlg.h"
#include "ui/preentry/LisaaKasinEnnakkoonDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

using PreEnteredWindowTest = PreEnteredWindowFixture;

TEST_F(PreEnteredWindowTest, CommandMakesTheWindowOnceAndHidingResumesTheFrameReader)
{
    Start(4);
    MessageCounter resumes(WM_RESUME_READER);
    frame->installEventFilter(&resumes);
    CEnnakkoonSyotetytDlg &window = Open();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.m_device, 4);
    // The fixture writes Comport=3 into the settings, and the window must have taken it over from
    // the frame.
    EXPECT_EQ(window.m_serialPort, 3);
    EXPECT_EQ(window.GetWindowText(), "Ennakkoon sy\xf6tetyt henkil\xf6t");
    // Comparing addresses shows that a second command reuses the window and does not build
    // another.
    EXPECT_EQ(&Open(), &window);
    window.reject();
    // Gives the frame a chance to handle its events, so a resume message still in the queue is
    // counted before the check.
    Settle();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(resumes.count, 1);
    frame->close();
    EXPECT_EQ(frame->PreEntryWindow(), nullptr);
}

TEST_F(PreEnteredWindowTest, HintNamesTheReaderOfTheDevice)
{
    Start(10);
    EXPECT_EQ(Open().GetDlgItemText(CEnnakkoonSyotetytDlg::kHintId),
              "Henkil\xf6it\xe4 voi lis\xe4t\xe4 my\xf6s lukemalla kortteja KD-lukijaleimasimella.");
}

TEST_F(PreEnteredWindowTest, RemoteUsageIsReadOnShowAndWrittenOnHide)
{
    const struct
    {
        const char *stored;
        const char *shown;
        const char *written;
    } cases[] = {
        {"10.0.0.7", "10.0.0.7", "10.0.0.7"},
        {"10.0.7", "", ""},
        {"300.1.2.3", "44.1.2.3", "44.1.2.3"},
        {"0.0.0.0", "0.0.0.0", ""},
    };
    for (const auto &c : cases) {
        Start(4,
              std::string("[RemoteUsage]\r\nRemoteMode=1\r\nHostAddress=") + c.stored + "\r\nPort=5000\r\n");
        CEnnakkoonSyotetytDlg &window = Open();
        EXPECT_EQ(window.RemoteMode(), 1) << c.stored;
        EXPECT_TRUE(window.IsDlgButtonChecked(CEnnakkoonSyotetytDlg::kClientModeId));
        EXPECT_EQ(window.GetDlgItemText(CEnnakkoonSyotetytDlg::kPortId), "5000");
        window.reject();
        // The settings are read from disk after the hide, which is when the window writes them.
        // The default "?" tells a missing key from one stored as empty.
        CIni ini(program.IniPath());
        EXPECT_EQ(ini.GetString("RemoteUsage", "HostAddress", "?"), c.written) << c.stored;
        EXPECT_EQ(ini.GetString("RemoteUsage", "Port", "?"), "5000");
        // Destroys this frame and its window before the next Start, which would otherwise
        // construct the new frame while the old one still exists.
        frame.reset();
    }
}

TEST_F(PreEnteredWindowTest, ReadCardIsEnteredLoggedAndShownInTheGrid)
{
    Start(4);
    // With a known course in the grid, the person's own course has to appear as a second root
    // after it.
    frame->GetMainGrid()->AddCourse("A", "", "");
    CEnnakkoonSyotetytDlg &window = Open();
    AnswerDialogs({Fill("Virtanen Matti", "AOK")});
    // The fourth quoted field is the card number; the dialog must open with 1234 already filled
    // in.
    PostLine(window, "\"I\",\"0\",\"0\",\"1234\",\"x\"");
    Settle();
    ASSERT_EQ(dialogsSeen, std::vector<std::string>{"1234"});
    CBEnnakkoonSyotettyjenSolmu *person = Person("1234");
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->GetName(), "Virtanen Matti");
    EXPECT_EQ(person->GetClub(), "AOK");
    // Fill sets only name and club, so the course is what the dialog offers by itself. No course
    // of that name was added, so the grid appends a root for it.
    EXPECT_EQ(person->GetCourse(), "Ei tiedossa");
    EXPECT_EQ(window.GetWindowText(), "Ennakkoon sy\xf6tetyt henkil\xf6t (1 kpl)");
    CEnnakkoonSyotetytGrid &grid = window.Grid();
    ASSERT_EQ(grid.GetRootCount(), 2);
    EXPECT_EQ(grid.GetRootItem(1)->GetData()->GetItemText(), "Ei tiedossa");
    EXPECT_EQ(grid.GetRootItem(1)->GetChild(0)->GetData()->GetItemText(), "1234");
    // Binary mode keeps the line ending as it is on disk, so the comparison covers the CR and LF
    // added to the unchanged line.
    std::ifstream log(frame->m_preEntryLogPath, std::ios::binary);
    std::ostringstream logged;
    logged << log.rdbuf();
    EXPECT_EQ(logged.str(), "\"I\",\"0\",\"0\",\"1234\",\"x\"\r\n");
}

TEST_F(PreEnteredWindowTest, SameCardTwiceShowsTheRefusalAndOpensTheDialogAgain)
{
    Start(4);
    CEnnakkoonSyotetytDlg &window = Open();
    // The first answer enters card 55. The second belongs to the repeated read and is refused,
    // which opens the dialog once more, and the third cancels it. That gives three dialogs, one
    // refusal and one person.
    AnswerDialogs({Fill("Eka Henkilo", "A"), Fill("Toka Henkilo", "B"), Fill("", "", false)});
    PostLine(window, "\"I\",\"0\",\"0\",\"55\",\"x\"");
    // Two answers are still queued here, so this wait runs to its limit of about 3 seconds before
    // the second read is posted.
    Settle();
    PostLine(window, "\"I\",\"0\",\"0\",\"55\",\"x\"");
    Settle();
    EXPECT_EQ(dialogsSeen, (std::vector<std::string>{"55", "55", "55"}));
    EXPECT_EQ(Refusals(), 1);
    EXPECT_EQ(Person("55")->GetName(), "Eka Henkilo");
    EXPECT_EQ(frame->m_preEnteredTree->GetCount(), 1);
}

TEST_F(PreEnteredWindowTest, EditToAHeldCardKeepsTheEditedPerson)
{
    Start(4);
    CEnnakkoonSyotetytDlg &window = Open();
    frame->m_preEnteredTree->Insert(new CBEnnakkoonSyotettyjenSolmu("1", "Eka", "A", "X", "", 0, 1, 0, "t1"));
    frame->m_preEnteredTree->Insert(
        new CBEnnakkoonSyotettyjenSolmu("2", "Toka", "B", "X", "", 0, 1, 0, "t2"));
    // The persons went straight into the tree, so the grid has to be told to show them.
    window.Grid().Rebuild();
    // The first answer moves person 1 to card 2, which is taken, so the edit is refused and the
    // dialog opens again for the cancel. Both persons must come out unchanged, which means the old
    // entry may not be removed before the new card is accepted.
    AnswerDialogs({[](CLisaaKasinEnnakkoonDlg &dialog) {
                       dialog.Control<QLineEdit>(CLisaaKasinEnnakkoonDlg::kCardId)->setText("2");
                       dialog.Control<QPushButton>(IDOK)->click();
                   },
                   Fill("", "", false)});
    // The same message number serves two purposes: with a ReadoutMessage it reports a read card,
    // and with a string, as here, it names the card of the person to edit.
    PostMessage(&window, WM_PREENTRY_EDIT, std::make_unique<std::string>("1"));
    Settle();
    EXPECT_EQ(Person("1")->GetName(), "Eka");
    EXPECT_EQ(Person("2")->GetName(), "Toka");
    EXPECT_EQ(Refusals(), 1);
}

TEST_F(PreEnteredWindowTest, EditKeepingTheCardKeepsAddedTimeAndChangingItMovesThePerson)
{
    Start(4);
    CEnnakkoonSyotetytDlg &window = Open();
    // The eighth argument is 1 here and 0 in the other tests; it is what IsNoTime reads back after
    // the first edit.
    frame->m_preEnteredTree->Insert(new CBEnnakkoonSyotettyjenSolmu("1", "Eka", "A", "X", "", 0, 1, 1, "t1"));
    AnswerDialogs({Fill("Uusi Nimi", "C")});
    PostMessage(&window, WM_PREENTRY_EDIT, std::make_unique<std::string>("1"));
    Settle();
    ASSERT_NE(Person("1"), nullptr);
    EXPECT_EQ(Person("1")->GetName(), "Uusi Nimi");
    // An edit replaces name and club but must carry over the time the person was first added.
    EXPECT_EQ(Person("1")->GetAddedTime(), "t1");
    EXPECT_TRUE(Person("1")->IsNoTime());
    AnswerDialogs({[](CLisaaKasinEnnakkoonDlg &dialog) {
        dialog.Control<QLineEdit>(CLisaaKasinEnnakkoonDlg::kCardId)->setText("9");
        dialog.Control<QPushButton>(IDOK)->click();
    }});
    PostMessage(&window, WM_PREENTRY_EDIT, std::make_unique<std::string>("1"));
    Settle();
    EXPECT_EQ(Person("1"), nullptr);
    ASSERT_NE(Person("9"), nullptr);
    // Moving from card 1 to card 9 keeps the added time t1, while the no-time mark is expected to
    // be cleared.
    EXPECT_EQ(Person("9")->GetAddedTime(), "t1");
    EXPECT_FALSE(Person("9")->IsNoTime());
}

TEST_F(PreEnteredWindowTest, GridFillsCoursesInOrderAndAppendsUnknownOnes)
{
    Start(4);
    frame->GetMainGrid()->AddCourse("A", "", "");
    frame->GetMainGrid()->AddCourse("B", "", "");
    // All persons are inserted before the window first opens, so the layout below comes from the
    // fill at opening and needs no rebuild.
    CBPreinputTree &tree = *frame->m_preEnteredTree;
    tree.Insert(new CBEnnakkoonSyotettyjenSolmu("5", "Viisi", "", "A", "10.00.00", 0, 1, 0, ""));
    tree.Insert(new CBEnnakkoonSyotettyjenSolmu("12", "Kaksitoista", "", "B", "", 0, 1, 0, ""));
    tree.Insert(new CBEnnakkoonSyotettyjenSolmu("100", "Sata", "", "A", "11.00.00", 1, 0, 0, ""));
    tree.Insert(new CBEnnakkoonSyotettyjenSolmu("8", "Kahdeksan", "", "Z", "", 0, 1, 0, ""));
    tree.Insert(new CBEnnakkoonSyotettyjenSolmu("7", "Seitseman", "", "Ei tiedossa", "", 0, 1, 0, ""));
    // Marks only card 12 as a register person, which is why its row has image 3 and the others
    // image 2.
    static_cast<CBEnnakkoonSyotettyjenSolmu *>(tree.FindByText("12"))->SetRegisterPerson(true);
    CEnnakkoonSyotetytGrid &grid = Open().Grid();
    std::vector<std::string> layout;
    for (int i = 0; i < grid.GetRootCount(); ++i) {
        const auto *course = grid.GetRootItem(i);
        std::string text = course->GetData()->GetItemText() + "[";
        // Writes each course as its name and, in brackets, card/image pairs. Card 100 was inserted
        // with the loan mark 1, so its text is 100L and its pair 100L/2.
        for (int j = 0; j < course->GetChildCount(); ++j)
            text += (j ? "," : "") + course->GetChild(j)->GetData()->GetItemText() + "/" +
                    std::to_string(grid.GetRowImage(course->GetChild(j)));
        layout.push_back(text + "]");
    }
    // Courses A and B keep the order of the main grid, and the two names it does not know follow.
    // Within A card 100 comes before 5, so rows follow neither card value nor start time: 100
    // starts at 11.00.00 and 5 at 10.00.00.
    EXPECT_EQ(layout, (std::vector<std::string>{"A[100L/2,5/2]", "B[12/3]", "Z[8/2]", "Ei tiedossa[7/2]"}));
    // The course row shows 10.00.00, the time of card 5, although card 100 is listed first.
    EXPECT_EQ(grid.GetRootItem(0)->GetData()->GetStartTime(), "10.00.00");
    EXPECT_EQ(grid.GetRowImage(grid.GetRootItem(0)), 1);
}

TEST_F(PreEnteredWindowTest, TagReaderOfTheWindowStartsRetriesAndStopsOnHide)
{
    Start(2);
    // The maker can be replaced only once the window exists. Opening it first with another device
    // keeps device 2 from asking for a control before the simulated one is in place.
    frame->m_device = 4;
    CEnnakkoonSyotetytDlg &window = Open();
    window.reject();
    SimulatedTagReader *reader = nullptr;
    window.SetTagControlMaker([&reader](QWidget *parent) {
        auto standIn = std::make_unique<SimulatedTagReader>();
        standIn->SetStarts(false);
        // A plain pointer is kept because ownership moves into the hosted control. It is valid
        // only as long as the window keeps that control.
        reader = standIn.get();
        auto control = std::make_unique<HostedControl>();
        control->AttachControl(std::move(standIn), parent);
        return control;
    });
    frame->m_device = 2;
    Open();
    Settle();
    ASSERT_NE(reader, nullptr);
    // Unit and port have to be set before the start is tried. The start fails at first, because
    // SetStarts was given false, so the reader is not open.
    EXPECT_EQ(reader->Calls(), (std::vector<std::string>{"put Unit 2", "put ComPrt 3", "StartComm"}));
    EXPECT_FALSE(window.IsReaderOpen());
    reader->SetStarts(true);
    AnswerDialogs({Fill("Virtanen Matti", "AOK", false)});
    // A badge can be read even though the start failed. Closing its dialog is what triggers the
    // second StartComm, and that one succeeds.
    reader->ReadBadge("\"I\",\"0\",\"0\",\"77\",\"x\"");
    Settle();
    EXPECT_EQ(dialogsSeen, std::vector<std::string>{"77"});
    EXPECT_EQ(reader->Count("StartComm"), 2) << "tried again after the dialog";
    EXPECT_TRUE(window.IsReaderOpen());
    EXPECT_EQ(frame->m_preEnteredTree->GetCount(), 0) << "cancelled";
    // The flag lives in the test because hiding the window also drops the control, after which the
    // reader can no longer be asked.
    bool stopped = false;
    reader->OnCall("StopComm", [&stopped](const std::string &, Arguments &) { stopped = true; });
    window.reject();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(window.TagControl(), nullptr);
    EXPECT_FALSE(window.IsReaderOpen());
}

TEST_F(PreEnteredWindowTest, CardReadWhileTheDialogIsOpenOpensASecondDialogOverIt)
{
    Start(4);
    CEnnakkoonSyotetytDlg &window = Open();
    std::vector<std::string> order;
    // This answer runs inside the fixture's timer handler while the first dialog stays open. The
    // fixture has no answer left for a second dialog, so a local timer looks for it and fills it
    // in.
    AnswerDialogs({[&](CLisaaKasinEnnakkoonDlg &first) {
        order.push_back("first open");
        PostLine(window, "\"I\",\"0\",\"0\",\"2\",\"x\"");
        QTimer second;
        second.setInterval(5);
        QObject::connect(&second, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<CLisaaKasinEnnakkoonDlg *>(QApplication::activeModalWidget());
            // Skips the ticks on which the first dialog is still on top or the second one is not
            // yet visible.
            if (!dialog || dialog == &first || !dialog->isVisible())
                return;
            // Stopped before the dialog is filled in, so that no later tick answers it twice.
            second.stop();
            order.push_back("second open: " + dialog->GetDlgItemText(CLisaaKasinEnnakkoonDlg::kCardId));
            Fill("Toka Henkilo", "B")(*dialog);
        });
        second.start();
        // Pumps events for up to 3000 ms so the second dialog can open, be answered and store its
        // person, all before the first is touched.
        order.push_back(QTest::qWaitFor([&] { return Person("2") != nullptr; }, 3000) ? "second entered"
                                                                                      : "second missing");
        // Only now is the first dialog completed. Its card must still be 1, which shows that the
        // nested dialog did not overwrite its data.
        Fill("Eka Henkilo", "A")(first);
    }});
    PostLine(window, "\"I\",\"0\",\"0\",\"1\",\"x\"");
    Settle();
    EXPECT_EQ(order, (std::vector<std::string>{"first open", "second open: 2", "second entered"}));
    ASSERT_NE(Person("1"), nullptr);
    ASSERT_NE(Person("2"), nullptr);
    EXPECT_EQ(Person("1")->GetName(), "Eka Henkilo");
    EXPECT_EQ(Person("2")->GetName(), "Toka Henkilo");
    EXPECT_EQ(window.GetWindowText(), "Ennakkoon sy\xf6tetyt henkil\xf6t (2 kpl)");
}

TEST_F(PreEnteredWindowTest, ListAndImportGoThroughTheFileDialogs)
{
    Start(4);
    // One register person holds card 1234, so the import can mark that line as a register person
    // and leave card 55 unmarked.
    Execute("INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles', 'Suomi', "
            "'FSO');"
            "INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER)"
            " VALUES (1, 1, 1234, 'Virtanen Matti', 0, 1);");
    frame->GetMainGrid()->AddCourse("A", "", "");
    frame->GetMainGrid()->AddCourse("B", "", "");
    CEnnakkoonSyotetytDlg &window = Open();
    const std::string import = program.Path() + "/tuonti.txt";
    // Five lines give three persons: the empty line is skipped and the second 1234 is dropped in
    // favour of the first. A line that runs out of fields repeats its last one, so 77|Z has Z as
    // course, name, club and start time.
    program.Write("tuonti.txt", "1234|A|Virtanen Matti|AOK|08.00|0|0|26.12.2026 8:00:00|1|\r\n"
                                "\r\n"
                                "55|A|Virtanen Maija|AOK|08.01.30|1|1|26.12.2026 8:01:00|0|\r\n"
                                "1234|B|Kaksoiskortti|X|09.00|0|0||1|\r\n"
                                "77|Z\r\n");
    prompts.QueueFile(import);
    window.Control<QPushButton>(CEnnakkoonSyotetytDlg::kImportId)->click();
    Settle();
    ASSERT_EQ(prompts.FileDialogs().size(), 1U);
    const FileDialogRequest request = prompts.FileDialogs()[0];
    EXPECT_TRUE(request.open);
    EXPECT_TRUE(request.fileMustExist);
    EXPECT_EQ(request.filter, "Ennakkoon sy\xf6tettyjen lista (*.txt) |*.txt||");
    EXPECT_EQ(frame->m_preEnteredTree->GetCount(), 3);
    EXPECT_TRUE(Person("1234")->IsRegisterPerson());
    EXPECT_FALSE(Person("55")->IsRegisterPerson()) << "card held by nobody";
    // A time without seconds is completed, so 08.00 in the file is held as 08.00.00.
    EXPECT_EQ(Person("1234")->GetStartTime(), "08.00.00");
    EXPECT_EQ(Person("1234")->GetCourse(), "A") << "the first line of a card stays";
    EXPECT_EQ(Person("77")->GetName(), "Z");
    EXPECT_EQ(window.GetWindowText(), "Ennakkoon sy\xf6tetyt henkil\xf6t (3 kpl)");

    prompts.QueueFile(import);
    window.Control<QPushButton>(CEnnakkoonSyotetytDlg::kImportId)->click();
    Settle();
    EXPECT_EQ(frame->m_preEnteredTree->GetCount(), 3) << "the same file again adds nothing";

    // The chosen name ends in .csv, but the list is expected in lista.txt, so the extension is
    // replaced.
    prompts.QueueFile(program.Path() + "/lista.csv");
    window.Control<QPushButton>(CEnnakkoonSyotetytDlg::kCreateListId)->click();
    ASSERT_EQ(prompts.FileDialogs().size(), 3U);
    EXPECT_FALSE(prompts.FileDialogs()[2].open);
    EXPECT_FALSE(prompts.FileDialogs()[2].fileMustExist);
    // Whole minutes are printed without seconds and padded to the same width, as in 08.00 against
    // 08.01.30. A loan card gets an L, and course B is left out because it has no persons.
    EXPECT_EQ(program.Read("lista.txt"), "A\n\n"
                                         "   08.00   1234 Virtanen Matti                AOK\n"
                                         "08.01.30    55L Virtanen Maija                AOK\n"
                                         "\n\n"
                                         "Z\n\n"
                                         "       Z     77 Z                             Z\n"
                                         "\n");

    // An empty optional stands for a cancelled file dialog, after which the tree must stay as it
    // was.
    prompts.QueueFile(std::nullopt);
    window.Control<QPushButton>(CEnnakkoonSyotetytDlg::kImportId)->click();
    EXPECT_EQ(frame->m_preEnteredTree->GetCount(), 3) << "cancelled";
}

TEST_F(PreEnteredWindowTest, ImportTellsRegisterPersonsByCardNameAndClub)
{
    Start(4);
    // Two register persons of club AOK: one with card 10, one with no card at all. The second lets
    // a line with an empty card be matched too.
    Execute("INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles', 'Suomi', "
            "'FSO');"
            "INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER)"
            " VALUES (1, 1, 10, 'Virtanen Matti', 0, 1);"
            "INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, LOANCARD, MAINCARDUSER)"
            " VALUES (2, 1, NULL, 'Kortiton Kaisa', 0, 1);");
    CEnnakkoonSyotetytDlg &window = Open();
    // Card, name and club must all agree. 010 matches card 10, and virtanen with aok matches
    // Virtanen Matti of AOK, so leading zeros, letter case and a shortened name are accepted. Card
    // 11 fails on the card, 12 on card and club, and 13 on card and name.
    program.Write("tuonti.txt", "10|A|Virtanen Matti|AOK|\n"
                                "11|A|Virtanen Matti|AOK|\n"
                                "010|A|virtanen|aok|\n"
                                "12|A|Virtanen|KR|\n"
                                "13|A|Aho Anna|AOK|\n"
                                "|A|Kortiton Kaisa|AOK|\n");
    program.Write("kortit.txt", "10|A|Virtanen Maija|AOK|\n"
                                "20|A|Virtanen Matti|KR|\n");
    ASSERT_TRUE(window.ImportFile(program.Path() + "/tuonti.txt"));
    std::vector<std::string> found;
    for (const char *card : {"10", "11", "010", "12", "13", ""})
        found.push_back(std::string(card) + (Person(card)->IsRegisterPerson() ? "+" : "-"));
    // The last entry is a bare plus because its card is the empty string.
    EXPECT_EQ(found, (std::vector<std::string>{"10+", "11-", "010+", "12-", "13-", "+"}));
    // An import keeps a card that is already in the tree, so without emptying it card 10 would
    // still be the matched person from the first file.
    frame->m_preEnteredTree->DeleteAll();
    ASSERT_TRUE(window.ImportFile(program.Path() + "/kortit.txt"));
    EXPECT_FALSE(Person("10")->IsRegisterPerson()) << "the card's holder has another name";
    EXPECT_FALSE(Person("20")->IsRegisterPerson());
    EXPECT_EQ(MessageCount(), 0U);
}

TEST_F(PreEnteredWindowTest, ControlsSitWhereTheDialogTemplatesPutThem)
{
    Start(4);
    CEnnakkoonSyotetytDlg &window = Open();
    // Dialog units depend on the font, so the expected pixels are computed from the window's own
    // font and hold on systems with different ones.
    const CDialogUnits units(window.font());
    EXPECT_EQ(window.size(), QSize(units.ToPixelsX(534), units.ToPixelsY(250)));
    const std::pair<int, DialogRect> places[] = {{CEnnakkoonSyotetytGrid::kGridId, {7, 7, 381, 212}},
                                                 {CEnnakkoonSyotetytDlg::kAddId, {328, 225, 60, 18}},
                                                 {CEnnakkoonSyotetytDlg::kPortId, {465, 161, 47, 14}},
                                                 {IDCANCEL, {467, 225, 60, 18}}};
    // geometry is relative to the parent widget, so these comparisons also require each control to
    // be a direct child of the window.
    for (const auto &[id, rect] : places)
        EXPECT_EQ(window.GetDlgItem(id)->geometry(), units.ToPixels(rect)) << id;

    // The checks inside the answer run only if the dialog really opens. Without this flag the test
    // would pass when it does not.
    bool checked = false;
    AnswerDialogs({[&checked](CLisaaKasinEnnakkoonDlg &dialog) {
        const CDialogUnits dialogUnits(dialog.font());
        EXPECT_EQ(dialog.size(), QSize(dialogUnits.ToPixelsX(406), dialogUnits.ToPixelsY(164)));
        EXPECT_EQ(dialog.GetDlgItem(CLisaaKasinEnnakkoonDlg::kCardId)->geometry(),
                  dialogUnits.ToPixels({52, 17, 46, 14}))
            << "in the dialog, not in its group box";
        EXPECT_EQ(dialog.GetDlgItem(CLisaaKasinEnnakkoonDlg::kNoTimeId)->geometry(),
                  dialogUnits.ToPixels({253, 113, 136, 10}));
        checked = true;
        // Closing the dialog by cancel leaves the tree empty, since only the layout matters here.
        dialog.reject();
    }});
    window.OnAdd();
    Settle();
    EXPECT_TRUE(checked);
}

} // namespace
