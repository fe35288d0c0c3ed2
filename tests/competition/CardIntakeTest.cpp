/*
 * Feeds card lines, station records and competitor records to the card intake of a main frame and
 * checks what becomes of them: rows in the grid, entries among the pre-entered persons, log lines,
 * tones, messages and saved files. Each test starts with a register of two persons and one course,
 * Rata A. Some call the intake directly, others post window messages and let the event loop
 * deliver them. Dialogs are answered by callbacks that must be set before the reading that opens
 * them, since the reading returns only after its dialog has closed.
 */
#include "app/MainFrame.h"
#include "competition/BEnnakkoonSyotettyjenSolmu.h"
#include "competition/BPreinputTree.h"
#include "competition/CompetitorRecord.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "competition/ReadoutRecord.h"
#include "kit/OpenDialogs.h"
#include "platform/FixedClock.h"
#include "platform/Messages.h"
#include "platform/WindowMessage.h"
#include "preentry/socketmsg.pb.h"
#include "resources/CommandIds.h"
#include "tests/app/FrameTestFolder.h"
#include "tests/preentry/ScriptedServer.h"
#include "tests/register/RegisterFixture.h"
#include "texts/LanguageString.h"
#include "ui/competition/KilpailijatiedotDlg.h"
#include "ui/competition/PunchesDlg.h"
#include "ui/competition/PunchesGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using CTreeItem = CMainGrid::CTreeItem;

// Both persons have card 12, and the second one is marked as its main user. A reading of card 12
// is expected to pick that one, Aho Kalle.
const char *const kPersons = R"(
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (1, 'AOK', 'Akilles OK', 'Suomi', 'FSO');
INSERT INTO CLUB (CLUBID, ACRONYM, NAME, COUNTRY, AREA) VALUES (2, 'KR', 'Kalevan Rasti', 'Suomi', 'SK');
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (1, 1, 12, 'Virtanen Matti', 1980, 1, 501, 3, 0, 0);
INSERT INTO PERSON (PERSONID, CLUBID, CARDCODE, NAME, BIRTHYEAR, GENDER, LICENSENUMBER, GENDERTYPE, LOANCARD, MAINCARDUSER)
    VALUES (2, 2, 12, 'Aho Kalle', 2010, 1, NULL, 4, 0, 1);
)";

// A card line of the reading unit: the card, its reading clock and the code/time pairs after the
// start record.
std::string CardLine(const std::string &card, const std::string &pairs)
{
    // The pairs go between two commas already present here, so they are given without a comma at
    // either end.
    return "\"X\",\"0\",\"0\",\"" + card + "\",\"21.12.2026 10:15:30.123\",\"21.12.2026 10:15:30.123\"," +
           card + ",0000,0000,000,00000," + pairs + ",000,00000,0000000";
}

// The finish code 100 comes at 300 s, which makes the result 05.00. The reading code 250 comes at
// 320 s and ties the card's clock to the computer's: 10:15:30 less 320 s puts the start at
// 10:10:10.
const std::string kCoursePairs = "031,00100,032,00200,100,00300,250,00320";

// A frame whose pre-entered persons window runs the two-computer mode as the client of a server.
class ClientModeFrame : public CMainFrame
{
public:
    std::optional<CPreEnteredClient> PreEntryClient() override { return client; }

    // Empty unless a test fills it, so the other tests run without a server.
    std::optional<CPreEnteredClient> client;
};

class CardIntakeTest : public RegisterFixture
{
protected:
    void SetUp() override
    {
        MakeRegister(Schema::Shipped);
        Execute(kPersons);
        // The settings file has to be in place before InitFromSettings reads it.
        program.Write("KELVORALITE.INI", "[Settings]\r\nDevice=4\r\n");
        frame = std::make_unique<ClientModeFrame>();
        frame->InitProgramFolder(program.ModulePath());
        frame->LoadLanguageStrings();
        frame->InitFromSettings();
        frame->ActivateFrame();
        grid = frame->GetMainGrid();
        // The three codes match the punches of kCoursePairs, so a card with those passes the check
        // and one without 032 fails it.
        course = grid->AddCourse("Rata A", "031|032|100|", "");
        // Delivers what the start-up has posted, so that it does not mix with the messages of a
        // test.
        QApplication::processEvents();
    }

    // A non-zero loanCard marks a borrowed card, and an empty start leaves the start time to be
    // worked out from the card itself.
    void PreEnter(const std::string &card, const std::string &courseName, int loanCard = 0,
                  const std::string &start = "")
    {
        frame->m_preEnteredTree->Insert(new CBEnnakkoonSyotettyjenSolmu(
            card, "Aho Anna", "ABC", courseName, start, loanCard, 1, 0, "21.12.2026 9:00:00"));
    }

    // Goes past the message queue: the card has been handled, with any dialogs it opened, when
    // this returns.
    void Process(const std::string &line) { frame->CardIntake().ProcessCardLine(line, ""); }

    std::string Log(const std::string &path) const
    {
        // Opened in binary mode so that the line ends are compared as written. A log that was
        // never created reads as an empty string, which is how the tests check that nothing was
        // logged.
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    CTreeItem *Competitor(CTreeItem *courseRow, int index) const
    {
        // An index past the last row gives null instead of reaching into the grid, and the tests
        // assert on it before they use the row.
        return index < courseRow->GetChildCount() ? courseRow->GetChild(index) : nullptr;
    }

    std::string Cell(CTreeItem *row, int subItem) const { return row->GetData()->GetSubItemText(subItem); }

    // Must be called before the card is processed; it only arranges for the button to be clicked
    // once the acceptance dialog is open.
    void AnswerAcceptance(int button)
    {
        WhenDialogOpens(CKilpailijatiedotDlg::kDialogId,
                        [button](CNewDialog &dialog) { dialog.Control<QAbstractButton>(button)->click(); });
    }

    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto &message : prompts.Messages())
            texts.push_back(message.text);
        return texts;
    }

    FrameTestFolder program;
    // Half a minute after the reading clock in the card lines, so a time taken from the computer
    // can be told from one taken from the card.
    FixedClock clock{QDateTime(QDate(2026, 12, 21), QTime(10, 16, 0))};
    std::unique_ptr<CMainFrame> frame;
    // The grid and its course row belong to the frame; these are plain pointers for the tests to
    // look through.
    CMainGrid *grid = nullptr;
    CTreeItem *course = nullptr;
};

