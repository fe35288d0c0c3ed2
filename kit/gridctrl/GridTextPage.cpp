/*
 * Lays the grid out as text in two passes: the first finds each column's widest text, the second
 * pads every line to those widths. Printing writes the finished page to a file and hands over its
 * path.
 */
#include "kit/gridctrl/GridTextPage.h"

#include "kit/gridctrl/GridCtrl.h"
#include "platform/FileReplacement.h"
#include "platform/Shell.h"

#include <QDir>

#include <algorithm>
#include <vector>

namespace {

constexpr const char *kColumnGap = "  ";

std::vector<size_t> ColumnWidths(const CGridCtrl &grid)
{
    std::vector<size_t> widths(static_cast<size_t>(grid.GetColumnCount()), 0);
    // The fixed row counts too, so a long heading widens its column. Widths are string sizes in
    // bytes.
    for (int row = 0; row < grid.GetRowCount(); ++row)
        for (int column = 0; column < grid.GetColumnCount(); ++column)
            widths[column] = std::max(widths[column], grid.GetItemText(row, column).size());
    return widths;
}

std::string PageLine(const CGridCtrl &grid, int row, const std::vector<size_t> &widths)
{
    std::string line;
    for (int column = 0; column < grid.GetColumnCount(); ++column) {
        const std::string text = grid.GetItemText(row, column);
        line += text;
        if (column + 1 < grid.GetColumnCount())
            line += std::string(widths[column] - text.size(), ' ') + kColumnGap;
    }
    // Empty cells at the end of a row leave padding behind, which is cut here along with blanks
    // ending the last text.
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line + "\r\n";
}

} // namespace

std::string GridTextPage(const CGridCtrl &grid)
{
    const std::vector<size_t> widths = ColumnWidths(grid);
    std::string page;
    for (int row = 0; row < grid.GetRowCount(); ++row)
        page += PageLine(grid, row, widths);
    return page;
}

bool PrintGridTextPage(const CGridCtrl &grid)
{
    const std::string path = QDir::temp().filePath("kelvora-grid-print.txt").toStdString();
    // Printing starts only once the file has been written.
    return ReplaceFileContents(path, GridTextPage(grid)) && ShellPrint(path);
}
