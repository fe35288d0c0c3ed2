/*
 * Checks what a user sees of the competition grid: texts, tooltips, images and cell colours, as
 * they come through the view's model and onto the screen. One course stays empty and another gets
 * a passing and a failing competitor, added after the view is shown, so the rows have to reach the
 * model as they are inserted. Model data is compared first, and then pixels of a grabbed picture.
 */
#include "competition/MainGrid.h"
#include "competition/MainGridIds.h"
#include "competition/MainGridImages.h"
#include "kit/supergrid/SuperGridView.h"
#include "tests/competition/FakeCompetitionHost.h"
#include "texts/LanguageString.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using CTreeItem = CSuperGridCtrl::CTreeItem;

} // namespace

TEST(MainGridViewTest, ShowsCoursesCompetitorsChecksAndImages)
{
    FakeCompetitionHost host;
    CMainGrid grid;
    grid.InitializeGrid();
    CSuperGridView view(grid);
    const QList<QIcon> images = MainGridImages();
    view.SetImages(images);
    view.resize(700, 300);
    view.show();

    CTreeItem *empty = grid.AddCourse("Rata 1", "31,32", "");
    CTreeItem *course = grid.AddCourse("Rata 2", "31,32", "");
    CPerson runner("-1", "", "", "Aho Anna", "", "", "", 0, 0, CClub("", "OK", "", "", ""));
    runner.SetPunches({CPunchInfo("31", 300), CPunchInfo("32", 600)});
    // The person must be in the host's table under this key before the row is added, because the
    // result and check are computed from it at that point.
    host.persons["a"] = runner;
    CTreeItem *passed = grid.AddCompetitor(course, "101", "31|32|", "a", {runner}, "", "");
    CPerson registered("17", "", "", "Virtanen Matti", "", "", "", 0, 0, CClub("", "SK", "", "", ""));
    registered.SetPunches({CPunchInfo("32", 300)});
    host.persons["b"] = registered;
    CTreeItem *failed = grid.AddCompetitor(course, "102", "31|32|", "b", {registered}, "", "");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    CSuperGridModel *model = view.Model();
    const QModelIndex courseIndex = model->IndexOf(course);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "KORTTI");
    EXPECT_EQ(courseIndex.data().toString(), "Rata 2");
    EXPECT_TRUE(view.isExpanded(courseIndex));
    ASSERT_EQ(model->rowCount(courseIndex), 2);
    EXPECT_EQ(model->IndexOf(passed, 1).data().toString(), "Aho Anna");
    // The last punch at 600 seconds gives 10.00.
    EXPECT_EQ(model->IndexOf(passed, 3).data().toString(), "10.00");
    EXPECT_EQ(model->IndexOf(passed, 4).data().toString(), "OK");
    EXPECT_EQ(model->IndexOf(failed, 4).data().toString(), "???");
    EXPECT_EQ(model->IndexOf(passed, 1).data(Qt::ToolTipRole).toString(), "31|32|");
    EXPECT_EQ(model->IndexOf(empty, 0).data(Qt::ToolTipRole).toString(), "31|32|");

    struct ImageCase
    {
        const char *name;
        CTreeItem *row;
        int image;
    } imageCases[] = {
        {"course without competitors", empty, RowImage::ClosedCourse},
        {"expanded course", course, RowImage::OpenCourse},
        {"unregistered competitor", passed, RowImage::Competitor},
        {"registered competitor", failed, RowImage::RegisteredCompetitor},
    };
    for (const ImageCase &c : imageCases) {
        const QIcon shown = model->IndexOf(c.row).data(Qt::DecorationRole).value<QIcon>();
        // Copies of an icon share its cache key, so equal keys mean the same icon. The list from
        // MainGridImages must be in the order of the RowImage values, as they index it.
        EXPECT_EQ(shown.cacheKey(), images[c.image].cacheKey()) << c.name;
    }

    view.clearSelection();
    // Selects a row that is not sampled, so that the selection highlight cannot cover the check
    // colours.
    grid.SelectNode(empty);
    QApplication::processEvents();
    const QImage screen = view.viewport()->grab().toImage();
    struct ColourCase
    {
        const char *name;
        CTreeItem *row;
        CellColour colour;
    } colourCases[] = {
        {"OK", passed, MainGridColour::CheckOk},
        {"???", failed, MainGridColour::CheckFailed},
    };
    for (const ColourCase &c : colourCases) {
        const QRect cell = view.visualRect(model->IndexOf(c.row, 4));
        // The check text is centred in its column, so a point 4 pixels from the left edge hits
        // background and not a letter.
        const QPoint inside(cell.left() + 4, cell.center().y());
        // Cell positions are in logical pixels but the picture is in device pixels: at a ratio of
        // 2, the point (10, 20) is read at (20, 40).
        EXPECT_EQ(screen.pixelColor(inside * screen.devicePixelRatio()), CSuperGridModel::ToQColor(c.colour))
            << c.name;
    }
}