TEST_F(CardIntakeTest, PreEnteredCardIsFiledUnderItsCourse)
{
    PreEnter("5001", "Rata A");
    const std::string line = CardLine("5001", kCoursePairs);
    // The message takes over the line, and the card is filed only when the events are processed.
    PostMessage(frame.get(), WM_TAG_LINE, std::make_unique<std::string>(line));
    QApplication::processEvents();
    CTreeItem *row = Competitor(course, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetData()->GetItemText(), "5001");
    EXPECT_EQ(Cell(row, CompetitorCell::Name), "Aho Anna");
    EXPECT_EQ(Cell(row, CompetitorCell::Result), "05.00");
    EXPECT_EQ(Cell(row, CompetitorCell::Check), "OK");
    // The computer's 10:15:30 was 320 s on the card's clock, so the card's zero was at 10:10:10.
    // The same time is remembered under the card number.
    EXPECT_EQ(row->GetStartTime(), "10:10:10");
    EXPECT_EQ(frame->m_cardStartTimes[5001], "10:10:10");
    // Filing a pre-entered card takes it out of the pre-entered persons, so one competitor is
    // never in both places.
    EXPECT_EQ(frame->m_preEnteredTree->GetCount(), 0);
    EXPECT_EQ(frame->m_competitorPersons.size(), 1u);
    EXPECT_EQ(Log(frame->m_readingLogPath), line + "\r\n");
    // A filed card goes to the reading log alone; the pre-entry log is for cards accepted as
    // started.
    EXPECT_EQ(Log(frame->m_preEntryLogPath), "");
    ASSERT_EQ(prompts.Tones().size(), 1u);
    EXPECT_EQ(prompts.Tones()[0].frequency, 2200u);
    EXPECT_EQ(prompts.Tones()[0].durationMilliseconds, 150u);
    EXPECT_EQ(frame->GetPaneText(63071), "Kortti: 5001");
    EXPECT_EQ(frame->GetPaneText(63372), "Aika: 05.00");
    EXPECT_TRUE(prompts.Messages().empty());
}

TEST_F(CardIntakeTest, TagReaderEventArrivesAsALineMessageAndOnlyCardLinesAreFiled)
{
    PreEnter("5001", "Rata A");
    frame->CardIntake().OnGetNextBadge("\"S\",\"0\",\"0\",\"5001\",");
    frame->CardIntake().OnGetNextBadge("\"M\",\"0\",\"0\",\"5001\",1,2,3,17");
    // The event handler files nothing by itself; a card line has to pass through the event loop
    // first.
    EXPECT_EQ(course->GetChildCount(), 0);
    frame->CardIntake().OnGetNextBadge(CardLine("5001", kCoursePairs));
    QApplication::processEvents();
    EXPECT_EQ(course->GetChildCount(), 1);
    // Of the three lines given, only the one that starts with X reaches the log.
    EXPECT_EQ(Log(frame->m_readingLogPath), CardLine("5001", kCoursePairs) + "\r\n");
}

TEST_F(CardIntakeTest, PreEnteredStartTimeShiftsThePunches)
{
    PreEnter("5001", "Rata A", 0, "10:10:00");
    Process(CardLine("5001", "031,00700,032,00800,100,00900,250,00920"));
    CTreeItem *row = Competitor(course, 0);
    ASSERT_NE(row, nullptr);
    // The card's clock read 920 s at 10.15.30, so the start at 10.10.00 was at 590 s: 900 - 590.
    EXPECT_EQ(Cell(row, CompetitorCell::Result), "05.10");
    // The start time keeps its value, but the row shows it with dots instead of the colons it was
    // entered with.
    EXPECT_EQ(row->GetStartTime(), "10.10.00");
}

TEST_F(CardIntakeTest, PreEnteredCourseWithoutRowIsFiledByCodes)
{
    PreEnter("5001", "Ei tiedossa");
    PreEnter("5002", "Rata X");
    // The course name is unknown, but the codes match Rata A, so the card goes there. The next
    // card names a course without a row and its codes fit none, so a new course is made for it.
    Process(CardLine("5001", kCoursePairs));
    Process(CardLine("5002", "045,00100,250,00200"));
    EXPECT_EQ(course->GetChildCount(), 1);
    ASSERT_EQ(grid->GetRootCount(), 2);
    EXPECT_EQ(grid->GetRootItem(1)->GetChildCount(), 1);
}

TEST_F(CardIntakeTest, CourseIsSortedByResultAndTheNewRowSelected)
{
    // The course is closed on purpose, so that the last check shows it was opened to bring the new
    // row into view.
    grid->Collapse(course);
    PreEnter("5001", "Rata A");
    PreEnter("5002", "Rata A");
    Process(CardLine("5001", kCoursePairs));
    // The finish comes at 250 s against the 300 s of the first card, so this later reading is
    // sorted to the top.
    Process(CardLine("5002", "031,00100,032,00200,100,00250,250,00270"));
    ASSERT_EQ(course->GetChildCount(), 2);
    EXPECT_EQ(Competitor(course, 0)->GetData()->GetItemText(), "5002");
    EXPECT_EQ(Competitor(course, 1)->GetData()->GetItemText(), "5001");
    EXPECT_EQ(grid->GetSelectedItem(), Competitor(course, 0));
    EXPECT_FALSE(grid->IsCollapsed(course));
}

