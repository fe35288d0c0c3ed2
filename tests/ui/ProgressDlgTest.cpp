/*
 * Checks the progress window's cancel request, bar, texts and hold on its owner, and how message
 * boxes behave while it is open. Most tests create the window without an owner and inspect its
 * controls through Find. Create disables an owner and destruction enables it again, while
 * PumpMessages delivers the posted message that shows the window. The message box tests use
 * FrameWithProgress or a bare frame and look for the open box among the application's windows.
 */
#include "ui/ProgressDlg.h"
#include "app/MainFrame.h"
#include "kit/ControlRegistry.h"

#include "platform/QtPrompts.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Searches the top-level windows rather than the children of a frame, so it finds a box with or
// without a parent. It returns null when none is visible.
QMessageBox *ShownMessageBox()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible())
            return box;
    return nullptr;
}

// A progress window of a frame, shown and kept on top as its first posted message makes it.
struct FrameWithProgress
{
    FrameWithProgress()
    {
        frame.show();
        progress.Create(&frame);
        progress.PumpMessages();
    }

    // The frame is declared first and so destroyed last, which keeps the owner alive while the
    // progress window lets go of it.
    QWidget frame;
    CProgressDlg progress;
};

// Gives null both for an unknown id and for a control of another type.
template <class Control> Control *Find(const QWidget *dialog, int controlId)
{
    return qobject_cast<Control *>(FindControl(dialog, controlId));
}

TEST(ProgressDlg, CancelPressedTwiceIsReportedOnce)
{
    CProgressDlg progress;
    ASSERT_TRUE(progress.Create(nullptr));
    auto *cancel = Find<QPushButton>(progress.Window(), CProgressDlg::CANCEL_ID);
    cancel->click();
    cancel->click();

    // Reading the request also clears it: two clicks leave one request, so the first call answers
    // true and the second false.
    EXPECT_TRUE(progress.CheckCancelButton());
    EXPECT_FALSE(progress.CheckCancelButton());
    EXPECT_TRUE(progress.Window() != nullptr);
}

TEST(ProgressDlg, EscapeOnlyRequestsCancelAndKeepsTheWindow)
{
    CProgressDlg progress;
    progress.Create(nullptr);
    // QDialog calls reject for Escape, so this takes the same path without a key event.
    progress.Window()->reject();

    EXPECT_NE(progress.Window(), nullptr);
    EXPECT_TRUE(progress.CheckCancelButton());
}

TEST(ProgressDlg, BoundsReachTheBarAsSixteenBits)
{
    CProgressDlg progress;
    progress.Create(nullptr);
    // Only the low 16 bits of the bound arrive: 70000 - 65536 = 4464.
    progress.SetRange(0, 70000);
    EXPECT_EQ(Find<QProgressBar>(progress.Window(), CProgressDlg::PROGRESS_BAR_ID)->maximum(), 70000 - 65536);
}

TEST(ProgressDlg, StepsAdvanceByTheStepAndOffsetReturnsThePreviousPosition)
{
    CProgressDlg progress;
    progress.Create(nullptr);
    progress.SetRange(0, 10);
    progress.SetStep(3);
    progress.StepIt();
    progress.StepIt();
    auto *bar = Find<QProgressBar>(progress.Window(), CProgressDlg::PROGRESS_BAR_ID);
    EXPECT_EQ(bar->value(), 6);
    // OffsetPos answers with the position before the move: two steps of 3 give 6, which is
    // returned while the bar goes to 8.
    EXPECT_EQ(progress.OffsetPos(2), 6);
    EXPECT_EQ(bar->value(), 8);
    // A position above the range stops at its upper bound, 10.
    progress.SetPos(25);
    EXPECT_EQ(bar->value(), 10);
}

TEST(ProgressDlg, HidingCancelAfterCreateLeavesTheButtonShown)
{
    CProgressDlg hiddenFirst;
    // The setting is taken into account by Create, so it must be made before it. A later call does
    // not change the button.
    hiddenFirst.ShowCancelButton(false);
    hiddenFirst.Create(nullptr);
    EXPECT_TRUE(Find<QPushButton>(hiddenFirst.Window(), CProgressDlg::CANCEL_ID)->isHidden());

    CProgressDlg hiddenLate;
    hiddenLate.Create(nullptr);
    hiddenLate.ShowCancelButton(false);
    EXPECT_FALSE(Find<QPushButton>(hiddenLate.Window(), CProgressDlg::CANCEL_ID)->isHidden());
}

