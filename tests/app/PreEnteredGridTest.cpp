/*
 * Drives the grid of the pre-entered persons window with mouse, key and menu events and compares
 * the result as short texts. OpenWith starts a frame with the given courses and opens the window,
 * PreEnter adds persons, and Rebuild brings them into the grid before rows are looked up. Layout
 * then shows which person rows stand under which course, and Person shows what was stored. Tests
 * that loop over cases reset the frame after each one, so the next OpenWith starts from nothing.
 */
#include "competition/BPreinputTree.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "kit/NewDialog.h"
#include "kit/OpenDialogs.h"
#include "kit/supergrid/SuperGridModel.h"
#include "kit/supergrid/SuperGridView.h"
#include "resources/FrameTextIds.h"
#include "tests/app/PreEnteredWindowFixture.h"
#include "ui/competition/SetMassStartTimeDlg.h"
#include "ui/controls/DateTimeEdit.h"
#include "ui/preentry/EnnakkoonSyotetytDlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace {

using CTreeItem = CMainGrid::CTreeItem;

// The frame with courses A, B and C in its grid and the window open over its pre-entered persons.
class PreEnteredGridTest : public PreEnteredWindowFixture
{
protected:
    void OpenWith(const std::vector<std::string> &courses)
    {
        // The courses go into the frame before the window opens. Their order matters to callers:
        // command 20000 plus the zero-based course index moves a person to that course.
        Start(4);
        for (const std::string &course : courses)
            frame->GetMainGrid()->AddCourse(course, "031|", "");
        window = &Open();
        grid = &window->Grid();
        view = window->findChild<CSuperGridView *>();
        QApplication::processEvents();
    }

    void Rebuild() { grid->Rebuild(); }

    // Looks among the root rows only; null when no course has the name.
    CTreeItem *Course(const std::string &name) const
    {
        for (int i = 0; i < grid->GetRootCount(); ++i)
            if (grid->GetRootItem(i)->GetData()->GetItemText() == name)
                return grid->GetRootItem(i);
        return nullptr;
    }

    // Gives the first match in course order, or null. The text is the one shown in the row, so
    // card 100 entered with a last argument of 1 is found as "100L", not "100".
    CTreeItem *Row(const std::string &text) const
    {
        for (int i = 0; i < grid->GetRootCount(); ++i)
            for (CTreeItem *row : grid->GetRootItem(i)->FindChildrenByText(text))
                return row;
        return nullptr;
    }

    // Course name and the person rows' texts of every course row, "A[5,12] B[]".
    std::string Layout() const
    {
        std::string text;
        for (int i = 0; i < grid->GetRootCount(); ++i) {
            const CTreeItem *course = grid->GetRootItem(i);
            text += (i ? " " : "") + course->GetData()->GetItemText() + "[";
            for (int j = 0; j < course->GetChildCount(); ++j)
                text += (j ? "," : "") + course->GetChild(j)->GetData()->GetItemText();
            text += "]";
        }
        return text;
    }

    QPoint CentreOf(const CTreeItem *row) const
    {
        // The rectangle is in viewport coordinates, which is why the mouse events built from it
        // are sent to the viewport and not to the view.
        return view->visualRect(view->Model()->IndexOf(row, 0)).center();
    }