TEST_F(CardIntakeTest, WithoutSortingTheCourseKeepsTheReadingOrder)
{
    frame->m_sortAfterEachCard = 0;
    PreEnter("5001", "Rata A");
    PreEnter("5002", "Rata A");
    Process(CardLine("5001", kCoursePairs));
    Process(CardLine("5002", "031,00100,032,00200,100,00250,250,00270"));
    ASSERT_EQ(course->GetChildCount(), 2);
    EXPECT_EQ(Competitor(course, 0)->GetData()->GetItemText(), "5001");
    // Without sorting the new row stays last, and the selection has to follow it there.
    EXPECT_EQ(grid->GetSelectedItem(), Competitor(course, 1));
}

TEST_F(CardIntakeTest, StartTimeFromTheComputerIsRememberedForTheNextDialog)
{
    WhenDialogOpens(CKilpailijatiedotDlg::kDialogId, [](CNewDialog &dialog) {
        dialog.Control<QLineEdit>(CKilpailijatiedotDlg::kStartTimeId)->setText("10.10.00");
        dialog.Control<QAbstractButton>(CKilpailijatiedotDlg::kTimeFromComputerId)->click();
        dialog.Control<QAbstractButton>(CKilpailijatiedotDlg::kAcceptFinishedId)->click();
    });
    Process(CardLine("12", kCoursePairs));
    CTreeItem *row = Competitor(course, 0);
    ASSERT_NE(row, nullptr);
    // 10.15.30 less the 20 s between finish and reading, from 10.10.00.
    EXPECT_EQ(frame->GetPaneText(63372), "05.10");
    EXPECT_EQ(row->GetStartTime(), "10.10.00");
    EXPECT_EQ(frame->m_cardStartTimes[12], "10.10.00");

    bool remembered = false;
    std::string startText;
    WhenDialogOpens(CKilpailijatiedotDlg::kDialogId, [&](CNewDialog &dialog) {
        // The fields are read before the button is clicked, because the click closes the dialog.
        remembered = dialog.IsDlgButtonChecked(CKilpailijatiedotDlg::kTimeFromComputerId);
        startText = dialog.GetDlgItemText(CKilpailijatiedotDlg::kStartTimeId);
        dialog.Control<QAbstractButton>(CKilpailijatiedotDlg::kAcceptStartedId)->click();
    });
    // Another card, so that the values seen in the dialog can only come from the previous
    // acceptance. Accepted as started, it carries the remembered start time into the pre-entered
    // persons.
    Process(CardLine("13", kCoursePairs));
    EXPECT_TRUE(remembered);
    EXPECT_EQ(startText, "10.10.00");
    auto *node = static_cast<CBEnnakkoonSyotettyjenSolmu *>(frame->m_preEnteredTree->FindByText("13"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetStartTime(), "10.10.00");
}

TEST_F(CardIntakeTest, CardAcceptedWithoutComputerStartTakesTheReadingClock)
{
    AnswerAcceptance(CKilpailijatiedotDlg::kAcceptFinishedId);
    Process(CardLine("12", kCoursePairs));
    CTreeItem *row = Competitor(course, 0);
    ASSERT_NE(row, nullptr);
    // 10:15:30 on the computer was 320 s on the card's clock.
    EXPECT_EQ(row->GetStartTime(), "10:10:10");
}

TEST_F(CardIntakeTest, UnknownCardAcceptedAsFinishedTakesTheRegisterPerson)
{
    AnswerAcceptance(CKilpailijatiedotDlg::kAcceptFinishedId);
    const std::string line = CardLine("12", kCoursePairs);
    Process(line);
    CTreeItem *row = Competitor(course, 0);
    ASSERT_NE(row, nullptr);
    // The name and club come from the register, where card 12 has two holders and the main user is
    // chosen.
    EXPECT_EQ(Cell(row, CompetitorCell::Name), "Aho Kalle");
    EXPECT_EQ(Cell(row, CompetitorCell::Club), "KR");
    EXPECT_EQ(Cell(row, CompetitorCell::Result), "05.00");
    EXPECT_EQ(frame->m_competitorPersons.begin()->second.GetId(), "2");
    EXPECT_EQ(Log(frame->m_readingLogPath), line + "\r\n");
    EXPECT_EQ(Log(frame->m_preEntryLogPath), "");
    // The tone belongs to cards filed without a question; here the user has already seen a dialog.
    EXPECT_TRUE(prompts.Tones().empty());
}

TEST_F(CardIntakeTest, UnknownCardAcceptedAsStartedIsPreEntered)
{
    AnswerAcceptance(CKilpailijatiedotDlg::kAcceptStartedId);
    const std::string line = CardLine("777", kCoursePairs);
    Process(line);
    EXPECT_EQ(course->GetChildCount(), 0);
    auto *node = static_cast<CBEnnakkoonSyotettyjenSolmu *>(frame->m_preEnteredTree->FindByText("777"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetCourse(), "Rata A");
    // The time of adding is the computer's 10:16:00, not the 10:15:30 at which the card was read.
    EXPECT_EQ(node->GetAddedTime(), "21.12.2026 10:16:00");
    // A card accepted as started is logged as a pre-entry and not as a reading.
    EXPECT_EQ(Log(frame->m_preEntryLogPath), line + "\r\n");
    EXPECT_EQ(Log(frame->m_readingLogPath), "");

    // The same card read twice in a row is otherwise dropped as a repeat, and the second reading
    // would test nothing.
    frame->m_lastOnlineCard.clear();
    // The card is now pre-entered: its next reading is filed at once, without the dialog.
    Process(CardLine("777", kCoursePairs));
    EXPECT_EQ(course->GetChildCount(), 1);
    EXPECT_EQ(frame->m_preEnteredTree->GetCount(), 0);
}

TEST_F(CardIntakeTest, CardPreEnteredMeanwhileIsRefusedAsStarted)
{
    WhenDialogOpens(CKilpailijatiedotDlg::kDialogId, [this](CNewDialog &dialog) {
        // The same card is pre-entered while the dialog is open, so the check at acceptance has to
        // look at the list again and not rely on what held when the dialog opened.
        PreEnter("777", "Rata A");
        dialog.Control<QAbstractButton>(CKilpailijatiedotDlg::kAcceptStartedId)->click();
    });
    // Answers the question of the register check, which comes before the refusal.
    prompts.QueueAnswer(IDNO);
    Process(CardLine("777", kCoursePairs));
    ASSERT_EQ(prompts.Messages().size(), 2u) << "the register check's question, then the refusal";
    EXPECT_EQ(prompts.Messages()[0].text, LoadLanguageString(63104));
    EXPECT_EQ(prompts.Messages()[1].text.rfind("L\xE4htev\xE4ksi lis\xE4\xE4minen ep\xE4onnistui", 0), 0u);
    // Still one entry, the one added while the dialog was open; the refused card has neither
    // doubled nor replaced it.
    EXPECT_EQ(frame->m_preEnteredTree->GetCount(), 1);
    EXPECT_EQ(course->GetChildCount(), 0);
}

TEST_F(CardIntakeTest, CardAcceptedAsStartedInClientModeIsSentToTheServer)
{
    pb::Request received;
    ScriptedServer server([&](int socket) {
        const ScriptedServer::Bytes body = ScriptedServer::ReadRequestFrame(socket);
        received.ParseFromArray(body.data(), static_cast<int>(body.size()));
        ScriptedServer::SendBytes(socket, {0x00, 0x00, 0x00, 0x02, 0x08, 0x01});
    });
    // The frame is kept as a CMainFrame, but SetUp creates a ClientModeFrame, so the cast holds.
    // The client has to be there before the card is processed.
    static_cast<ClientModeFrame &>(*frame).client.emplace("127.0.0.1", server.Port());
    WhenDialogOpens(CKilpailijatiedotDlg::kDialogId, [](CNewDialog &dialog) {
        dialog.Control<QComboBox>(CKilpailijatiedotDlg::kNameId)->setEditText("Oja Eeva");
        dialog.Control<QAbstractButton>(CKilpailijatiedotDlg::kLoanCardId)->setChecked(true);
        dialog.Control<QAbstractButton>(CKilpailijatiedotDlg::kAcceptStartedId)->click();
    });
    Process(CardLine("778", kCoursePairs));
    // The person is added to this computer's own list as well as sent to the server.
    ASSERT_NE(frame->m_preEnteredTree->FindByText("778"), nullptr);
    EXPECT_EQ(received.requesttype(), pb::Request_RequestType_ADD_PREENTERED);
    const pb::Person &person = received.person();
    EXPECT_EQ(person.cardcode(), "778");
    EXPECT_EQ(person.personname(), "Oja Eeva");
    EXPECT_EQ(person.coursename(), "Rata A");
    EXPECT_EQ(person.addedtime(), "21.12.2026 10:16:00");
    // Presence and value are different things in these messages: a field can be sent although it
    // is empty. The last three checks name fields that an added person must not send at all.
    EXPECT_TRUE(person.has_clubacronym());
    EXPECT_TRUE(person.has_starttime());
    EXPECT_TRUE(person.loancard());
    EXPECT_TRUE(person.has_maincarduser());
    EXPECT_TRUE(person.has_notime());
    EXPECT_FALSE(person.has_personid());
    EXPECT_FALSE(person.has_clubname());
    EXPECT_FALSE(person.has_oldcardcode());
}

TEST_F(CardIntakeTest, CardRefusedAsStartedInClientModeSendsNothing)
{
    pb::Request received;
    ScriptedServer server([&](int socket) {
        const ScriptedServer::Bytes body = ScriptedServer::ReadRequestFrame(socket);
        received.ParseFromArray(body.data(), static_cast<int>(body.size()));
    });
    static_cast<ClientModeFrame &>(*frame).client.emplace("127.0.0.1", server.Port());
    WhenDialogOpens(CKilpailijatiedotDlg::kDialogId, [this](CNewDialog &dialog) {
        // Makes the acceptance fail, as the card is already pre-entered by the time the button is
        // clicked.
        PreEnter("779", "Rata A");
        dialog.Control<QAbstractButton>(CKilpailijatiedotDlg::kAcceptStartedId)->click();
    });
    prompts.QueueAnswer(IDNO);
    Process(CardLine("779", kCoursePairs));
    ASSERT_EQ(prompts.Messages().size(), 2u) << "the register check's question, then the refusal";
    EXPECT_EQ(prompts.Messages()[0].text, LoadLanguageString(63104));
    // The one connection the server takes is the test's own search, after the refusal.
    testing::internal::CaptureStderr();
    std::vector<CPerson> persons;
    // If the refused card had been sent, it would have used up the server's connection and the
    // request below would be an addition instead of a search.
    CPreEnteredClient("127.0.0.1", server.Port()).SearchFromServer(persons, "1");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(received.requesttype(), pb::Request_RequestType_SEARCH);
    EXPECT_EQ(received.person().cardcode(), "1");
}

TEST_F(CardIntakeTest, SameCardTwiceIsProcessedOnce)
{
    PreEnter("5001", "Rata A");
    const std::string line = CardLine("5001", kCoursePairs);
    Process(line);
    // The card is still the last one read, so the repeat is dropped before it can log, sound a
    // tone or file anything.
    Process(line);
    EXPECT_EQ(course->GetChildCount(), 1);
    EXPECT_EQ(Log(frame->m_readingLogPath), line + "\r\n");
    EXPECT_EQ(prompts.Tones().size(), 1u);
    PreEnter("5002", "Rata A");
    // Another card in between ends the repeat rule for 5001, which is then processed again. Its
    // punches equal those of its existing row, so the course stays at 2 rows.
    Process(CardLine("5002", kCoursePairs));
    PreEnter("5001", "Rata A");
    Process(line);
    EXPECT_EQ(course->GetChildCount(), 2);
}

TEST_F(CardIntakeTest, CancelledDialogFilesNothingAndLogsNothing)
{
    AnswerAcceptance(IDCANCEL);
    // Code 099 after a punch reports the battery of the control before it, here 031. The warning
    // is about the control and not the runner, so it is shown even though the card was refused.
    Process(CardLine("12", "031,00100,099,00000,250,00320"));
    QApplication::processEvents();
    EXPECT_EQ(course->GetChildCount(), 0);
    EXPECT_EQ(Log(frame->m_readingLogPath), "");
    EXPECT_EQ(Log(frame->m_preEntryLogPath), "");
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"Varoitus: rastileimasimen 031 patteri on loppumassa!"}));
}

