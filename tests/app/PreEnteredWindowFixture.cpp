/*
 * Builds a main frame from a settings file it writes, then lets tests feed the frame's pre-entry
 * window while a timer answers the modal dialogs that open. Start has to come first, since Open
 * and the tree helpers use the frame it creates. AnswerDialogs has to be called before a dialog
 * opens, because a modal dialog runs its own event loop and only the timer can close it from
 * inside. Settle pumps events until the shared pending queue is empty and no modal widget is left.
 */
#include "tests/app/PreEnteredWindowFixture.h"

#include "competition/BPreinputTree.h"
#include "competition/ReadoutMessage.h"
#include "platform/Messages.h"
#include "platform/WindowMessage.h"
#include "resources/CommandIds.h"
#include "ui/preentry/EnnakkoonSyotetytDlg.h"
#include "ui/preentry/LisaaKasinEnnakkoonDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

bool MessageCounter::eventFilter(QObject *, QEvent *event)
{
    if (const WindowMessage *message = WindowMessage::From(event))
        if (message->Message() == m_message)
            ++count;
    return false;
}

void PreEnteredWindowFixture::Start(int device, const std::string &remoteUsage)
{
    // A second Start in one test keeps the register and renews only the settings file and the
    // frame.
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

CEnnakkoonSyotetytDlg &PreEnteredWindowFixture::Open()
{
    frame->OnCommandRange(command::PreEnteredWindow);
    return *frame->PreEntryWindow();
}

void PreEnteredWindowFixture::AnswerDialogs(std::vector<Answer> answers)
{
    pending = std::move(answers);
    dialogsSeen.clear();
    // The frame owns the timer, so after a frame reset the QPointer is null and this delete does
    // nothing. Otherwise it ends the previous script before the new one starts.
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
        // The answer is copied out and erased before it runs, so while it works Settle waits on
        // the open modal widget and not on the queue.
        pending.erase(pending.begin());
        answer(*dialog);
    });
    timer->start();
}

PreEnteredWindowFixture::Answer PreEnteredWindowFixture::Fill(const std::string &name,
                                                              const std::string &club, bool ok)
{
    return [=](CLisaaKasinEnnakkoonDlg &dialog) {
        dialog.Control<QComboBox>(CLisaaKasinEnnakkoonDlg::kNameId)
            ->setEditText(QString::fromStdString(name));
        dialog.Control<QLineEdit>(CLisaaKasinEnnakkoonDlg::kClubId)->setText(QString::fromStdString(club));
        if (ok)
            dialog.Control<QPushButton>(IDOK)->click();
        else
            dialog.reject();
    };
}

void PreEnteredWindowFixture::PostLine(CEnnakkoonSyotetytDlg &window, const std::string &line)
{
    PostMessage(&window, WM_PREENTRY_EDIT, std::make_unique<ReadoutMessage>(nullptr, line));
}

void PreEnteredWindowFixture::Settle()
{
    QTest::qWait(30);
    // At most 300 turns of 10 ms, about 3 seconds, so a dialog that never opens ends in failed
    // expectations and not in a hang.
    for (int i = 0; i < 300 && (!pending.empty() || QApplication::activeModalWidget()); ++i)
        QTest::qWait(10);
    QTest::qWait(30);
}

int PreEnteredWindowFixture::Refusals() const
{
    int count = 0;
    for (const auto &message : prompts.Messages())
        count += message.text.find("samalla korttinumerolla") != std::string::npos ? 1 : 0;
    return count;
}

CBEnnakkoonSyotettyjenSolmu *PreEnteredWindowFixture::Person(const std::string &card)
{
    // A card that is not in the tree gives a null pointer, and the cast keeps it null.
    return static_cast<CBEnnakkoonSyotettyjenSolmu *>(frame->m_preEnteredTree->FindByText(card));
}

void PreEnteredWindowFixture::PreEnter(const std::string &card, const std::string &name,
                                       const std::string &club, const std::string &course,
                                       const std::string &startTime, int loanCard,
                                       const std::string &addedTime)
{
    frame->m_preEnteredTree->Insert(
        new CBEnnakkoonSyotettyjenSolmu(card, name, club, course, startTime, loanCard, 1, 0, addedTime));
}
