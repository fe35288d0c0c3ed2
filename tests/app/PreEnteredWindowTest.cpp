#include "app/MainFrame.h"
#include "competition/BPreinputTree.h"
#include "competition/CompetitorRecord.h"
#include "competition/MainGrid.h"
#include "competition/ReadoutMessage.h"
#include "platform/Messages.h"
#include "platform/ScriptedPrompts.h"
#include "platform/WindowMessage.h"
#include "platform/automation/HostedControl.h"
#include "resources/CommandIds.h"
#include "tests/app/FrameTestFolder.h"
#include "tests/app/SimulatedTagReader.h"
#include "tests/register/RegisterFixture.h"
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

using Answer = std::function<void(CLisaaKasinEnnakkoonDlg &)>;

// Counts the messages of one number that reach the receiver.
class MessageCounter : public QObject
{
public:
    explicit MessageCounter(int message) : m_message(message) {}
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (const WindowMessage *message = WindowMessage::From(event))
            if (message->Message() == m_message)
                ++count;
        return false;
    }

private:
    int m_message;
};

class PreEnteredWindowTest : public RegisterFixture
{
protected:
    void Start(int device, const std::string &remoteUsage = "")
    {
        if (!registerMade)
            MakeRegister(Schema::Shipped);
        registerMade = true;
        program.Write("KELVORALITE.INI",
                      "[Settings]\r\nDevice=" + std::to_string(device) + "\r\nComport=3\r\n" + remoteUsage);
        frame = std::make_unique<CMainFrame>();
        frame->InitProgramFolder(program.ModulePath());
        frame->LoadLanguageStrings();
        testing::internal::CaptureStderr();
        frame->InitFromSettings();
        testing::internal::GetCapturedStderr();
        frame->ActivateFrame(false);
    }

    CEnnakkoonSyotetytDlg &Open()
    {
        frame->OnCommandRange(command::PreEnteredWindow);
        return *frame->PreEntryWindow();
    }

    // Answers the next manual entry dialogs in turn: each answer fills the dialog, then OK is
    // pressed (Cancel when the answer cleared the dialog's card to "cancel").
    void AnswerDialogs(std::vector<Answer> answers)
    {
        pending = std::move(answers);
        dialogsSeen.clear();
        delete answering;
        auto *timer = new QTimer(frame.get());
        answering = timer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [this, timer] {
            auto *dialog = qobject_cast<CLisaaKasinEnnakkoonDlg *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            if (pending.empty()) {
                timer->stop();
                dialog->reject();
                return;
            }
            QTest::qWait(5);
            dialogsSeen.push_back(
                dialog->Control<QLineEdit>(CLisaaKasinEnnakkoonDlg::kCardId)->text().toStdString());
            Answer answer = pending.front();
            pending.erase(pending.begin());
            answer(*dialog);
        });
        timer->start();
    }

    static Answer Fill(const std::string &name, const std::string &club, bool ok = true)
    {
        return [=](CLisaaKasinEnnakkoonDlg &dialog) {
            dialog.Control<QComboBox>(CLisaaKasinEnnakkoonDlg::kNameId)
                ->setEditText(QString::fromStdString(name));
            dialog.Control<QLineEdit>(CLisaaKasinEnnakkoonDlg::kClubId)
                ->setText(QString::fromStdString(club));
            if (ok)
                dialog.Control<QPushButton>(IDOK)->click();
            else
                dialog.reject();
        };
    }

    void PostLine(CEnnakkoonSyotetytDlg &window, const std::string &line)
    {
        PostMessage(&window, WM_PREENTRY_EDIT, std::make_unique<ReadoutMessage>(nullptr, line));
    }

    // Until every scripted dialog has been answered and none is open.
    void Settle()
    {
        QTest::qWait(30);
        for (int i = 0; i < 300 && (!pending.empty() || QApplication::activeModalWidget()); ++i)
            QTest::qWait(10);
        QTest::qWait(30);
    }

    int Refusals() const
    {
        int count = 0;
        for (const auto &message : prompts.Messages())
            count += message.text.find("samalla korttinumerolla") != std::string::npos ? 1 : 0;
        return count;
    }

    CBEnnakkoonSyotettyjenSolmu *Person(const std::string &card)
    {
        return static_cast<CBEnnakkoonSyotettyjenSolmu *>(frame->m_preEnteredTree->FindByText(card));
    }

    FrameTestFolder program;
    bool registerMade = false;
    ScriptedPrompts prompts;
    std::unique_ptr<CMainFrame> frame;
    std::vector<Answer> pending;
    QPointer<QTimer> answering;
    std::vector<std::string> dialogsSeen;
};