TEST_F(CardIntakeTest, SaveAfterEachCardSavesAlsoAfterACancelledDialog)
{
    AnswerAcceptance(IDCANCEL);
    Process(CardLine("12", kCoursePairs));
    frame->m_workspaceFiles.WaitForAutoSaves();
    // With the setting off, a processed card leaves no temporary workspace behind.
    EXPECT_FALSE(std::filesystem::exists(frame->m_temporaryWorkspacePath));

    frame->m_saveAfterEachCard = 1;
    AnswerAcceptance(IDCANCEL);
    // A different card number, so that this reading is no repeat of the last card.
    Process(CardLine("13", kCoursePairs));
    frame->m_workspaceFiles.WaitForAutoSaves();
    EXPECT_TRUE(std::filesystem::exists(frame->m_temporaryWorkspacePath));
}

TEST_F(CardIntakeTest, LowBatteryCodesAreShownOnceJoined)
{
    PreEnter("5001", "Rata A");
    Process(CardLine("5001", "031,00100,099,00000,032,00200,045,00250,099,00000,100,00300,250,00320"));
    // The warning is posted and not shown during the processing, so it appears only after the
    // event loop has run. Both controls followed by 099 are then named in one message.
    EXPECT_TRUE(prompts.Messages().empty());
    QApplication::processEvents();
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"Varoitus: rastileimasimen 031,045 patteri on loppumassa!"}));
}

