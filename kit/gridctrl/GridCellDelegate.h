#pragma once

#include <QStyledItemDelegate>

class CGridCtrl;

// Opens a cell's own in-place editor and hands its text to the grid's
// end-of-edit hook.
class GridCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GridCellDelegate(CGridCtrl &grid);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    // A combo cell's editor handles its own keys and focus.
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    const class CGridCellCombo *ComboCell(const QModelIndex &index) const;
    void DrawDropDownButton(QPainter *painter, const QStyleOptionViewItem &option) const;

    CGridCtrl &m_grid;
};
