/*
 * Connects the Qt view to the grid's own cell objects: the cell creates its editor and reads the
 * text back, and the grid receives the result through OnEndEditCell. Combo cells also get their
 * own painting, with a drop-down button, and a larger size hint. Model rows leave out the grid's
 * fixed rows, so the row is shifted before a cell is looked up, while the column is used as it is.
 */
#include "kit/gridctrl/GridCellDelegate.h"

#include "kit/gridctrl/GridCellCombo.h"
#include "kit/gridctrl/GridCtrl.h"
#include "kit/gridctrl/InPlaceList.h"

#include <QApplication>
#include <QPainter>

GridCellDelegate::GridCellDelegate(CGridCtrl &grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

QWidget *GridCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &index) const
{
    // With one fixed row, model row 0 is grid row 1.
    const int row = index.row() + m_grid.GetFixedRowCount();
    CGridCell *cell = m_grid.GetCell(row, index.column());
    return cell ? cell->CreateEditor(m_grid, row, index.column(), parent) : nullptr;
}

void GridCellDelegate::setEditorData(QWidget *, const QModelIndex &) const
{
    // The cell's editor starts from the cell's text when it is created.
}

void GridCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    const int row = index.row() + m_grid.GetFixedRowCount();
    // The text goes to the grid instead of the model, so the grid decides what becomes of the
    // edit.
    if (const CGridCell *cell = m_grid.GetCell(row, index.column()))
        m_grid.OnEndEditCell(row, index.column(), cell->TextFromEditor(editor));
}

const CGridCellCombo *GridCellDelegate::ComboCell(const QModelIndex &index) const
{
    // The cast gives null both for a missing cell and for one of another type, and callers then
    // fall back to the standard behaviour.
    return dynamic_cast<const CGridCellCombo *>(
        m_grid.GetCell(index.row() + m_grid.GetFixedRowCount(), index.column()));
}

bool GridCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    // The base filter would commit or close the editor on keys such as Tab and Enter and on focus
    // loss. The combo editor ends its edit itself, so its events pass unfiltered.
    if (qobject_cast<CInPlaceList *>(object))
        return false;
    return QStyledItemDelegate::eventFilter(object, event);
}

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const CGridCellCombo *combo = ComboCell(index);
    if (!combo) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cellOption(option);
    // This fills the copied option with the model's text and colours, so the text can be blanked
    // below without touching the cell.
    initStyleOption(&cellOption, index);
    if (combo->IsEditing())
        cellOption.text.clear();
    const QWidget *view = option.widget;
    QStyle *style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cellOption, painter, view);
    const bool editable = m_grid.IsEditable() && !combo->IsReadOnly();
    // While a cell is being edited, the buttons of the combo cells are left out.
    if (editable && !m_grid.IsEditingCell())
        DrawDropDownButton(painter, option);
}

void GridCellDelegate::DrawDropDownButton(QPainter *painter, const QStyleOptionViewItem &option) const
{
    const QWidget *view = option.widget;
    QStyle *style = view ? view->style() : QApplication::style();
    const int buttonWidth = style->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A cell no larger than the button in either direction gets none, which leaves its text
    // readable.
    if (option.rect.width() <= buttonWidth || option.rect.height() <= buttonWidth)
        return;
    QStyleOption button(option);
    // QRect::right() is left plus width minus 1, hence the + 1. In a cell from x 0 that is 100
    // wide, a 16 wide button starts at 99 - 16 + 1 = 84 and ends at 99.
    button.rect =
        QRect(option.rect.right() - buttonWidth + 1, option.rect.top(), buttonWidth, option.rect.height());
    style->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, painter, view);
    style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &button, painter, view);
}

QSize GridCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (!ComboCell(index))
        return size;
    const QWidget *view = option.widget;
    const QStyle *style = view ? view->style() : QApplication::style();
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Room for the button is added beside the text: with a 16 pixel extent, a hint of 60 by 14
    // becomes 76 by 16.
    size.rwidth() += scrollBar;
    size.setHeight(std::max(size.height(), scrollBar));
    return size;
}
