/*
 * Checks a line edit that shows a date and time through a mask and edits it field by field. The
 * fixture sets the mask "hh.mm.ss" and the value 10:20:30, and the tests place the caret, send
 * keys and compare both text and caret. A fixed clock supplies what the mask or text leaves open.
 */
#include "ui/controls/DateTimeEdit.h"

#include "platform/FixedClock.h"
#include "platform/Messages.h"
#include "platform/WindowMessage.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DateTimeEditTest : public testing::Test
{
protected:
    void SetUp() override
    {
        edit.SetMask("hh.mm.ss");
        Show(10, 20, 30);
    }

    void Show(int hour, int minute, int second)
    {
        edit.SetDateTime(QDateTime(QDate(2026, 12, 21), QTime(hour, minute, second)));
    }

    void Press(int caret, Qt::Key key)
    {
        edit.setCursorPosition(caret);
        QTest::keyClick(&edit, key);
    }

    // Declared before the edit so that the fixed time is already in force when the edit is
    // constructed.
    FixedClock clock{QDateTime(QDate(2026, 12, 21), QTime(9, 8, 7))};
    CDateTimeEdit edit;
};

TEST_F(DateTimeEditTest, ShowsTheValueThroughTheMask)
{
    EXPECT_EQ(edit.text(), "10.20.30");
    EXPECT_EQ(edit.GetDateTime().time(), QTime(10, 20, 30));
    edit.SetMask("DD/MM/YYYY hh:mm");
    // The old mask had no date: day 1 of the current month.
    EXPECT_EQ(edit.text(), "01/12/2026 10:20");
}

TEST_F(DateTimeEditTest, BackspaceWritesZeroOverTheFieldBeforeTheCaret)
{
    // Caret 4 lies inside the minutes, which become 00, and the caret goes to their start at 3.
    // From there Backspace only steps back over the separator to 1, and at 0 it stays put.
    Press(4, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "10.00.30");
    EXPECT_EQ(edit.cursorPosition(), 3);
    Show(10, 20, 30);
    Press(3, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "10.20.30");
    EXPECT_EQ(edit.cursorPosition(), 1);
    Press(0, Qt::Key_Backspace);
    EXPECT_EQ(edit.cursorPosition(), 0);
}

TEST_F(DateTimeEditTest, DigitsReplaceAndClampToTheFieldRange)
{
    edit.setCursorPosition(0);
    // The 9 replaces the first digit of 10, giving 90, which is limited to 23. The 1 then replaces
    // the 3, giving 21, and the caret jumps over the separator.
    QTest::keyClicks(&edit, "9");
    EXPECT_EQ(edit.text(), "23.20.30");
    EXPECT_EQ(edit.cursorPosition(), 1);
    QTest::keyClicks(&edit, "1");
    EXPECT_EQ(edit.text(), "21.20.30");
    EXPECT_EQ(edit.cursorPosition(), 3);
    // On a separator a digit changes nothing but the caret moves on; a letter inside a field does
    // the same.
    edit.setCursorPosition(2);
    QTest::keyClicks(&edit, "5");
    EXPECT_EQ(edit.text(), "21.20.30");
    EXPECT_EQ(edit.cursorPosition(), 3);
    QTest::keyClicks(&edit, "x");
    EXPECT_EQ(edit.text(), "21.20.30");
    EXPECT_EQ(edit.cursorPosition(), 4);
}

TEST_F(DateTimeEditTest, ArrowsStepFieldsWithoutWrappingAndSkipSeparators)
{
    Press(4, Qt::Key_Up);
    EXPECT_EQ(edit.text(), "10.21.30");
    Press(1, Qt::Key_Down);
    EXPECT_EQ(edit.text(), "09.21.30");
    // At 59 the minutes stay as they are and nothing is carried into the hour.
    Show(10, 59, 30);
    Press(3, Qt::Key_Up);
    EXPECT_EQ(edit.text(), "10.59.30");
    Press(3, Qt::Key_Left);
    EXPECT_EQ(edit.cursorPosition(), 1);
    Press(1, Qt::Key_Right);
    EXPECT_EQ(edit.cursorPosition(), 3);
    Press(3, Qt::Key_Delete);
    Press(3, Qt::Key_Insert);
    EXPECT_EQ(edit.text(), "10.59.30");
}

TEST_F(DateTimeEditTest, TextThatDoesNotFitTheMaskIsInvalid)
{
    EXPECT_FALSE(edit.ParseText("1x.00.00").isValid());
    EXPECT_FALSE(edit.ParseText("10:00:00").isValid());
    EXPECT_FALSE(edit.ParseText("").isValid());
    // A blank may stand in for the second digit of a field, unlike a letter or a wrong separator.
    EXPECT_EQ(edit.ParseText("1 .2 .3 ").time(), QTime(1, 2, 3));
    edit.SetMask("DD.MM.YYYY");
    EXPECT_FALSE(edit.ParseText("31.11.2026").isValid());
    EXPECT_EQ(edit.ParseText("31.12.2026").date(), QDate(2026, 12, 31));
}

TEST_F(DateTimeEditTest, EmptyTextTakesTheClockWhenTheMaskIsSet)
{
    CDateTimeEdit empty;
    // The text must be emptied before the mask is set, since it is the setting of the mask that
    // reads the clock.
    empty.setText("");
    empty.SetMask("hh.mm.ss");
    EXPECT_EQ(empty.text(), "09.08.07");
}

TEST_F(DateTimeEditTest, SettingAValuePostsTheRegisteredMessageToTheParent)
{
    struct Parent : QWidget
    {
        int received = 0;
        bool event(QEvent *event) override
        {
            if (WindowMessage *message = WindowMessage::From(event))
                if (message->Message() == RegisterWindowMessage(WM_DATETIME_EDIT_NAME) &&
                    message->WParam() == 1)
                    ++received;
            return QWidget::event(event);
        }
    } parent;
    auto *child = new CDateTimeEdit(&parent);
    QApplication::processEvents();
    // Whatever the new edit posted while being built has been delivered by now, so only the
    // message from SetDateTime is counted.
    parent.received = 0;
    child->SetDateTime(QDateTime(QDate(2026, 1, 1), QTime(1, 2, 3)));
    QApplication::processEvents();
    EXPECT_EQ(parent.received, 1);
}

} // namespace