TEST_F(PreEnteredWindowTest, CommandMakesTheWindowOnceAndHidingResumesTheFrameReader)
{
    Start(4);
    MessageCounter resumes(WM_RESUME_READER);
    frame->installEventFilter(&resumes);
    CEnnakkoonSyotetytDlg &window = Open();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.m_device, 4);
    EXPECT_EQ(window.m_serialPort, 3);
    EXPECT_EQ(window.GetWindowText(), "Ennakkoon sy\xf6tetyt henkil\xf6t");
    EXPECT_EQ(&Open(), &window);
    window.reject();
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
        CIni ini(program.IniPath());
        EXPECT_EQ(ini.GetString("RemoteUsage", "HostAddress", "?"), c.written) << c.stored;
        EXPECT_EQ(ini.GetString("RemoteUsage", "Port", "?"), "5000");
        frame.reset();
    }
}

TEST_F(PreEnteredWindowTest, ReadCardIsEnteredLoggedAndShownInTheGrid)
{
    Start(4);
    frame->GetMainGrid()->AddCourse("A", "", "");
    CEnnakkoonSyotetytDlg &window = Open();
    AnswerDialogs({Fill("Virtanen Matti", "AOK")});
    PostLine(window, "\"I\",\"0\",\"0\",\"1234\",\"x\"");
    Settle();
    ASSERT_EQ(dialogsSeen, std::vector<std::string>{"1234"});
    CBEnnakkoonSyotettyjenSolmu *person = Person("1234");
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->GetName(), "Virtanen Matti");
    EXPECT_EQ(person->GetClub(), "AOK");
    EXPECT_EQ(person->GetCourse(), "Ei tiedossa");
    EXPECT_EQ(window.GetWindowText(), "Ennakkoon sy\xf6tetyt henkil\xf6t (1 kpl)");
    CEnnakkoonSyotetytGrid &grid = window.Grid();
    ASSERT_EQ(grid.GetRootCount(), 2);
    EXPECT_EQ(grid.GetRootItem(1)->GetData()->GetItemText(), "Ei tiedossa");
    EXPECT_EQ(grid.GetRootItem(1)->GetChild(0)->GetData()->GetItemText(), "1234");
    std::ifstream log(frame->m_preEntryLogPath, std::ios::binary);
    std::ostringstream logged;
    logged << log.rdbuf();
    EXPECT_EQ(logged.str(), "\"I\",\"0\",\"0\",\"1234\",\"x\"\r\n");
}

TEST_F(PreEnteredWindowTest, SameCardTwiceShowsTheRefusalAndOpensTheDialogAgain)
{
    Start(4);
    CEnnakkoonSyotetytDlg &window = Open();
    AnswerDialogs({Fill("Eka Henkilo", "A"), Fill("Toka Henkilo", "B"), Fill("", "", false)});
    PostLine(window, "\"I\",\"0\",\"0\",\"55\",\"x\"");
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
    window.Grid().Rebuild();
    AnswerDialogs({[](CLisaaKasinEnnakkoonDlg &dialog) {
                       dialog.Control<QLineEdit>(CLisaaKasinEnnakkoonDlg::kCardId)->setText("2");
                       dialog.Control<QPushButton>(IDOK)->click();
                   },
                   Fill("", "", false)});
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
    frame->m_preEnteredTree->Insert(new CBEnnakkoonSyotettyjenSolmu("1", "Eka", "A", "X", "", 0, 1, 1, "t1"));
    AnswerDialogs({Fill("Uusi Nimi", "C")});
    PostMessage(&window, WM_PREENTRY_EDIT, std::make_unique<std::string>("1"));
    Settle();
    ASSERT_NE(Person("1"), nullptr);
    EXPECT_EQ(Person("1")->GetName(), "Uusi Nimi");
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
    EXPECT_EQ(Person("9")->GetAddedTime(), "t1");
    EXPECT_FALSE(Person("9")->IsNoTime());
}

