/*
 * Drives the competition grid inside a real, exposed main window with mouse clicks, key presses
 * and commands, and checks the rows, menus, editors and dialogs that result. Pop-up menus and
 * dialogs hold up the call that opens them, so each test sets up its reader or dialog handler
 * first and only then clicks or sends the command. Rows are compared by pointer as well as by
 * text, which shows whether a command kept the same items. The fixture turns off sorting after
 * each card, so rows stay in the order they were added.
 */
#include "app/KelvoraLiteView.h"
#include "texts/LanguageString.h"
#include "app/MainFrame.h"
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "competition/MainGridMenuIds.h"
#include "kit/OpenDialogs.h"
#include "kit/supergrid/SuperGridView.h"
#include "platform/FixedClock.h"
#include "platform/RecordingShell.h"
#include "platform/ScriptedPrompts.h"
#include "tests/app/FrameTestFolder.h"
#include "ui/controls/ComboInListView.h"
#include "ui/competition/LajitteluDlg.h"
#include "ui/competition/RataJarjDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

namespace {

using CTreeItem = CMainGrid::CTreeItem;

std::string Text(int id)
{
    return LoadLanguageString(id);
}

std::string ReadFile(const std::string &path)
{
    // Binary mode keeps line ends as they are, so two files are compared byte for byte. A file
    // that cannot be opened reads as an empty string.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}


// Starts a complete frame for each test and keeps shortcuts to its grid and view. Both pointers
// are borrowed from the frame and end with it.
class MainGridWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Written before the frame starts, because InitFromSettings reads it.
        program.Write("KELVORALITE.INI", "[Settings]\r\nDevice=4\r\nSortAfterEachCard=0\r\n");
        frame = std::make_unique<CMainFrame>();
        frame->InitProgramFolder(program.ModulePath());
        frame->LoadLanguageStrings();
        frame->InitFromSettings();
        frame->ActivateFrame();
        grid = frame->GetMainGrid();
        view = frame->findChild<CSuperGridView *>();
        ASSERT_NE(view, nullptr);
        // Cell rectangles and mouse events need a window that is really on screen and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }

    // Adds a row and its person together. The key is built from card and name, so two rows may
    // share a card as long as the names differ.
    CTreeItem *Add(CTreeItem *course, const std::string &card, const std::string &name,
                   const std::vector<CPunchInfo> &punches, const std::string &status = "")
    {
        const std::string key = "key" + card + name;
        CPerson person;
        person.SetName(name);
        person.SetPunches(punches);
        // The row carries only the key, and the frame finds the person by it, so the same key has
        // to be used in both places.
        frame->m_competitorPersons[key] = person;
        return grid->AddCompetitor(course, card, course->GetCourseCodes(), key, {person}, "", status);
    }

    // Gives viewport coordinates. A row under a collapsed course has no rectangle, so tests expand
    // the course first.
    QPoint CellCentre(CTreeItem *row, int column) const
    {
        return view->visualRect(view->Model()->IndexOf(row, column)).center();
    }

    // Reads the popup menu once it is shown and closes it; its action texts, "-" for separators.
    void ReadMenuWhenShown(std::vector<std::string> &texts)
    {
        // The menu runs its own event loop inside the click that opens it, so only a timer can
        // reach it. Call this before the click and keep texts alive until the menu has been read.
        auto *timer = new QTimer(view);
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, view, [this, timer, &texts] {
            QMenu *menu = view->OpenMenu();
            // Not shown yet: the timer stays on and looks again 5 ms later. If no menu ever opens,
            // it goes on until the view, its parent, is destroyed.
            if (menu == nullptr || !menu->isVisible())
                return;
            for (const QAction *action : menu->actions())
                texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
            // Closing the menu ends its event loop and lets the waiting mouse click return to the
            // test.
            menu->close();
            // The timer is inside its own signal here, so it is deleted later and not at once.
            timer->deleteLater();
        });
        timer->start();
    }

    FrameTestFolder program;
    ScriptedPrompts prompts;
    std::unique_ptr<CMainFrame> frame;
    CMainGrid *grid = nullptr;
    CSuperGridView *view = nullptr;
};

TEST_F(MainGridWindowTest, RightClickOnTheResultCellShowsTheShortMenuAndDoubleClickTheFullOne)
{
    CTreeItem *course = grid->AddCourse("Rata A", "031|", "");
    CTreeItem *row = Add(course, "12", "Aho Anna", {CPunchInfo("031", 60)});
    grid->ExpandAll(course);
    // Lets the view lay out the expanded rows before their positions are asked for.
    QApplication::processEvents();

    std::vector<std::string> texts;
    ReadMenuWhenShown(texts);
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, CellCentre(row, 3));
    EXPECT_EQ(texts, (std::vector<std::string>{Text(63111), Text(63422)}));
    EXPECT_EQ(grid->GetSelectedItem(), row);

    // The reader appends, so the texts of the first menu have to go.
    texts.clear();
    ReadMenuWhenShown(texts);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, CellCentre(row, 2));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, CellCentre(row, 2));
    // Stops the test before the indexing below if the menu is shorter than expected.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[1], Text(63359)) << "after the title";
    EXPECT_EQ(texts.back(), Text(63106)) << "one course: no move submenu";
}

