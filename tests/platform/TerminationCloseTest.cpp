/*
 * Checks when a requested close is carried out: after the start-up is reported done, and after an
 * open dialog or menu has returned. The close callback and the test bodies append to one list of
 * events, so its order shows what came first. Requests are raised by zero-delay timers from inside
 * the nested loop of the dialog or menu, and the event loop is then spun to let the close arrive.
 */
#include "platform/TerminationClose.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the event loop until the condition holds or the time passes.
template <typename Condition> bool SpinUntil(Condition condition, int milliseconds = 2000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // The condition is asked once more, so one met in the last round counts even if the time has
    // run out. A condition that stays false turns the call into a plain wait that keeps handling
    // events.
    return condition();
}

class TerminationCloseTest : public ::testing::Test
{
protected:
    // A close that arrives while a modal dialog is still up is recorded under a different text, so
    // the comparisons with "close" fail.
    CTerminationClose close{
        [this] { events.push_back(QApplication::activeModalWidget() ? "close under a dialog" : "close"); }};
    std::vector<std::string> events;
};

TEST_F(TerminationCloseTest, AnOpenMessageBoxIsDismissedAndTheCloseFollowsItsLoopOnce)
{
    close.StartUpDone();
    // Must be queued before exec, which blocks; the timer then fires within the box's own loop.
    // The two requests have to lead to a single close.
    QTimer::singleShot(0, [this] {
        close.Request();
        close.Request();
    });
    QMessageBox box(QMessageBox::Question, "", "?", QMessageBox::Yes | QMessageBox::No);
    const int answer = box.exec();
    events.push_back("box returned");
    // Being dismissed must not pass for consent to the question.
    EXPECT_NE(answer, QMessageBox::Yes);
    ASSERT_TRUE(SpinUntil([this] { return events.size() == 2; }));
    SpinUntil([] { return false; }, 4 * CTerminationClose::RETRY_MILLISECONDS); // room for a second close
    EXPECT_EQ(events, (std::vector<std::string>{"box returned", "close"}));
}

TEST_F(TerminationCloseTest, AMenuOpenAtTheSignalIsClosedFirst)
{
    close.StartUpDone();
    QMenu menu;
    menu.addAction("A");
    QTimer::singleShot(0, [this] { close.Request(); });
    menu.exec(QPoint(0, 0));
    events.push_back("menu returned");
    ASSERT_TRUE(SpinUntil([this] { return events.size() == 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"menu returned", "close"}));
}

TEST_F(TerminationCloseTest, ASignalDuringTheStartUpClosesOnceItIsDone)
{
    close.Request();
    // Gives a premature close several retry periods in which to show itself.
    SpinUntil([this] { return !events.empty(); }, 4 * CTerminationClose::RETRY_MILLISECONDS);
    EXPECT_TRUE(events.empty()) << "the start-up is still running";
    close.StartUpDone();
    ASSERT_TRUE(SpinUntil([this] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"close"});
}

TEST_F(TerminationCloseTest, NothingHappensWithoutASignal)
{
    close.StartUpDone();
    SpinUntil([] { return false; }, 4 * CTerminationClose::RETRY_MILLISECONDS);
    EXPECT_TRUE(events.empty());
}

} // namespace
