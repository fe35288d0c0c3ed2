/*
 * Runs the dialog that asks a card recorder which sessions it holds and lets the user pick one.
 * The fake host plays both the frame and the recorder: it notes each request, appends the answer
 * to a session log in a temporary folder and posts a notice to the dialog, which then reads the
 * log. From the status line the dialog works out the message range of each session, then asks for
 * the first record of each to learn its date. The tests follow this exchange to its normal end, to
 * an empty or silent recorder, and to a user leaving halfway. After each of these endings the
 * dialog must have let go of the host.
 */
#include "ui/competition/IstuntoDlg.h"
#include "kit/OpenDialogs.h"
#include "platform/Messages.h"
#include "platform/ScriptedPrompts.h"
#include "ui/competition/RecorderSessionsHost.h"

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

// A recorder line of the session log: its type, card, reading date and message number.
std::string RecorderLine(char type, int card, const std::string &date, int message)
{
    // The card number appears twice and the message number comes last, where it tells which
    // request the line answers.
    return std::string("\"") + type + "\",\"0\",\"0\",\"" + std::to_string(card) + "\",\"" + date +
           " 10:15:30.123\",\"" + date + " 10:15:30.123\"," + std::to_string(card) +
           ",0000,0000,000,00000,031,00100,250,00320," + std::to_string(message);
}

// The status line: current message number and the first numbers of sessions 0 \x85 7.
std::string StatusLine(int current, const std::vector<int> &starts)
{
    // For example, current message 150 with sessions starting at 120 and 100 gives a line whose
    // numbers run 150, 0, 120, 100.
    std::string line = "\"S\",\"0\",\"0\"," + std::to_string(current) + ",0";
    for (int start : starts)
        line += "," + std::to_string(start);
    return line;
}

// The frame as the dialog sees it: a recorder whose answers the test writes into the session log,
// as the component would, followed by the notice the line dispatch would post.
class FakeRecorderHost : public CRecorderSessionsHost
{
public:
    bool StartRecorder() override
    {
        calls.push_back("start");
        return recorderAnswers;
    }
    std::string SessionLogPath() const override { return folder.path().toStdString() + "/BkxSessions.log"; }
    void RecreateSessionLog() override
    {
        calls.push_back("log");
        // Opening with trunc empties the file or creates it, and the temporary stream closes it at
        // once.
        std::ofstream(SessionLogPath(), std::ios::trunc);
    }
    void SetWantedMessages(int first, int last) override
    {
        calls.push_back("wanted " + std::to_string(first) + " " + std::to_string(last));
    }
    void SpoolRecorder(int firstMessage) override
    {
        calls.push_back("spool " + std::to_string(firstMessage));
        // The answer is the prepared status line, whatever first message was asked for.
        Answer(status, WM_SESSION_HEADER);
    }
    void AskRecorderMessage(int messageNumber) override
    {
        calls.push_back("message " + std::to_string(messageNumber));
        // A number without a record is noted but gets no answer, which leaves the dialog waiting;
        // tests remove a record to get this state.
        const auto record = records.find(messageNumber);
        if (record != records.end())
            Answer(record->second, WM_SESSION_LINE);
    }
    void SetSessionQuery(QObject *window_, bool headerRequest_, bool lineForwarding_) override
    {
        // A null window here means that the dialog has withdrawn, and the tests check for it after
        // the dialog has ended.
        window = window_;
        headerRequest = headerRequest_;
        lineForwarding = lineForwarding_;
    }
    void ShowIdleStatus() override { calls.push_back("idle"); }

    void Answer(const std::string &line, int notice)
    {
        // An empty line stands for a recorder that stays silent: nothing is logged and no notice
        // is sent.
        if (line.empty())
            return;
        // The line has to be in the file before the notice goes out. The temporary stream closes
        // at the end of this statement, so the text is written by the time the dialog reads it.
        std::ofstream(SessionLogPath(), std::ios::app) << line << "\r\n";
        if (window)
            PostMessage(window, notice);
    }

    QTemporaryDir folder;
    bool recorderAnswers = true;
    std::string status;
    std::map<int, std::string> records;
    std::vector<std::string> calls;
    QObject *window = nullptr;
    bool headerRequest = false;
    bool lineForwarding = false;
};

class IstuntoDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Session 0 is the newest and runs from 120 to the current message 150; session 1 runs
        // from 100 to 119. A start of 0 marks an unused session.
        host.status = StatusLine(150, {120, 100, 0, 0, 0, 0, 0, 0});
        host.records[120] = RecorderLine('M', 5001, "12.05.2012", 120);
        host.records[100] = RecorderLine('M', 5002, "05.05.2012", 100);
    }

    // Runs the dialog until the action, given once the query has settled (the session table is
    // known, or two seconds have passed for a query that cannot end), ends it.
    int Run(const std::function<void(CNewDialog &)> &action)
    {
        WhenDialogOpens(CIstuntoDlg::kDialogId, [this, action](CNewDialog &shown) {
            QTest::qWait(50);
            // The result is deliberately not checked, as some tests act on a query that never
            // completes.
            [[maybe_unused]] const bool settled = QTest::qWaitFor([this] { return dialog.SessionsKnown(); }, 2000);
            action(shown);
        });
        return dialog.DoModal();
    }

    // Works after the dialog has closed as well, because the dialog object belongs to the fixture
    // and outlives DoModal.
    std::string Label(int session) const
    {
        return dialog.Control<QRadioButton>(CIstuntoDlg::kSessionRadioIds[session])->text().toStdString();
    }

    ScriptedPrompts prompts;
    // The dialog keeps working with this host, so the host is declared first and destroyed last.
    FakeRecorderHost host;
    CIstuntoDlg dialog{host};
};

TEST_F(IstuntoDlgTest, StatusLineGivesTheSessionRangesAndTheirDates)
{
    const int result = Run([](CNewDialog &shown) { shown.Control<QAbstractButton>(IDOK)->click(); });
    EXPECT_EQ(result, IDOK);
    // The status is fetched first. Then, for each used session, the log is emptied, the wanted
    // range is set and the first message is requested, so an answer is never mixed with older
    // lines.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"start", "log", "wanted 0 1", "spool 0", "log", "wanted 120 150",
                                        "message 120", "log", "wanted 100 119", "message 100", "idle"}));
    const auto &sessions = dialog.Sessions();
    EXPECT_EQ(sessions[0].firstMessage, 120);
    EXPECT_EQ(sessions[0].lastMessage, 150);
    // Both ends count: 120 to 150 is 31 records, and 100 to 119 is 20.
    EXPECT_EQ(sessions[0].recordCount, 31);
    EXPECT_EQ(sessions[0].date, "12.05.2012");
    EXPECT_EQ(sessions[1].firstMessage, 100);
    EXPECT_EQ(sessions[1].lastMessage, 119);
    EXPECT_EQ(sessions[1].recordCount, 20);
    EXPECT_EQ(sessions[2].recordCount, 0);
    EXPECT_TRUE(dialog.SessionsKnown());
    EXPECT_EQ(Label(1), "1: 05.05.2012 (20 kpl.)");
    EXPECT_EQ(dialog.Choice(), 0);
    EXPECT_EQ(host.window, nullptr);
    EXPECT_FALSE(host.lineForwarding);
    EXPECT_FALSE(dialog.IsTimerRunning());
    EXPECT_EQ(prompts.WaitCursorDepth(), 0);
}