TEST_F(MainGridWindowTest, NameCellOfARowWithCandidatesOpensTheEditorAndNoMenu)
{
    CTreeItem *course = grid->AddCourse("Rata A", "031|", "");
    CPerson first;
    first.SetName("Aho Anna");
    CPerson second;
    second.SetName("Aho Aino");
    frame->m_competitorPersons["k"] = first;
    // Two candidate persons on one row are what give the name cell its editor and its list.
    CTreeItem *row = grid->AddCompetitor(course, "12", "031|", "k", {first, second}, "", "");
    grid->ExpandAll(course);
    QApplication::processEvents();
    const QRect cell = view->visualRect(view->Model()->IndexOf(row, 1));

    std::vector<std::string> texts;
    ReadMenuWhenShown(texts);
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, QPoint(cell.left() + 5, cell.center().y()));
    // The wait gives the 5 ms timer several chances to find a menu, so an empty list means that
    // none opened.
    QTest::qWait(30);
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(view->IsEditorOpen());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    // Three pixels from the right edge is the drop-down zone, while the click near the left edge
    // above opened the text editor.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 3, cell.center().y()));
    auto *list = view->viewport()->findChild<CComboInListView *>("4661");
    ASSERT_NE(list, nullptr) << "the drop-down zone opens the candidate list";
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(list->currentIndex(), 0);
}

TEST_F(MainGridWindowTest, RenameTakesTheTypedNameAndEscapeKeepsTheOld)
{
    CTreeItem *course = grid->AddCourse("Rata A", "031|", "");
    grid->SelectNode(course);
    grid->OnCommand(GridMenuCommand::RenameCourse);
    // The command puts the focus into the editor, so the focus widget is the way to reach it.
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText("Rata B");
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the events of the finished edit run before the name is read.
    QApplication::processEvents();
    EXPECT_EQ(course->GetData()->GetItemText(), "Rata B");
    EXPECT_EQ(course->GetCourseCodes(), "031|");

    grid->OnCommand(GridMenuCommand::RenameCourse);
    editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText("Lost");
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(course->GetData()->GetItemText(), "Rata B");
    // Escape must end the rename state as well as drop the text.
    EXPECT_FALSE(grid->IsRenaming());
}

TEST_F(MainGridWindowTest, SplitReportCommandPrintsTheSelectedCompetitorsReport)
{
    // A fixed time keeps the report identical from run to run, so it can be compared with a stored
    // file.
    FixedClock clock{QDateTime(QDate(2026, 12, 21), QTime(10, 16, 0))};
    RecordingShell shell;
    CTreeItem *course = grid->AddCourse("Rata A", "031|032|100|", "");
    CTreeItem *row =
        Add(course, "5", "Virtanen Matti", {CPunchInfo("031", 252), CPunchInfo("032", 633), CPunchInfo("100", 3605)});
    grid->SetResultText("1.00.20", row);
    grid->SelectNode(row);
    grid->OnCommand(GridMenuCommand::SplitReport);
    const std::string path = program.Path() + "/personReport.txt";
    EXPECT_EQ(shell.Printed(), std::vector<std::string>{path});
    EXPECT_EQ(ReadFile(path), ReadFile(std::string(KELVORA_TEST_DATA) + "/results/personReport.txt"));
}

TEST_F(MainGridWindowTest, SortCommandSortsEveryCourseUnlessCancelled)
{
    // The cards go in as 30, 10, 20, an order that differs from the sorted one at both ends.
    CTreeItem *course = grid->AddCourse("Rata A", "031|", "");
    for (const char *card : {"30", "10", "20"})
        Add(course, card, std::string("N") + card, {CPunchInfo("031", 60)});
    // The handler is set up first because the command returns only after the dialog has closed.
    WhenDialogOpens(CLajitteluDlg::kDialogId, [](CNewDialog &dialog) { dialog.reject(); });
    frame->OnCommandRange(30078);
    EXPECT_EQ(course->GetChild(0)->GetData()->GetItemText(), "30");

    int shownChoice = -1;
    WhenDialogOpens(CLajitteluDlg::kDialogId, [&](CNewDialog &dialog) {
        // Notes which choice the dialog offers on opening: 0 if sorting by card is already
        // selected, otherwise -1.
        shownChoice = dialog.IsDlgButtonChecked(CLajitteluDlg::kByCardId) ? 0 : -1;
        dialog.accept();
    });
    frame->OnCommandRange(30078);
    EXPECT_EQ(shownChoice, 0);
    EXPECT_EQ(course->GetChild(0)->GetData()->GetItemText(), "10");
    EXPECT_EQ(course->GetChild(2)->GetData()->GetItemText(), "30");

    WhenDialogOpens(CLajitteluDlg::kDialogId, [&](CNewDialog &dialog) {
        auto *radio = dialog.Control<QRadioButton>(CLajitteluDlg::kByCardId);
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusiveness
        // is switched off first. The dialog is then accepted with no choice made.
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        dialog.accept();
    });
    frame->OnCommandRange(30078);
    EXPECT_EQ(course->GetChild(0)->GetData()->GetItemText(), "10") << "-1 keeps the last sort's order";
}