    // The texts of the context menu the next right press opens, "*" after those with an image,
    // then the entry of the command is chosen (none: the menu is closed).
    std::vector<std::string> RightPressAndChoose(const CTreeItem *row, int command)
    {
        std::vector<std::string> texts;
        // The timer is started before the press, so it can fire while the press is still busy with
        // the open menu. Code placed after the press could be too late to choose anything.
        auto *timer = new QTimer(view);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, view, [this, timer, command, &texts] {
            QMenu *menu = view->OpenMenu();
            // Not open yet: the timer keeps running and looks again after 5 ms.
            if (!menu || !menu->isVisible())
                return;
            // Stopped before an entry is chosen, so that a tick during the key presses cannot
            // handle the menu a second time.
            timer->stop();
            timer->deleteLater();
            QAction *chosen = nullptr;
            QAction *chosenSubmenu = nullptr;
            for (QAction *action : menu->actions()) {
                // A separator with a text is a heading and is listed by that text; one without a
                // text becomes "-".
                const bool line = action->isSeparator() && action->text().isEmpty();
                texts.push_back(line ? "-"
                                     : action->text().toStdString() + (action->icon().isNull() ? "" : "*"));
                // Entries of a submenu can be chosen but are not listed; the list has just the
                // submenu's own text. Separators are never candidates, because an action without
                // data reads as 0, the value callers pass for no choice.
                if (action->menu()) {
                    for (QAction *entry : action->menu()->actions())
                        if (entry->data().toInt() == command) {
                            chosen = entry;
                            chosenSubmenu = action;
                        }
                } else if (!action->isSeparator() && action->data().toInt() == command) {
                    chosen = action;
                }
            }
            if (!chosen) {
                menu->close();
                return;
            }
            QMenu *target = menu;
            if (chosenSubmenu) {
                // The submenu is opened from the keyboard first, since Return has to go to the
                // menu that holds the chosen entry.
                menu->setActiveAction(chosenSubmenu);
                QTest::keyClick(menu, Qt::Key_Right);
                target = chosenSubmenu->menu();
            }
            target->setActiveAction(chosen);
            QTest::keyClick(target, Qt::Key_Return);
        });
        timer->start();
        QTest::mousePress(view->viewport(), Qt::RightButton, {}, CentreOf(row));
        QApplication::processEvents();
        return texts;
    }

    void Drag(const CTreeItem *from, const CTreeItem *to)
    {
        // Both points are taken before the press, while the rows are still in their places.
        const QPoint start = CentreOf(from);
        const QPoint end = CentreOf(to);
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, start);
        // Built by hand so that the event reports the left button as held during the move. One
        // move goes straight from the first row to the second.
        QMouseEvent move(QEvent::MouseMove, QPointF(end), view->viewport()->mapToGlobal(QPointF(end)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, end);
    }

    // OpenWith sets these three for the current frame. They must not be used between a frame reset
    // and the next OpenWith.
    CEnnakkoonSyotetytDlg *window = nullptr;
    CEnnakkoonSyotetytGrid *grid = nullptr;
    CSuperGridView *view = nullptr;
};

// A menu as "text#command" lines, submenus in brackets; the texts' padding blanks are shown as "+".
std::string Describe(const std::vector<CGridMenuEntry> &entries)
{
    std::string text;
    for (const CGridMenuEntry &entry : entries) {
        if (!text.empty())
            text += " ";
        if (entry.separator) {
            text += "-";
            continue;
        }
        std::string shown = entry.text;
        // Length of the text without its trailing blanks. A text of blanks alone gives 0, because
        // npos + 1 wraps around.
        const std::size_t padding = shown.find_last_not_of(' ') + 1;
        // "Muokkaa" with its padding is 32 characters, and 32 - 7 = 25, so it shows as "Muokkaa+".
        // Any other number of blanks stays in the text and makes the comparison fail.
        if (shown.size() - padding == 25)
            shown = shown.substr(0, padding) + "+";
        text += shown;
        // An entry with a submenu is described by its contents, and its own command is left out.
        if (entry.submenu.empty())
            text += "#" + std::to_string(entry.command);
        else
            text += "[" + Describe(entry.submenu) + "]";
    }
    return text;
}