TEST_F(IstuntoDlgTest, SecondRunAsksNothingAndLabelsFromTheKeptTable)
{
    Run([](CNewDialog &shown) { shown.Control<QAbstractButton>(IDOK)->click(); });
    // Only requests made by the second run are of interest; the list stays empty because the
    // session table was kept.
    host.calls.clear();
    const int result = Run([](CNewDialog &shown) {
        shown.Control<QAbstractButton>(CIstuntoDlg::kSessionRadioIds[1])->click();
        shown.Control<QAbstractButton>(IDOK)->click();
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_TRUE(host.calls.empty());
    // Labels made from the kept table are spaced differently from those written while the dates
    // arrive, "0 :  " against "1: ".
    EXPECT_EQ(Label(0), "0 :  12.05.2012 (31 kpl.)");
    EXPECT_EQ(dialog.Choice(), 2);
}

TEST_F(IstuntoDlgTest, RefreshEmptiesTheTableAndQueriesAgain)
{
    Run([](CNewDialog &shown) { shown.Control<QAbstractButton>(IDOK)->click(); });
    // The new session, 10 to 40, again has 31 records, so it is the first message and the date
    // that prove the table was replaced.
    host.status = StatusLine(40, {10, 0, 0, 0, 0, 0, 0, 0});
    host.records = {{10, RecorderLine('M', 5003, "01.06.2012", 10)}};
    host.calls.clear();
    Run([](CNewDialog &shown) {
        shown.Control<QAbstractButton>(CIstuntoDlg::kRefreshId)->click();
        // The renewed query needs time to finish before OK ends the dialog.
        QTest::qWait(50);
        shown.Control<QAbstractButton>(IDOK)->click();
    });
    EXPECT_EQ(host.calls.front(), "start");
    EXPECT_EQ(dialog.Sessions()[0].firstMessage, 10);
    EXPECT_EQ(dialog.Sessions()[0].recordCount, 31);
    EXPECT_EQ(dialog.Sessions()[1].recordCount, 0);
    EXPECT_EQ(Label(0), "0: 01.06.2012 (31 kpl.)");
}

TEST_F(IstuntoDlgTest, EmptyRecorderSaysSoAndCloses)
{
    host.status = StatusLine(0, {0, 0, 0, 0, 0, 0, 0, 0});
    // DoModal is called without a scripted action, since the dialog must close by itself.
    const int result = dialog.DoModal();
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "BKX-laitteessa ei ole leimaustietoja.");
    EXPECT_EQ(prompts.Messages()[0].caption, "BKX tyhj\xE4");
    EXPECT_FALSE(dialog.SessionsKnown());
    EXPECT_EQ(host.window, nullptr);
    EXPECT_FALSE(host.headerRequest);
    EXPECT_FALSE(dialog.IsTimerRunning());
}

TEST_F(IstuntoDlgTest, ShortOrMissingStatusLineCountsAsEmpty)
{
    // The first line has too few fields and the second does not start with the status type "S".
    // Both are treated like a recorder with no records, each with its own message.
    for (const std::string &status :
         {std::string("\"S\",\"0\""), std::string("\"X\",\"0\",\"0\",150,0,120,")}) {
        SCOPED_TRACE(status);
        host.status = status;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(prompts.Messages().size(), 2u);
}

TEST_F(IstuntoDlgTest, RecorderThatDoesNotStartEndsTheDialog)
{
    host.recorderAnswers = false;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_EQ(prompts.Messages()[0].text, "Yhteys BKX-laitteeseen ep\xE4onnistui.");
    EXPECT_EQ(host.window, nullptr);
    EXPECT_FALSE(host.headerRequest);
    EXPECT_EQ(prompts.WaitCursorDepth(), 0);
}

TEST_F(IstuntoDlgTest, LeavingWhileCollectingReleasesTheFrame)
{
    // The request for message 100 now stays unanswered, so the dialog is still collecting when the
    // button is clicked. The table never becomes known, which is why the second pass starts a
    // query of its own.
    host.records.erase(100);
    for (const int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button);
        const int result = Run([button](CNewDialog &shown) {
            EXPECT_TRUE(static_cast<CIstuntoDlg &>(shown).IsTimerRunning());
            shown.Control<QAbstractButton>(button)->click();
        });
        EXPECT_EQ(result, button);
        EXPECT_EQ(host.window, nullptr);
        EXPECT_FALSE(host.headerRequest);
        EXPECT_FALSE(host.lineForwarding);
        EXPECT_FALSE(dialog.IsTimerRunning());
        EXPECT_EQ(prompts.WaitCursorDepth(), 0);
        EXPECT_FALSE(dialog.SessionsKnown());
    }
}

TEST_F(IstuntoDlgTest, SessionWhoseFirstRecordIsMissingKeepsAnEmptyDate)
{
    // The answer to request 120 carries number 121, so its date must not be used for session 0,
    // yet the query still goes on to session 1.
    host.records[120] = RecorderLine('M', 5001, "12.05.2012", 121);
    Run([](CNewDialog &shown) { shown.Control<QAbstractButton>(IDOK)->click(); });
    EXPECT_EQ(dialog.Sessions()[0].date, "");
    EXPECT_EQ(dialog.Sessions()[1].date, "05.05.2012");
}

} // namespace