TEST_F(MainGridWindowTest, CourseOrderKeepsEveryCourseAndRowWithAllItsData)
{
    // Two courses share the name A and a third has a # in its name, the same sign that separates
    // names in the order text. Neither names nor that text can therefore tell the courses apart.
    CTreeItem *first = grid->AddCourse("A", "031|", "");
    CTreeItem *second = grid->AddCourse("A", "032|", "");
    CTreeItem *third = grid->AddCourse("B#C", "033|", "031-033|");
    third->SetCourseLength("5.2");
    Add(first, "1", "One", {CPunchInfo("031", 60)});
    Add(first, "1", "Same card", {CPunchInfo("031", 60)}, Text(MainGridText::NoTime));
    CTreeItem *started = Add(second, "2", "Two", {CPunchInfo("032", 70)});
    started->SetStartTime("10.00.00");
    CTreeItem *typed = Add(third, "3", "Three", {});
    // This row has no punches, so its result exists only as text in the cell and would be lost if
    // results were calculated again.
    typed->GetData()->SetSubItemText(CompetitorCell::Result, "1.23.45");
    const int count = frame->m_competitorCount;
    // The selection decides where the dialog starts: this row belongs to the second course, index
    // 1.
    grid->SelectNode(started);

    int currentAtOpen = -1;
    WhenDialogOpens(CRataJarjDlg::kDialogId, [&](CNewDialog &dialog) {
        auto &order = static_cast<CRataJarjDlg &>(dialog);
        currentAtOpen = order.GetCurrentIndex();
        // Moves the second course below the third, so A, B#C, A still reads A#B#C#A# because the
        // two A courses look the same. Only the pointers below show that the order has changed.
        order.OnDown();
        EXPECT_EQ(order.orderText, "A#B#C#A#");
        dialog.accept();
    });
    frame->OnCommandRange(30077);
    EXPECT_EQ(currentAtOpen, 1) << "the selected competitor's course";
    ASSERT_EQ(grid->GetRootCount(), 3);
    // The same items must come back in a new order, not copies of them.
    EXPECT_EQ(grid->GetRootItem(0), first);
    EXPECT_EQ(grid->GetRootItem(1), third);
    EXPECT_EQ(grid->GetRootItem(2), second);
    EXPECT_EQ(third->GetCourseLength(), "5.2");
    EXPECT_EQ(third->GetCountedLegs(), "031-033|");
    EXPECT_EQ(first->GetChildCount(), 2) << "rows of one card with equal results both stay";
    EXPECT_EQ(grid->GetResultCell(first->GetChild(1)), Text(MainGridText::NoTime));
    EXPECT_EQ(second->GetChild(0)->GetStartTime(), "10.00.00");
    EXPECT_EQ(grid->GetResultCell(typed), "1.23.45");
    EXPECT_EQ(frame->m_competitorCount, count);
    EXPECT_FALSE(grid->IsCollapsed(second));

    WhenDialogOpens(CRataJarjDlg::kDialogId, [](CNewDialog &dialog) {
        auto &order = static_cast<CRataJarjDlg &>(dialog);
        order.MoveSelection(-1);
        dialog.reject();
    });
    frame->OnCommandRange(30077);
    EXPECT_EQ(grid->GetRootItem(0), first);
}

} // namespace

namespace {

TEST_F(MainGridWindowTest, CopyWithAnUnreachableRegisterShowsOneMessageAndLeavesTheRowUnregistered)
{
    CTreeItem *course = grid->AddCourse("Rata A", "031|", "");
    CTreeItem *row = Add(course, "12", "Aho Anna", {CPunchInfo("031", 60)});
    grid->SelectNode(row);
    WhenDialogOpens(30021, [](CNewDialog &dialog) {
        // The name is typed into the combo box instead of being picked from its list.
        dialog.Control<QComboBox>(1007)->setEditText("Copy Person");
        dialog.accept();
    });
    // Counted beforehand, so that messages from start-up do not disturb the check.
    const size_t shown = prompts.Messages().size();
    grid->OnCommand(GridMenuCommand::CopyCompetitor);
    ASSERT_EQ(course->GetChildCount(), 2);
    CTreeItem *copy = course->GetChild(1);
    EXPECT_EQ(copy->GetData()->GetSubItemText(CompetitorCell::Name), "Copy Person");
    // The copy does not take over card 12 but gets 0, and its person has the id -1 because the
    // register could not give one.
    EXPECT_EQ(copy->GetData()->GetItemText(), "0");
    EXPECT_EQ(frame->FindCompetitorPerson(copy->GetKey())->GetId(), "-1");
    EXPECT_EQ(grid->GetRowImage(copy), RowImage::Competitor);
    EXPECT_EQ(prompts.Messages().size(), shown + 1) << "one register message";
}

} // namespace