TEST_F(CardIntakeTest, LoanCardIsSearchedWithoutItsNumberAndAskedBack)
{
    // The register knows two holders of card 12, but a borrowed card says nothing about its user.
    // The person is searched without the number, and both the id and the card number stay -1.
    PreEnter("12", "Rata A", 1);
    Process(CardLine("12", kCoursePairs));
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Lainakortti, ota pois."}));
    const CPerson &person = frame->m_competitorPersons.begin()->second;
    EXPECT_EQ(person.GetId(), "-1");
    EXPECT_EQ(person.GetCardNumber(), "-1");
}

TEST_F(CardIntakeTest, FailingCourseCheckOpensThePunchesDialog)
{
    PreEnter("5001", "Rata A");
    WhenDialogOpens(CPunchesDlg::kDialogId, [](CNewDialog &dialog) {
        dialog.Control<QCheckBox>(CPunchesDlg::kDisqualifiedId)->setChecked(true);
        dialog.Control<QAbstractButton>(IDOK)->click();
    });
    // Control 032 is missing, so the course check fails and the punches dialog opens. The mark set
    // there becomes the result of the row in place of a time.
    Process(CardLine("5001", "031,00100,100,00300,250,00320"));
    CTreeItem *row = Competitor(course, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Cell(row, CompetitorCell::Result), "Hyl\xE4tty");
    const std::vector<CPunchInfo> punches = frame->m_competitorPersons.begin()->second.GetPunches();
    ASSERT_FALSE(punches.empty());
    // The reading code at the end of the card must survive the trip through the dialog.
    EXPECT_EQ(punches.back().GetCode(), "250");
}

TEST_F(CardIntakeTest, CardReadAgainDuringItsPunchesDialogFilesThePersonOnce)
{
    PreEnter("12", "Rata A", 1);
    const std::string line = CardLine("12", "031,00100,100,00300,250,00320");
    // The reading meanwhile files the person; its row is a duplicate of the one waiting on the dialog.
    WhenDialogOpens(CPunchesDlg::kDialogId, [this, line](CNewDialog &outer) {
        Process(line);
        outer.Control<QAbstractButton>(IDOK)->click();
    });
    // The outer reading is still waiting on its dialog when the inner one files the card. Once the
    // dialog closes, the outer one must notice this, or the row, the log line and the loan card
    // message would all come twice.
    Process(line);
    EXPECT_EQ(course->GetChildCount(), 1);
    EXPECT_EQ(frame->m_preEnteredTree->GetCount(), 0);
    EXPECT_EQ(Log(frame->m_readingLogPath), line + "\r\n");
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Lainakortti, ota pois."}));
}

TEST_F(CardIntakeTest, UneditedPunchesDialogKeepsTheFinish)
{
    // Control 032 missed; the finish 100 is no control of the course and comes after the last one.
    CTreeItem *noFinishCode = grid->AddCourse("Rata B", "031|032|033|", "");
    PreEnter("5001", "Rata B");
    WhenDialogOpens(CPunchesDlg::kDialogId,
                    [](CNewDialog &dialog) { dialog.Control<QAbstractButton>(IDOK)->click(); });
    Process(CardLine("5001", "031,00100,033,00250,100,00300,250,00320"));
    CTreeItem *row = Competitor(noFinishCode, 0);
    ASSERT_NE(row, nullptr);
    // The time comes from code 100 at 300 s, although the course does not list that code.
    EXPECT_EQ(Cell(row, CompetitorCell::Result), "05.00");
    const std::vector<CPunchInfo> punches = frame->m_competitorPersons.begin()->second.GetPunches();
    // All four punches of the card are still there: 031, 033, 100 and 250. Closing the dialog
    // without changes must not cut those after the last control.
    ASSERT_EQ(punches.size(), 4u);
    EXPECT_EQ(punches[2].GetCode(), "100");
    EXPECT_EQ(punches[3].GetCode(), "250");
}