TEST_F(PreEnteredGridTest, MenuFollowsTheRowKindAndTheCourseCount)
{
    // These texts hold one byte for each Nordic letter. The texts read back from the Qt menu in
    // the next test are UTF-8, hence the two-byte escapes there.
    const std::string person =
        "Muokkaa+#63359 Poista+#63080 - Hyv\xe4ksy maaliin[Merkkaa ei aikaa#21000 Merkkaa "
        "keskeytt\xe4neeksi#21001 Merkkaa hyl\xe4tyksi#21002]";
    // The move commands keep the index of the course in the grid even though the person's own
    // course is skipped: with B, A, C and a person in A the choices are 20000 and 20002. With one
    // course there is nowhere to move to, so the submenu is missing. Course B has no persons and
    // gets no mass start entry.
    const struct
    {
        std::vector<std::string> courses;
        const char *selected; // a card, a course name, or "" for no selection
        std::string menu;
    } cases[] = {
        {{"A"}, "5", person},
        {{"A", "B", "C"}, "5", person + " - Siirr\xe4 radalle[B#20001 C#20002]"},
        {{"B", "A", "C"}, "100L", person + " - Siirr\xe4 radalle[B#20000 C#20002]"},
        {{"A", "B"}, "A", "Aseta yhteisl\xe4hd\xf6n aika#63444"},
        {{"A", "B"}, "B", ""},
        {{"A", "B"}, "", ""},
    };
    for (const auto &c : cases) {
        OpenWith(c.courses);
        PreEnter("5", "Viisi", "", "A");
        PreEnter("100", "Sata", "", "A", "", 1);
        Rebuild();
        const std::string selected = c.selected;
        // A course name is tried first, then a card, so a card must not be named like a course.
        if (!selected.empty())
            grid->SelectNode(Course(selected) ? Course(selected) : Row(selected));
        const CGridMenu menu = grid->BuildPersonMenu();
        EXPECT_EQ(Describe(menu.entries), c.menu) << c.courses.size() << " courses, " << selected;
        // The title depends on the selection, not on the entries: an empty course still gives the
        // title with an empty menu, and no selection gives neither.
        EXPECT_EQ(menu.title, menu.entries.empty() && selected.empty() ? "" : "Toiminnot");
        frame.reset();
    }
}

TEST_F(PreEnteredGridTest, MenuShowsTheToolbarImageOfDeleteAndTheMoveBitmap)
{
    OpenWith({"A", "B"});
    PreEnter("5", "Viisi", "", "A");
    Rebuild();
    const std::string padding(25, ' ');
    // Command 0 matches no entry, so the menu is listed and closed.
    EXPECT_EQ(RightPressAndChoose(Row("5"), 0),
              (std::vector<std::string>{"Toiminnot", "Muokkaa" + padding, "Poista" + padding + "*", "-",
                                        "Hyv\xc3\xa4ksy maaliin", "-", "Siirr\xc3\xa4 radalle*"}));
    EXPECT_EQ(Person("5")->GetCourse(), "A") << "closed without a choice";
}

TEST_F(PreEnteredGridTest, AcceptingPostsTheStatusToTheFrameAndRemovesThePerson)
{
    const struct
    {
        int command;
        const char *status;
    } cases[] = {{21000, "Ei aikaa"}, {21001, "Keskeytti"}, {21002, "Hyl\xe4tty"}};
    for (const auto &c : cases) {
        OpenWith({"A", "B"});
        PreEnter("100", "Sata Sanna", "SK", "B", "", 1);
        PreEnter("5", "Viisi", "", "A");
        Rebuild();
        RightPressAndChoose(Row("100L"), c.command);
        // The status reaches the frame as a posted message, so the event loop has to run before
        // the frame's grid is checked.
        QTest::qWait(20);
        EXPECT_EQ(Person("100"), nullptr) << c.status;
        EXPECT_EQ(Layout(), "A[5] B[]");
        EXPECT_EQ(window->GetWindowText(), "Ennakkoon sy\xf6tetyt henkil\xf6t (1 kpl)");
        // Root row 1 is course B, where the person was pre-entered. The row made there shows the
        // plain card "100", without the L of the pre-entry grid.
        CTreeItem *course = frame->GetMainGrid()->GetRootItem(1);
        ASSERT_EQ(course->GetChildCount(), 1) << c.status;
        const CItemInfo &row = *course->GetChild(0)->GetData();
        EXPECT_EQ(row.GetItemText(), "100");
        EXPECT_EQ(row.GetSubItemText(CompetitorCell::Name), "Sata Sanna");
        EXPECT_EQ(row.GetSubItemText(CompetitorCell::Club), "SK");
        EXPECT_EQ(row.GetSubItemText(CompetitorCell::Result), c.status);
        frame.reset();
    }
}