TEST_F(PreEnteredWindowTest, GridFillsCoursesInOrderAndAppendsUnknownOnes)
{
    Start(4);
    frame->GetMainGrid()->AddCourse("A", "", "");
    frame->GetMainGrid()->AddCourse("B", "", "");
    CBPreinputTree &tree = *frame->m_preEnteredTree;
    tree.Insert(new CBEnnakkoonSyotettyjenSolmu("5", "Viisi", "", "A", "10.00.00", 0, 1, 0, ""));
    tree.Insert(new CBEnnakkoonSyotettyjenSolmu("12", "Kaksitoista", "", "B", "", 0, 1, 0, ""));
    tree.Insert(new CBEnnakkoonSyotettyjenSolmu("100", "Sata", "", "A", "11.00.00", 1, 0, 0, ""));
    tree.Insert(new CBEnnakkoonSyotettyjenSolmu("8", "Kahdeksan", "", "Z", "", 0, 1, 0, ""));
    tree.Insert(new CBEnnakkoonSyotettyjenSolmu("7", "Seitseman", "", "Ei tiedossa", "", 0, 1, 0, ""));
    static_cast<CBEnnakkoonSyotettyjenSolmu *>(tree.FindByText("12"))->SetRegisterPerson(true);
    CEnnakkoonSyotetytGrid &grid = Open().Grid();
    std::vector<std::string> layout;
    for (int i = 0; i < grid.GetRootCount(); ++i) {
        const auto *course = grid.GetRootItem(i);
        std::string text = course->GetData()->GetItemText() + "[";
        for (int j = 0; j < course->GetChildCount(); ++j)
            text += (j ? "," : "") + course->GetChild(j)->GetData()->GetItemText() + "/" +
                    std::to_string(grid.GetRowImage(course->GetChild(j)));
        layout.push_back(text + "]");
    }
    EXPECT_EQ(layout, (std::vector<std::string>{"A[100L/2,5/2]", "B[12/3]", "Z[8/2]", "Ei tiedossa[7/2]"}));
    EXPECT_EQ(grid.GetRootItem(0)->GetData()->GetStartTime(), "10.00.00");
    EXPECT_EQ(grid.GetRowImage(grid.GetRootItem(0)), 1);
}

TEST_F(PreEnteredWindowTest, TagReaderOfTheWindowStartsRetriesAndStopsOnHide)
{
    Start(2);
    frame->m_device = 4;
    CEnnakkoonSyotetytDlg &window = Open();
    window.reject();
    SimulatedTagReader *reader = nullptr;
    window.SetTagControlMaker([&reader](QWidget *parent) {
        auto standIn = std::make_unique<SimulatedTagReader>();
        standIn->SetStarts(false);
        reader = standIn.get();
        auto control = std::make_unique<HostedControl>();
        control->AttachControl(std::move(standIn), parent);
        return control;
    });
    frame->m_device = 2;
    Open();
    Settle();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->Calls(), (std::vector<std::string>{"put Unit 2", "put ComPrt 3", "StartComm"}));
    EXPECT_FALSE(window.IsReaderOpen());
    reader->SetStarts(true);
    AnswerDialogs({Fill("Virtanen Matti", "AOK", false)});
    reader->ReadBadge("\"I\",\"0\",\"0\",\"77\",\"x\"");
    Settle();
    EXPECT_EQ(dialogsSeen, std::vector<std::string>{"77"});
    EXPECT_EQ(reader->Count("StartComm"), 2) << "tried again after the dialog";
    EXPECT_TRUE(window.IsReaderOpen());
    EXPECT_EQ(frame->m_preEnteredTree->GetCount(), 0) << "cancelled";
    bool stopped = false;
    reader->OnCall("StopComm", [&stopped](const std::string &, Arguments &) { stopped = true; });
    window.reject();
    EXPECT_TRUE(stopped);
    EXPECT_EQ(window.TagControl(), nullptr);
    EXPECT_FALSE(window.IsReaderOpen());
}

} // namespace