TEST_F(CardIntakeTest, TwoRunnersOnOneLoanCardWithTheSameStatusAreTwoRows)
{
    // Control 032 is missing from these cards, and this setting keeps the punches dialog from
    // opening for each of them.
    frame->m_handlePunchesAfterEvent = 1;
    // The last two readings differ only at code 250, 420 s against 900 s. That is the moment of
    // reading and not a punch of the run, so the third is taken as the second read again. The
    // first two share the card and the status but not the name.
    const std::vector<std::pair<std::string, std::string>> runners = {{"Aho Anna", "031,00100,250,00320"},
                                                                      {"Aho Aino", "031,00150,250,00420"},
                                                                      {"Aho Aino", "031,00150,250,00900"}};
    for (const auto &[name, pairs] : runners) {
        frame->m_preEnteredTree->Insert(
            new CBEnnakkoonSyotettyjenSolmu("12", name, "ABC", "Rata A", "", 1, 1, 1, "21.12.2026 9:00:00"));
        // All three readings use card 12, so without this the second and third would be dropped as
        // repeats before the rows are compared.
        frame->m_lastOnlineCard.clear();
        Process(CardLine("12", pairs));
    }
    ASSERT_EQ(course->GetChildCount(), 2) << "the same punches read again are one row";
    EXPECT_EQ(Cell(Competitor(course, 0), CompetitorCell::Result), "Ei aikaa");
    EXPECT_EQ(Cell(Competitor(course, 1), CompetitorCell::Result), "Ei aikaa");
}

TEST_F(CardIntakeTest, PunchAddedInThePunchesDialogRecomputesTheNewRow)
{
    PreEnter("5001", "Rata A");
    WhenDialogOpens(CPunchesDlg::kDialogId, [](CNewDialog &dialog) {
        auto *punches = dialog.Control<CPunchesGrid>(CPunchesDlg::kPunchGridId);
        // The place for the added punch is chosen through the focus cell, so it has to be set
        // before the punch is added.
        punches->SetFocusCell(2, 0);
        punches->AddMissingPunch();
        dialog.Control<QAbstractButton>(IDOK)->click();
    });
    Process(CardLine("5001", "031,00100,100,00300,250,00320"));
    CTreeItem *row = Competitor(course, 0);
    ASSERT_NE(row, nullptr);
    // The check is made again with the added punch; without it this card would fail for its
    // missing 032.
    EXPECT_EQ(Cell(row, CompetitorCell::Check), "OK");
}

TEST_F(CardIntakeTest, ShowPunchesOfTheAcceptanceDialogTakesTheMarks)
{
    WhenDialogOpens(CKilpailijatiedotDlg::kDialogId, [](CNewDialog &acceptance) {
        // Set from inside the first dialog and before the click below, because that click opens
        // the punches dialog and returns only when it has closed.
        WhenDialogOpens(CPunchesDlg::kDialogId, [](CNewDialog &punches) {
            punches.Control<QCheckBox>(CPunchesDlg::kNoTimeId)->setChecked(true);
            punches.Control<QAbstractButton>(IDOK)->click();
        });
        acceptance.Control<QAbstractButton>(CKilpailijatiedotDlg::kShowPunchesId)->click();
        // The mark set in the inner dialog has to be visible in the outer one, since the row is
        // made from the outer one's state.
        EXPECT_TRUE(acceptance.IsDlgButtonChecked(CKilpailijatiedotDlg::kNoTimeId));
        acceptance.Control<QAbstractButton>(CKilpailijatiedotDlg::kAcceptFinishedId)->click();
    });
    Process(CardLine("12", kCoursePairs));
    CTreeItem *row = Competitor(course, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Cell(row, CompetitorCell::Result), "Ei aikaa");
    // The mark replaces only the time; the punches still pass the course check.
    EXPECT_EQ(Cell(row, CompetitorCell::Check), "OK");
}

TEST_F(CardIntakeTest, ShowPunchesOfTheAcceptanceDialogLeavesTheSelectedRowAlone)
{
    PreEnter("5001", "Rata A");
    Process(CardLine("5001", kCoursePairs));
    CTreeItem *earlier = Competitor(course, 0);
    ASSERT_NE(earlier, nullptr);
    // A result that could not come from the card itself, so that an overwrite by the dialog would
    // show.
    grid->SetResultText("Hyl\xE4tty", earlier);
    // The card waiting for acceptance has no row yet, so a dialog that wrote to the selected row
    // would hit this one.
    grid->SelectNode(earlier);
    WhenDialogOpens(CKilpailijatiedotDlg::kDialogId, [](CNewDialog &acceptance) {
        WhenDialogOpens(CPunchesDlg::kDialogId,
                        [](CNewDialog &punches) { punches.Control<QAbstractButton>(IDOK)->click(); });
        acceptance.Control<QAbstractButton>(CKilpailijatiedotDlg::kShowPunchesId)->click();
        acceptance.Control<QAbstractButton>(IDCANCEL)->click();
    });
    Process(CardLine("12", kCoursePairs));
    EXPECT_EQ(Cell(earlier, CompetitorCell::Result), "Hyl\xE4tty");
}