TEST_F(PreEnteredGridTest, MovesByMenuAndByDropAndRefusesTheOthers)
{
    OpenWith({"A", "B", "C"});
    PreEnter("5", "Viisi", "", "A");
    PreEnter("100", "Sata", "", "A", "", 1);
    PreEnter("12", "Kaksitoista", "", "B");
    Rebuild();

    // 20002 is the course at index 2, C.
    RightPressAndChoose(Row("5"), 20002);
    EXPECT_EQ(Layout(), "A[100L] B[12] C[5]");
    EXPECT_EQ(Person("5")->GetCourse(), "C");

    Drag(Row("100L"), Course("B"));
    // The moved person lands after 12, at the end of the new course.
    EXPECT_EQ(Layout(), "A[] B[12,100L] C[5]");
    EXPECT_EQ(Person("100")->GetCourse(), "B");
    // After a drop the selection is on the receiving course, not on the moved person.
    EXPECT_EQ(grid->GetSelectedItem(), Course("B"));
    EXPECT_EQ(grid->GetRowImage(Row("100L")), CEnnakkoonSyotetytGrid::kPersonImage);

    // None of the five attempts below may change anything, so the state after the last one is
    // compared with the state before the first.
    Drag(Row("12"), Row("5"));      // onto a person row
    Drag(Row("12"), Course("B"));   // onto its own course
    Drag(Course("C"), Course("A")); // a course row
    grid->SelectNode(Row("12"));
    grid->RunCommand(20001); // its own course by command
    grid->SelectNode(Course("A"));
    grid->RunCommand(20002); // a course row selected
    EXPECT_EQ(Layout(), "A[] B[12,100L] C[5]");
    EXPECT_EQ(Person("12")->GetCourse(), "B");
}

TEST_F(PreEnteredGridTest, DeletesByKeyAndByMenuButNeverACourse)
{
    OpenWith({"A"});
    PreEnter("5", "Viisi", "", "A");
    PreEnter("100", "Sata", "", "A", "", 1);
    PreEnter("7", "Seitseman", "", "A");
    Rebuild();
    grid->SelectNode(Row("100L"));
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(Person("100"), nullptr);
    RightPressAndChoose(Row("5"), CEnnakkoonSyotetytGrid::kDelete);
    EXPECT_EQ(Person("5"), nullptr);
    // With the course row selected the key does nothing: both A and its remaining person 7 stay.
    grid->SelectNode(Course("A"));
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(Layout(), "A[7]");
    EXPECT_EQ(window->GetWindowText(), "Ennakkoon sy\xf6tetyt henkil\xf6t (1 kpl)");
    EXPECT_TRUE(prompts.Messages().empty()) << "no confirmation";
}

TEST_F(PreEnteredGridTest, MassStartGivesEveryPersonOfTheCourseTheTime)
{
    OpenWith({"A", "B"});
    PreEnter("5", "Viisi", "", "A", "10.00.00");
    PreEnter("100", "Sata", "", "A", "", 1);
    PreEnter("12", "Kaksitoista", "", "B", "09.00.00");
    Rebuild();
    std::string preset;
    // Registered before the menu choice, because that choice opens the dialog.
    WhenDialogOpens(CSetMassStartTimeDlg::kDialogId, [&preset](CNewDialog &dialog) {
        preset = dialog.GetDlgItemText(CSetMassStartTimeDlg::kStartTimeId);
        auto *edit = dialog.Control<CDateTimeEdit>(CSetMassStartTimeDlg::kStartTimeId);
        edit->SetDateTime(QDateTime(QDate::currentDate(), QTime(11, 30, 15)));
        dialog.Control<QAbstractButton>(IDOK)->click();
    });
    RightPressAndChoose(Course("A"), CEnnakkoonSyotetytGrid::kMassStart);
    Settle();
    // The dialog starts from 10.00.00, the one start time found in course A; person 100 has none.
    EXPECT_EQ(preset, "10.00.00");
    EXPECT_EQ(Person("5")->GetStartTime(), "11.30.15");
    EXPECT_EQ(Person("100")->GetStartTime(), "11.30.15");
    EXPECT_EQ(Person("12")->GetStartTime(), "09.00.00");
    // The row shows the new time without a Rebuild. The start time is sub item 2 here but column 3
    // in the header.
    EXPECT_EQ(Row("100L")->GetData()->GetSubItemText(2), "11.30.15");

    // Cancelling leaves the times of the course as they were.
    WhenDialogOpens(CSetMassStartTimeDlg::kDialogId,
                    [](CNewDialog &dialog) { dialog.Control<QAbstractButton>(IDCANCEL)->click(); });
    RightPressAndChoose(Course("B"), CEnnakkoonSyotetytGrid::kMassStart);
    Settle();
    EXPECT_EQ(Person("12")->GetStartTime(), "09.00.00");
}

