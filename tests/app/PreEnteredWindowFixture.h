#pragma once

#include "app/MainFrame.h"
#include "platform/ScriptedPrompts.h"
#include "tests/app/FrameTestFolder.h"
#include "tests/register/RegisterFixture.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBEnnakkoonSyotettyjenSolmu;
class CEnnakkoonSyotetytDlg;
class CLisaaKasinEnnakkoonDlg;
class QTimer;

// Counts the messages of one number that reach the receiver.
class MessageCounter : public QObject
{
public:
    explicit MessageCounter(int message) : m_message(message) {}
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override;

private:
    int m_message;
};

// An offscreen frame over a real register in a program folder of its own, with its pre-entered
// persons window and the manual entry dialogs answered in turn.
class PreEnteredWindowFixture : public RegisterFixture
{
protected:
    using Answer = std::function<void(CLisaaKasinEnnakkoonDlg &)>;

    void Start(int device, const std::string &remoteUsage = "");
    CEnnakkoonSyotetytDlg &Open();
    // Answers the next manual entry dialogs in turn; a dialog beyond the answers is cancelled.
    // dialogsSeen gets the card each answered dialog showed.
    void AnswerDialogs(std::vector<Answer> answers);
    // Name and club typed in, then OK (or Cancel).
    static Answer Fill(const std::string &name, const std::string &club, bool ok = true);
    void PostLine(CEnnakkoonSyotetytDlg &window, const std::string &line);
    // Until every scripted dialog has been answered and none is open.
    void Settle();
    // The refusals of a card already pre-entered that were shown.
    int Refusals() const;
    CBEnnakkoonSyotettyjenSolmu *Person(const std::string &card);
    void PreEnter(const std::string &card, const std::string &name, const std::string &club,
                  const std::string &course, const std::string &startTime = "", int loanCard = 0,
                  const std::string &addedTime = "");

    FrameTestFolder program;
    bool registerMade = false;
    std::unique_ptr<CMainFrame> frame;
    std::vector<Answer> pending;
    QPointer<QTimer> answering;
    std::vector<std::string> dialogsSeen;
};