TEST_F(CardIntakeTest, PunchesAfterEventSettingKeepsTheDialogClosed)
{
    frame->m_handlePunchesAfterEvent = 1;
    PreEnter("5001", "Rata A");
    Process(CardLine("5001", "031,00100,100,00300,250,00320"));
    CTreeItem *row = Competitor(course, 0);
    ASSERT_NE(row, nullptr);
    // With the dialog put off until after the event, the row is filed at once and the question
    // marks show that its punches are still unresolved.
    EXPECT_EQ(Cell(row, CompetitorCell::Check), "???");
}

TEST_F(CardIntakeTest, UnreachableRegisterShowsOneMessageForTheCard)
{
    // Called after SetUp, so the frame starts with a working register and loses it before the card
    // is read.
    PointAtMissingRegister();
    AnswerAcceptance(CKilpailijatiedotDlg::kAcceptFinishedId);
    Process(CardLine("12", kCoursePairs));
    EXPECT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(course->GetChildCount(), 1);
    // The card is filed even without the register; the person simply has no register id.
    EXPECT_EQ(frame->m_competitorPersons.begin()->second.GetId(), "-1");
}

TEST_F(CardIntakeTest, StationCardGetsTheFinishCodeOfItsCourse)
{
    PreEnter("123456", "Rata A");
    auto record = std::make_unique<ReadoutRecord>();
    record->card = "123456";
    // The station gives clock times, and the intake turns them into seconds from the start:
    // 10:03:20 becomes 200, the finish at 10:05:00 becomes 300 and the reading at 10:05:20 becomes
    // 320.
    record->start = "10:00:00";
    record->finish = "10:05:00";
    record->readTime = "10:05:20,000";
    record->punchCodes = {"31", "32"};
    record->punchTimes = {"10:01:40", "10:03:20"};
    // Equal to the length of both lists above.
    record->punchCount = 2;
    PostMessage(frame.get(), WM_STATION_READOUT, std::move(record));
    QApplication::processEvents();
    ASSERT_EQ(course->GetChildCount(), 1);
    EXPECT_EQ(Cell(Competitor(course, 0), CompetitorCell::Check), "OK");
    // The record has no code for the finish. It is logged as 100, the last code of Rata A, and
    // this is also why the check passes.
    EXPECT_NE(Log(frame->m_readingLogPath).find(",032,00200,100,00300,250,00320,"), std::string::npos);
}

TEST_F(CardIntakeTest, StationErrorAndCardLessCompetitor)
{
    PostMessage(frame.get(), WM_STATION_ERROR,
                std::make_unique<std::string>("Kordane virhe 021: PortNotOpen"));
    auto record = std::make_unique<CompetitorRecord>();
    record->name = "Aho Anna";
    record->club = "ABC";
    // Without a card there are no punches to compute from, so the result is taken as given and the
    // row is placed by the course name.
    record->card = "";
    record->result = "45.30";
    record->course = "Rata A";
    PostMessage(frame.get(), WM_ADD_COMPETITOR, std::move(record));
    QApplication::processEvents();
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Kordane virhe 021: PortNotOpen"}));
    ASSERT_EQ(course->GetChildCount(), 1);
    EXPECT_EQ(Cell(Competitor(course, 0), CompetitorCell::Result), "45.30");
    EXPECT_EQ(frame->m_competitorPersons.size(), 1u);
}

// Only queues the card; nothing is filed until the event loop runs.
void PostCard(CMainFrame &frame, const std::string &card)
{
    PostMessage(&frame, WM_TAG_LINE, std::make_unique<std::string>(CardLine(card, kCoursePairs)));
}

void RunUntilNoMessageWaits(CMainFrame &frame)
{
    // The number of turns is limited, so a queue that never empties ends in failing checks and not
    // in a test that hangs.
    for (int turn = 0; turn < 1000 && frame.CardIntake().HasWaitingMessages(); ++turn)
        QApplication::processEvents();
}

TEST_F(CardIntakeTest, BurstOfCardsIsFiledInArrivalOrderWithTheEventLoopRunningBetweenCards)
{
    for (const char *card : {"5001", "5002", "5003"})
        PreEnter(card, "Rata A");
    PostCard(*frame, "5001");
    PostMessage(frame.get(), WM_STATION_ERROR,
                std::make_unique<std::string>("Kordane virhe 021: PortNotOpen"));
    PostCard(*frame, "5002");
    PostCard(*frame, "5003");
    // Delivers what was posted so far. One card is filed, and the rest is held back so that the
    // event loop can handle other work between cards.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(course->GetChildCount(), 1);
    // The station error was posted behind the first card and waits in the same line, so it is not
    // shown yet.
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_TRUE(frame->CardIntake().HasWaitingMessages());

    RunUntilNoMessageWaits(*frame);
    EXPECT_EQ(course->GetChildCount(), 3);
    // The log shows the order of filing, which has to be the order of arrival even though the
    // cards were handled in separate turns.
    EXPECT_EQ(Log(frame->m_readingLogPath), CardLine("5001", kCoursePairs) + "\r\n" +
                                                CardLine("5002", kCoursePairs) + "\r\n" +
                                                CardLine("5003", kCoursePairs) + "\r\n");
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Kordane virhe 021: PortNotOpen"}));
    EXPECT_EQ(frame->m_preEnteredTree->GetCount(), 0);
}

// The first card of a burst is filed at once, the second waits for the next turn of the loop.
class WaitingCardTest : public CardIntakeTest
{
protected:
    // Leaves 5001 filed and 5002 waiting. The assertion at the end leaves only this helper when it
    // fails, and the calling test goes on.
    void PostBurstOfTwo()
    {
        PreEnter("5001", "Rata A");
        PreEnter("5002", "Rata A");
        PostCard(*frame, "5001");
        PostCard(*frame, "5002");
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(course->GetChildCount(), 1);
    }

    bool SavedFileHoldsSecondCard(const std::string &path) const
    {
        // The card number between commas is enough to recognise its record in the saved text.
        return Log(path).find(",5002,") != std::string::npos;
    }
};