TEST_F(PreEnteredGridTest, HeaderClickSortsEveryCourseByTheColumn)
{
    OpenWith({"A", "B"});
    PreEnter("30", "\xd6hman", "\xe4ss\xe4t", "A", "", 0, "2.1.2027 08:00:00");
    PreEnter("4", "aho", "KR", "A", "10.05.00", 1, "31.12.2026 23:00:00");
    PreEnter("x", "Virtanen", "aok", "A", "09.59.59", 0, "31.12.2026 22:59:59");
    PreEnter("200", "Berg", "", "A", "", 0, "1.1.2027 00:00:00");
    PreEnter("8", "Kivi", "X", "B", "08.00.00", 0, "1.1.2027 00:00:00");
    PreEnter("1", "Aalto", "Y", "B", "", 0, "2.1.2027 00:00:00");
    Rebuild();
    // The cases run one after another on the same rows, so each sort starts from the order the
    // previous one left. That decides ties: 200 and 30 have no start time and keep the order from
    // the club sort, though 30 was entered first.
    const struct
    {
        int column;
        const char *layout;
    } cases[] = {
        {0, "A[4L,30,200,x] B[1,8]"}, // by number, a card that is no number last
        {1, "A[4L,200,x,30] B[1,8]"}, // case does not matter, Nordic letters after Z
        {4, "A[x,4L,200,30] B[8,1]"}, // by the date, not the text
        {2, "A[200,x,4L,30] B[8,1]"},
        {3, "A[x,4L,200,30] B[8,1]"}, // no start time last, in the order they had
    };
    for (const auto &c : cases) {
        window->OnHeaderClick(c.column);
        EXPECT_EQ(Layout(), c.layout) << "column " << c.column;
    }
    window->OnHeaderClick(1);
    Rebuild();
    // Rebuild must have lost the name order, or the last check would pass without any sorting.
    ASSERT_NE(Layout(), "A[4L,200,x,30] B[1,8]");
    // There is no column 7, so the name order coming back shows that column 1 was remembered.
    window->OnHeaderClick(7);
    EXPECT_EQ(Layout(), "A[4L,200,x,30] B[1,8]") << "an unknown column sorts by the last one";
}

TEST_F(PreEnteredGridTest, GridWorkLeavesTheFrameCountAndToolbarAlone)
{
    OpenWith({"A", "B"});
    // The persons are entered while the window is closed. Opening it again fills the grid, so no
    // Rebuild is needed before the first SelectNode.
    window->reject();
    auto toolbarStates = [this] {
        std::vector<std::string> states;
        for (const QAction *action : frame->findChild<QToolBar *>()->actions())
            states.push_back(action->text().toStdString() + (action->isEnabled() ? "+" : "-"));
        return states;
    };
    const std::vector<std::string> toolbar = toolbarStates();
    const std::string countPane = frame->GetPaneText(text_id::CountPane);
    PreEnter("5", "Viisi", "", "A");
    // The frame has no course Z. The window's grid shows a row for it all the same, and the last
    // check makes sure that the frame's grid gets none.
    PreEnter("100", "Sata", "", "Z", "", 1);
    PreEnter("12", "Kaksitoista", "", "B");
    // The grid pointer is not fetched again: the test relies on the reopened window keeping the
    // same grid.
    window = &Open();
    grid->SelectNode(Row("5"));
    grid->RunCommand(20001);
    grid->SelectNode(Row("12"));
    grid->RunCommand(CEnnakkoonSyotetytGrid::kDelete);
    Rebuild();
    EXPECT_EQ(Layout(), "A[] B[5] Z[100L]");
    EXPECT_EQ(frame->m_competitorCount, 0);
    EXPECT_EQ(frame->GetPaneText(text_id::CountPane), countPane);
    EXPECT_EQ(toolbarStates(), toolbar);
    EXPECT_EQ(frame->GetMainGrid()->GetRootCount(), 2) << "no course made in the frame's grid";
}

} // namespace