TEST(ProgressDlg, DestroyingEnablesTheOwnerOnlyWhenItHadDisabledIt)
{
    // The owner is declared outside the inner blocks, so it outlives each progress window and can
    // be checked after its end.
    QWidget owner;
    {
        CProgressDlg progress;
        progress.Create(&owner);
        EXPECT_FALSE(owner.isEnabled());
    }
    EXPECT_TRUE(owner.isEnabled());

    // An owner already disabled by someone else must stay so: the window undoes just its own
    // change.
    owner.setEnabled(false);
    {
        CProgressDlg progress;
        progress.Create(&owner);
    }
    EXPECT_FALSE(owner.isEnabled());
}

TEST(ProgressDlg, ShownAfterInitialisationWithItsCaption)
{
    CProgressDlg progress(63364);
    progress.Create(nullptr);
    progress.SetStatus("Ladataan");
    // The status is set before the window is shown, and it must survive the showing.
    progress.PumpMessages();

    EXPECT_TRUE(progress.Window()->isVisible());
    EXPECT_EQ(progress.Window()->windowTitle().toStdString(), "Odota...");
    EXPECT_EQ(Find<QLabel>(progress.Window(), CProgressDlg::STATUS_TEXT_ID)->text().toStdString(),
              "Ladataan");
}

TEST(ProgressDlg, TwoSharedDialogsInARowLeaveOneShowingTheSecondStatus)
{
    CMainFrame frame;
    frame.ShowProgressDialog(63365);
    // The second call must end the first window's hold on the frame. A window created over an
    // already disabled owner would not enable it, and the single delete below would leave the
    // frame locked.
    frame.ShowProgressDialog(63364);

    ASSERT_NE(frame.m_progressDialog, nullptr);
    EXPECT_EQ(
        Find<QLabel>(frame.m_progressDialog->Window(), CProgressDlg::STATUS_TEXT_ID)->text().toStdString(),
        "Odota...");
    EXPECT_FALSE(frame.isEnabled());
    frame.DeleteProgressDialog();
    EXPECT_TRUE(frame.isEnabled());
}

TEST(ProgressDlg, ANoticeStandsAboveTheWindowWhichStillClosesWhenItsWorkEnds)
{
    FrameWithProgress shown;
    ASSERT_TRUE(shown.progress.Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // With the progress window open a notice returns IDOK at once instead of waiting for an
    // answer.
    EXPECT_EQ(QtPrompts().MessageBox("Paristo loppumassa", "", MB_OK | MB_ICONWARNING, &shown.frame), IDOK)
        << "the work goes on while the notice is open";
    QMessageBox *box = ShownMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Without a parent the box is not tied to the frame.
    EXPECT_EQ(box->parentWidget(), nullptr);

    shown.progress.DestroyWindow();
    EXPECT_EQ(shown.progress.Window(), nullptr);
    EXPECT_TRUE(shown.frame.isEnabled());
    EXPECT_EQ(ShownMessageBox(), box) << "the notice stays until it is answered";
    box->close();
    // Objects released with deleteLater go when this event is delivered, and no event loop runs
    // here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ShownMessageBox(), nullptr);
}

TEST(ProgressDlg, AQuestionStandsAboveTheWindowAndOutlivesIt)
{
    FrameWithProgress shown;
    bool keptOnTop = false;
    // The timer fires inside the event loop that the question runs while it waits, so the lambda
    // can act on the open box.
    QTimer::singleShot(0, [&] {
        QMessageBox *box = ShownMessageBox();
        if (box == nullptr)
            return;
        keptOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // The progress window ends while the question is still open, and the answer given
        // afterwards must still come back as IDNO.
        shown.progress.DestroyWindow();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(QtPrompts().MessageBox("Jatketaanko?", "", MB_YESNO | MB_ICONQUESTION, &shown.frame), IDNO);
    EXPECT_TRUE(keptOnTop);
    EXPECT_EQ(shown.progress.Window(), nullptr);
}

TEST(ProgressDlg, WithoutAProgressWindowANoticeWaitsForItsAnswer)
{
    QWidget frame;
    frame.show();
    QMessageBox *owned = nullptr;
    QTimer::singleShot(0, [&] {
        if (QMessageBox *box = ShownMessageBox()) {
            // The parent is compared inside the lambda, while the box surely exists. Afterwards
            // the pointer is just tested for null and never followed.
            owned = box->parentWidget() == &frame ? box : nullptr;
            box->button(QMessageBox::Ok)->click();
        }
    });
    EXPECT_EQ(QtPrompts().MessageBox("Tallennettu", "", MB_OK, &frame), IDOK);
    EXPECT_NE(owned, nullptr);
}

} // namespace