TEST_F(WaitingCardTest, SaveFilesTheWaitingCardsFirst)
{
    PostBurstOfTwo();
    // With a path already set, the save needs no file dialog.
    frame->m_workspacePath = program.Path() + "/kisa.dat";
    frame->SaveWorkspace();
    // The event loop has not run since the burst, so the second row can only come from the save
    // itself.
    EXPECT_EQ(course->GetChildCount(), 2);
    EXPECT_FALSE(frame->CardIntake().HasWaitingMessages());
    EXPECT_TRUE(SavedFileHoldsSecondCard(frame->m_workspacePath));
}

TEST_F(WaitingCardTest, AutomaticSaveFilesTheWaitingCardsFirst)
{
    PostBurstOfTwo();
    // Called directly and not through the timer. The waiting card has to be filed before the
    // contents are handed to the background save, or the file would lack it.
    frame->AutoSaveWorkspace();
    frame->m_workspaceFiles.WaitForAutoSaves();
    EXPECT_EQ(course->GetChildCount(), 2);
    EXPECT_TRUE(SavedFileHoldsSecondCard(frame->m_temporaryWorkspacePath));
}

TEST_F(WaitingCardTest, CloseFilesTheWaitingCardsFirst)
{
    PostBurstOfTwo();
    frame->CloseWithoutQuestions();
    // A card that was read but not yet filed would be lost with the frame, so the close has to put
    // it into the log and the temporary workspace first.
    EXPECT_EQ(Log(frame->m_readingLogPath),
              CardLine("5001", kCoursePairs) + "\r\n" + CardLine("5002", kCoursePairs) + "\r\n");
    frame->m_workspaceFiles.WaitForAutoSaves();
    EXPECT_TRUE(SavedFileHoldsSecondCard(frame->m_temporaryWorkspacePath));
}

TEST_F(WaitingCardTest, ANewWorkspaceComesAfterTheCardsThatArrivedBeforeIt)
{
    PostBurstOfTwo();
    bool askedInTheNewWorkspace = false;
    // Filing 5002 after the clearing would find no pre-entered person and open this dialog. It is
    // cancelled so that the test can go on, and the flag tells that it happened.
    WhenDialogOpens(CKilpailijatiedotDlg::kDialogId, [&](CNewDialog &dialog) {
        askedInTheNewWorkspace = true;
        dialog.Control<QAbstractButton>(IDCANCEL)->click();
    });
    prompts.QueueAnswer(IDYES); // a new workspace
    prompts.QueueAnswer(IDNO);  // without saving this one
    frame->OnCommandRange(command::NewWorkspace);
    RunUntilNoMessageWaits(*frame);
    EXPECT_FALSE(askedInTheNewWorkspace);
    // The new workspace stays empty, and the log below shows that the card was filed and not
    // thrown away.
    EXPECT_EQ(frame->GetMainGrid()->GetRootCount(), 0) << "the waiting card went into the old workspace";
    EXPECT_EQ(Log(frame->m_readingLogPath),
              CardLine("5001", kCoursePairs) + "\r\n" + CardLine("5002", kCoursePairs) + "\r\n");
}

// The save after each card belongs to its card: the card read again right after it is still known
// as the last one, so it is neither filed twice nor asked about.
TEST_F(WaitingCardTest, SaveAfterEachCardLeavesTheWaitingCardsTheirTurn)
{
    frame->m_saveAfterEachCard = 1;
    bool asked = false;
    WhenDialogOpens(CKilpailijatiedotDlg::kDialogId, [&asked](CNewDialog &dialog) {
        asked = true;
        dialog.Control<QAbstractButton>(IDCANCEL)->click();
    });
    PreEnter("5001", "Rata A");
    PreEnter("5002", "Rata A");
    // Card 5002 comes twice in a row behind 5001. The second reading must still be met as a repeat
    // although a save has run in between.
    for (const char *card : {"5001", "5002", "5002"})
        PostCard(*frame, card);
    QCoreApplication::sendPostedEvents();
    RunUntilNoMessageWaits(*frame);
    frame->m_workspaceFiles.WaitForAutoSaves();
    EXPECT_FALSE(asked);
    EXPECT_EQ(course->GetChildCount(), 2);
    EXPECT_EQ(Log(frame->m_readingLogPath),
              CardLine("5001", kCoursePairs) + "\r\n" + CardLine("5002", kCoursePairs) + "\r\n");
}

} // namespace

namespace {

// Counts the window messages of one number that reach an object.
class MessageCounter : public QObject
{
public:
    // The filter has to be installed before the messages are sent, since earlier ones are not
    // counted.
    MessageCounter(QObject *target, int message) : m_message(message) { target->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Other Qt events give no window message here and are passed over.
        if (const WindowMessage *message = WindowMessage::From(event);
            message && message->Message() == m_message)
            ++count;
        // False lets the event go on to its target, so counting changes nothing in how the frame
        // behaves.
        return false;
    }

private:
    int m_message;
};

TEST_F(CardIntakeTest, TagReaderIsRestartedAfterEveryLineOfTheReadingUnit)
{
    MessageCounter restarts(frame.get(), WM_START_TAG_READER);
    PreEnter("5001", "Rata A");
    Process(CardLine("5001", kCoursePairs));
    QApplication::processEvents();
    // The device set in the settings file of SetUp needs no restart, so a card filed there posts
    // none.
    EXPECT_EQ(restarts.count, 0);
    frame->m_device = 2;
    // The same card again is a repeat and is not filed, yet the reader is restarted: the restart
    // follows the line and not the filing, or the reader would stop after a repeated card.
    Process(CardLine("5001", kCoursePairs));
    QApplication::processEvents();
    EXPECT_EQ(restarts.count, 1);
}

} // namespace
